#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/TMDIB.h"
#include "tests/core/core_support.h"
#include "tests/support/dib_builders.h"

namespace {

Rgb Varied(int x, int y)
{
    return {(x * 37 + y * 11) % 256, (x * 5 + y * 101 + 3) % 256, (x * y + 7 * x + 250) % 256};
}

ImageBlock Resample(const ImageBlock& source, int width, int height, Rgb fill = {})
{
    ImageBlock destination = MakeDib24(width, height, fill);
    ResampleAreaAverage(destination, source);
    return destination;
}

TEST(Resample, SameSizeCopies)
{
    const ImageBlock source = MakeDib24(100, 100, Varied);
    EXPECT_TRUE(SameBytes(Resample(source, 100, 100), source));
}

TEST(Resample, ThirdSizeAveragesWholePixels)
{
    // Destination (1, 1) covers source columns and rows 2..4; 4 has weight 0 because the
    // footprint ends exactly on its edge. Everything around is 200, so a wrong weight shows.
    ImageBlock source = MakeDib24(300, 300, Rgb{200, 200, 200});
    SetPixel24(source, 0, 0, {7, 8, 9});
    SetPixel24(source, 2, 2, {10, 0, 255});
    SetPixel24(source, 3, 2, {20, 1, 0});
    SetPixel24(source, 2, 3, {30, 3, 100});
    SetPixel24(source, 3, 3, {41, 5, 0});
    const ImageBlock d = Resample(source, 100, 100);
    EXPECT_EQ(PixelAt(d, 1, 1), (Rgb{25, 2, 88})); // (10 + 20 + 30 + 41) / 4 = 25, ...
    EXPECT_EQ(PixelAt(d, 0, 0), (Rgb{7, 8, 9}));   // only source (0, 0) has weight
    EXPECT_EQ(PixelAt(d, 2, 1), Gray(200));
}

struct OneDimCase {
    const char* name;
    bool alongRows; // the same data as a column instead of a row
};
void PrintTo(const OneDimCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResampleOneDim : public ::testing::TestWithParam<OneDimCase> {};

// 150 to 100: destination 0 takes source 0 with weight 125 (the remainder of -250 is -250) and
// source 1 with 25; destination 1 takes sources 1 and 2 with 75 each.
TEST_P(ResampleOneDim, OneAndAHalfToOne)
{
    const bool rows = GetParam().alongRows;
    auto colour = [](int i) {
        return i == 0 ? Rgb{60, 0, 255} : i == 1 ? Rgb{240, 255, 0} : i == 2 ? Rgb{0, 100, 50} : Gray(99);
    };
    const ImageBlock source = rows ? MakeDib24(1, 150, [&](int, int y) { return colour(y); })
                                   : MakeDib24(150, 1, [&](int x, int) { return colour(x); });
    const ImageBlock d = rows ? Resample(source, 1, 100) : Resample(source, 100, 1);
    auto at = [&](int i) { return rows ? PixelAt(d, 0, i) : PixelAt(d, i, 0); };
    EXPECT_EQ(at(0), (Rgb{90, 42, 212})); // (125 x 60 + 25 x 240) / 150, ...
    EXPECT_EQ(at(1), (Rgb{120, 177, 25}));
}

INSTANTIATE_TEST_SUITE_P(Resample, ResampleOneDim,
                         ::testing::Values(OneDimCase{"columns", false}, OneDimCase{"rows", true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Resample, HalfSizeWeightsMultiply)
{
    // 2 x 2 to 1 x 1: each axis weighs its first pixel 150 and its second 50.
    const ImageBlock source = MakeDib24(2, 2, [](int x, int y) {
        const Rgb c[2][2] = {{{200, 0, 0}, {0, 200, 0}}, {{0, 0, 200}, {100, 100, 100}}};
        return c[y][x];
    });
    // red (150 x 150 x 200 + 50 x 50 x 100) / 40000 = 118.75
    EXPECT_EQ(PixelAt(Resample(source, 1, 1), 0, 0), (Rgb{118, 43, 43}));
}

TEST(Resample, UncoveredPixelsKeepTheirColour)
{
    // 1 to 1000 columns: the step is 1 thousandth, so from column 500 on no source column is
    // covered and the destination keeps what it had.
    const ImageBlock source = MakeDib24(1, 1, Rgb{9, 8, 7});
    const ImageBlock d = Resample(source, 1000, 1, Rgb{1, 2, 3});
    EXPECT_EQ(PixelAt(d, 0, 0), (Rgb{9, 8, 7}));
    EXPECT_EQ(PixelAt(d, 499, 0), (Rgb{9, 8, 7}));
    EXPECT_EQ(PixelAt(d, 500, 0), (Rgb{1, 2, 3}));
    EXPECT_EQ(PixelAt(d, 999, 0), (Rgb{1, 2, 3}));
}

TEST(Resample, OnlyTwentyFourBits)
{
    const ImageBlock grey = MakeDib8Gray(4, 4, [](int x, int) { return x * 60; });
    ImageBlock d = MakeDib24(2, 2, Rgb{1, 2, 3});
    ResampleAreaAverage(d, grey);
    EXPECT_EQ(PixelAt(d, 1, 1), (Rgb{1, 2, 3}));
}

TEST(Resample, OneStepPerDestinationRow)
{
    const ImageBlock source = MakeDib24(30, 20, Varied);
    ImageBlock d = MakeDib24(7, 9);
    CountingProgress progress;
    ResampleAreaAverage(d, source, progress);
    EXPECT_EQ(progress.steps, 9);
}

} // namespace
