// The ten combination methods on pixels worked out by hand, placement and overlap, the key colour
// and the anti-aliased text blend.

#include <gtest/gtest.h>

#include "core/combine.h"
#include "base/parallel.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

// One base pixel combined with one pasted pixel.
Rgb CombineOne(int method, int transparency, Rgb base, Rgb pasted)
{
    ImageBlock b = MakeDib24(1, 1, base);
    const ImageBlock p = MakeDib24(1, 1, pasted);
    EXPECT_TRUE(Combine(b, p, 0, 0, method, transparency));
    return PixelAt(b, 0, 0);
}

} // namespace

// transparency is the base's share P in percent, and Q = 100 - P is the pasted share. Method 0
// gives (p * Q + b * P) / 100. Methods 1, 2, 7, 8 and 9 scale the base alone by P / 100, then add
// it to the full pasted value, subtract it from that, or combine the two by AND, OR or XOR. For
// method 7, green 100 * 30 / 100 = 30 and 120 & 30 = 24.
struct MethodCase {
    const char* name;
    int method, transparency;
    Rgb base, pasted, expected;
};
// Methods 5 and 6 pick one whole pixel by the sum of its channels, the brighter or the darker, and
// a tie goes to the pasted pixel. The result is (b + p) * P / 200 plus the picked pixel * Q / 100.
// With sums 350 and 430, method 5 picks the pasted pixel: red is 260 * 30 / 200 = 39 plus 60 * 70
// / 100 = 42, so 81, even though the base has more red.
class CombineMethodTable : public ::testing::TestWithParam<MethodCase> {};
TEST_P(CombineMethodTable, OnePixel)
{
    const MethodCase& c = GetParam();
    // Methods 3 and 4 are the plain mix with one side inverted first, 255 - p or 255 - b. The
    // fraction is dropped: method 3 gives red 60 + 195 * 70 / 100 = 196.5, stored as 196.
    EXPECT_EQ(CombineOne(c.method, c.transparency, c.base, c.pasted), c.expected);
}
// b = (200, 100, 50), p = (60, 120, 250), P = 30, Q = 70 unless the row says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Combine, CombineMethodTable,
    ::testing::Values(
        MethodCase{"m0_mix", 0, 30, {200, 100, 50}, {60, 120, 250}, {102, 114, 190}}, // (6000+4200)/100 ...
        MethodCase{"m0_p100_keeps_base", 0, 100, {200, 100, 50}, {60, 120, 250}, {200, 100, 50}},
        MethodCase{"m0_p0_takes_pasted", 0, 0, {200, 100, 50}, {60, 120, 250}, {60, 120, 250}},
        MethodCase{"m1_add_clamps", 1, 30, {200, 100, 50}, {60, 120, 250}, {120, 150, 255}},     // 250 + 15
        MethodCase{"m2_subtract_clamps", 2, 30, {200, 100, 50}, {60, 120, 250}, {0, 90, 235}},   // 60 - 60
        MethodCase{"m3_invert_pasted", 3, 30, {200, 100, 50}, {60, 120, 250}, {196, 124, 18}},   // 60 + 195*70/100
        MethodCase{"m4_invert_base", 4, 30, {200, 100, 50}, {60, 120, 250}, {58, 130, 236}},     // 42 + 1650/100
        MethodCase{"m5_pasted_brighter", 5, 30, {200, 100, 50}, {60, 120, 250}, {81, 117, 220}}, // 39 + 42
        MethodCase{"m5_base_brighter", 5, 30, {200, 100, 50}, {10, 20, 30}, {171, 88, 47}},      // 6300/200 + 140
        MethodCase{"m5_equal_sums_pasted", 5, 40, {100, 100, 100}, {50, 100, 150}, {60, 100, 140}},
        MethodCase{"m6_base_darker", 6, 30, {200, 100, 50}, {60, 120, 250}, {179, 103, 80}}, // 39 + 140
        MethodCase{"m6_equal_sums_pasted", 6, 40, {100, 100, 100}, {50, 100, 150}, {60, 100, 140}},
        MethodCase{"m7_and", 7, 30, {200, 100, 50}, {60, 120, 250}, {60, 24, 10}}, // 120 & 30, 250 & 15
        MethodCase{"m8_or", 8, 30, {200, 100, 50}, {60, 120, 250}, {60, 126, 255}},
        MethodCase{"m9_xor", 9, 30, {200, 100, 50}, {60, 120, 250}, {0, 102, 245}},
        MethodCase{"m9_p100_same_is_black", 9, 100, {77, 88, 99}, {77, 88, 99}, {0, 0, 0}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Combine, PastedLargerThanBaseCombinesOnlyTheOverlap)
{
    // Pasted 3 x 3 at (-1, -1) over a 2 x 2 base: base (x, y) meets pasted (x + 1, y + 1).
    ImageBlock base = MakeDib24(2, 2, [](int x, int y) { return Gray(10 * x + 100 * y); });
    const ImageBlock pasted = MakeDib24(3, 3, [](int x, int y) { return Rgb{x, y, 200}; });
    ASSERT_TRUE(Combine(base, pasted, -1, -1, 1, 50)); // p + b / 2
    EXPECT_EQ(PixelAt(base, 0, 0), (Rgb{1, 1, 200}));
    EXPECT_EQ(PixelAt(base, 1, 0), (Rgb{2 + 5, 1 + 5, 205}));
    EXPECT_EQ(PixelAt(base, 0, 1), (Rgb{1 + 50, 2 + 50, 250}));
    EXPECT_EQ(PixelAt(base, 1, 1), (Rgb{2 + 55, 2 + 55, 255}));
}

TEST(Combine, PlacedPartlyOutsideLeavesTheRestOfTheBase)
{
    ImageBlock base = MakeDib24(4, 3, Gray(100));
    const ImageBlock pasted = MakeDib24(2, 2, [](int x, int y) { return Rgb{10 + x, 20 + y, 30}; });
    ASSERT_TRUE(Combine(base, pasted, 3, 2, 0, 0)); // only base (3, 2) is covered, by pasted (0, 0)
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(base, x, y), (x == 3 && y == 2 ? Rgb{10, 20, 30} : Gray(100))) << x << "," << y;
    ImageBlock far = MakeDib24(4, 3, Gray(100));
    // No overlap still counts as success. x = 4 is the base's width, one column past its last; at
    // x = -2 in the next call the two pasted columns fall on -2 and -1, just short of column 0.
    ASSERT_TRUE(Combine(far, pasted, 4, -2, 0, 0)); // nothing overlaps
    EXPECT_TRUE(SamePixels(far, MakeDib24(4, 3, Gray(100))));
    ASSERT_TRUE(Combine(far, pasted, -2, 0, 0, 0));
    EXPECT_TRUE(SamePixels(far, MakeDib24(4, 3, Gray(100))));
}

