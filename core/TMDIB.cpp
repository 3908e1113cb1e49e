/*
 * Finds a packed DIB's header, colour table and pixel rows once, in the constructor, and answers
 * pixel and palette queries from those stored pointers. Memory row 0 is the first stored row,
 * right after the colour table; SampleBilinear counts y from the top and flips it, while
 * GetPixelColor counts in memory order. PaletteEntryCount also records whether the header is the
 * 12-byte kind, so it has to run before anything that depends on coreHeader.
 */
#include "core/TMDIB.h"

#include <cstddef>
#include <cstring>

#include "core/tmdib_pvt.h"

namespace {

template <typename T>
T ReadAt(const void* base, std::size_t offset)
{
    // Copying the bytes lets a field be read at an offset that is not aligned for T.
    T v;
    std::memcpy(&v, static_cast<const std::uint8_t*>(base) + offset, sizeof v);
    return v;
}

DibFormat FormatCode(int bitCount)
{
    switch (bitCount) {
    case 1: return DibFormat::Index1;
    case 4: return DibFormat::Index4;
    case 8: return DibFormat::Index8;
    case 24: return DibFormat::Rgb24;
    default: return DibFormat::Other;
    }
}

std::uint16_t DefaultEntries(int bitCount)
{
    return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
}

// Floor of v / 1000 (C++ division truncates toward zero).
int FloorThousandths(int v)
{
    // Adding 999 before dividing rounds negatives away from zero: -1 gives -1, -1000 gives -1 and
    // -1001 gives -2.
    return v >= 0 ? v / 1000 : -((-v + 999) / 1000);
}

} // namespace

TMDIB::TMDIB(ImageBlock& image) : handle(&image)
{
    // An empty block leaves header, bits and the sizes at their null and zero defaults.
    if (!image) return;
    header = image.Header();
    auto* base = reinterpret_cast<std::uint8_t*>(image.data());
    // Must come before the test below, because this call is what sets coreHeader.
    const int entries = PaletteEntryCount(header);
    int bitCount = 0;
    if (coreHeader) {
        // BITMAPCOREHEADER: 16-bit width and height, three-byte colour-table entries.
        width = ReadAt<std::uint16_t>(base, 4);
        height = ReadAt<std::uint16_t>(base, 6);
        bitCount = ReadAt<std::uint16_t>(base, 10);
        colorTableSize = entries * 3;
    } else {
        width = header->biWidth;
        height = header->biHeight;
        bitCount = header->biBitCount;
        colorTableSize = entries * 4;
    }
    pixelCount = static_cast<int>(static_cast<std::int64_t>(width) * height);
    formatCode = FormatCode(bitCount);
    stride = static_cast<int>(DibStride(width, bitCount));
    const int packedSize = static_cast<int>(static_cast<std::int64_t>(stride) * height);
    // A core header has no image size field and an info header may hold 0 there, so both cases use
    // stride times height.
    imageSize = coreHeader || header->biSizeImage == 0 ? packedSize : static_cast<int>(header->biSizeImage);
    std::uint8_t* table = base + header->biSize;
    colorTable = reinterpret_cast<RgbQuad*>(table);
    bits = table + colorTableSize;
    topRow = bits + imageSize - stride;
}

std::uint16_t TMDIB::PaletteEntryCount(const void* headerAddress)
{
    if (!headerAddress) return 0;
    if (ReadAt<std::uint32_t>(headerAddress, 0) == 12) {
        coreHeader = true;
        return DefaultEntries(ReadAt<std::uint16_t>(headerAddress, 10));
    }
    const auto clrUsed = ReadAt<std::uint32_t>(headerAddress, offsetof(BitmapInfoHeader, biClrUsed));
    if (clrUsed != 0) return static_cast<std::uint16_t>(clrUsed & 0xFFFF);
    return DefaultEntries(ReadAt<std::uint16_t>(headerAddress, offsetof(BitmapInfoHeader, biBitCount)));
}

