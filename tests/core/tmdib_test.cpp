/*
 * Checks that a TMDIB built on a bitmap block finds the header, colour table and pixel rows at the
 * right places, and that its lookups return the right colours. Most tests build a block, sometimes
 * alter its bytes, construct a TMDIB on it and compare fields or results with expected numbers.
 * Layout fields are checked right after construction, so header changes are made before it; pixel
 * and table bytes may still be written later, since colour lookups read them from the block. Both
 * the 40-byte and the 12-byte header are covered.
 */
#include "core/TMDIB.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/dib_builders.h"

namespace {

std::uint8_t* Base(ImageBlock& b)
{
    return reinterpret_cast<std::uint8_t*>(b.data());
}

// A block with a 12-byte BITMAPCOREHEADER, three-byte table entries and zeroed rows.
ImageBlock MakeCoreHeaderDib(int width, int height, int bits)
{
    // Depths above 8 bits get no table, so their rows start right after the header.
    const int entries = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    const int stride = static_cast<int>(DibStride(width, bits));
    // For 3 x 2 pixels at 8 bits this is 12 + 256 x 3 + 4 x 2 = 788 bytes.
    ImageBlock b = ImageBlock::Allocate(static_cast<std::size_t>(12 + entries * 3 + stride * height));
    const std::uint32_t size = 12;
    // Width, height, planes and bit count, 16 bits each, at offsets 4, 6, 8 and 10 of the header.
    const std::uint16_t fields[4] = {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 1,
                                     static_cast<std::uint16_t>(bits)};
    std::memcpy(Base(b), &size, 4);
    std::memcpy(Base(b) + 4, fields, 8);
    return b;
}

// ---- construction --------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    int width, height, bits, colours; // colours 0: the depth's default table
    // The format code is 1, 2, 3 and 6 for 1, 4, 8 and 24 bits, and 0 for 16 and 32 bits.
    int stride, tableBytes, formatCode;
};
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class TmdibLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TmdibLayout, FieldsFromTheHeader)
{
    const LayoutCase& c = GetParam();
    ImageBlock block = NewDib(c.width, c.height, c.bits, c.colours);
    ASSERT_TRUE(block);
    TMDIB d(block);
    std::uint8_t* base = Base(block);
    EXPECT_FALSE(d.coreHeader);
    // The handle is the address of the ImageBlock itself, so the block must outlive the TMDIB and
    // stay where it is.
    EXPECT_EQ(d.handle, &block);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(d.header), base);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.pixelCount, c.width * c.height);
    EXPECT_EQ(d.stride, c.stride);
    EXPECT_EQ(d.colorTableSize, c.tableBytes);
    EXPECT_EQ(static_cast<int>(d.formatCode), c.formatCode); // the code by its number
    EXPECT_EQ(d.imageSize, c.stride * c.height);
    // The table address is set even when the table is empty; at 24 bits it then equals the address
    // of the first row.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(d.colorTable), base + 40);
    EXPECT_EQ(d.bits, base + 40 + c.tableBytes);
    // Rows are stored from the bottom up, so the top row of the picture is the last in memory. All
    // cases are 3 rows high, which makes it memory row 2.
    EXPECT_EQ(d.topRow, d.bits + c.stride * (c.height - 1));
    EXPECT_EQ(d.MemoryRow(2), d.bits + 2 * c.stride);
    EXPECT_EQ(d.backRed + d.backGreen + d.backBlue, 0);
}

