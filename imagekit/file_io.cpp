// Reading picture files and writing them safely. The format is told by the file's first bytes,
// never by its name. Only regular files are opened, so a FIFO or a device named like a picture
// cannot block or feed us; a save goes to a temporary file that is renamed over the target.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"
#include "imagekit/raw_decode.h"
#include "imagekit/unique_fd.h"

namespace {

constexpr std::uint64_t kMaxFileBytes = std::uint64_t{2} << 30;
constexpr std::size_t kHeaderBytes = 64 * 1024;

std::string ErrnoText(int e)
{
    return std::generic_category().message(e);
}

bool Fail(std::string reason)
{
    kit::SetError(std::move(reason));
    return false;
}

enum class Format { Unknown, Jpeg, Bmp, Tiff, Gif, Png, Webp, Heif, Raw, Jxl };

Format Sniff(kit::Bytes d)
{
    auto starts = [&](std::string_view magic) {
        return d.size() >= magic.size() && std::memcmp(d.data(), magic.data(), magic.size()) == 0;
    };
    using namespace std::string_view_literals;
    if (kit::LooksLikeRaw(d)) return Format::Raw; // before TIFF: DNG and CR2 are TIFF-structured
    if (starts("\xFF\xD8\xFF"sv)) return Format::Jpeg;
    if (starts("BM"sv)) return Format::Bmp;
    if (starts("II*\0"sv) || starts("MM\0*"sv)) return Format::Tiff;
    if (starts("GIF87a"sv) || starts("GIF89a"sv)) return Format::Gif;
    if (starts("\x89PNG\r\n\x1A\n"sv)) return Format::Png;
    if (d.size() >= 12 && std::memcmp(d.data(), "RIFF", 4) == 0 && std::memcmp(d.data() + 8, "WEBP", 4) == 0)
        return Format::Webp;
    // HEIF and AVIF: an ftyp box first, with a brand of still pictures.
    if (d.size() >= 12 && std::memcmp(d.data() + 4, "ftyp", 4) == 0) {
        static constexpr std::string_view kBrands[] = {"heic", "heix", "heim", "heis", "hevc",
                                                       "hevx", "mif1", "msf1", "avif", "avis"};
        const std::string_view brand(reinterpret_cast<const char*>(d.data()) + 8, 4);
        if (std::find(std::begin(kBrands), std::end(kBrands), brand) != std::end(kBrands)) return Format::Heif;
    }
    if (kit::IsJxl(d)) return Format::Jxl;
    return Format::Unknown;
}

const char* FormatName(Format f)
{
    switch (f) {
    case Format::Jpeg: return "JPEG";
    case Format::Bmp: return "BMP";
    case Format::Tiff: return "TIFF";
    case Format::Gif: return "GIF";
    case Format::Png: return "PNG";
    case Format::Webp: return "WebP";
    case Format::Heif: return "HEIF";
    case Format::Raw: return "RAW";
    case Format::Jxl: return "JPEG XL";
    default: return "";
    }
}

// Every name FormatName gives, with the MIME types of its files.
constexpr std::string_view kJpegTypes[] = {"image/jpeg"};
constexpr std::string_view kBmpTypes[] = {"image/bmp"};
constexpr std::string_view kTiffTypes[] = {"image/tiff"};
constexpr std::string_view kGifTypes[] = {"image/gif"};
constexpr std::string_view kPngTypes[] = {"image/png"};
constexpr std::string_view kWebpTypes[] = {"image/webp"};
constexpr std::string_view kHeifTypes[] = {"image/heif", "image/heic", "image/avif"};
constexpr std::string_view kJxlTypes[] = {"image/jxl"};
// The shared MIME database's names for the camera formats LibRaw reads.
constexpr std::string_view kRawTypes[] = {"image/x-adobe-dng",   "image/x-canon-cr2",     "image/x-canon-cr3",
                                          "image/x-nikon-nef",   "image/x-sony-arw",      "image/x-fuji-raf",
                                          "image/x-olympus-orf", "image/x-panasonic-rw2", "image/x-pentax-pef"};
constexpr ImgKitReadableFormat kReadable[] = {
    {"JPEG", kJpegTypes}, {"BMP", kBmpTypes},   {"TIFF", kTiffTypes},   {"GIF", kGifTypes}, {"PNG", kPngTypes},
    {"WebP", kWebpTypes}, {"HEIF", kHeifTypes}, {"JPEG XL", kJxlTypes}, {"RAW", kRawTypes},
};

// Reads at most limit bytes of a regular file into out; fileSize gets the file's size.
bool ReadRegularFile(const std::filesystem::path& file, std::size_t limit, std::vector<std::uint8_t>& out,
                     std::uint64_t& fileSize)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return Fail("cannot open the file: " + ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return Fail("not a regular file");
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return Fail("cannot open the file: " + ErrnoText(errno));
    if (::fstat(fd.get(), &st) != 0) return Fail("cannot read the file: " + ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return Fail("not a regular file"); // replaced since the first look
    fileSize = static_cast<std::uint64_t>(st.st_size);
    if (fileSize == 0) return Fail("the file is empty");
    if (fileSize > kMaxFileBytes) return Fail("the file is larger than 2 GiB");
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, limit));
    try {
        out.resize(want);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    }
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd.get(), out.data() + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail("cannot read the file: " + ErrnoText(errno));
        if (n == 0) break; // the file shrank while we read it
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    if (got == 0) return Fail("the file is empty");
    return true;
}

