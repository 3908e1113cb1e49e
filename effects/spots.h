#pragma once
// Spot filters on a 24-bit picture, in place: the picture's centre keeps its look inside a circle
// and the effect grows across a ring to its full strength outside. diameter 3..7 sets the circle
// (radius diameter/16 of the shorter side, the ring out to 1.6 times that), strength 1..5.
// Other depths are left as they are. Progress: one step per row (soft spot: two); rows in
// parallel except for the soft spot's in-place smoothing.

#include <cstdint>

#include "base/Progress.h"
#include "core/TMDIB.h"

// The circle and ring for a w x h picture: inside d <= inner2, ring inner2 < d < outer2, outside
// d >= outer2, with d = (x - cx)^2 + (r - cy)^2 and r the stored row.
struct SpotGeometry {
    std::int64_t inner2 = 0;
    std::int64_t outer2 = 0;
    int cx = 0;
    int cy = 0;
    std::int64_t Distance2(int x, int r) const
    {
        return std::int64_t{x - cx} * (x - cx) + std::int64_t{r - cy} * (r - cy);
    }
};
SpotGeometry SpotRing(int width, int height, int diameter);

// Brightens towards white: + strength * 20 outside, rising across the ring.
void WhiteSpot(TMDIB& picture, int diameter, int strength, Progress& progress = NoProgress());

// Like WhiteSpot with a random amount e * 20 per pixel, e drawn in 0..2 * strength - 1 (the same
// for the three bytes of a pixel); the same seed gives the same picture.
void DustSpot(TMDIB& picture, int diameter, int strength, std::uint64_t seed, Progress& progress = NoProgress());

// Soft focus outside the circle: the picture smoothed in place with radius strength, blended
// across the ring with the unsmoothed picture. False (picture untouched) when memory runs out.
bool SoftSpot(TMDIB& picture, int diameter, int strength, Progress& progress = NoProgress());

// The soft spot's smoothing alone: rows from the top, pixels left to right, each channel replaced
// by the weighted mean of its neighbours within radius pixels (itself twice, its row and column
// once, the others half, halved as integers), so smoothed pixels above and to the left feed the
// next ones. One step per row.
void SoftSpotSmooth(TMDIB& picture, int radius, Progress& progress = NoProgress());
