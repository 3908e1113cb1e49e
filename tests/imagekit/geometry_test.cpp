/*
 * Checks turning, cutting and resizing of bitmaps at several pixel depths, comparing each result
 * with source pixels picked by an independent formula or with a block built directly from the
 * expected values. The operations take their ImageBlock by move, so a test that still needs the
 * source passes a copy. When an operation refuses its arguments it hands the same block back,
 * which the tests recognise by an unchanged data pointer. Larger pictures are run under thread
 * limits of 1 and 8 and must agree byte for byte. The thread limit and the progress sink outlive a
 * call, so tests that set them also reset them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

// Moves the block in and the result out, so turns can be chained on one variable without keeping
// the pictures in between.
ImageBlock Turn(ImageBlock image, int mode)
{
    return ImgKitRotation(std::move(image), "", "", mode);
}

// Counts what the kit reports while it is installed.
struct CountingSink : Progress {
    // steps adds up the counts passed to Step, so it can be compared with maximum whether rows are
    // reported singly or in batches. maximum keeps the value of the latest Begin.
    int begins = 0, steps = 0, ends = 0, maximum = 0;
    void Begin(std::string_view, std::string_view, int max) override
    {
        ++begins;
        maximum = max;
    }
    void Step(int count) override { steps += count; }
    void End() override { ++ends; }
};

} // namespace

// The 2 x 3 picture  a b / c d / e f  under every code, by the source pixel each output pixel shows.
struct RotationCase {
    // name becomes part of the test's name, so it must be unique in its list and made of letters,
    // digits and underscores.
    const char* name;
    int mode, width, height;
    const char* layout; // output rows from the top, letters naming source pixels
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RotationCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RotationCase& c, std::ostream* os)
{
    *os << c.name;
}
class RotationCodes : public ::testing::TestWithParam<RotationCase> {};
TEST_P(RotationCodes, EveryPixelLandsWhereTheCodeSays)
{
    const RotationCase& c = GetParam();
    for (int bits : {4, 8, 16, 24, 32}) {
        // With n = 1 + x + 2y the value holds the bytes n, 2n and 4n + 1, so at 24 and 32 bits a
        // pixel whose bytes were swapped differs from the source as well as one that landed in the
        // wrong place.
        ImageBlock src = MakeRaw(2, 3, bits, [](int x, int y) { return 0x10204u * (1u + x + 2u * y) + 1; });
        ImageBlock out = ImgKitRotation(ImgKitCopy(src, "", ""), "", "", c.mode);
        ASSERT_EQ(out.Width(), c.width) << bits;
        ASSERT_EQ(out.Height(), c.height) << bits;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // The letter is an index into the source counted along its rows, two pixels to a
                // row. For left_counter_clockwise the first output pixel is b, label 1, so column
                // 1 and row 0: the top right corner moves to the top left.
                const int label = c.layout[y * c.width + x] - 'a';
                EXPECT_EQ(PixelAt(out, x, y), PixelAt(src, label % 2, label / 2))
                    << bits << " bits, output pixel " << x << "," << y;
            }
    }
}
// Each layout is read in rows of the output width: ecafdb at width 3 is the row e c a above f d b,
// the left column read upwards and then the right one.
INSTANTIATE_TEST_SUITE_P(Rotation, RotationCodes,
                         ::testing::Values(RotationCase{"half_turn", 0, 2, 3, "fedcba"},
                                           RotationCase{"left_counter_clockwise", 1, 3, 2, "bdface"},
                                           RotationCase{"right_clockwise", 2, 3, 2, "ecafdb"},
                                           RotationCase{"upside_down", 3, 2, 3, "efcdab"},
                                           RotationCase{"mirror", 4, 2, 3, "badcfe"}),
                         [](const auto& i) { return std::string(i.param.name); });

// Packed pixels at odd widths, where a wrong shift or a stray padding bit shows: each output pixel
// against the source pixel the turn maps it from.
TEST(Rotation, PackedPixelsAtOddWidthsMapExactly)
{
    for (int bits : {1, 4}) {
        // At 1 bit, 13 pixels leave 3 unused bits in their second byte and 7 leave 1; at 4 bits
        // both widths end in half a byte. So source and turned picture both have partly used
        // bytes.
        const int w = 13, h = 7;
        ImageBlock src = MakeRaw(w, h, bits, NoiseValue);
        for (int mode = 0; mode <= 4; ++mode) {
            ImageBlock out = ImgKitRotation(ImgKitCopy(src, "", ""), "", "", mode);
            // Codes 1 and 2 are the quarter turns, where width and height change places.
            const bool turn = mode == 1 || mode == 2;
            ASSERT_EQ(out.Width(), turn ? h : w);
            for (int y = 0; y < out.Height(); ++y)
                for (int x = 0; x < out.Width(); ++x) {
                    int sx = x, sy = y;
                    // Maps back from output to source. For the first output pixel code 1 gives
                    // source (12, 0), the top right corner, and code 2 gives (0, 6), the bottom
                    // left one.
                    switch (mode) {
                    case 0:
                        sx = w - 1 - x;
                        sy = h - 1 - y;
                        break;
                    case 1:
                        sx = w - 1 - y;
                        sy = x;
                        break;
                    case 2:
                        sx = y;
                        sy = h - 1 - x;
                        break;
                    case 3: sy = h - 1 - y; break;
                    default: sx = w - 1 - x; break;
                    }
                    // ASSERT and not EXPECT, so one wrong shift stops at its first pixel and does
                    // not report hundreds.
                    ASSERT_EQ(IndexAt(out, x, y), IndexAt(src, sx, sy)) << bits << " bits, mode " << mode;
                }
        }
    }
}

TEST(Rotation, TurnsAndFlipsThatCancelGiveTheSameBytes)
{
    // Besides plain repeats there are mixed runs: upside down then mirrored equals a half turn,
    // which the final 0 undoes, and two quarter turns to the left make a half turn as well.
    const std::vector<std::vector<int>> cancelling = {{2, 2, 2, 2}, {1, 1, 1, 1}, {1, 2},    {2, 1},   {0, 0},
                                                      {3, 3},       {4, 4},       {3, 4, 0}, {1, 1, 0}};
    for (int bits : kDepths)
        for (auto [w, h] : {std::pair{5, 3}, std::pair{13, 7}})
            for (const auto& modes : cancelling) {
                const ImageBlock src = MakeRaw(w, h, bits, NoiseValue);
                ImageBlock image = ImgKitCopy(src, "", "");
                for (int mode : modes) image = Turn(std::move(image), mode);
                // Compares bytes and not just pixels, so padding disturbed by one of the turns is
                // caught too.
                EXPECT_TRUE(SameBytes(image, src))
                    << bits << " bits, " << w << " x " << h << ", first mode " << modes[0] << " of " << modes.size();
            }
}

TEST(Rotation, QuarterTurnSwapsResolutionAndKeepsTheTable)
{
    ImageBlock src = MakeDibIndexed(3, 2, 8, {Gray(0), {200, 10, 30}, {1, 2, 3}}, [](int x, int) { return x; });
    // The two resolutions differ, so a quarter turn that forgot to swap them is noticed.
    src.Header()->biXPelsPerMeter = 2835;
    src.Header()->biYPelsPerMeter = 1181;
    ImageBlock turned = ImgKitRotation(ImgKitCopy(src, "", ""), "", "", 2);
    EXPECT_EQ(turned.Header()->biXPelsPerMeter, 1181);
    EXPECT_EQ(turned.Header()->biYPelsPerMeter, 2835);
    EXPECT_EQ(turned.Header()->biClrUsed, 3u);
    // Three table entries of four bytes each; the table is shorter than the 256 entries that 8
    // bits allow and must stay so.
    EXPECT_EQ(std::memcmp(turned.ColorTable(), src.ColorTable(), 3 * 4), 0);
    // src may be given away here since its table has been compared; a mirror keeps the axes, so
    // the horizontal resolution stays 2835.
    ImageBlock mirrored = ImgKitRotation(std::move(src), "", "", 4);
    EXPECT_EQ(mirrored.Header()->biXPelsPerMeter, 2835);
}

TEST(Rotation, UnknownModeKeepsThePicture)
{
    for (int mode : {-1, 5}) {
        ImageBlock src = MakeDib24(3, 2, Gray(9));
        // Taken before the move, as src no longer owns the block afterwards. Equal pointers show
        // that the very block came back and not a copy.
        const std::byte* before = src.data();
        ImageBlock out = ImgKitRotation(std::move(src), "", "", mode);
        EXPECT_EQ(out.data(), before);
        EXPECT_FALSE(ImgKitLastError().empty());
    }
    // With no picture to hand back, the result is empty.
    EXPECT_FALSE(ImgKitRotation(ImageBlock{}, "", "", 0));
}

TEST(Rotation, ThreadedRunMatchesOneThread)
{
    // Both sides are prime, so the rows cannot be shared out evenly, whichever way the picture is
    // turned.
    const ImageBlock src = MakeRaw(701, 523, 24, NoiseValue);
    ImageBlock one[5], many[5];
    SetThreadLimit(1);
    for (int mode = 0; mode <= 4; ++mode) one[mode] = Turn(ImgKitCopy(src, "", ""), mode);
    SetThreadLimit(8);
    for (int mode = 0; mode <= 4; ++mode) many[mode] = Turn(ImgKitCopy(src, "", ""), mode);
    // Sets the limit back to 0 so that later tests do not run under the 8 set here.
    SetThreadLimit(0);
    for (int mode = 0; mode <= 4; ++mode) EXPECT_TRUE(SameBytes(one[mode], many[mode])) << mode;
}

TEST(Rotation, ProgressStepsOncePerOutputRow)
{
    CountingSink sink;
    Progress* old = SetKitProgress(&sink);
    // A quarter turn of 7 x 4 gives 4 x 7, hence seven steps. The count follows the rows of the
    // output, not the four of the source.
    ImageBlock out = ImgKitRotation(MakeDib24(7, 4), "Kumirona", "回転反転処理中", 1);
    // With empty texts the same turn must report nothing; otherwise begins would be 2 and steps
    // 14.
    ImageBlock quiet = ImgKitRotation(MakeDib24(7, 4), "", "", 1);
    // The old sink goes back before the checks, and before the local one goes out of scope and
    // leaves the kit with a dangling pointer.
    SetKitProgress(old);
    EXPECT_EQ(sink.begins, 1);
    EXPECT_EQ(sink.maximum, 7);
    EXPECT_EQ(sink.steps, 7);
    EXPECT_EQ(sink.ends, 1);
}

struct CutCase {
    const char* name;
    // The corners as passed to the cut: both belong to the rectangle, and they may come in either
    // order or lie outside the picture.
    int left, top, right, bottom;
    int x, y, width, height; // what is expected to remain
};
void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}
class CutRectangles : public ::testing::TestWithParam<CutCase> {};
TEST_P(CutRectangles, KeepsTheInclusiveClippedRectangle)
{
    const CutCase& c = GetParam();
    // The third value numbers the pixels 0 to 15, so no two are alike and a cut that is off by one
    // column or row fails.
    ImageBlock src = MakeDib24(4, 4, [](int x, int y) { return Rgb{x * 60, y * 60, x + 4 * y}; });
    ImageBlock out = ImgKitRectCut(ImgKitCopy(src, "", ""), "", "", c.left, c.top, c.right, c.bottom);
    ASSERT_EQ(out.Width(), c.width);
    ASSERT_EQ(out.Height(), c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) EXPECT_EQ(PixelAt(out, x, y), PixelAt(src, c.x + x, c.y + y));
}
// clipped_to_picture asks for columns -5 to 1 and rows 2 to 10; inside 4 x 4 that leaves columns 0
// and 1 and rows 2 and 3, so 2 x 2 from (0, 2).
INSTANTIATE_TEST_SUITE_P(Cut, CutRectangles,
                         ::testing::Values(CutCase{"inner_corners_inclusive", 1, 1, 2, 2, 1, 1, 2, 2},
                                           CutCase{"swapped_corners", 2, 2, 1, 1, 1, 1, 2, 2},
                                           CutCase{"single_pixel", 3, 0, 3, 0, 3, 0, 1, 1},
                                           CutCase{"clipped_to_picture", -5, 2, 1, 10, 0, 2, 2, 2},
                                           CutCase{"larger_than_picture", -1, -1, 99, 99, 0, 0, 4, 4}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Cut, NothingLeftIsRefusedAndTheInputKept)
{
    // The first lies right of the last column, 3, the second above and left of the picture, the
    // third one row below it. Clipping leaves no pixel of any of them.
    const int rects[][4] = {{4, 0, 9, 3}, {-3, -3, -1, -1}, {0, 4, 3, 4}};
    for (const auto& r : rects) {
        ImageBlock src = MakeDib24(4, 4, Gray(5));
        const std::byte* before = src.data();
        ImageBlock out = ImgKitRectCut(std::move(src), "", "", r[0], r[1], r[2], r[3]);
        EXPECT_EQ(out.data(), before);
        EXPECT_EQ(out.Width(), 4);
        EXPECT_FALSE(ImgKitLastError().empty());
    }
}

// Crops whose left edge falls inside a byte: the result must equal a picture built directly from
// the expected pixels, padding bits included.
TEST(Cut, SubBytePixelsShiftIntoPlace)
{
    struct Case {
        // The first 1-bit crop starts at bit 3 and takes 9 pixels, so its bytes are joined from
        // two source bytes. The third starts on a byte boundary but ends inside one, leaving 3
        // bits to clear. Others reach the last column, 16, or are one pixel wide.
        int bits, left, top, right, bottom;
    } cases[] = {{1, 3, 1, 11, 3}, {1, 9, 0, 16, 4}, {1, 0, 2, 12, 2}, {1, 8, 0, 8, 4},
                 {4, 1, 1, 6, 2},  {4, 3, 0, 16, 4}, {4, 2, 1, 2, 1}};
    for (const Case& c : cases) {
        const ImageBlock src = MakeRaw(17, 5, c.bits, NoiseValue);
        ImageBlock out = ImgKitRectCut(ImgKitCopy(src, "", ""), "", "", c.left, c.top, c.right, c.bottom);
        // Works because NoiseValue depends on the coordinates alone: asked at shifted positions it
        // gives the pixels the crop should hold.
        const ImageBlock expected = MakeRaw(c.right - c.left + 1, c.bottom - c.top + 1, c.bits,
                                            [&](int x, int y) { return NoiseValue(x + c.left, y + c.top); });
        EXPECT_TRUE(SameBytes(out, expected)) << c.bits << " bits from column " << c.left;
    }
}

TEST(Cut, EveryDepthKeepsItsTableAndResolution)
{
    for (int bits : kDepths) {
        ImageBlock src = MakeRaw(9, 6, bits, NoiseValue);
        src.Header()->biXPelsPerMeter = 3780;
        // Columns 2 to 6 and rows 1 to 4, both ends included, leave 5 x 4 pixels.
        ImageBlock out = ImgKitRectCut(ImgKitCopy(src, "", ""), "", "", 2, 1, 6, 4);
        ASSERT_EQ(out.BitCount(), bits);
        EXPECT_EQ(out.Header()->biXPelsPerMeter, 3780);
        EXPECT_EQ(std::memcmp(out.ColorTable(), src.ColorTable(), static_cast<std::size_t>(src.ColorCount()) * 4), 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelAt(out, x, y), PixelAt(src, x + 2, y + 1)) << bits;
    }
}

TEST(Size, ReducingFullColourAveragesEachBlock)
{
    // Each 2 x 2 block has a sum that does not divide by 4: the average truncates.
    const int v[4][4] = {{0, 10, 100, 101}, {40, 51, 102, 103}, {255, 255, 7, 8}, {254, 254, 9, 9}};
    // The second value is 255 less the first, so truncation shows in both: the first block gives
    // 25 and 229, together 254, where exact averages would add up to 255.
    ImageBlock src = MakeDib24(4, 4, [&](int x, int y) { return Rgb{v[y][x], 255 - v[y][x], 30}; });
    ImageBlock out = ImgKitImageSize(std::move(src), "", "", 2, 2);
    ASSERT_EQ(out.Width(), 2);
    EXPECT_EQ(PixelAt(out, 0, 0), (Rgb{25, 229, 30}));  // 101 / 4 and 919 / 4
    EXPECT_EQ(PixelAt(out, 1, 0), (Rgb{101, 153, 30})); // 406 / 4 and 614 / 4
    EXPECT_EQ(PixelAt(out, 0, 1), (Rgb{254, 0, 30}));   // 1018 / 4 and 2 / 4
    EXPECT_EQ(PixelAt(out, 1, 1), (Rgb{8, 246, 30}));   // 33 / 4 and 987 / 4
}

TEST(Size, ReducingSixteenAndThirtyTwoBitsAveragesTheirFields)
{
    // Two 5-5-5 pixels side by side: fields averaged separately, bit 15 clear.
    ImageBlock w16 = MakeRaw(2, 1, 16, [](int x, int) { return x == 0 ? (31u << 10 | 1u << 5 | 4u) : (2u << 5 | 9u); });
    // The fields give 31 / 2 = 15, 3 / 2 = 1 and 13 / 2 = 6. Averaging the two words as whole
    // numbers would carry the odd bit of the top field down and make the middle one 17.
    ImageBlock o16 = ImgKitImageSize(std::move(w16), "", "", 1, 1);
    const int p = o16.PictureRow(0)[0] | (o16.PictureRow(0)[1] << 8);
    EXPECT_EQ(p, 15 << 10 | 1 << 5 | 6);
    // 32 bits: all four bytes averaged.
    ImageBlock w32 = MakeRaw(1, 2, 32, [](int, int y) { return y == 0 ? 0x10203040u : 0x30405061u; });
    // The low bytes 0x40 and 0x61 add up to 0xA1, which halves to 0x50 with the remainder dropped.
    // The row stores the low byte first, so the expected list runs backwards through the number.
    ImageBlock o32 = ImgKitImageSize(std::move(w32), "", "", 1, 1);
    const std::uint8_t* q = o32.PictureRow(0);
    EXPECT_EQ((std::vector<int>{q[0], q[1], q[2], q[3]}), (std::vector<int>{0x50, 0x40, 0x30, 0x20}));
}

TEST(Size, ReductionByANonDivisorCoversSharedPixels)
{
    // 3 -> 2: the middle column is covered by both output pixels.
    ImageBlock src = MakeDib24(3, 1, [](int x, int) { return Gray(x == 0 ? 0 : x == 1 ? 90 : 30); });
    ImageBlock out = ImgKitImageSize(std::move(src), "", "", 2, 1);
    // A shared pixel counts in full on both sides: (0 + 90) / 2 = 45 and (90 + 30) / 2 = 60.
    // Weighting it by the half that is covered would give 30 and 50.
    EXPECT_EQ(PixelAt(out, 0, 0), Gray(45));
    EXPECT_EQ(PixelAt(out, 1, 0), Gray(60));
}

TEST(Size, EnlargingDoublesEveryPixelOnEveryDepth)
{
    for (int bits : kDepths) {
        const ImageBlock src = MakeRaw(2, 2, bits, [](int x, int y) { return NoiseValue(x, y) | (x + 2u * y); });
        // Enlarging repeats pixels and does not blend them: output columns 0 to 3 show source
        // columns 0, 0, 1, 1, and rows likewise.
        ImageBlock out = ImgKitImageSize(ImgKitCopy(src, "", ""), "", "", 4, 4);
        ASSERT_EQ(out.Width(), 4);
        ASSERT_EQ(out.Height(), 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(out, x, y), PixelAt(src, x / 2, y / 2)) << bits;
    }
}

TEST(Size, OneAxisReducedTheOtherEnlarged)
{
    ImageBlock src = MakeDib24(4, 2, [](int x, int y) { return Gray(10 * x + 100 * y); });
    ImageBlock out = ImgKitImageSize(std::move(src), "", "", 2, 4);
    // Columns are averaged in pairs, (0 + 10) / 2 = 5 and (20 + 30) / 2 = 25, while each source
    // row appears twice. The two axes are treated independently.
    const int expected[4][2] = {{5, 25}, {5, 25}, {105, 125}, {105, 125}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(PixelAt(out, x, y), Gray(expected[y][x])) << x << "," << y;
}

TEST(Size, PalettePicturesTakeTheNearestPixelAndKeepTheirTable)
{
    // Indexes cannot be averaged: halfway between 1, red, and 3, blue, lies 2, which is green
    // here. So a palette picture is reduced by choosing pixels.
    const std::vector<Rgb> table = {Gray(0), {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, Gray(255)};
    ImageBlock src = MakeDibIndexed(4, 4, 8, table, [](int x, int y) { return (x + y) % 5; });
    src.Header()->biYPelsPerMeter = 1000;
    ImageBlock out = ImgKitImageSize(ImgKitCopy(src, "", ""), "", "", 2, 2);
    EXPECT_EQ(out.Header()->biClrUsed, 5u);
    EXPECT_EQ(out.Header()->biYPelsPerMeter, 1000);
    EXPECT_EQ(std::memcmp(out.ColorTable(), src.ColorTable(), 5 * 4), 0);
    // Centres of the output pixels fall in source columns and rows 1 and 3.
    EXPECT_EQ(IndexAt(out, 0, 0), IndexAt(src, 1, 1));
    EXPECT_EQ(IndexAt(out, 1, 0), IndexAt(src, 3, 1));
    EXPECT_EQ(IndexAt(out, 0, 1), IndexAt(src, 1, 3));
    EXPECT_EQ(IndexAt(out, 1, 1), IndexAt(src, 3, 3));
}

TEST(Size, PackedPixelsScaleToOddSizes)
{
    for (int bits : {1, 4}) {
        const ImageBlock src = MakeRaw(5, 3, bits, NoiseValue);
        ImageBlock out = ImgKitImageSize(ImgKitCopy(src, "", ""), "", "", 11, 7);
        // The centre of output column x is x + 1/2, scaled by 5 / 11 and kept in integers as (2x +
        // 1) * 5 / 22. Column 5 takes source column 2 and column 10 takes 105 / 22 = 4, the last
        // one, so the index stays inside the picture.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(IndexAt(out, x, y), IndexAt(src, (2 * x + 1) * 5 / 22, (2 * y + 1) * 3 / 14)) << bits;
        // Unused bits at the row ends stay clear.
        const ImageBlock expected =
            MakeRaw(11, 7, bits, [&](int x, int y) { return NoiseValue((2 * x + 1) * 5 / 22, (2 * y + 1) * 3 / 14); });
        EXPECT_TRUE(SameBytes(out, expected)) << bits;
    }
}

TEST(Size, BadSizesAreRefusedAndTheSameSizeReturnsTheInput)
{
    // Zero and negative sides, one side too long although the picture has a single row, and 20000
    // x 20000, which would need 1.2 GB at 24 bits.
    const int sizes[][2] = {{0, 4}, {4, 0}, {-2, 3}, {70000, 1}, {20000, 20000}};
    for (const auto& s : sizes) {
        ImageBlock src = MakeDib24(4, 4, Gray(1));
        const std::byte* before = src.data();
        ImageBlock out = ImgKitImageSize(std::move(src), "", "", s[0], s[1]);
        EXPECT_EQ(out.data(), before) << s[0] << " x " << s[1];
        EXPECT_FALSE(ImgKitLastError().empty());
    }
    ImageBlock src = MakeDib24(4, 4, Gray(1));
    const std::byte* before = src.data();
    // Asking for the present size gives back the same block, with no new allocation and no copy.
    EXPECT_EQ(ImgKitImageSize(std::move(src), "", "", 4, 4).data(), before);
}

TEST(Size, ThreadedRunMatchesOneThread)
{
    // Resized once down and once up, so both the averaging and the repeating code run threaded.
    // Neither 1201 / 397 nor 913 / 301 is whole, so neighbouring output pixels share source
    // pixels, also where the work is divided.
    const ImageBlock src = MakeRaw(1201, 913, 24, NoiseValue);
    SetThreadLimit(1);
    ImageBlock oneSmall = ImgKitImageSize(ImgKitCopy(src, "", ""), "", "", 397, 301);
    ImageBlock oneLarge = ImgKitImageSize(ImgKitCopy(src, "", ""), "", "", 1500, 1100);
    SetThreadLimit(8);
    ImageBlock manySmall = ImgKitImageSize(ImgKitCopy(src, "", ""), "", "", 397, 301);
    ImageBlock manyLarge = ImgKitImageSize(ImgKitCopy(src, "", ""), "", "", 1500, 1100);
    SetThreadLimit(0);
    EXPECT_TRUE(SameBytes(oneSmall, manySmall));
    EXPECT_TRUE(SameBytes(oneLarge, manyLarge));
}
