/*
 * Creates a picture block of one of five depths, chosen by kind, and fills any colour table with
 * an even grey ramp; an unknown kind or a failed allocation gives an empty block.
 */
#include "core/dib_create.h"

#include "imagekit/imgkit.h"

ImageBlock CreateBlankDib(int width, int height, int kind)
{
    static constexpr int kBits[] = {1, 4, 8, 24, 32};
    if (kind < 0 || kind > 4) {
        ImgKitSetLastError("unknown picture kind");
        return {};
    }
    const int bits = kBits[kind];
    ImageBlock block = NewDib(width, height, bits, 0);
    if (!block) return block;
    const int n = block.ColorCount();
    RgbQuad* table = block.ColorTable();
    for (int i = 0; i < n; ++i) {
        // Runs from black to white: 16 entries rise in steps of 17. The test on n avoids dividing
        // by zero for a single entry.
        const auto v = static_cast<std::uint8_t>(n > 1 ? i * 255 / (n - 1) : 0);
        table[i] = {v, v, v, 0};
    }
    return block;
}
