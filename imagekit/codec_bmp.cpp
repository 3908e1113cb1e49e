// Our own BMP reader and writer. Every size, count and offset in a header is checked against the
// caps and the file before it is used; RLE escapes and runs are clipped to the picture.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "imagekit/kit_pvt.h"

namespace kit {
namespace {

constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void PutLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// One colour channel of a 16- or 32-bit pixel: (pixel & mask) >> shift gives 0..max.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    std::uint8_t Scale(std::uint32_t pixel) const
    {
        const std::uint64_t v = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    }
};

// A zero mask would mean a shift by 32 and a division by zero; a mask with holes has no meaning.
bool MakeChannel(std::uint32_t mask, int bits, Channel& c)
{
    if (mask == 0 || (bits == 16 && mask > 0xFFFF)) return false;
    const int shift = std::countr_zero(mask);
    const std::uint32_t v = mask >> shift;
    if ((v & (v + 1)) != 0) return false;
    c = {mask, shift, v};
    return true;
}

struct Layout {
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = kBiRgb;
    std::int32_t xPels = 0, yPels = 0;
    std::size_t tableOffset = 0;
    int tableEntries = 0;
    int entrySize = 4;
    std::size_t pixelOffset = 0;
    Channel red, green, blue;
    bool plain555 = false;  // 16 bits laid out as the kit's own 16-bit blocks
    bool plain8888 = false; // 32 bits already blue, green, red, x
    int outBits = 0;
};

bool Fail(const std::string& reason)
{
    SetError("BMP: " + reason);
    return false;
}

// Reads and checks everything in front of the pixel data. data may be only the file's beginning
// (a header probe): checks that need the pixel data are left to Decode.
bool ParseHeader(Bytes d, Layout& L)
{
    if (d.size() < 2 || d[0] != 'B' || d[1] != 'M') return Fail("not a BMP file");
    if (d.size() < 18) return Fail("the header is truncated");
    const std::uint32_t offBits = Le32(&d[10]);
    const std::uint32_t hsize = Le32(&d[14]);
    const bool core = hsize == 12;
    const bool v3 = hsize == 40 || hsize == 52 || hsize == 56 || hsize == 108 || hsize == 124;
    const bool os2 = !v3 && hsize >= 16 && hsize <= 64;
    if (!core && !v3 && !os2) return Fail("unknown header size " + std::to_string(hsize));
    if (d.size() < 14 + std::size_t{hsize}) return Fail("the header is truncated");
    const std::uint8_t* h = &d[14];

    std::int64_t w = 0, hgt = 0;
    unsigned planes = 0;
    std::uint32_t clrUsed = 0;
    if (core) {
        w = Le16(h + 4);
        hgt = Le16(h + 6);
        planes = Le16(h + 8);
        L.bits = Le16(h + 10);
        L.entrySize = 3;
    } else {
        w = static_cast<std::int32_t>(Le32(h + 4));
        hgt = static_cast<std::int32_t>(Le32(h + 8));
        planes = Le16(h + 12);
        L.bits = Le16(h + 14);
        if (hsize >= 20) L.compression = Le32(h + 16);
        if (hsize >= 28) L.xPels = static_cast<std::int32_t>(Le32(h + 24));
        if (hsize >= 32) L.yPels = static_cast<std::int32_t>(Le32(h + 28));
        if (hsize >= 36) clrUsed = Le32(h + 32);
    }
    L.topDown = hgt < 0;
    L.width = w;
    L.height = hgt < 0 ? -hgt : hgt; // 64 bits: INT_MIN becomes 2^31 and fails the caps
    if (!DibSizeAllowed(L.width, L.height))
        return Fail("picture size " + std::to_string(w) + " x " + std::to_string(hgt) + " is outside the limits");
    if (planes != 1) return Fail("planes must be 1, not " + std::to_string(planes));
    if (L.bits != 1 && L.bits != 4 && L.bits != 8 && L.bits != 16 && L.bits != 24 && L.bits != 32)
        return Fail("unsupported bit depth " + std::to_string(L.bits));

    const std::uint32_t c = L.compression;
    const bool bitfields = !os2 && (c == kBiBitfields || c == kBiAlphaBitfields);
    const bool ok = c == kBiRgb || (c == kBiRle8 && L.bits == 8) || (c == kBiRle4 && L.bits == 4) ||
                    (bitfields && (L.bits == 16 || L.bits == 32));
    if (!ok) return Fail("unsupported compression " + std::to_string(c) + " at " + std::to_string(L.bits) + " bits");

    std::size_t afterHeader = 14 + std::size_t{hsize};
    std::uint32_t masks[3] = {0, 0, 0};
    if (bitfields) {
        const std::uint8_t* m = h + 40;
        if (hsize == 40) { // the masks follow the header
            const std::size_t maskBytes = c == kBiAlphaBitfields ? 16 : 12;
            if (d.size() < afterHeader + maskBytes) return Fail("the bit-field masks are truncated");
            m = &d[afterHeader];
            afterHeader += maskBytes;
        }
        for (int i = 0; i < 3; ++i) masks[i] = Le32(m + 4 * i);
    } else if (L.bits == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (L.bits == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }
    if (L.bits == 16 || L.bits == 32) {
        if (!MakeChannel(masks[0], L.bits, L.red) || !MakeChannel(masks[1], L.bits, L.green) ||
            !MakeChannel(masks[2], L.bits, L.blue))
            return Fail("bad bit-field masks");
        L.plain555 = L.bits == 16 && masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F;
        L.plain8888 = L.bits == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
    }
    L.outBits = L.bits == 16 && !L.plain555 ? 24 : L.bits;

    if (offBits != 0 && offBits < afterHeader) return Fail("the pixel offset lies inside the header");
    std::size_t dataStart = afterHeader;
    if (L.bits <= 8) {
        // The table ends at the pixel offset (or the end of what we have). A stated count that does
        // not fit is a lie; the implied full table may be shorter in real files and is trimmed.
        const std::size_t limit = std::min<std::size_t>(offBits != 0 ? offBits : d.size(), d.size());
        const int maxEntries = 1 << L.bits;
        std::int64_t entries = clrUsed != 0 ? std::min<std::int64_t>(clrUsed, maxEntries) : maxEntries;
        const std::size_t room = limit > afterHeader ? limit - afterHeader : 0;
        if (static_cast<std::uint64_t>(entries) * L.entrySize > room) {
            if (clrUsed != 0) return Fail("the colour table runs past the pixel data");
            entries = static_cast<std::int64_t>(room / static_cast<std::size_t>(L.entrySize));
            if (entries < 1) return Fail("the colour table is missing");
        }
        L.tableOffset = afterHeader;
        L.tableEntries = static_cast<int>(entries);
        dataStart = afterHeader + static_cast<std::size_t>(entries) * L.entrySize;
    }
    L.pixelOffset = offBits != 0 ? offBits : dataStart;
    return true;
}

// RLE8 and RLE4. Whatever the stream asks, nothing is written outside the picture: runs stop at
// the row's end, a delta or end-of-line past the last row ends the decoding, pixels never reached
// keep index 0.
void DecodeRle(Bytes d, const Layout& L, ImageBlock& out, KitJob& job)
{
    const int w = static_cast<int>(L.width), h = static_cast<int>(L.height);
    const bool four = L.compression == kBiRle4;
    const std::uint8_t* p = d.data() + L.pixelOffset;
    const std::uint8_t* end = d.data() + d.size();
    std::int64_t x = 0, y = 0; // y counts file rows
    int stepped = 0;
    auto rowAt = [&](std::int64_t fileRow) {
        return out.MemoryRow(L.topDown ? h - 1 - static_cast<int>(fileRow) : static_cast<int>(fileRow));
    };
    auto put = [&](int v) {
        if (x < w && y < h) kit::PutIndex(rowAt(y), static_cast<int>(x), L.bits, v);
        ++x;
    };
    while (y < h && end - p >= 2) {
        const int count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            const int n = static_cast<int>(std::min<std::int64_t>(count, std::max<std::int64_t>(0, w - x)));
            for (int i = 0; i < n; ++i) put(four ? ((i & 1) ? value & 0xF : value >> 4) : value);
            x += count - n;
        } else if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta
            if (end - p < 2) break;
            x += p[0];
            y += p[1];
            p += 2;
        } else { // absolute run of value pixels, padded to a 16-bit boundary
            const std::int64_t bytes = four ? (value + 1) / 2 : value;
            const std::int64_t padded = (bytes + 1) & ~std::int64_t{1};
            const std::int64_t have = std::min<std::int64_t>(bytes, end - p);
            for (int i = 0; i < value; ++i) {
                const std::int64_t at = four ? i / 2 : i;
                if (at >= have) break;
                put(four ? ((i & 1) ? p[at] & 0xF : p[at] >> 4) : p[at]);
            }
            if (end - p < padded) break;
            p += padded;
        }
        const int done = static_cast<int>(std::min<std::int64_t>(y, h));
        if (done > stepped) {
            job.Step(done - stepped);
            stepped = done;
        }
    }
}

} // namespace

