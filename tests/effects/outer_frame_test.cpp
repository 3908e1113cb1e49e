/*
 * Checks OuterFrame, which adds a coloured border to a 24-bit picture or cuts it where a width is
 * negative, and OuterFrameSize, which works out the resulting sides and whether they are allowed.
 * Pictures from Numbered carry their coordinates in their colours, so a shifted copy shows up as a
 * wrong pixel. Other tests cover refused input and equal bytes under different thread limits.
 */
#include <gtest/gtest.h>

#include "effects/outer_frame.h"
#include "tests/effects/effects_support.h"

namespace {

// Red holds the column and green the row, so no two pixels are alike while both sides are at most
// 256.
ImageBlock Numbered(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) { return Rgb{x % 256, y % 256, (x + y) % 256}; });
}

} // namespace

// The widths are in the order top, bottom, left, right. {-10, 0, -5, -5} on 100 x 100 gives a
// width of 100 - 5 - 5 = 90 and a height of 100 - 10 = 90.
struct FrameSizeCase {
    const char* name;
    FrameWidths widths;
    std::int64_t width, height;
    bool allowed;
};
class OuterFrameSizes : public ::testing::TestWithParam<FrameSizeCase> {};
TEST_P(OuterFrameSizes, OfAHundredSquare)
{
    const FrameSizeCase& c = GetParam();
    std::int64_t w = 0, h = 0;
    EXPECT_EQ(OuterFrameSize(100, 100, c.widths, w, h), c.allowed);
    // The sides are checked for refused sizes as well: nothing_left still reports 100 x 0
    // alongside false.
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
}
INSTANTIATE_TEST_SUITE_P(OuterFrame, OuterFrameSizes,
                         ::testing::Values(FrameSizeCase{"none", {0, 0, 0, 0}, 100, 100, true},
                                           FrameSizeCase{"one_width", {7, 7, 7, 7}, 114, 114, true},
                                           FrameSizeCase{"separate", {10, 0, 0, 30}, 130, 110, true},
                                           FrameSizeCase{"negative_cuts", {-10, 0, -5, -5}, 90, 90, true},
                                           FrameSizeCase{"down_to_one", {-99, 0, 0, -99}, 1, 1, true},
                                           FrameSizeCase{"nothing_left", {-50, -50, 0, 0}, 100, 0, false},
                                           FrameSizeCase{"past_the_side_cap", {0, 0, 0, 65436}, 65536, 100, false},
                                           FrameSizeCase{
                                               "past_the_area_cap", {20000, 20000, 20000, 20000}, 40100, 40100, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(OuterFrame, SeparateWidthsPutThePictureAtLeftTop)
{
    // top 10, bottom 0, left 0, right 30 on 100 x 100: 130 x 110, the picture at (0, 10).
    const ImageBlock src = Numbered(100, 100);
    const ImageBlock out = OuterFrame(src, {10, 0, 0, 30}, 0x336699);
    ASSERT_TRUE(out);
    ASSERT_EQ(out.Width(), 130);
    ASSERT_EQ(out.Height(), 110);
    EXPECT_EQ(out.BitCount(), 24);
    const Rgb border{0x99, 0x66, 0x33}; // red in the low byte of the colour value
    EXPECT_EQ(PixelAt(out, 0, 10), PixelAt(src, 0, 0));
    EXPECT_EQ(PixelAt(out, 99, 109), PixelAt(src, 99, 99));
    EXPECT_EQ(PixelAt(out, 42, 57), PixelAt(src, 42, 47));
    // Row 9 is the last one above the picture, and column 100 in the next check is the first one
    // to its right, so an offset wrong by one fails here.
    EXPECT_EQ(PixelAt(out, 50, 9), border);
    EXPECT_EQ(PixelAt(out, 100, 50), border);
    EXPECT_EQ(PixelAt(out, 129, 109), border);
}

TEST(OuterFrame, OneWidthAllRound)
{
    const ImageBlock src = Numbered(5, 4);
    const ImageBlock out = OuterFrame(src, {2, 2, 2, 2}, 0xFFFFFF);
    ASSERT_TRUE(out);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x) {
            // The result is 5 + 4 = 9 wide and 4 + 4 = 8 high, with the picture in columns 2 to 6
            // and rows 2 to 5.
            const bool inside = x >= 2 && x < 7 && y >= 2 && y < 6;
            EXPECT_EQ(PixelAt(out, x, y), inside ? PixelAt(src, x - 2, y - 2) : Gray(255)) << x << "," << y;
        }
}

TEST(OuterFrame, ZeroWidthsCopyAndNegativeWidthsCut)
{
    const ImageBlock src = Numbered(20, 10);
    EXPECT_TRUE(SamePixels(OuterFrame(src, {}, 0), src));
    // Cuts 2 rows at the top, 3 at the bottom and 4 columns at the left, and adds one column at
    // the right: 20 - 4 + 1 = 17 by 10 - 5 = 5. The new origin is therefore source pixel (4, 2),
    // and column 16 is border.
    const ImageBlock cut = OuterFrame(src, {-2, -3, -4, 1}, 0);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut.Width(), 17);
    EXPECT_EQ(cut.Height(), 5);
    EXPECT_EQ(PixelAt(cut, 0, 0), PixelAt(src, 4, 2));
    EXPECT_EQ(PixelAt(cut, 15, 4), PixelAt(src, 19, 6));
    EXPECT_EQ(PixelAt(cut, 16, 4), Gray(0));
}

TEST(OuterFrame, RefusesWhatItCannotFrame)
{
    // The cut takes away all 10 rows, leaving a height of 0.
    EXPECT_FALSE(OuterFrame(Numbered(10, 10), {-10, 0, 0, 0}, 0));
    EXPECT_FALSE(OuterFrame(MakeDib8Gray(10, 10, [](int, int) { return 3; }), {1, 1, 1, 1}, 0));
    EXPECT_FALSE(ImgKitLastError().empty());
    EXPECT_FALSE(OuterFrame(ImageBlock(), {1, 1, 1, 1}, 0));
}

TEST(OuterFrame, SameOnAnyThreadCount)
{
    const ImageBlock src = Busy(900, 700);
    SetThreadLimit(1);
    const ImageBlock one = OuterFrame(src, {3, 50, 17, 0}, 0x102030);
    SetThreadLimit(8);
    const ImageBlock many = OuterFrame(src, {3, 50, 17, 0}, 0x102030);
    // The limit outlives the calls, so it is put back to 0 for the tests that follow. An ASSERT
    // between the settings could return early and leave the limit in force.
    SetThreadLimit(0);
    EXPECT_TRUE(SameBytes(one, many));
}
