// PNG through libpng 1.6. libpng reports errors by longjmp to png_jmpbuf, so the functions that
// arm it are plain and hold only trivially destructible locals; the block, the row buffer and the
// output vector live in their callers.
//
// Depths read: palette 1/4/8 bits -> palette block of that depth, 2 bits -> 4-bit block (the DIB
// has no 2-bit rows), tRNS alpha laid onto white in the table; grey 1..16 bits -> 8-bit grey-table
// block; grey with alpha or tRNS -> 8-bit grey laid onto white; RGB -> 24 bits; RGBA and RGB with
// tRNS -> 24 bits laid onto white; 16-bit samples lose their low byte.

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <png.h>

#include "imagekit/kit_pvt.h"

namespace kit {
namespace {

struct PngFailure {
    char reason[256];
};

void SetReason(PngFailure* f, const char* text)
{
    std::snprintf(f->reason, sizeof f->reason, "%s", text);
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    auto* f = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(f->reason, sizeof f->reason, "bad PNG data: %s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp)
{
    // Ancillary-chunk trouble (a bad CRC in a text chunk, say) leaves the picture usable.
}

// Colour c with alpha a (0..255) laid onto white.
inline std::uint8_t OntoWhite(int c, int a)
{
    return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}

// What one row holds after libpng's transforms.
enum class PngLayout { Index1, Index2, Index4, Index8, Gray8, GrayAlpha, Bgr, Bgra };

int BlockBits(PngLayout layout)
{
    switch (layout) {
    case PngLayout::Index1: return 1;
    case PngLayout::Index2:
    case PngLayout::Index4: return 4;
    case PngLayout::Index8:
    case PngLayout::Gray8:
    case PngLayout::GrayAlpha: return 8;
    case PngLayout::Bgr:
    case PngLayout::Bgra: break;
    }
    return 24;
}

struct PngHeader {
    int width = 0;
    int height = 0;
    PngLayout layout = PngLayout::Bgr;
    bool interlaced = false;
    std::size_t rowBytes = 0;
    int paletteCount = 0; // palette layouts only
    RgbQuad palette[256] = {};
    int xPelsPerMeter = 0;
    int yPelsPerMeter = 0;
};

struct MemorySource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* s = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (length > s->size - s->pos) png_error(png, "file ends early");
    std::memcpy(out, s->data + s->pos, length);
    s->pos += length;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    MemorySource source{};
    PngFailure failure{};
    PngReader() = default;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

// Chunks we never use; skipping them spares inflating text and profiles.
constexpr png_byte kSkippedChunks[] = "iCCP\0iTXt\0tEXt\0zTXt\0sPLT\0eXIf";
constexpr int kSkippedChunkCount = 6;

// Whether libpng's rows, after the transforms, hold what PutPixels reads for the layout.
bool RowsAsExpected(png_structp png, png_infop info, const PngHeader& h)
{
    int channels = 1, depth = 8;
    switch (h.layout) {
    case PngLayout::Index1: depth = 1; break;
    case PngLayout::Index2: depth = 2; break;
    case PngLayout::Index4: depth = 4; break;
    case PngLayout::Index8:
    case PngLayout::Gray8: break;
    case PngLayout::GrayAlpha: channels = 2; break;
    case PngLayout::Bgr: channels = 3; break;
    case PngLayout::Bgra: channels = 4; break;
    }
    const std::size_t needed = (static_cast<std::size_t>(h.width) * static_cast<std::size_t>(channels * depth) + 7) / 8;
    return png_get_channels(png, info) == channels && png_get_bit_depth(png, info) == depth && h.rowBytes >= needed;
}

// Reads up to the image data, checks the size and sets the transforms. Plain: png_error longjmps here.
bool ReadPngHeader(PngReader* r, const std::uint8_t* data, std::size_t size, PngHeader* header)
{
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        SetReason(&r->failure, "not a PNG file");
        return false;
    }
    r->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r->failure, OnPngError, OnPngWarning);
    if (r->png) r->info = png_create_info_struct(r->png);
    if (!r->png || !r->info) {
        SetReason(&r->failure, "out of memory");
        return false;
    }
    png_structp png = r->png;
    png_infop info = r->info;
    if (setjmp(png_jmpbuf(png))) return false;
    r->source = {data, size, 0};
    png_set_read_fn(png, &r->source, ReadFromMemory);
    png_set_user_limits(png, static_cast<png_uint_32>(kMaxPictureSide), static_cast<png_uint_32>(kMaxPictureSide));
    png_set_chunk_cache_max(png, 1000);
    png_set_chunk_malloc_max(png, 8'000'000);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!DibSizeAllowed(width, height)) {
        std::snprintf(r->failure.reason, sizeof r->failure.reason, "picture size %u x %u is outside the limits", width,
                      height);
        return false;
    }
    header->width = static_cast<int>(width);
    header->height = static_cast<int>(height);
    const int depth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    // A tRNS that libpng set aside (one before a PLTE, say) stays flagged valid with no entries, and
    // the transforms then add no alpha: only a key with entries counts.
    int trnsCount = 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_get_tRNS(png, info, nullptr, &trnsCount, nullptr);
    const bool hasTrns = trnsCount > 0;
    header->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (depth == 16) png_set_strip_16(png);

