/*
 * Integer arithmetic turns balance settings into channel offsets.
 */
#include "adjust/colour_balance.h"

RgbOffsets RgbBalanceOffsets(int r, int g, int b, bool keepLuminance)
{
    if (!keepLuminance) return {r, g, b};
    return {r - (g + b) / 2, g - (r + b) / 2, b - (r + g) / 2};
}

RgbOffsets YuvOffsets(int y, int u, int v)
{
    // With only v = 10: 11, -5 and 0, cut toward zero.
    return {(1000 * y + 1140 * v) / 1000, (1000 * y - 396 * u - 581 * v) / 1000, (1000 * y + 2029 * u) / 1000};
}