bool HeaderMayLieFurther(Format format)
{
    // HEIF's item table may follow the picture data; JPEG XL's codestream may follow large boxes.
    return format == Format::Tiff || format == Format::Jpeg || format == Format::Heif || format == Format::Raw ||
           format == Format::Jxl;
}

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// How many bytes of a PNG file hold every chunk before the picture data and the first IDAT's own
// header, as far as the chunks in d tell: at most d.size() once that header is in d.
std::uint64_t PngBytesToPictureData(kit::Bytes d)
{
    std::uint64_t pos = 8;
    while (pos + 8 <= d.size()) {
        if (std::memcmp(d.data() + pos + 4, "IDAT", 4) == 0) return pos + 8;
        pos += std::uint64_t{12} + BigEndian32(d.data() + pos);
    }
    return pos + 8;
}

// The first 64 KiB of a file, and for PNG on to its picture data: large text, XMP or profile
// chunks may come first, and libpng reads every chunk before the first IDAT for the header.
bool ReadFileHeader(const std::filesystem::path& file, std::vector<std::uint8_t>& data, std::uint64_t& fileSize,
                    Format& format)
{
    if (!ReadRegularFile(file, kHeaderBytes, data, fileSize)) return false;
    format = Sniff(data);
    // Raw formats have weak magic: a raw name decides, unless the bytes are plainly another format.
    if (IsRawFileName(file) && (format == Format::Unknown || format == Format::Tiff)) format = Format::Raw;
    if (format == Format::Unknown) return Fail("not a picture format the kit reads");
    if (format != Format::Png) return true;
    for (;;) {
        const std::uint64_t need = std::min(PngBytesToPictureData(data), fileSize);
        if (need <= data.size() || data.size() >= fileSize) return true;
        // Whole chunks at a time would make many small reads: at least double what was read.
        const std::uint64_t want = std::min<std::uint64_t>(std::max<std::uint64_t>(need, 2 * data.size()), fileSize);
        if (!ReadRegularFile(file, static_cast<std::size_t>(want), data, fileSize)) return false;
        if (Sniff(data) != Format::Png) return Fail("the file changed while it was read");
        if (data.size() < want) return true; // the file shrank: the probe will say what is missing
    }
}

