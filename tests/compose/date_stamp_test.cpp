// The date stamp's font-free rules: the sizes for a picture, the text, where it is right-aligned,
// laying a drawn stamp on the picture, and the command line's dates.

#include <gtest/gtest.h>

#include "compose/date_stamp.h"
#include "tests/support/dib_builders.h"

namespace {

// The expected braces read text height, band height, top row of the band, inset. For 1000 x 800 at
// step 5 that is 42, 48, 712 and 3.
struct SizeCase {
    const char* name;
    int width, height, step;
    DateStampGeometry expected;
};
class DateStampSizeTable : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DateStampSizeTable, BandAndTextFollowTheShorterSide)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(DateStampSizes(c.width, c.height, c.step), c.expected);
}

// With m the shorter side, the text height is m * (10 + step) * 35 / 10000, cut to an integer. The
// inset is half of what the band leaves over the text: (48 - 42) / 2 = 3, (30 - 27) / 2 = 1. The
// gap below the band is 5 per cent of m in these rows, so the -30% case has its top at 100 - 5 - 5
// = 90.
INSTANTIATE_TEST_SUITE_P(DateStamp, DateStampSizeTable,
                         ::testing::Values(
                             // m = 800: text 800*15*35/10000 = 42, band 800*6/100 = 48 ending 40 above the bottom.
                             SizeCase{"plus50_on_1000x800", 1000, 800, 5, {42, 48, 800 - 40 - 48, 3}},
                             // Standard: text 28, band 40 (5 per cent), inset 6.
                             SizeCase{"standard_on_1000x800", 1000, 800, 0, {28, 40, 720, 6}},
                             // Portrait: m is the width. Text 600*13*35/10000 = 27 (27.3), band 30, inset 1 (1.5).
                             SizeCase{"plus30_portrait", 600, 900, 3, {27, 30, 900 - 30 - 30, 1}},
                             // -30%: 100*7*35/10000 = 2 (2.45); band 5; top 90.
                             SizeCase{"minus30_on_100", 100, 100, -3, {2, 5, 90, 1}},
                             // Too small for any band: 19*5/100 = 0.
                             SizeCase{"no_band_below_20", 19, 300, 0, {0, 0, 300, 0}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DateStamp, TextAndRightAlignment)
{
    // Two spaces part the leading text from the date, and one follows it.
    EXPECT_EQ(DateStampText("", "2007/12/31"), "  2007/12/31 ");
    EXPECT_EQ(DateStampText("旅行", "2007/12/31"), "旅行  2007/12/31 ");
    const DateStampGeometry g = DateStampSizes(1000, 800, 5);
    // The text (its trailing space included) ends inset pixels left of the right edge.
    EXPECT_EQ(DateStampTextLeft(1000, g, 200), 1000 - 3 - 200);
    // The standard item of the list must map to step 0, which adds nothing to the 10 in the size
    // formula.
    EXPECT_EQ(kDateStampSteps[static_cast<std::size_t>(kDateStampStandardItem)], 0);
}

TEST(DateStamp, LayingKeepsWhiteAndReplacesOrAveragesTheRest)
{
    // Stamp 3 x 2: white, band, text colour in each row.
    const ImageBlock stamp = MakeDib24(3, 2, [](int x, int) {
        // The band is 253 because pure white counts as transparent when the stamp is laid; a band
        // of 255 would vanish.
        return x == 0 ? Rgb{255, 255, 255} : x == 1 ? Rgb{253, 253, 253} : Rgb{255, 0, 0};
    });
    struct Case {
        const char* name;
        int top;
        bool translucent;
        Rgb band, text;
        int firstRow, lastRow; // picture rows the stamp covers
    };
    // 100 and 50 give odd sums with 253, so these values also pin the rounding: 353 >> 1 is 176,
    // not 177.
    const Rgb under{100, 50, 11};
    // With top -1 the stamp's second row lands on picture row 0; with top 3 its first row lands on
    // row 3. Both still succeed, so a stamp crossing an edge is clipped, not refused.
    const Case cases[] = {
        {"opaque", 1, false, {253, 253, 253}, {255, 0, 0}, 1, 2},
        // (100 + 253) >> 1 = 176, (50 + 253) >> 1 = 151, (11 + 253) >> 1 = 132; text (100+255)>>1 = 177, 25, 5.
        {"translucent", 1, true, {176, 151, 132}, {177, 25, 5}, 1, 2},
        {"cut_at_the_top", -1, false, {253, 253, 253}, {255, 0, 0}, 0, 0},
        {"cut_at_the_bottom", 3, false, {253, 253, 253}, {255, 0, 0}, 3, 3},
    };
    // The stamp is laid in place, so each case needs a fresh picture.
    for (const Case& c : cases) {
        ImageBlock picture = MakeDib24(4, 4, under);
        ASSERT_TRUE(LayDateStamp(picture, stamp, c.top, c.translucent)) << c.name;
        for (int y = 0; y < 4; ++y) {
            const bool covered = y >= c.firstRow && y <= c.lastRow;
            EXPECT_EQ(PixelAt(picture, 0, y), under) << c.name << " white leaves the picture, row " << y;
            EXPECT_EQ(PixelAt(picture, 1, y), covered ? c.band : under) << c.name << " row " << y;
            EXPECT_EQ(PixelAt(picture, 2, y), covered ? c.text : under) << c.name << " row " << y;
            EXPECT_EQ(PixelAt(picture, 3, y), under) << c.name << " beyond the stamp, row " << y;
        }
    }
    // An 8-bit picture is refused, even though the stamp itself is valid.
    ImageBlock gray = MakeDib8Gray(4, 4, [](int, int) { return 10; });
    EXPECT_FALSE(LayDateStamp(gray, stamp, 0, false));
}

TEST(DateStamp, CommandLineDates)
{
    struct Case {
        const char* text;
        bool ok;
        int y, m, d;
    };
    // Month and day may have one or two digits. 1900 is divisible by 100 but not by 400 and so has
    // no 29 February, while 2000 has one. Year 0, a five-digit year, a sign, another separator, a
    // missing part and a trailing slash are all refused.
    const Case cases[] = {
        {"2007/12/31", true, 2007, 12, 31}, {"2024/2/29", true, 2024, 2, 29},
        {"1/01/1", true, 1, 1, 1},          {"2023/2/29", false, 0, 0, 0},
        {"1900/2/29", false, 0, 0, 0},      {"2000/2/29", true, 2000, 2, 29},
        {"2007/13/01", false, 0, 0, 0},     {"2007/04/31", false, 0, 0, 0},
        {"2007/12", false, 0, 0, 0},        {"2007-12-31", false, 0, 0, 0},
        {"20070/1/1", false, 0, 0, 0},      {"2007/1/1/", false, 0, 0, 0},
        {"0/1/1", false, 0, 0, 0},          {"", false, 0, 0, 0},
        {"2007/+1/1", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<StampDate> d = ParseStampDate(c.text);
        // The numbers of a refused row are not compared, because d holds no date there.
        ASSERT_EQ(d.has_value(), c.ok) << c.text;
        if (d) {
            EXPECT_EQ(d->year, c.y) << c.text;
            EXPECT_EQ(d->month, c.m) << c.text;
            EXPECT_EQ(d->day, c.d) << c.text;
        }
    }
}

} // namespace