std::vector<RgbQuad> TMDIB::CreateLogicalPalette(const void* headerAddress) const
{
    // The entries are read as four bytes each from offset 40, which fits neither a core header nor
    // a longer one.
    if (!headerAddress || ReadAt<std::uint32_t>(headerAddress, 0) != 40) return {};
    BitmapInfoHeader h;
    std::memcpy(&h, headerAddress, sizeof h);
    const int n = DibColorCount(h.biBitCount, h.biClrUsed);
    std::vector<RgbQuad> palette;
    if (n != 0) {
        const auto* table = static_cast<const std::uint8_t*>(headerAddress) + sizeof h;
        palette.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const std::uint8_t* e = table + 4 * i;
            palette[static_cast<std::size_t>(i)] = {e[0], e[1], e[2], 0};
        }
    } else if (h.biBitCount == 24) {
        palette.resize(256);
        // Red changes fastest, then green, then blue. Entry 75 has red 32 * 3 = 96, green 32 * 1 =
        // 32 and blue 64 * 1 = 64.
        for (int i = 0; i < 256; ++i) {
            const auto red = static_cast<std::uint8_t>(32 * (i % 8));
            const auto green = static_cast<std::uint8_t>(32 * ((i / 8) % 8));
            const auto blue = static_cast<std::uint8_t>(64 * (i / 64));
            palette[static_cast<std::size_t>(i)] = {blue, green, red, 0};
        }
    }
    return palette;
}

bool TMDIB::GetPixelColor(int index, int& red, int& green, int& blue) const
{
    red = green = blue = 0;
    // The bound on pixelCount also keeps a zero width away from the division below, since
    // pixelCount is then 0.
    if (!tmdib::HasColorTable(*this) || index < 0 || index >= pixelCount) return false;
    const int x = index % width;
    const std::uint8_t* row = MemoryRow(index / width);
    int entry = 0;
    switch (formatCode) {
    // The leftmost pixel sits in the highest bit: column 10 is bit 5 of byte 1.
    case DibFormat::Index1: entry = (row[x / 8] >> (7 - x % 8)) & 1; break;
    case DibFormat::Index4: entry = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F; break;
    default: entry = row[x]; break;
    }
    // An index past a short table reads as black rather than as bytes beyond it.
    const int entryBytes = tmdib::TableEntryBytes(*this);
    if (entry >= colorTableSize / entryBytes) return true;
    const std::uint8_t* e = reinterpret_cast<const std::uint8_t*>(colorTable) + entry * entryBytes;
    blue = e[0];
    green = e[1];
    red = e[2];
    return true;
}

bool TMDIB::SampleBilinear(int x, int y, int& red, int& green, int& blue) const
{
    // Down to -999 the sample still touches column or row 0, so it blends with the background
    // instead of being refused. The 64-bit products keep large sizes from overflowing.
    if (formatCode != DibFormat::Rgb24 || x < -999 || y < -999 || x >= static_cast<std::int64_t>(width) * 1000 ||
        y >= static_cast<std::int64_t>(height) * 1000) {
        red = backRed;
        green = backGreen;
        blue = backBlue;
        return true;
    }
    const int x0 = FloorThousandths(x), y0 = FloorThousandths(y);
    const int fx = x - 1000 * x0, fy = y - 1000 * y0;

    struct Colour {
        int c[3]; // red, green, blue
    };
    auto at = [&](int px, int py) -> Colour {
        // Neighbours beyond the edge count as background, which fades the border; the row is
        // flipped because y runs from the top.
        if (px < 0 || px > width - 1 || py < 0 || py > height - 1) return {{backRed, backGreen, backBlue}};
        const std::uint8_t* p = MemoryRow(height - 1 - py) + px * 3;
        return {{p[2], p[1], p[0]}};
    };

    Colour result = at(x0, y0);
    // Each case reads just the neighbours with a nonzero weight. With fy = 250, going from 100 to
    // 200 gives 100 + 250 * 100 / 1000 = 125.
    if (fx == 0 && fy != 0) {
        const Colour below = at(x0, y0 + 1);
        for (int k = 0; k < 3; ++k) result.c[k] += fy * (below.c[k] - result.c[k]) / 1000;
    } else if (fx != 0 && fy == 0) {
        const Colour right = at(x0 + 1, y0);
        for (int k = 0; k < 3; ++k) result.c[k] += fx * (right.c[k] - result.c[k]) / 1000;
    } else if (fx != 0 && fy != 0) {
        const Colour tl = result, tr = at(x0 + 1, y0), bl = at(x0, y0 + 1), br = at(x0 + 1, y0 + 1);
        for (int k = 0; k < 3; ++k) {
            // Blends along x in both rows first, then along y between the two results; each
            // division truncates, so the order can affect the last digit.
            const int top = tl.c[k] + fx * (tr.c[k] - tl.c[k]) / 1000;
            const int bottom = bl.c[k] + fx * (br.c[k] - bl.c[k]) / 1000;
            result.c[k] = top + fy * (bottom - top) / 1000;
        }
    }
    red = result.c[0];
    green = result.c[1];
    blue = result.c[2];
    return false;
}
