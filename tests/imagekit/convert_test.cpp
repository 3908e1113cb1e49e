/*
 * Checks changes of colour depth and the turn to grey scale on bitmap blocks held in memory. A
 * test builds a small picture, moves it into ImgKitConvertColor or ImgKitSetGray, and compares the
 * block that comes back with colours, indices or a copy taken beforehand. The source is given away
 * by the move, so whatever is needed from it later must be saved first. Tables of cases drive the
 * parameterised suites, while single properties such as average brightness or the nearest-entry
 * rule have tests of their own. The progress receiver and the last error text are shared by the
 * whole kit, so the tests that use them set them up around the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "base/Progress.h"
#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"
#include "tests/support/dib_builders.h"

namespace {

// A 16-bit 5-5-5 picture from one row of values per picture row.
ImageBlock MakeDib16(const std::vector<std::vector<int>>& rows)
{
    // The width comes from the first row alone, so there must be at least one row and the others
    // must be no shorter than the first.
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    ImageBlock block = NewDib(w, h, 16, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = block.PictureRow(y) + 2 * x;
            // Low byte first: 0x7FFF is stored as FF, 7F.
            p[0] = static_cast<std::uint8_t>(rows[y][x] & 0xFF);
            p[1] = static_cast<std::uint8_t>(rows[y][x] >> 8);
        }
    return block;
}

// A 32-bit picture (blue, green, red, unused) whose unused byte is not zero.
ImageBlock MakeDib32(int w, int h, const std::function<Rgb(int, int)>& fn)
{
    ImageBlock block = NewDib(w, h, 32, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = fn(x, y);
            std::uint8_t* p = block.PictureRow(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(c.b);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.r);
            // A filler other than zero makes the result wrong if a conversion ever takes this byte
            // for part of a colour.
            p[3] = 0xAB;
        }
    return block;
}

// Turns the table entries into Rgb values so that whole tables compare with ==. The vector has
// ColorCount() elements, so such a comparison also checks the number of entries.
std::vector<Rgb> TableOf(const ImageBlock& image)
{
    std::vector<Rgb> table;
    for (int i = 0; i < image.ColorCount(); ++i) {
        const RgbQuad& q = image.ColorTable()[i];
        table.push_back({q.rgbRed, q.rgbGreen, q.rgbBlue});
    }
    return table;
}

// A smooth picture with the soft shading and colour shifts of a photograph.
Rgb Smooth(int x, int y)
{
    // Scaled for a 320 x 240 picture, where both factors run from 0 to just under 1. The
    // amplitudes keep red within 17 to 237, green within 27 to 227 and blue within 10 to 170, so
    // no channel needs clipping.
    const double fx = x / 320.0, fy = y / 240.0;
    return {static_cast<int>(127 + 110 * std::sin(3.1 * fx + 1.3 * fy)),
            static_cast<int>(127 + 100 * std::cos(2.3 * fy - 0.7 * fx)),
            static_cast<int>(90 + 80 * std::sin(1.7 * (fx + fy)) * std::cos(2.9 * fx))};
}

// Many colours spread over the whole cube, from a fixed pseudo-random sequence.
ImageBlock Noise24(int w, int h)
{
    // The seed starts afresh on each call, so two pictures of the same size are equal. The
    // arithmetic is unsigned and wraps modulo 2^32 by definition.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a short cycle, so the value is taken from
        // bits 16 to 23.
        return static_cast<int>((seed >> 16) & 0xFF);
    };
    // Braced initialisers are evaluated from left to right, so the three draws go to red, green
    // and blue in a fixed order. Arguments in plain parentheses would not promise that.
    return MakeDib24(w, h, [&](int, int) { return Rgb{next(), next(), next()}; });
}

} // namespace

// ---- to 24 bits ----

struct TrueColourCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within its suite. The same holds for the other case structs.
    const char* name;
    // A function rather than a finished block: the parameter is const and the test has to give its
    // block away, so it builds a new one when it runs.
    std::function<ImageBlock()> make;
    std::vector<Rgb> expected; // picture row by row from the top
};
class ConvertToTrueColour : public ::testing::TestWithParam<TrueColourCase> {};
TEST_P(ConvertToTrueColour, GivesTheSourceColours)
{
    const TrueColourCase& c = GetParam();
    ImageBlock src = c.make();
    // Different values for the two directions, so that swapping them would be noticed as well as
    // losing them.
    src.Header()->biXPelsPerMeter = 2835;
    src.Header()->biYPelsPerMeter = 3780;
    // The palette and diffusion switches are both on, yet the expected colours are exact: neither
    // may have an effect when the target is 24 bits.
    ImageBlock out = ImgKitConvertColor(std::move(src), 24, 1, 1, "", "");
    ASSERT_TRUE(out);
    ASSERT_EQ(out.BitCount(), 24);
    EXPECT_EQ(out.Header()->biXPelsPerMeter, 2835);
    EXPECT_EQ(out.Header()->biYPelsPerMeter, 3780);
    // Must stop the test on a mismatch, because the loop below indexes the expected list by the
    // size of the output.
    ASSERT_EQ(static_cast<std::size_t>(out.Width() * out.Height()), c.expected.size());
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            EXPECT_EQ(PixelAt(out, x, y), c.expected[static_cast<std::size_t>(y * out.Width() + x)])
                << "at " << x << ", " << y;
}
INSTANTIATE_TEST_SUITE_P(
    Convert, ConvertToTrueColour,
    ::testing::Values(
        // 9 pixels wide: the last pixel of each row is in a second byte.
        TrueColourCase{"from1",
                       [] {
                           // Row 0 has index 0 eight times and then 1; row 1 is the reverse.
                           // Reading the ninth pixel from the wrong byte or bit therefore fails in
                           // both rows.
                           return MakeDibIndexed(9, 2, 1, {{10, 20, 30}, {200, 100, 50}},
                                                 [](int x, int y) { return (x == 8) != (y == 1); });
                       },
                       {{10, 20, 30},
                        {10, 20, 30},
                        {10, 20, 30},
                        {10, 20, 30},
                        {10, 20, 30},
                        {10, 20, 30},
                        {10, 20, 30},
                        {10, 20, 30},
                        {200, 100, 50},
                        {200, 100, 50},
                        {200, 100, 50},
                        {200, 100, 50},
                        {200, 100, 50},
                        {200, 100, 50},
                        {200, 100, 50},
                        {200, 100, 50},
                        {200, 100, 50},
                        {10, 20, 30}}},
        // Odd width: the last pixel is a lone high nibble.
        TrueColourCase{"from4",
                       [] {
                           // Row 0 uses indices 0, 1, 2 and row 1 uses 15, 14, 13. Entry 15 is
                           // (240, 15, 15), the first pixel expected in the second row.
                           std::vector<Rgb> table(16);
                           for (int i = 0; i < 16; ++i) table[i] = {i * 16, 255 - i * 16, i};
                           return MakeDibIndexed(3, 2, 4, table, [](int x, int y) { return y == 0 ? x : 15 - x; });
                       },
                       {{0, 255, 0}, {16, 239, 1}, {32, 223, 2}, {240, 15, 15}, {224, 31, 14}, {208, 47, 13}}},
        // A short table of 20 entries: the pixels start after 80 bytes of table.
        TrueColourCase{"from8_short_table",
                       [] {
                           // The pixels use indices 0 and 18, then 1 and 19, so both ends of the
                           // table are read. If 256 entries were assumed, the pixel rows would be
                           // looked for far behind their real place.
                           std::vector<Rgb> table(20);
                           for (int i = 0; i < 20; ++i) table[i] = {i * 10, i, 200 - i};
                           return MakeDibIndexed(2, 2, 8, table, [](int x, int y) { return x * 18 + y; });
                       },
                       {{0, 0, 200}, {180, 18, 182}, {10, 1, 199}, {190, 19, 181}}},
        TrueColourCase{"from16",
                       [] {
                           // Five bits widen to eight so that 1 gives 8, 16 gives 132 and 31 gives
                           // 255. A plain shift by three would turn white into 248. The second row
                           // sets the lowest bit of one channel at a time, which shows that red is
                           // in the high bits and blue in the low ones.
                           return MakeDib16({{0x7FFF, (31 << 10) | (16 << 5) | 1, 0}, {1 << 10, 1 << 5, 1}});
                       },
                       {{255, 255, 255}, {255, 132, 8}, {0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {0, 0, 8}}},
        TrueColourCase{"from32",
                       [] { return MakeDib32(3, 1, [](int x, int) {
                                return Rgb{x * 100, 7, 255 - x};
                            }); },
                       {{0, 7, 255}, {100, 7, 254}, {200, 7, 253}}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Convert, TrueColourInputIsKept)
{
    ImageBlock src = MakeDib24(3, 3, Rgb{1, 2, 3});
    // Taken before the move. An equal address afterwards means that the block itself was handed
    // back and no new one was allocated.
    const std::byte* before = src.data();
    ImageBlock out = ImgKitConvertColor(std::move(src), 24, 0, 0, "", "");
    EXPECT_EQ(out.data(), before);
}

// ---- more colours: the table and every index stay ----

struct IncreaseCase {
    const char* name;
    // The number of table entries may not exceed what either depth can index, that is 1 << from
    // and 1 << to.
    int from, to, entries;
};
class ConvertIncrease : public ::testing::TestWithParam<IncreaseCase> {};
TEST_P(ConvertIncrease, KeepsEveryColourAndIndex)
{
    const IncreaseCase& c = GetParam();
    std::vector<Rgb> table;
    // The remainder binds tighter than the subtraction, so green is 255 - ((i * 7) % 256) and
    // stays in range. With at most 16 entries the red values 0, 13, ... 195 all differ, so a
    // swapped or merged entry cannot go unnoticed.
    for (int i = 0; i < c.entries; ++i) table.push_back({i * 13 % 256, 255 - i * 7 % 256, i * 29 % 256});
    // Stays below the number of entries; with 12 of them, pixel (2, 1) gives 13 % 12 = 1. The same
    // function fills the source and checks the output.
    auto index = [&](int x, int y) { return (x * 5 + y * 3) % c.entries; };
    // 13 pixels do not fill whole bytes at 1 or 4 bits, so the end of a row is tested too.
    ImageBlock src = MakeDibIndexed(13, 4, c.from, table, index);
    src.Header()->biXPelsPerMeter = 3937;
    ImageBlock out = ImgKitConvertColor(std::move(src), c.to, 0, 1, "", "");
    ASSERT_TRUE(out);
    ASSERT_EQ(out.BitCount(), c.to);
    // Also fails if the table is padded: 12 entries must remain 12 at 4 bits, not grow to 16.
    EXPECT_EQ(TableOf(out), table);
    EXPECT_EQ(out.Header()->biXPelsPerMeter, 3937);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 13; ++x) EXPECT_EQ(IndexAt(out, x, y), index(x, y)) << x << ", " << y;
}
INSTANTIATE_TEST_SUITE_P(Convert, ConvertIncrease,
                         ::testing::Values(IncreaseCase{"1to4", 1, 4, 2}, IncreaseCase{"1to8", 1, 8, 2},
                                           IncreaseCase{"4to8", 4, 8, 16},
                                           // A table that fits a smaller depth needs no reduction.
                                           IncreaseCase{"8with12to4", 8, 4, 12}, IncreaseCase{"4with2to1", 4, 1, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- reduction ----

struct ReduceCase {
    const char* name;
    // The target depth, then two switches: fixed chooses the built-in palette over one made for
    // the picture, and diffusion spreads the rounding error over neighbouring pixels instead of
    // taking the nearest colour.
    int bits, fixed, diffusion;
};
class ConvertReduce : public ::testing::TestWithParam<ReduceCase> {};
TEST_P(ConvertReduce, TableFitsTheDepthAndEveryIndexIsInIt)
{
    const ReduceCase& c = GetParam();
    // Red depends only on x and green only on y, so all 37 * 29 = 1073 pixels differ and even 256
    // entries cannot hold them. The largest values are 252 and 224, so nothing is clipped.
    ImageBlock src = MakeDib24(37, 29, [](int x, int y) { return Rgb{x * 7, y * 8, (x * y) % 256}; });
    src.Header()->biYPelsPerMeter = 1234;
    ImageBlock out = ImgKitConvertColor(std::move(src), c.bits, c.fixed, c.diffusion, "", "");
    ASSERT_TRUE(out);
    ASSERT_EQ(out.BitCount(), c.bits);
    EXPECT_EQ(out.Header()->biYPelsPerMeter, 1234);
    const int count = out.ColorCount();
    EXPECT_GE(count, 2);
    // Only an upper limit, since an optimised palette may need fewer entries than the depth
    // allows.
    EXPECT_LE(count, 1 << c.bits);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 37; ++x) ASSERT_LT(IndexAt(out, x, y), count) << x << ", " << y;
    if (c.bits == 1) {
        // Black is entry 0 and white entry 1 whatever the switches say. The 1-bit tests further
        // down rely on this when they add up indices to count white pixels.
        EXPECT_EQ(TableOf(out), (std::vector<Rgb>{Gray(0), Gray(255)}));
    }
    if (c.fixed && c.bits == 8) {
        EXPECT_EQ(count, 256);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Convert, ConvertReduce,
    ::testing::Values(ReduceCase{"to8_fixed_diffused", 8, 1, 1}, ReduceCase{"to8_fixed_nearest", 8, 1, 0},
                      ReduceCase{"to8_optimised_diffused", 8, 0, 1}, ReduceCase{"to8_optimised_nearest", 8, 0, 0},
                      ReduceCase{"to4_fixed_diffused", 4, 1, 1}, ReduceCase{"to4_optimised_nearest", 4, 0, 0},
                      ReduceCase{"to1_diffused", 1, 0, 1}, ReduceCase{"to1_threshold", 1, 1, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Convert, FixedSixteenColoursAreTheVgaColoursInOrder)
{
    ImageBlock out = ImgKitConvertColor(MakeDib24(4, 4, Rgb{90, 30, 200}), 4, 1, 0, "", "");
    ASSERT_EQ(out.BitCount(), 4);
    const std::vector<Rgb> vga = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                  {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // Compares positions as well as colours, so the order of the table is part of what must not
    // change.
    EXPECT_EQ(TableOf(out), vga);
    // The squared distance to (128, 0, 128) is 38² + 30² + 72² = 7528. The next best, (0, 0, 255),
    // is at 12025.
    EXPECT_EQ(PixelAt(out, 0, 0), (Rgb{128, 0, 128})); // nearest of the sixteen
}

TEST(Convert, FixedTwoHundredFiftySixColoursHoldTheSystemColoursAndTheCube)
{
    // 51, 102 and 204 are 1, 2 and 4 times 51, so this colour is a point of the 6 x 6 x 6 cube.
    ImageBlock out = ImgKitConvertColor(MakeDib24(2, 2, Rgb{51, 102, 204}), 8, 1, 1, "", "");
    ASSERT_EQ(out.BitCount(), 8);
    const std::vector<Rgb> table = TableOf(out);
    ASSERT_EQ(table.size(), 256u);
    // Tuples can be ordered, which a set needs, and the set lets a colour be found wherever it
    // stands in the table.
    const std::set<std::tuple<int, int, int>> have = [&] {
        std::set<std::tuple<int, int, int>> s;
        for (const Rgb& c : table) s.insert({c.r, c.g, c.b});
        return s;
    }();
    // None of these is made up of multiples of 51 alone, so the cube cannot supply them; they must
    // have entries of their own.
    for (const Rgb& c : std::vector<Rgb>{{192, 220, 192},
                                         {166, 202, 240},
                                         {255, 251, 240},
                                         {160, 160, 164},
                                         {128, 128, 128},
                                         {192, 192, 192},
                                         {128, 0, 0}})
        EXPECT_TRUE(have.count({c.r, c.g, c.b})) << c;
    // Six levels per channel, 0 to 255 in steps of 51, make 216 colours.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) EXPECT_TRUE(have.count({51 * r, 51 * g, 51 * b}));
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(have.count({table[i].r, table[i].g, table[i].b}));
    // A cube colour is matched exactly, so diffusion has nothing to spread.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(PixelAt(out, x, y), (Rgb{51, 102, 204}));
}

// No more distinct colours than the table holds: the optimised palette is exactly those colours,
// even for colours so close that they share a histogram cell.
struct FewColoursCase {
    const char* name;
    int bits, diffusion;
    // Must not be empty, because the test takes a remainder by its size, and must hold distinct
    // colours, no more than 1 << bits, since that size is also the expected table size.
    std::vector<Rgb> colours;
};
class ConvertFewColours : public ::testing::TestWithParam<FewColoursCase> {};
TEST_P(ConvertFewColours, AreKeptExactly)
{
    const FewColoursCase& c = GetParam();
    const int n = static_cast<int>(c.colours.size());
    // The first three rows already reach the values 0 to 16, so with up to 16 colours each of them
    // occurs in the picture.
    ImageBlock src =
        MakeDib24(11, 7, [&](int x, int y) { return c.colours[static_cast<std::size_t>((x + 3 * y) % n)]; });
    ImageBlock original = ImgKitCopy(src, "", "");
    ImageBlock out = ImgKitConvertColor(std::move(src), c.bits, 0, c.diffusion, "", "");
    ASSERT_EQ(out.BitCount(), c.bits);
    // Unused entries are not counted: sixteen colours at 8 bits still give a table of 16.
    EXPECT_EQ(out.ColorCount(), n);
    EXPECT_TRUE(SamePixels(out, original));
}
// Exactly as many colours as a 4-bit table has room for, so a single wasted or merged entry makes
// the case fail.
const std::vector<Rgb> kSixteenSpread = {{0, 0, 0},     {255, 255, 255}, {200, 10, 10},  {10, 200, 10},
                                         {10, 10, 200}, {90, 90, 90},    {250, 240, 5},  {5, 240, 250},
                                         {120, 0, 160}, {33, 66, 99},    {180, 120, 60}, {60, 180, 120},
                                         {17, 17, 240}, {222, 111, 0},   {0, 90, 45},    {140, 140, 200}};
// Neighbours such as (100, 100, 100) and (101, 100, 100) differ by one step in one channel.
// Averaging them into one entry would change pixels and lower the count.
const std::vector<Rgb> kCloseTogether = {{100, 100, 100}, {101, 100, 100}, {100, 101, 100}, {100, 100, 103},
                                         {0, 0, 0},       {1, 1, 1},       {255, 255, 255}};
INSTANTIATE_TEST_SUITE_P(Convert, ConvertFewColours,
                         ::testing::Values(FewColoursCase{"sixteen_to4_diffused", 4, 1, kSixteenSpread},
                                           FewColoursCase{"sixteen_to4_nearest", 4, 0, kSixteenSpread},
                                           FewColoursCase{"sixteen_to8", 8, 1, kSixteenSpread},
                                           FewColoursCase{"sharing_cells_to4_diffused", 4, 1, kCloseTogether},
                                           FewColoursCase{"sharing_cells_to4_nearest", 4, 0, kCloseTogether}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Convert, FullTablePictureUsingFewColoursReducesExactly)
{
    // 256 entries in the table but only five in use: the reduction looks at pixels, not the table.
    std::vector<Rgb> table(256);
    for (int i = 0; i < 256; ++i) table[i] = {i, 255 - i, (i * 3) % 256};
    // Uses only the indices 0, 50, 100, 150 and 200. Most of these do not fit in 4 bits, so the
    // pixels must be renumbered for a new table.
    ImageBlock src = MakeDibIndexed(9, 5, 8, table, [](int x, int y) { return ((x + y) % 5) * 50; });
    ImageBlock original = ImgKitCopy(src, "", "");
    ImageBlock out = ImgKitConvertColor(std::move(src), 4, 0, 1, "", "");
    ASSERT_EQ(out.BitCount(), 4);
    EXPECT_EQ(out.ColorCount(), 5);
    EXPECT_TRUE(SamePixels(out, original));
}

TEST(Convert, KindsAfterFixedReductionAndGray)
{
    ImgKitInfo info;
    ImageBlock reduced = ImgKitConvertColor(MakeDib24(6, 6,
                                                      [](int x, int y) {
                                                          return Rgb{x * 40, y * 40, 90};
                                                      }),
                                            8, 1, 1, "", "");
    ASSERT_TRUE(ImgKitImageInfo(reduced, info));
    // This picture and the grey one below both have 8 bits per pixel, so the depth alone cannot
    // tell kind 3 from kind 4.
    EXPECT_EQ(info.kind, 3);
    ImageBlock gray = ImgKitSetGray(MakeDib24(6, 6, Rgb{10, 200, 30}), "", "");
    ASSERT_TRUE(ImgKitImageInfo(gray, info));
    EXPECT_EQ(info.kind, 4);
}

struct RoundTripCase {
    const char* name;
    int fixed, diffusion;
    // In decibels, where higher means closer. 30 dB corresponds to a mean squared error of about
    // 65, since 255² / 1000 is 65.
    double minimumPsnr;
};
class ConvertRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};
TEST_P(ConvertRoundTrip, SmoothPictureStaysClose)
{
    const RoundTripCase& c = GetParam();
    // 320 x 240 is large enough to take the cell path of the nearest-colour search.
    ImageBlock src = MakeDib24(320, 240, Smooth);
    ImageBlock original = ImgKitCopy(src, "", "");
    // The inner call loses colours and the outer one only looks them up in the table, so the
    // difference measured is that of the reduction.
    ImageBlock back =
        ImgKitConvertColor(ImgKitConvertColor(std::move(src), 8, c.fixed, c.diffusion, "", ""), 24, 0, 0, "", "");
    ASSERT_EQ(back.BitCount(), 24);
    EXPECT_GT(Psnr(back, original), c.minimumPsnr);
}
INSTANTIATE_TEST_SUITE_P(Convert, ConvertRoundTrip,
                         ::testing::Values(RoundTripCase{"optimised_diffused", 0, 1, 30.0},
                                           RoundTripCase{"optimised_nearest", 0, 0, 30.0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Convert, DiffusionKeepsTheLocalAverageBetterThanNearest)
{
    // With the coarse fixed cube, nearest colour leaves bands; diffusion trades them for fine
    // noise, so after a 5 x 5 box blur the diffused picture is the closer one.
    ImageBlock original = MakeDib24(320, 240, Smooth);
    auto blurred = [](const ImageBlock& image) {
        // The result is 4 pixels smaller each way, so the 5 x 5 window never leaves the source: at
        // the last x, Width() - 5, it reaches Width() - 1.
        return MakeDib24(image.Width() - 4, image.Height() - 4, [&](int x, int y) {
            Rgb sum;
            for (int dy = 0; dy < 5; ++dy)
                for (int dx = 0; dx < 5; ++dx) {
                    const Rgb p = PixelAt(image, x + dx, y + dy);
                    sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
                }
            return Rgb{sum.r / 25, sum.g / 25, sum.b / 25};
        });
    };
    // Works on a copy each time, so both settings start from the same pixels and the original
    // remains for the reference.
    auto roundTrip = [&](int diffusion) {
        return ImgKitConvertColor(ImgKitConvertColor(ImgKitCopy(original, "", ""), 8, 1, diffusion, "", ""), 24, 0, 0,
                                  "", "");
    };
    // The reference is blurred in the same way, so detail lost to the blur does not count against
    // either picture.
    const ImageBlock reference = blurred(original);
    const double nearest = Psnr(blurred(roundTrip(0)), reference);
    const double diffused = Psnr(blurred(roundTrip(1)), reference);
    // A lead of 10 dB means that the mean squared error is less than a tenth.
    EXPECT_GT(diffused, nearest + 10) << nearest;
}

TEST(Convert, NearestColourIsTheTrueNearestEntry)
{
    // Colours from all over the cube, large enough for the cell search: each pixel must get the
    // entry a full search gives (smallest distance, lowest index on a tie).
    ImageBlock src = Noise24(300, 250);
    ImageBlock original = ImgKitCopy(src, "", "");
    for (int fixed : {1, 0}) {
        // Diffusion has to be off: it adds carried error to a pixel before the match, and the
        // entry chosen would no longer be the nearest to the source colour.
        ImageBlock out = ImgKitConvertColor(ImgKitCopy(original, "", ""), 8, fixed, 0, "", "");
        ASSERT_EQ(out.BitCount(), 8);
        const std::vector<Rgb> table = TableOf(out);
        int wrong = 0;
        for (int y = 0; y < 250; ++y)
            for (int x = 0; x < 300; ++x) {
                const Rgb p = PixelAt(original, x, y);
                int best = 0, bestDistance = std::numeric_limits<int>::max();
                for (int i = 0; i < static_cast<int>(table.size()); ++i) {
                    const Rgb& q = table[static_cast<std::size_t>(i)];
                    const int d = (p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b);
                    // Strictly less, so that on a tie the entry with the lower index stays, which
                    // is the rule the conversion is held to.
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                // Counted rather than checked one by one, because a broken search could otherwise
                // print up to 75,000 failures per palette.
                wrong += IndexAt(out, x, y) != best;
            }
        EXPECT_EQ(wrong, 0) << "fixed " << fixed;
    }
}

TEST(Convert, OneBitThresholdIsOnLuminance)
{
    // Luminance: red 76, green 150, blue 29, (128, 128, 128) 128, (127, 127, 127) 127.
    const std::vector<Rgb> colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, Gray(128), Gray(127)};
    ImageBlock out = ImgKitConvertColor(
        MakeDib24(5, 1, [&](int x, int) { return colours[static_cast<std::size_t>(x)]; }), 1, 0, 0, "", "");
    ASSERT_EQ(out.BitCount(), 1);
    // The two greys pin down the limit: 128 is white and 127 is black. Green is white while red
    // and blue are black although all three have a channel at 255, so neither a plain average nor
    // the largest channel would pass.
    const std::vector<int> expected = {0, 1, 0, 1, 0};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(IndexAt(out, x, 0), expected[static_cast<std::size_t>(x)]) << x;
}

TEST(Convert, DiffusedMidGreyIsAboutHalfWhite)
{
    // These levels lie on either side of the threshold. Without diffusion one picture would be all
    // black and the other all white, so half white shows that the error is really carried on.
    for (int level : {127, 128}) {
        ImageBlock out = ImgKitConvertColor(MakeDib24(64, 64, Gray(level)), 1, 0, 1, "", "");
        ASSERT_EQ(out.BitCount(), 1);
        int white = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) white += IndexAt(out, x, y);
        // 2048 white pixels, give or take 81. The exact shares are about 2040 for level 127 and
        // 2056 for level 128.
        EXPECT_NEAR(white, 64 * 64 / 2, 64 * 64 / 50) << level;
    }
}

TEST(Convert, DiffusionKeepsTheAverageOfAGradient)
{
    // A left-to-right ramp: each column's share of white follows its grey level.
    ImageBlock out = ImgKitConvertColor(MakeDib24(64, 256, [](int x, int) { return Gray(x * 4); }), 1, 0, 1, "", "");
    for (int x : {8, 32, 56}) {
        int white = 0;
        for (int y = 0; y < 256; ++y) white += IndexAt(out, x, y);
        // Column x has grey 4x, so about 4x / 255 of its 256 pixels should be white, which is
        // close to 4x pixels: 32, 128 and 224 for the three columns. The allowance of 20 covers
        // the scatter within one column.
        EXPECT_NEAR(white, x * 4, 20) << x;
    }
}

// ---- grey scale ----

struct GrayCase {
    const char* name;
    std::function<ImageBlock()> make;
    // Luminance values for the top row from left to right. The test looks at no other row, so the
    // pictures are one row high.
    std::vector<int> expected;
};
class SetGrayTable : public ::testing::TestWithParam<GrayCase> {};
TEST_P(SetGrayTable, PixelIsTheRoundedLuminance)
{
    const GrayCase& c = GetParam();
    ImageBlock src = c.make();
    src.Header()->biXPelsPerMeter = 2835;
    ImageBlock out = ImgKitSetGray(std::move(src), "", "");
    ASSERT_TRUE(out);
    ASSERT_EQ(out.BitCount(), 8);
    EXPECT_EQ(out.Header()->biXPelsPerMeter, 2835);
    const std::vector<Rgb> table = TableOf(out);
    ASSERT_EQ(table.size(), 256u);
    // Entry i must be grey i, because the check below reads the index itself as the luminance.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(table[static_cast<std::size_t>(i)], Gray(i));
    for (int x = 0; x < out.Width(); ++x) EXPECT_EQ(IndexAt(out, x, 0), c.expected[static_cast<std::size_t>(x)]) << x;
}
// (299 R + 587 G + 114 B + 500) / 1000: red 76.745 -> 76, green 150.185 -> 150, blue 29.57 -> 29,
// (10, 20, 30) 18.65 -> 18, (255, 132, 8) 154.641 -> 155 (rounded up by the 500), white 255.
INSTANTIATE_TEST_SUITE_P(
    SetGray, SetGrayTable,
    ::testing::Values(
        GrayCase{"from24",
                 [] {
                     const std::vector<Rgb> c = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}, Gray(255)};
                     return MakeDib24(5, 1, [c](int x, int) { return c[static_cast<std::size_t>(x)]; });
                 },
                 {76, 150, 29, 18, 255}},
        GrayCase{"from4_through_its_table",
                 [] {
                     // The indices run 2, 1, 0, so the pixels are blue, red and (10, 20, 30).
                     // Treating the indices as grey levels would give 2, 1, 0 instead of 29, 76,
                     // 18.
                     return MakeDibIndexed(3, 1, 4, {{10, 20, 30}, {255, 0, 0}, {0, 0, 255}},
                                           [](int x, int) { return 2 - x; });
                 },
                 {29, 76, 18}},
        GrayCase{"from16",
                 [] {
                     // The first pixel widens to (255, 132, 8), whose luminance rounds to 155.
                     // Working from the 5-bit values directly would come out far darker.
                     return MakeDib16({{(31 << 10) | (16 << 5) | 1, 0x7FFF}});
                 },
                 {155, 255}},
        GrayCase{"from32",
                 [] { return MakeDib32(2, 1, [](int x, int) {
                          return x ? Rgb{0, 255, 0} : Rgb{10, 20, 30};
                      }); },
                 {18, 150}}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- progress and failure ----

namespace {
// Records what the kit reports. The counters are plain integers, so the totals hold only if Step
// is not entered by two threads at the same time.
class CountingProgress : public Progress {
public:
    void Begin(std::string_view, std::string_view, int maximum) override { begun = maximum; }
    void Step(int count) override { steps += count; }
    void End() override { ++ended; }
    // -1 stands for Begin never having been called, which a start with a maximum of 0 could not be
    // confused with.
    int begun = -1, steps = 0, ended = 0;
};
} // namespace

TEST(Convert, ProgressStepsOncePerRow)
{
    struct Call {
        const char* name;
        std::function<ImageBlock(ImageBlock)> run;
    };
    const std::vector<Call> calls = {
        {"to24",
         [](ImageBlock b) {
             // The noise is made grey first because 24-bit input would be returned as it is, with
             // no rows to convert. That first step passes empty texts, so only the change to 24
             // bits is counted.
             return ImgKitConvertColor(ImgKitSetGray(std::move(b), "", ""), 24, 0, 0, "Kumirona", "増色処理中");
         }},
        {"optimised_diffused",
         [](ImageBlock b) { return ImgKitConvertColor(std::move(b), 8, 0, 1, "Kumirona", "減色処理中"); }},
        {"fixed_nearest",
         [](ImageBlock b) { return ImgKitConvertColor(std::move(b), 4, 1, 0, "Kumirona", "減色処理中"); }},
        {"mono_threshold",
         [](ImageBlock b) { return ImgKitConvertColor(std::move(b), 1, 0, 0, "Kumirona", "減色処理中"); }},
        {"gray", [](ImageBlock b) { return ImgKitSetGray(std::move(b), "Kumirona", "ｸﾞﾚｰｽｹｰﾙ化"); }},
    };
    // Wide enough that the rows are shared between threads.
    for (const Call& call : calls) {
        CountingProgress counter;
        // The receiver is shared by the whole kit and the counter lives only for this pass of the
        // loop, so the previous pointer is kept to be put back.
        Progress* old = SetKitProgress(&counter);
        ImageBlock out = call.run(Noise24(1000, 300));
        // Restored before the checks: ASSERT_TRUE leaves the test at once on failure, and the kit
        // would be left pointing at a counter that no longer exists.
        SetKitProgress(old);
        ASSERT_TRUE(out) << call.name;
        EXPECT_EQ(counter.begun, 300) << call.name;
        // Sums the counts passed to Step, so several rows reported in one call are as good as one
        // call per row.
        EXPECT_EQ(counter.steps, 300) << call.name;
        EXPECT_EQ(counter.ended, 1) << call.name;
    }
    // Previews pass no texts and show nothing.
    CountingProgress silent;
    Progress* old = SetKitProgress(&silent);
    ImageBlock out = ImgKitConvertColor(Noise24(8, 8), 8, 0, 1, "", "");
    SetKitProgress(old);
    EXPECT_EQ(silent.begun, -1);
    EXPECT_EQ(silent.steps, 0);
}

struct FailureCase {
    const char* name;
    std::function<ImageBlock()> make;
    int bits;
};
class ConvertFailure : public ::testing::TestWithParam<FailureCase> {};
TEST_P(ConvertFailure, ReturnsTheSameBlockWithAReason)
{
    const FailureCase& c = GetParam();
    for (bool gray : {false, true}) {
        // Cases with a target other than 8 run only through ImgKitConvertColor, and that includes
        // the oversized table below, which asks for 4.
        if (gray && c.bits != 8) continue; // a bad target depth means nothing to SetGray
        ImageBlock src = c.make();
        const std::byte* before = src.data();
        const std::size_t size = src.size();
        // An equal address does not prove that the contents were left alone, so the bytes are kept
        // for comparison.
        std::vector<std::byte> bytes(src.data(), src.data() + size);
        // Cleared first, so that a message left by an earlier failure cannot satisfy the check
        // below.
        kit::SetError("");
        ImageBlock out =
            gray ? ImgKitSetGray(std::move(src), "", "") : ImgKitConvertColor(std::move(src), c.bits, 0, 1, "", "");
        // On failure the caller gets its own block back, not an empty one, so a picture is not
        // lost when a conversion is refused.
        EXPECT_EQ(out.data(), before) << (gray ? "SetGray" : "ConvertColor");
        EXPECT_FALSE(ImgKitLastError().empty());
        if (before) {
            EXPECT_EQ(std::memcmp(out.data(), bytes.data(), size), 0);
        }
    }
}
INSTANTIATE_TEST_SUITE_P(
    Convert, ConvertFailure,
    ::testing::Values(FailureCase{"empty", [] { return ImageBlock(); }, 8},
                      FailureCase{"target_depth_2", [] { return MakeDib24(3, 3); }, 2},
                      FailureCase{"target_depth_16", [] { return MakeDib24(3, 3); }, 16},
                      FailureCase{"target_depth_32", [] { return MakeDib24(3, 3); }, 32},
                      FailureCase{"source_depth_2",
                                  [] {
                                      ImageBlock b = MakeDib24(3, 3);
                                      // Only the header changes; the rows keep the layout they
                                      // were built with for 24 bits.
                                      b.Header()->biBitCount = 2;
                                      return b;
                                  },
                                  8},
                      FailureCase{"compressed",
                                  [] {
                                      ImageBlock b = MakeDib24(3, 3);
                                      // Uncompressed bitmaps have 0 here, so any other value means
                                      // that the rows cannot be read as plain pixels.
                                      b.Header()->biCompression = 1;
                                      return b;
                                  },
                                  8},
                      // The header claims more rows than the block holds.
                      FailureCase{"rows_beyond_block",
                                  [] {
                                      ImageBlock b = MakeDib24(3, 3);
                                      // Three 24-bit pixels take 9 bytes, padded to 12 per row.
                                      // The header now asks for 300 * 12 = 3600 bytes of rows
                                      // where 36 were made.
                                      b.Header()->biHeight = 300;
                                      return b;
                                  },
                                  8},
                      FailureCase{
                          "table_beyond_block",
                          [] {
                              ImageBlock b = MakeDibIndexed(3, 3, 8, {Gray(0), Gray(1)}, [](int, int) { return 0; });
                              // 4000 entries of 4 bytes would take 16,000 bytes, while the block
                              // was built with a table of two. The count has to be checked before
                              // the table or the rows behind it are read.
                              b.Header()->biClrUsed = 4000;
                              return b;
                          },
                          4},
                      FailureCase{"top_down_rows",
                                  [] {
                                      ImageBlock b = MakeDib24(3, 3);
                                      // In a bitmap header a negative height means that the top
                                      // row comes first. The size of 3 still matches the block, so
                                      // it is the sign alone that must lead to the refusal.
                                      b.Header()->biHeight = -3;
                                      return b;
                                  },
                                  8}),
    [](const auto& i) { return std::string(i.param.name); });
