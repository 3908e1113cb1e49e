/*
 * Reads and writes templates in a run-length coded format of 32-bit pixels, imports PNG files with
 * their alpha, exports BMP files, and finds templates and their thumbnails on disk. One decoder
 * serves both memory and files through a small byte source, and the encoder mirrors its rules, so
 * the two must change together. Loaders return null on failure and fill in a reason if the caller
 * passed a string for it. Sizes are checked before pixel memory is requested, and running out of
 * memory is turned into a reason at the public functions.
 */
#include "compose/template_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

#include <png.h>

#include "imagekit/atomic_file.h"
#include "imagekit/imgkit.h"
#include "imagekit/unique_fd.h"

namespace {

// The reason is optional: callers may pass null when they need only the result.
void SetReason(std::string* reason, const char* text)
{
    if (reason) *reason = text;
}

// Opens a regular file for reading without blocking on a FIFO or a device; -1 otherwise.
int OpenRegular(const std::filesystem::path& file)
{
    struct stat st {};
    // Checking before the open keeps devices and FIFOs from being opened at all, as opening some
    // of them has side effects.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    // The name may come to mean something else after the check above. O_NONBLOCK then keeps the
    // open from waiting on a FIFO, and O_NOCTTY keeps a terminal from becoming the controlling
    // one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    // This looks at what was really opened, whatever the name pointed to a moment earlier.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Where the decoder reads from: all of a span, or a file read in pieces (a template file may be
// far larger than the picture it can fill, and nothing past the last pixel is ever needed).
class Source {
public:
    virtual ~Source() = default;
    // Exactly n bytes, or false at the end of the data.
    virtual bool Read(void* out, std::size_t n) = 0;
};

// Borrows the bytes, which must outlive it.
class SpanSource : public Source {
public:
    explicit SpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Read(void* out, std::size_t n) override
    {
        // at_ never passes the size, so this subtraction cannot wrap, while at_ + n could. A
        // refused read consumes nothing.
        if (bytes_.size() - at_ < n) return false;
        std::memcpy(out, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Borrows the descriptor, which must stay open while it reads. Unlike the span version, a read
// that fails part way has already consumed the bytes before the end. The object carries its 64 KiB
// buffer inside itself.
class FileSource : public Source {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    bool Read(void* out, std::size_t n) override
    {
        auto* dst = static_cast<std::uint8_t*>(out);
        while (n > 0) {
            // The buffer is refilled only once it is used up, so a record split between two fills
            // is still put together correctly.
            if (at_ == filled_ && !Refill()) return false;
            const std::size_t take = std::min(n, filled_ - at_);
            std::memcpy(dst, buffer_ + at_, take);
            at_ += take;
            dst += take;
            n -= take;
        }
        return true;
    }

private:
    // An interrupted read is repeated. End of file and a read error both give false, so the
    // decoder treats an error like the end of the data.
    bool Refill()
    {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            at_ = 0;
            filled_ = static_cast<std::size_t>(got);
            return true;
        }
    }

    int fd_;
    std::uint8_t buffer_[65536];
    std::size_t at_ = 0, filled_ = 0;
};

std::int32_t ReadLe32(const std::uint8_t* p)
{
    // Assembled byte by byte, so the host's byte order does not matter. The unsigned shifts avoid
    // overflow into the sign, and FF FF FF FF comes out as -1.
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    return static_cast<std::int32_t>(v);
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Lowest byte first: 258 is written as 02 01 00 00.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// Takes 64-bit values so that neither a PNG's unsigned sides nor the product can overflow. The
// area has its own limit because two sides that each pass can still multiply to too many pixels.
bool TemplateSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxTemplateSide && height <= kMaxTemplateSide &&
           width * height <= kMaxTemplateArea;
}

// After width and height come 4-byte records. One that differs from the previous pixel is a pixel;
// one that equals it opens a run and is followed by a count n, meaning n + 1 copies, and then by
// the next pixel. A A A B is stored as A, A, 1, B: one literal, two copies, one literal. May throw
// bad_alloc, which the callers catch.
std::unique_ptr<CDIB32> Decode(Source& source, std::string* reason)
{
    std::uint8_t head[8];
    if (!source.Read(head, sizeof head)) {
        SetReason(reason, "the template is shorter than its 8-byte header");
        return nullptr;
    }
    const std::int64_t width = ReadLe32(head), height = ReadLe32(head + 4);
    if (width <= 0 || height <= 0) {
        SetReason(reason, "the template's width or height is not positive");
        return nullptr;
    }
    if (!TemplateSizeAllowed(width, height)) {
        SetReason(reason, "the template is larger than 16384 pixels a side or 64 megapixels");
        return nullptr;
    }
    auto image = std::make_unique<CDIB32>();
    if (!image->CreateBlank(static_cast<int>(width), static_cast<int>(height))) {
        SetReason(reason, "out of memory");
        return nullptr;
    }
    std::uint8_t* pixels = image->bits;
    const std::int64_t total = width * height;
    std::int64_t at = 0;
    // Starts at zero as in EncodeTemplate, so a zero first record already opens a run and must
    // have a count after it.
    std::uint8_t previous[4] = {0, 0, 0, 0};
    std::uint8_t record[4];
    const auto put = [&](const std::uint8_t* r) {
        std::memcpy(pixels + 4 * at, r, 4);
        ++at;
    };
    while (at < total) {
        // Data that ends early is no error: the pixels read so far are kept and the rest stay as
        // CreateBlank left them.
        if (!source.Read(record, 4)) break;
        if (std::memcmp(record, previous, 4) != 0) {
            put(record);
            std::memcpy(previous, record, 4);
            continue;
        }
        std::uint8_t countBytes[4];
        if (!source.Read(countBytes, 4)) break;
        // n + 1 in 64 bits; a negative count writes nothing, a long one stops at the last pixel.
        const std::int64_t copies = std::clamp<std::int64_t>(std::int64_t{ReadLe32(countBytes)} + 1, 0, total - at);
        for (std::int64_t k = 0; k < copies; ++k) put(record);
        // The record after a run is taken as a pixel without comparing it, then becomes the
        // previous one. Comparing it here would put the decoder out of step with the encoder.
        if (at >= total || !source.Read(record, 4)) break;
        put(record);
        std::memcpy(previous, record, 4);
    }
    return image;
}

// libpng reports errors through longjmp in its own frames; the simplified API gives them back as a
// flag, so nothing here is jumped over.
std::unique_ptr<CDIB32> DecodePng(std::span<const std::uint8_t> bytes, std::string* reason)
{
    png_image png;
    // The simplified API requires a zeroed structure with its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        SetReason(reason, "not a PNG file");
        png_image_free(&png);
        return nullptr;
    }
    // Only the header has been read so far, so an oversized picture is refused before its pixels
    // are allocated.
    if (!TemplateSizeAllowed(png.width, png.height)) {
        SetReason(reason, "the picture is larger than 16384 pixels a side or 64 megapixels");
        png_image_free(&png);
        return nullptr;
    }
    // Asks libpng to convert every kind of PNG to this byte order; a file without alpha comes out
    // fully opaque.
    png.format = PNG_FORMAT_BGRA;
    auto image = std::make_unique<CDIB32>();
    if (!image->CreateBlank(static_cast<int>(png.width), static_cast<int>(png.height))) {
        SetReason(reason, "out of memory");
        png_image_free(&png);
        return nullptr;
    }
    // A negative stride: the buffer holds the bottom row first, as the block does.
    const auto stride = -static_cast<png_int_32>(4 * png.width);
    if (!png_image_finish_read(&png, nullptr, image->bits, stride, nullptr)) {
        SetReason(reason, "the PNG file is damaged");
        png_image_free(&png);
        return nullptr;
    }
    png_image_free(&png);
    return image;
}

// Changes ASCII letters only, so the bytes of other UTF-8 characters survive and the locale has no
// influence.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

std::unique_ptr<CDIB32> DecodeTemplate(std::span<const std::uint8_t> bytes, std::string* reason)
{
    SpanSource source(bytes);
    try {
        return Decode(source, reason);
    } catch (const std::bad_alloc&) {
        SetReason(reason, "out of memory");
        return nullptr;
    }
}

std::unique_ptr<CDIB32> LoadTemplate(const std::filesystem::path& file, std::string* reason)
{
    const UniqueFd fd(OpenRegular(file));
    if (fd.get() < 0) {
        SetReason(reason, "cannot open the template (not a readable regular file)");
        return nullptr;
    }
    try {
        // The source borrows the descriptor, so fd is declared first and outlives it. On the heap,
        // the buffer takes no stack space.
        auto source = std::make_unique<FileSource>(fd.get());
        return Decode(*source, reason);
    } catch (const std::bad_alloc&) {
        SetReason(reason, "out of memory");
        return nullptr;
    }
}

// Writes what Decode reads back. Four zero pixels become one zero record and the count 3, 8 bytes
// after the 8-byte header. An empty image or one that is not 32-bit gives an empty vector, which
// SaveTemplate takes as failure.
std::vector<std::uint8_t> EncodeTemplate(const CDIB32& image)
{
    std::vector<std::uint8_t> out;
    if (!image || image.bitCount != 32) return out;
    PutLe32(out, static_cast<std::uint32_t>(image.width));
    PutLe32(out, static_cast<std::uint32_t>(image.height));
    const std::uint8_t* pixels = image.bits;
    const std::int64_t total = std::int64_t{image.width} * image.height;
    // Compares all four bytes, alpha included, so pixels that differ only in transparency do not
    // join a run.
    const auto same = [&](std::int64_t k, const std::uint8_t* v) { return std::memcmp(pixels + 4 * k, v, 4) == 0; };
    std::uint8_t previous[4] = {0, 0, 0, 0};
    std::int64_t i = 0;
    while (i < total) {
        const std::uint8_t* p = pixels + 4 * i;
        if (!same(i, previous)) {
            out.insert(out.end(), p, p + 4);
            std::memcpy(previous, p, 4);
            ++i;
            continue;
        }
        // A record equal to the previous one starts a run: it is followed by the count and then by
        // the next pixel, which the decoder writes whatever it is.
        std::int64_t k = 1;
        while (i + k < total && same(i + k, previous)) ++k;
        out.insert(out.end(), previous, previous + 4);
        // The record itself stands for one copy, so the count is one less than the run's length;
        // the decoder adds it back.
        PutLe32(out, static_cast<std::uint32_t>(k - 1));
        i += k;
        // The pixel after a run goes out without a test, as the decoder expects. A run that
        // reaches the last pixel has none, and the data ends with its count.
        if (i < total) {
            const std::uint8_t* next = pixels + 4 * i;
            out.insert(out.end(), next, next + 4);
            std::memcpy(previous, next, 4);
            ++i;
        }
    }
    return out;
}

bool SaveTemplate(const std::filesystem::path& file, const CDIB32& image)
{
    const std::vector<std::uint8_t> bytes = EncodeTemplate(image);
    // An image that could not be encoded leaves the disk untouched.
    return !bytes.empty() && kit::WriteFileAtomically(file, bytes);
}

// Writes a 14-byte file header, a 40-byte info header and the block's pixels unchanged. A positive
// height means bottom row first, which is the block's own order, and 32-bit rows need no padding.
bool SaveTemplateBmp(const std::filesystem::path& file, const CDIB32& image)
{
    if (!image || image.bitCount != 32 || image.coreHeader) return false;
    const std::size_t pixelBytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    std::vector<std::uint8_t> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, static_cast<std::uint32_t>(54 + pixelBytes));
    // The two 16-bit reserved fields, written as one zero.
    PutLe32(out, 0);
    // Where the pixels start: 14 + 40.
    PutLe32(out, 54);
    BitmapInfoHeader h{};
    h.biSize = 40;
    h.biWidth = image.width;
    h.biHeight = image.height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biSizeImage = static_cast<std::uint32_t>(pixelBytes);
    // The structure is copied as it lies in memory, so it must be exactly 40 bytes without
    // padding, on a little-endian machine.
    const auto* hb = reinterpret_cast<const std::uint8_t*>(&h);
    out.insert(out.end(), hb, hb + sizeof h);
    out.insert(out.end(), image.bits, image.bits + pixelBytes);
    return kit::WriteFileAtomically(file, out);
}

std::unique_ptr<CDIB32> LoadPngWithAlpha(const std::filesystem::path& file, std::string* reason)
{
    const UniqueFd fd(OpenRegular(file));
    if (fd.get() < 0) {
        SetReason(reason, "cannot open the picture (not a readable regular file)");
        return nullptr;
    }
    struct stat st {};
    // The size is taken from the open descriptor and bounded before it decides how much memory to
    // request.
    if (::fstat(fd.get(), &st) != 0 || st.st_size <= 0 || st.st_size > (std::int64_t{1} << 30)) {
        SetReason(reason, "the picture is empty or larger than 1 GiB");
        return nullptr;
    }
    try {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
        FileSource source(fd.get());
        // A file that shrank since fstat fails here; bytes added since then are ignored.
        if (!source.Read(bytes.data(), bytes.size())) {
            SetReason(reason, "cannot read the picture");
            return nullptr;
        }
        return DecodePng(bytes, reason);
    } catch (const std::bad_alloc&) {
        SetReason(reason, "out of memory");
        return nullptr;
    }
}

// Returns an empty list when the folder cannot be opened, and the entries found so far when the
// walk fails later.
std::vector<std::filesystem::path> ListTemplates(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> list;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return list;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        // Skips hidden files and names too short to have anything before the extension.
        if (name.empty() || name[0] == '.' || name.size() <= 4) continue;
        if (Lower(name.substr(name.size() - 4)) != ".dfi") continue;
        std::error_code statError;
        // A separate error code lets one unreadable entry be passed over without ending the walk.
        if (!it->is_regular_file(statError) || statError) continue;
        list.push_back(it->path());
    }
    // Directory order is unspecified, so the list is sorted without regard to ASCII case. The
    // exact name breaks ties: A.dfi comes before a.dfi.
    std::sort(list.begin(), list.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
        const std::string na = a.filename().string(), nb = b.filename().string();
        const std::string la = Lower(na), lb = Lower(nb);
        return la != lb ? la < lb : na < nb;
    });
    return list;
}