TEST(Combine, RefusesPicturesOtherThan24Bits)
{
    ImageBlock base = MakeDib8Gray(2, 2, [](int, int) { return 5; });
    const ImageBlock pasted = MakeDib24(2, 2, Gray(9));
    EXPECT_FALSE(Combine(base, pasted, 0, 0, 0, 0));
    // The depth is checked on both pictures: here the 8-bit one is pasted, and the block returned
    // tests as false.
    EXPECT_FALSE(CombineCopy(pasted, base, 0, 0));
    EXPECT_EQ(IndexAt(base, 0, 0), 5);
}

TEST(Combine, CopyLeavesItsArgumentsAlone)
{
    const ImageBlock base = MakeDib24(3, 2, Gray(200));
    const ImageBlock pasted = MakeDib24(3, 2, Gray(20));
    const ImageBlock out = CombineCopy(base, pasted, 0, 50);
    EXPECT_TRUE(SamePixels(out, MakeDib24(3, 2, Gray(110))));
    EXPECT_EQ(PixelAt(base, 0, 0), Gray(200));
}

TEST(CombineKeyed, BottomLeftColourLeavesTheBase)
{
    // Pasted 2 x 2: bottom-left (0, 1) is the key; (1, 0) has the key colour too.
    ImageBlock base = MakeDib24(2, 2, Gray(100));
    ImageBlock pasted = MakeDib24(2, 2, Rgb{9, 8, 7});
    SetPixel24(pasted, 0, 0, {50, 60, 70});
    SetPixel24(pasted, 1, 1, {9, 8, 6}); // one channel off the key: combined
    ASSERT_TRUE(CombineKeyed(base, pasted, 0, 0, 1, 50, false, TextColours{}));
    EXPECT_EQ(PixelAt(base, 0, 0), (Rgb{100, 110, 120}));
    EXPECT_EQ(PixelAt(base, 1, 0), Gray(100));
    EXPECT_EQ(PixelAt(base, 0, 1), Gray(100));
    EXPECT_EQ(PixelAt(base, 1, 1), (Rgb{59, 58, 56}));
}

TEST(CombineKeyed, EveryPixelTheKeyChangesNothing)
{
    ImageBlock base = MakeDib24(3, 3, [](int x, int y) { return Rgb{x * 40, y * 40, 7}; });
    const ImageBlock before = ImgKitCopy(base, "", "");
    // Method 0 with transparency 0 would replace the base completely, so an unchanged base shows
    // that the key takes precedence over the method.
    ASSERT_TRUE(CombineKeyed(base, MakeDib24(3, 3, Rgb{1, 2, 3}), 0, 0, 0, 0, true, TextColours{}));
    EXPECT_TRUE(SamePixels(base, before));
}

