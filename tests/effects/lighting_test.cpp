/*
 * Checks Lighting, which darkens or brightens a picture by squared distance from a centre, against
 * pixel values worked out by hand. Lit makes a flat grey picture and applies one lighting kind to
 * it, and the table then reads one pixel by stored row, counted from the bottom. Separate tests
 * cover a zero radius, a coloured picture and equal results on any thread count.
 */
#include <gtest/gtest.h>

#include "effects/lighting.h"
#include "tests/effects/effects_support.h"

namespace {

ImageBlock Lit(int w, int h, int value, int kind, int x, int y, int area)
{
    return Applied(MakeDib24(w, h, Gray(value)), [&](TMDIB& d) { Lighting(d, kind, x, y, area); });
}

} // namespace

// x, y and area are percentages, so x = 50 on a width of 7 puts the centre in column 3. px and r
// select the pixel to read.
struct LightCase {
    const char* name;
    int w, h, value, kind, x, y, area;
    int px, r, expected;
};
class LightingTable : public ::testing::TestWithParam<LightCase> {};
TEST_P(LightingTable, PixelOfAGreyPicture)
{
    const LightCase& c = GetParam();
    // The picture is flat, so the change depends on distance alone. For wrap_clamps, (0, 0) is 50
    // (squared) from (5, 5): ((100 - 5) * 510 / 10) / 10 = 484 is added to 100 and cut to 255.
    EXPECT_EQ(AtRow(Lit(c.w, c.h, c.value, c.kind, c.x, c.y, c.area), c.px, c.r), Gray(c.expected));
}
// Spotlight on 10 x 10 at the bottom-left corner, area 100: R = ((100 + 100) * 100 / 100) / 4 = 50.
// Wrap-around at the centre (5, 5), area 10: R = (200 * 10 / 100) / 4 = 5.
INSTANTIATE_TEST_SUITE_P(
    Lighting, LightingTable,
    ::testing::Values(LightCase{"spot_centre_unchanged", 10, 10, 200, 0, 0, 0, 100, 0, 0, 200},
                      LightCase{"spot_d1_truncates", 10, 10, 200, 0, 0, 0, 100, 1, 0, 198}, // 128 / 50 = 2
                      LightCase{"spot_d25", 10, 10, 200, 0, 0, 0, 100, 3, 4, 136},          // 25 * 128 / 50 = 64
                      LightCase{"spot_same_distance_in_x", 10, 10, 200, 0, 0, 0, 100, 5, 0, 136},
                      LightCase{"spot_far_corner_clamps", 10, 10, 200, 0, 0, 0, 100, 9, 9, 0}, // 162 * 128 / 50
                      LightCase{"y0_is_the_bottom_row", 10, 10, 200, 0, 50, 0, 100, 5, 0, 200},
                      LightCase{"y0_top_row_darker", 10, 10, 200, 0, 50, 0, 100, 5, 9, 0},       // 81 * 128 / 50
                      LightCase{"wrap_inside_unchanged", 10, 10, 100, 1, 50, 50, 10, 6, 5, 100}, // 2 * 1 <= 5
                      LightCase{"wrap_d4", 10, 10, 100, 1, 50, 50, 10, 7, 5, 115}, // ((8 - 5) * 510 / 10) / 10
                      LightCase{"wrap_d9", 10, 10, 100, 1, 50, 50, 10, 8, 5, 166}, // (13 * 510 / 10) / 10 = 66
                      LightCase{"wrap_clamps", 10, 10, 100, 1, 50, 50, 10, 0, 0, 255},
                      // 7 x 3: cx = 7 * 50 / 100 = 3, cy = 3 * 50 / 100 = 1; R = (58 * 100 / 100) / 4 = 14
                      LightCase{"centre_truncated", 7, 3, 200, 0, 50, 50, 100, 3, 1, 200},
                      LightCase{"centre_truncated_right", 7, 3, 200, 0, 50, 50, 100, 4, 1, 191}), // 128/14 = 9
    [](const auto& i) { return std::string(i.param.name); });

// The spotlight divides by R, so a radius of 0 must be caught before any pixel is computed.
TEST(Lighting, ZeroRadiusLeavesThePictureAlone)
{
    // (1 + 1) * 100 / 100 / 4 = 0: no lit radius for a one-pixel picture.
    for (int kind : {0, 1}) EXPECT_EQ(AtRow(Lit(1, 1, 77, kind, 50, 50, 100), 0, 0), Gray(77));
}

TEST(Lighting, ColoursChangeByTheSameAmount)
{
    // Three unequal channels show that the change is subtracted as an amount, not scaled: at (3,
    // 4) the squared distance is 9 + 16 = 25, which gives 64.
    ImageBlock src = MakeDib24(10, 10, Rgb{250, 100, 30});
    ImageBlock out = Applied(src, [](TMDIB& d) { Lighting(d, 0, 0, 0, 100); });
    EXPECT_EQ(AtRow(out, 3, 4), (Rgb{186, 36, 0})); // -64 each, clamped
}

TEST(Lighting, SameOnAnyThreadCount)
{
    ExpectSameOnAnyThreadCount([](TMDIB& d) { Lighting(d, 0, 30, 70, 40); });
    ExpectSameOnAnyThreadCount([](TMDIB& d) { Lighting(d, 1, 30, 70, 40); });
}
