/*
 * Names, dates, makes, stores and loads the JPEG thumbnails, and looks after the folders that hold
 * them. MakeReducedPicture does the main work: it decodes by the cheapest route that covers the
 * wanted size, reduces, and converts to sRGB; WriteThumbnailFile then encodes and stores the
 * result. The cache folder override sits behind a mutex and the orientation switch is atomic, so
 * both can be changed while other threads make thumbnails. A PrivateThumbnailFolder keeps a lock
 * on the folder it made until it is destroyed, by which later runs tell folders in use from
 * leftovers.
 */
#include "browser/thumbnail_store.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "browser/file_ops.h"
#include "imagekit/atomic_file.h"
#include "imagekit/colour_output.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_scaled.h"
#include "imagekit/orientation.h"
#include "imagekit/photo_metadata.h"
#include "imagekit/raw_decode.h"

namespace fs = std::filesystem;

namespace {

// The kit reads files of up to 2 GiB.
constexpr std::uintmax_t kMaxImageBytes = std::uintmax_t{2} << 30;

// Guards cacheOverride; ThumbnailCacheFolder copies the path under it and does its file work after
// letting go.
std::mutex cacheMutex;
std::atomic<bool> followOrientation{true};
fs::path cacheOverride;

// ASCII only, so the result does not depend on the locale as std::tolower's does.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

fs::path WithSlash(fs::path p)
{
    std::string s = p.string();
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

// A folder we may keep thumbnails in: made when missing, a real folder (not a symlink) owned by us.
bool PrepareOwnFolder(const fs::path& folder)
{
    std::error_code ec;
    // Makes the parents only. An error here is not looked at, because the mkdir below then fails
    // as well.
    fs::create_directories(folder.parent_path(), ec);
    // The folder itself is made with mode 0700. EEXIST is no failure yet: the lstat below decides
    // whether what is there will do.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// The extra picture is made from a copy, so that the main one comes out exactly as without it.
void MakeExtraReduction(const ImageBlock& picture, int width, int height, const std::vector<std::uint8_t>& icc,
                        ExtraReduction& extra)
{
    extra.width = width;
    extra.height = height;
    for (std::size_t i = 0; i < extra.rules.size(); ++i) {
        const ThumbSize e = extra.rules[i](width, height);
        // The first rule whose size the decoded picture covers on both sides wins, so the order of
        // the rules is the order of preference. The test uses picture and not width x height, as a
        // scaled decode is smaller than its photo: a 4000 x 3000 photo decoded at 500 x 375 cannot
        // give 512 x 384 but can give 256 x 192.
        if (e.width <= 0 || e.height <= 0 || picture.Width() < e.width || picture.Height() < e.height) continue;
        ImageBlock copy = ImgKitCopy(picture, "", "");
        if (!copy) return;
        if (copy.Width() != e.width || copy.Height() != e.height)
            copy = ImgKitImageSize(std::move(copy), "", "", e.width, e.height);
        if (!copy || copy.Width() != e.width || copy.Height() != e.height) return;
        extra.picture = ConvertPictureToSrgb(std::move(copy), icc);
        extra.rule = static_cast<int>(i);
        return;
    }
}

// Empty in, empty out, and a failed conversion is empty too, so callers need to test only the
// result.
ImageBlock To24Bits(ImageBlock image)
{
    if (!image || image.BitCount() == 24) return image;
    ImageBlock converted = ImgKitConvertColor(std::move(image), 24, 0, 0, "", "");
    if (!converted || converted.BitCount() != 24) return {};
    return converted;
}

} // namespace

// The longer side becomes kThumbnailSide and the other follows in proportion, rounded down.
// Smaller pictures are enlarged to it. A size of 0 x 0 means that there was no valid input.
ThumbSize ThumbnailFileSize(int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    ThumbSize s;
    if (height >= width) {
        s.height = kThumbnailSide;
        // Multiplied in 64 bits, as a large side times kThumbnailSide may not fit an int.
        s.width = static_cast<int>(std::int64_t{width} * kThumbnailSide / height);
    } else {
        s.width = kThumbnailSide;
        s.height = static_cast<int>(std::int64_t{height} * kThumbnailSide / width);
    }
    // The short side of a very long strip rounds down to 0; it is raised to 1, since a zero side
    // would be taken as no size at all.
    if (s.width < 1) s.width = 1;
    if (s.height < 1) s.height = 1;
    return s;
}

std::string ThumbnailName(const fs::path& image)
{
    // Only the last extension goes: a.b.jpg keeps the stem a.b. As a.jpg and a.png get the same
    // name, the build has to make such images in one task.
    const std::string name = image.filename().string();
    const std::size_t dot = name.rfind('.');
    // A leading dot starts a hidden name, not an extension.
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    return stem + std::string(kThumbnailExtension);
}

fs::path ThumbnailPathBeside(const fs::path& image)
{
    return image.parent_path() / ThumbnailName(image);
}

fs::path ThumbnailPathIn(const fs::path& folder, const fs::path& image)
{
    return folder / ThumbnailName(image);
}

// Only the file name's case is folded, so kThumbnailExtension has to be in lower case.
bool HasThumbnailExtension(std::string_view fileName)
{
    if (fileName.size() < kThumbnailExtension.size()) return false;
    const std::string_view tail = fileName.substr(fileName.size() - kThumbnailExtension.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (Lower(tail[i]) != kThumbnailExtension[i]) return false;
    return true;
}

// Packs local time with the year in the highest bits, then month, day, hour, minute and half the
// seconds, so that a later time gives a larger or equal number. Odd seconds are lost: 10:20:31 and
// 10:20:30 both store 15.
std::uint32_t DosDateTime(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return 0;
    const int year = tm.tm_year + 1900;
    // Years that the seven year bits cannot hold are set to the first or last moment they can;
    // otherwise year - 1980 would wrap or overflow and the comparison would go wrong.
    if (year < 1980) return (0u << 25) | (1u << 21) | (1u << 16);
    if (year > 2107) return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
    return (static_cast<std::uint32_t>(year - 1980) << 25) | (static_cast<std::uint32_t>(tm.tm_mon + 1) << 21) |
           (static_cast<std::uint32_t>(tm.tm_mday) << 16) | (static_cast<std::uint32_t>(tm.tm_hour) << 11) |
           (static_cast<std::uint32_t>(tm.tm_min) << 5) | static_cast<std::uint32_t>(tm.tm_sec / 2);
}

// A missing thumbnail is not fresh, and equal times are. Both sides go through the two-second
// steps, so a thumbnail stamped 10:20:30 is still fresh for an image of 10:20:31.
bool ThumbnailIsFresh(const fs::path& thumbnail, std::int64_t imageModified)
{
    std::int64_t thumbModified = 0;
    if (!ModificationTime(thumbnail, thumbModified)) return false;
    return DosDateTime(thumbModified) >= DosDateTime(imageModified);
}

// An empty folder brings back the one in the user's cache folder.
void SetThumbnailCacheFolder(const fs::path& folder)
{
    std::lock_guard lock(cacheMutex);
    cacheOverride = folder;
}

namespace {

// "kumirona" in the user's cache folder; empty without one.
fs::path UserCacheBase()
{
    // Empty or relative values are passed over, as they would make the place depend on the current
    // directory.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && xdg[0] == '/') return fs::path(xdg) / "kumirona";
    if (home && home[0] == '/') return fs::path(home) / ".cache" / "kumirona";
    return {};
}

} // namespace

// Ends with a slash, or is empty when no folder of our own can be had. The folder is checked and,
// when missing, made on each call.
fs::path ThumbnailCacheFolder()
{
    fs::path folder;
    {
        std::lock_guard lock(cacheMutex);
        folder = cacheOverride;
    }
    if (folder.empty()) {
        const fs::path base = UserCacheBase();
        if (base.empty()) return {};
        folder = base / "Samples";
    }
    // Trailing slashes must go before PrepareOwnFolder: with one, lstat would follow a symlink to
    // its target, and parent_path would give the folder itself instead of its parent.
    std::string s = folder.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    if (!PrepareOwnFolder(s)) return {};
    return WithSlash(s);
}

int EmptyThumbnailCache(const fs::path& cacheFolder)
{
    if (cacheFolder.empty()) return 0;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(cacheFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool ours = HasThumbnailExtension(name) || name.starts_with(kTemporaryPrefix);
        std::error_code e2;
        // Subfolders, symlinks and other files stay. is_regular_file follows a symlink to its
        // target, so is_symlink has to be asked as well.
        if (!ours || !it->is_regular_file(e2) || it->is_symlink(e2)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

fs::path PrivateThumbnailFolder::RunsFolder()
{
    const fs::path base = UserCacheBase();
    if (!base.empty()) return base / "runs";
    // No cache folder at all: a folder of our own in the temporary directory.
    const char* tmp = std::getenv("TMPDIR");
    // The temporary directory may be shared between users, so the name carries the user's number;
    // PrepareOwnFolder still refuses the folder when somebody else owns it.
    return fs::path(tmp && tmp[0] == '/' ? tmp : "/tmp") / ("kumirona-runs-" + std::to_string(::getuid()));
}

PrivateThumbnailFolder::PrivateThumbnailFolder(std::string_view kind)
{
    const fs::path runs = RunsFolder();
    if (!PrepareOwnFolder(runs)) return;
    // One lock for the folder of runs, held while runs are made and leftovers looked for, so that
    // a run made but not yet locked is never taken for a leftover.
    const int all = ::open((runs / ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Without this lock no run is made and folder_ stays empty.
    if (all < 0) return;
    while (::flock(all, LOCK_EX) != 0 && errno == EINTR) {}
    std::error_code ec;
    for (fs::directory_iterator it(runs, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(".")) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // The system drops a flock when the last descriptor of that open closes, even after a
        // crash. Getting the lock without waiting therefore shows that the run which held it is
        // gone.
        const bool unused = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (unused) {
            std::error_code e2;
            fs::remove_all(it->path(), e2); // symlinks inside are removed, never followed
        }
        ::close(fd);
    }
    const fs::path made = kit::MakeTemporaryFolder(std::string(kind) + "-", runs);
    if (!made.empty()) {
        const std::string pattern = made.string();
        // Stays open for the life of the object, as closing it would give up the lock. folder_ is
        // set only once the lock is held, so a folder that could not be locked is removed and
        // never handed out.
        lock_ = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) == 0) {
            folder_ = pattern;
        } else {
            if (lock_ >= 0) ::close(lock_);
            lock_ = -1;
            ::rmdir(pattern.c_str());
        }
    }
    ::close(all);
}

PrivateThumbnailFolder::~PrivateThumbnailFolder()
{
    // The folder is removed while still locked, so that no other run takes it for a leftover and
    // deletes it at the same time.
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
    if (lock_ >= 0) ::close(lock_);
}

bool IsEmptyOrPlaceholderFile(const fs::path& file)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the S_ISREG test then
    // turns it away.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool spaces =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) <= kThumbnailMaxBytes;
    // A thumbnail's first byte tells it at once; only a run of spaces is read on.
    std::uint8_t chunk[4096];
    while (spaces) {
        const ssize_t k = ::read(fd, chunk, sizeof chunk);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) {
            // At the end of the file only spaces have been seen, or nothing at all for an empty
            // file. A read error gives false, so the file is not taken for a placeholder.
            spaces = k == 0;
            break;
        }
        for (ssize_t i = 0; i < k && spaces; ++i) spaces = chunk[i] == 0x20;
    }
    ::close(fd);
    return spaces;
}

void ClampThumbnailTime(const fs::path& thumbnail)
{
    struct stat st {};
    if (::lstat(thumbnail.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // The cheap test comes first: IsOurThumbnailFile has to look into the file, which is needed
    // only for a time still to come.
    if (st.st_mtim.tv_sec <= std::time(nullptr)) return;
    if (!IsOurThumbnailFile(thumbnail)) return; // a file of the user's keeps its times
    const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    ::utimensat(AT_FDCWD, thumbnail.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Reads a regular file of at most maxBytes. Size and type come from the open descriptor, so they
// belong to the file being read even if its name is replaced meanwhile. Success can mean fewer
// bytes than that size, even none, so callers must check the content.
bool ReadWholeFile(const fs::path& file, std::uintmax_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) <= maxBytes;
    if (ok) {
        // Caught here so that one huge file just fails; on a worker thread an escaping exception
        // would end the program.
        try {
            bytes.resize(static_cast<std::size_t>(st.st_size));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    std::size_t got = 0;
    while (ok && got < bytes.size()) {
        const ssize_t k = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break; // the file shrank: keep what is there
        got += static_cast<std::size_t>(k);
    }
    ::close(fd);
    if (!ok) {
        bytes.clear();
        return false;
    }
    bytes.resize(got);
    return true;
}

// Goes by content, not by name: a regular file within kThumbnailMaxBytes, in JPEG format, with
// neither side above kThumbnailSide. lstat makes a symlink fail even when its target would pass.
bool IsOurThumbnailFile(const fs::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) > kThumbnailMaxBytes)
        return false;
    ImgKitFileInfo info;
    return ImgKitFileType(file, info) && info.format == "JPEG" && info.width <= kThumbnailSide &&
           info.height <= kThumbnailSide;
}

void SetThumbnailsFollowOrientation(bool follow)
{
    followOrientation.store(follow, std::memory_order_relaxed);
}

bool ThumbnailsFollowOrientation()
{
    return followOrientation.load(std::memory_order_relaxed);
}

ImageBlock MakeThumbnailPicture(const fs::path& image, const FallbackDecoder& fallback, const std::atomic<bool>* cancel)
{
    return MakeReducedPicture(image, ThumbnailFileSize, fallback, cancel);
}

ImageBlock MakeReducedPicture(const fs::path& image, const ReducedSizeRule& sizeOf, const FallbackDecoder& fallback,
                              const std::atomic<bool>* cancel, ExtraReduction* extra)
{
    ImageBlock picture;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> icc; // the photo's profile: thumbnails are shown and stored as sRGB
    // For a JPEG these hold the photo's upright size, not that of the scaled decode, because
    // sizeOf is asked twice, for the decode and for the final size, and must give the same answer.
    int width = 0, height = 0;
    // Read once, so that a change of the setting meanwhile cannot mix both ways within one
    // picture.
    const bool upright = followOrientation.load(std::memory_order_relaxed);
    // A raw file: the camera's embedded preview when it covers the thumbnail (read without the
    // rest of the file), else a half-size decode.
    if (IsRawFileName(image))
        picture = LoadRawReduced(
            image,
            [&](int w, int h) {
                const ThumbSize t = sizeOf(w, h);
                return std::pair{t.width, t.height};
            },
            upright, width, height);
    // Also reached by a raw file for which the reduced decode gave nothing.
    if (!picture && ReadWholeFile(image, kMaxImageBytes, bytes)) {
        if (LooksLikeJpeg(bytes.data(), bytes.size())) {
            // Decode at the smallest DCT size that still covers the thumbnail on both sides; the
            // quarter turns of the orientation swap the sides, so the request is made upright first.
            if (ReadJpegSize(bytes.data(), bytes.size(), width, height)) {
                PhotoMetadata meta = ReadPhotoMetadata(bytes.data(), bytes.size());
                icc = std::move(meta.icc);
                const int orientation = upright ? meta.orientation : 1;
                const bool turned = orientation >= 5 && orientation <= 8;
                if (turned) std::swap(width, height);
                const ThumbSize t = sizeOf(width, height);
                // The decoder works on the sides as stored. A 4000 x 3000 JPEG with orientation 6
                // is 3000 x 4000 upright; if sizeOf answers 96 x 128, the decoder is asked for 128
                // x 96 and the turn afterwards makes it upright.
                picture = turned ? DecodeJpegScaled(bytes.data(), bytes.size(), t.height, t.width, cancel).image
                                 : DecodeJpegScaled(bytes.data(), bytes.size(), t.width, t.height, cancel).image;
                if (picture && orientation != 1) {
                    bool ok = false;
                    picture = ApplyOrientation(std::move(picture), orientation, ok);
                    if (!ok) picture = {};
                }
            }
        } else {
            PhotoMetadata meta;
            picture = LoadPictureWithMetadata(bytes.data(), bytes.size(), meta, upright, "", "");
            if (picture) width = picture.Width(), height = picture.Height();
            icc = std::move(meta.icc);
        }
    }
    bytes = {};
    // Must come before the fallback: a cancelled decode leaves no picture, which would otherwise
    // look like a file the kit cannot read and start another decoder.
    if (cancel && cancel->load(std::memory_order_relaxed)) return {};
    if (!picture && fallback) {
        picture = fallback(image);
        if (picture) width = picture.Width(), height = picture.Height();
    }
    if (!picture) return {};
    // 16 and 32 bits as the store asks; palette pictures too, since the JPEG writer takes only
    // 24 bits and grey, and the reduction averages only true colour.
    picture = To24Bits(std::move(picture));
    if (!picture) return {};
    const ThumbSize t = sizeOf(width, height);
    if (t.width <= 0 || t.height <= 0) return {};
    // Has to run before the reduction below, which moves picture away.
    if (extra) MakeExtraReduction(picture, width, height, icc, *extra);
    // Converted after the reduction: the same colours for far fewer pixels.
    if (picture.Width() == t.width && picture.Height() == t.height)
        return ConvertPictureToSrgb(std::move(picture), icc);
    ImageBlock reduced = ImgKitImageSize(std::move(picture), "", "", t.width, t.height);
    if (!reduced || reduced.Width() != t.width || reduced.Height() != t.height) return {};
    return ConvertPictureToSrgb(std::move(reduced), icc);
}

bool WriteThumbnailFile(const fs::path& file, const ImageBlock& thumbnail, bool keepUserFiles)
{
    if (!thumbnail) return false;
    if (keepUserFiles) {
        struct stat st {};
        // A taken name is written over only if it holds a thumbnail of ours or a regular file that
        // is empty or just spaces. Folders, symlinks and other files give false, and MakeOne then
        // turns to the cache folder. A missing file fails lstat and is simply written.
        if (::lstat(file.c_str(), &st) == 0 && !IsOurThumbnailFile(file) &&
            !(S_ISREG(st.st_mode) && IsEmptyOrPlaceholderFile(file)))
            return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!EncodeJpeg(thumbnail, kThumbnailQuality, bytes)) return false;
    // Thumbnails can always be made again, so they are not flushed one by one.
    return WriteGeneratedFile(file, bytes, false);
}

// Returns an empty picture when the file is missing, too large, not a JPEG or above
// kShownThumbnailMaxSide on either side.
ImageBlock LoadThumbnail(const fs::path& file)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(file, kThumbnailMaxBytes, bytes) || !LooksLikeJpeg(bytes.data(), bytes.size())) return {};
    // The header first: a small hostile file must not make a large picture.
    int width = 0, height = 0;
    if (!ReadJpegSize(bytes.data(), bytes.size(), width, height) || width > kShownThumbnailMaxSide ||
        height > kShownThumbnailMaxSide)
        return {};
    return ImgKitMemoryLoad(bytes.data(), bytes.size(), "", "");
}