bool BmpProbe(Bytes data, ImgKitFileInfo& info)
{
    Layout L;
    if (!ParseHeader(data, L)) return false;
    info.format = "BMP";
    info.width = static_cast<int>(L.width);
    info.height = static_cast<int>(L.height);
    info.bitCount = L.outBits;
    return true;
}

ImageBlock BmpDecode(Bytes data, KitJob& job)
{
    Layout L;
    if (!ParseHeader(data, L)) return {};
    if (L.pixelOffset >= data.size()) {
        Fail("the pixel offset lies past the end of the file");
        return {};
    }
    const bool rle = L.compression == kBiRle8 || L.compression == kBiRle4;
    const std::int64_t stride = DibStride(L.width, L.bits);
    const std::int64_t lastRow = (L.width * L.bits + 7) / 8; // a writer may leave out the final padding
    if (!rle && static_cast<std::int64_t>(data.size() - L.pixelOffset) < (L.height - 1) * stride + lastRow) {
        Fail("the pixel data is shorter than the picture needs");
        return {};
    }
    const int w = static_cast<int>(L.width), h = static_cast<int>(L.height);
    if (!DecodeBudgetAllows(DibBytes(w, h, L.outBits, L.bits <= 8 ? L.tableEntries : 0))) return {};
    ImageBlock out = NewDib(w, h, L.outBits, L.bits <= 8 ? L.tableEntries : 0);
    if (!out) return {};
    BitmapInfoHeader* oh = out.Header();
    oh->biXPelsPerMeter = L.xPels;
    oh->biYPelsPerMeter = L.yPels;
    if (L.bits <= 8) {
        RgbQuad* table = out.ColorTable();
        for (int i = 0; i < L.tableEntries; ++i) {
            const std::uint8_t* e = &data[L.tableOffset + static_cast<std::size_t>(i) * L.entrySize];
            table[i] = {e[0], e[1], e[2], 0};
        }
    }
    job.Start(h);
    if (rle) {
        DecodeRle(data, L, out, job);
    } else {
        const std::size_t available = data.size() - L.pixelOffset;
        for (int i = 0; i < h; ++i) {
            const std::uint8_t* src = data.data() + L.pixelOffset + static_cast<std::size_t>(i) * stride;
            std::uint8_t* dst = out.MemoryRow(L.topDown ? h - 1 - i : i);
            if (L.outBits == L.bits && (L.bits != 32 || L.plain8888)) {
                const std::size_t left = available - static_cast<std::size_t>(i) * stride;
                std::memcpy(dst, src, std::min<std::size_t>(static_cast<std::size_t>(stride), left));
                if (L.bits == 16)
                    for (int x = 0; x < w; ++x) dst[2 * x + 1] &= 0x7F; // the unused top bit
            } else if (L.bits == 16) {
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t v = Le16(src + 2 * x);
                    dst[3 * x] = L.blue.Scale(v);
                    dst[3 * x + 1] = L.green.Scale(v);
                    dst[3 * x + 2] = L.red.Scale(v);
                }
            } else { // 32 bits with other masks, normalised to blue, green, red, 0
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t v = Le32(src + 4 * x);
                    dst[4 * x] = L.blue.Scale(v);
                    dst[4 * x + 1] = L.green.Scale(v);
                    dst[4 * x + 2] = L.red.Scale(v);
                    dst[4 * x + 3] = 0;
                }
            }
            job.Step();
        }
    }
    // An index past a short table would make every reader of the block look beyond the table.
    if (L.bits <= 8 && L.tableEntries < (1 << L.bits)) {
        for (int r = 0; r < h; ++r) {
            std::uint8_t* row = out.MemoryRow(r);
            for (int x = 0; x < w; ++x)
                if (kit::GetIndex(row, x, L.bits) >= L.tableEntries) kit::PutIndex(row, x, L.bits, 0);
        }
    }
    return out;
}

