// The straightening crop: the closed-form largest upright rectangle against values worked out by
// hand, and the pixel rectangle of a turned picture checked on the turned pixels themselves (a
// white picture on black: every pixel inside must be pure white, and the rectangle must be about
// as large as the closed form allows).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "effects/distort.h"
#include "effects/rotate_crop.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

struct UprightCase {
    const char* name;
    double w, h, degrees;
    double expectedW, expectedH;
};

class LargestUpright : public ::testing::TestWithParam<UprightCase> {};

TEST_P(LargestUpright, ClosedForm)
{
    const UprightCase& c = GetParam();
    double w = 0, h = 0;
    LargestUprightRect(c.w, c.h, c.degrees * kDegree, w, h);
    EXPECT_NEAR(w, c.expectedW, 0.01);
    EXPECT_NEAR(h, c.expectedH, 0.01);
}

// Fully constrained (touching all four sides): w = (W cos a - H sin a) / cos 2a and
// h = (H cos a - W sin a) / cos 2a; 100 x 50 at 10 degrees: (98.4808 - 8.6824) / 0.939693 and
// (49.2404 - 17.3648) / 0.939693. Half constrained (short side <= 2 sin a cos a x long side):
// half the short side over sin a and cos a; 100 x 20 at 30 degrees: 10 / 0.5 and 10 / 0.866025.
INSTANTIATE_TEST_SUITE_P(
    Rects, LargestUpright,
    ::testing::Values(
        UprightCase{"unturned", 100, 50, 0, 100, 50}, UprightCase{"quarter_turn", 100, 50, 90, 50, 100},
        UprightCase{"half_turn", 100, 50, 180, 100, 50}, UprightCase{"wide_10", 100, 50, 10, 95.5614, 33.9213},
        UprightCase{"wide_minus_10", 100, 50, -10, 95.5614, 33.9213},
        UprightCase{"wide_170", 100, 50, 170, 95.5614, 33.9213}, UprightCase{"narrow_30", 100, 20, 30, 20, 11.5470},
        UprightCase{"tall_30", 20, 100, 30, 11.5470, 20}, UprightCase{"square_45", 100, 100, 45, 70.7107, 70.7107},
        UprightCase{"square_10", 100, 100, 10, 86.3218, 86.3218}), // 100 / (0.984808 + 0.173648)
    [](const auto& i) { return std::string(i.param.name); });

TEST(LargestUpright, NothingForAnEmptyRectangle)
{
    double w = 1, h = 1;
    LargestUprightRect(0, 50, 0.3, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

struct TurnCase {
    const char* name;
    int w, h;
    double angle;
};

class TurnedCrop : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedCrop, HoldsPictureOnlyAndIsNearlyTheClosedForm)
{
    const TurnCase& c = GetParam();
    const ImageBlock white = MakeDib24(c.w, c.h, Rgb{255, 255, 255});
    const ImageBlock turned = RotateAngleMap(white, 0x000000, c.angle);
    ASSERT_TRUE(turned);
    const TurnedRect r = RotateAngleCropRect(c.w, c.h, c.angle);
    ASSERT_GT(r.width, 0);
    ASSERT_GT(r.height, 0);
    ASSERT_GE(r.x, 0);
    ASSERT_GE(r.y, 0);
    ASSERT_LE(r.x + r.width, turned.Width());
    ASSERT_LE(r.y + r.height, turned.Height());
    int grey = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (PixelAt(turned, x, y) != (Rgb{255, 255, 255})) ++grey;
    EXPECT_EQ(grey, 0) << "pixels with background in " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    // The rectangle spans the pixel centres: (width - 1) x (height - 1) of the closed form's.
    double w = 0, h = 0;
    LargestUprightRect(c.w - 1.0, c.h - 1.0, c.angle * kDegree, w, h);
    EXPECT_GE(double(r.width - 1) * (r.height - 1), 0.9 * w * h);
    // The cut the operation makes is exactly that rectangle of the turned picture.
    const ImageBlock cropped = RotateAngleCropped(white, 0x000000, c.angle);
    EXPECT_EQ(cropped.Width(), r.width);
    EXPECT_EQ(cropped.Height(), r.height);
}

INSTANTIATE_TEST_SUITE_P(Pictures, TurnedCrop,
                         ::testing::Values(TurnCase{"square_0", 40, 40, 0}, TurnCase{"square_10", 40, 40, 10},
                                           TurnCase{"square_45", 40, 40, 45}, TurnCase{"square_90", 40, 40, 90},
                                           TurnCase{"square_170", 40, 40, 170},
                                           TurnCase{"square_minus_10", 40, 40, -10}, TurnCase{"wide_0_5", 90, 40, 0.5},
                                           TurnCase{"wide_10", 90, 40, 10}, TurnCase{"wide_45", 90, 40, 45},
                                           TurnCase{"wide_minus_90", 90, 40, -90}, TurnCase{"wide_170", 90, 40, 170},
                                           TurnCase{"wide_minus_35", 90, 40, -35},
                                           TurnCase{"wide_minus_180", 90, 40, -180},
                                           TurnCase{"tall_minus_60", 30, 70, -60}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TurnedCrop, ExactTurnsKeepTheWholeCanvas)
{
    for (const double angle : {0.0, 90.0, -90.0, 180.0, -180.0}) {
        const TurnedRect r = RotateAngleCropRect(90, 40, angle);
        const PictureSize size = RotateAngleSize(90, 40, angle);
        EXPECT_EQ(r.x, 0) << angle;
        EXPECT_EQ(r.y, 0) << angle;
        EXPECT_EQ(r.width, size.width) << angle;
        EXPECT_EQ(r.height, size.height) << angle;
    }
}

TEST(TurnedCrop, NoRectangleForALineOrNoAngle)
{
    EXPECT_EQ(RotateAngleCropRect(1, 50, 10).width, 0);
    EXPECT_EQ(RotateAngleCropRect(50, 1, -10).width, 0);
    EXPECT_EQ(RotateAngleCropRect(50, 40, std::nan("")).width, 0);
    // The operation keeps the turned line whole then.
    const ImageBlock line = MakeDib24(1, 50, Rgb{255, 255, 255});
    const ImageBlock turned = RotateAngleCropped(line, 0, 10);
    EXPECT_TRUE(SamePixels(turned, RotateAngleMap(line, 0, 10)));
}

} // namespace
