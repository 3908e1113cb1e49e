/*
 * Checks the kit's pixel operations (reverse, brightness, RGB offsets, emboss, edge filters and
 * mosaic) against values worked out by hand on tiny pictures built in memory. The operations
 * change the block they are given and return false on refusal, so tests that need the old pixels
 * take a copy first. PixelAt gives the colour a pixel shows and IndexAt its place in the colour
 * table, which tells a changed table from changed pixels. The last two tests alter state shared by
 * the process, the thread limit and the progress sink, and set it again afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

// Joins the two bytes of a 16-bit pixel, low byte first. Bit 15, above the three 5-bit fields,
// stays in the result, so a test can see whether an operation left it alone.
std::uint16_t Word(const ImageBlock& image, int x, int y)
{
    return static_cast<std::uint16_t>(image.PictureRow(y)[x * 2] | (image.PictureRow(y)[x * 2 + 1] << 8));
}

// Sixteen even greys: entry i has the level 17 i, from 0 up to 17 x 15 = 255. A result that is a
// multiple of 17 therefore has an exact entry, and others must go to the nearest.
std::vector<Rgb> GreyTable16()
{
    std::vector<Rgb> t(16);
    for (int i = 0; i < 16; ++i) t[i] = Gray(i * 17);
    return t;
}

// A 5 x 5 picture of one value with one pixel set, in 24 bits.
ImageBlock Spot(int x, int y, Rgb colour)
{
    ImageBlock image = MakeDib24(5, 5);
    SetPixel24(image, x, y, colour);
    return image;
}

using Map5 = std::vector<std::vector<int>>;

// Compares one channel of a 5 x 5 picture with a map written row by row, hence map[y][x]. Channel
// 0 is red, 1 is green and other values mean blue. EXPECT_EQ lets the loop go on, so one run shows
// the whole pattern of wrong pixels.
void ExpectGreyMap(const ImageBlock& image, const Map5& map, int channel)
{
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const Rgb c = PixelAt(image, x, y);
            const int got = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
            EXPECT_EQ(got, map[y][x]) << "pixel " << x << "," << y;
        }
}

// Adds up what the kit reports. Step receives an increment, so steps is a sum and not a position,
// and Begin does not reset it: the totals run on over several operations.
struct CountingSink : Progress {
    int begins = 0, steps = 0, maximum = 0;
    void Begin(std::string_view, std::string_view, int max) override
    {
        ++begins;
        maximum = max;
    }
    void Step(int count) override { steps += count; }
};

} // namespace

TEST(PixelOps, ReverseInvertsDirectColourPixels)
{
    ImageBlock c24 = MakeDib24(3, 1, Rgb{10, 200, 255});
    ASSERT_TRUE(ImgKitColorReverse(c24, "", ""));
    EXPECT_EQ(PixelAt(c24, 2, 0), (Rgb{245, 55, 0}));

    // Stored low byte first, this value is FF C8 0A 7F in memory. Reversing the first three bytes
    // gives 00 37 F5.
    ImageBlock c32 = MakeRaw(1, 1, 32, [](int, int) { return 0x7F0AC8FFu; });
    ASSERT_TRUE(ImgKitColorReverse(c32, "", ""));
    const std::uint8_t* p = c32.PictureRow(0);
    // The fourth byte is kept.
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0x00, 0x37, 0xF5, 0x7F}));

    // Each 5-bit field is taken from 31: 3 becomes 28, 31 becomes 0 and 0 becomes 31. The top bit
    // belongs to no field and must stay set.
    ImageBlock c16 = MakeRaw(1, 1, 16, [](int, int) { return 0x8000u | 3u << 10 | 31u << 5 | 0u; });
    ASSERT_TRUE(ImgKitColorReverse(c16, "", ""));
    EXPECT_EQ(Word(c16, 0, 0), 0x8000 | 28 << 10 | 0 << 5 | 31);
}

TEST(PixelOps, ReversePaletteChangesOnlyTheTable)
{
    ImageBlock image =
        MakeDibIndexed(5, 2, 4, {{10, 20, 30}, {255, 0, 128}, Gray(0)}, [](int x, int y) { return (x + y) % 3; });
    // A mark in the unused byte of an entry shows that the reversal rewrites the three colours and
    // leaves the fourth byte as it was.
    image.ColorTable()[1].rgbReserved = 9;
    const ImageBlock before = ImgKitCopy(image, "", "");
    ASSERT_TRUE(ImgKitColorReverse(image, "", ""));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(IndexAt(image, x, y), IndexAt(before, x, y));
    EXPECT_EQ(PixelAt(image, 0, 0), (Rgb{245, 235, 225}));
    EXPECT_EQ(PixelAt(image, 1, 0), (Rgb{0, 255, 127}));
    EXPECT_EQ(image.ColorTable()[1].rgbReserved, 9);
}

// Operations that must change nothing: reversing twice, brightness 0 and zero offsets.
TEST(PixelOps, NeutralSettingsChangeNoByteOnAnyDepth)
{
    for (int bits : kDepths) {
        // Noise fills the pixels with varied values, so a rounding error in a neutral setting, or
        // a lost spare bit, would show up as a changed byte.
        const ImageBlock src = MakeRaw(7, 3, bits, NoiseValue);
        ImageBlock twice = ImgKitCopy(src, "", "");
        ASSERT_TRUE(ImgKitColorReverse(twice, "", ""));
        ASSERT_TRUE(ImgKitColorReverse(twice, "", ""));
        EXPECT_TRUE(SameBytes(twice, src)) << bits << " bits, reverse twice";
        ImageBlock bright = ImgKitCopy(src, "", "");
        ASSERT_TRUE(ImgKitBright(bright, "", "", 0.0));
        EXPECT_TRUE(SameBytes(bright, src)) << bits << " bits, brightness 0";
        ImageBlock rgb = ImgKitCopy(src, "", "");
        ASSERT_TRUE(ImgKitRGB(rgb, "", "", 0, 0, 0));
        EXPECT_TRUE(SameBytes(rgb, src)) << bits << " bits, offsets 0";
    }
}

// One point of the brightness curve: a grey level in must come out as the level out at this
// factor.
struct BrightCase {
    const char* name;
    double factor;
    int in, out;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of a dump of its bytes.
void PrintTo(const BrightCase& c, std::ostream* os)
{
    *os << c.name;
}
class BrightTable : public ::testing::TestWithParam<BrightCase> {};
TEST_P(BrightTable, ComponentFollowsTheCurve)
{
    const BrightCase& c = GetParam();
    ImageBlock image = MakeDib24(2, 2, Gray(c.in));
    ASSERT_TRUE(ImgKitBright(image, "", "", c.factor));
    EXPECT_EQ(PixelAt(image, 1, 1), Gray(c.out));
}
// The expected levels fit a curve with the exponent p = 2^|factor|. From 0 upwards it is 255 (1 -
// (1 - v/255)^p): at 1.0, 128 gives 255 (1 - 0.498^2) = 191.75, so 192. Below 0 it is 255
// (v/255)^p: at -0.25, 128 gives 112.35. Results are rounded to the nearest level, and black and
// white stay fixed. A factor of 40 gives the same 205 as 2.5, the end of the range.
INSTANTIATE_TEST_SUITE_P(
    PixelOps, BrightTable,
    ::testing::Values(BrightCase{"zero_keeps_mid_grey", 0.0, 128, 128},
                      BrightCase{"quarter_lifts_mid_grey", 0.25, 128, 144}, // 143.68
                      BrightCase{"quarter_keeps_white", 0.25, 255, 255}, BrightCase{"quarter_keeps_black", 0.25, 0, 0},
                      BrightCase{"quarter_lifts_shadows_gently", 0.25, 1, 1}, // 1.19
                      BrightCase{"strong_lift_keeps_near_black_dark", 2.05, 1, 4},
                      BrightCase{"minus_quarter_darkens", -0.25, 128, 112}, // 112.35
                      BrightCase{"one_squares_the_shadow", 1.0, 128, 192}, BrightCase{"largest", 2.5, 64, 205},
                      BrightCase{"clamped_above", 40.0, 64, 205}, BrightCase{"clamped_below", -40.0, 64, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(PixelOps, BrightPaletteGoesThroughTheTable)
{
    // The curve is applied to the table entries, so index 1 must still be 1 and the table must
    // keep its two entries. In the second entry 255 and 0 are fixed points, and 1 becomes 1.19,
    // which rounds back to 1.
    ImageBlock image = MakeDibIndexed(3, 1, 8, {Gray(128), {255, 0, 1}}, [](int x, int) { return x % 2; });
    ASSERT_TRUE(ImgKitBright(image, "", "", 0.25));
    EXPECT_EQ(image.Header()->biClrUsed, 2u);
    EXPECT_EQ(IndexAt(image, 1, 0), 1);
    EXPECT_EQ(PixelAt(image, 0, 0), Gray(144));
    EXPECT_EQ(PixelAt(image, 1, 0), (Rgb{255, 0, 1}));
}

// One colour in and out, with an offset in percent for each of its components.
struct RgbCase {
    const char* name;
    int r, g, b;
    Rgb in, out;
};
void PrintTo(const RgbCase& c, std::ostream* os)
{
    *os << c.name;
}
class RgbTable : public ::testing::TestWithParam<RgbCase> {};
TEST_P(RgbTable, OffsetsMoveComponentsTowardsTheirEnds)
{
    const RgbCase& c = GetParam();
    ImageBlock image = MakeDib24(3, 2, c.in);
    ASSERT_TRUE(ImgKitRGB(image, "", "", c.r, c.g, c.b));
    EXPECT_EQ(PixelAt(image, 2, 1), c.out);
}
// A positive offset covers that percentage of the way to 255, a negative one of the way to 0. With
// 30, 128 gains 127 x 30 / 100 = 38.1 and becomes 166; with -30 it loses 38.4 and becomes 90. The
// change is cut towards zero before it is added: -3 on 50 is -1.5, taken as -1, hence 49. Offsets
// are held to -50..50, so 80 on 200 adds 27 as 50 would.
INSTANTIATE_TEST_SUITE_P(PixelOps, RgbTable,
                         ::testing::Values(RgbCase{"sepia_tint_on_grey", 30, 0, -30, Gray(128), {166, 128, 90}},
                                           RgbCase{"minus_fifty_halves", -50, 0, 0, Gray(200), {100, 200, 200}},
                                           RgbCase{"plus_fifty_halves_the_room", 0, 0, 50, Gray(100), {100, 100, 177}},
                                           RgbCase{"white_and_black_stay_put", 50, -50, 50, {255, 0, 0}, {255, 0, 127}},
                                           RgbCase{"negative_truncates_towards_zero", 0, -3, 0, Gray(50), {50, 49, 50}},
                                           RgbCase{"clamped_to_fifty", 80, -90, 0, Gray(200), {227, 100, 200}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PixelOps, RgbOnPaletteAndSixteenBits)
{
    // A 1-bit picture has just two entries, and both are recoloured in the table; the pixel bits
    // stay as they are.
    ImageBlock pal = MakeDibIndexed(2, 1, 1, {Gray(128), Gray(200)}, [](int x, int) { return x; });
    ASSERT_TRUE(ImgKitRGB(pal, "", "", 30, 0, -30));
    EXPECT_EQ(PixelAt(pal, 0, 0), (Rgb{166, 128, 90}));
    EXPECT_EQ(IndexAt(pal, 1, 0), 1);

    // A 5-bit field of 16 is 132 in 8 bits; +50 gives 193, back to 5 bits 23.
    ImageBlock w16 = MakeRaw(1, 1, 16, [](int, int) { return 16u << 10 | 16u << 5 | 16u; });
    ASSERT_TRUE(ImgKitRGB(w16, "", "", 50, 0, 0));
    EXPECT_EQ(Word(w16, 0, 0), 23 << 10 | 16 << 5 | 16);
}

// Emboss gives 128 plus the difference of two diagonal neighbours. In a flat picture that
// difference is 0 at the borders too, so a result other than 128 would mean a read outside the
// picture or from the wrong row.
TEST(PixelOps, EmbossOfAFlatPictureIsMidGrey)
{
    ImageBlock c24 = MakeDib24(4, 3, Rgb{77, 10, 240});
    ASSERT_TRUE(ImgKitEmboss(c24, "", ""));
    ImageBlock g8 = MakeDib8Gray(5, 4, [](int, int) { return 77; });
    ASSERT_TRUE(ImgKitEmboss(g8, "", ""));
    // The 16-level grey table has no 128: 136 (index 8) is nearer than 119.
    ImageBlock g4 = MakeDibIndexed(5, 3, 4, GreyTable16(), [](int, int) { return 3; });
    ASSERT_TRUE(ImgKitEmboss(g4, "", ""));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(PixelAt(c24, x, y), Gray(128));
            EXPECT_EQ(IndexAt(g8, x, y), 128);
            EXPECT_EQ(IndexAt(g4, x, y), 8);
        }
}

// The formula is 128 + in(x+1, y+1) - in(x-1, y-1), with coordinates held inside the picture. At
// (2, 2) red is 128 + 90 - 30 = 188, while blue, which falls, is 128 - 60 = 68. The two axes have
// different slopes, 10 and 20, so a swapped axis or a flipped row order would change the numbers.
TEST(PixelOps, EmbossOfARampDependsOnTheDiagonalDirection)
{
    // Red rises to the right and downwards, blue falls the same way, green is flat.
    ImageBlock image = MakeDib24(6, 4, [](int x, int y) { return Rgb{10 * x + 20 * y, 60, 200 - 10 * x - 20 * y}; });
    ASSERT_TRUE(ImgKitEmboss(image, "", ""));
    EXPECT_EQ(PixelAt(image, 2, 2), (Rgb{188, 128, 68})); // +-(10 + 20) from each side
    EXPECT_EQ(PixelAt(image, 0, 0), (Rgb{158, 128, 98})); // the top-left reads itself
    // The bottom-right pixel stands in for its own missing neighbour: in(5, 3) - in(4, 2) = 110 -
    // 80 = 30.
    EXPECT_EQ(PixelAt(image, 5, 3), (Rgb{158, 128, 98}));
    EXPECT_EQ(PixelAt(image, 0, 1), (Rgb{178, 128, 78})); // in(1, 2) - in(0, 0)
    EXPECT_EQ(PixelAt(image, 3, 0), (Rgb{168, 128, 88})); // in(4, 1) - in(2, 0)
}

TEST(PixelOps, EmbossOfAColourTableUsesGreyLevels)
{
    // Entries: black, red (grey level 76), white, and mid grey. A red pixel under black ones:
    // the pixel above-left of the red one sees 128 + 76 and takes the nearest entry, white.
    ImageBlock image = MakeDibIndexed(3, 3, 8, {Gray(0), {255, 0, 0}, Gray(255), Gray(128)},
                                      [](int x, int y) { return x == 1 && y == 1 ? 1 : 0; });
    ASSERT_TRUE(ImgKitEmboss(image, "", ""));
    // 128 + 76 = 204 is 51 from white and 76 from mid grey, so white wins.
    EXPECT_EQ(IndexAt(image, 0, 0), 2); // 204
    // Here the red pixel is the one subtracted: 128 - 76 = 52, nearer to black than to mid grey.
    EXPECT_EQ(IndexAt(image, 2, 2), 0); // 52
    EXPECT_EQ(IndexAt(image, 2, 0), 3); // 128
}

// A refusal must come before the first write: the picture has to be byte for byte what it was.
TEST(PixelOps, EmbossRefusesOtherDepths)
{
    for (int bits : {1, 16, 32}) {
        ImageBlock image = MakeRaw(3, 3, bits, NoiseValue);
        const ImageBlock before = ImgKitCopy(image, "", "");
        EXPECT_FALSE(ImgKitEmboss(image, "", "")) << bits;
        EXPECT_TRUE(SameBytes(image, before));
    }
}

// Both filters add up differences between neighbours, so one colour throughout gives 0 in all
// channels. Kinds 3 and 4 are the numbers that the spot cases below label roberts and laplacian.
TEST(PixelOps, EdgesOfAFlatPictureAreBlack)
{
    for (int kind : {3, 4}) {
        ImageBlock c24 = MakeDib24(4, 3, Rgb{90, 91, 92});
        ASSERT_TRUE(ImgKitFilter(c24, "", "", static_cast<ImgKitEdgeFilter>(kind)));
        ImageBlock g8 = MakeDib8Gray(4, 3, [](int, int) { return 200; });
        ASSERT_TRUE(ImgKitFilter(g8, "", "", static_cast<ImgKitEdgeFilter>(kind)));
        // Entry 11 is the grey 187, yet the result must be index 0: the edge value is looked up in
        // the table again, not written as an index.
        ImageBlock g4 = MakeDibIndexed(4, 3, 4, GreyTable16(), [](int, int) { return 11; });
        ASSERT_TRUE(ImgKitFilter(g4, "", "", static_cast<ImgKitEdgeFilter>(kind)));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(PixelAt(c24, x, y), Gray(0)) << kind;
                EXPECT_EQ(IndexAt(g8, x, y), 0) << kind;
                EXPECT_EQ(IndexAt(g4, x, y), 0) << kind;
            }
    }
}

// A black 5 x 5 picture with one grey pixel of this value at (x, y), and the map the filter must
// turn it into.
struct SpotCase {
    const char* name;
    int kind, x, y, value;
    Map5 expected;
};
void PrintTo(const SpotCase& c, std::ostream* os)
{
    *os << c.name;
}
class FilterSpots : public ::testing::TestWithParam<SpotCase> {};
TEST_P(FilterSpots, SingleBrightPixel)
{
    const SpotCase& c = GetParam();
    ImageBlock image = Spot(c.x, c.y, Gray(c.value));
    ASSERT_TRUE(ImgKitFilter(image, "", "", static_cast<ImgKitEdgeFilter>(c.kind)));
    // Red and blue are compared with the same map, since the spot is grey; they sit at opposite
    // ends of a stored pixel.
    ExpectGreyMap(image, c.expected, 0);
    ExpectGreyMap(image, c.expected, 2);
}
// Roberts is |in(x, y) - in(x+1, y+1)| + |in(x+1, y) - in(x, y+1)|, so a spot marks itself and the
// pixels to the left, above and above-left. With the spot in the last corner, the pixel above it
// finds its right neighbour missing and both terms give 20, hence 40. Laplacian is |8 v - the sum
// of the eight neighbours|, held to 255: a spot of 20 gives 160 at its own place and |-20| = 20
// around it.
INSTANTIATE_TEST_SUITE_P(
    PixelOps, FilterSpots,
    ::testing::Values(
        SpotCase{"roberts_centre",
                 3,
                 2,
                 2,
                 200,
                 {{0, 0, 0, 0, 0}, {0, 200, 200, 0, 0}, {0, 200, 200, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        // The missing row and column below and right repeat the last ones.
        SpotCase{"roberts_bottom_right_corner",
                 3,
                 4,
                 4,
                 20,
                 {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 20, 40}, {0, 0, 0, 40, 0}}},
        SpotCase{"laplacian_centre",
                 4,
                 2,
                 2,
                 20,
                 {{0, 0, 0, 0, 0}, {0, 20, 20, 20, 0}, {0, 20, 160, 20, 0}, {0, 20, 20, 20, 0}, {0, 0, 0, 0, 0}}},
        SpotCase{
            "laplacian_clamps",
            4,
            2,
            2,
            200,
            {{0, 0, 0, 0, 0}, {0, 200, 200, 200, 0}, {0, 200, 255, 200, 0}, {0, 200, 200, 200, 0}, {0, 0, 0, 0, 0}}},
        // At the corner three of the eight neighbours are the pixel itself: |8 v - 3 v|.
        SpotCase{"laplacian_top_left_corner",
                 4,
                 0,
                 0,
                 20,
                 {{100, 40, 0, 0, 0}, {40, 20, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}),
    [](const auto& i) { return std::string(i.param.name); });

// The channels do not mix: at the spot, red 8 x 200 is cut to 255 while green 8 x 20 = 160 is not,
// and blue stays 0.
TEST(PixelOps, FilterWorksPerChannel)
{
    ImageBlock image = Spot(2, 2, Rgb{200, 20, 0});
    ASSERT_TRUE(ImgKitFilter(image, "", "", ImgKitEdgeFilter::Laplacian));
    EXPECT_EQ(PixelAt(image, 2, 2), (Rgb{255, 160, 0}));
    EXPECT_EQ(PixelAt(image, 1, 3), (Rgb{200, 20, 0}));
    EXPECT_EQ(PixelAt(image, 0, 0), (Rgb{0, 0, 0}));
}

// Edges are worked out on the colours behind the indices, and the result goes back as the index of
// the nearest entry. The table itself is not changed or extended.
TEST(PixelOps, FilterOnPalettePicturesMapsToTheNearestEntry)
{
    // 4-bit grey: 153 on 51 gives edges of 102, entry 6 exactly.
    ImageBlock g4 = MakeDibIndexed(5, 5, 4, GreyTable16(), [](int x, int y) { return x == 2 && y == 2 ? 9 : 3; });
    ASSERT_TRUE(ImgKitFilter(g4, "", "", ImgKitEdgeFilter::Roberts));
    EXPECT_EQ(IndexAt(g4, 1, 1), 6);
    EXPECT_EQ(IndexAt(g4, 2, 2), 6);
    EXPECT_EQ(IndexAt(g4, 3, 3), 0);
    // The spot is entry 2, grey 34, on black.
    ImageBlock lap = MakeDibIndexed(5, 5, 4, GreyTable16(), [](int x, int y) { return x == 2 && y == 2 ? 2 : 0; });
    ASSERT_TRUE(ImgKitFilter(lap, "", "", ImgKitEdgeFilter::Laplacian));
    EXPECT_EQ(IndexAt(lap, 2, 2), 15); // 8 x 34 clamps to 255
    EXPECT_EQ(IndexAt(lap, 1, 2), 2);  // 34
    EXPECT_EQ(IndexAt(lap, 0, 0), 0);

    // 8-bit colour: the centre's (160, 0, 0) has no entry; (100, 0, 0) is nearest.
    ImageBlock colour = MakeDibIndexed(5, 5, 8, {Gray(0), {255, 0, 0}, {100, 0, 0}, {0, 255, 0}, {20, 0, 0}},
                                       [](int x, int y) { return x == 2 && y == 2 ? 4 : 0; });
    // The centre is 8 x 20 = 160 in red: 60 away from entry 2 but 95 from entry 1. The pixels
    // around it get 20, which entry 4 matches exactly.
    ASSERT_TRUE(ImgKitFilter(colour, "", "", ImgKitEdgeFilter::Laplacian));
    EXPECT_EQ(IndexAt(colour, 2, 2), 2);
    EXPECT_EQ(IndexAt(colour, 3, 1), 4);
    EXPECT_EQ(IndexAt(colour, 4, 4), 0);
    EXPECT_EQ(colour.Header()->biClrUsed, 5u);

    // Tables padded with repeats of black: ties go to the first entry.
    ImageBlock padded = MakeDibIndexed(4, 3, 4, {Gray(255), Gray(0), Gray(0), Gray(0)}, [](int, int) { return 3; });
    ASSERT_TRUE(ImgKitFilter(padded, "", "", ImgKitEdgeFilter::Roberts));
    // The pixels started as index 3, also black. Index 1 proves that the search ran and took the
    // first of the equal entries.
    EXPECT_EQ(IndexAt(padded, 2, 1), 1);
}

// Numbers on both sides of the two known kinds are refused, the picture is left untouched and an
// error text is set.
TEST(PixelOps, UnknownFilterKindIsRefused)
{
    for (int kind : {0, 1, 2, 5}) {
        ImageBlock image = MakeRaw(4, 4, 24, NoiseValue);
        const ImageBlock before = ImgKitCopy(image, "", "");
        EXPECT_FALSE(ImgKitFilter(image, "", "", static_cast<ImgKitEdgeFilter>(kind)));
        EXPECT_TRUE(SameBytes(image, before));
        EXPECT_FALSE(ImgKitLastError().empty());
    }
}

// Averages are cut, not rounded, and each channel has its own sum. The first block has red 0 + 10
// + 40 + 51 = 101, so 25, and green 919 / 4 = 229.75, so 229. Deriving green from the averaged red
// would give 230.
TEST(PixelOps, MosaicAveragesEachBlock)
{
    const int v[4][4] = {{0, 10, 100, 101}, {40, 51, 102, 103}, {255, 255, 7, 8}, {254, 254, 9, 9}};
    ImageBlock image = MakeDib24(4, 4, [&](int x, int y) { return Rgb{v[y][x], 255 - v[y][x], 30}; });
    ASSERT_TRUE(ImgKitMosaic(image, "", "", 2));
    const Rgb expected[2][2] = {{{25, 229, 30}, {101, 153, 30}}, {{254, 0, 30}, {8, 246, 30}}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(image, x, y), expected[y / 2][x / 2]) << x << "," << y;
}

// Blocks cut off by the right or bottom edge are divided by the pixels they really hold. The
// top-right block has two, (40 + 140) / 2 = 90, and the bottom-right one has a single pixel, which
// keeps its 240.
TEST(PixelOps, MosaicEdgeBlocksArePartial)
{
    ImageBlock image = MakeDib24(5, 3, [](int x, int y) { return Gray(10 * x + 100 * y); });
    ASSERT_TRUE(ImgKitMosaic(image, "", "", 2));
    const int expected[3][5] = {{55, 55, 75, 75, 90}, {55, 55, 75, 75, 90}, {205, 205, 225, 225, 240}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelAt(image, x, y), Gray(expected[y][x])) << x << "," << y;
}

// Taken literally, size 1 would leave the pixels at 0 and 100; their average of 50 shows that a
// block of 2 was used. For the large size, the levels 0 to 8 sum to 36, and 36 / 9 = 4.
TEST(PixelOps, MosaicSizeIsClamped)
{
    // Size 1 acts as 2; a size beyond 256 acts as 256, one block over this small picture.
    ImageBlock small = MakeDib24(2, 1, [](int x, int) { return Gray(x * 100); });
    ASSERT_TRUE(ImgKitMosaic(small, "", "", 1));
    EXPECT_EQ(PixelAt(small, 0, 0), Gray(50));
    ImageBlock whole = MakeDib24(3, 3, [](int x, int y) { return Gray(x + 3 * y); });
    ASSERT_TRUE(ImgKitMosaic(whole, "", "", 1000));
    EXPECT_EQ(PixelAt(whole, 2, 2), Gray(4));
}

TEST(PixelOps, MosaicOnPalettePicturesTakesTheNearestEntry)
{
    // Blocks: black and white checks average to 127 (nearest grey 100); red over black averages
    // to (127, 0, 0), nearer black than red or grey.
    const std::vector<Rgb> table = {Gray(0), Gray(255), Gray(100), {255, 0, 0}};
    // The right-hand block is a close call: (127, 0, 0) is 127 from black and 128 from red.
    // Rounding the average up to 128 would turn the choice round.
    const int idx[2][4] = {{0, 1, 3, 3}, {1, 0, 0, 0}};
    ImageBlock image = MakeDibIndexed(4, 2, 8, table, [&](int x, int y) { return idx[y][x]; });
    ASSERT_TRUE(ImgKitMosaic(image, "", "", 2));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(IndexAt(image, 0, y), 2);
        EXPECT_EQ(IndexAt(image, 1, y), 2);
        EXPECT_EQ(IndexAt(image, 2, y), 0);
        EXPECT_EQ(IndexAt(image, 3, y), 0);
    }
    // 1 bit, three white and one black: white.
    ImageBlock mono =
        MakeDibIndexed(3, 2, 1, {Gray(0), Gray(255)}, [](int x, int y) { return x == 0 && y == 0 ? 0 : 1; });
    // The average is 3 x 255 / 4, cut to 191, which is nearer to white. The third column is a
    // partial block and all white.
    ASSERT_TRUE(ImgKitMosaic(mono, "", "", 2));
    EXPECT_EQ(IndexAt(mono, 0, 0), 1);
    EXPECT_EQ(IndexAt(mono, 2, 1), 1);
}

// The 5-bit fields are averaged as they are, without going through 8 bits: 31 and 0 give 15, 0 and
// 3 give 1, 1 and 2 give 1. Bit 15 takes no part, and each pixel keeps its own, so the two words
// differ although their colour is the same.
TEST(PixelOps, MosaicOnSixteenBitsAveragesTheFields)
{
    ImageBlock image =
        MakeRaw(2, 1, 16, [](int x, int) { return x == 0 ? (31u << 10 | 1u) : (0x8000u | 3u << 5 | 2u); });
    ASSERT_TRUE(ImgKitMosaic(image, "", "", 2));
    EXPECT_EQ(Word(image, 0, 0), 15 << 10 | 1 << 5 | 1);
    EXPECT_EQ(Word(image, 1, 0), 0x8000 | 15 << 10 | 1 << 5 | 1);
}

// A block that holds no picture must make each operation return false before it reads a header or
// a row.
TEST(PixelOps, EmptyBlocksAreRefused)
{
    ImageBlock none;
    EXPECT_FALSE(ImgKitColorReverse(none, "", ""));
    EXPECT_FALSE(ImgKitBright(none, "", "", 0.5));
    EXPECT_FALSE(ImgKitRGB(none, "", "", 1, 2, 3));
    EXPECT_FALSE(ImgKitEmboss(none, "", ""));
    EXPECT_FALSE(ImgKitFilter(none, "", "", ImgKitEdgeFilter::Roberts));
    EXPECT_FALSE(ImgKitMosaic(none, "", "", 4));
    EXPECT_FALSE(ImgKitLastError().empty());
}

// Large enough for ParallelRows to use several threads; the shared nearest-entry cache and the
// bands of the mosaic must not change a single byte.
TEST(PixelOps, ThreadedRunsMatchOneThread)
{
    const std::vector<std::function<bool(ImageBlock&)>> ops = {
        [](ImageBlock& i) { return ImgKitFilter(i, "", "", ImgKitEdgeFilter::Roberts); },
        [](ImageBlock& i) { return ImgKitFilter(i, "", "", ImgKitEdgeFilter::Laplacian); },
        [](ImageBlock& i) { return ImgKitEmboss(i, "", ""); },
        [](ImageBlock& i) { return ImgKitMosaic(i, "", "", 7); },
        [](ImageBlock& i) { return ImgKitBright(i, "", "", 0.6); },
    };
    for (int bits : {8, 24}) {
        // 800 x 600 is no multiple of the mosaic size 7: the last blocks are 2 pixels wide and 5
        // rows high, so partial bands are covered as well.
        const ImageBlock src = MakeRaw(800, 600, bits, NoiseValue);
        for (std::size_t k = 0; k < ops.size(); ++k) {
            ImageBlock one = ImgKitCopy(src, "", ""), many = ImgKitCopy(src, "", "");
            // The single-threaded result is the reference. Both runs start from fresh copies of
            // the same source, because the operations overwrite their input.
            SetThreadLimit(1);
            ASSERT_TRUE(ops[k](one));
            SetThreadLimit(8);
            ASSERT_TRUE(ops[k](many));
            SetThreadLimit(0);
            EXPECT_TRUE(SameBytes(one, many)) << bits << " bits, operation " << k;
        }
    }
}

TEST(PixelOps, ProgressStepsOncePerRow)
{
    CountingSink sink;
    // The sink is a local object, so the previous one must be put back before the test returns;
    // otherwise the kit would keep a pointer to a dead object.
    Progress* old = SetKitProgress(&sink);
    ImageBlock image = MakeDib24(6, 11, Gray(3));
    ImgKitMosaic(image, "Kumirona", "モザイク処理中", 4); // bands of 4, 4 and 3 rows
    ImageBlock pal = MakeDib8Gray(6, 5, [](int, int) { return 1; });
    // Reversing a palette picture changes its table alone, yet it must still report its 5 rows.
    ImgKitColorReverse(pal, "Kumirona", "色反転");
    ImgKitFilter(image, "Kumirona", "画像処理実行中", ImgKitEdgeFilter::Roberts);
    ImgKitBright(image, "", "", 0.5); // silent
    SetKitProgress(old);
    EXPECT_EQ(sink.begins, 3);
    // Rows are counted, not bands: the mosaic adds 11 although it works in three bands, the
    // reversal adds 5 and the filter 11, 27 in all. The brightness call adds neither a begin nor a
    // step.
    EXPECT_EQ(sink.steps, 11 + 5 + 11);
}
