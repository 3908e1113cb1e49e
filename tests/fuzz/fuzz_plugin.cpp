// Fuzz target: the check of an import plug-in's answer (the header block with its colour table
// and the pixel block GetPicture hands back). The input is split into the two blocks, each copied
// into a heap block of exactly its size, so that reading past what the plug-in gave is caught. An
// accepted answer must be a block the kit can walk, of the header's size and depth, its table and
// rows copied from the plug-in's; a refused one must say why.
//
// Layout: 2 bytes little-endian, the header block's length (cut to what follows); 1 byte, what
// GetPictureInfo announced (0: not asked, 1: the header's own size, else a size one pixel off);
// then the header block, then the pixel block.

#include <algorithm>
#include <cstring>
#include <memory>

#include "services/spi_loader.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::unique_ptr<std::uint8_t[]> Exact(const std::uint8_t* from, std::size_t n)
{
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[std::max<std::size_t>(n, 1)]);
    if (n) std::memcpy(block.get(), from, n);
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    SetThreadLimit(1);
    if (size < 3) return 0;
    const std::size_t infoSize = std::min<std::size_t>(data[0] | (data[1] << 8), size - 3);
    const int announce = data[2];
    const std::size_t bitsSize = size - 3 - infoSize;
    const auto info = Exact(data + 3, infoSize);
    const auto bits = Exact(data + 3 + infoSize, bitsSize);

    BitmapInfoHeader h{};
    if (infoSize >= sizeof h) std::memcpy(&h, info.get(), sizeof h);
    int expectWidth = 0, expectHeight = 0;
    if (announce == 1) expectWidth = h.biWidth, expectHeight = h.biHeight;
    else if (announce > 1) { // wraps rather than overflows: the answer is outside input
        expectWidth = static_cast<int>(static_cast<unsigned>(h.biWidth) + (announce & 1u));
        expectHeight = static_cast<int>(static_cast<unsigned>(h.biHeight) + (announce & 2u ? 1u : 0u));
    }

    const ImageBlock out = DibFromPluginBlocks(infoSize ? info.get() : nullptr, infoSize,
                                               bitsSize ? bits.get() : nullptr, bitsSize, expectWidth, expectHeight);
    if (!out) {
        Require(!PluginLastError().empty(), "refused without a reason");
        return 0;
    }
    Require(expectWidth == 0 || (out.Width() == expectWidth && out.Height() == expectHeight),
            "accepted a picture of another size than announced");
    Require(out.Width() == h.biWidth && out.Height() == h.biHeight && out.BitCount() == h.biBitCount,
            "the copy has another size or depth than the plug-in's header");
    const std::int64_t stride = DibStride(h.biWidth, h.biBitCount);
    Require(stride * h.biHeight <= static_cast<std::int64_t>(bitsSize), "accepted fewer pixel bytes than needed");
    if (h.biBitCount <= 8) {
        const std::int64_t entries = h.biClrUsed ? h.biClrUsed : std::int64_t{1} << h.biBitCount;
        Require(h.biSize + entries * 4 <= static_cast<std::int64_t>(infoSize),
                "accepted a colour table past the header block");
        const std::uint8_t* table = info.get() + h.biSize;
        for (std::int64_t i = 0; i < entries; ++i) {
            const RgbQuad& q = out.ColorTable()[i];
            Require(q.rgbBlue == table[4 * i] && q.rgbGreen == table[4 * i + 1] && q.rgbRed == table[4 * i + 2],
                    "colour table not copied");
        }
    }
    if (std::int64_t{out.Width()} * out.Height() > fuzz::kCheckArea) return 0;
    Require(std::memcmp(out.Bits(), bits.get(), static_cast<std::size_t>(stride * h.biHeight)) == 0,
            "pixel rows not copied");
    fuzz::CheckBlock(out);
    return 0;
}
