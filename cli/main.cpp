// kumirona-cli: the program's picture operations without a window. Exit status 0 on success,
// 1 when a file could not be read, processed or written, 2 for a wrong command line (found before
// any file is read).

#include <unistd.h>

#include <atomic>
#include <csignal>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QGuiApplication>

#include "app/data_folder.h"
#include "app/operation_list.h"
#include "app/settings_store.h"
#include "app/spi_loader.h"
#include "cli/batch_commands.h"
#include "browser/archive.h"
#include "browser/browser_settings.h"
#include "browser/thumbnail_build.h"
#include "browser/thumbnail_store.h"
#include "cli/device_commands.h"
#include "cli/operations.h"
#include "cli/options.h"
#include "cli/text_command.h"
#include "compose/text_operations.h"
#include "compose/template_compose.h"
#include "compose/template_file.h"
#include "core/Progress.h"
#include "core/operation.h"
#include "core/parallel.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_pipeline.h"
#include "imagekit/photo_metadata.h"

namespace {

constexpr std::string_view kVersion = "kumirona-cli 0.1";
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A one-line bar on standard error, redrawn when the percentage changes; jobs may nest (a save
// inside a conversion), and the innermost one is shown.
class TerminalProgress : public Progress {
public:
    void Begin(std::string_view, std::string_view text, int maximum) override
    {
        jobs_.push_back({std::string(text), std::max(maximum, 0), 0, -1});
        Draw();
    }
    void Step(int count) override
    {
        if (jobs_.empty()) return;
        jobs_.back().position += count;
        Draw();
    }
    void End() override
    {
        if (jobs_.empty()) return;
        jobs_.pop_back();
        std::fputs("\r\033[K", stderr);
        if (!jobs_.empty()) {
            jobs_.back().shown = -1;
            Draw();
        }
        std::fflush(stderr);
    }

private:
    struct Job {
        std::string text;
        int maximum, position, shown;
    };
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

bool DrawsText(const Operation* operation)
{
    const std::span<const Operation> text = TextOperations();
    return std::any_of(text.begin(), text.end(), [operation](const Operation& op) { return &op == operation; });
}

void PrintHelp()
{
    std::printf("%s",
                "Usage: kumirona-cli [--settings DIR] [--threads N] [--plugins DIR] COMMAND ...\n"
                "\n"
                "Commands:\n"
                "  info FILE...                    format, width, height and bit depth of each file, then its\n"
                "                                  orientation, colour profile, date taken, camera, lens and\n"
                "                                  exposure when the file records them\n"
                "  convert IN OUT [--quality N]    write IN as OUT, in the format of OUT's extension\n"
                "  apply IN OUT OP... [--quality N]\n"
                "                                  run the operations in order, then write OUT as convert does\n"
                "  convert and apply open the picture upright by its EXIF orientation and keep its\n"
                "  shooting information (EXIF, IPTC, XMP) and colour profile in JPEG, TIFF, PNG, WebP and\n"
                "  JPEG XL. convert from JPEG to .jxl carries the JPEG file losslessly (libjxl's JPEG\n"
                "  reconstruction), and convert of such a .jxl to JPEG gives back the identical file.\n"
                "  histogram FILE [--clip C]       the automatic levels of the brightness, red, green and blue\n"
                "                                  histograms, one line each: NAME low=L high=H\n"
                "  thumbs DIR [--store archive|image]\n"
                "                                  bring the browser's thumbnails of DIR up to date: packed into\n"
                "                                  DIR/SorvaneBrowse.MXA (archive, the default) or as NAME.sam\n"
                "                                  beside each image (image)\n"
                "  archive list FILE.MXA           the entries of a thumbnail archive: name, date, time, size and\n"
                "                                  what reading made of each\n"
                "  archive extract FILE.MXA DIR    unpack the safe entries into DIR (existing files are kept)\n"
                );
    std::printf("%s", cli::TextCommandHelp());
    std::printf("%s",
                "  template-decode IN.dfi OUT.bmp  write a frame or bubble template as a 32-bit BMP\n"
                "                                  (blue, green, red, alpha)\n"
                "  template-encode IN.png OUT.dfi  make a template from a PNG with alpha, and its\n"
                "                                  thumbnail OUT.dft beside it; put both in frame/ or\n"
                "                                  bubble/ of ~/.local/share/kumirona to use them\n"
                "  print FILE --pdf OUT.pdf [--style 0..3] [--size 30..100] [--title T] [--date YYYY/MM/DD]\n"
                "        [--photographer P] [--remarks R] [--paper A4|Letter|L|2L|postcard] [--landscape]\n"
                "                                  the page as the print window prints it, as a PDF file\n"
                "  scan [--device NAME] [--resolution N] [--mode colour|grey|lineart] OUT\n"
                "                                  one page from a SANE scanner (the first one without --device)\n"
                "  date parse TEXT                 the day number and the formatted date of TEXT\n"
                "  date add TEXT N                 the date N days after TEXT\n"
                "\n"
                "Output formats: .jpg .jpeg .jpe (JPEG), .bmp, .tif .tiff (TIFF), .png, .webp, .jxl (JPEG XL)\n"
                "  Pictures a JPEG, WebP, JPEG XL (or BMP) file cannot hold are converted to 24 bits first.\n"
                "Input formats: also GIF, HEIC and AVIF.\n"
                "\n"
                "Options:\n"
                "  --settings DIR   use the settings file in DIR instead of the user's\n"
                "  --threads N      use at most N threads, 1..64 (default: KUMIRONA_THREADS, else the CPUs\n"
                "                   this process may use)\n"
                "  --plugins DIR    read other formats with the import plug-ins (*.spi) in DIR\n"
                "                   (default: SusiePluginPath of the settings)\n"
                "  --optimize       JPEG with optimised Huffman tables: a little smaller, slower to write\n"
                "                   (default: JpegOptimizeCoding of the settings)\n"
                "  --quality N      JPEG, WebP and JPEG XL quality 30..100, WebP and JPEG XL 100 lossless\n"
                "                   (default: JpegQuality of the settings); JPEG XL's effort is JxlEffort\n"
                "                   of the settings, 1..9 (default 7)\n"
                "  --allow-damaged  read a file that is cut short or damaged part-way: what could not be read\n"
                "                   is grey, and a warning says so (convert, apply, histogram)\n"
                "  --keep-metadata  keep the shooting information (the default)\n"
                "  --strip-metadata write no shooting information (the colour profile stays)\n"
                "  --strip-gps      leave out only the position (GPS)\n"
                "  --no-orientation leave the picture as stored, ignoring its EXIF orientation\n"
                "  --clip C         thousandths of the pixels left out at each end, 0..499 (default 3)\n"
                "  --store S        where thumbs keeps the thumbnails: archive or image\n"
                "  --help           this text\n"
                "  --version        the program's version\n"
                "\n"
                "Operations: OP is NAME or NAME:KEY=VALUE,KEY=VALUE; [n] is the default of a key.\n"
                "  Inside a value a backslash escapes \",\", \"=\" and \"\\\" (text=a\\,b is the text \"a,b\").\n");
    std::printf("%s", OperationsHelp(CliOperations()).c_str());
    std::printf("\nMany files:\n%s", cli::BrowserCommandsHelp().c_str());
    std::printf("%s",
                "\n"
                "Example: kumirona-cli apply in.jpg out.jpg contrast:amount=20 bright:factor=0.25\n"
                "Exit status: 0 done, 1 a file could not be read, processed or written, 2 wrong command line.\n");
    std::printf("Data folder: %s\n", DataFolder().c_str());
}

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "kumirona-cli: %s\nTry 'kumirona-cli --help'.\n", message.c_str());
    return kUsage;
}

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
        ImgKitDamagedFileScope damaged;
        picture = LoadPictureWithMetadata(file, meta, orientation, "Kumirona", "画像読込中");
        if (picture && damaged.Damaged())
            std::fprintf(stderr,
                         "kumirona-cli: %s: warning: the file is damaged or cut short; what could not be read is grey\n",
                         file.c_str());
    } else {
        picture = LoadPictureWithMetadata(file, meta, orientation, "Kumirona", "画像読込中");
    }
    if (picture) return picture;
    reason = ImgKitLastError();
    bool accepted = false;
    picture = LoadPictureWithPlugins(file, [&accepted] { accepted = true; });
    if (!picture && accepted) reason = PluginLastError();
    return picture;
}

