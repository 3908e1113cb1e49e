/*
 * Checks the integer arithmetic that sizes letters on a picture, then the blending that lays a
 * drawn text block over a base. The first tests use plain numbers; the later ones build tiny
 * 24-bit blocks, let ComposeLetters change the base in place and read pixels back. White in the
 * text block means transparent, and ShadowOffset supplies the last argument of ComposeLetters.
 */
#include "compose/letter_layout.h"

#include <gtest/gtest.h>

#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

TEST(LetterLayout, SizeStepsOfTheList)
{
    // Indexed by list position. The values must stay distinct, or LetterSizeIndex could not lead
    // each step back to its own position.
    const int expected[kLetterSizeSteps] = {50, 40, 30, 20, 10, 9,  8,  7,  6,  5,  4,  3,
                                            2,  1,  0,  -1, -2, -3, -4, -5, -6, -7, -8, -9};
    for (int i = 0; i < kLetterSizeSteps; ++i) {
        EXPECT_EQ(LetterSizeStep(i), expected[i]) << i;
        EXPECT_EQ(LetterSizeIndex(expected[i]), i);
    }
    EXPECT_EQ(LetterSizeStep(kStandardSizeIndex), 0);
    // A step that is not in the list falls back to the standard position.
    EXPECT_EQ(LetterSizeIndex(11111), kStandardSizeIndex);
}

TEST(LetterLayout, TextHeightAndItsFloor)
{
    EXPECT_EQ(LetterTextHeight(100, 0, true), 28);  // 3 pixels raised to the floor
    EXPECT_EQ(LetterTextHeight(100, 0, false), 3);  // a reduced preview has no floor
    EXPECT_EQ(LetterTextHeight(1000, 0, true), 35); // above the floor
    // The step scales by (10 + step) / 10: (50 * 35000 + 350000) / 10000 = 210. The floor applies
    // before this scaling, so a negative step can still end below 28.
    EXPECT_EQ(LetterTextHeight(1000, 50, true), 210);
    EXPECT_EQ(LetterTextHeight(100, 50, true), 168); // (50 * 28000 + 280000) / 10000
    EXPECT_EQ(LetterTextHeight(100, -9, true), 2);   // (-252000 + 280000) / 10000
    EXPECT_EQ(ShadowOffset(30), 2);
    EXPECT_EQ(ShadowOffset(14), 0);
    // 10 * 1000 / 250 = 40.
    EXPECT_EQ(FullSizeOffset(10, 1000, 250), 40);
    int r = 255, g = 255, b = 255;
    // Pure white letters would be skipped as transparent, so the colour is moved just off white.
    AvoidTransparentWhite(r, g, b);
    EXPECT_EQ(r + g + b, 3 * 254);
}

struct ModeCase {
    const char* name;
    int mode;
    Rgb expected;
};
class LetterModes : public ::testing::TestWithParam<ModeCase> {};
TEST_P(LetterModes, OneTextPixelOverTheBase)
{
    const ModeCase& c = GetParam();
    ImageBlock base = MakeDib24(3, 1, Rgb{100, 50, 200});
    // The text: one coloured pixel and one white (transparent) one, laid at (1, 0).
    ImageBlock text = MakeDib24(2, 1, [](int x, int) { return x == 0 ? Rgb{30, 60, 90} : Gray(255); });
    ASSERT_TRUE(ComposeLetters(base, text, 1, 0, c.mode, 0));
    EXPECT_EQ(PixelAt(base, 0, 0), (Rgb{100, 50, 200}));
    EXPECT_EQ(PixelAt(base, 1, 0), c.expected);
    // The white text pixel lands here and must leave the base alone in every mode listed, the
    // inverting ones included.
    EXPECT_EQ(PixelAt(base, 2, 0), (Rgb{100, 50, 200}));
}
// Divisions cut down: translucent green is (50 + 2 * 60) / 3 = 56, coloured invert red is (2 * 155
// + 30) / 3 = 113. With offset 0 the text covers its own shadow.
INSTANTIATE_TEST_SUITE_P(
    Letter, LetterModes,
    ::testing::Values(ModeCase{"normal", kLetterNormal, {30, 60, 90}},
                      ModeCase{"translucent", kLetterTranslucent, {53, 56, 126}}, // (b + 2t) / 3
                      ModeCase{"invert", kLetterInvert, {155, 205, 55}},
                      ModeCase{"coloured_invert", kLetterColourInvert, {113, 156, 66}}, // (2 (255 - b) + t) / 3
                      ModeCase{"shadowed_without_offset", kLetterShadow, {30, 60, 90}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(LetterLayout, ShadowTwoRightAndTwoDown)
{
    ImageBlock base = MakeDib24(8, 8, Gray(200));
    ImageBlock text = MakeDib24(2, 2, [](int x, int y) { return x == 0 && y == 0 ? Gray(10) : Gray(255); });
    ASSERT_TRUE(ComposeLetters(base, text, 1, 1, kLetterShadow, ShadowOffset(30)));
    EXPECT_EQ(PixelAt(base, 1, 1), Gray(10));  // the text
    EXPECT_EQ(PixelAt(base, 3, 3), Gray(100)); // its shadow, halved
    // White text pixels cast no shadow either: (2, 2) lies under one, and (4, 4) is where its
    // shadow would fall.
    EXPECT_EQ(PixelAt(base, 2, 2), Gray(200));
    EXPECT_EQ(PixelAt(base, 4, 4), Gray(200));
}

TEST(LetterLayout, TextOffThePictureChangesOnlyWhatItCovers)
{
    const ImageBlock original = MakeDib24(5, 4, [](int x, int y) { return Rgb{x * 40, y * 50, 7}; });
    const ImageBlock text = MakeDib24(3, 3, Gray(0));
    ImageBlock wholly = ImgKitCopy(original, "", "");
    // Text wholly outside still counts as success; only the base stays as it was.
    ASSERT_TRUE(ComposeLetters(wholly, text, -50, 2, kLetterShadow, 4));
    EXPECT_TRUE(SamePixels(wholly, original));
    ASSERT_TRUE(ComposeLetters(wholly, text, 40, 40, kLetterNormal, 0));
    EXPECT_TRUE(SamePixels(wholly, original));

    ImageBlock partly = ImgKitCopy(original, "", "");
    ASSERT_TRUE(ComposeLetters(partly, text, -2, 3, kLetterNormal, 0)); // covers (0, 3) only
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(PixelAt(partly, x, y), x == 0 && y == 3 ? Gray(0) : PixelAt(original, x, y)) << x << "," << y;
}

} // namespace