bool Probe(Format format, kit::Bytes d, ImgKitFileInfo& info)
{
    switch (format) {
    case Format::Jpeg: return kit::JpegProbe(d, info);
    case Format::Bmp: return kit::BmpProbe(d, info);
    case Format::Tiff: return kit::TiffProbe(d, info);
    case Format::Gif: return kit::GifProbe(d, info);
    case Format::Png: return kit::PngProbe(d, info);
    case Format::Webp: return kit::WebpProbe(d, info);
    case Format::Heif: return kit::HeifProbe(d, info);
    case Format::Raw: return kit::RawProbe(d, info);
    case Format::Jxl: return kit::OrOutOfMemory([&] { return kit::JxlProbe(d, info); }, [] { return false; });
    default: return Fail("not a picture format the kit reads");
    }
}

template <class Encoder>
bool Save(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption, std::string_view text,
          Encoder&& encode)
{
    if (!image || image.size() < sizeof(BitmapInfoHeader)) return Fail("no picture");
    std::vector<std::uint8_t> bytes;
    {
        kit::KitJob job(caption, text);
        if (!encode(image, bytes, job)) return false;
    }
    return kit::WriteFileAtomically(file, bytes);
}

std::uint64_t NextRandom()
{
    thread_local std::mt19937_64 engine{(std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}() ^
                                        static_cast<std::uint64_t>(::getpid())};
    return engine();
}

// Our temporary names: ".<target>.kumirona-<pid>-<six letters>.tmp". The pid tells a leftover of
// a program that died from the file of a save still running.
constexpr std::string_view kTempMark = ".kumirona-";
constexpr std::string_view kTempEnd = ".tmp";

std::string TemporaryName(const std::filesystem::path& target)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Built by appending: GCC 12 at -O3 warns wrongly about the insert at the front of "." + text.
    std::string name = ".";
    name += target.filename().native().substr(0, 180);
    name += kTempMark;
    name += std::to_string(::getpid());
    name += '-';
    std::uint64_t r = NextRandom();
    for (int i = 0; i < 6; ++i, r /= 62) name += kLetters[r % 62];
    return name + std::string(kTempEnd);
}

// The pid in one of our temporary names, 0 for any other name.
pid_t TemporaryOwner(std::string_view name)
{
    if (name.size() < 1 + kTempMark.size() + 2 + 6 + kTempEnd.size() || name.front() != '.' ||
        name.substr(name.size() - kTempEnd.size()) != kTempEnd)
        return 0;
    name.remove_suffix(kTempEnd.size());
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || name.size() < 7 || name[name.size() - 7] != '-') return 0;
    for (char c : name.substr(name.size() - 6))
        if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
    const std::string_view digits = name.substr(mark + kTempMark.size(), name.size() - 7 - mark - kTempMark.size());
    if (digits.empty() || digits.size() > 9) return 0;
    pid_t pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Removes the temporary files that saves of programs no longer running left in the folder (a
// kill between link and rename, or anywhere on a file system without O_TMPFILE).
void RemoveStaleTemporaries(const std::filesystem::path& folder)
{
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = TemporaryOwner(entry->d_name);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue; // still running, or not ours to judge
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        stale.emplace_back(entry->d_name);
    }
    for (const std::string& name : stale) ::unlinkat(dirFd, name.c_str(), 0);
    ::closedir(dir);
}

// A new named file beside the target, for file systems without O_TMPFILE; opened the way a new
// file of the user's is (0666 less the umask) and never through a symlink.
int CreateNamedTemporary(const std::filesystem::path& folder, const std::filesystem::path& target,
                         std::filesystem::path& temp)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / TemporaryName(target);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the unnamed file fd a unique temporary name in folder.
bool LinkTemporary(int fd, const std::filesystem::path& folder, const std::filesystem::path& target,
                   std::filesystem::path& temp)
{
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / TemporaryName(target);
        if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno == EEXIST) continue;
        // Without /proc, AT_EMPTY_PATH does the same where the caller may use it.
        if (::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t k = ::write(fd, p, std::min<std::size_t>(n, std::size_t{1} << 30));
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) return false;
        if (k == 0) {
            errno = EIO;
            return false;
        }
        p += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

} // namespace