// Keeps the order of the folders and sorts only within each one. The same file name in two folders
// appears twice.
std::vector<std::filesystem::path> ListTemplates(const std::vector<std::filesystem::path>& folders,
                                                 const std::string& kind)
{
    std::vector<std::filesystem::path> all;
    for (const std::filesystem::path& folder : folders) {
        // An empty folder joined with kind would become a path relative to the current directory.
        if (folder.empty()) continue;
        std::vector<std::filesystem::path> some = ListTemplates(folder / kind);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

std::string UserDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A relative value is ignored, as the XDG specification demands, and HOME is used instead. If
    // that is not absolute either, the result is empty.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        base = std::string(home) + "/.local/share";
    }
    // The base is never empty here, so back() is valid. Both /data and /data/ give
    // /data/kumirona/.
    if (base.back() != '/') base += '/';
    return base + "kumirona/";
}

// Swaps only the last letter and follows its case: a.dfi gives a.dft, A.DFI gives A.DFT. The
// extension itself is not checked, so the caller must pass a template's path.
std::filesystem::path ThumbnailPath(const std::filesystem::path& templateFile)
{
    std::string name = templateFile.string();
    if (!name.empty()) name.back() = name.back() == 'I' ? 'T' : 't';
    return name;
}

ImageBlock LoadTemplateThumbnail(const std::filesystem::path& templateFile)
{
    const std::filesystem::path file = ThumbnailPath(templateFile);
    ImgKitFileInfo info;
    // The dimensions are looked up first, so a file that reports too large a picture is never
    // loaded.
    if (!ImgKitFileType(file, info) || info.width > kMaxThumbnailSide || info.height > kMaxThumbnailSide) return {};
    ImageBlock thumbnail = ImgKitFileLoad(file, "", "");
    // The limit is applied again to the picture that was really decoded, in case it differs from
    // what was reported.
    if (!thumbnail || thumbnail.Width() > kMaxThumbnailSide || thumbnail.Height() > kMaxThumbnailSide) return {};
    return thumbnail;
}

std::string TemplateName(const std::filesystem::path& templateFile)
{
    // Only the last extension goes: a.b.dfi is shown as a.b.
    return templateFile.stem().string();
}