    switch (colorType) {
    case PNG_COLOR_TYPE_PALETTE: {
        header->layout = depth == 1   ? PngLayout::Index1
                         : depth == 2 ? PngLayout::Index2
                         : depth == 4 ? PngLayout::Index4
                                      : PngLayout::Index8;
        png_colorp plte = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &plte, &count) == 0 || count < 1) {
            SetReason(&r->failure, "PNG palette is missing");
            return false;
        }
        count = std::min(count, 1 << depth);
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        if (hasTrns) png_get_tRNS(png, info, &alpha, &alphaCount, nullptr);
        for (int i = 0; i < count; ++i) {
            const int a = i < alphaCount && alpha ? alpha[i] : 255;
            header->palette[i] = {OntoWhite(plte[i].blue, a), OntoWhite(plte[i].green, a), OntoWhite(plte[i].red, a),
                                  0};
        }
        header->paletteCount = count;
        break;
    }
    case PNG_COLOR_TYPE_GRAY:
        if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (hasTrns) png_set_tRNS_to_alpha(png);
        header->layout = hasTrns ? PngLayout::GrayAlpha : PngLayout::Gray8;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: header->layout = PngLayout::GrayAlpha; break;
    case PNG_COLOR_TYPE_RGB:
        png_set_bgr(png);
        if (hasTrns) png_set_tRNS_to_alpha(png);
        header->layout = hasTrns ? PngLayout::Bgra : PngLayout::Bgr;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        png_set_bgr(png);
        header->layout = PngLayout::Bgra;
        break;
    default: SetReason(&r->failure, "unknown PNG colour type"); return false;
    }
    // Interlaced rows come pass by pass at their reduced width and are put in place by the caller,
    // so no whole-picture buffer is needed for the layouts that get converted.
    png_read_update_info(png, info);
    header->rowBytes = png_get_rowbytes(png, info);
    if (!RowsAsExpected(png, info, *header)) {
        SetReason(&r->failure, "PNG rows do not come out in the expected layout");
        return false;
    }

    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &resX, &resY, &unit) != 0 && unit == PNG_RESOLUTION_METER && resX <= 0x7FFFFFFF &&
        resY <= 0x7FFFFFFF) {
        header->xPelsPerMeter = static_cast<int>(resX);
        header->yPelsPerMeter = static_cast<int>(resY);
    }
    return true;
}

