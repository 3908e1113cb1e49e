// The four mappings on pixels worked out by hand: a checker whose red changes with every column
// (0, 250) and whose green changes with every row (0, 200) shows where a pixel was sampled.

#include <gtest/gtest.h>

#include "base/parallel.h"
#include "effects/distort.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

ImageBlock Checker(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) { return Rgb{(x % 2) * 250, (y % 2) * 200, 0}; });
}

// Background 0x00302010: red 16, green 32, blue 48.
constexpr std::uint32_t kBack = 0x00302010;
const Rgb kBackRgb{16, 32, 48};

} // namespace

TEST(Ripple, KIsARealQuotient)
{
    // 100 x 100, F = 15: K = (200 / 15)^2 = 177.78 (not 13^2). Pixel (60, 50): dx = 10, t = 0.5625,
    // a = -0.01 sin 3.375 = 0.0023108; source (59.99997, 50.02313) -> (59999, 50023) thousandths.
    // Red 250 + 999 * (0 - 250) / 1000 = 1; green 0 + 23 * 200 / 1000 = 4.
    const ImageBlock out = RippleMap(Checker(100, 100), kBack, 10, 15, 50, 50);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.BitCount(), 24);
    EXPECT_EQ(PixelAt(out, 60, 50), (Rgb{1, 4, 0}));
    EXPECT_EQ(PixelAt(out, 50, 50), (Rgb{0, 0, 0})); // the centre stays
}

TEST(Swirl, DirectionTurnsEachWay)
{
    // 100 x 100, amount 5, K = 10000: pixel (60, 50) turns by a = 100 / 10000 * q * 0.1 = -+0.005.
    // Clockwise: source y 49.95 -> 49950: green 200 + 950 * (0 - 200) / 1000 = 10.
    // Anticlockwise: y 50.0499998 -> 50049: green 0 + 49 * 200 / 1000 = 9.
    const ImageBlock right = SwirlMap(Checker(100, 100), kBack, 5, 0, 50, 50);
    const ImageBlock left = SwirlMap(Checker(100, 100), kBack, 5, 1, 50, 50);
    EXPECT_EQ(PixelAt(right, 60, 50), (Rgb{1, 10, 0}));
    EXPECT_EQ(PixelAt(left, 60, 50), (Rgb{1, 9, 0}));
}

