/*
 * Computes integer RGB offsets from slider-style values and hands them to the kit.
 */
#include "adjust/colour_balance.h"
#include "base/translate_noop.h"

#include "imagekit/imgkit.h"

// With keepLuminance, (30, 0, 0) becomes (30, -15, -15), which sums to zero.
RgbOffsets RgbBalanceOffsets(int r, int g, int b, bool keepLuminance)
{
    if (!keepLuminance) return {r, g, b};
    return {r - (g + b) / 2, g - (r + b) / 2, b - (r + g) / 2};
}

// Division truncates toward zero: v = -30 alone gives red -34, green 17.
RgbOffsets YuvOffsets(int y, int u, int v)
{
    return {(1000 * y + 1140 * v) / 1000, (1000 * y - 396 * u - 581 * v) / 1000, (1000 * y + 2029 * u) / 1000};
}

bool ApplyRgbOffsets(ImageBlock& picture, const RgbOffsets& o, bool quiet)
{
    if (quiet) return ImgKitRGB(picture, "", "", o.r, o.g, o.b);
    return ImgKitRGB(picture, "Kumirona", QT_TRANSLATE_NOOP("Kit", "色調補正中"), o.r, o.g, o.b);
}