// Puts count pixels of one row (or pass row) at columns x0, x0 + dx, ... of the block row dst,
// which starts zeroed: every pixel is written once. Indexes beyond the palette become 0.
void PutPixels(const PngHeader& h, const std::uint8_t* src, int count, int x0, int dx, std::uint8_t* dst)
{
    const int limit = h.paletteCount;
    auto index = [limit](int v) { return v < limit ? v : 0; };
    int x = x0;
    switch (h.layout) {
    case PngLayout::Index1:
        for (int i = 0; i < count; ++i, x += dx)
            dst[x >> 3] |= static_cast<std::uint8_t>(index((src[i >> 3] >> (7 - (i & 7))) & 1) << (7 - (x & 7)));
        break;
    case PngLayout::Index2:
        for (int i = 0; i < count; ++i, x += dx)
            dst[x >> 1] |=
                static_cast<std::uint8_t>(index((src[i >> 2] >> (6 - 2 * (i & 3))) & 3) << (4 - 4 * (x & 1)));
        break;
    case PngLayout::Index4:
        for (int i = 0; i < count; ++i, x += dx)
            dst[x >> 1] |=
                static_cast<std::uint8_t>(index((src[i >> 1] >> (4 - 4 * (i & 1))) & 15) << (4 - 4 * (x & 1)));
        break;
    case PngLayout::Index8:
        for (int i = 0; i < count; ++i, x += dx) dst[x] = static_cast<std::uint8_t>(index(src[i]));
        break;
    case PngLayout::Gray8:
        for (int i = 0; i < count; ++i, x += dx) dst[x] = src[i];
        break;
    case PngLayout::GrayAlpha:
        for (int i = 0; i < count; ++i, x += dx) dst[x] = OntoWhite(src[2 * i], src[2 * i + 1]);
        break;
    case PngLayout::Bgr:
        for (int i = 0; i < count; ++i, x += dx) std::memcpy(dst + 3 * x, src + 3 * i, 3);
        break;
    case PngLayout::Bgra:
        for (int i = 0; i < count; ++i, x += dx) {
            const std::uint8_t* s = src + 4 * i;
            std::uint8_t* d = dst + 3 * x;
            d[0] = OntoWhite(s[0], s[3]);
            d[1] = OntoWhite(s[1], s[3]);
            d[2] = OntoWhite(s[2], s[3]);
        }
        break;
    }
}

// Reads every row (every pass of an interlaced file) into the block; *rowsDone counts the rows of a
// plain file that are in. Plain: png_error longjmps here.
bool ReadPngRows(PngReader* r, const PngHeader* h, ImageBlock* image, std::uint8_t* row, KitJob* job, int* rowsDone)
{
    png_structp png = r->png;
    if (setjmp(png_jmpbuf(png))) return false;
    const int passes = h->interlaced ? 7 : 1;
    int stepped = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const int rows = h->interlaced ? static_cast<int>(PNG_PASS_ROWS(h->height, pass)) : h->height;
        const int cols = h->interlaced ? static_cast<int>(PNG_PASS_COLS(h->width, pass)) : h->width;
        if (rows == 0 || cols == 0) continue; // libpng skips empty passes too
        const int x0 = h->interlaced ? PNG_PASS_START_COL(pass) : 0;
        const int dx = h->interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
        for (int i = 0; i < rows; ++i) {
            png_read_row(png, row, nullptr);
            const int y = h->interlaced ? static_cast<int>(PNG_ROW_FROM_PASS_ROW(i, pass)) : i;
            PutPixels(*h, row, cols, x0, dx, image->PictureRow(y));
            if (!h->interlaced) *rowsDone = i + 1;
            // The last pass fills the odd rows, finishing each even row above it too.
            const int done = !h->interlaced ? 1 : pass == 6 ? std::min(2, h->height - stepped) : 0;
            if (done > 0) {
                job->Step(done);
                stepped += done;
            }
        }
    }
    if (stepped < h->height) job->Step(h->height - stepped);
    // Finishes the image data, so a bad CRC on the last IDAT or a cut-off end is noticed.
    png_read_end(png, nullptr);
    return true;
}

// Rows from first on of a picture whose data ended there: the grey a viewer shows for what is
// missing (the table entry nearest to it in a palette picture).
void FillMissingRows(ImageBlock& image, int first)
{
    const int bits = image.BitCount();
    std::uint8_t fill = 0x80;
    if (bits <= 8) {
        const RgbQuad* table = image.ColorTable();
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < image.ColorCount(); ++i) {
            const int dr = table[i].rgbRed - 128, dg = table[i].rgbGreen - 128, db = table[i].rgbBlue - 128;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) best = i, bestDistance = distance;
        }
        fill = static_cast<std::uint8_t>(bits == 8 ? best : bits == 4 ? best * 0x11 : best ? 0xFF : 0);
    }
    for (int y = first; y < image.Height(); ++y)
        std::memset(image.PictureRow(y), fill, static_cast<std::size_t>(image.Stride()));
}

// Appends libpng's output to a vector owned by the caller.
struct VectorSink {
    std::vector<std::uint8_t>* out;
};

void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<VectorSink*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        sink->out->insert(sink->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    VectorSink sink{};
    PngFailure failure{};
    PngWriter() = default;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
};