int Info(const std::vector<std::string>& files)
{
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
    ParallelRows(static_cast<int>(files.size()), std::int64_t{1} << 20, NoProgress(), [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            Result& r = results[static_cast<std::size_t>(i)];
            r.ok = ImgKitFileType(files[static_cast<std::size_t>(i)], r.info);
            if (!r.ok) r.reason = ImgKitLastError().empty() ? "not a picture" : ImgKitLastError();
            if (!r.ok) r.ok = PluginFileInfo(files[static_cast<std::size_t>(i)], r.info);
            if (!r.ok) continue;
            const PhotoMetadata meta = ReadPhotoMetadata(files[static_cast<std::size_t>(i)]);
            r.hasMetadata = !meta.Empty();
            if (r.hasMetadata) r.photo = SummarisePhoto(meta);
        }
    });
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

struct MetadataFlags {
    MetadataPolicy policy = MetadataPolicy::Keep;
    bool orientation = true;
};

int Histogram(const std::string& file, const std::optional<std::string>& clipText)
{
    std::string error;
    int clip = cli::kDefaultClip;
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
        return FileError(thumbnailFile.string(), ImgKitLastError().empty() ? "cannot write the thumbnail" : ImgKitLastError());
    return 0;
}

bool EndsWith(std::string_view text, std::string_view end)
{
    if (text.size() < end.size()) return false;
    return std::equal(end.rbegin(), end.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// convert (no operations) and apply.
int Transform(const std::string& in, const std::string& out, const std::vector<std::string>& ops,
              const std::optional<std::string>& qualityText, const MetadataFlags& flags, Progress& progress)
{
    std::string error;
    std::vector<ParsedOperation> chain(ops.size());
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (!ParseOperation(ops[i], CliOperations(), chain[i], error)) return UsageError(error);
    int quality = 0;
    if (qualityText && !cli::ParseQuality(*qualityText, quality, error)) return UsageError(error);
    const std::optional<cli::OutputFormat> format = cli::OutputFormatOf(out);
    if (!format)
        return UsageError(out + ": unknown output format (use .jpg, .jpeg, .jpe, .bmp, .tif, .tiff, .png, .webp or .jxl)");

    // Text is drawn with Qt Gui, on the offscreen platform: made only when an operation needs it.
    int guiArgc = 1;
    char guiName[] = "kumirona-cli";
    char* guiArgv[] = {guiName, nullptr};
    std::unique_ptr<QGuiApplication> gui;
    if (std::any_of(chain.begin(), chain.end(), [](const ParsedOperation& op) { return DrawsText(op.operation); })) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        gui = std::make_unique<QGuiApplication>(guiArgc, guiArgv);
    }

    // A JPEG written as JPEG through operations that treat each row alone is decoded, processed and
    // encoded in one overlapped pass; the same file results. Anything it does not take, including
    // every file it cannot read, goes the ordinary way below.
    if (*format == cli::OutputFormat::Jpeg && !gui &&
        std::all_of(chain.begin(), chain.end(), [](const ParsedOperation& op) { return op.operation->rowLocal; })) {
        JpegPipelineJob job{.in = in,
                            .out = out,
                            .quality = qualityText ? quality : ReadJpegQuality(),
                            .applyOrientation = flags.orientation,
                            .policy = flags.policy,
                            .work = nullptr,
                            .caption = "Kumirona",
                            .text = chain.empty() ? "画像保存中" : "画像処理実行中"};
        if (!chain.empty())
            job.work = [&chain](ImageBlock& band) {
                return std::all_of(chain.begin(), chain.end(),
                                   [&band](const ParsedOperation& op) { return bool(RunOperation(op, band)); });
            };
        switch (RunJpegPipeline(job)) {
        case JpegPipelineResult::Written: return 0;
        case JpegPipelineResult::WriteFailed:
            return FileError(out, ImgKitLastError().empty() ? "the picture could not be saved" : ImgKitLastError());
        case JpegPipelineResult::NotTaken: break;
        }
    }

    if (chain.empty() && !qualityText && flags.orientation) {
        bool failed = false;
        if (cli::TryLosslessJpegTranscode(in, out, *format, flags.policy, failed, error)) return 0;
        if (failed) return FileError(out, error);
    }

    PhotoMetadata meta;
    ImageBlock picture = LoadPicture(in, meta, flags.orientation, error);
    if (!picture) return FileError(in, error);
    if (const OperationResult done = RunOperations(chain, picture, progress); !done) return FileError(in, done.reason);
    if ((*format == cli::OutputFormat::Jpeg || *format == cli::OutputFormat::Webp || *format == cli::OutputFormat::Jxl) &&
        !qualityText)
        quality = ReadJpegQuality();
    if (!cli::WritePicture(out, picture, *format, quality, meta, flags.policy, error)) return FileError(out, error);
    return 0;
}

// ---- thumbs and archive ----------------------------------------------------------------------

std::atomic<bool> gInterrupted{false};

extern "C" void OnInterrupt(int)
{
    gInterrupted.store(true);
}

// The build's progress as a bar on a terminal (and nothing otherwise).
class ThumbsProgress : public ThumbnailBuildObserver {
public:
    ThumbsProgress(Progress& bar, bool beside) : bar_(bar), beside_(beside) {}
    ~ThumbsProgress() override
    {
        if (begun_) bar_.End();
    }
    void ItemDone(ThumbnailEvent& e, int done) override
    {
        if (!begun_) {
            begun_ = true;
            bar_.Begin("", "thumbnails", e.total);
        }
        bar_.Step(1);
        (void)done;
        if (e.status == ThumbnailStatus::NotWritten) notWritten.push_back(e.image.string());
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
    SetThumbnailCacheFolder(cache.Folder());
    ThumbnailBuildOptions options;
    options.thumbSave = store && *store == "image" ? 0 : 1;
    options.enableFile = LoadBrowserSettings().EnableFile;
    options.cacheFolder = cache.Folder();
    options.abort = &gInterrupted;
    options.fallback = [](const std::filesystem::path& file) { return LoadPictureWithPlugins(file); };
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    // A file-size limit makes the write fail and be reported, instead of killing the run.
    std::signal(SIGXFSZ, SIG_IGN);
    ThumbnailBuildResult result;
    std::vector<std::string> notWritten, notBeside;
    {
        ThumbsProgress observer(progress, options.thumbSave == 0);
        result = RunThumbnailBuild(folder, options, BrowserLists{}, observer);
        notWritten = std::move(observer.notWritten);
        notBeside = std::move(observer.notBeside);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    SetThumbnailCacheFolder({});
    if (result.aborted) return FileError(folder, "interrupted");
    int status = 0;
    for (const std::string& image : notWritten) status = FileError(image, "thumbnail not written");
    // The work folder goes at the end, so a thumbnail that only went there is not kept.
    for (const std::string& image : notBeside) status = FileError(image, "thumbnail not written beside the image");
    if (options.thumbSave != 0 && result.readOnly) status = FileError(folder, "folder not writable: archive not written");
    if (result.archiveError != 0)
        status = FileError((std::filesystem::path(folder) / kArchiveName).string(),
                           std::string("archive not written: ") + std::strerror(result.archiveError));
    const int stored = result.made - static_cast<int>(notWritten.size() + notBeside.size());
    std::printf("%zu images, %d thumbnails made%s\n", result.lists.size(), std::max(stored, 0),
                result.archived ? ", archive written" : "");
    return status;
}

const char* FateText(ArchiveEntryFate fate)
{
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
    if (what == "list" && rest.size() != 2) return UsageError("archive list needs FILE.MXA");
    if (what == "extract" && rest.size() != 3) return UsageError("archive extract needs FILE.MXA and DIR");
    if (what != "list" && what != "extract") return UsageError("archive needs list or extract");
    std::error_code ec;
    if (what == "extract" && !std::filesystem::is_directory(rest[2], ec)) return FileError(rest[2], "not a folder");
    std::vector<ArchiveEntry> entries;
    const int result = ReadThumbnailArchive(rest[1], what == "extract" ? rest[2] : std::string(), false, &entries);
    if (result == kArchiveCannotOpen) return FileError(rest[1], ArchiveResultText(result));
    for (const ArchiveEntry& e : entries)
        std::printf("%s\t%s %s\t%u\t%s\n", PrintableName(e.name).c_str(), e.date.c_str(), e.time.c_str(), e.size,
                    FateText(e.fate));
    std::printf("%zu entries\n", entries.size());
    if (result != kArchiveOk) return FileError(rest[1], ArchiveResultText(result));
    return 0;
}

int Run(int argc, char** argv)
{
    if (const int status = cli::RunDeviceCommand(argc, argv); status >= 0) return status;
    const std::vector<std::string> all(argv + 1, argv + argc);
    cli::Options o;
    std::string error;
    // A browser command and the text command read their own options: everything after their word.
    const auto ownOptions = [](const std::vector<std::string>& words) {
        return words.size() == 1 && (cli::IsBrowserCommand(words[0]) || words[0] == "text");
    };
    if (!cli::ParseOptions(all, "",
                      {{"--settings", true},
                       {"--quality", true},
                       {"--clip", true},
                       {"--threads", true},
                       {"--plugins", true},
                       {"--store", true},
                       {"--keep-metadata", false},
                       {"--strip-metadata", false},
                       {"--strip-gps", false},
                       {"--no-orientation", false},
                       {"--help", false},
                       {"--version", false},
                       {"--optimize", false},
                       {"--allow-damaged", false}},
                      o, error, ownOptions))
        return UsageError(error);
    const auto value = [&o](std::string_view name) {
        const std::string* v = o.Value(name);
        return v ? std::optional<std::string>(*v) : std::nullopt;
    };
    const std::optional<std::string> settings = value("--settings"), quality = value("--quality"),
                                     clip = value("--clip"), threads = value("--threads"),
                                     plugins = value("--plugins"), store = value("--store");
    const bool help = o.Has("--help"), version = o.Has("--version"), optimize = o.Has("--optimize");
    gAllowDamaged = o.Has("--allow-damaged");
    MetadataFlags metadataFlags;
    bool metadataFlagGiven = false;
    for (const std::string& flag : o.flags) { // the last policy given wins
        if (flag == "--keep-metadata") metadataFlags.policy = MetadataPolicy::Keep;
        else if (flag == "--strip-metadata") metadataFlags.policy = MetadataPolicy::StripAll;
        else if (flag == "--strip-gps") metadataFlags.policy = MetadataPolicy::StripGps;
        else if (flag == "--no-orientation") metadataFlags.orientation = false;
        else continue;
        metadataFlagGiven = true;
    }
    std::vector<std::string> args, browserArgs;
    (!o.words.empty() && cli::IsBrowserCommand(o.words[0]) ? browserArgs : args) = std::move(o.words);
    if (help) {
        PrintHelp();
        return 0;
    }
    if (version) {
        std::printf("%s\n", kVersion.data());
        return 0;
    }
    if (args.empty() && browserArgs.empty())
        return UsageError("no command given (info, convert, apply, histogram, template-decode or template-encode)");
    if (threads) {
        int n = 0;
        if (!cli::ParseWholeNumber("--threads", *threads, 1, 64, n, error)) return UsageError(error);
        SetThreadLimit(n);
    }
    if (settings) {
        if (settings->empty()) return UsageError("--settings needs a folder");
        SetSettingsLocation(*settings);
    }
    if (plugins && plugins->empty()) return UsageError("--plugins needs a folder");
    if (optimize && (args.empty() || (args.front() != "convert" && args.front() != "apply")))
        return UsageError("--optimize is for convert and apply");
    ImgKitSetJpegEncoding({optimize || PeekSetting("JpegOptimizeCoding") == "1", PeekSetting("JpegProgressive") == "1"});
    ApplyDecodeMemoryLimit();
    ApplyJxlEffort();
    // Loaded only when a file needs them.
    const std::string storedPlugins = PeekSetting("SusiePluginPath");
    UsePluginFolder(plugins ? *plugins : !storedPlugins.empty() ? storedPlugins : PluginFolder());

    TerminalProgress bar;
    Progress& progress = isatty(STDERR_FILENO) ? static_cast<Progress&>(bar) : NoProgress();
    SetKitProgress(&progress);

    if (!browserArgs.empty()) return cli::RunBrowserCommand(browserArgs, progress);
    const std::string command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (clip && command != "histogram") return UsageError("--clip is for histogram");
    if (metadataFlagGiven && command != "convert" && command != "apply")
        return UsageError("--keep-metadata, --strip-metadata, --strip-gps and --no-orientation are for convert and apply");
    if (store && command != "thumbs") return UsageError("--store is for thumbs");
    if (command == "thumbs") {
        if (quality) return UsageError("--quality is for convert and apply");
        if (rest.size() != 1) return UsageError("thumbs needs one DIR");
        return Thumbs(rest[0], store, progress);
    }
    if (command == "archive") {
        if (quality) return UsageError("--quality is for convert and apply");
        return Archive(rest);
    }
    if (command == "text") {
        if (quality) return UsageError("--quality is for convert and apply");
        return cli::TextCommand(rest);
    }
    if (command == "histogram") {
        if (quality) return UsageError("--quality is for convert and apply");
        if (rest.size() != 1) return UsageError("histogram needs one FILE");
        return Histogram(rest[0], clip);
    }
    if (command == "template-decode" || command == "template-encode") {
        const bool decode = command == "template-decode";
        if (quality) return UsageError("--quality is for convert and apply");
        if (rest.size() != 2) return UsageError(command + (decode ? " needs IN.dfi and OUT.bmp" : " needs IN.png and OUT.dfi"));
        if (decode && !EndsWith(rest[1], ".bmp")) return UsageError(rest[1] + ": the picture is written as .bmp");
        if (!decode && !EndsWith(rest[1], ".dfi")) return UsageError(rest[1] + ": a template is named .dfi");
        return decode ? TemplateDecode(rest[0], rest[1]) : TemplateEncode(rest[0], rest[1]);
    }
    if (command == "info") {
        if (quality) return UsageError("--quality is for convert and apply");
        if (rest.empty()) return UsageError("info needs at least one FILE");
        return Info(rest);
    }
    if (command == "convert") {
        if (rest.size() != 2) return UsageError("convert needs IN and OUT");
        return Transform(rest[0], rest[1], {}, quality, metadataFlags, progress);
    }
    if (command == "apply") {
        if (rest.size() < 3) return UsageError("apply needs IN, OUT and at least one operation");
        return Transform(rest[0], rest[1], {rest.begin() + 2, rest.end()}, quality, metadataFlags, progress);
    }
    return UsageError("unknown command \"" + command + "\" (info, convert, apply, histogram, template-decode or template-encode)");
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
