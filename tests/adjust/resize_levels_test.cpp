/*
 * Checks the resampling, size arithmetic, level detection and noise removal against numbers worked
 * out by hand. The tests share no state: those that need a picture or a histogram build a small
 * one, call the function and compare single pixels, counts or rectangles. Level detection runs
 * from a table, so a new case is one more row there. The noise test passes in its own progress
 * object to see how many steps are reported.
 */
#include <gtest/gtest.h>

#include "adjust/auto_levels.h"
#include "adjust/noise.h"
#include "adjust/resize.h"
#include "core/dib_create.h"
#include "base/parallel.h"
#include "tests/support/dib_builders.h"

TEST(ResampleBilinear, TwoToFourColumns)
{
    ImageBlock src = MakeDib24(2, 1, [](int x, int) { return Gray(x == 0 ? 0 : 255); });
    ImageBlock dst = CreateBlankDib(4, 1, 3);
    ResampleBilinear(dst, src);
    EXPECT_EQ(PixelAt(dst, 0, 0), Gray(0));
    // Column 1 falls at source position 1 * 2 / 4 = 0.5, so it mixes 0 and 255 equally and 127.5
    // is cut to 127. Column 3 falls at 1.5, has no right neighbour and repeats the last source
    // column.
    EXPECT_EQ(PixelAt(dst, 1, 0), Gray(127));
    EXPECT_EQ(PixelAt(dst, 2, 0), Gray(255));
    EXPECT_EQ(PixelAt(dst, 3, 0), Gray(255));
}

TEST(ResampleBilinear, BothDirectionsAndSameSize)
{
    ImageBlock src = MakeDib24(2, 2, [](int x, int y) { return Rgb{x * 200, y * 100, 40}; });
    ImageBlock dst = CreateBlankDib(4, 4, 3);
    ResampleBilinear(dst, src);
    EXPECT_EQ(PixelAt(dst, 1, 1), (Rgb{100, 50, 40}));  // fx = fy = 500 inside
    EXPECT_EQ(PixelAt(dst, 1, 3), (Rgb{100, 100, 40})); // last row: only across
    EXPECT_EQ(PixelAt(dst, 3, 1), (Rgb{200, 50, 40}));  // last column: only down
    ImageBlock same = CreateBlankDib(2, 2, 3);
    ResampleBilinear(same, src);
    EXPECT_TRUE(SamePixels(same, src));
}

TEST(ResizeRules, FieldExamples)
{
    EXPECT_EQ(SideForPercent(50, 1024), 512);
    EXPECT_EQ(SideForPercent(50, 768), 384);
    EXPECT_EQ(HeightForWidth(1000, 1024, 768), 750);
    EXPECT_EQ(PercentText(1000, 1024), "97.65625");
    EXPECT_EQ(WidthForHeight(384, 1024, 768), 512);
    EXPECT_EQ(PercentText(1024, 1024), "100");
    // 5000 * 4400 = 22,000,000 pixels still fit the limit; one more row makes 22,005,000 and does
    // not.
    EXPECT_LE(std::int64_t{5000} * 4400, kResizeMaxPixels);
    EXPECT_GT(std::int64_t{5000} * 4401, kResizeMaxPixels);
    // At a width of 640, 480 is the 4:3 height and 512 the 5:4 one, so the two calls are inverses:
    // 480 * 16 / 15 = 512.
    EXPECT_EQ(AspectHeight54(480), 512);
    EXPECT_EQ(AspectHeight43(512), 480);
}

TEST(ResizeRules, CropAnchors)
{
    const CropRect br = AnchorCrop(640, 480, 100, 50, 9);
    EXPECT_EQ(br.x, 540);
    EXPECT_EQ(br.y, 430);
    EXPECT_EQ(br.x + br.w - 1, 639);
    EXPECT_EQ(br.y + br.h - 1, 479);
    // Anchor 5 centres the crop. Odd leftovers round down: (641 - 100) / 2 = 270 and (481 - 50) /
    // 2 = 215.
    const CropRect c = AnchorCrop(641, 481, 100, 50, 5);
    EXPECT_EQ(c.x, 270);
    EXPECT_EQ(c.y, 215);
    const CropRect tl = AnchorCrop(641, 481, 100, 50, 1);
    EXPECT_EQ(tl.x, 0);
    EXPECT_EQ(tl.y, 0);
}