namespace kit {

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, LinkAtTarget links)
{
    // The file-size limit must make the write fail (EFBIG) so that the clean-up below runs.
    // A handler the program set itself is left alone.
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGXFSZ, SIG_IGN);

    // Followed, a symlink at the target is resolved and the file it points to replaced, so the
    // link stays the user's link; a dangling link is refused rather than creating a file wherever
    // it points. Replaced, the link is only looked at (lstat) and the rename below puts the new
    // file in its place: rename never follows the last component, even if a link appears later.
    std::filesystem::path target = file;
    std::error_code ec;
    if (links == LinkAtTarget::Follow && std::filesystem::is_symlink(file, ec)) {
        target = std::filesystem::canonical(file, ec);
        if (ec) return Fail("the target is a symlink that leads nowhere: " + ec.message());
    }
    struct stat st {};
    bool exists = false;
    const int looked = links == LinkAtTarget::Follow ? ::stat(target.c_str(), &st) : ::lstat(target.c_str(), &st);
    // (Only with Replace can the name still be a link: it goes, and the new file gets the mode
    // of a new file.)
    const bool link = looked == 0 && S_ISLNK(st.st_mode);
    if (looked == 0 && !link) {
        if (!S_ISREG(st.st_mode)) return Fail("the target is not a regular file");
        // A file without write permission is the user's protection: never replaced behind it
        // (the mode bits count too, since root may write anything).
        const int how = links == LinkAtTarget::Follow ? AT_EACCESS : AT_EACCESS | AT_SYMLINK_NOFOLLOW;
        if ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, how) != 0)
            return Fail("the file is read-only");
        exists = true;
    } else if (looked != 0 && errno != ENOENT) {
        return Fail("cannot look at the target: " + ErrnoText(errno));
    }
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    RemoveStaleTemporaries(folder);

    // An unnamed file first: a save killed before it is complete leaves nothing behind.
    std::filesystem::path temp;
    int raw = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    const bool unnamed = raw >= 0;
    if (!unnamed) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return Fail("cannot create a file in the target's folder: " + ErrnoText(errno));
        raw = CreateNamedTemporary(folder, target, temp);
        if (raw < 0) return Fail("cannot create a file in the target's folder: " + ErrnoText(errno));
    }
    UniqueFd fd(raw);
    auto failAndRemove = [&](const std::string& what, int e) {
        if (!temp.empty()) ::unlink(temp.c_str());
        const std::string reason = e == EFBIG ? "the file is too large for the file-size limit" : ErrnoText(e);
        return Fail(what + ": " + reason);
    };
    if (exists) {
        // Keeping the group is a courtesy: a user outside it cannot, and the save goes on.
        if (::fchown(fd.get(), static_cast<uid_t>(-1), st.st_gid) != 0) errno = 0;
        if (::fchmod(fd.get(), st.st_mode & 0777) != 0) return failAndRemove("cannot set the file's mode", errno);
    }
    if (!WriteAll(fd.get(), bytes.data(), bytes.size())) return failAndRemove("cannot write the file", errno);
    if (::fsync(fd.get()) != 0) return failAndRemove("cannot flush the file to disk", errno);
    if (unnamed && !LinkTemporary(fd.get(), folder, target, temp)) {
        temp.clear();
        return failAndRemove("cannot name the new file", errno);
    }
    if (::close(fd.release()) != 0) return failAndRemove("cannot write the file", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return failAndRemove("cannot replace the target", errno);
    // Make the rename itself durable; a failure here no longer puts the file at risk.
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

std::filesystem::path MakeTemporaryFolder(std::string_view prefix, const std::filesystem::path& parent)
{
    std::error_code ec;
    const std::filesystem::path folder = parent.empty() ? std::filesystem::temp_directory_path(ec) : parent;
    if (ec) return {};
    std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}
} // namespace kit

