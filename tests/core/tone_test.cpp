/*
 * Checks contrast, gamma, saturation, levels and hue operations on pixel pictures and on colour
 * tables, against hand-worked colours and against the operations' own single-pixel results. An
 * operation is wrapped in an Op, so one test body can run many of them on a picture and pass in
 * the progress object. Settings that must change nothing are compared byte for byte. The worked
 * colours then fix the arithmetic on one pixel, and the palette and row tests rely on that: they
 * compare larger pictures with what the same Op does to lone colours.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>
#include <ostream>
#include <string>
#include <vector>

#include "core/TMDIB.h"
#include "tests/core/core_support.h"
#include "tests/support/dib_builders.h"

namespace {

using Op = std::function<void(TMDIB&, Progress&)>;

// Colours with every component value 0..255 somewhere, and no two neighbours alike.
Rgb Varied(int x, int y)
{
    // The coordinates must not be negative, because % would then give negative components.
    // Varied(1, 0) is (37, 8, 1): the blue sum 257 wraps round to 1.
    return {(x * 37 + y * 11) % 256, (x * 5 + y * 101 + 3) % 256, (x * y + 7 * x + 250) % 256};
}

// Runs op on a copy, so the caller can still compare the result with the untouched source. The
// TMDIB edits the block it is built on, which is why the result is read from copy and not from d.
ImageBlock Apply(const ImageBlock& source, const Op& op)
{
    ImageBlock copy = CopyBlock(source);
    TMDIB d(copy);
    op(d, NoProgress());
    return copy;
}

// Gives the colour op makes of a lone pixel. With a 1 x 1 picture no neighbour or row position can
// affect the answer, so it serves as the reference for larger pictures.
Rgb ApplyToColour(Rgb colour, const Op& op)
{
    ImageBlock one = MakeDib24(1, 1, colour);
    {
        TMDIB d(one);
        op(d, NoProgress());
    }
    return PixelAt(one, 0, 0);
}

// ---- neutral parameters ----------------------------------------------------------------------

struct NeutralCase {
    // Becomes part of the test's name, so it must be unique in its suite and hold only letters,
    // digits and underscores.
    const char* name;
    Op op;
};
// GoogleTest finds this overload through the parameter's namespace and prints the case name when a
// test fails. Without it the report would show the raw bytes of the struct.
void PrintTo(const NeutralCase& c, std::ostream* os)
{
    *os << c.name;
}

class ToneNeutral : public ::testing::TestWithParam<NeutralCase> {};

TEST_P(ToneNeutral, LeavesEveryByteAlone)
{
    // A width divisible by 4 would leave no padding, and a write past the last pixel of a row
    // would go unnoticed.
    ImageBlock source = MakeDib24(23, 13, Varied); // 69 of 72 bytes per row used: padding too
    ImageBlock result = Apply(source, GetParam().op);
    EXPECT_TRUE(SameBytes(result, source));
}

// Two sorts of case stand here: settings whose formula gives back the input, such as gamma 100,
// and level settings that must be ignored. The latter are an empty or reversed range, a negative
// low end, and a channel number beyond 3.
INSTANTIATE_TEST_SUITE_P(
    Tone, ToneNeutral,
    ::testing::Values(NeutralCase{"contrast_0", [](TMDIB& d, Progress& p) { d.AdjustContrast(0, p); }},
                      NeutralCase{"gamma_100", [](TMDIB& d, Progress& p) { d.AdjustGamma(100, p); }},
                      NeutralCase{"saturation_0", [](TMDIB& d, Progress& p) { d.AdjustSaturation(0, p); }},
                      NeutralCase{"levels_0_255", [](TMDIB& d, Progress& p) { d.StretchLevels(0, 255, 0, p); }},
                      NeutralCase{"levels_empty_range", [](TMDIB& d, Progress& p) { d.StretchLevels(50, 50, 0, p); }},
                      NeutralCase{"levels_reversed", [](TMDIB& d, Progress& p) { d.StretchLevels(200, 100, 1, p); }},
                      NeutralCase{"levels_high_0", [](TMDIB& d, Progress& p) { d.StretchLevels(-10, 0, 0, p); }},
                      NeutralCase{"levels_low_negative", [](TMDIB& d, Progress& p) { d.StretchLevels(-1, 99, 0, p); }},
                      NeutralCase{"levels_no_channel", [](TMDIB& d, Progress& p) { d.StretchLevels(0, 128, 4, p); }},
                      NeutralCase{"hue_0", [](TMDIB& d, Progress& p) { d.RotateHue(0, p); }}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- per-colour results ----------------------------------------------------------------------

struct ColourCase {
    const char* name;
    Op op;
    // Colours are listed as red, green, blue, and out must match exactly, with no tolerance for
    // rounding.
    Rgb in, out;
};
void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << c.name;
}

class ToneColour : public ::testing::TestWithParam<ColourCase> {};

// Runs one operation on one colour, so a failure points at the arithmetic and not at row handling.
TEST_P(ToneColour, OnePixel)
{
    const ColourCase& c = GetParam();
    EXPECT_EQ(ApplyToColour(c.in, c.op), c.out);
}

// Contrast moves a component away from or towards 128: 128 + (v - 128) x (100 + a) / 100. With a =
// -50, 200 gives 128 + 36 = 164, and 3 gives 128 - 62 = 66, since -62.5 loses its fraction.
Op Contrast(int a)
{
    return [a](TMDIB& d, Progress& p) { d.AdjustContrast(a, p); };
}
// The expected values follow 255 x (v / 255) ^ (100 / g), cut to a whole number. With g = 50 the
// exponent is 2, so 200 gives 156.86 and is stored as 156.
Op Gamma(int g)
{
    return [g](TMDIB& d, Progress& p) { d.AdjustGamma(g, p); };
}
// Saturation scales the distance from the mean of the three components by (100 + a) / 100. For
// (200, 100, 60) the mean is 120, so a = 100 gives 280, 80 and 0, and 280 is limited to 255.
Op Saturation(int a)
{
    return [a](TMDIB& d, Progress& p) { d.AdjustSaturation(a, p); };
}
// Levels spreads low..high over 0..255 and limits what falls outside. Channel 0 means all three
// components, and 1, 2 and 3 mean red, green and blue. For 0..128, 64 gives 127.5, stored as 127.
Op Levels(int low, int high, int channel)
{
    return [=](TMDIB& d, Progress& p) { d.StretchLevels(low, high, channel, p); };
}
// The turn is in whole degrees. Turning red by 10 gives 255 x 1100 / 1200 = 233 and 255 x 100 /
// 1200 = 21, both cut down.
Op Hue(int degrees)
{
    return [degrees](TMDIB& d, Progress& p) { d.RotateHue(degrees, p); };
}
// Hues within width degrees of centre blend from the satIn result at the centre to the satOut
// result at the edge. With d the distance from the centre and w = width - d, the weights are w /
// width and d / width. Hues outside the band get satOut in full, so pure green becomes its mean 85
// when satOut is -100.
Op Emphasize(int centre, int width, int satIn, int satOut)
{
    return [=](TMDIB& d, Progress& p) { d.EmphasizeHue(centre, width, satIn, satOut, p); };
}

INSTANTIATE_TEST_SUITE_P(
    Tone, ToneColour,
    ::testing::Values(
        ColourCase{"contrast_minus_100_is_mid_grey", Contrast(-100), {0, 255, 77}, {128, 128, 128}},
        ColourCase{"contrast_100_doubles", Contrast(100), {64, 192, 128}, {0, 255, 128}},
        ColourCase{"contrast_100_clamps", Contrast(100), {10, 250, 129}, {0, 255, 130}},
        // 128 + (101 - 128) x 150 / 100: -40.5 truncates to -40.
        ColourCase{"contrast_50_truncates", Contrast(50), {101, 155, 0}, {88, 168, 0}},
        ColourCase{"contrast_minus_50", Contrast(-50), {200, 3, 128}, {164, 66, 128}},
        ColourCase{"gamma_120", Gamma(120), {128, 64, 1}, {143, 80, 2}},
        ColourCase{"gamma_120_ends", Gamma(120), {0, 255, 254}, {0, 255, 254}},
        ColourCase{"gamma_50", Gamma(50), {128, 64, 200}, {64, 16, 156}},
        ColourCase{"gamma_300", Gamma(300), {1, 128, 254}, {40, 202, 254}},
        ColourCase{"saturation_minus_100_is_grey", Saturation(-100), {255, 0, 30}, {95, 95, 95}},
        ColourCase{"saturation_100_doubles_and_clamps", Saturation(100), {200, 100, 60}, {255, 80, 0}},
        // 100 + 150 x (93 - 100) / 100: -10.5 truncates to -10.
        ColourCase{"saturation_50_truncates", Saturation(50), {93, 100, 107}, {90, 100, 110}},
        ColourCase{"saturation_minus_50", Saturation(-50), {30, 60, 210}, {65, 80, 155}},
        ColourCase{"levels_red_only", Levels(0, 128, 1), {64, 64, 64}, {127, 64, 64}},
        ColourCase{"levels_green_only", Levels(0, 128, 2), {64, 64, 64}, {64, 127, 64}},
        ColourCase{"levels_blue_only", Levels(0, 128, 3), {64, 64, 64}, {64, 64, 127}},
        ColourCase{"levels_all", Levels(0, 128, 0), {64, 128, 200}, {127, 255, 255}},
        // -50 x 5.1 + 5.1 x 100 is just below 255 in doubles.
        ColourCase{"levels_50_100", Levels(50, 100, 0), {49, 75, 100}, {0, 127, 254}},
        ColourCase{"levels_50_100_clamps", Levels(50, 100, 0), {51, 101, 0}, {5, 255, 0}},
        ColourCase{"hue_120_red_to_green", Hue(120), {255, 0, 0}, {0, 255, 0}},
        ColourCase{"hue_10", Hue(10), {255, 0, 0}, {233, 21, 0}},
        ColourCase{"emphasize_red_stays", Emphasize(0, 65, 0, -100), {255, 0, 0}, {255, 0, 0}},
        ColourCase{"emphasize_green_turns_grey", Emphasize(0, 65, 0, -100), {0, 255, 0}, {85, 85, 85}},
        ColourCase{"emphasize_grey_unchanged", Emphasize(0, 65, 0, -100), {90, 90, 90}, {90, 90, 90}},
        // Hue 350 is taken as -10: d = 10, w = 55; each quotient truncated on its own
        // (red 242 x 55 / 65 + 88 x 10 / 65 = 204 + 13).
        ColourCase{"emphasize_hue_350_as_minus_10", Emphasize(0, 65, 0, -100), {242, 0, 22}, {217, 13, 31}},
        ColourCase{"emphasize_centre_gets_inside", Emphasize(0, 65, 100, -100), {200, 100, 100}, {255, 67, 67}},
        // Hue 190 in the band 140..200: d = 20, w = 10.
        ColourCase{"emphasize_inside_band", Emphasize(170, 30, 0, -100), {0, 100, 140}, {53, 86, 99}},
        // Hue 190 matches the band -200..-140 as 190 - 360.
        ColourCase{"emphasize_band_below_minus_180", Emphasize(-170, 30, 0, -100), {0, 100, 140}, {0, 100, 140}}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- RotateHueOfColor ------------------------------------------------------------------------

struct HueCase {
    const char* name;
    Rgb in;
    int degrees;
    Rgb out;
};
void PrintTo(const HueCase& c, std::ostream* os)
{
    *os << c.name;
}

class ToneRotateHueOfColor : public ::testing::TestWithParam<HueCase> {};

// RotateHueOfColor changes its three arguments in place, so the result is read from the same
// variables that carried the input.
TEST_P(ToneRotateHueOfColor, Colour)
{
    const HueCase& c = GetParam();
    int r = c.in.r, g = c.in.g, b = c.in.b;
    RotateHueOfColor(r, g, b, c.degrees);
    EXPECT_EQ(Rgb(r, g, b), c.out);
}

// The working values are m, the smallest component, S, the sum of what the components have above
// m, and h, the hue in tenths of a degree. Grey has S = 0 and so no hue, and must come back
// unchanged for any angle. A turn of -360 must land on the starting colour, which checks the wrap
// below 0.
INSTANTIATE_TEST_SUITE_P(
    Tone, ToneRotateHueOfColor,
    ::testing::Values(HueCase{"red_120_is_green", {255, 0, 0}, 120, {0, 255, 0}}, // h 3600 counts as 0
                      HueCase{"red_minus_120_is_blue", {255, 0, 0}, -120, {0, 0, 255}},
                      HueCase{"blue_120_is_red", {0, 0, 255}, 120, {255, 0, 0}},
                      // S = 510, h = 600, h' = 1200: green 510 limited to 255.
                      HueCase{"yellow_60_limited", {255, 255, 0}, 60, {0, 255, 0}},
                      HueCase{"grey_0", {100, 100, 100}, 0, {100, 100, 100}},
                      HueCase{"grey_45", {100, 100, 100}, 45, {100, 100, 100}},
                      HueCase{"grey_minus_180", {100, 100, 100}, -180, {100, 100, 100}},
                      // m 50, S 200, h 300, h' 400: 50 + 200 x 800 / 1200 = 183, 50 + 66.
                      HueCase{"orange_10_truncates", {200, 100, 50}, 10, {183, 116, 50}},
                      HueCase{"orange_90", {200, 100, 50}, 90, {50, 250, 50}},
                      HueCase{"orange_minus_360", {200, 100, 50}, -360, {200, 100, 50}}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- palette pictures ------------------------------------------------------------------------

struct PaletteCase {
    const char* name;
    Op op;
};
void PrintTo(const PaletteCase& c, std::ostream* os)
{
    *os << c.name;
}

// The tuple holds the bit depth and the operation, so each operation runs at all three depths.
class TonePalette : public ::testing::TestWithParam<std::tuple<int, PaletteCase>> {};

// A 1, 4 or 8-bit picture: its table entries change exactly as pixels of those colours would,
// the pixel indices and the rest of the block stay, and progress does not move.
TEST_P(TonePalette, ChangesOnlyTheTable)
{
    const int bits = std::get<0>(GetParam());
    const Op& op = std::get<1>(GetParam()).op;
    // One bit gives 2 entries and four bits give 16. The 8-bit table has 40, so code that assumed
    // 256 entries would run on into the pixel indices.
    const int n = bits == 8 ? 40 : 1 << bits; // an 8-bit table shorter than 256
    std::vector<Rgb> table;
    for (int i = 0; i < n; ++i) table.push_back(Varied(i, 3 * i));
    // At 8 bits the largest index used is 8 + 2 x 3 = 14. Entries 15 to 39 belong to no pixel, yet
    // they must change like the others.
    ImageBlock block = MakeDibIndexed(9, 4, bits, table, [n](int x, int y) { return (x + 2 * y) % n; });
    // A marker value that is unlikely to appear by accident, so a change to the fourth byte of an
    // entry shows up.
    for (int i = 0; i < n; ++i) block.ColorTable()[i].rgbReserved = 0x5A;
    ImageBlock before = CopyBlock(block);
    // Lays the table out as a one-row 24-bit picture, where pixel i has the colour of entry i.
    // Running the same op on it yields the expected table without repeating any formula here.
    ImageBlock expected = MakeDib24(n, 1, [&](int x, int) { return table[static_cast<std::size_t>(x)]; });
    {
        TMDIB d(expected);
        op(d, NoProgress());
    }

    CountingProgress progress;
    {
        TMDIB d(block);
        op(d, progress);
    }
    // Steps are counted per pixel row, and a palette picture has no pixel row to rework.
    EXPECT_EQ(progress.steps, 0);
    for (int i = 0; i < n; ++i) {
        const RgbQuad q = block.ColorTable()[i];
        EXPECT_EQ(Rgb(q.rgbRed, q.rgbGreen, q.rgbBlue), PixelAt(expected, i, 0)) << "entry " << i;
        EXPECT_EQ(q.rgbReserved, 0x5A);
    }
    // The indices start after the 40-byte header and 4 bytes per entry: 40 + 40 x 4 = 200 for the
    // 8-bit case.
    const std::size_t pixelsAt = 40 + static_cast<std::size_t>(n) * 4;
    ASSERT_EQ(block.size(), before.size());
    EXPECT_EQ(std::memcmp(block.data(), before.data(), 40), 0);
    // Together with the header check this covers everything but the table, whose entries were
    // checked one by one above.
    EXPECT_EQ(std::memcmp(block.data() + pixelsAt, before.data() + pixelsAt, block.size() - pixelsAt), 0);
}

// Combine runs the 3 depths with the 7 operations, which makes 21 tests with names such as
// 8bit_hue_77. EmphasizeHue is not in the list because it does not touch palette pictures.
INSTANTIATE_TEST_SUITE_P(
    Tone, TonePalette,
    ::testing::Combine(::testing::Values(1, 4, 8),
                       ::testing::Values(PaletteCase{"contrast_40", Contrast(40)}, PaletteCase{"gamma_150", Gamma(150)},
                                         PaletteCase{"saturation_minus_100", Saturation(-100)},
                                         PaletteCase{"saturation_70", Saturation(70)},
                                         PaletteCase{"levels_30_200", Levels(30, 200, 0)},
                                         PaletteCase{"levels_green", Levels(30, 200, 2)},
                                         PaletteCase{"hue_77", Hue(77)})),
    [](const auto& i) { return std::to_string(std::get<0>(i.param)) + "bit_" + std::get<1>(i.param).name; });

// A case that can be worked out by hand: the means are (255 + 0 + 30) / 3 = 95 and (10 + 20 + 60)
// / 3 = 30. It also calls the operation without a progress argument.
TEST(TonePaletteExample, SaturationMinus100TurnsTheTableGrey)
{
    ImageBlock block = MakeDibIndexed(2, 1, 8, {{255, 0, 30}, {10, 20, 60}}, [](int x, int) { return x; });
    {
        TMDIB d(block);
        d.AdjustSaturation(-100);
    }
    EXPECT_EQ(PixelAt(block, 0, 0), Gray(95));
    EXPECT_EQ(PixelAt(block, 1, 0), Gray(30));
    EXPECT_EQ(IndexAt(block, 1, 0), 1);
}

// On a 24-bit picture these settings would turn the green to grey 85, so an unchanged block shows
// that the palette picture was skipped.
TEST(TonePaletteExample, EmphasizeHueLeavesPalettePicturesAlone)
{
    ImageBlock block = MakeDibIndexed(2, 1, 8, {{0, 255, 0}, {10, 20, 60}}, [](int x, int) { return x; });
    ImageBlock before = CopyBlock(block);
    {
        TMDIB d(block);
        d.EmphasizeHue(0, 65, 0, -100);
    }
    EXPECT_TRUE(SameBytes(block, before));
}

// ---- rows, progress and threads --------------------------------------------------------------

std::vector<PaletteCase> AllRowOperations()
{
    return {{"contrast", Contrast(37)},
            {"gamma", Gamma(77)},
            {"saturation", Saturation(-45)},
            {"levels", Levels(20, 230, 0)},
            {"levels_red", Levels(20, 230, 1)},
            {"hue", Hue(-133)},
            {"emphasize", Emphasize(30, 50, 40, -60)}};
}

TEST(ToneRows, OneProgressStepPerRowAndPaddingUntouched)
{
    for (const PaletteCase& c : AllRowOperations()) {
        ImageBlock block = MakeDib24(5, 7, Varied); // 15 of 16 bytes per row used
        CountingProgress progress;
        {
            TMDIB d(block);
            c.op(d, progress);
        }
        EXPECT_EQ(progress.steps, 7) << c.name;
        // Byte 15 is the single padding byte after five 3-byte pixels.
        for (int r = 0; r < 7; ++r) EXPECT_EQ(block.MemoryRow(r)[15], 0) << c.name << " row " << r;
    }
}

// A pixel's result must depend on its own colour alone, whatever its place and however the rows
// are shared out. Because neighbours in Varied differ, a value taken from the wrong pixel would
// show. ASSERT stops at the first mismatch instead of reporting up to 24 per operation.
TEST(ToneRows, EveryPixelLikeTheSinglePixelResult)
{
    const ImageBlock source = MakeDib24(6, 4, Varied);
    for (const PaletteCase& c : AllRowOperations()) {
        const ImageBlock result = Apply(source, c.op);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(PixelAt(result, x, y), ApplyToColour(Varied(x, y), c.op))
                    << c.name << " at " << x << ", " << y;
    }
}

} // namespace