// The corner moves back to the grid (forward to an origin after it), the size stays as far as
// the picture allows; step 1 leaves the rectangle alone.
TEST(ResizeRules, CropCornerSnapsToTheBlockGrid)
{
    struct Case {
        CropRect in;
        int originX, originY, step;
        CropRect out;
    } cases[] = {
        {{25, 25, 50, 30}, 0, 0, 16, {16, 16, 50, 30}}, {{25, 25, 50, 30}, 0, 0, 8, {24, 24, 50, 30}},
        {{32, 16, 10, 10}, 0, 0, 16, {32, 16, 10, 10}}, {{5, 3, 10, 10}, 11, 7, 8, {11, 7, 10, 10}},
        {{2, 2, 97, 77}, 6, 6, 8, {6, 6, 94, 74}}, // forward to the origin: cut at the picture's edge
        {{25, 25, 50, 30}, 0, 0, 1, {25, 25, 50, 30}},
    };
    for (const Case& c : cases) {
        const CropRect r = SnapCropCorner(c.in, 100, 80, c.originX, c.originY, c.step, c.step);
        EXPECT_EQ(r.x, c.out.x) << c.in.x << "," << c.in.y << " step " << c.step;
        EXPECT_EQ(r.y, c.out.y) << c.in.x << "," << c.in.y << " step " << c.step;
        EXPECT_EQ(r.w, c.out.w) << c.in.x << "," << c.in.y << " step " << c.step;
        EXPECT_EQ(r.h, c.out.h) << c.in.x << "," << c.in.y << " step " << c.step;
    }
}

TEST(AutoLevels, HistogramsCountTableColoursForPalettePictures)
{
    ImageBlock img = MakeDibIndexed(3, 1, 4, {{30, 60, 90}, {255, 0, 0}}, [](int x, int) { return x == 2 ? 1 : 0; });
    const Histograms h = ComputeHistograms(img);
    EXPECT_EQ(h.pixelCount, 3);
    EXPECT_EQ(h.red[30], 2u);
    EXPECT_EQ(h.red[255], 1u);
    // Brightness is the plain mean of the channels: (30 + 60 + 90) / 3 = 60, and pure red gives
    // 255 / 3 = 85.
    EXPECT_EQ(h.brightness[60], 2u);
    EXPECT_EQ(h.brightness[85], 1u);
}

struct LevelCase {
    const char* name;
    std::vector<std::pair<int, int>> bins; // level, count
    int clip, low, high;
};
class LevelTable : public ::testing::TestWithParam<LevelCase> {};
TEST_P(LevelTable, Detect)
{
    const LevelCase& c = GetParam();
    // Zeroed, so levels that a case does not list count as empty.
    std::array<std::uint32_t, 256> h{};
    std::int64_t n = 0;
    for (auto [level, count] : c.bins) {
        h[static_cast<std::size_t>(level)] += static_cast<std::uint32_t>(count);
        n += count;
    }
    const Levels l = DetectLevels(h, n, c.clip);
    EXPECT_EQ(l.low, c.low);
    EXPECT_EQ(l.high, c.high);
}
// In thin_tails_clipped, 2 pixels of 10000 at either end are ignored; in heavy_ends_kept, 40 of
// 1000 are too many to ignore. The case name becomes part of the test name, so it must be unique
// and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AutoLevels, LevelTable,
    ::testing::Values(
        // One tone keeps its full range rather than going black.
        LevelCase{"uniform_grey", {{100, 1000}}, 3, 0, 255}, LevelCase{"uniform_white", {{255, 1000}}, 3, 0, 255},
        LevelCase{"range_20_230", {{20, 500}, {100, 9000}, {230, 500}}, 3, 20, 230},
        LevelCase{"thin_tails_clipped", {{0, 2}, {20, 498}, {100, 9000}, {230, 498}, {255, 2}}, 3, 20, 230},
        LevelCase{"heavy_ends_kept", {{0, 40}, {128, 920}, {255, 40}}, 3, 0, 255},
        LevelCase{"two_tones", {{50, 500}, {150, 500}}, 3, 50, 150}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(AutoLevels, MarkerGammaExamples)
{
    // The bar starts at 56 and is 256 wide; the label sits 20 to the left of its line.
    EXPECT_EQ(MarkerGamma(56 + 128 - 20, 56, 256), 100);
    // The line stands 64 of 256 across; moving from the half to the quarter doubles the gamma.
    EXPECT_EQ(MarkerGamma(56 + 64 - 20, 56, 256), 200);
}

TEST(NoiseRemovalA, KeepsSizeAndRemovesSpeckles)
{
    ImageBlock img = MakeDib24(40, 30, [](int x, int y) { return Gray(x == 20 && y == 15 ? 255 : 60); });
    // Sums the step sizes rather than counting calls, so rows may be reported singly or in
    // batches.
    struct Counter : Progress {
        int steps = 0;
        void Step(int n) override { steps += n; }
    } counter;
    ImageBlock out = NoiseRemovalA(img, counter);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.Width(), 40);
    EXPECT_EQ(out.Height(), 30);
    EXPECT_EQ(counter.steps, 5 * 30);
    EXPECT_LT(PixelAt(out, 20, 15).r, 120);
    EXPECT_EQ(PixelAt(out, 0, 0), Gray(60)); // borders keep their tone
    EXPECT_EQ(PixelAt(out, 39, 29), Gray(60));
}
