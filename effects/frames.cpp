/*
 * Each painter turns its settings into a fixed threshold, such as a band in pixels or an ellipse,
 * then hands EachRow a lambda that tests every pixel of a row against it. FadeOutFrame,
 * TranslucentFrame and WaveFrame measure their bands from the picture's width on all four sides,
 * so the top and bottom are as thick as the left and right. A lambda writes only the row it is
 * given and reads only values computed before the loop, which is what lets rows run in parallel
 * and in any order.
 */
#include "effects/frames.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/parallel.h"

namespace {

// Blue, green, red of a 0x00BBGGRR colour value, in the order of the bytes of a pixel.
struct PixelColour {
    int c[3];
};

PixelColour Components(std::uint32_t colour)
{
    // For example 0x00FF8000 gives {255, 128, 0}: blue 255, green 128, red 0.
    return {{static_cast<int>((colour >> 16) & 255), static_cast<int>((colour >> 8) & 255),
             static_cast<int>(colour & 255)}};
}

// Runs body(row pointer, stored row) over every row, top of the picture first.
template <class Body>
void EachRow(TMDIB& picture, Progress& progress, Body body)
{
    ParallelRows(picture.height, std::int64_t{picture.width} * 6, progress, [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            // i counts from the top and r from the bottom: with height 100, i = 0 is stored row
            // 99.
            const int r = picture.height - 1 - i;
            body(picture.MemoryRow(r), r);
        }
    });
}

int EdgeDistance(int x, int r, int w, int h)
{
    return std::min({x, w - x, r, h - r});
}

void Mix(std::uint8_t* p, const PixelColour& colour, int transparency)
{
    // transparency is the picture's weight out of 10: at 7, a byte of 200 mixed with 100 gives
    // (1400 + 300) / 10 = 170. The clamp matters only when transparency lies outside 0..10.
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<std::uint8_t>(
            std::clamp((transparency * p[c] + colour.c[c] * (10 - transparency)) / 10, 0, 255));
}

} // namespace

void FadeOutFrame(TMDIB& picture, int border, std::uint32_t colour, Progress& progress)
{
    // border must be at least 1 because it is a divisor in the fade below.
    if (picture.formatCode != DibFormat::Rgb24 || border < 1) return;
    const int w = picture.width, h = picture.height;
    const PixelColour col = Components(colour);
    const std::int64_t band = std::int64_t{border} * w / 100;
    EachRow(picture, progress, [&](std::uint8_t* p, int r) {
        for (int x = 0; x < w; ++x, p += 3) {
            const std::int64_t g = EdgeDistance(x, r, w, h);
            if (g > band) continue;
            // k is the picture's share in per cent, 0 at the edge. With border 10 and w 200 the
            // band is 20, so g = 5 gives k = 25 and g = 20 gives k = 100, which leaves the pixel
            // as it was. As g never exceeds band here, k stays within 100.
            const std::int64_t k = g * 10000 / border / w;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(
                    std::clamp<std::int64_t>((k * p[c] + col.c[c] * (100 - k)) / 100, 0, 255));
        }
    });
}

void TranslucentFrame(TMDIB& picture, int border, int transparency, std::uint32_t colour, Progress& progress)
{
    if (picture.formatCode != DibFormat::Rgb24) return;
    const int w = picture.width, h = picture.height;
    const PixelColour col = Components(colour);
    // Half per cents: border 4 on a width of 300 gives 4 * 300 * 5 / 1000 = 6 pixels.
    const std::int64_t band = std::int64_t{border} * w * 5 / 1000;
    EachRow(picture, progress, [&](std::uint8_t* p, int r) {
        for (int x = 0; x < w; ++x, p += 3)
            if (EdgeDistance(x, r, w, h) <= band) Mix(p, col, transparency);
    });
}