bool IsGrayRamp(const ImageBlock& image)
{
    if (image.BitCount() != 8 || image.ColorCount() != 256) return false;
    const RgbQuad* t = image.ColorTable();
    for (int i = 0; i < 256; ++i)
        if (t[i].rgbRed != i || t[i].rgbGreen != i || t[i].rgbBlue != i) return false;
    return true;
}

// One picture row as the PNG wants it: RGB for 16, 24 and 32 bits, indexes (clamped to the
// palette) for 1, 4 and 8 bits.
void PngRow(const ImageBlock& image, int y, int paletteCount, std::uint8_t* out)
{
    const std::uint8_t* src = image.PictureRow(y);
    const int width = image.Width();
    switch (image.BitCount()) {
    case 1:
    case 4:
    case 8: {
        const int bits = image.BitCount();
        const std::size_t bytes = static_cast<std::size_t>((static_cast<std::int64_t>(width) * bits + 7) / 8);
        std::memcpy(out, src, bytes);
        if (paletteCount >= (1 << bits)) return;
        const int perByte = 8 / bits;
        const int mask = (1 << bits) - 1;
        for (int x = 0; x < width; ++x) {
            const int shift = (perByte - 1 - x % perByte) * bits;
            std::uint8_t& b = out[x / perByte];
            if (((b >> shift) & mask) >= paletteCount) b = static_cast<std::uint8_t>(b & ~(mask << shift));
        }
        return;
    }
    case 16:
        for (int x = 0; x < width; ++x) {
            const int v = src[2 * x] | (src[2 * x + 1] << 8);
            auto expand = [](int c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); };
            out[3 * x] = expand((v >> 10) & 31);
            out[3 * x + 1] = expand((v >> 5) & 31);
            out[3 * x + 2] = expand(v & 31);
        }
        return;
    default: {
        const int step = image.BitCount() / 8; // 3 or 4 (the fourth byte of 32 bits is unused)
        for (int x = 0; x < width; ++x) {
            out[3 * x] = src[step * x + 2];
            out[3 * x + 1] = src[step * x + 1];
            out[3 * x + 2] = src[step * x];
        }
        return;
    }
    }
}

// Plain: png_error longjmps here.
bool WritePng(PngWriter* w, const ImageBlock* image, std::vector<std::uint8_t>* out, std::uint8_t* row, KitJob* job)
{
    w->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w->failure, OnPngError, OnPngWarning);
    if (w->png) w->info = png_create_info_struct(w->png);
    if (!w->png || !w->info) {
        SetReason(&w->failure, "out of memory");
        return false;
    }
    png_structp png = w->png;
    png_infop info = w->info;
    if (setjmp(png_jmpbuf(png))) return false;
    w->sink.out = out;
    png_set_write_fn(png, &w->sink, WriteToVector, FlushNothing);

    const int bits = image->BitCount();
    const auto width = static_cast<png_uint_32>(image->Width());
    const auto height = static_cast<png_uint_32>(image->Height());
    int paletteCount = 0;
    if (bits <= 8 && IsGrayRamp(*image)) {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        paletteCount = 256;
    } else if (bits <= 8) {
        png_set_IHDR(png, info, width, height, bits, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        paletteCount = std::clamp(image->ColorCount(), 1, 1 << bits);
        png_color plte[256] = {};
        const RgbQuad* table = image->ColorTable();
        for (int i = 0; i < paletteCount && i < image->ColorCount(); ++i)
            plte[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue};
        png_set_PLTE(png, info, plte, paletteCount);
    } else {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
    }
    const BitmapInfoHeader* h = image->Header();
    if (h->biXPelsPerMeter > 0 && h->biYPelsPerMeter > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(h->biXPelsPerMeter),
                     static_cast<png_uint_32>(h->biYPelsPerMeter), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < image->Height(); ++y) {
        PngRow(*image, y, paletteCount, row);
        png_write_row(png, row);
        job->Step();
    }
    png_write_end(png, nullptr);
    return true;
}

