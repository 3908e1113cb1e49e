/*
 * Converts lengths and positions between picture and display, either by one of the seven fixed
 * steps or by a ZoomScale fraction. Scales come from StepScale, FitScale or DeviceRatioScale, may
 * pass through LogicalScale, and are applied by ScaledLength and UnscaledLength. The functions
 * share no state, and the fraction arithmetic multiplies in 64 bits before it divides.
 */
#include "services/zoom_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

// Step 2 and any step outside the table, kFitStep included, return the length unchanged.
int ZoomLength(int length, int step)
{
    switch (step) {
    case 0: return length * 2;
    case 1: return length * 3 / 2;
    case 3: return length * 3 / 4;
    case 4: return length / 2;
    case 5: return length / 3;
    case 6: return length / 4;
    default: return length;
    }
}

// Equals ZoomLength(100, step), which is why ZoomPercent can return the same number.
int MarkerSide(int step)
{
    constexpr int kSides[kZoomSteps] = {200, 150, 100, 75, 50, 33, 25};
    return step >= 0 && step < kZoomSteps ? kSides[step] : 100;
}

int ZoomPercent(int step)
{
    return MarkerSide(step);
}

// Truncation makes the way back inexact: at step 5, 100 picture pixels show as 33, which convert
// back to 99.
int DisplayToPicture(int position, int step)
{
    switch (step) {
    case 0: return position / 2;
    case 1: return position * 2 / 3;
    case 3: return position * 4 / 3;
    case 4: return position * 2;
    case 5: return position * 3;
    case 6: return position * 4;
    default: return position;
    }
}

PreviewSize ThumbnailSize(int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    // A sliver of a picture still gets a preview one pixel across.
    if (height < width) return {kPreviewSide, std::max(1, height * kPreviewSide / width)};
    // Squares come here too. 200 x 300 gives 200 * 200 / 300 = 133 by 200.
    return {std::max(1, width * kPreviewSide / height), kPreviewSide};
}

int ClampMarkerDelta(int start, int side, int delta, int length)
{
    if (start + delta < 0) delta = -start;
    if (start + side + delta >= length) delta = length - side - start;
    return delta;
}

ZoomScale StepScale(int step)
{
    constexpr ZoomScale kScales[kZoomSteps] = {{2, 1}, {3, 2}, {1, 1}, {3, 4}, {1, 2}, {1, 3}, {1, 4}};
    return step >= 0 && step < kZoomSteps ? kScales[step] : ZoomScale{};
}

// The fraction is not reduced: 4000 x 3000 in a room of 800 x 700 gives 800/4000, so the limiting
// side fills its room exactly.
ZoomScale FitScale(int width, int height, int roomWidth, int roomHeight)
{
    if (width <= 0 || height <= 0) return {};
    roomWidth = std::max(1, roomWidth);
    roomHeight = std::max(1, roomHeight);
    // roomWidth / width <= roomHeight / height, compared without division.
    if (std::int64_t{roomWidth} * height <= std::int64_t{roomHeight} * width) return {roomWidth, width};
    return {roomHeight, height};
}

ZoomScale DeviceRatioScale(double ratio)
{
    constexpr int kParts = 120; // halves, thirds, quarters, fifths, sixths and eighths are exact
    // 1.25 becomes 150 parts, reduced to 5/4. The lower limit keeps the numerator positive, as
    // LogicalScale needs it for a divisor.
    const int num = std::clamp(static_cast<int>(std::lround(ratio * kParts)), 1, 16 * kParts);
    const int common = std::gcd(num, kParts);
    return {num / common, kParts / common};
}

// Divides shown by the ratio: 1/1 on a 3/2 display gives 2/3.
ZoomScale LogicalScale(ZoomScale shown, ZoomScale deviceRatio)
{
    if (shown.den <= 0 || deviceRatio.num <= 0) return shown;
    const std::int64_t num = std::int64_t{shown.num} * deviceRatio.den;
    const std::int64_t den = std::int64_t{shown.den} * deviceRatio.num;
    const std::int64_t common = std::gcd(num, den);
    return {static_cast<int>(num / common), static_cast<int>(den / common)};
}

// Cross-multiplied, which is right only while both denominators are positive.
bool ScaleBelow(ZoomScale a, ZoomScale b)
{
    return std::int64_t{a.num} * b.den < std::int64_t{b.num} * a.den;
}

int ScaledLength(int length, ZoomScale scale)
{
    if (scale.den <= 0) return length;
    return static_cast<int>(std::int64_t{length} * scale.num / scale.den);
}

int UnscaledLength(int position, ZoomScale scale)
{
    if (scale.num <= 0) return position;
    return static_cast<int>(std::int64_t{position} * scale.den / scale.num);
}

int ScalePercent(ZoomScale scale)
{
    if (scale.den <= 0) return 100;
    return std::max(1, static_cast<int>(std::int64_t{scale.num} * 100 / scale.den));
}