void EllipseFrame(TMDIB& picture, int border, int transparency, std::uint32_t colour, Progress& progress)
{
    if (picture.formatCode != DibFormat::Rgb24 || picture.width <= 0) return;
    const int w = picture.width, h = picture.height;
    const PixelColour col = Components(colour);
    // q scales horizontal distances to vertical ones, so the ellipse can be tested as a circle of
    // radius b. With w 200, h 100 and border 20, q is 0.5 and b is 40, so on the centre row the
    // mixing starts 80 columns from the centre.
    const double q = static_cast<double>(h) / w;
    const double b = (100 - border) * (h * 0.5) * 0.01;
    const double b2 = b * b;
    const double q2 = q * q;
    EachRow(picture, progress, [&](std::uint8_t* p, int r) {
        const double dy = h / 2 - r;
        const double dy2 = dy * dy;
        for (int x = 0; x < w; ++x, p += 3) {
            const double dx = w / 2 - x;
            // The strict comparison means that a pixel exactly on the outline is mixed too.
            if (b2 > q2 * dx * dx + dy2) continue;
            Mix(p, col, transparency);
        }
    });
}

void WaveFrame(TMDIB& picture, int border, int wavelength, std::uint32_t colour, Progress& progress)
{
    if (picture.formatCode != DibFormat::Rgb24 || wavelength < 1) return;
    const int w = picture.width, h = picture.height;
    const PixelColour col = Components(colour);
    // wl is both the height of the wave in pixels and the divisor of its angle, so a larger value
    // gives deeper and longer waves; 0 would divide by zero.
    const double wl = wavelength;
    // The column wave depends on the byte, not the pixel: each byte of a pixel has its own phase.
    std::vector<double> columnWave(static_cast<std::size_t>(w) * 3);
    for (std::size_t j = 0; j < columnWave.size(); ++j)
        columnWave[j] = wl * std::sin((static_cast<double>(j) / 3.0) / wl);
    const std::int64_t band = std::int64_t{border} * 5 * w / 1000;
    EachRow(picture, progress, [&](std::uint8_t* p, int r) {
        const double rowWave = wl * std::sin(static_cast<double>(r) / wl);
        for (int j = 0; j < w * 3; ++j) {
            const int x = j / 3;
            const double sc = columnWave[static_cast<std::size_t>(j)];
            // The same rowWave is added to the distances from both sides, so the left and right
            // bands thin and thicken together. With band 6 and rowWave 2.5, x = 4 gives 6 and is
            // painted, x = 5 gives 7 and is not.
            const auto a = static_cast<std::int64_t>(x + rowWave);
            const auto b = static_cast<std::int64_t>((w - x) + rowWave);
            const auto c = static_cast<std::int64_t>(r + sc);
            const auto d = static_cast<std::int64_t>((h - r) + sc);
            if (std::min({a, b, c, d}) <= band) p[j] = static_cast<std::uint8_t>(col.c[j % 3]);
        }
    });
}

void ThreeDFrame(TMDIB& picture, int width, int strength, Progress& progress)
{
    if (picture.formatCode != DibFormat::Rgb24) return;
    const int w = picture.width, h = picture.height, n = width;
    // Strength 10 gives light 215 and dark 105; at strength 5 both are 160.
    const auto light = static_cast<std::uint8_t>(std::clamp(105 + 11 * strength, 0, 255));
    const auto dark = static_cast<std::uint8_t>(std::clamp(215 - 11 * strength, 0, 255));
    EachRow(picture, progress, [&](std::uint8_t* p, int r) {
        // Tested before the bottom band, so rows that belong to both in a low picture are drawn as
        // top. In the third row from the top of a picture 100 wide, columns 97 to 99 are dark and
        // the rest light.
        if (r >= h - 1 - n) { // top band
            for (int x = 0; x < w; ++x)
                std::fill_n(p + 3 * x, 3, x <= h - 1 - r ? light : w - x <= h - r ? dark : light);
        } else if (r <= n) { // bottom band
            for (int x = 0; x < w; ++x) std::fill_n(p + 3 * x, 3, r >= w - 1 - x ? dark : r >= x ? light : dark);
        } else { // between the bands only the left and right bands change
            for (int x = 0; x < w && x <= n; ++x) std::fill_n(p + 3 * x, 3, light);
            // The max keeps this loop off the light columns in a narrow picture: with w 6 and n 3
            // it starts at 4, not 1.
            for (int x = std::max(n + 1, w - 2 - n); x < w; ++x) std::fill_n(p + 3 * x, 3, dark);
        }
    });
}