std::span<const ImgKitReadableFormat> ImgKitReadableFormats()
{
    return kReadable;
}

bool ImgKitFileType(const std::filesystem::path& file, ImgKitFileInfo& info)
{
    std::vector<std::uint8_t> data;
    std::uint64_t fileSize = 0;
    Format format = Format::Unknown;
    if (!ReadFileHeader(file, data, fileSize, format)) return false;
    ImgKitFileInfo found;
    // LibRaw needs the whole file: a raw file's directories may lie anywhere in it.
    if (format == Format::Raw && fileSize > data.size() && !ReadRegularFile(file, kMaxFileBytes, data, fileSize))
        return false;
    // Most headers sit in the first 64 KiB; a TIFF directory or a JPEG frame header after large
    // metadata may lie further on, and then the whole file is read. BMP and GIF headers are always
    // at the start, and a PNG's was read on to its picture data.
    bool ok = Probe(format, data, found);
    if (!ok && fileSize > data.size() && HeaderMayLieFurther(format)) {
        if (!ReadRegularFile(file, kMaxFileBytes, data, fileSize)) return false;
        ok = Probe(format, data, found);
    }
    if (!ok) return false;
    found.format = FormatName(format);
    info = found;
    return true;
}

ImageBlock ImgKitMemoryLoad(const void* data, std::size_t size, std::string_view caption, std::string_view text)
{
    if (data == nullptr || size == 0) {
        Fail("the file is empty");
        return {};
    }
    const kit::Bytes d(static_cast<const std::uint8_t*>(data), size);
    kit::KitJob job(caption, text);
    return kit::DecodePicture(d, job, true);
}

namespace kit {

bool IsHeif(Bytes data)
{
    return Sniff(data) == Format::Heif;
}

bool DecodesAsRaw(Bytes d, bool rawName)
{
    const Format format = Sniff(d);
    return format == Format::Raw || (rawName && (format == Format::Unknown || format == Format::Tiff));
}

ImageBlock DecodePicture(Bytes d, KitJob& job, bool heifTransforms, bool rawName)
{
    if (DecodesAsRaw(d, rawName)) return kit::RawDecode(d, job, heifTransforms);
    switch (Sniff(d)) {
    case Format::Jpeg: return kit::JpegDecode(d, job);
    case Format::Bmp: return kit::BmpDecode(d, job);
    case Format::Tiff: return kit::TiffDecode(d, job);
    case Format::Gif: return kit::GifDecode(d, job);
    case Format::Png: return kit::PngDecode(d, job);
    case Format::Webp: return kit::OrOutOfMemory([&] { return kit::WebpDecode(d, job); }, [] { return ImageBlock(); });
    case Format::Heif:
        return kit::OrOutOfMemory([&] { return kit::HeifDecode(d, job, heifTransforms); }, [] { return ImageBlock(); });
    case Format::Jxl: return kit::OrOutOfMemory([&] { return kit::JxlDecode(d, job); }, [] { return ImageBlock(); });
    default: Fail("not a picture format the kit reads"); return {};
    }
}

bool ReadPictureFile(const std::filesystem::path& file, std::vector<std::uint8_t>& data, bool* rawName)
{
    // The header first: a file no decoder accepts is never read whole.
    std::uint64_t fileSize = 0;
    Format format = Format::Unknown;
    if (!ReadFileHeader(file, data, fileSize, format)) return false;
    if (rawName) *rawName = IsRawFileName(file);
    ImgKitFileInfo info;
    // A raw file is probed by the decode itself: LibRaw wants the whole file.
    if (format != Format::Raw && !Probe(format, data, info) &&
        (fileSize <= data.size() || !HeaderMayLieFurther(format)))
        return false;
    if (fileSize > data.size() && !ReadRegularFile(file, kMaxFileBytes, data, fileSize)) return false;
    return true;
}

} // namespace kit

