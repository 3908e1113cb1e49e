/*
 * Finds, makes and stores thumbnails in the cache folder that desktop programs share, and falls
 * back to decoding the image itself. A stored file is located by the MD5 of the image's URI, and
 * its PNG text fields must match the image's URI and modification time before its pixels are used.
 * MakeThumbnailPictureShared is the path through it all: it tries ReadSharedThumbnail, then
 * decodes the image once or twice and hands the reduced pictures to WriteSharedThumbnail. Errors
 * travel as false or an empty block; inside the PNG helpers they arrive as a long jump out of
 * libpng.
 */
#include "browser/shared_thumbnails.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include "browser/file_ops.h"
#include "imagekit/imgkit.h"

namespace fs = std::filesystem;

namespace {

// ---- MD5 (RFC 1321) ----

constexpr std::uint32_t kMd5K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// The left rotation of each of the 64 steps, four values repeated within each round of 16.
constexpr int kMd5Shift[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                               14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                               4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

// n must stay within 1..31, since a shift by 32 is undefined; the values in kMd5Shift run from 4
// to 23.
std::uint32_t Rotl(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// Mixes one block of exactly 64 bytes at p into the running state h. Md5Digest calls it for the
// full blocks in order and then for the padded tail, each call continuing from the state the last
// one left.
void Md5Block(std::uint32_t h[4], const std::uint8_t* p)
{
    std::uint32_t m[16];
    // Words are put together low byte first whatever the machine's byte order, and without needing
    // p to be aligned: bytes 01 02 03 04 give 0x04030201.
    for (int i = 0; i < 16; ++i)
        m[i] = std::uint32_t{p[i * 4]} | std::uint32_t{p[i * 4 + 1]} << 8 | std::uint32_t{p[i * 4 + 2]} << 16 |
               std::uint32_t{p[i * 4 + 3]} << 24;
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f = 0;
        int g = 0;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // d is kept in t before the registers move along, because the sum below still needs a, and
        // a takes the old d only after that.
        const std::uint32_t t = d;
        d = c;
        c = b;
        // b still holds its old value here; c = b above only copied it. Unsigned sums wrap at 32
        // bits, as MD5 requires.
        b = b + Rotl(a + f + kMd5K[i] + m[g], kMd5Shift[i]);
        a = t;
    }
    // The result is added to the incoming state instead of replacing it, which chains the blocks.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
}

// ---- URIs ----

bool KeptInUri(unsigned char c)
{
    // Compared by hand so that the locale plays no part; the bytes of a UTF-8 letter such as "é"
    // fail here and below and get escaped.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminating NUL of its list, so a zero byte has to be ruled out
    // separately.
    return std::strchr("-_.!~*'()/:@&=+$,", c) != nullptr && c != '\0';
}

// ---- PNG ----

void OnPngError(png_structp png, png_const_charp)
{
    // libpng does not allow an error handler to return. The jump lands in the setjmp of the helper
    // now running, which then returns false to its caller.
    std::longjmp(png_jmpbuf(png), 1);
}

// Given to libpng so that its default handler does not print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// The target of WritePngBytes; the vector is borrowed and must outlive the write struct's use of
// it.
struct PngOut {
    std::vector<std::uint8_t>* bytes;
};

void WritePngBytes(png_structp png, png_bytep data, png_size_t n)
{
    auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
    out->bytes->insert(out->bytes->end(), data, data + n);
}

// Nothing is buffered outside the vector. The function must still be passed, since libpng's
// default flush would take the PngOut for a FILE.
void FlushPng(png_structp) {}

// A read position over borrowed bytes; at never exceeds size.
struct PngIn {
    const std::uint8_t* data;
    std::size_t size, at;
};

void ReadPngBytes(png_structp png, png_bytep data, png_size_t n)
{
    auto* in = static_cast<PngIn*>(png_get_io_ptr(png));
    // Compared with what is left instead of adding n to at, which could wrap. png_error does not
    // return, so the copy below runs only when all n bytes are there.
    if (n > in->size - in->at) png_error(png, "truncated");
    std::memcpy(data, in->data + in->at, n);
    in->at += n;
}

// The libpng calls live in functions of their own that hold no objects with destructors, so that
// a long jump out of libpng skips nothing.
bool EncodePng(png_structp png, png_infop info, const ImageBlock& picture, png_textp texts, int textCount,
               std::uint8_t* row, PngOut* out)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, WritePngBytes, FlushPng);
    // Halves what sharing adds to a build against the default level; the files are small and
    // can be made again.
    png_set_compression_level(png, 3);
    const int w = picture.Width(), h = picture.Height();
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Set before png_write_info so that the text chunks land ahead of the pixels, where a reader
    // finds them without decoding.
    if (textCount > 0) png_set_text(png, info, texts, textCount);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = picture.PictureRow(y);
        for (int x = 0; x < w; ++x) {
            // The picture holds blue first and PNG wants red first, so bytes 10 20 30 are written
            // as 30 20 10.
            row[x * 3] = src[x * 3 + 2];
            row[x * 3 + 1] = src[x * 3 + 1];
            row[x * 3 + 2] = src[x * 3];
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

// First the header and the text chunks before the pixels: width and height are checked before
// anything is allocated.
bool ReadPngHeader(png_structp png, png_infop info, PngIn* in, png_uint_32* w, png_uint_32* h, int* colour)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, in, ReadPngBytes);
    png_read_info(png, info);
    int depth = 0;
    png_get_IHDR(png, info, w, h, &depth, colour, nullptr, nullptr, nullptr);
    // Transparency in a tRNS chunk becomes an alpha channel once expanded, so it is reported as
    // alpha and DecodeSharedThumbnailPng refuses the file.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) *colour |= PNG_COLOR_MASK_ALPHA;
    // Together these turn palette, grey and 16-bit files into 8-bit blue, green, red, the layout
    // of a 24-bit block.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    // Must come after all the transformations: only then does the row size below describe the
    // converted rows and not those in the file.
    png_read_update_info(png, info);
    // Rows of any other size, such as four bytes per pixel with alpha, would not fit the 24-bit
    // block that ReadPngRows fills.
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(*w) * 3;
}

