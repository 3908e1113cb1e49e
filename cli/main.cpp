// kumirona-cli: the program's picture operations without a window. Exit status 0 on success,
// 1 when a file could not be read, processed or written, 2 for a wrong command line (found before
// any file is read).

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QGuiApplication>

#include "services/data_folder.h"
#include "app/operation_list.h"
#include "services/program_options.h"
#include "services/settings_store.h"
#include "services/spi_loader.h"
#include "cli/batch_commands.h"
#include "browser/archive.h"
#include "browser/browser_settings.h"
#include "browser/thumbnail_build.h"
#include "browser/thumbnail_store.h"
#include "cli/device_commands.h"
#include "cli/manual.h"
#include "cli/operations.h"
#include "cli/options.h"
#include "cli/text_command.h"
#include "adjust/resize.h"
#include "compose/text_operations.h"
#include "compose/template_compose.h"
#include "compose/template_file.h"
#include "base/Progress.h"
#include "core/operation.h"
#include "base/parallel.h"
#include "imagekit/atomic_file.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_lossless.h"
#include "imagekit/jpeg_pipeline.h"
#include "imagekit/photo_metadata.h"

namespace {

// Tables() takes what follows the last space, "0.1", as the number for the manual pages, so the
// text must stay a name, a space and a number.
constexpr std::string_view kVersion = "kumirona-cli 0.1";
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A one-line bar on standard error, redrawn when the percentage changes; jobs may nest (a save
// inside a conversion), and the innermost one is shown.
class TerminalProgress : public Progress {
public:
    void Begin(std::string_view, std::string_view text, int maximum) override
    {
        // The last field, shown, starts at -1, which no percentage equals, so the Draw that
        // follows prints the bar even at 0 per cent. A negative maximum is stored as 0 and the job
        // then stays at 0 per cent.
        jobs_.push_back({std::string(text), std::max(maximum, 0), 0, -1});
        Draw();
    }
    void Step(int count) override
    {
        // Steps count for the innermost job only. A step that comes with no job open is dropped,
        // because Draw needs a job at the back of the list.
        if (jobs_.empty()) return;
        jobs_.back().position += count;
        Draw();
    }
    void End() override
    {
        if (jobs_.empty()) return;
        jobs_.pop_back();
        // Returns to the start of the line and erases it, so that ordinary messages printed next
        // do not run into the remains of the bar.
        std::fputs("\r\033[K", stderr);
        if (!jobs_.empty()) {
            // The outer job's percentage may not have changed while the inner one ran, and Draw
            // skips an unchanged percentage. Resetting shown makes it draw the outer bar again on
            // the line just erased.
            jobs_.back().shown = -1;
            Draw();
        }
        std::fflush(stderr);
    }

private:
    // One open job. position may run past maximum, since Draw clamps the percentage; shown is the
    // percentage last drawn, or -1 when the bar has to be drawn whatever its value.
    struct Job {
        std::string text;
        int maximum, position, shown;
    };
    // Needs at least one open job. For maximum 200 and position 50 the percentage is 25, and 25 *
    // 30 / 100 gives 7 filled places and 23 dots. The bar is written only when the whole
    // percentage differs from the one on screen, so many small steps cost little output.
    void Draw()
    {
        Job& job = jobs_.back();
        const int percent = job.maximum > 0 ? std::clamp(job.position * 100 / job.maximum, 0, 100) : 0;
        if (percent == job.shown) return;
        job.shown = percent;
        constexpr int kWidth = 30;
        const int filled = percent * kWidth / 100;
        std::fprintf(stderr, "\r%s [%s%s] %3d%%", job.text.c_str(), std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, '.').c_str(), percent);
        std::fflush(stderr);
    }
    std::vector<Job> jobs_;
};

// Every operation of the kit, then those that draw text.
std::span<const Operation* const> CliOperations()
{
    return AllOperations();
}

// Compares addresses, not names: the operation must be the very object held in TextOperations().
// Transform uses the answer to decide whether Qt has to be started and whether the overlapped JPEG
// ways are open.
bool DrawsText(const Operation* operation)
{
    const std::span<const Operation> text = TextOperations();
    return std::any_of(text.begin(), text.end(), [operation](const Operation& op) { return &op == operation; });
}

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "kumirona-cli: %s\nTry 'kumirona-cli --help'.\n", message.c_str());
    return kUsage;
}

// Returns the status instead of ending the program, so commands over many files can store it and
// go on with the next file, while the others return it at once.
int FileError(const std::string& file, const std::string& reason)
{
    std::fprintf(stderr, "kumirona-cli: %s: %s\n", file.c_str(), reason.empty() ? "failed" : reason.c_str());
    return kFailed;
}

// --allow-damaged: a file cut short or damaged part-way gives what it holds, with a warning.
bool gAllowDamaged = false;

// The kit's formats, then the plug-ins'. The reason is the kit's unless a plug-in took the file.
ImageBlock LoadPicture(const std::string& file, PhotoMetadata& meta, bool orientation, std::string& reason)
{
    ImageBlock picture;
    if (gAllowDamaged) {
        // The scope has to be open while the file is loaded and is asked before it closes, which
        // is why the load and the warning share this block. The warning is given only when a
        // picture came back; otherwise the caller reports the error.
        ImgKitDamagedFileScope damaged;
        picture = LoadPictureWithMetadata(file, meta, orientation, "Kumirona", "画像読込中");
        if (picture && damaged.Damaged())
            std::fprintf(
                stderr, "kumirona-cli: %s: warning: the file is damaged or cut short; what could not be read is grey\n",
                file.c_str());
    } else {
        picture = LoadPictureWithMetadata(file, meta, orientation, "Kumirona", "画像読込中");
    }
    if (picture) return picture;
    // The kit's reason is taken before the plug-ins are tried. It stays in reason even when a
    // plug-in then loads the picture, so callers look at it only when the returned picture is
    // empty.
    reason = ImgKitLastError();
    bool accepted = false;
    // The callback tells a plug-in that took the file and failed from no plug-in wanting it. Only
    // in the first case does the plug-in's message replace the kit's.
    picture = LoadPictureWithPlugins(file, [&accepted] { accepted = true; });
    if (!picture && accepted) reason = PluginLastError();
    return picture;
}

// ---- "-": standard input and output ----------------------------------------------------------

constexpr std::string_view kStdio = "-";

// The names --format takes: the kit's name of the format and whether (and as what) it is written.
struct StreamFormat {
    std::string_view name;
    // Compared as it stands with the format the kit reports for a file, so it must have the kit's
    // spelling, capitals included.
    std::string_view kitName;
    // Empty for a format that can be read but not written; Transform refuses it for output to "-".
    std::optional<cli::OutputFormat> written;
};
// The first column must be in lower case, because the search lowers only the letters the user
// typed. Several names may lead to one format: heif, heic and avif share the kit's single name
// HEIF, so --format avif also accepts standard input the kit reports as HEIF.
constexpr StreamFormat kStreamFormats[] = {
    {"jpeg", "JPEG", cli::OutputFormat::Jpeg},
    {"jpg", "JPEG", cli::OutputFormat::Jpeg},
    {"bmp", "BMP", cli::OutputFormat::Bmp},
    {"tiff", "TIFF", cli::OutputFormat::Tiff},
    {"tif", "TIFF", cli::OutputFormat::Tiff},
    {"png", "PNG", cli::OutputFormat::Png},
    {"webp", "WebP", cli::OutputFormat::Webp},
    {"gif", "GIF", std::nullopt},
    {"heif", "HEIF", std::nullopt},
    {"heic", "HEIF", std::nullopt},
    {"avif", "HEIF", std::nullopt},
};