std::uint32_t ChunkLength(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// libpng writes a file head for a picture of that header with the metadata chunks; only the
// chunks after the header are kept. Plain: png_error longjmps here.
bool WriteMetadataChunks(PngWriter* w, const std::uint8_t* ihdr, const PngMetadata* meta,
                         std::vector<std::uint8_t>* out, bool* profileRefused)
{
    w->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w->failure, OnPngError, OnPngWarning);
    if (w->png) w->info = png_create_info_struct(w->png);
    if (!w->png || !w->info) {
        SetReason(&w->failure, "out of memory");
        return false;
    }
    png_structp png = w->png;
    png_infop info = w->info;
    if (setjmp(png_jmpbuf(png))) return false;
    w->sink.out = out;
    png_set_write_fn(png, &w->sink, WriteToVector, FlushNothing);
    int colorType = ihdr[9], depth = ihdr[8];
    // A palette needs its PLTE before the chunks that follow; the profile rules are those of RGB.
    if (colorType == PNG_COLOR_TYPE_PALETTE) colorType = PNG_COLOR_TYPE_RGB, depth = 8;
    png_set_IHDR(png, info, ChunkLength(ihdr), ChunkLength(ihdr + 4), depth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!meta->icc.empty()) {
        png_set_iCCP(png, info, meta->iccLabel.c_str(), PNG_COMPRESSION_TYPE_BASE, meta->icc.data(),
                     static_cast<png_uint_32>(meta->icc.size()));
        *profileRefused = png_get_valid(png, info, PNG_INFO_iCCP) == 0;
    }
    if (!meta->exif.empty())
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(meta->exif.size()),
                       const_cast<png_bytep>(meta->exif.data()));
    png_text text[2] = {};
    int texts = 0;
    if (!meta->xmp.empty()) {
        text[texts].compression = PNG_ITXT_COMPRESSION_NONE;
        text[texts].key = const_cast<char*>("XML:com.adobe.xmp");
        text[texts].text = const_cast<char*>(meta->xmp.c_str());
        text[texts].itxt_length = meta->xmp.size();
        text[texts].lang = const_cast<char*>("");
        text[texts].lang_key = const_cast<char*>("");
        ++texts;
    }
    if (!meta->iptcText.empty()) {
        text[texts].compression = PNG_TEXT_COMPRESSION_zTXt;
        text[texts].key = const_cast<char*>("Raw profile type iptc");
        text[texts].text = const_cast<char*>(meta->iptcText.c_str());
        text[texts].text_length = meta->iptcText.size();
        ++texts;
    }
    if (texts > 0) png_set_text(png, info, text, texts);
    png_write_info(png, info);
    return true;
}

// Chunks a metadata write replaces.
bool IsMetadataChunk(const std::uint8_t* chunk)
{
    const std::string_view type(reinterpret_cast<const char*>(chunk) + 4, 4);
    if (type == "iCCP" || type == "sRGB" || type == "eXIf") return true;
    if (type != "iTXt" && type != "zTXt" && type != "tEXt") return false;
    const std::string_view key(reinterpret_cast<const char*>(chunk) + 8, std::min<std::size_t>(ChunkLength(chunk), 80));
    return key.starts_with(std::string_view("XML:com.adobe.xmp\0", 18)) || key.starts_with("Raw profile type ");
}

} // namespace

bool PngAddMetadata(std::vector<std::uint8_t>& png, const PngMetadata& meta, bool& profileRefused)
{
    profileRefused = false;
    constexpr std::size_t kHead = 8 + 8 + 13 + 4; // signature and IHDR
    if (png.size() < kHead || png_sig_cmp(png.data(), 0, 8) != 0 || ChunkLength(png.data() + 8) != 13 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
        SetError("not a PNG file");
        return false;
    }
    std::vector<std::uint8_t> head;
    {
        PngWriter w;
        if (!WriteMetadataChunks(&w, png.data() + 16, &meta, &head, &profileRefused)) {
            SetError(w.failure.reason);
            return false;
        }
    }
    if (head.size() < kHead) return false;
    std::vector<std::uint8_t> result(png.begin(), png.begin() + kHead);
    result.insert(result.end(), head.begin() + kHead, head.end());
    std::size_t pos = kHead;
    while (pos + 12 <= png.size()) {
        const std::size_t length = ChunkLength(png.data() + pos);
        if (length > png.size() - pos - 12) break;
        if (!IsMetadataChunk(png.data() + pos))
            result.insert(result.end(), png.begin() + static_cast<std::ptrdiff_t>(pos),
                          png.begin() + static_cast<std::ptrdiff_t>(pos + 12 + length));
        pos += 12 + length;
    }
    if (pos != png.size()) {
        SetError("the PNG file is damaged");
        return false;
    }
    png = std::move(result);
    return true;
}