// rows needs one pointer for each image row, each with room for a converted row. Reading to the
// end also picks up text chunks stored after the pixels, so CollectText runs after this.
bool ReadPngRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// Copies the strings, because libpng owns them and frees them with info. When a key occurs twice,
// the later text wins.
void CollectText(png_structp png, png_infop info, std::map<std::string, std::string>& text)
{
    png_textp texts = nullptr;
    int n = 0;
    png_get_text(png, info, &texts, &n);
    // International text chunks leave text_length at 0 and keep their length in another field,
    // hence the strlen.
    for (int i = 0; i < n; ++i)
        if (texts[i].key && texts[i].text)
            text[texts[i].key] = std::string(texts[i].text, texts[i].text_length > 0 ? texts[i].text_length
                                                                                     : std::strlen(texts[i].text));
}

// ---- files ----

constexpr std::uintmax_t kSharedMaxBytes = 4u << 20;
// The decoder's limit for width and height, which holds the pixels of one file to 512 * 512 * 3 =
// 786432 bytes.
constexpr int kSharedMaxSide = 512;

// Any side but the large one gives "normal"; WriteSharedThumbnail refuses other sides before
// asking.
const char* FolderName(int side)
{
    return side == kSharedLargeSide ? "large" : "normal";
}

// A folder made 0700 when missing; an existing one must be a real folder of ours.
bool PrepareFolder(const fs::path& folder)
{
    // mkdir makes one level only, so the parent must exist. lstat does not follow links, so a link
    // to a folder is refused even when its target is ours.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// Follows links, so the facts are those of the target. Anything but a regular file fails and
// leaves mtime and size as they were.
bool ImageFacts(const fs::path& image, std::int64_t& mtime, std::uintmax_t& size)
{
    struct stat st {};
    if (::stat(image.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Whole seconds, the form in which Thumb::MTime is written and compared.
    mtime = st.st_mtim.tv_sec;
    size = static_cast<std::uintmax_t>(st.st_size);
    return true;
}

// Takes decimal digits only: an empty text, a sign or a space fails. value may be partly filled
// after a failure.
bool ParseNumber(const std::string& s, std::int64_t& value)
{
    if (s.empty() || s.size() > 19) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Removes "." and ".." by text alone and leaves links as named, so the URI follows the path the
// user sees. A failure gives an empty path, for which FileUri returns an empty text and the
// callers give up.
fs::path AbsoluteImagePath(const fs::path& image)
{
    std::error_code ec;
    const fs::path a = fs::absolute(image, ec);
    return ec ? fs::path{} : a.lexically_normal();
}

} // namespace

// Hashes the full blocks in place, then copies what remains into a tail padded with 0x80, zeros
// and the length in bits.
std::array<std::uint8_t, 16> Md5Digest(std::span<const std::uint8_t> bytes)
{
    std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::size_t i = 0;
    for (; i + 64 <= bytes.size(); i += 64) Md5Block(h, bytes.data() + i);
    std::uint8_t tail[128] = {};
    const std::size_t rest = bytes.size() - i;
    // Skipped for no remainder, as the data pointer of an empty span may be null.
    if (rest > 0) std::memcpy(tail, bytes.data() + i, rest);
    tail[rest] = 0x80;
    // The tail needs 9 bytes beyond the remainder, one for 0x80 and 8 for the length: 55 bytes
    // still fit one block (55 + 9 = 64), 56 need two.
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    for (std::size_t k = 0; k < 8; ++k) tail[tailSize - 8 + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    for (std::size_t k = 0; k < tailSize; k += 64) Md5Block(h, tail + k);
    std::array<std::uint8_t, 16> digest{};
    // Each state word is written low byte first, the same order in which Md5Block reads its input.
    for (std::size_t k = 0; k < 16; ++k) digest[k] = static_cast<std::uint8_t>(h[k / 4] >> (8 * (k % 4)));
    return digest;
}

std::string Md5Hex(std::string_view bytes)
{
    const auto digest =
        Md5Digest(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : digest) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

std::string FileUri(const fs::path& absolutePath)
{
    const std::string path = absolutePath.string();
    if (path.empty() || path[0] != '/') return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (KeptInUri(c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

std::string SharedThumbnailName(std::string_view uri)
{
    return Md5Hex(uri) + ".png";
}

// A relative XDG_CACHE_HOME is passed over in favour of HOME. With neither absolute the path is
// empty, which switches sharing off in the callers.
fs::path SharedThumbnailRoot()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && xdg[0] == '/') return fs::path(xdg) / "thumbnails";
    if (home && home[0] == '/') return fs::path(home) / ".cache" / "thumbnails";
    return {};
}

// The longer side becomes side and the other is rounded to the nearest: 1000 x 667 at 256 gives
// (667 * 256 + 500) / 1000 = 171. Smaller images keep their size; a size or side of zero or less
// gives an empty ThumbSize.
ThumbSize SharedThumbnailSize(int width, int height, int side)
{
    if (width <= 0 || height <= 0 || side <= 0) return {};
    if (width <= side && height <= side) return {width, height};
    ThumbSize s;
    if (width >= height) {
        s.width = side;
        s.height = static_cast<int>((std::int64_t{height} * side + width / 2) / width);
    } else {
        s.height = side;
        s.width = static_cast<int>((std::int64_t{width} * side + height / 2) / height);
    }
    // A very long image would round to nothing: 5000 x 5 at 256 gives (1280 + 2500) / 5000 = 0,
    // raised to 1.
    s.width = std::max(s.width, 1);
    s.height = std::max(s.height, 1);
    return s;
}

bool IsInsideSharedRoot(const fs::path& file, const fs::path& root)
{
    if (root.empty()) return false;
    std::error_code ec;
    // Through links as well: a folder linked into the thumbnail folder is still inside it.
    const fs::path f = fs::weakly_canonical(AbsoluteImagePath(file), ec);
    if (ec) return true; // cannot tell: treat as inside, nothing is written
    const fs::path r = fs::weakly_canonical(AbsoluteImagePath(root), ec);
    if (ec) return true;
    const std::string fs_ = f.string();
    std::string rs = r.string();
    // The closing slash keeps a sibling such as "/c/thumbnails2/a.png" from counting as inside
    // "/c/thumbnails".
    if (!rs.empty() && rs.back() != '/') rs += '/';
    return fs_.size() > rs.size() && fs_.compare(0, rs.size(), rs) == 0;
}

// Takes 24-bit pictures only, and png is left empty after any failure.
bool EncodeSharedThumbnailPng(const ImageBlock& picture, const std::map<std::string, std::string>& text,
                              std::vector<std::uint8_t>& png)
{
    png.clear();
    if (!picture || picture.BitCount() != 24) return false;
    std::vector<png_text> texts;
    for (const auto& [key, value] : text) {
        // PNG limits a keyword to 1 to 79 bytes.
        if (key.empty() || key.size() > 79) return false;
        png_text t{};
        t.compression = PNG_TEXT_COMPRESSION_NONE;
        // These point into the strings of text, which outlives texts; the casts are there only
        // because png_text has no const members.
        t.key = const_cast<char*>(key.c_str());
        t.text = const_cast<char*>(value.c_str());
        t.text_length = value.size();
        texts.push_back(t);
    }
    // Allocated here and not in EncodePng, where a long jump would skip its destructor.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.Width()) * 3);
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!p) return false;
    png_infop info = png_create_info_struct(p);
    PngOut out{&png};
    const bool ok = info && EncodePng(p, info, picture, texts.data(), static_cast<int>(texts.size()), row.data(), &out);
    png_destroy_write_struct(&p, info ? &info : nullptr);
    if (!ok) png.clear();
    return ok;
}

// The outputs are emptied first and filled only on full success, so a caller never sees half a
// picture.
bool DecodeSharedThumbnailPng(std::span<const std::uint8_t> bytes, int maxSide, ImageBlock& picture,
                              std::map<std::string, std::string>& text)
{
    picture = {};
    text.clear();
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!p) return false;
    png_infop info = png_create_info_struct(p);
    PngIn in{bytes.data(), bytes.size(), 0};
    png_uint_32 w = 0, h = 0;
    int colour = 0;
    // Makes libpng itself reject a larger header while reading it, before any rows are allocated.
    png_set_user_limits(p, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    bool ok = info && ReadPngHeader(p, info, &in, &w, &h, &colour) && w >= 1 && h >= 1 &&
              w <= static_cast<png_uint_32>(maxSide) && h <= static_cast<png_uint_32>(maxSide) &&
              (colour & PNG_COLOR_MASK_ALPHA) == 0;
    ImageBlock block;
    if (ok) {
        block = NewDib(static_cast<int>(w), static_cast<int>(h), 24, 0);
        ok = static_cast<bool>(block);
    }
    if (ok) {
        std::vector<png_bytep> rows(h);
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = block.PictureRow(static_cast<int>(y));
        ok = ReadPngRows(p, info, rows.data());
    }
    if (ok) CollectText(p, info, text);
    png_destroy_read_struct(&p, info ? &info : nullptr, nullptr);
    if (!ok) {
        text.clear();
        return false;
    }
    picture = std::move(block);
    return true;
}

// Returns the first stored thumbnail that still belongs to the image and is at least minSide on
// its longer side, else an empty block. A file failing any test is passed over and the next size
// tried. The image's recorded size is reported only when both numbers are usable; otherwise both
// stay 0.
ImageBlock ReadSharedThumbnail(const fs::path& root, const fs::path& image, int minSide, int* imageWidth,
                               int* imageHeight)
{
    if (imageWidth) *imageWidth = 0;
    if (imageHeight) *imageHeight = 0;
    if (root.empty()) return {};
    std::int64_t mtime = 0;
    std::uintmax_t size = 0;
    const std::string uri = FileUri(AbsoluteImagePath(image));
    if (uri.empty() || !ImageFacts(image, mtime, size)) return {};
    const std::string name = SharedThumbnailName(uri);
    for (int side : {kSharedNormalSide, kSharedLargeSide}) {
        if (side < minSide) continue;
        std::vector<std::uint8_t> bytes;
        if (!ReadWholeFile(root / FolderName(side) / name, kSharedMaxBytes, bytes)) continue;
        ImageBlock picture;
        std::map<std::string, std::string> text;
        if (!DecodeSharedThumbnailPng(bytes, kSharedMaxSide, picture, text)) continue;
        std::int64_t stamp = 0, stored = 0;
        // A missing field reads as an empty text here, which matches no URI and is no number, so
        // it counts as stale.
        if (text["Thumb::URI"] != uri || !ParseNumber(text["Thumb::MTime"], stamp) || stamp != mtime) continue;
        // Looked up with find because the size is optional: its absence is accepted, but a wrong
        // or unreadable value is not.
        const auto sizeText = text.find("Thumb::Size");
        if (sizeText != text.end() &&
            (!ParseNumber(sizeText->second, stored) || static_cast<std::uintmax_t>(stored) != size))
            continue;
        // A small image is stored unenlarged, so its file can be below minSide even in the right
        // folder.
        if (std::max(picture.Width(), picture.Height()) < minSide) continue;
        std::int64_t iw = 0, ih = 0;
        if (ParseNumber(text["Thumb::Image::Width"], iw) && ParseNumber(text["Thumb::Image::Height"], ih) &&
            iw <= kMaxPictureSide && ih <= kMaxPictureSide) {
            if (imageWidth) *imageWidth = static_cast<int>(iw);
            if (imageHeight) *imageHeight = static_cast<int>(ih);
        }
        return picture;
    }
    return {};
}

// Stores picture as the thumbnail of image; width and height are the size of the full image.
// Returns false without writing when the arguments do not fit together or the image lies in the
// cache itself.
bool WriteSharedThumbnail(const fs::path& root, const fs::path& image, int side, const ImageBlock& picture, int width,
                          int height)
{
    if (root.empty() || !picture || (side != kSharedNormalSide && side != kSharedLargeSide)) return false;
    // The picture must have exactly the size the rule gives: a 1000 x 667 image at side 256 is
    // accepted only as 256 x 171.
    if (SharedThumbnailSize(width, height, side) != ThumbSize{picture.Width(), picture.Height()}) return false;
    if (IsInsideSharedRoot(image, root)) return false;
    std::int64_t mtime = 0;
    std::uintmax_t size = 0;
    const std::string uri = FileUri(AbsoluteImagePath(image));
    if (uri.empty() || !ImageFacts(image, mtime, size)) return false;
    std::error_code ec;
    // The error is not looked at, because PrepareFolder fails below when the parent is missing.
    fs::create_directories(root.parent_path(), ec);
    const fs::path folder = root / FolderName(side);
    if (!PrepareFolder(root) || !PrepareFolder(folder)) return false;
    const std::map<std::string, std::string> text = {
        {"Thumb::URI", uri},
        {"Thumb::MTime", std::to_string(mtime)},
        {"Thumb::Size", std::to_string(size)},
        {"Thumb::Image::Width", std::to_string(width)},
        {"Thumb::Image::Height", std::to_string(height)},
        {"Software", "Kumirona"},
    };
    // Encoded fully in memory before the output is opened, so a failed encoding touches no file.
    std::vector<std::uint8_t> png;
    if (!EncodeSharedThumbnailPng(picture, text, png)) return false;
    GeneratedFile out;
    // Another user may read nothing of what we looked at.
    return out.Open(folder / SharedThumbnailName(uri), 0600) && out.Write(png.data(), png.size()) && out.Commit(false);
}

// Returns the browser's own thumbnail picture for image, using or feeding the shared cache on the
// way. Images inside the cache bypass it both ways. Failing to store a shared thumbnail does not
// change the picture returned.
ImageBlock MakeThumbnailPictureShared(const fs::path& image, const SharedThumbnailUse& use,
                                      const FallbackDecoder& fallback, const std::atomic<bool>* cancel)
{
    if (use.root.empty() || IsInsideSharedRoot(image, use.root)) return MakeThumbnailPicture(image, fallback, cancel);
    // The desktop's thumbnails are upright: they stand for ours only when ours are turned too.
    if (ThumbnailsFollowOrientation()) {
        int iw = 0, ih = 0;
        ImageBlock shared = ReadSharedThumbnail(use.root, image, kThumbnailSide, &iw, &ih);
        if (shared) {
            // The image's own size, when recorded and of the same shape, gives our size exactly.
            const std::int64_t sw = shared.Width(), sh = shared.Height();
            // Cross products compare the shapes with room for rounding. For 1000 x 667 stored as
            // 256 x 171 the difference is |171000 - 170752| = 248, within 1000. A 3000 x 4000
            // record beside a 256 x 192 picture differs by 448000 and is rejected, as after a
            // quarter turn.
            const bool sameShape = iw > 0 && ih > 0 && std::llabs(iw * sh - ih * sw) <= std::max<std::int64_t>(iw, ih);
            const ThumbSize t =
                sameShape ? ThumbnailFileSize(iw, ih) : ThumbnailFileSize(static_cast<int>(sw), static_cast<int>(sh));
            ImageBlock reduced = ImgKitImageSize(std::move(shared), "", "", t.width, t.height);
            // If the reduction fails or misses the wanted size, control falls through to decoding
            // the image.
            if (reduced && reduced.Width() == t.width && reduced.Height() == t.height) return reduced;
        }
    }
    if (!use.write) return MakeThumbnailPicture(image, fallback, cancel);
    ExtraReduction extra;
    // The order matters: extra.rule is an index into this list, so 0 below means the large size
    // and 1 the normal one.
    extra.rules = {[](int w, int h) { return SharedThumbnailSize(w, h, kSharedLargeSide); },
                   [](int w, int h) { return SharedThumbnailSize(w, h, kSharedNormalSide); }};
    ImageBlock picture = MakeReducedPicture(image, ThumbnailFileSize, fallback, cancel, &extra);
    if (!picture) return picture;
    if (!extra.picture) {
        // A JPEG decoded small enough for ours only: it is under 1024 pixels a side, so a second
        // decode for the normal size costs little (and ours stays exactly as without sharing).
        extra.picture = MakeReducedPicture(image, extra.rules[1], fallback, cancel);
        // Marks the picture as the normal size, so the large branch below is skipped.
        extra.rule = 1;
    }
    if (extra.rule == 0) {
        WriteSharedThumbnail(use.root, image, kSharedLargeSide, extra.picture, extra.width, extra.height);
        // Worked out from the full image's size, not from the large picture, so that it equals
        // what WriteSharedThumbnail checks. The normal picture is then reduced from the large one
        // without another decode; for a small image both sizes agree and nothing is resized.
        const ThumbSize n = SharedThumbnailSize(extra.width, extra.height, kSharedNormalSide);
        if (n.width != extra.picture.Width() || n.height != extra.picture.Height())
            extra.picture = ImgKitImageSize(std::move(extra.picture), "", "", n.width, n.height);
    }
    if (extra.picture)
        WriteSharedThumbnail(use.root, image, kSharedNormalSide, extra.picture, extra.width, extra.height);
    return picture;
}
