#include "adjust/auto_levels.h"

#include <cmath>

Levels DetectLevels(const std::array<std::uint32_t, 256>& histogram, std::int64_t pixelCount, int clip)
{
    const double lowThreshold = static_cast<double>(pixelCount) * clip * 0.001;
    const double highThreshold = static_cast<double>(pixelCount) * (1000 - clip) * 0.001;
    int low = -1, high = -1;
    std::int64_t sum = 0;
    for (int i = 0; i < 256; ++i) {
        sum += histogram[static_cast<std::size_t>(i)];
        // Both ends may fall on one level: a picture of one tone then keeps its full range
        // instead of being stretched to black.
        if (sum > lowThreshold && low < 0) low = i;
        if (sum > highThreshold && high < 0) high = i;
    }
    if (low < 0) low = 0;
    if (high < 0) high = 255;
    if (low >= high) return {0, 255};
    return {low, high};
}

int MarkerGamma(int labelLeft, int barLeft, int barWidth)
{
    return static_cast<int>(
        std::trunc(std::log(static_cast<double>(labelLeft - barLeft + 20) / barWidth) / std::log(0.5) * 100));
}