// Strides round up to a multiple of 4 bytes: 33 pixels at 8 bits take 36 bytes, 9 at 4 bits need 5
// bytes and take 8, 5 at 24 bits need 15 and take 16.
INSTANTIATE_TEST_SUITE_P(
    Tmdib, TmdibLayout,
    ::testing::Values(
        // 32 x 8 bits is a whole number of 32-bit words: no padding.
        LayoutCase{"8bit_32_wide_unpadded", 32, 3, 8, 0, 32, 1024, 3},
        LayoutCase{"8bit_33_wide_padded", 33, 3, 8, 0, 36, 1024, 3},
        // 20 table entries: 80 bytes, so the rows start 120 bytes in.
        LayoutCase{"8bit_20_colours", 10, 3, 8, 20, 12, 80, 3}, LayoutCase{"1bit_9_wide", 9, 3, 1, 0, 4, 8, 1},
        LayoutCase{"1bit_33_wide", 33, 3, 1, 0, 8, 8, 1}, LayoutCase{"4bit_9_wide", 9, 3, 4, 0, 8, 64, 2},
        LayoutCase{"24bit_5_wide", 5, 3, 24, 0, 16, 0, 6}, LayoutCase{"24bit_4_wide", 4, 3, 24, 0, 12, 0, 6},
        LayoutCase{"16bit", 3, 3, 16, 0, 8, 0, 0}, LayoutCase{"32bit", 3, 3, 32, 0, 12, 0, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(TmdibConstruct, ImageSizeComesFromTheHeaderWhenStored)
{
    ImageBlock block = NewDib(4, 4, 24, 0); // room for four rows, the header claims three
    block.Header()->biHeight = 3;
    // Deliberately at odds with the height: 3 rows of 12 bytes would be 36. The stored 48 wins,
    // and the top row is found from it, one stride before the end of the image data, which is the
    // fourth row.
    block.Header()->biSizeImage = 4 * 12;
    TMDIB stored(block);
    EXPECT_EQ(stored.imageSize, 48);
    EXPECT_EQ(stored.topRow, stored.bits + 48 - 12);

    // Zero means the size is not stored, so it is worked out as 3 x 12 = 36, and the top row moves
    // back to the third.
    block.Header()->biSizeImage = 0;
    TMDIB computed(block);
    EXPECT_EQ(computed.imageSize, 36);
    EXPECT_EQ(computed.topRow, computed.bits + 24);
}

TEST(TmdibConstruct, CoreHeaderBlock)
{
    ImageBlock block = MakeCoreHeaderDib(3, 2, 8);
    TMDIB d(block);
    EXPECT_TRUE(d.coreHeader);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.formatCode, DibFormat::Index8);
    EXPECT_EQ(d.stride, 4);
    EXPECT_EQ(d.imageSize, 8);
    EXPECT_EQ(d.colorTableSize, 256 * 3);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(d.colorTable), Base(block) + 12);
    EXPECT_EQ(d.bits, Base(block) + 12 + 768);
    EXPECT_EQ(d.topRow, d.bits + 4);

    // Table entries are blue, green, red triples.
    std::uint8_t* entry5 = Base(block) + 12 + 5 * 3;
    entry5[0] = 1;
    entry5[1] = 2;
    entry5[2] = 3;
    // The first byte of the first memory row is the bottom left pixel, which is pixel index 0 of
    // the lookup below.
    d.bits[0] = 5;
    int r = 0, g = 0, b = 0;
    EXPECT_TRUE(d.GetPixelColor(0, r, g, b));
    EXPECT_EQ(Rgb(r, g, b), (Rgb{3, 2, 1}));
}

// ---- PaletteEntryCount -----------------------------------------------------------------------

struct EntryCase {
    const char* name;
    std::uint32_t headerSize;
    int bits;
    // In a 40-byte header a nonzero value replaces the depth's default, even at 24 bits, where 16
    // gives 16 entries. Only its low 16 bits count, so 0x10005 gives 5. A 12-byte header has no
    // such field: 7 is ignored at 1 bit and the count stays 2.
    std::uint32_t clrUsed;
    int expected;
    bool core;
};
void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.name;
}

class TmdibPaletteEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TmdibPaletteEntries, Count)
{
    const EntryCase& c = GetParam();
    // A bare header in a buffer, separate from the block the TMDIB was built on. The bit count
    // lies at offset 14 in the 40-byte form but at offset 10 in the 12-byte form.
    std::uint8_t raw[40] = {};
    std::memcpy(raw, &c.headerSize, 4);
    const auto bits = static_cast<std::uint16_t>(c.bits);
    if (c.headerSize == 12) {
        std::memcpy(raw + 10, &bits, 2);
        std::memcpy(raw + 32, &c.clrUsed, 4); // beyond a core header: must not be read
    } else {
        std::memcpy(raw + 14, &bits, 2);
        std::memcpy(raw + 32, &c.clrUsed, 4);
    }
    ImageBlock picture = MakeDib24(1, 1);
    TMDIB d(picture);
    ASSERT_FALSE(d.coreHeader);
    EXPECT_EQ(d.PaletteEntryCount(raw), c.expected);
    // The call also sets coreHeader from the header it is given. After a 12-byte header the flag
    // is true although the object's own block has a 40-byte one, so the count is not free of side
    // effects.
    EXPECT_EQ(d.coreHeader, c.core);
}