struct BlendCase {
    const char* name;
    Rgb pasted, expected;
};
// The blend estimates how much text covers a pixel from its place between the background and text
// colours, then mixes twice: by the coverage H to give m, and by the transparency. A channel where
// both colours are equal is left out of the average, since dividing by their difference would be
// dividing by zero. With 0, 77, 0 red and blue give 0, so H = 0, m is the base, and the pixel
// stays as it was although it is not the key colour.
class AntiAliasTable : public ::testing::TestWithParam<BlendCase> {};
TEST_P(AntiAliasTable, SecondPixel)
{
    // Background black, text (250, 0, 250): green tells nothing. Key: the black pixel (0, 0).
    const BlendCase& c = GetParam();
    // One row high, so (0, 0) is also the bottom-left pixel that supplies the key.
    ImageBlock base = MakeDib24(2, 1, Rgb{200, 100, 10});
    ImageBlock pasted = MakeDib24(2, 1, Rgb{0, 0, 0});
    SetPixel24(pasted, 1, 0, c.pasted);
    TextColours colours;
    colours.backRed = colours.backGreen = colours.backBlue = 0;
    colours.textRed = 250;
    colours.textGreen = 0;
    colours.textBlue = 250;
    ASSERT_TRUE(CombineKeyed(base, pasted, 0, 0, 0, 20, true, colours));
    EXPECT_EQ(PixelAt(base, 0, 0), (Rgb{200, 100, 10}));
    EXPECT_EQ(PixelAt(base, 1, 0), c.expected);
}
INSTANTIATE_TEST_SUITE_P(CombineKeyed, AntiAliasTable,
                         ::testing::Values(
                             // Red 82/250 = 32.8 %, blue 84/250 = 33.6 %: 32 + 33.6 -> 65, H = 65 / 2 = 32;
                             // m = (p*32 + 68*b)/100 = (162, 92, 33); result (20*b + 80*m)/100.
                             BlendCase{"coverage_from_red_and_blue", {82, 77, 84}, {169, 93, 28}},
                             BlendCase{"text_colour_is_plain_mix", {250, 0, 250}, {240, 20, 202}}, // (20b + 80p)/100
                             BlendCase{"only_silent_channel_differs", {0, 77, 0}, {200, 100, 10}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(CombineKeyed, CoverageSumIsTruncatedAfterEachAddition)
{
    // Grey text 250 on black: 32.8 + 32.8 + 33.6 = 99.2 would give H = 33; truncating after each
    // addition gives 32 -> 64 -> 97, H = 32.
    ImageBlock base = MakeDib24(2, 1, Rgb{200, 100, 10});
    ImageBlock pasted = MakeDib24(2, 1, Rgb{0, 0, 0});
    SetPixel24(pasted, 1, 0, {82, 82, 84});
    TextColours colours;
    colours.backRed = colours.backGreen = colours.backBlue = 0;
    // Text and background now differ in three channels, so the sum is divided by 3 and not by 2:
    // 97 / 3 = 32.
    colours.textRed = colours.textGreen = colours.textBlue = 250;
    ASSERT_TRUE(CombineKeyed(base, pasted, 0, 0, 0, 20, true, colours));
    // m = (162, 94, 33) with H = 32 (H = 33 would give red 168)
    EXPECT_EQ(PixelAt(base, 1, 0), (Rgb{169, 95, 28}));
}

TEST(CombineKeyed, BlendOnlyForTheNormalMix)
{
    ImageBlock base = MakeDib24(2, 1, Gray(100));
    ImageBlock pasted = MakeDib24(2, 1, Rgb{0, 0, 0});
    SetPixel24(pasted, 1, 0, Gray(82));
    TextColours colours;
    colours.backRed = colours.backGreen = colours.backBlue = 0;
    colours.textRed = colours.textGreen = colours.textBlue = 250;
    ASSERT_TRUE(CombineKeyed(base, pasted, 0, 0, 1, 50, true, colours)); // method 1: p + P*b/100
    // 82 + 50 * 100 / 100 = 132: plain method 1, although the flag is true and the colours are
    // set.
    EXPECT_EQ(PixelAt(base, 1, 0), Gray(132));
}

TEST(Combine, ThreadedEqualsSingleThreaded)
{
    auto noise = [](unsigned seed) {
        return MakeDib24(900, 700, [seed](int x, int y) {
            const std::uint32_t v = NoiseValue(x + static_cast<int>(seed), y);
            return Rgb{static_cast<int>(v & 255), static_cast<int>((v >> 8) & 255), static_cast<int>((v >> 16) & 255)};
        });
    };
    const ImageBlock pasted = noise(17);
    for (int method = 0; method < kCombineMethods; ++method) {
        ImageBlock one = noise(3), many = noise(3);
        SetThreadLimit(1);
        // The offset of -7 clips the first seven pasted rows, so base row 0 meets pasted row 7,
        // and work divided by rows has to keep that shift.
        Combine(one, pasted, 5, -7, method, 35);
        // Also the last setting made in the loop, so the limit of 1 does not carry over into later
        // tests.
        SetThreadLimit(0);
        Combine(many, pasted, 5, -7, method, 35);
        EXPECT_TRUE(SameBytes(one, many)) << method;
    }
}
