#include "browser/full_screen_geometry.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

struct FitCase {
    const char* name;
    int w, h, sw, sh, ew, eh;
};
class ScreenFitTable : public ::testing::TestWithParam<FitCase> {};
TEST_P(ScreenFitTable, FitsTheScreen)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(ScreenFit(c.w, c.h, c.sw, c.sh), (ScreenSize{c.ew, c.eh}));
}
INSTANTIATE_TEST_SUITE_P(FullScreen, ScreenFitTable,
                         ::testing::Values(FitCase{"wide_limited_by_width", 2048, 1000, 1024, 768, 1024, 500},
                                           FitCase{"tall_limited_by_height", 1000, 2000, 1024, 768, 384, 768},
                                           FitCase{"fits_stays", 800, 600, 1024, 768, 800, 600},
                                           FitCase{"exactly_the_screen", 1024, 768, 1024, 768, 1024, 768},
                                           // 1302 per mille each way: equal ratios take the height
                                           FitCase{"equal_ratios", 2048, 1536, 1024, 768, 1024, 768},
                                           FitCase{"huge_no_overflow", 65535, 2000, 1920, 1080, 1920, 58},
                                           // 1000 per mille both ways, yet one pixel too wide
                                           FitCase{"one_pixel_too_wide", 1025, 768, 1024, 768, 1024, 767},
                                           FitCase{"one_pixel_too_tall", 1024, 769, 1024, 768, 1022, 768},
                                           FitCase{"thin_keeps_a_pixel", 1, 10000, 1920, 1080, 1, 1080},
                                           FitCase{"flat_keeps_a_pixel", 10000, 1, 1920, 1080, 1920, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FullScreenCut, SmallPictureEnablesTheZoomsThatFit)
{
    const CutStart s = PrepareCutStart(400, 300, 1024, 768);
    EXPECT_FALSE(s.reduced);
    EXPECT_EQ(s.display, (ScreenSize{400, 300}));
    // FIT is off because the picture is already shown at its own size.
    EXPECT_FALSE(s.enabled[kZoomFit]);
    EXPECT_TRUE(s.enabled[kZoom1]);
    EXPECT_TRUE(s.enabled[kZoom2]);  // 800 x 600 fits
    EXPECT_FALSE(s.enabled[kZoom4]); // 1600 x 1200 does not
    EXPECT_FALSE(s.enabled[kZoom8]);
    EXPECT_TRUE(s.enabled[kZoomFull]);
    EXPECT_EQ(CutZoomSize(kZoom2, 400, 300, s.display, 1024, 768), (ScreenSize{800, 600}));
    // FULL: 400 x 300 times min(2.56, 2.56)
    EXPECT_EQ(CutZoomSize(kZoomFull, 400, 300, s.display, 1024, 768), (ScreenSize{1024, 768}));
}

TEST(FullScreenCut, LargePictureIsReducedAndPresetsCoverPicturePixels)
{
    const CutStart s = PrepareCutStart(3000, 2000, 1024, 768);
    EXPECT_TRUE(s.reduced);
    EXPECT_EQ(s.display, (ScreenSize{1024, 682})); // s = 2.9297
    EXPECT_TRUE(s.enabled[kZoomFit]);
    for (int z = kZoom1; z < kCutZooms; ++z) EXPECT_FALSE(s.enabled[z]) << z;
    const double rx = 3000.0 / 1024, ry = 2000.0 / 682;
    const Selection preset = CentredSelection(640, 480, rx, ry, s.display);
    EXPECT_EQ(preset.width, 218);
    EXPECT_EQ(preset.height, 163);
    EXPECT_EQ(preset.left, (1024 - 218) / 2);
    EXPECT_EQ(preset.top, (682 - 163) / 2);
    const CutReadout r = ReadOut(preset, rx, ry, 3000, 2000);
    EXPECT_EQ(r.width, 638); // from trunc(403 * 2.9297 + 0.5) to trunc(621 * 2.9297 + 0.5) - 1
    EXPECT_EQ(r.height, 478);
}

TEST(FullScreenCut, ReadOutAndSwappedCorners)
{
    // Scale 2: a shape from (10, 20) 5 x 4 display pixels.
    const CutReadout r = ReadOut({10, 20, 5, 4}, 2.0, 2.0, 100, 100);
    EXPECT_FALSE(r.empty);
    EXPECT_EQ(r.x0, 20);
    EXPECT_EQ(r.y0, 40);
    EXPECT_EQ(r.x1, 29); // (10 + 5) * 2 - 1: the last picture pixel under the shape
    EXPECT_EQ(r.y1, 47);
    EXPECT_EQ(r.width, 10);
    EXPECT_EQ(r.height, 8);
    EXPECT_TRUE(ReadOut({10, 20, 0, 4}, 2.0, 2.0, 100, 100).empty);

    // Dragged up and to the left of the press point (30, 30) to (10, 12), scale 1.
    const Selection back = DragSelection(30, 30, 10, 12, {100, 100});
    EXPECT_EQ(back, (Selection{30, 30, -20, -18}));
    const CutReadout b = ReadOut(back, 1.0, 1.0, 100, 100);
    EXPECT_EQ(b.x0, 29); // the shape covers display pixels 10 .. 29
    EXPECT_EQ(b.x1, 10);
    EXPECT_EQ(b.width, 20);
    const CutRect cut = OrderCut(b.x0, b.y0, b.x1, b.y1);
    EXPECT_FALSE(cut.degenerate);
    EXPECT_EQ(cut.x0, 10);
    EXPECT_EQ(cut.y0, 12);
    EXPECT_EQ(cut.x1, 29);
    EXPECT_EQ(cut.y1, 29);
    EXPECT_TRUE(OrderCut(5, 1, 5, 9).degenerate);

    // The drag stays on the picture.
    EXPECT_EQ(DragSelection(50, 50, 500, -7, {100, 80}), (Selection{50, 50, 50, -50}));
}

// The read-out's width and height are the size of the picture the cut makes from its corners, at
// every scale and for every drag direction (the palette once said 2143 x 1715 for a 2139 x 1712 cut).
struct CutSizeCase {
    const char* name;
    int w, h;            // picture
    int sw, sh;          // screen
    Selection selection; // display pixels
};
class CutSizeTable : public ::testing::TestWithParam<CutSizeCase> {};
TEST_P(CutSizeTable, ReadOutIsTheSizeOfTheCut)
{
    const CutSizeCase& c = GetParam();
    const CutStart start = PrepareCutStart(c.w, c.h, c.sw, c.sh);
    const double rx = double(c.w) / start.display.width, ry = double(c.h) / start.display.height;
    const CutReadout r = ReadOut(c.selection, rx, ry, c.w, c.h);
    ASSERT_FALSE(r.empty);
    const CutRect order = OrderCut(r.x0, r.y0, r.x1, r.y1);
    ASSERT_FALSE(order.degenerate);
    const ImageBlock cut = ImgKitRectCut(MakeDib24(c.w, c.h, Gray(40)), "", "", order.x0, order.y0, order.x1, order.y1);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut.Width(), r.width);
    EXPECT_EQ(cut.Height(), r.height);
    // The shape's display size times the scale, give or take the rounding of its two edges.
    const Selection& s = c.selection;
    const int left = std::max(std::min(s.left, s.left + s.width), 0);
    const int right = std::min(std::max(s.left, s.left + s.width), start.display.width);
    EXPECT_NEAR(r.width, (right - left) * rx, 1.0);
}
INSTANTIATE_TEST_SUITE_P(
    FullScreen, CutSizeTable,
    ::testing::Values(CutSizeCase{"reduced_4_7", 1203, 802, 256, 200, {40, 30, 114, 91}},
                      CutSizeCase{"reduced_dragged_up_left", 1203, 802, 256, 200, {200, 150, -121, -77}},
                      CutSizeCase{"whole_picture", 1203, 802, 256, 200, {0, 0, 256, 170}},
                      CutSizeCase{"moved_off_the_left_edge", 1203, 802, 256, 200, {-30, 10, 100, 50}},
                      CutSizeCase{"actual_size", 300, 200, 1024, 768, {7, 9, 120, 33}},
                      CutSizeCase{"odd_scale", 999, 333, 640, 480, {3, 5, 301, 101}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(FullScreenCut, RightDragKeepsTheRatio)
{
    EXPECT_EQ(ResizeSelection({5, 5, 40, 30}, 10), (Selection{5, 5, 50, 37})); // 30 + trunc(10 * 0.75)
    // Truncation goes toward zero, so -3.75 takes off 3 and leaves 27; rounding down would leave
    // 26.
    EXPECT_EQ(ResizeSelection({5, 5, 40, 30}, -5), (Selection{5, 5, 35, 27})); // 30 + trunc(-3.75)
    // A shape of zero width has no ratio, so the height stays 0 and nothing is divided by zero.
    EXPECT_EQ(ResizeSelection({0, 0, 0, 0}, 7), (Selection{0, 0, 7, 0}));
}

} // namespace