bool BmpEncode(const ImageBlock& image, std::vector<std::uint8_t>& out, KitJob& job)
{
    if (!image || image.size() < sizeof(BitmapInfoHeader)) {
        SetError("no picture");
        return false;
    }
    const BitmapInfoHeader& h = *image.Header();
    const int bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        SetError("BMP files are saved with 1, 4, 8 or 24 bits, not " + std::to_string(bits));
        return false;
    }
    if (!BlockMatchesHeader(image, "BMP")) return false;
    const std::uint64_t table = static_cast<std::uint64_t>(image.ColorCount()) * 4;
    const std::uint64_t pixels = static_cast<std::uint64_t>(image.Stride()) * static_cast<std::uint64_t>(h.biHeight);
    const std::uint64_t body = 40 + table + pixels;
    if (14 + body > 0xFFFFFFFFu) {
        SetError("the picture is too large for a BMP file");
        return false;
    }
    job.Start(1);
    const std::size_t start = out.size();
    out.resize(start + 14 + static_cast<std::size_t>(body));
    std::uint8_t* f = out.data() + start;
    f[0] = 'B';
    f[1] = 'M';
    PutLe32(f + 2, static_cast<std::uint32_t>(14 + body));
    PutLe32(f + 6, 0);
    PutLe32(f + 10, static_cast<std::uint32_t>(14 + 40 + table));
    std::memcpy(f + 14, image.data(), static_cast<std::size_t>(body));
    PutLe32(f + 14 + 20, static_cast<std::uint32_t>(pixels)); // biSizeImage
    job.Step();
    return true;
}

} // namespace kit