TEST(Swirl, CentreAtTheCornerTurnsAboutIt)
{
    // 10 x 10, amount 100, centre (0, 0): the corner stays; (9, 9) turns by -16.2 radians to
    // (-12.18, -3.68), outside the picture.
    const ImageBlock out = SwirlMap(Checker(10, 10), kBack, 100, 0, 0, 0);
    EXPECT_EQ(PixelAt(out, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(out, 9, 9), kBackRgb);
}

struct GlassCase {
    const char* name;
    int direction;
    int x, y;
    Rgb expected;
};
class GlassTable : public ::testing::TestWithParam<GlassCase> {};
TEST_P(GlassTable, FirstColumnAndRow)
{
    // 100 x 100 of (250, 150, 50), depth 50, width 50: offset 2.5 sin((1 / 100) / 50 * 20000)
    // = -1.892 at column or row 1, so 1 -> -892 thousandths, between the background (-1) and
    // pixel 0 with weight 108: red 16 + 108 * 234 / 1000 = 41, green 32 + 12 = 44, blue 48.
    const GlassCase& c = GetParam();
    const ImageBlock out = GlassMap(MakeDib24(100, 100, Rgb{250, 150, 50}), kBack, 50, 50, c.direction);
    EXPECT_EQ(PixelAt(out, c.x, c.y), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Glass, GlassTable,
                         ::testing::Values(GlassCase{"columns_move", 0, 1, 37, {41, 44, 48}},
                                           GlassCase{"columns_rows_stay", 0, 37, 1, {250, 150, 50}},
                                           GlassCase{"rows_move", 1, 37, 1, {41, 44, 48}},
                                           GlassCase{"rows_columns_stay", 1, 1, 37, {250, 150, 50}},
                                           // both: top row is background, bottom (41, 44, 48):
                                           // 16 + 108 * 25 / 1000, 32 + 108 * 12 / 1000, 48
                                           GlassCase{"grid", 2, 1, 1, {18, 33, 48}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Glass, VerticalLeavesEveryRowInPlace)
{
    // Columns shift only: a picture whose colour depends on the row alone comes out unchanged
    // wherever the shifted position stays inside.
    const ImageBlock rows = MakeDib24(60, 40, [](int, int y) { return Gray(y * 6); });
    const ImageBlock out = GlassMap(rows, kBack, 100, 10, 0);
    for (int y = 0; y < 40; ++y) EXPECT_EQ(PixelAt(out, 30, y), Gray(y * 6)) << y;
    const ImageBlock columns = MakeDib24(60, 40, [](int x, int) { return Gray(x * 4); });
    const ImageBlock out2 = GlassMap(columns, kBack, 100, 10, 1);
    for (int x = 0; x < 60; ++x) EXPECT_EQ(PixelAt(out2, x, 20), Gray(x * 4)) << x;
}

TEST(RotateAngle, QuarterTurnsAreExact)
{
    // 3 x 2 with distinct pixels; clockwise +90 puts (x, y) at (h - 1 - y, x).
    const ImageBlock src = MakeDib24(3, 2, [](int x, int y) { return Rgb{x * 50, y * 50, 7}; });
    const ImageBlock cw = RotateAngleMap(src, kBack, 90.0);
    const ImageBlock ccw = RotateAngleMap(src, kBack, -90.0);
    const ImageBlock half = RotateAngleMap(src, kBack, 180.0);
    const ImageBlock halfNeg = RotateAngleMap(src, kBack, -180.0);
    const ImageBlock none = RotateAngleMap(src, kBack, 0.0);
    ASSERT_TRUE(cw && ccw && half && halfNeg && none);
    EXPECT_EQ(cw.Width(), 2);
    EXPECT_EQ(cw.Height(), 3);
    EXPECT_EQ(ccw.Width(), 2);
    EXPECT_EQ(half.Width(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const Rgb c = PixelAt(src, x, y);
            EXPECT_EQ(PixelAt(cw, 1 - y, x), c);
            EXPECT_EQ(PixelAt(ccw, y, 2 - x), c);
            EXPECT_EQ(PixelAt(half, 2 - x, 1 - y), c);
            EXPECT_EQ(PixelAt(halfNeg, 2 - x, 1 - y), c);
        }
    EXPECT_TRUE(SamePixels(none, src));
    EXPECT_EQ((RotateAngleSize(3, 2, 90.0).width), 2);
    EXPECT_EQ((RotateAngleSize(3, 2, -180.0).width), 3);
}

TEST(RotateAngle, CanvasIsTheTruncatedBoundingBox)
{
    // 0.1 degree: 1000 x 1000 corners reach x 1001.74 and y -1.75 .. 999.99 -> 1001 x 1001;
    // 100 x 50 only reaches 100.09 x 50.17 -> unchanged by truncation.
    const PictureSize big = RotateAngleSize(1000, 1000, 0.1);
    EXPECT_EQ(big.width, 1001);
    EXPECT_EQ(big.height, 1001);
    const PictureSize neg = RotateAngleSize(1000, 1000, -0.1);
    EXPECT_EQ(neg.width, 1001);
    const PictureSize small = RotateAngleSize(100, 50, 0.1);
    EXPECT_EQ(small.width, 100);
    EXPECT_EQ(small.height, 50);
    const PictureSize diagonal = RotateAngleSize(10, 10, 45.0); // the angle's 45 / 180 is real
    EXPECT_EQ(diagonal.width, 14);
    EXPECT_EQ(diagonal.height, 14);
    const ImageBlock out = RotateAngleMap(Checker(10, 10), kBack, 45.0);
    EXPECT_EQ(out.Width(), 14);
    EXPECT_EQ(out.Height(), 14);
    EXPECT_EQ(PixelAt(out, 0, 0), kBackRgb); // a corner outside the turned picture
}

TEST(RotateAngle, PixelsOfTheGeneralTurn)
{
    // 45 degrees on 10 x 10 -> 14 x 14: the output centre (7, 7) maps to (5, 5), less one
    // thousandth: (4999, 4999), red 0 + 999 * 250 / 1000 = 249, green 199.
    const ImageBlock out45 = RotateAngleMap(Checker(10, 10), kBack, 45.0);
    EXPECT_EQ(PixelAt(out45, 7, 7), (Rgb{249, 199, 0}));
    // 30 degrees -> 13 x 13, c = 0.866033, s = -0.499987; (10, 6) is 4 right of the centre (6, 6)
    // and samples (8.46413, 3.00005): (8463, 2999) -> red 463 * 250 / 1000 = 115, green 199.
    // Positive angles turn clockwise: what was above right of the centre comes to its right.
    const ImageBlock out30 = RotateAngleMap(Checker(10, 10), kBack, 30.0);
    ASSERT_EQ(out30.Width(), 13);
    EXPECT_EQ(PixelAt(out30, 10, 6), (Rgb{115, 199, 0}));
}

TEST(RotateAngle, GeneralTurnAgreesWithTheQuarterTurnsDirection)
{
    // A bright mark near the top left goes to the top right for +89 as for +90, and to the
    // bottom left for -89 as for -90.
    const ImageBlock src = MakeDib24(21, 21, [](int x, int y) { return Gray(x == 3 && y == 3 ? 255 : 0); });
    auto brightest = [](const ImageBlock& image) {
        int bx = 0, by = 0, best = -1;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (PixelAt(image, x, y).r > best) {
                    best = PixelAt(image, x, y).r;
                    bx = x;
                    by = y;
                }
        return std::pair{bx * 2 / image.Width(), by * 2 / image.Height()}; // quadrant
    };
    EXPECT_EQ(brightest(RotateAngleMap(src, 0, 89.0)), brightest(RotateAngleMap(src, 0, 90.0)));
    EXPECT_EQ(brightest(RotateAngleMap(src, 0, 90.0)), (std::pair{1, 0}));
    EXPECT_EQ(brightest(RotateAngleMap(src, 0, -89.0)), brightest(RotateAngleMap(src, 0, -90.0)));
    EXPECT_EQ(brightest(RotateAngleMap(src, 0, -90.0)), (std::pair{0, 1}));
}

TEST(Distort, SixteenBitPicturesAreReadAs24Bits)
{
    const ImageBlock raw =
        MakeRaw(8, 6, 16, [](int x, int y) { return static_cast<std::uint32_t>(x * 1000 + y * 33); });
    const ImageBlock as24 = ImgKitConvertColor(ImgKitCopy(raw, "", ""), 24, 0, 0, "", "");
    const ImageBlock a = GlassMap(raw, kBack, 40, 30, 2);
    const ImageBlock b = GlassMap(as24, kBack, 40, 30, 2);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.BitCount(), 24);
    EXPECT_TRUE(SameBytes(a, b));
    const ImageBlock none = RotateAngleMap(raw, kBack, 0.0);
    EXPECT_EQ(none.BitCount(), 24);
}

TEST(Distort, ThreadedEqualsSingleThreaded)
{
    const ImageBlock src = MakeDib24(700, 500, [](int x, int y) {
        const std::uint32_t v = NoiseValue(x, y);
        return Rgb{static_cast<int>(v & 255), static_cast<int>((v >> 8) & 255), static_cast<int>((v >> 16) & 255)};
    });
    auto all = [&] {
        std::vector<ImageBlock> out;
        out.push_back(RippleMap(src, kBack, 15, 10, 30, 70));
        out.push_back(SwirlMap(src, kBack, 60, 1, 40, 45));
        out.push_back(GlassMap(src, kBack, 80, 20, 2));
        out.push_back(RotateAngleMap(src, kBack, 12.3));
        return out;
    };
    SetThreadLimit(1);
    const std::vector<ImageBlock> one = all();
    SetThreadLimit(0);
    const std::vector<ImageBlock> many = all();
    for (std::size_t k = 0; k < one.size(); ++k) EXPECT_TRUE(SameBytes(one[k], many[k])) << k;
}

TEST(Distort, ProgressStepsOncePerOutputRow)
{
    struct Count : Progress {
        void Step(int n) override { steps += n; }
        int steps = 0;
    };
    Count ripple, rotate, quarter;
    RippleMap(Checker(30, 20), 0, 10, 15, 50, 50, ripple);
    RotateAngleMap(Checker(30, 20), 0, 20.0, rotate);
    RotateAngleMap(Checker(30, 20), 0, 90.0, quarter);
    EXPECT_EQ(ripple.steps, 20);
    EXPECT_EQ(rotate.steps, RotateAngleSize(30, 20, 20.0).height);
    EXPECT_EQ(quarter.steps, 30);
}
