#include <gtest/gtest.h>

#include "effects/frames.h"
#include "tests/effects/effects_support.h"

namespace {

constexpr std::uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

} // namespace

struct FramePixel {
    const char* name;
    int x, r;
    Rgb expected;
};

// 100 x 20 grey 200, band 5 % of the width (5 pixels) fading from red: k = g * 10000 / 5 / 100.
class FadeOut : public ::testing::TestWithParam<FramePixel> {};
TEST_P(FadeOut, Pixel)
{
    const ImageBlock out = Applied(MakeDib24(100, 20, Gray(200)), [](TMDIB& d) { FadeOutFrame(d, 5, kRed); });
    EXPECT_EQ(AtRow(out, GetParam().x, GetParam().r), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Frames, FadeOut,
                         ::testing::Values(FramePixel{"left_edge_is_the_colour", 0, 10, {255, 0, 0}},
                                           FramePixel{"bottom_edge_is_the_colour", 50, 0, {255, 0, 0}},
                                           // k = 40: (40 * 200 + 255 * 60) / 100 = 233, 8000 / 100 = 80
                                           FramePixel{"two_in", 2, 10, {233, 80, 80}},
                                           // right and top edges count from 1: k = 20
                                           FramePixel{"right_edge", 99, 10, {244, 40, 40}},
                                           FramePixel{"top_edge", 50, 19, {244, 40, 40}},
                                           FramePixel{"band_edge_k100", 5, 10, {200, 200, 200}},
                                           FramePixel{"inside", 6, 10, {200, 200, 200}}),
                         [](const auto& i) { return std::string(i.param.name); });

// 100 x 20 grey 200, border 4: band 4 * 100 * 5 / 1000 = 2; transparency 3 with blue:
// (3 * 200 + 255 * 7) / 10 = 238 for blue, 600 / 10 = 60 for red and green.
class Translucent : public ::testing::TestWithParam<FramePixel> {};
TEST_P(Translucent, Pixel)
{
    const ImageBlock out = Applied(MakeDib24(100, 20, Gray(200)), [](TMDIB& d) { TranslucentFrame(d, 4, 3, kBlue); });
    EXPECT_EQ(AtRow(out, GetParam().x, GetParam().r), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Frames, Translucent,
    ::testing::Values(FramePixel{"left", 0, 10, {60, 60, 238}}, FramePixel{"band_edge", 2, 10, {60, 60, 238}},
                      FramePixel{"inside", 3, 10, {200, 200, 200}}, FramePixel{"right_band", 98, 10, {60, 60, 238}},
                      FramePixel{"right_inside", 97, 10, {200, 200, 200}},
                      FramePixel{"top_band", 50, 18, {60, 60, 238}}, FramePixel{"top_inside", 50, 17, {200, 200, 200}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Frames, TransparencyTenChangesNothingAndZeroPaintsSolid)
{
    const ImageBlock src = Busy(60, 40);
    EXPECT_TRUE(SameBytes(Applied(src, [](TMDIB& d) { TranslucentFrame(d, 11, 10, kRed); }), src));
    EXPECT_TRUE(SameBytes(Applied(src, [](TMDIB& d) { EllipseFrame(d, 11, 10, kRed); }), src));
    EXPECT_EQ(AtRow(Applied(src, [](TMDIB& d) { TranslucentFrame(d, 11, 0, kGreen); }), 1, 20), (Rgb{0, 255, 0}));
}

TEST(Frames, EllipseOnASquare)
{
    // 10 x 10, border 50: q = 1, b = 50 * 5 * 0.01 = 2.5; inside where (5 - x)^2 + (5 - r)^2 < 6.25.
    const ImageBlock out = Applied(MakeDib24(10, 10, Gray(100)), [](TMDIB& d) { EllipseFrame(d, 50, 0, kGreen); });
    const std::vector<std::string> expected = {// stored row 9 (top) first
                                               "##########", "##########", "####...###", "###.....##", "###.....##",
                                               "###.....##", "####...###", "##########", "##########", "##########"};
    EXPECT_EQ(Marks(out, [](Rgb c) { return c == Gray(100) ? '.' : c == Rgb{0, 255, 0} ? '#' : '?'; }), expected);
}

TEST(Frames, EllipseBoundaryIsOutside)
{
    // 20 x 10, border 0: q = 0.5, b = 5; 0.25 * dx^2 + dy^2 = 25 exactly lies outside.
    const ImageBlock out = Applied(MakeDib24(20, 10, Gray(100)), [](TMDIB& d) { EllipseFrame(d, 0, 5, kRed); });
    const Rgb mixed{177, 50, 50};            // (5 * 100 + 255 * 5) / 10, 500 / 10
    EXPECT_EQ(AtRow(out, 0, 5), mixed);      // dx = 10
    EXPECT_EQ(AtRow(out, 1, 5), Gray(100));  // dx = 9: 20.25
    EXPECT_EQ(AtRow(out, 10, 0), mixed);     // dy = 5
    EXPECT_EQ(AtRow(out, 10, 1), Gray(100)); // dy = 4
}

struct WaveByte {
    const char* name;
    int x, r;
    Rgb expected;
};
// 100 x 40 grey 100, border 4 (band 4 * 5 * 100 / 1000 = 2), wavelength 1, colour R 128 G 64 B 32.
// sr = sin(r), sc = sin(j / 3) for byte j; a = trunc(x + sr), b = trunc(w - x + sr),
// c = trunc(r + sc), d = trunc(h - r + sc); a byte takes the colour when min(a, b, c, d) <= 2.
class Wave : public ::testing::TestWithParam<WaveByte> {};
TEST_P(Wave, Pixel)
{
    const ImageBlock out = Applied(MakeDib24(100, 40, Gray(100)), [](TMDIB& d) { WaveFrame(d, 4, 1, 0x204080); });
    EXPECT_EQ(AtRow(out, GetParam().x, GetParam().r), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Frames, Wave,
    ::testing::Values(WaveByte{"x2_r20", 2, 20, {128, 64, 32}},         // a = trunc(2 + 0.913) = 2
                      WaveByte{"x3_r20", 3, 20, {100, 100, 100}},       // a = trunc(3.913) = 3
                      WaveByte{"x3_r24_wave_in", 3, 24, {128, 64, 32}}, // a = trunc(3 - 0.906) = 2
                      WaveByte{"x4_r24", 4, 24, {100, 100, 100}},       // a = 3
                      WaveByte{"x2_r22", 2, 22, {128, 64, 32}},         // a = trunc(2 - 0.009) = 1
                      WaveByte{"x98_r20", 98, 20, {128, 64, 32}},       // b = trunc(2 + 0.913) = 2
                      WaveByte{"x97_r20", 97, 20, {100, 100, 100}},     // b = 3
                      WaveByte{"x97_r24", 97, 24, {128, 64, 32}},       // b = trunc(3 - 0.906) = 2
                      // r = 3, x = 3: a = trunc(3.141) = 3; blue j = 9: c = trunc(3 + 0.141) = 3;
                      // green j = 10: c = trunc(3 - 0.191) = 2; red j = 11: c = trunc(3 - 0.501) = 2
                      WaveByte{"bytes_of_a_pixel_differ", 3, 3, {128, 64, 100}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Frames, ThreeDBandsOnTwentyByTen)
{
    // width 2, strength 0: light 105, dark 215. Top band r >= 7, bottom band r <= 2; between them
    // light for x <= 2 and dark for 18 - x <= 2 (a right band one pixel wider).
    const ImageBlock out = Applied(MakeDib24(20, 10, Gray(50)), [](TMDIB& d) { ThreeDFrame(d, 2, 0); });
    const std::vector<std::string> expected = {
        "LLLLLLLLLLLLLLLLLLLD", // r = 9
        "LLLLLLLLLLLLLLLLLLDD", "LLLLLLLLLLLLLLLLLDDD", "LLL.............DDDD",
        "LLL.............DDDD", "LLL.............DDDD", "LLL.............DDDD",
        "LLLDDDDDDDDDDDDDDDDD", "LLDDDDDDDDDDDDDDDDDD", "LDDDDDDDDDDDDDDDDDDD"}; // r = 0
    EXPECT_EQ(Marks(out, [](Rgb c) { return c == Gray(105)   ? 'L'
                                            : c == Gray(215) ? 'D'
                                            : c == Gray(50)  ? '.'
                                                             : '?'; }),
              expected);
}

TEST(Frames, ThreeDStrengthFivePaintsBothBandsGrey160)
{
    const ImageBlock out = Applied(MakeDib24(20, 10, Gray(50)), [](TMDIB& d) { ThreeDFrame(d, 2, 5); });
    EXPECT_EQ(AtRow(out, 0, 9), Gray(160));
    EXPECT_EQ(AtRow(out, 19, 0), Gray(160));
    EXPECT_EQ(AtRow(out, 10, 5), Gray(50));
}

TEST(Frames, OtherDepthsAndABorderOfZeroAreLeftAlone)
{
    const ImageBlock grey8 = MakeDib8Gray(20, 10, [](int x, int y) { return x + y; });
    EXPECT_TRUE(SameBytes(Applied(grey8, [](TMDIB& d) { ThreeDFrame(d, 2, 0); }), grey8));
    EXPECT_TRUE(SameBytes(Applied(grey8, [](TMDIB& d) { FadeOutFrame(d, 5, kRed); }), grey8));
    const ImageBlock src = Busy(30, 20);
    EXPECT_TRUE(SameBytes(Applied(src, [](TMDIB& d) { FadeOutFrame(d, 0, kRed); }), src)); // no division by zero
}

TEST(Frames, SameOnAnyThreadCount)
{
    ExpectSameOnAnyThreadCount([](TMDIB& d) { FadeOutFrame(d, 11, 0x123456); });
    ExpectSameOnAnyThreadCount([](TMDIB& d) { TranslucentFrame(d, 11, 3, 0x123456); });
    ExpectSameOnAnyThreadCount([](TMDIB& d) { EllipseFrame(d, 20, 3, 0x123456); });
    ExpectSameOnAnyThreadCount([](TMDIB& d) { WaveFrame(d, 11, 6, 0x123456); });
    ExpectSameOnAnyThreadCount([](TMDIB& d) { ThreeDFrame(d, 11, 8); });
}