ImageBlock ImgKitFileLoad(const std::filesystem::path& file, std::string_view caption, std::string_view text)
{
    std::vector<std::uint8_t> data;
    bool rawName = false;
    if (!kit::ReadPictureFile(file, data, &rawName)) return {};
    if (!rawName) return ImgKitMemoryLoad(data.data(), data.size(), caption, text);
    kit::KitJob job(caption, text);
    return kit::DecodePicture(data, job, true, true);
}

ImageBlock ImgKitFileLoadDamaged(const std::filesystem::path& file, std::string_view caption, std::string_view text,
                                 bool& damaged)
{
    ImgKitDamagedFileScope scope;
    ImageBlock picture = ImgKitFileLoad(file, caption, text);
    damaged = picture && scope.Damaged();
    return picture;
}

bool ImgKitJpegFileSave(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption,
                        std::string_view text, int quality, int)
{
    const int q = std::clamp(quality, 30, 100);
    return Save(file, image, caption, text,
                [q](const ImageBlock& img, std::vector<std::uint8_t>& out, kit::KitJob& job) {
                    return kit::JpegEncode(img, q, out, job);
                });
}

bool ImgKitBmpFileSave(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption,
                       std::string_view text, int)
{
    return Save(file, image, caption, text, kit::BmpEncode);
}

bool ImgKitTiffFileSave(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption,
                        std::string_view text, int)
{
    return Save(file, image, caption, text, kit::TiffEncode);
}

bool ImgKitPngFileSave(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption,
                       std::string_view text, int)
{
    return Save(file, image, caption, text, kit::PngEncode);
}

bool ImgKitWebpFileSave(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption,
                        std::string_view text, int quality, int)
{
    const int q = std::clamp(quality, 0, 100);
    return kit::OrOutOfMemory(
        [&] {
            return Save(file, image, caption, text,
                        [q](const ImageBlock& img, std::vector<std::uint8_t>& out, kit::KitJob& job) {
                            return kit::WebpEncode(img, q, out, job);
                        });
        },
        [] { return false; });
}

bool ImgKitJxlFileSave(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption,
                       std::string_view text, int quality, int)
{
    const int q = std::clamp(quality, 0, 100);
    return kit::OrOutOfMemory(
        [&] {
            return Save(file, image, caption, text,
                        [q](const ImageBlock& img, std::vector<std::uint8_t>& out, kit::KitJob& job) {
                            return kit::JxlEncode(img, q, {}, out, job);
                        });
        },
        [] { return false; });
}

bool ImgKitJpegFileToJxl(const std::filesystem::path& jpeg, const std::filesystem::path& jxl, kit::LinkAtTarget links)
{
    return kit::OrOutOfMemory(
        [&] {
            std::vector<std::uint8_t> data;
            if (!kit::ReadPictureFile(jpeg, data)) return false;
            if (Sniff(data) != Format::Jpeg) return Fail("not a JPEG file");
            std::vector<std::uint8_t> out;
            return kit::JxlFromJpeg(data, out) && kit::WriteFileAtomically(jxl, out, links);
        },
        [] { return false; });
}

int ImgKitJxlFileToJpeg(const std::filesystem::path& jxl, const std::filesystem::path& jpeg)
{
    return kit::OrOutOfMemory(
        [&] {
            std::vector<std::uint8_t> data;
            if (!kit::ReadPictureFile(jxl, data)) return -1;
            if (Sniff(data) != Format::Jxl) return Fail("not a JPEG XL file") ? 0 : -1;
            std::vector<std::uint8_t> out;
            switch (kit::JxlToJpeg(data, out)) {
            case kit::JxlJpegResult::NoJpeg: return 0;
            case kit::JxlJpegResult::Failed: return -1;
            case kit::JxlJpegResult::Rebuilt: break;
            }
            return kit::WriteFileAtomically(jpeg, out) ? 1 : -1;
        },
        [] { return -1; });
}