INSTANTIATE_TEST_SUITE_P(
    Tmdib, TmdibPaletteEntries,
    ::testing::Values(
        EntryCase{"info_1bit", 40, 1, 0, 2, false}, EntryCase{"info_4bit", 40, 4, 0, 16, false},
        EntryCase{"info_8bit", 40, 8, 0, 256, false}, EntryCase{"info_8bit_20_used", 40, 8, 20, 20, false},
        EntryCase{"info_24bit", 40, 24, 0, 0, false}, EntryCase{"info_24bit_16_used", 40, 24, 16, 16, false},
        EntryCase{"info_16bit", 40, 16, 0, 0, false}, EntryCase{"info_low_16_bits_of_used", 40, 8, 0x10005, 5, false},
        EntryCase{"core_1bit", 12, 1, 7, 2, true}, EntryCase{"core_4bit", 12, 4, 0, 16, true},
        EntryCase{"core_8bit", 12, 8, 0, 256, true}, EntryCase{"core_24bit", 12, 24, 0, 0, true}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- CreateLogicalPalette --------------------------------------------------------------------

TEST(TmdibLogicalPalette, EightBitGivesItsTable)
{
    ImageBlock block =
        MakeDibIndexed(2, 2, 8, {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}}, [](int x, int) { return x; });
    block.ColorTable()[1].rgbReserved = 9; // palette flags are always 0
    TMDIB d(block);
    const std::vector<RgbQuad> p = d.CreateLogicalPalette(d.header);
    // The palette has as many entries as the table, 3 here, and is not filled up to 256.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].rgbRed, 10);
    EXPECT_EQ(p[0].rgbGreen, 20);
    EXPECT_EQ(p[0].rgbBlue, 30);
    EXPECT_EQ(p[1].rgbRed, 40);
    EXPECT_EQ(p[1].rgbReserved, 0);
    EXPECT_EQ(p[2].rgbBlue, 90);
}

TEST(TmdibLogicalPalette, TwentyFourBitGetsTheUniformPalette)
{
    ImageBlock block = MakeDib24(2, 2);
    TMDIB d(block);
    const std::vector<RgbQuad> p = d.CreateLogicalPalette(d.header);
    ASSERT_EQ(p.size(), 256u);
    struct Entry {
        int index, red, green, blue;
    };
    // Eight reds vary fastest, then eight greens, then four blues.
    for (const Entry& e :
         {Entry{0, 0, 0, 0}, Entry{1, 32, 0, 0}, Entry{7, 224, 0, 0}, Entry{8, 0, 32, 0}, Entry{9, 32, 32, 0},
          Entry{63, 224, 224, 0}, Entry{64, 0, 0, 64}, Entry{200, 0, 32, 192}, Entry{255, 224, 224, 192}}) {
        // An index is red + 8 x green + 64 x blue, with steps of 32, 32 and 64 in the levels.
        // Entry 200 is 3 x 64 + 1 x 8 + 0, so blue is 192, green 32 and red 0.
        const RgbQuad q = p[static_cast<std::size_t>(e.index)];
        EXPECT_EQ(Rgb(q.rgbRed, q.rgbGreen, q.rgbBlue), Rgb(e.red, e.green, e.blue)) << "entry " << e.index;
        EXPECT_EQ(q.rgbReserved, 0);
    }
}

TEST(TmdibLogicalPalette, NoneForOtherDepthsAndHeaders)
{
    ImageBlock sixteen = NewDib(2, 2, 16, 0);
    ImageBlock thirtyTwo = NewDib(2, 2, 32, 0);
    TMDIB d16(sixteen), d32(thirtyTwo);
    EXPECT_TRUE(d16.CreateLogicalPalette(d16.header).empty());
    EXPECT_TRUE(d32.CreateLogicalPalette(d32.header).empty());
    // A null header gives an empty palette.
    EXPECT_TRUE(d16.CreateLogicalPalette(nullptr).empty());

    // Eight bits with a full table, yet no palette comes back, because the header is the 12-byte
    // kind. GetPixelColor does read such a table.
    ImageBlock core = MakeCoreHeaderDib(2, 2, 8);
    TMDIB dc(core);
    EXPECT_TRUE(dc.CreateLogicalPalette(dc.header).empty());
}

TEST(TmdibLogicalPalette, TableOfATwentyFourBitPictureWins)
{
    ImageBlock block = NewDib(2, 2, 24, 2); // a 24-bit picture carrying an optional table
    // Table entries are stored blue first, so this one is red 7, green 6, blue 5.
    block.ColorTable()[1] = {5, 6, 7, 0};
    TMDIB d(block);
    const std::vector<RgbQuad> p = d.CreateLogicalPalette(d.header);
    // Two entries rather than 256: the uniform palette is used at 24 bits only when the picture
    // carries no table of its own.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(Rgb(p[1].rgbRed, p[1].rgbGreen, p[1].rgbBlue), (Rgb{7, 6, 5}));
}

// ---- GetPixelColor ---------------------------------------------------------------------------

struct PixelColorCase {
    const char* name;
    int bits, width, height;
};
void PrintTo(const PixelColorCase& c, std::ostream* os)
{
    *os << c.name;
}

class TmdibPixelColor : public ::testing::TestWithParam<PixelColorCase> {};

// Pixel index k is memory row k / width (0 = bottom row) and column k mod width.
TEST_P(TmdibPixelColor, EveryIndexReadsItsTableEntry)
{
    const PixelColorCase& c = GetParam();
    const int n = 1 << c.bits;
    std::vector<Rgb> table;
    // Red equals the entry number, so no two entries share a colour and a wrong index cannot go
    // unnoticed.
    for (int i = 0; i < n; ++i) table.push_back({i, 255 - i, (i * 7) % 256});
    auto index = [n](int x, int y) { return (x * 5 + y * 3 + x * y) % n; };
    ImageBlock block = MakeDibIndexed(c.width, c.height, c.bits, table, index);
    TMDIB d(block);
    for (int k = 0; k < c.width * c.height; ++k) {
        // In a picture 5 wide and 3 high, k = 7 is column 2 of memory row 1, which is y = 3 - 1 -
        // 1 = 1 from the top. Padding bytes have no index of their own: k = 5 is already the first
        // pixel of the next row.
        const int x = k % c.width, y = c.height - 1 - k / c.width;
        // No table entry has negative components, so outputs the call left unwritten would show.
        int r = -1, g = -1, b = -1;
        ASSERT_TRUE(d.GetPixelColor(k, r, g, b));
        EXPECT_EQ(Rgb(r, g, b), table[static_cast<std::size_t>(index(x, y))]) << "k " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Tmdib, TmdibPixelColor,
                         ::testing::Values(PixelColorCase{"1bit_across_bytes", 1, 11, 3},
                                           PixelColorCase{"4bit_odd_width", 4, 5, 3}, PixelColorCase{"8bit", 8, 3, 4}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TmdibPixelColorHandMade, NibblesAndBits)
{
    // 4 bits: the left pixel is the high nibble; 1 bit: the left pixel is the top bit.
    ImageBlock four = MakeDibIndexed(3, 1, 4, std::vector<Rgb>(16, Rgb{}), [](int, int) { return 0; });
    four.ColorTable()[0xA] = {1, 2, 3, 0};
    four.ColorTable()[0x5] = {4, 5, 6, 0};
    // Pixels 0 and 1 share this byte and select entries 10 and 5. Pixel 2 is the high nibble of
    // the next byte, entry 5 again.
    four.MemoryRow(0)[0] = 0xA5;
    four.MemoryRow(0)[1] = 0x50;
    TMDIB d4(four);
    int r = 0, g = 0, b = 0;
    d4.GetPixelColor(0, r, g, b);
    EXPECT_EQ(Rgb(r, g, b), (Rgb{3, 2, 1}));
    d4.GetPixelColor(1, r, g, b);
    EXPECT_EQ(Rgb(r, g, b), (Rgb{6, 5, 4}));
    d4.GetPixelColor(2, r, g, b);
    EXPECT_EQ(Rgb(r, g, b), (Rgb{6, 5, 4}));

    ImageBlock one = MakeDibIndexed(10, 1, 1, {{0, 0, 0}, {9, 8, 7}}, [](int, int) { return 0; });
    // 0x80 sets pixel 0 only. In the second byte the top bit is pixel 8, so 0x40 sets pixel 9.
    one.MemoryRow(0)[0] = 0x80;
    one.MemoryRow(0)[1] = 0x40;
    TMDIB d1(one);
    for (const auto& [k, expected] :
         {std::pair{0, Rgb{9, 8, 7}}, std::pair{1, Rgb{}}, std::pair{8, Rgb{}}, std::pair{9, Rgb{9, 8, 7}}}) {
        d1.GetPixelColor(k, r, g, b);
        EXPECT_EQ(Rgb(r, g, b), expected) << "k " << k;
    }
}

TEST(TmdibPixelColorHandMade, RefusesPicturesWithoutTableAndBadIndices)
{
    ImageBlock rgb = MakeDib24(2, 2, {1, 2, 3});
    TMDIB d(rgb);
    int r = 0, g = 0, b = 0;
    EXPECT_FALSE(d.GetPixelColor(0, r, g, b));

    ImageBlock grey = MakeDib8Gray(2, 2, [](int, int) { return 7; });
    TMDIB dg(grey);
    // A 2 x 2 picture has the indices 0 to 3, so 4 is the first one past the end.
    EXPECT_FALSE(dg.GetPixelColor(4, r, g, b));
    EXPECT_FALSE(dg.GetPixelColor(-1, r, g, b));
    EXPECT_TRUE(dg.GetPixelColor(3, r, g, b));
    EXPECT_EQ(Rgb(r, g, b), Gray(7));
}

// ---- SampleBilinear --------------------------------------------------------------------------

struct SampleCase {
    const char* name;
    // Thousandths of a pixel, with y counted from the top: 1000 is exactly column or row 1, and
    // 500 lies halfway between 0 and 1.
    int x, y;
    Rgb expected;
    // The expected return value: true means the point was refused and the colour is the plain
    // background.
    bool outside;
};
void PrintTo(const SampleCase& c, std::ostream* os)
{
    *os << c.name;
}

class TmdibSample : public ::testing::TestWithParam<SampleCase> {};

// Columns 0..2, rows 0..1 from the top; background (200, 100, 50).
TEST_P(TmdibSample, Point)
{
    const SampleCase& c = GetParam();
    const Rgb pixels[2][3] = {{{10, 20, 30}, {110, 120, 130}, {50, 60, 70}},
                              {{210, 220, 230}, {0, 0, 0}, {100, 100, 100}}};
    ImageBlock block = MakeDib24(3, 2, [&](int x, int y) { return pixels[y][x]; });
    TMDIB d(block);
    // The background is zero after construction and is set here because it also blends in at the
    // borders: at x = -500 red is halfway between 200 and 10, which is 105.
    d.backRed = 200;
    d.backGreen = 100;
    d.backBlue = 50;
    int r = -1, g = -1, b = -1;
    // With both fractions at 500, red is 60 between the upper pixels 10 and 110, 105 between the
    // lower 210 and 0, and 60 + 22.5 truncated to 82 between those. At (-999, -999) the pixel's
    // share is too small to show, so the colour equals the background although the point is
    // accepted.
    EXPECT_EQ(d.SampleBilinear(c.x, c.y, r, g, b), c.outside);
    EXPECT_EQ(Rgb(r, g, b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Tmdib, TmdibSample,
                         ::testing::Values(SampleCase{"top_left_exact", 0, 0, {10, 20, 30}, false},
                                           SampleCase{"pixel_1_1_exact", 1000, 1000, {0, 0, 0}, false},
                                           SampleCase{"half_left_of_picture", -500, 0, {105, 60, 40}, false},
                                           SampleCase{"half_right_of_picture", 2500, 0, {125, 80, 60}, false},
                                           SampleCase{"half_below_picture", 0, 1500, {205, 160, 140}, false},
                                           SampleCase{"between_columns", 500, 0, {60, 70, 80}, false},
                                           SampleCase{"between_rows", 0, 250, {60, 70, 80}, false},
                                           // 110 + 999 x (50 - 110) / 1000: -59.94 truncates to -59, not -60.
                                           SampleCase{"truncates_toward_zero", 1999, 0, {51, 61, 71}, false},
                                           SampleCase{"both_fractions", 500, 500, {82, 90, 97}, false},
                                           SampleCase{"corner_of_accepted_range", -999, -999, {200, 100, 50}, false},
                                           SampleCase{"left_of_range", -1000, 0, {200, 100, 50}, true},
                                           SampleCase{"above_range", 0, -1000, {200, 100, 50}, true},
                                           SampleCase{"right_of_range", 3000, 0, {200, 100, 50}, true},
                                           SampleCase{"below_range", 0, 2000, {200, 100, 50}, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TmdibSampleDepth, OnlyTwentyFourBits)
{
    ImageBlock grey = MakeDib8Gray(2, 2, [](int, int) { return 9; });
    TMDIB d(grey);
    d.backRed = 1;
    d.backGreen = 2;
    d.backBlue = 3;
    int r = 0, g = 0, b = 0;
    // The point lies inside the picture, but an 8-bit picture is treated like a point out of
    // range: the call returns true and gives the background.
    EXPECT_TRUE(d.SampleBilinear(0, 0, r, g, b));
    EXPECT_EQ(Rgb(r, g, b), (Rgb{1, 2, 3}));
}

} // namespace