bool PngProbe(Bytes data, ImgKitFileInfo& info)
{
    PngReader r;
    PngHeader header;
    if (!ReadPngHeader(&r, data.data(), data.size(), &header)) {
        SetError(r.failure.reason);
        return false;
    }
    info.format = "PNG";
    info.width = header.width;
    info.height = header.height;
    info.bitCount = BlockBits(header.layout);
    return true;
}

ImageBlock PngDecode(Bytes data, KitJob& job)
{
    PngReader r;
    PngHeader header;
    if (!ReadPngHeader(&r, data.data(), data.size(), &header)) {
        SetError(r.failure.reason);
        return {};
    }
    // Deflate gives back at most about 1032 bytes per byte: a short file cannot hold a huge picture.
    const std::uint64_t rawBytes =
        (std::uint64_t(header.width) * png_get_channels(r.png, r.info) * png_get_bit_depth(r.png, r.info) + 7) / 8 + 1;
    const std::uint64_t left = data.size() - std::min<std::size_t>(r.source.pos, data.size());
    // A cut-short file taken as damaged is shorter by nature; the memory budget still holds.
    const bool partial = DamagedAllowed() && !header.interlaced;
    if (!partial && left * 1100 + 4096 < rawBytes * std::uint64_t(header.height)) {
        SetError("the picture data is shorter than the picture needs");
        return {};
    }
    const int bits = BlockBits(header.layout);
    const bool indexed = header.layout == PngLayout::Index1 || header.layout == PngLayout::Index2 ||
                         header.layout == PngLayout::Index4 || header.layout == PngLayout::Index8;
    if (!DecodeBudgetAllows(DibBytes(header.width, header.height, bits, indexed ? header.paletteCount : 0) +
                            header.rowBytes))
        return {};
    job.Start(header.height);
    ImageBlock image = NewDib(header.width, header.height, bits, indexed ? header.paletteCount : 0);
    if (!image) return {}; // NewDib gave the reason
    RgbQuad* table = image.ColorTable();
    if (indexed) {
        std::copy(header.palette, header.palette + header.paletteCount, table);
    } else if (bits == 8) {
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            table[i] = {v, v, v, 0};
        }
    }
    image.Header()->biXPelsPerMeter = header.xPelsPerMeter;
    image.Header()->biYPelsPerMeter = header.yPelsPerMeter;
    std::vector<std::uint8_t> row;
    try {
        row.resize(header.rowBytes);
    } catch (const std::bad_alloc&) {
        SetError("out of memory");
        return {};
    }
    // libpng takes picture data 8 KiB at a time and fails on a piece it cannot have whole; small
    // pieces let the rows before the cut come out.
    if (partial) png_set_compression_buffer_size(r.png, 512);
    int rowsDone = 0;
    if (!ReadPngRows(&r, &header, &image, row.data(), &job, &rowsDone)) {
        // Only the rows libpng finished count: the one it stopped in may be half filtered.
        if (!partial || rowsDone == 0) {
            SetError(r.failure.reason);
            return {};
        }
        NoteDamaged();
        FillMissingRows(image, rowsDone);
    }
    return image;
}

bool PngEncode(const ImageBlock& image, std::vector<std::uint8_t>& out, KitJob& job)
{
    if (!image || image.size() < sizeof(BitmapInfoHeader)) {
        SetError("no picture");
        return false;
    }
    if (!BlockMatchesHeader(image, "PNG")) return false;
    const int bits = image.BitCount();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        SetError("PNG cannot store " + std::to_string(bits) + "-bit pictures");
        return false;
    }
    std::vector<std::uint8_t> row;
    try {
        row.resize(static_cast<std::size_t>(image.Width()) * 3);
    } catch (const std::bad_alloc&) {
        SetError("out of memory");
        return false;
    }
    job.Start(image.Height());
    const std::size_t base = out.size();
    bool ok;
    {
        PngWriter w;
        ok = WritePng(&w, &image, &out, row.data(), &job);
        if (!ok) SetError(w.failure.reason);
    }
    if (!ok) out.resize(base);
    return ok;
}

} // namespace kit
