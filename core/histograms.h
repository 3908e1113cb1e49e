#pragma once
// Histograms of a picture: the image window keeps them for the histogram windows and the one-click
// corrections.

#include <array>
#include <cstdint>

#include "imagekit/ImageBlock.h"

struct Histograms {
    std::array<std::uint32_t, 256> red{}, green{}, blue{}, brightness{};
    std::int64_t pixelCount = 0;
    // channel 0 brightness, 1 red, 2 green, 3 blue
    const std::array<std::uint32_t, 256>& Channel(int channel) const;
};

// Counts every pixel's red, green, blue and (R + G + B) / 3; palette pictures through their table.
Histograms ComputeHistograms(const ImageBlock& image);
