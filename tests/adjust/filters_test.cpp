#include <gtest/gtest.h>

#include "adjust/median.h"
#include "adjust/resize.h"
#include "adjust/sharpen.h"
#include "adjust/soften.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

ImageBlock Spike(int w, int h, int around, int centre, int cx, int cy)
{
    return MakeDib24(w, h, [=](int x, int y) { return Gray(x == cx && y == cy ? centre : around); });
}

ImageBlock Noise(int w, int h, unsigned seed)
{
    return MakeDib24(w, h, [seed](int x, int y) {
        unsigned v = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u) ^ seed;
        v = v * 2654435761u;
        return Rgb{static_cast<int>(v & 255), static_cast<int>((v >> 8) & 255), static_cast<int>((v >> 16) & 255)};
    });
}

} // namespace

struct SharpenCase {
    const char* name;
    int type, strength, around, centre, expected;
};
class SharpenTable : public ::testing::TestWithParam<SharpenCase> {};
TEST_P(SharpenTable, CentreOfThreeByThree)
{
    const SharpenCase& c = GetParam();
    ImageBlock src = Spike(3, 3, c.around, c.centre, 1, 1);
    ImageBlock dst = ImgKitCopy(src, "", "");
    {
        TMDIB d(dst), s(src);
        Sharpen(d, s, c.type, c.strength);
    }
    EXPECT_EQ(PixelAt(dst, 1, 1), Gray(c.expected));
    EXPECT_EQ(PixelAt(dst, 0, 0), Gray(c.around)); // borders copied
    EXPECT_EQ(PixelAt(dst, 2, 1), Gray(c.around));
}
INSTANTIATE_TEST_SUITE_P(Sharpen, SharpenTable,
                         ::testing::Values(SharpenCase{"flat_unchanged", 0, 50, 50, 50, 50},
                                           SharpenCase{"spike_type0", 0, 50, 50, 100, 200}, // 100 - 50*(-200)/100
                                           SharpenCase{"spike_type1", 1, 10, 50, 100, 140}, // 100 - 10*(-400)/100
                                           SharpenCase{"clamps_at_255", 1, 90, 50, 200, 255},
                                           SharpenCase{"dark_spike_clamps_0", 0, 90, 200, 10, 0},
                                           SharpenCase{"truncates", 0, 33, 50, 51, 52}, // 51 - 33*(-4)/100 = 51+1
                                           SharpenCase{"type2_flat", 2, 90, 77, 77, 77}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Sharpen, TypeTwoUsesTheLowerRowsOnly)
{
    // 2 * (UL - 2L + 2DL - 2D + DR): a bright pixel straight above the centre does not count.
    ImageBlock src = Spike(3, 3, 50, 150, 1, 0);
    ImageBlock dst = ImgKitCopy(src, "", "");
    {
        TMDIB d(dst), s(src);
        Sharpen(d, s, 2, 50);
    }
    EXPECT_EQ(PixelAt(dst, 1, 1), Gray(50));
    ImageBlock src2 = Spike(3, 3, 50, 150, 0, 2); // DL bright: E = 2 * 2 * 100 = 400
    ImageBlock dst2 = ImgKitCopy(src2, "", "");
    {
        TMDIB d(dst2), s(src2);
        Sharpen(d, s, 2, 10);
    }
    EXPECT_EQ(PixelAt(dst2, 1, 1), Gray(10)); // 50 - 10 * 400 / 100
}

TEST(Median, ModeZeroRemovesASpikeModeOneKeepsIt)
{
    ImageBlock src = Spike(3, 3, 0, 255, 1, 1);
    ImageBlock a = ImgKitCopy(src, "", ""), b = ImgKitCopy(src, "", "");
    {
        TMDIB d(a), s(src);
        MedianFilter(d, s, 0, 16);
    }
    {
        TMDIB d(b), s(src);
        MedianFilter(d, s, 1, 16);
    }
    EXPECT_EQ(PixelAt(a, 1, 1), Gray(0));
    EXPECT_EQ(PixelAt(b, 1, 1), Gray(255));
}

TEST(Median, PicksTheFifthSmallestPerComponent)
{
    // Values 10..90 spread over the block in scrambled order; green runs the other way.
    const int order[9] = {70, 10, 90, 30, 50, 20, 80, 40, 60};
    ImageBlock src = MakeDib24(3, 3, [&](int x, int y) {
        const int v = order[y * 3 + x];
        return Rgb{v, 100 - v, x == 1 && y == 1 ? 200 : 5};
    });
    ImageBlock dst = ImgKitCopy(src, "", "");
    {
        TMDIB d(dst), s(src);
        MedianFilter(d, s, 0, 0);
    }
    EXPECT_EQ(PixelAt(dst, 1, 1), (Rgb{50, 50, 5}));
    EXPECT_EQ(PixelAt(dst, 0, 0), PixelAt(src, 0, 0));
}

TEST(InPlaneSmooth, FlatPictureKeepsEvenValues)
{
    ImageBlock src = MakeDib24(5, 4, Gray(100));
    ImageBlock dst = ImgKitCopy(src, "", "");
    InPlaneSmooth(dst, src, 0, 2, 0, 64);
    EXPECT_TRUE(SamePixels(dst, src));
}

TEST(InPlaneSmooth, RecursiveRowWindowByHand)
{
    // One row 0, 100, 0 with a row window of radius 1 (all on the cross: weights 200 and 100).
    ImageBlock src = MakeDib24(3, 1, [](int x, int) { return Gray(x == 1 ? 100 : 0); });
    ImageBlock dst = ImgKitCopy(src, "", "");
    InPlaneSmooth(dst, src, 0, 1, 2, 64);
    // x0: (0*2 + 100) * 100 / 300 = 33; x1 reads the new x0: (33 + 200 + 0) * 100 / 400 = 58;
    // x2: (58 + 0) * 100 / 300 = 19.
    EXPECT_EQ(PixelAt(dst, 0, 0), Gray(33));
    EXPECT_EQ(PixelAt(dst, 1, 0), Gray(58));
    EXPECT_EQ(PixelAt(dst, 2, 0), Gray(19));
}

TEST(InPlaneSmooth, DiagonalsCountHalf)
{
    // 3 x 3 square window at the centre of a picture whose only bright pixel is a corner (101):
    // the corner adds 101 / 2 = 50 with weight 50 of a total 800. The earlier pixels were smoothed
    // first, so only the first pixel is checked against a hand value.
    ImageBlock src = Spike(3, 3, 0, 101, 1, 1);
    ImageBlock dst = ImgKitCopy(src, "", "");
    InPlaneSmooth(dst, src, 0, 1, 0, 255);
    // (0,0): window (0..1, 0..1): centre 0 x 2, cross (1,0) and (0,1) are 0, diagonal (1,1) = 101 / 2.
    // sum 50, weight 200 + 100 + 100 + 50 = 450: 50 * 100 / 450 = 11.
    EXPECT_EQ(PixelAt(dst, 0, 0), Gray(11));
}

TEST(InPlaneSmooth, EdgeAreasWithThreshold255)
{
    ImageBlock src = Noise(6, 5, 11);
    ImageBlock everywhere = ImgKitCopy(src, "", ""), notEdges = ImgKitCopy(src, "", ""),
               edgesOnly = ImgKitCopy(src, "", "");
    InPlaneSmooth(everywhere, src, 0, 1, 0, 255);
    InPlaneSmooth(notEdges, src, 1, 1, 0, 255);
    InPlaneSmooth(edgesOnly, src, 2, 1, 0, 255);
    EXPECT_TRUE(SamePixels(notEdges, everywhere)); // no edge is ever found
    EXPECT_TRUE(SamePixels(edgesOnly, src));       // so nothing changes
}

TEST(InPlaneSmooth, ColumnWindowLeavesRowsAlone)
{
    // A vertical stripe pattern is constant along columns: a column window changes nothing.
    ImageBlock src = MakeDib24(4, 4, [](int x, int) { return Gray(x % 2 ? 200 : 40); });
    ImageBlock dst = ImgKitCopy(src, "", "");
    InPlaneSmooth(dst, src, 0, 2, 1, 64);
    EXPECT_TRUE(SamePixels(dst, src));
}

TEST(AdjacentAverage, PassesAlternateForwardAndBackward)
{
    ImageBlock a = Noise(8, 6, 5);
    ImageBlock b = ImgKitCopy(a, "", "");
    {
        TMDIB t(a);
        AdjacentAverage(t, 0, 0, 2, 64);
    }
    {
        TMDIB t(b);
        t.SmoothForward(0);
        t.SmoothBackward(0);
    }
    EXPECT_TRUE(SamePixels(a, b));
}

// A picture the filter cannot read is refused with false, and the destination stays as it was.
TEST(Filters, WrongDepthIsRefusedAndLeavesTheDestinationAlone)
{
    for (int bits : {1, 4, 8, 16, 32}) {
        ImageBlock src = MakeRaw(6, 5, bits, NoiseValue);
        ImageBlock dst = MakeRaw(6, 5, bits, NoiseValue);
        {
            TMDIB d(dst), s(src);
            EXPECT_FALSE(Sharpen(d, s, 0, 50)) << bits;
            EXPECT_FALSE(MedianFilter(d, s, 0, 72)) << bits;
        }
        EXPECT_FALSE(InPlaneSmooth(dst, src, 0, 1, 0, 64)) << bits;
        EXPECT_TRUE(SameBytes(dst, src)) << bits;
    }
    // Different sizes, and a type outside 0..2.
    ImageBlock src = MakeDib24(6, 5, Gray(9));
    ImageBlock other = MakeDib24(5, 5, Gray(1));
    ImageBlock same = MakeDib24(6, 5, Gray(1));
    {
        TMDIB d(other), s(src), e(same);
        EXPECT_FALSE(Sharpen(d, s, 0, 50));
        EXPECT_FALSE(MedianFilter(d, s, 0, 72));
        EXPECT_FALSE(Sharpen(e, s, 3, 50));
        EXPECT_TRUE(Sharpen(e, s, 0, 50));
        EXPECT_TRUE(MedianFilter(e, s, 0, 72));
    }
    ImageBlock wide = MakeDib24(12, 10);
    EXPECT_FALSE(ResampleBilinear(wide, MakeRaw(6, 5, 8, NoiseValue)));
    EXPECT_TRUE(ResampleBilinear(wide, src));
    EXPECT_EQ(PixelAt(wide, 11, 9), Gray(9));
}
