#pragma once
// Shared by the fuzz targets: what every decoded block must satisfy, and a cheap consumer that
// walks it the way the program's own operations do, so a block that is accepted but malformed is
// caught here rather than in a later command. A broken promise aborts, which libFuzzer and the
// corpus replay both report like a crash.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "base/parallel.h"
#include "imagekit/ImageBlock.h"
#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"

namespace fuzz {

inline void Require(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
inline bool ValidUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80                 ? 1
                        : c >= 0xC2 && c <= 0xDF ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
        if (n == 0 || i + n > s.size()) return false;
        unsigned cp = n == 1 ? c : c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        const unsigned min = n == 1 ? 0 : n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

// Above this area the codec targets only probe, as OSS-Fuzz's image targets skip large pictures:
// decoding them takes the same paths for much longer. fuzz_load decodes them but checks no pixels.
inline constexpr std::int64_t kCheckArea = 4'000'000;

inline bool IsPaletteDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8;
}

// A block from a decoder: a header the rest of the kit can walk, a table that covers every index
// (the decoders clamp indexes to it), and a conversion to 24 bits that succeeds. The pixel walks
// are skipped on large pictures: the decoders take the same paths there, only for longer.
inline void CheckBlock(const ImageBlock& image)
{
    SetThreadLimit(1); // libFuzzer runs one process per core itself
    Require(image.size() >= sizeof(BitmapInfoHeader), "block smaller than its header");
    Require(kit::UsableBlock(image), "decoded block fails the kit's own block check");
    const int bits = image.BitCount();
    const int colors = image.ColorCount();
    const int w = image.Width(), h = image.Height();
    if (IsPaletteDepth(bits)) {
        Require(colors >= 1 && colors <= (1 << bits), "colour table size does not fit the depth");
    } else {
        Require(bits == 16 || bits == 24 || bits == 32, "unexpected depth");
        Require(colors == 0, "true-colour block with a colour table");
    }
    if (std::int64_t{w} * h > kCheckArea) return;
    if (IsPaletteDepth(bits)) {
        const int perByte = 8 / bits, mask = (1 << bits) - 1;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* row = image.PictureRow(y);
            for (int x = 0; x < w; ++x) {
                const int index = (row[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & mask;
                if (index >= colors) Require(false, "pixel index beyond the colour table");
            }
        }
    }
    ImageBlock copy = ImgKitCopy(image, "", "");
    Require(static_cast<bool>(copy), "copy of a decoded block failed");
    const ImageBlock rgb = ImgKitConvertColor(std::move(copy), 24, 0, 0, "", "");
    Require(rgb && rgb.BitCount() == 24 && rgb.Width() == w && rgb.Height() == h,
            "conversion of a decoded block to 24 bits failed");
}

// After a decode: a refusal has a reason; a picture is checked, and the header probe must have
// announced it with the size and depth of the block (ImgKitFileType promises that depth).
inline void CheckDecoded(const ImageBlock& image, bool probed, const ImgKitFileInfo& info)
{
    if (!image) {
        Require(!ImgKitLastError().empty(), "refused without a reason");
        return;
    }
    CheckBlock(image);
    Require(probed, "the picture decodes but its header probe refuses it");
    if (info.width != image.Width() || info.height != image.Height())
        std::fprintf(stderr, "probe %d x %d, decoded %d x %d\n", info.width, info.height, image.Width(),
                     image.Height());
    Require(info.width == image.Width() && info.height == image.Height(), "probe and decoder disagree on the size");
    Require(info.bitCount == image.BitCount(), "probe and decoder disagree on the depth");
}

// One codec through its own entry points: probe, then decode, then the checks above.
template <class ProbeFn, class DecodeFn>
int FuzzCodec(const std::uint8_t* data, std::size_t size, ProbeFn probe, DecodeFn decode)
{
    const kit::Bytes bytes(data, size);
    ImgKitFileInfo info;
    const bool probed = probe(bytes, info);
    if (probed && std::int64_t{info.width} * info.height > kCheckArea) return 0;
    kit::SetError("");
    ImageBlock image;
    {
        kit::KitJob job("", "");
        image = decode(bytes, job);
    }
    CheckDecoded(image, probed, info);
    return 0;
}

} // namespace fuzz
