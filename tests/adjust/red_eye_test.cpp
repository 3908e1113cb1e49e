// Red-eye correction: which pixels count as red-eye, the soft border, and a picture with a known
// red disc (the disc's pixels lose their red, the skin around them and everything outside the
// rectangle keep theirs).

#include <gtest/gtest.h>

#include "adjust/red_eye.h"
#include "tests/support/dib_builders.h"

namespace {

constexpr Rgb kSkin{200, 150, 120}; // reddish, but below the 1.5 x rule
constexpr Rgb kPupil{210, 40, 30};

bool InDisc(int x, int y)
{
    return (x - 30) * (x - 30) + (y - 20) * (y - 20) <= 36;
}

ImageBlock Face()
{
    return MakeDib24(60, 40, [](int x, int y) {
        if (InDisc(x, y)) return kPupil;
        if (x >= 50 && y >= 30) return kPupil; // a second red patch, kept out of the rectangle
        return kSkin;
    });
}

} // namespace

TEST(RedEye, TheRuleAndItsSoftEdges)
{
    struct Case {
        int r, g, b, inset, band, weight;
    } const cases[] = {
        {210, 40, 30, 5, 4, 256},   // clearly red, well inside
        {200, 150, 120, 5, 4, 0},   // skin: 200 < 1.5 x 135
        {30, 0, 0, 5, 4, 0},        // too dark to be a red eye
        {40, 0, 0, 5, 4, 256},      // the minimum itself
        {151, 100, 100, 5, 4, 5},   // just over the rule: barely touched
        {175, 100, 100, 5, 4, 128}, // half way between 1.5 and 2 times the mean
        {210, 40, 30, 0, 4, 64},    // on the rectangle's border: a quarter
        {210, 40, 30, 1, 4, 128},   {210, 40, 30, 3, 4, 256}, {175, 100, 100, 1, 4, 64}, // both fades together
    };
    for (const Case& c : cases)
        EXPECT_EQ(RedEyeWeight(c.r, c.g, c.b, c.inset, c.band), c.weight)
            << c.r << "," << c.g << "," << c.b << " inset " << c.inset;
}

TEST(RedEye, TheDiscLosesItsRedAndNothingElseChanges)
{
    const ImageBlock before = Face();
    ImageBlock picture = Face();
    ASSERT_TRUE(CorrectRedEye(picture, {16, 6, 28, 28})); // band 3; the disc lies 8 pixels inside
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const Rgb was = PixelAt(before, x, y), now = PixelAt(picture, x, y);
            if (InDisc(x, y)) {
                EXPECT_EQ(now, (Rgb{(kPupil.g + kPupil.b) / 2, kPupil.g, kPupil.b})) << x << "," << y;
            } else {
                ASSERT_EQ(now, was) << x << "," << y;
            }
        }
}

TEST(RedEye, RectanglesCutToThePictureAndRefusals)
{
    ImageBlock picture = Face();
    // Partly outside: the patch at the bottom right is corrected, its border band softer.
    ASSERT_TRUE(CorrectRedEye(picture, {48, 28, 40, 40}));
    EXPECT_EQ(PixelAt(picture, 59, 39), (Rgb{35, 40, 30}));
    EXPECT_LT(PixelAt(picture, 50, 30).r, kPupil.r);
    EXPECT_GT(PixelAt(picture, 50, 30).r, 35);
    EXPECT_EQ(PixelAt(picture, 30, 20), kPupil);

    ImageBlock untouched = Face();
    EXPECT_FALSE(CorrectRedEye(untouched, {60, 0, 10, 10}));
    EXPECT_FALSE(CorrectRedEye(untouched, {-20, -20, 20, 20}));
    EXPECT_TRUE(SamePixels(untouched, Face()));
    ImageBlock grey = MakeDibIndexed(8, 8, 8, {Rgb{255, 0, 0}}, [](int, int) { return 0; });
    EXPECT_FALSE(CorrectRedEye(grey, {0, 0, 8, 8}));

    const RedEyeRect cut = ClipRedEyeRect({-5, 10, 20, 100}, 60, 40);
    EXPECT_EQ(cut.x, 0);
    EXPECT_EQ(cut.y, 10);
    EXPECT_EQ(cut.width, 15);
    EXPECT_EQ(cut.height, 30);
}
