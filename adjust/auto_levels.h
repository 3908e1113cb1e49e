#pragma once
// The automatic level detection of the one-click corrections and the
// histogram window.

#include <array>
#include <cstdint>

#include "core/histograms.h"

struct Levels {
    int low = 0, high = 255;
};
// The input range to stretch: the first level whose running sum passes clip thousandths of the
// pixels, and the first that passes 1000 - clip thousandths; 0..255 when the range is empty.
Levels DetectLevels(const std::array<std::uint32_t, 256>& histogram, std::int64_t pixelCount, int clip);

// The histogram window's gamma from the CENTER marker (label left, bar left and width in pixels).
int MarkerGamma(int labelLeft, int barLeft, int barWidth);