// Ignores case on the user's side, so "JPG" finds "jpg". The pointer leads into the constant table
// and stays valid for the whole run; null means an unknown name.
const StreamFormat* StreamFormatNamed(std::string_view name)
{
    for (const StreamFormat& f : kStreamFormats)
        if (name.size() == f.name.size() && std::equal(name.begin(), name.end(), f.name.begin(), [](char a, char b) {
                // tolower is undefined for negative values, which a plain char above 127 can have,
                // hence the cast.
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return &f;
    return nullptr;
}

// Standard input, read once into an anonymous file in memory that every reader (the kit, the
// metadata reader, the plug-ins) opens by name. Empty with reason when it cannot be had.
std::string StdinFile(std::string& reason)
{
    // Standard input can be consumed only once, so the outcome, good or bad, is kept here and
    // given again to later calls. The flag has no lock: Info resolves its names before it starts
    // its threads.
    static std::string path, why;
    static bool read = false;
    if (!read) {
        read = true;
        const int fd = ::memfd_create("kumirona-stdin", MFD_CLOEXEC); // open for the whole run
        std::vector<char> buffer(1 << 16);
        std::uint64_t total = 0;
        bool ok = fd >= 0;
        if (!ok) why = std::string("cannot hold standard input: ") + std::strerror(errno);
        while (ok) {
            const ssize_t got = ::read(STDIN_FILENO, buffer.data(), buffer.size());
            // A signal may interrupt the read before data arrives. That is no error, so the read
            // is tried again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) why = std::string("cannot read standard input: ") + std::strerror(errno);
            // Zero bytes is the normal end of the input and leaves ok true; a negative count is an
            // error and stops with ok false.
            if (got <= 0) {
                ok = got == 0;
                break;
            }
            total += static_cast<std::uint64_t>(got);
            // Checked before the block is written, so the file in memory does not grow past 2 GiB.
            if (total > (std::uint64_t{2} << 30)) {
                why = "standard input is larger than 2 GiB";
                ok = false;
                break;
            }
            // write may take only part of the block, so the rest is offered again from where it
            // stopped. A count of zero is treated as a failure, since waiting for progress could
            // otherwise loop for ever.
            for (ssize_t done = 0; done < got;) {
                const ssize_t put = ::write(fd, buffer.data() + done, static_cast<std::size_t>(got - done));
                if (put < 0 && errno == EINTR) continue;
                if (put <= 0) {
                    why = std::string("cannot hold standard input: ") + std::strerror(errno);
                    ok = false;
                    break;
                }
                done += put;
            }
        }
        // With no input the path stays empty, which callers take as failure. Otherwise descriptor
        // 3, for example, gives /proc/self/fd/3. Opening that name makes a new open file with its
        // own position at the start, so each reader sees the data from the first byte; it works
        // only while the descriptor stays open.
        if (ok && total == 0) why = "standard input is empty";
        else if (ok) path = "/proc/self/fd/" + std::to_string(fd);
    }
    reason = why;
    return path;
}

// The file behind a name: standard input for "-" (checked against --format when given).
bool SourceOf(const std::string& name, const StreamFormat* format, std::string& source, std::string& reason)
{
    // An ordinary name is passed on untouched, without looking at the file; a missing file is
    // reported by whoever reads it.
    if (name != kStdio) {
        source = name;
        return true;
    }
    source = StdinFile(reason);
    if (source.empty()) return false;
    ImgKitFileInfo info;
    // Only a format the kit recognises can contradict --format, for example "not PNG but JPEG".
    // Bytes the kit does not know pass here, so that the plug-ins still get their chance at them.
    if (format && ImgKitFileType(source, info) && info.format != format->kitName) {
        reason = "not " + std::string(format->kitName) + " but " + info.format;
        return false;
    }
    return true;
}

// A result bound for standard output is written into a private folder first (the writers work on
// files) and then copied out; the folder goes at the end.
class StdoutFile {
public:
    StdoutFile() { folder_ = kit::MakeTemporaryFolder("kumirona-stdout-"); }
    ~StdoutFile()
    {
        // The error code keeps remove_all from throwing out of the destructor; a folder that
        // cannot be removed is left without a message.
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    // The destructor removes the folder, so a copy would take it away from the object that still
    // uses it.
    StdoutFile(const StdoutFile&) = delete;
    StdoutFile& operator=(const StdoutFile&) = delete;
    // Empty when the folder could not be made. Transform checks for that before handing the path
    // to a writer.
    std::string Path() const { return folder_.empty() ? std::string() : (folder_ / "out").string(); }
    // To be called once the writer has finished the file. Nothing reaches standard output before
    // that, so a conversion that fails earlier sends no half picture down a pipe.
    bool Send(std::string& reason) const
    {
        std::FILE* in = std::fopen(Path().c_str(), "rb");
        if (!in) {
            reason = "the result was not written";
            return false;
        }
        std::vector<char> buffer(1 << 16);
        bool ok = true;
        for (std::size_t got; ok && (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
            ok = std::fwrite(buffer.data(), 1, got, stdout) == got;
        std::fclose(in);
        // Part of the data may still sit in the stream's buffer. A full disk or a closed pipe can
        // show up only here, so the flush counts towards the result.
        if (std::fflush(stdout) != 0) ok = false;
        if (!ok) reason = std::string("cannot write standard output: ") + std::strerror(errno);
        return ok;
    }

private:
    std::filesystem::path folder_;
};

int Info(const std::vector<std::string>& files, const std::optional<std::string>& formatText)
{
    const StreamFormat* streamFormat = formatText ? StreamFormatNamed(*formatText) : nullptr;
    if (formatText && !streamFormat) return UsageError("--format: unknown format \"" + *formatText + "\"");
    // A --format that no file on the line would use is refused as a mistake instead of being
    // ignored.
    if (formatText && std::find(files.begin(), files.end(), kStdio) == files.end())
        return UsageError("--format is for \"-\", standard input");
    // "-" is read from standard input (once, however often it is named).
    std::vector<std::string> sources(files.size());
    // Runs parallel to sources: where a source could not be had, its entry is left empty and the
    // reason is kept under the same index, to be reported in the order of the names.
    std::vector<std::string> sourceErrors(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!SourceOf(files[i], streamFormat, sources[i], sourceErrors[i])) sources[i].clear();
    // Headers are read on several threads (each file is one "row" of the job); the lines come out
    // in the order the files were named.
    struct Result {
        ImgKitFileInfo info;
        bool ok = false;
        std::string reason;
        PhotoSummary photo;
        bool hasMetadata = false;
    };
    std::vector<Result> results(files.size());
    // results already has its final size and each index belongs to one range, so the threads write
    // their own elements without a lock.
    ParallelRows(static_cast<int>(files.size()), std::int64_t{1} << 20, NoProgress(), [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            Result& r = results[static_cast<std::size_t>(i)];
            const std::string& source = sources[static_cast<std::size_t>(i)];
            if (source.empty()) {
                r.reason = sourceErrors[static_cast<std::size_t>(i)];
                continue;
            }
            r.ok = ImgKitFileType(source, r.info);
            // The reason is kept before the plug-ins are asked. If one of them knows the file, ok
            // turns true and the reason is not printed.
            if (!r.ok) r.reason = ImgKitLastError().empty() ? "not a picture" : ImgKitLastError();
            if (!r.ok) r.ok = PluginFileInfo(source, r.info);
            if (!r.ok) continue;
            const PhotoMetadata meta = ReadPhotoMetadata(source);
            r.hasMetadata = !meta.Empty();
            if (r.hasMetadata) r.photo = SummarisePhoto(meta);
        }
    });
    // Becomes 1 with the first file that fails and is not set back, while the lines of the
    // remaining files are still printed.
    int status = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Result& r = results[i];
        if (!r.ok) {
            status = FileError(files[i], r.reason);
            continue;
        }
        std::printf("%s: %s %dx%d %d-bit\n", files[i].c_str(), r.info.format.c_str(), r.info.width, r.info.height,
                    r.info.bitCount);
        if (!r.hasMetadata) continue;
        const PhotoSummary& p = r.photo;
        std::printf("  orientation: %d\n", p.orientation);
        // Prints a field only when the file recorded it. The orientation above has no such test
        // and is shown for every file that carries metadata.
        auto line = [](const char* name, const std::string& value) {
            if (!value.empty()) std::printf("  %s: %s\n", name, value.c_str());
        };
        line("profile", p.profileDescription);
        line("date taken", p.dateTaken);
        line("camera", p.camera);
        line("lens", p.lens);
        line("exposure", p.exposure);
    }
    return status;
}

// What the metadata options come to. The defaults are those of a plain convert: shooting
// information kept, picture turned upright, pixels decoded and encoded again.
struct MetadataFlags {
    MetadataPolicy policy = MetadataPolicy::Keep;
    bool orientation = true;
    bool lossless = false; // turns and crops of a JPEG written as JPEG move its DCT blocks
};

int Histogram(const std::string& file, const std::optional<std::string>& clipText)
{
    std::string error;
    int clip = cli::kDefaultClip;
    // The clip value is checked before the picture is loaded, so a wrong one is a usage error even
    // if the file cannot be read.
    if (clipText && !cli::ParseClip(*clipText, clip, error)) return UsageError(error);
    PhotoMetadata meta;
    const ImageBlock picture = LoadPicture(file, meta, true, error);
    if (!picture) return FileError(file, error);
    std::printf("%s", cli::LevelsReport(picture, clip).c_str());
    return 0;
}

int TemplateDecode(const std::string& in, const std::string& out)
{
    std::string reason;
    const std::unique_ptr<CDIB32> image = LoadTemplate(in, &reason);
    if (!image) return FileError(in, reason);
    if (!SaveTemplateBmp(out, *image)) return FileError(out, "cannot write the picture");
    return 0;
}

// The thumbnail is made in memory before anything is written, so running out of memory leaves no
// files behind. The template is written first: when only the thumbnail fails, the command reports
// status 1 but the new template is already in place.
int TemplateEncode(const std::string& in, const std::string& out)
{
    std::string reason;
    const std::unique_ptr<CDIB32> image = LoadPngWithAlpha(in, &reason);
    if (!image) return FileError(in, reason);
    const std::filesystem::path thumbnailFile = ThumbnailPath(out);
    const ImageBlock thumbnail = MakeTemplateThumbnail(*image);
    if (!thumbnail) return FileError(out, "out of memory");
    if (!SaveTemplate(out, *image)) return FileError(out, "cannot write the template");
    if (!ImgKitBmpFileSave(thumbnailFile, thumbnail, "", ""))
        return FileError(thumbnailFile.string(),
                         ImgKitLastError().empty() ? "cannot write the thumbnail" : ImgKitLastError());
    return 0;
}

// Compares backwards from the last character and lowers only text, so end must be given in lower
// case: "A.BMP" ends with ".bmp", but an end of ".BMP" would not match it.
bool EndsWith(std::string_view text, std::string_view end)
{
    if (text.size() < end.size()) return false;
    return std::equal(end.rbegin(), end.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// What the partial edge blocks of a lossless turn come to: JpegLosslessTrim of the settings.
JpegPartialBlocks PartialBlocksSetting()
{
    // Only the exact text "1" allows trimming. With any other value, or none, a turn that would
    // have to cut partial blocks is refused.
    return PeekSetting("JpegLosslessTrim") == "1" ? JpegPartialBlocks::Trim : JpegPartialBlocks::Refuse;
}

// The chain as one lossless edit of a width x height stored picture, turned upright first by
// orientation; false when an operation is not a turn or crop (or its rectangle does not fit,
// which the ordinary way reports).
bool LosslessEditOf(const std::vector<ParsedOperation>& chain, int width, int height, int orientation, JpegEdit& edit)
{
    // The operations are gathered into one edit, so the blocks are moved once however long the
    // chain is. Each step works on the size the steps before it left, which is why the bounds
    // below come from edit and not from width and height.
    edit = JpegEdit(width, height);
    edit.Turn(TurnOfOrientation(orientation));
    for (const ParsedOperation& op : chain) {
        const std::string_view name = op.operation->name;
        const OperationArgs& a = op.args;
        if (name == "rotate") {
            edit.Turn(TurnOfRotationMode(a.Int("code")));
        } else if (name == "cut") {
            // right and bottom are the last column and row kept, hence the + 1 in the rectangle.
            // They are first limited to the picture: at width 4000, left=100 and right=5000 become
            // right 3999 and a width of 3900.
            const int right = std::min(a.Int("right"), edit.Width() - 1);
            const int bottom = std::min(a.Int("bottom"), edit.Height() - 1);
            if (!edit.Crop({a.Int("left"), a.Int("top"), right - a.Int("left") + 1, bottom - a.Int("top") + 1}))
                return false;
        } else if (name == "crop") {
            if (a.Int("width") > edit.Width() || a.Int("height") > edit.Height()) return false;
            // The anchor is resolved against the present size of the edit, after the turns and
            // crops that came before this one.
            const CropRect r =
                AnchorCrop(edit.Width(), edit.Height(), a.Int("width"), a.Int("height"), a.Int("anchor"));
            if (!edit.Crop({r.x, r.y, r.w, r.h})) return false;
        } else {
            return false;
        }
    }
    return true;
}

// apply --lossless: true when the JPEG was written by moving its blocks; false (with a note
// when it was a JPEG) to go the ordinary way.
bool TryLossless(const std::string& in, const std::string& source, const std::string& target,
                 const std::vector<ParsedOperation>& chain, const MetadataFlags& flags, bool& writeFailed)
{
    // Separates the two kinds of false: with writeFailed unset the caller goes on to decode and
    // encode, with it set the caller stops, because the edit succeeded and only the file could not
    // be written.
    writeFailed = false;
    std::vector<std::uint8_t> bytes;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) return false; // the ordinary way says why
    {
        std::ifstream file(source, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (!file.eof() && file.fail()) return false;
    }
    // Something other than a JPEG goes the ordinary way without a note; the notes below are for a
    // JPEG whose blocks could not be used.
    if (!LooksLikeJpeg(bytes)) return false;
    const auto note = [&](const std::string& text) {
        // Uses the name the user gave, so standard input appears as "-" and not as its path under
        // /proc.
        std::fprintf(stderr, "kumirona-cli: %s: %s\n", in.c_str(), text.c_str());
    };
    // Read from the bytes already in memory; the same metadata supplies the orientation and is
    // passed on to be written with the result.
    const PhotoMetadata meta = ReadPhotoMetadata(bytes.data(), bytes.size());
    int width = 0, height = 0, blockWidth = 0, blockHeight = 0;
    if (!flags.orientation && ExifOrientation(meta.exif) != 1) {
        note("fell back to decoding and encoding: --no-orientation keeps the EXIF orientation");
        return false;
    }
    JpegEdit edit;
    // The order matters: JpegBlockSize fills in width and height, and only when it succeeds is
    // LosslessEditOf evaluated with them.
    if (!JpegBlockSize(bytes, width, height, blockWidth, blockHeight) ||
        !LosslessEditOf(chain, width, height, flags.orientation ? ExifOrientation(meta.exif) : 1, edit)) {
        note("fell back to decoding and encoding: not only turns and crops of a JPEG TurboJPEG reads");
        return false;
    }
    std::vector<std::uint8_t> out;
    const JpegTransformResult r = TransformJpeg(bytes, edit, PartialBlocksSetting(), meta, flags.policy, out);
    if (!r.done) {
        note("fell back to decoding and encoding: " + r.reason);
        return false;
    }
    if (r.trimmed)
        note("the partial edge blocks were trimmed: " + std::to_string(r.width) + " x " + std::to_string(r.height));
    // A crop can start only where a block starts. With left=100 on a 16-pixel grid the corner goes
    // back to 96, so the note gives the size really kept.
    if (r.moved)
        note("the crop's corner moved to the block grid: " + std::to_string(r.crop.width) + " x " +
             std::to_string(r.crop.height) + " kept");
    // The source has been read whole into memory by now, so OUT may name the same file as IN.
    if (!kit::WriteFileAtomically(target, out)) {
        writeFailed = true;
        return false;
    }
    return true;
}

// convert (no operations) and apply. IN and OUT may be "-": standard input and output, in the
// format given with --format (output) or told by the bytes (input).
int Transform(const std::string& in, const std::string& out, const std::vector<std::string>& ops,
              const std::optional<std::string>& qualityText, const MetadataFlags& flags,
              const std::optional<std::string>& formatText, Progress& progress,
              const std::optional<std::string>& targetSizeText = std::nullopt)
{
    std::string error;
    std::vector<ParsedOperation> chain(ops.size());
    // The whole chain is parsed before a file is opened or standard input is read, so an error in
    // the last operation costs no work on the picture. The same goes for the option checks that
    // follow.
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (!ParseOperation(ops[i], CliOperations(), chain[i], error)) return UsageError(error);
    int quality = 0;
    if (qualityText && !cli::ParseQuality(*qualityText, quality, error)) return UsageError(error);
    const StreamFormat* streamFormat = formatText ? StreamFormatNamed(*formatText) : nullptr;
    if (formatText && !streamFormat) return UsageError("--format: unknown format \"" + *formatText + "\"");
    if (formatText && in != kStdio && out != kStdio)
        return UsageError("--format is for \"-\", standard input or output");
    // Has to come before the next test, which follows the streamFormat pointer: output to "-" is
    // certain to have a format from here on.
    if (out == kStdio && !streamFormat) return UsageError("output to \"-\" needs --format");
    if (out == kStdio && !streamFormat->written)
        return UsageError("--format " + *formatText + " cannot be written (use jpeg, bmp, tiff, png or webp)");
    // For standard output the format comes from --format, otherwise from the extension of OUT. In
    // the second case a --format that was given describes the input.
    const std::optional<cli::OutputFormat> format = out == kStdio ? streamFormat->written : cli::OutputFormatOf(out);
    if (!format)
        return UsageError(out +
                          ": unknown output format (use .jpg, .jpeg, .jpe, .bmp, .tif, .tiff, .png, .webp or .jxl)");
    int targetKb = 0;
    if (targetSizeText) {
        // One option fixes the quality and the other searches for it, so giving both is refused.
        if (qualityText) return UsageError("--target-size and --quality cannot be given together");
        if (*format != cli::OutputFormat::Jpeg && *format != cli::OutputFormat::Webp)
            return UsageError("--target-size is for JPEG and WebP output");
        if (!cli::ParseTargetSize(*targetSizeText, targetKb, error)) return UsageError(error);
    }
    std::string source;
    // When OUT is "-", --format belongs to the output and the input is not checked against it. So
    // convert - - --format png accepts a JPEG on standard input, while convert - out.png --format
    // png refuses it.
    if (!SourceOf(in, out == kStdio ? nullptr : streamFormat, source, error)) return FileError(in, error);
    const StdoutFile sink;
    // The writers below work on target, while messages to the user name out, so the temporary path
    // does not appear in them.
    const std::string target = out == kStdio ? sink.Path() : out;
    if (target.empty()) return FileError(out, "cannot make a temporary folder");
    // Ends each successful way out of this function. For a real file nothing is left to do; for
    // "-" the finished file is copied out, and a failure there still turns the run into status 1.
    const auto written = [&]() {
        if (out != kStdio) return 0;
        std::string reason;
        return sink.Send(reason) ? 0 : FileError(out, reason);
    };

    // Text is drawn with Qt Gui, on the offscreen platform: made only when an operation needs it.
    int guiArgc = 1;
    // QGuiApplication keeps using argc and argv, so they are declared before gui and outlive it.
    char guiName[] = "kumirona-cli";
    char* guiArgv[] = {guiName, nullptr};
    std::unique_ptr<QGuiApplication> gui;
    if (std::any_of(chain.begin(), chain.end(), [](const ParsedOperation& op) { return DrawsText(op.operation); })) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        gui = std::make_unique<QGuiApplication>(guiArgc, guiArgv);
    }

    // Tried first because it avoids decoding altogether. Text cannot be drawn into stored blocks
    // and a target size needs fresh encoding, so both rule it out.
    if (flags.lossless && *format == cli::OutputFormat::Jpeg && !gui && !targetSizeText) {
        bool writeFailed = false;
        if (TryLossless(in, source, target, chain, flags, writeFailed)) return written();
        if (writeFailed) return FileError(out, "the picture could not be saved");
    }

    // A JPEG written as JPEG through operations that read each row alone or a few rows around it,
    // or through one resize that makes each row from a few rows, is decoded, processed and encoded
    // in one overlapped pass; the same file results. Anything it does not take, including every
    // file it cannot read, goes the ordinary way below.
    const JpegResizePlan resize = RowResizePlan(chain);
    // A reach of 0 or more means the chain can run on bands of rows, and it says how many
    // neighbouring rows an operation needs. A chain with a resize may have a negative reach and is
    // then taken through its resize plan instead.
    if (const int reach = RowReach(chain);
        *format == cli::OutputFormat::Jpeg && !gui && !targetSizeText && (reach >= 0 || resize)) {
        JpegPipelineJob job{.in = source,
                            .out = target,
                            .quality = qualityText ? quality : ReadJpegQuality(),
                            .applyOrientation = flags.orientation,
                            .policy = flags.policy,
                            .work = nullptr,
                            .reach = std::max(reach, 0),
                            .resize = resize,
                            .caption = "Kumirona",
                            .text = chain.empty() ? "画像保存中" : "画像処理実行中"};
        // work stays null when there is nothing to run, or when the resize is carried by the plan
        // and the pipeline makes the rows itself.
        if (!chain.empty() && !resize)
            job.work = [&chain](ImageBlock& band) {
                // Stops at the first operation that fails, so a later one does not run on a band
                // that was not finished. The lambda refers to chain, which outlives the job.
                return std::all_of(chain.begin(), chain.end(),
                                   [&band](const ParsedOperation& op) { return bool(RunOperation(op, band)); });
            };
        // Written and WriteFailed are final. Only NotTaken falls through to the ways below, which
        // read the file again and report the reason if it cannot be read.
        switch (RunJpegPipeline(job)) {
        case JpegPipelineResult::Written: return written();
        case JpegPipelineResult::WriteFailed:
            return FileError(out, ImgKitLastError().empty() ? "the picture could not be saved" : ImgKitLastError());
        case JpegPipelineResult::NotTaken: break;
        }
    }

    // Only a convert with nothing to change may carry JPEG data over as it is. An operation, a
    // quality, a target size or --no-orientation asks for something different, so those go on to
    // decoding.
    if (chain.empty() && !qualityText && !targetSizeText && flags.orientation) {
        bool failed = false;
        if (cli::TryLosslessJpegTranscode(in, out, *format, flags.policy, failed, error)) return 0;
        // As with the lossless turn, a plain false means the method does not apply, and failed
        // means that it does but ended in an error.
        if (failed) return FileError(out, error);
    }

    PhotoMetadata meta;
    ImageBlock picture = LoadPicture(source, meta, flags.orientation, error);
    if (!picture) return FileError(in, error);
    // After the last step that needs the whole picture, the steps that stream overlap the encoding
    // of the picture already in memory.
    std::size_t streamed = 0;
    if (*format == cli::OutputFormat::Jpeg && !gui && !targetSizeText) {
        // Grows a run of operations from the end of the chain for as long as the run can be
        // streamed. With four operations of which the second needs the whole picture, runs of 1
        // and 2 pass and a run of 3 does not, so streamed is 2: the first two run on the whole
        // picture and the last two during encoding.
        while (streamed < chain.size() && RowReach(std::span<const ParsedOperation>(chain).last(streamed + 1)) >= 0)
            ++streamed;
        if (streamed == chain.size()) streamed = 0; // the pass above did not take the whole chain
    }
    const std::span<const ParsedOperation> whole =
        std::span<const ParsedOperation>(chain).first(chain.size() - streamed);
    // Runs the operations ahead of the streamed ones, which is the whole chain when streamed is 0.
    // A failure is reported against IN, since nothing has been written yet.
    if (const OperationResult done = RunOperations(whole, picture, progress); !done) return FileError(in, done.reason);
    if (streamed > 0) {
        const std::span<const ParsedOperation> rest = std::span<const ParsedOperation>(chain).last(streamed);
        // Has no source and no orientation, unlike the job above: the picture is already in
        // memory, and LoadPicture was given the orientation flag.
        JpegPipelineJob job{.out = target,
                            .quality = qualityText ? quality : ReadJpegQuality(),
                            .policy = flags.policy,
                            .work =
                                [rest](ImageBlock& band) {
                                    return std::all_of(rest.begin(), rest.end(), [&band](const ParsedOperation& op) {
                                        return bool(RunOperation(op, band));
                                    });
                                },
                            .reach = RowReach(rest),
                            .caption = "Kumirona",
                            .text = "画像処理実行中"};
        switch (WriteJpegInBands(picture, meta, job)) {
        case JpegPipelineResult::Written: return written();
        case JpegPipelineResult::WriteFailed:
            return FileError(out, ImgKitLastError().empty() ? "the picture could not be saved" : ImgKitLastError());
        case JpegPipelineResult::NotTaken: break;
        }
        // Reached when the bands were not taken. The remaining operations now run on the picture
        // in memory, which relies on WriteJpegInBands leaving it unchanged when it answers
        // NotTaken. After this the ordinary writers below finish the job.
        if (const OperationResult done = RunOperations(rest, picture, progress); !done)
            return FileError(in, done.reason);
    }
    if (targetSizeText) {
        cli::TargetSizeWritten sized;
        if (!cli::WritePictureToSize(target, picture, *format, targetKb, meta, flags.policy, sized, error))
            return FileError(out, error);
        // Still a finished save: the smallest file there is, with a warning.
        if (!sized.fits)
            std::fprintf(stderr, "kumirona-cli: %s: even quality %d gives %zu KB, above the target\n", out.c_str(),
                         sized.quality, (sized.bytes + 1023) / 1024);
        return written();
    }
    // The stored JPEG quality also serves WebP and JPEG XL. For the other formats quality stays 0
    // unless --quality was given.
    if ((*format == cli::OutputFormat::Jpeg || *format == cli::OutputFormat::Webp ||
         *format == cli::OutputFormat::Jxl) &&
        !qualityText)
        quality = ReadJpegQuality();
    if (!cli::WritePicture(target, picture, *format, quality, meta, flags.policy, error)) return FileError(out, error);
    return written();
}

// Works through the files one after another and goes on after a failure, so the status tells only
// whether at least one of them failed.
int Upright(const std::vector<std::string>& files)
{
    int status = 0;
    for (const std::string& file : files) {
        const JpegTransformResult r = UprightJpegFile(file, PartialBlocksSetting());
        if (!r.done) {
            // Two cases end with status 1. When writing failed the plain reason is given;
            // otherwise the message adds that the file was left as it was, for example because
            // partial edge blocks would have to move.
            status = FileError(file, r.writeFailed ? r.reason : "kept as it was: " + r.reason);
            continue;
        }
        if (r.trimmed)
            std::fprintf(stderr, "kumirona-cli: %s: the partial edge blocks were trimmed: %d x %d\n", file.c_str(),
                         r.width, r.height);
    }
    return status;
}

// ---- thumbs and archive ----------------------------------------------------------------------

std::atomic<bool> gInterrupted{false};

// Does no more than store into an atomic flag, because very little is allowed inside a signal
// handler. The thumbnail build gets a pointer to the flag and ends early once it is set.
extern "C" void OnInterrupt(int)
{
    gInterrupted.store(true);
}

// The build's progress as a bar on a terminal (and nothing otherwise).
class ThumbsProgress : public ThumbnailBuildObserver {
public:
    // beside is true when thumbnails are to lie next to their images; only then is a thumbnail
    // that landed in another folder noted as a failure.
    ThumbsProgress(Progress& bar, bool beside) : bar_(bar), beside_(beside) {}
    // Closes the bar only if it was opened. An End without a Begin would close a job that belongs
    // to someone else.
    ~ThumbsProgress() override
    {
        if (begun_) bar_.End();
    }
    void ItemDone(ThumbnailEvent& e, int done) override
    {
        // The total is known only from the first event, so the bar opens here and not in the
        // constructor. A folder that yields no events shows no bar.
        if (!begun_) {
            begun_ = true;
            bar_.Begin("", "thumbnails", e.total);
        }
        bar_.Step(1);
        (void)done;
        // Failures are collected and not printed, so that messages do not break into the bar. The
        // lists have no lock: calls to this method must not overlap.
        if (e.status == ThumbnailStatus::NotWritten) notWritten.push_back(e.image.string());
        // A thumbnail reported as made may have gone to the work folder instead. Comparing the two
        // parent folders finds this out.
        if (beside_ && e.status == ThumbnailStatus::Made && e.thumbnail.parent_path() != e.image.parent_path())
            notBeside.push_back(e.image.string());
    }
    std::vector<std::string> notWritten;
    std::vector<std::string> notBeside; // per-image storage: written to the work folder only

private:
    Progress& bar_;
    const bool beside_;
    bool begun_ = false;
};

int Thumbs(const std::string& folder, const std::optional<std::string>& store, Progress& progress)
{
    if (store && *store != "archive" && *store != "image") return UsageError("--store is archive or image");
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return FileError(folder, "not a folder");
    // The run's work folder lives in the user's cache folder, where a later run clears it if
    // this one is killed.
    PrivateThumbnailFolder cache("thumbs");
    if (cache.Folder().empty())
        return FileError(PrivateThumbnailFolder::RunsFolder().string(), "cannot make a work folder");
    // Points the thumbnail code at this run's own folder. The setting is shared by the whole
    // program and is reset further down, before cache goes out of scope.
    SetThumbnailCacheFolder(cache.Folder());
    ThumbnailBuildOptions options;
    // 0 keeps each thumbnail beside its image, 1 packs them into the folder's archive, which is
    // also what happens without --store.
    options.thumbSave = store && *store == "image" ? 0 : 1;
    options.enableFile = LoadBrowserSettings().EnableFile;
    options.cacheFolder = cache.Folder();
    options.abort = &gInterrupted;
    // Asked for files the build cannot load by itself, so pictures that only a plug-in reads get
    // thumbnails as well.
    options.fallback = [](const std::filesystem::path& file) { return LoadPictureWithPlugins(file); };
    // From here until the default handling returns, an interrupt only sets the flag, so the build
    // can stop in order and the work folder is removed on the way out.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    // A file-size limit makes the write fail and be reported, instead of killing the run.
    std::signal(SIGXFSZ, SIG_IGN);
    ThumbnailBuildResult result;
    std::vector<std::string> notWritten, notBeside;
    {
        // The inner block ends the bar before the messages below are printed. The two lists are
        // moved out first, because they would go with the observer.
        ThumbsProgress observer(progress, options.thumbSave == 0);
        result = RunThumbnailBuild(folder, options, BrowserLists{}, observer);
        notWritten = std::move(observer.notWritten);
        notBeside = std::move(observer.notBeside);
    }
    // Back to the default before reporting, so an interrupt from here on ends the program at once.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    SetThumbnailCacheFolder({});
    // An interrupted build ends with this one message; the lists of single failures and the
    // summary are left out.
    if (result.aborted) return FileError(folder, "interrupted");
    int status = 0;
    for (const std::string& image : notWritten) status = FileError(image, "thumbnail not written");
    // The work folder goes at the end, so a thumbnail that only went there is not kept.
    for (const std::string& image : notBeside) status = FileError(image, "thumbnail not written beside the image");
    // Matters only for the archive. With --store image, thumbnails that could not lie beside their
    // images are reported one by one above.
    if (options.thumbSave != 0 && result.readOnly)
        status = FileError(folder, "folder not writable: archive not written");
    if (result.archiveError != 0)
        status = FileError((std::filesystem::path(folder) / kArchiveName).string(),
                           std::string("archive not written: ") + std::strerror(result.archiveError));
    // made is taken to include the ones that failed later: 10 made, 1 not written and 2 not beside
    // their images leave 7. The lower limit of 0 in the output keeps a negative count from being
    // printed.
    const int stored = result.made - static_cast<int>(notWritten.size() + notBeside.size());
    std::printf("%zu images, %d thumbnails made%s\n", result.lists.size(), std::max(stored, 0),
                result.archived ? ", archive written" : "");
    return status;
}

const char* FateText(ArchiveEntryFate fate)
{
    // There is no default label, so a compiler that checks switches can point out a new enumerator
    // without a text. The "?" is for values outside the enumeration.
    switch (fate) {
    case ArchiveEntryFate::Written: return "written";
    case ArchiveEntryFate::Listed: return "ok";
    case ArchiveEntryFate::Replaced: return "replaced by a later entry";
    case ArchiveEntryFate::UnsafeName: return "unsafe name, skipped";
    case ArchiveEntryFate::TooLarge: return "too large, skipped";
    case ArchiveEntryFate::Empty: return "empty, skipped";
    case ArchiveEntryFate::Placeholder: return "placeholder, skipped";
    case ArchiveEntryFate::Exists: return "exists, kept";
    case ArchiveEntryFate::NotWritten: return "not written";
    case ArchiveEntryFate::CutShort: return "cut short, skipped";
    }
    return "?";
}

// For failures only: kArchiveOk has no text of its own and would come out as "damaged". Both calls
// in Archive are made after a result other than success.
const char* ArchiveResultText(int result)
{
    switch (result) {
    case kArchiveCannotOpen: return "cannot be opened";
    case kArchiveBadCount: return "the entry count is not possible";
    case kArchiveBadName: return "a name cannot be read";
    case kArchiveBadDate: return "a date cannot be read";
    case kArchiveBadTime: return "a time cannot be read";
    case kArchiveBadSize: return "a size cannot be read";
    case kArchiveDataShort: return "an entry's data is cut short";
    case kArchiveTrailingData: return "bytes follow the last entry";
    default: return "damaged";
    }
}

// Names as stored (bytes of the writer's code page): anything but printable ASCII is escaped.
std::string PrintableName(const std::string& name)
{
    std::string out;
    for (unsigned char c : name) {
        // The backslash is escaped too, as \x5c, so a \x in the output is certain to come from
        // this function. Tabs and line breaks are escaped as well and cannot upset the columns of
        // the listing.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

int Archive(const std::vector<std::string>& rest)
{
    if (rest.empty()) return UsageError("archive needs list or extract");
    const std::string& what = rest[0];
    // The number of words is checked for each of the two actions before an unknown action is
    // reported, and before the archive or the folder is touched.
    if (what == "list" && rest.size() != 2) return UsageError("archive list needs FILE.MXA");
    if (what == "extract" && rest.size() != 3) return UsageError("archive extract needs FILE.MXA and DIR");
    if (what != "list" && what != "extract") return UsageError("archive needs list or extract");
    std::error_code ec;
    if (what == "extract" && !std::filesystem::is_directory(rest[2], ec)) return FileError(rest[2], "not a folder");
    std::vector<ArchiveEntry> entries;
    // list and extract share this call; only extract names a folder to unpack into. The entries
    // come back with what became of each one, which is what the listing prints in both cases.
    const int result = ReadThumbnailArchive(rest[1], what == "extract" ? rest[2] : std::string(), false, &entries);
    if (result == kArchiveCannotOpen) return FileError(rest[1], ArchiveResultText(result));
    // Other errors do not end the command at once: the entries read before the damage are listed
    // first, and the reason and status 1 follow.
    for (const ArchiveEntry& e : entries)
        std::printf("%s\t%s %s\t%u\t%s\n", PrintableName(e.name).c_str(), e.date.c_str(), e.time.c_str(), e.size,
                    FateText(e.fate));
    std::printf("%zu entries\n", entries.size());
    if (result != kArchiveOk) return FileError(rest[1], ArchiveResultText(result));
    return 0;
}

// ---- the table of commands -------------------------------------------------------------------

// Read before the command word and by every command.
const cli::OptionRow kGlobalOptions[] = {
    {"--settings", true, "--settings DIR", "use the settings file in DIR instead of the user's"},
    {"--threads", true, "--threads N",
     "use at most N threads, 1..64 (default: KUMIRONA_THREADS, else the CPUs\nthis process may use)"},
    {"--plugins", true, "--plugins DIR",
     "read other formats with the import plug-ins (*.spi) in DIR\n(default: SusiePluginPath of the settings)"},
    {"--help", false, "--help", "this text; after a command, that command's help"},
    {"--version", false, "--version", "the program's version"},
};

// Read by the top level for the commands that list them.
const cli::OptionRow kCommandOptions[] = {
    {"--optimize", false, "--optimize",
     "JPEG with optimised Huffman tables: a little smaller, slower to write\n(default: JpegOptimizeCoding of the "
     "settings)"},
    {"--quality", true, "--quality N",
     "JPEG, WebP and JPEG XL quality 30..100, WebP and JPEG XL 100 lossless\n(default: JpegQuality of the settings); "
     "JPEG XL's effort is JxlEffort of the\nsettings, 1..9 (default 7)"},
    {"--target-size", true, "--target-size KB",
     "JPEG and WebP at the highest quality (30..100, WebP 30..99) whose file is\nat most KB kilobytes (1024 bytes), "
     "not with --quality; when even 30 is\nlarger, the file at 30 is written with a warning"},
    {"--keep-metadata", false, "--keep-metadata", "keep the shooting information (the default)"},
    {"--strip-metadata", false, "--strip-metadata", "write no shooting information (the colour profile stays)"},
    {"--strip-gps", false, "--strip-gps", "leave out only the position (GPS)"},
    {"--no-orientation", false, "--no-orientation", "leave the picture as stored, ignoring its EXIF orientation"},
    {"--lossless", false, "--lossless",
     "a JPEG written as JPEG through rotate, cut and crop only: the stored blocks\nare moved, without loss "
     "(a crop's corner goes back to the 8- or 16-pixel\nblock grid); otherwise, or when partial edge blocks would "
     "move, it is\ndecoded and encoded as usual, and a note says so"},
    {"--allow-damaged", false, "--allow-damaged",
     "read a file that is cut short or damaged part-way: what could not be read\nis grey, and a warning says so"},
    {"--clip", true, "--clip C", "thousandths of the pixels left out at each end, 0..499 (default 3)"},
    {"--store", true, "--store S", "where thumbs keeps the thumbnails: archive or image"},
    {"--format", true, "--format NAME",
     "the format of \"-\", standard input or output, for info, convert and apply:\njpeg, bmp, tiff, png or webp "
     "(reading also gif, heif); output to \"-\" needs\nit, input is told by its first bytes without it"},
};

// Keeps "not given" apart from "given but empty", which lets the commands fall back to the
// settings only in the first case.
std::optional<std::string> ValueOf(const cli::Options& o, std::string_view name)
{
    const std::string* v = o.Value(name);
    return v ? std::optional<std::string>(*v) : std::nullopt;
}

// The last policy given wins.
MetadataFlags MetadataFlagsOf(const cli::Options& o)
{
    MetadataFlags flags;
    // Walks the flags in the order they were given, so --strip-metadata --strip-gps ends as
    // StripGps. Flags that do not concern metadata or the JPEG way are passed over.
    for (const std::string& flag : o.flags) {
        if (flag == "--keep-metadata") flags.policy = MetadataPolicy::Keep;
        else if (flag == "--strip-metadata") flags.policy = MetadataPolicy::StripAll;
        else if (flag == "--strip-gps") flags.policy = MetadataPolicy::StripGps;
        else if (flag == "--no-orientation") flags.orientation = false;
        else if (flag == "--lossless") flags.lossless = true;
    }
    return flags;
}

// Puts the command word back in front, because the batch, rename and catalogue commands expect it
// as their first argument. The text, print, scan and date commands are given only what follows the
// word.
std::vector<std::string> WithWord(std::string word, const std::vector<std::string>& rest)
{
    std::vector<std::string> args{std::move(word)};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

std::string FormatsHelp()
{
    return "\nOutput formats: .jpg .jpeg .jpe (JPEG), .bmp, .tif .tiff (TIFF), .png, .webp, .jxl (JPEG XL)\n"
           "  Pictures a JPEG, WebP, JPEG XL (or BMP) file cannot hold are converted to 24 bits first.\n"
           "  convert from JPEG to .jxl carries the JPEG file losslessly (libjxl's JPEG reconstruction),\n"
           "  and convert of such a .jxl to JPEG gives back the identical file.\n"
           "Input formats: also GIF, HEIC, AVIF and camera raw files (DNG, CR2, CR3, NEF, ARW, RAF, ORF,\n"
           "  RW2, PEF; developed as the RAW options of the settings say).\n";
}

std::string OperationsHelpText()
{
    // The list of operations comes from the operations themselves, so a new one appears in the
    // help without a change here.
    return "\nOperations: OP is NAME or NAME:KEY=VALUE,KEY=VALUE; [n] is the default of a key.\n"
           "  Inside a value a backslash escapes \",\", \"=\" and \"\\\" (text=a\\,b is the text \"a,b\").\n" +
           OperationsHelp(CliOperations());
}

std::string ApplyHelp()
{
    return FormatsHelp() + OperationsHelpText();
}

const std::vector<cli::CommandRow>& Commands()
{
    // Built on the first call and kept until the program ends, so Run may hold pointers into it.
    // An option must stand both in kCommandOptions and in the row of each command that takes it,
    // otherwise Run refuses it. A row with the flag set to true reads its own options and leaves
    // its list empty.
    static const std::vector<cli::CommandRow> rows = {
        {"info",
         "FILE...",
         "format, width, height and bit depth of each file, then its\norientation, colour profile, date taken, camera, "
         "lens and\nexposure when the file records them",
         {"--format"},
         false,
         nullptr,
         [](const cli::CommandCall& c) {
             if (c.words.empty()) return UsageError("info needs at least one FILE");
             return Info(c.words, ValueOf(c.options, "--format"));
         }},
        {"convert",
         "IN OUT [--quality N | --target-size KB]",
         "write IN as OUT, in the format of OUT's extension; the picture is\nopened upright by its EXIF orientation "
         "and "
         "keeps its shooting\ninformation (EXIF, IPTC, XMP) and colour profile in JPEG, TIFF,\nPNG, WebP and JPEG XL",
         {"--quality", "--target-size", "--optimize", "--keep-metadata", "--strip-metadata", "--strip-gps",
          "--no-orientation", "--format", "--allow-damaged"},
         false,
         FormatsHelp,
         [](const cli::CommandCall& c) {
             if (c.words.size() != 2) return UsageError("convert needs IN and OUT");
             // convert is the same work as apply with an empty chain. --optimize and
             // --allow-damaged are not passed on here, because Run has already put them into
             // effect for the whole program.
             return Transform(c.words[0], c.words[1], {}, ValueOf(c.options, "--quality"), MetadataFlagsOf(c.options),
                              ValueOf(c.options, "--format"), c.progress, ValueOf(c.options, "--target-size"));
         }},
        {"apply",
         "IN OUT OP... [--quality N | --target-size KB] [--lossless]",
         "run the operations in order, then write OUT as convert does",
         {"--quality", "--target-size", "--optimize", "--keep-metadata", "--strip-metadata", "--strip-gps",
          "--no-orientation", "--format", "--allow-damaged", "--lossless"},
         false,
         ApplyHelp,
         [](const cli::CommandCall& c) {
             if (c.words.size() < 3) return UsageError("apply needs IN, OUT and at least one operation");
             // The first two words are the files and the rest are operations, kept in the order
             // they were typed, which is the order they run in.
             return Transform(c.words[0], c.words[1], {c.words.begin() + 2, c.words.end()},
                              ValueOf(c.options, "--quality"), MetadataFlagsOf(c.options),
                              ValueOf(c.options, "--format"), c.progress, ValueOf(c.options, "--target-size"));
         }},
        {"upright",
         "FILE...",
         "turn each JPEG upright by its EXIF orientation without loss (its\nblocks are moved) and set the "
         "orientation to 1, in place; a file\nwhose partial edge blocks would move is kept as it was\n"
         "(JpegLosslessTrim=1 in the settings trims them instead)",
         {},
         false,
         nullptr,
         [](const cli::CommandCall& c) {
             if (c.words.empty()) return UsageError("upright needs at least one FILE");
             return Upright(c.words);
         }},
        {"histogram",
         "FILE [--clip C]",
         "the automatic levels of the brightness, red, green and blue\nhistograms, one line each: NAME low=L high=H",
         {"--clip", "--allow-damaged"},
         false,
         nullptr,
         [](const cli::CommandCall& c) {
             if (c.words.size() != 1) return UsageError("histogram needs one FILE");
             return Histogram(c.words[0], ValueOf(c.options, "--clip"));
         }},
        {"thumbs",
         "DIR [--store archive|image]",
         "bring the browser's thumbnails of DIR up to date: packed into\nDIR/SorvaneBrowse.MXA (archive, the default) "
         "or "
         "as NAME.sam\nbeside each image (image)",
         {"--store"},
         false,
         nullptr,
         [](const cli::CommandCall& c) {
             if (c.words.size() != 1) return UsageError("thumbs needs one DIR");
             return Thumbs(c.words[0], ValueOf(c.options, "--store"), c.progress);
         }},
        {"archive",
         "list FILE.MXA | extract FILE.MXA DIR",
         "list: the entries of a thumbnail archive: name, date, time, size\nand what reading made of each; extract: "
         "unpack the safe entries\ninto DIR (existing files are kept)",
         {},
         false,
         nullptr,
         [](const cli::CommandCall& c) { return Archive(c.words); }},
        {"text",
         "OUT --text T [--font F] [--size N] [--margin M] [--colour RRGGBB]\n"
         "       [--background RRGGBB] [--antialias 0|1] [--bold] [--italic]",
         "a picture of one line of text: size in points 1..9999\n[20], twice the margin M [10] all round, colours\n"
         "[000000] on [FFFFFF], anti-aliased [1], font [ＭＳ Ｐゴシック]",
         {},
         true,
         nullptr,
         [](const cli::CommandCall& c) { return cli::TextCommand(c.words); }},
        {"template-decode",
         "IN.dfi OUT.bmp",
         "write a frame or bubble template as a 32-bit BMP\n(blue, green, red, alpha)",
         {},
         false,
         nullptr,
         [](const cli::CommandCall& c) {
             if (c.words.size() != 2) return UsageError("template-decode needs IN.dfi and OUT.bmp");
             // The output is a BMP whatever the name says, so another extension is refused before
             // the template is read.
             if (!EndsWith(c.words[1], ".bmp")) return UsageError(c.words[1] + ": the picture is written as .bmp");
             return TemplateDecode(c.words[0], c.words[1]);
         }},
        {"template-encode",
         "IN.png OUT.dfi",
         "make a template from a PNG with alpha, and its\nthumbnail OUT.dft beside it; put both in frame/ or\nbubble/ "
         "of ~/.local/share/kumirona to use them",
         {},
         false,
         nullptr,
         [](const cli::CommandCall& c) {
             if (c.words.size() != 2) return UsageError("template-encode needs IN.png and OUT.dfi");
             if (!EndsWith(c.words[1], ".dfi")) return UsageError(c.words[1] + ": a template is named .dfi");
             return TemplateEncode(c.words[0], c.words[1]);
         }},
        {"print",
         "FILE --pdf OUT.pdf [--style 0..3] [--size 30..100] [--title T] [--date YYYY/MM/DD]\n"
         "        [--photographer P] [--remarks R] [--paper A4|Letter|L|2L|postcard] [--landscape]",
         "the page as the print window prints it, as a PDF file",
         {},
         true,
         nullptr,
         [](const cli::CommandCall& c) { return cli::PrintCommand(c.words); }},
        {"scan",
         "[--device NAME] [--resolution N] [--mode colour|grey|lineart] OUT",
         "one page from a SANE scanner (the first one without --device)",
         {},
         true,
         nullptr,
         [](const cli::CommandCall& c) { return cli::ScanCommand(c.words); }},
        {"date",
         "parse TEXT | add TEXT N",
         "parse: the day number and the formatted date of TEXT;\nadd: the date N days after TEXT",
         {},
         true,
         nullptr,
         [](const cli::CommandCall& c) { return cli::DateCommand(c.words); }},
        {"batch",
         "MODE FILE... --out DIR [--replace] [--quality N | --target-size KB] [mode options]\n"
         "        [--files-from LIST|-] [--shard K/N] [--resume] [--progress json]\n"
         "        [--memory MIB]",
         "run a batch job mode on every FILE, in parallel, writing each\nresult under its own name into DIR (made when "
         "missing); an\nexisting result is kept (not a failure) unless --replace\n"
         "MODE: 0 auto1 (brightness and contrast), 1 auto2 (with colour\n"
         "  balance), 2 rotate, 3 resize, 4 convert, 5 colour, 6 gamma,\n  7 saturation, 8 bright, 9 contrast\n"
         "rotate:  --rotation cw|ccw|180|mirror|flip (default cw)\n"
         "         [--lossless] (a JPEG's blocks moved, as apply --lossless)\n"
         "resize:  --height H | --width W | --height H --width W |\n"
         "         --long-side L | --ratio P (P in per cent)\n"
         "         [--fit height|width|both|long-side|ratio]\n"
         "convert: --format jpg|bmp|tif|png|webp|jxl (default jpg)\n"
         "colour:  [--blue] [--yellow] [--red] [--green] [--amount 1..16]\n         (default 8)\n"
         "gamma, saturation, bright, contrast: --level ++|+|-|--\n         (default +)\n"
         "--target-size KB: JPEG and WebP results at the highest quality whose\n"
         "  file is at most KB (1024 bytes), as convert --target-size\n"
         "--files-from LIST: the FILEs also from LIST (- standard input),\n"
         "  NUL-separated when it holds a NUL byte, else one a line\n"
         "--shard K/N: only the files of part K (0..N-1) of N, by the\n"
         "  FNV-1a 64 hash of each name as given, modulo N\n"
         "--resume: existing results count as done, silently\n"
         "--progress json: a JSON line per file on standard output\n"
         "  (name, result, seconds; see docs/batch-at-scale.md)\n"
         "--memory MIB: the files in flight hold at most about MIB of\n"
         "  pictures (default a quarter of the memory, 256..1024)",
         {},
         true,
         nullptr,
         [](const cli::CommandCall& c) { return cli::BatchCommand(WithWord("batch", c.words), c.progress); }},
        {"rename",
         "FILE... [--prefix P] [--start N] [--digits D] [--dry-run]",
         "rename the files in order to P followed by N, N+1, ... with at\nleast D digits (defaults ImageFile, 1, 3), "
         "extensions kept; a\ntaken name is never replaced (that file is skipped); P may hold {date}\n(shooting date, "
         "else "
         "the file's, as 2027-01-04), {time} (153012),\n{name} (the old name) and {camera}",
         {},
         true,
         nullptr,
         [](const cli::CommandCall& c) { return cli::RenameCommand(WithWord("rename", c.words)); }},
        {"catalogue",
         "DIR [--out DIR] [--name NAME] [--title T] [--columns C] [--links | --links-by-name]\n"
         "            [--new-thumbnails] [--size S]",
         "write an HTML page NAME.html (default index) with the images of\nDIR in name order as a table of C (default "
         "5) "
         "thumbnails a row,\nand its thumb_ pictures, into --out (default DIR, made when missing);\nthe browser's "
         "thumbnails are brought up to date and copied, or with\n--new-thumbnails (--size) new ones of S pixels "
         "(default 100) are\nmade. A hidden list .kumirona-catalogue names the pictures, so the\nbrowser and the next "
         "catalogue skip them",
         {},
         true,
         nullptr,
         [](const cli::CommandCall& c) { return cli::CatalogueCommand(WithWord("catalogue", c.words)); }},
    };
    return rows;
}

void PrintHelp()
{
    // The texts are printed through "%s" and not used as formats, so a per cent sign in them would
    // have no effect.
    std::printf("%s", "Usage: kumirona-cli [--settings DIR] [--threads N] [--plugins DIR] COMMAND ...\n\nCommands:\n");
    for (const cli::CommandRow& row : Commands()) std::printf("%s", cli::CommandLines(row).c_str());
    std::printf("%s", FormatsHelp().c_str());
    std::printf("\nOptions:\n%s%s", cli::OptionLines(kGlobalOptions).c_str(),
                cli::OptionLines(kCommandOptions).c_str());
    std::printf("%s", OperationsHelpText().c_str());
    std::printf("%s", "\n"
                      "Example: kumirona-cli apply in.jpg out.jpg contrast:amount=20 bright:factor=0.25\n"
                      "Exit status: 0 done, 1 a file could not be read, processed or written, 2 wrong command line.\n");
    std::printf("Data folder: %s\n", DataFolder().c_str());
}

void PrintCommandHelp(const cli::CommandRow& row)
{
    std::printf("Usage: kumirona-cli [--settings DIR] [--threads N] [--plugins DIR] %s ...\n\n%s",
                std::string(row.name).c_str(), cli::CommandLines(row).c_str());
    // Lists the command's options in the order of its row, then the global ones. Commands that
    // read their own options have an empty list, so theirs appear only in the usage text printed
    // above.
    std::vector<cli::OptionRow> options;
    for (std::string_view name : row.options)
        for (const cli::OptionRow& option : kCommandOptions)
            if (option.name == name) options.push_back(option);
    options.insert(options.end(), std::begin(kGlobalOptions), std::end(kGlobalOptions));
    std::printf("\nOptions:\n%s", cli::OptionLines(options).c_str());
    if (row.moreHelp) std::printf("%s", row.moreHelp().c_str());
}

// Needed for commands that read their own options, since the top-level parser hands on their
// arguments unread. After "--" the words are plain arguments, so a file named --help can still be
// given.
bool AsksForHelp(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--help") return true;
    }
    return false;
}

cli::ManualTables Tables()
{
    // The last argument is the part of kVersion after its last space, "0.1".
    cli::ManualTables t{Commands(), kGlobalOptions, kCommandOptions, {}, kVersion.substr(kVersion.rfind(' ') + 1)};
    for (const Operation* op : CliOperations()) {
        cli::ManualOperation entry{std::string(op->name), std::string(op->help), {}, {}};
        for (const ParamDecl& p : op->params) entry.keys.emplace_back(p.key);
        // The keys' line of --help, without its indent.
        const std::string help = OperationsHelp(std::span<const Operation* const>(&op, 1));
        if (const std::size_t line = help.find('\n'); line + 1 < help.size()) {
            const std::size_t start = help.find_first_not_of(' ', line + 1);
            // Starts after the indent and drops the closing line break. For help made of "x", a
            // line break, "  k=1" and a line break there are 8 characters, start is 4, and 8 - 4 -
            // 1 leaves the three characters "k=1".
            entry.keysText = help.substr(start, help.size() - start - 1);
        }
        t.operations.push_back(std::move(entry));
    }
    return t;
}

// The build makes the manual pages and completions with these (not shown by --help):
// --print-man [kumirona-cli|kumirona], --print-completion bash|zsh. -1: not one of them.
int PrintGenerated(const std::vector<std::string>& args)
{
    if (args.empty() || (args[0] != "--print-man" && args[0] != "--print-completion")) return -1;
    if (args[0] == "--print-man") {
        // Without a second word the page is that of the command-line tool. args[1] is read only
        // when it exists, because the size is tested first.
        const std::string page = args.size() == 1 || args[1] == "kumirona-cli" ? "kumirona-cli" : args[1];
        if (args.size() > 2 || (page != "kumirona-cli" && page != "kumirona"))
            return UsageError("--print-man takes kumirona-cli or kumirona");
        if (page == "kumirona-cli") {
            std::fputs(cli::CliManPage(Tables()).c_str(), stdout);
        } else {
            std::vector<cli::OptionRow> rows;
            for (const ProgramOption& o : kProgramOptions) rows.push_back({o.name, false, o.name, o.help});
            std::fputs(cli::GuiManPage(rows, kProgramVersion).c_str(), stdout);
        }
        return 0;
    }
    // An empty text stands for both mistakes, a wrong number of words and an unknown shell, so one
    // message covers them.
    const std::string text = args.size() == 2 ? cli::Completion(Tables(), args[1]) : std::string();
    if (text.empty()) return UsageError("--print-completion takes bash or zsh");
    std::fputs(text.c_str(), stdout);
    return 0;
}

int Run(int argc, char** argv)
{
    // Comes before the ordinary parsing, whose option tables do not hold these two words and would
    // not know them. A result of -1 means to carry on as usual.
    if (const int generated = PrintGenerated({argv + 1, argv + argc}); generated >= 0) return generated;
    const std::vector<std::string> all(argv + 1, argv + argc);
    const std::vector<cli::CommandRow>& commands = Commands();
    // Every command's options are known to the parser, whichever command is named. Whether an
    // option suits the command is checked afterwards, which allows a message naming the commands
    // that do take it.
    std::vector<cli::OptionDef> known;
    for (const cli::OptionRow& o : kGlobalOptions) known.push_back({o.name, o.takesValue});
    for (const cli::OptionRow& o : kCommandOptions) known.push_back({o.name, o.takesValue});
    cli::Options o;
    std::string error;
    // A command that reads its own options takes everything after its word.
    const auto ownOptions = [&commands](const std::vector<std::string>& words) {
        // Answers yes only when the command word is the single word read so far. From then on the
        // parser leaves the arguments alone, so --quality after batch reaches the batch command
        // unread.
        const cli::CommandRow* row = words.size() == 1 ? cli::FindCommand(commands, words[0]) : nullptr;
        return row && row->ownOptions;
    };
    if (!cli::ParseOptions(all, "", known, o, error, ownOptions)) return UsageError(error);
    const cli::CommandRow* command = o.words.empty() ? nullptr : cli::FindCommand(commands, o.words[0]);
    const std::vector<std::string> rest =
        o.words.empty() ? std::vector<std::string>{} : std::vector<std::string>(o.words.begin() + 1, o.words.end());
    // Help is served before missing or unknown commands are reported: --help with an unknown
    // command prints the general help and ends with 0.
    if (o.Has("--help") || (command && command->ownOptions && AsksForHelp(rest))) {
        if (command) PrintCommandHelp(*command);
        else PrintHelp();
        return 0;
    }
    if (o.Has("--version")) {
        std::printf("%s\n", kVersion.data());
        return 0;
    }
    if (o.words.empty()) return UsageError("no command given (" + cli::CommandNames(commands) + ")");
    if (!command) return UsageError("unknown command \"" + o.words[0] + "\" (" + cli::CommandNames(commands) + ")");
    // An option of another command, given to this one.
    for (const cli::OptionRow& option : kCommandOptions) {
        // An option may have been given as a plain flag or with a value, and the two are stored
        // apart, so both are asked.
        if (!o.Has(option.name) && !o.Value(option.name)) continue;
        // Thus histogram --quality 80 is refused. A command that reads its own options has an
        // empty list, so --quality placed before the word batch is refused too, while after it the
        // option is left to that command.
        if (std::find(command->options.begin(), command->options.end(), option.name) == command->options.end())
            return UsageError(std::string(option.name) + " is for " + cli::CommandsTaking(commands, option.name));
    }
    const std::optional<std::string> settings = ValueOf(o, "--settings"), threads = ValueOf(o, "--threads"),
                                     plugins = ValueOf(o, "--plugins");
    if (threads) {
        int n = 0;
        if (!cli::ParseWholeNumber("--threads", *threads, 1, 64, n, error)) return UsageError(error);
        // Set before the command runs, so its parallel work keeps to the limit from the start.
        SetThreadLimit(n);
    }
    if (settings) {
        if (settings->empty()) return UsageError("--settings needs a folder");
        // Must come before the settings are read below; otherwise values would be taken from the
        // user's own settings and not from DIR.
        SetSettingsLocation(*settings);
    }
    if (plugins && plugins->empty()) return UsageError("--plugins needs a folder");
    // Optimised tables are used when either the option or the setting asks for them, so the
    // command line can switch them on but not off. Progressive coding follows the setting alone.
    ImgKitSetJpegEncoding(
        {o.Has("--optimize") || PeekSetting("JpegOptimizeCoding") == "1", PeekSetting("JpegProgressive") == "1"});
    ApplyDecodeMemoryLimit();
    gAllowDamaged = o.Has("--allow-damaged");
    ApplyJxlEffort();
    // Loaded only when a file needs them.
    UsePluginFolder(
        plugins ? *plugins
                : PluginFolderFromSetting(PeekSetting("SusiePluginPath"), PeekSetting("SetupPath"), PluginFolder()));

    TerminalProgress bar;
    // When standard error goes to a file or a pipe, the bar and its control characters are left
    // out. Warnings and errors are still printed there.
    Progress& progress = isatty(STDERR_FILENO) ? static_cast<Progress&>(bar) : NoProgress();
    // The kit and the command report to the same object, so a job of the kit started inside a
    // command's job nests in one stack of bars. bar lives until the command has returned.
    SetKitProgress(&progress);
    return command->run(cli::CommandCall{rest, o, progress});
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("kumirona-cli: out of memory\n", stderr);
        return kFailed;
    }
}
