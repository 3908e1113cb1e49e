/*
 * Builds small BMP files in memory, feeds them straight to the BMP decoder, encoder and probe, and
 * compares the resulting blocks with hand-written pixels. A Bmp value describes a file, Rows packs
 * its pixel data and Build serialises both, so a test can change one field and leave the rest well
 * formed. Decode then returns a block that tests false on refusal, with the reason in
 * ImgKitLastError. Picture rows are written top first in the tests, whatever order the file stores
 * them in. Parameterised suites cover the readable depths and the malformed files, while separate
 * tests cover run-length streams, palettes, encoding and probing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"
#include "tests/support/dib_builders.h"

namespace {

// Low byte first, as BMP fields are stored. Bits above 16 are dropped, so a value that does not
// fit wraps instead of failing.
void Put16(std::string& s, std::uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// The low half goes first, so 0x11223344 is appended as the bytes 44 33 22 11.
void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A BMP file assembled field by field, so that every field can lie.
struct Bmp {
    // 12 selects the short core layout in Build. Any other value uses the 40-byte field layout,
    // resized to this many bytes.
    std::uint32_t headerSize = 40;
    // A negative height marks a file whose rows run from the top down. Build writes the sign
    // through unchanged.
    std::int32_t width = 1, height = 1;
    std::uint16_t planes = 1, bits = 24;
    std::uint32_t compression = 0, clrUsed = 0;
    std::int32_t xPels = 0, yPels = 0;
    std::vector<Rgb> table;
    std::vector<std::uint32_t> masks; // after a 40-byte header, inside a larger one
    std::string pixels;
    // Wider than the 32-bit field, so that -1 can mean "not set" without taking away a value a
    // test may want to write.
    std::int64_t offBits = -1; // -1: right after the table
};

// The info header, masks and table are assembled first because the file header in front of them
// needs their total length. Nothing is checked here: a contradictory description gives a
// contradictory file, which is what the refusal tests depend on.
std::string Build(const Bmp& b)
{
    std::string info;
    Put32(info, b.headerSize);
    // A core header has 16-bit sizes and stops after the bit count. Compression, resolution,
    // colour count and masks in the description are therefore ignored for it.
    if (b.headerSize == 12) {
        Put16(info, static_cast<std::uint32_t>(b.width));
        Put16(info, static_cast<std::uint32_t>(b.height));
        Put16(info, b.planes);
        Put16(info, b.bits);
    } else {
        Put32(info, static_cast<std::uint32_t>(b.width));
        Put32(info, static_cast<std::uint32_t>(b.height));
        Put16(info, b.planes);
        Put16(info, b.bits);
        Put32(info, b.compression);
        // The image size field comes from the bytes really supplied, so it stays true even when
        // width and height lie.
        Put32(info, static_cast<std::uint32_t>(b.pixels.size()));
        Put32(info, static_cast<std::uint32_t>(b.xPels));
        Put32(info, static_cast<std::uint32_t>(b.yPels));
        Put32(info, b.clrUsed);
        Put32(info, 0);
        // In a larger header the masks sit at offset 40 and count towards its size, with room for
        // four. They have to be written before the resize, which then zero-fills the rest: with
        // four masks, 56 bytes grow to 124.
        if (b.headerSize > 40)
            for (std::size_t i = 0; i < b.masks.size() && i < 4; ++i) Put32(info, b.masks[i]);
        info.resize(b.headerSize, '\0');
        // After a 40-byte header the masks are extra bytes that headerSize does not count. They
        // are still part of info, so the default pixel offset skips them.
        if (b.headerSize == 40)
            for (std::uint32_t m : b.masks) Put32(info, m);
    }
    for (const Rgb& c : b.table) {
        info += static_cast<char>(c.b);
        info += static_cast<char>(c.g);
        info += static_cast<char>(c.r);
        // Core tables have three bytes per entry, and the other headers have four, the last
        // unused.
        if (b.headerSize != 12) info += '\0';
    }
    std::string file = "BM";
    // 14 is the file header: two magic bytes, the file size, a reserved word and the pixel offset.
    Put32(file, static_cast<std::uint32_t>(14 + info.size() + b.pixels.size()));
    Put32(file, 0);
    // By default the pixels follow the table directly. A 40-byte header with 16 table entries
    // gives 14 + 40 + 64 = 118.
    Put32(file, static_cast<std::uint32_t>(b.offBits >= 0 ? b.offBits : static_cast<std::int64_t>(14 + info.size())));
    return file + info + b.pixels;
}

// Rows given top-down, stored bottom-up (or top-down), each padded to 4 bytes. Values are palette
// indices, 16- or 32-bit words, or 0xRRGGBB for 24 bits.
std::string Rows(int bits, const std::vector<std::vector<std::uint32_t>>& rows, bool topDown = false)
{
    std::string out;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // For a bottom-up file the last picture row is taken first: with two rows, k = 0 picks row
        // 1.
        const auto& row = rows[topDown ? k : rows.size() - 1 - k];
        std::string r;
        if (bits <= 8) {
            // Rounded up to whole bytes, so three 1-bit pixels take one byte and three 4-bit
            // pixels take two.
            r.assign((row.size() * bits + 7) / 8, '\0');
            for (std::size_t x = 0; x < row.size(); ++x) {
                const std::size_t bit = x * bits;
                // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0; at 8 bits the shift is 0. The value is not masked, so an index too big
                // for the depth would spill into its neighbour.
                r[bit / 8] = static_cast<char>(r[bit / 8] | (row[x] << (8 - bits - bit % 8)));
            }
        } else {
            for (std::uint32_t v : row) {
                if (bits == 16) Put16(r, v);
                // 24-bit pixels are stored blue, green, red, so 0x123456 becomes 56 34 12.
                if (bits == 24)
                    r += {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v >> 16)};
                if (bits == 32) Put32(r, v);
            }
        }
        // Three 24-bit pixels are 9 bytes and grow to 12; a row already at a multiple of four is
        // left alone.
        r.resize((r.size() + 3) / 4 * 4, '\0');
        out += r;
    }
    return out;
}

// Calls the decoder directly with a job that has empty texts, bypassing any detection of the file
// type.
ImageBlock Decode(const std::string& file)
{
    kit::KitJob job("", "");
    return kit::BmpDecode(kit::Bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), job);
}

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};
// Three different channel values each, so swapped channels cannot go unnoticed as they could with
// white, black or grey.
const Rgb kTeal{10, 20, 30}, kRust{200, 100, 50};

// One picture as stored values and as the colours they must decode to, both top row first. The
// width and height in the header are overwritten from the shape of values, so its rows must have
// equal lengths.
struct DepthCase {
    const char* name;
    Bmp header; // everything but the pixels
    std::vector<std::vector<std::uint32_t>> values;
    // The block's depth, which may differ from the file's: 5-6-5 files have 16 bits and come out
    // with 24.
    int outBits;
    std::vector<std::vector<Rgb>> expected;
};

class BmpDepths : public ::testing::TestWithParam<DepthCase> {};

// Each case is decoded in both row orders, except for core headers. The sign of the height and the
// order of the stored rows change together, so the same expected picture holds for both.
TEST_P(BmpDepths, DecodesColoursBottomUpAndTopDown)
{
    const DepthCase& c = GetParam();
    for (bool topDown : {false, true}) {
        if (topDown && c.header.headerSize == 12) continue; // core headers have unsigned heights
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        Bmp b = c.header;
        b.width = static_cast<std::int32_t>(c.values[0].size());
        b.height = static_cast<std::int32_t>(c.values.size()) * (topDown ? -1 : 1);
        // Must follow the choice of height above: the rows have to be packed in the order which
        // the sign announces.
        b.pixels = Rows(b.bits, c.values, topDown);
        const ImageBlock img = Decode(Build(b));
        ASSERT_TRUE(img) << ImgKitLastError();
        EXPECT_EQ(img.BitCount(), c.outBits);
        // The sizes are asserted, not merely expected, because the loop below uses them to index
        // c.expected and would run outside it if they were wrong.
        ASSERT_EQ(img.Width(), b.width);
        ASSERT_EQ(img.Height(), static_cast<int>(c.values.size())); // blocks are always bottom-up
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) EXPECT_EQ(PixelAt(img, x, y), c.expected[y][x]) << x << "," << y;
    }
}

// Only the format fields are filled in; the size stays 1 x 1 and the pixels stay empty until the
// caller sets them. Compression 0 is uncompressed, 1 and 2 are RLE8 and RLE4, and 3 means that
// colour masks are given.
Bmp Header(std::uint16_t bits, std::vector<Rgb> table = {}, std::uint32_t compression = 0,
           std::vector<std::uint32_t> masks = {}, std::uint32_t headerSize = 40)
{
    Bmp b;
    b.bits = bits;
    b.table = std::move(table);
    b.compression = compression;
    b.masks = std::move(masks);
    b.headerSize = headerSize;
    return b;
}

std::vector<Rgb> Table16()
{
    // Entries not named below stay black, so a wrongly unpacked index tends to show as black.
    // Entries 9 and 15 need the top bit of a 4-bit index.
    std::vector<Rgb> t(16, kBlack);
    t[1] = kRed, t[2] = kGreen, t[9] = kBlue, t[15] = kWhite;
    return t;
}

// Mask cases check that channels are found by mask, not by position. In the v5 case red's mask is
// 0xFF000000, so 0x11223344 gives 0x11, 0x22, 0x33, and the 0x44 under the fourth mask does not
// appear in the colour. The lambda at the end makes each case's name part of the test name, so
// names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Bmp, BmpDepths,
    ::testing::Values(
        DepthCase{"bits1",
                  Header(1, {kTeal, kRust}),
                  {{1, 0, 1}, {0, 1, 1}},
                  1,
                  {{kRust, kTeal, kRust}, {kTeal, kRust, kRust}}},
        DepthCase{
            "bits4", Header(4, Table16()), {{1, 2, 9}, {15, 0, 1}}, 4, {{kRed, kGreen, kBlue}, {kWhite, kBlack, kRed}}},
        DepthCase{"bits8_clr_used",
                  [] {
                      Bmp b = Header(8, {kTeal, kRust, kWhite});
                      // States the short table openly, so that the pixels are looked for after
                      // three entries and not after 256.
                      b.clrUsed = 3;
                      return b;
                  }(),
                  {{2, 1, 0, 1, 2}},
                  8,
                  {{kWhite, kRust, kTeal, kRust, kWhite}}},
        DepthCase{"core_header_bits4",
                  Header(4, Table16(), 0, {}, 12),
                  {{9, 15}, {2, 1}},
                  4,
                  {{kBlue, kWhite}, {kGreen, kRed}}},
        // 5-5-5: 16 expands to (16 << 3) | (16 >> 2) = 132.
        DepthCase{
            "bits16_555", Header(16), {{0x7C00, 0x03E0}, {0x001F, 0x4210}}, 16, {{kRed, kGreen}, {kBlue, Gray(132)}}},
        DepthCase{"bits16_555_bitfields",
                  Header(16, {}, 3, {0x7C00, 0x03E0, 0x001F}),
                  {{0x7C00, 0x001F}},
                  16,
                  {{kRed, kBlue}}},
        // 5-6-5 becomes 24 bits: green 1 of 63 is (255 + 31) / 63 = 4; 0x8410 holds 16, 32, 16.
        DepthCase{"bits16_565",
                  Header(16, {}, 3, {0xF800, 0x07E0, 0x001F}),
                  {{0xF800, 0x07E0}, {0x0020, 0x8410}},
                  24,
                  {{kRed, kGreen}, {Rgb{0, 4, 0}, Rgb{132, 130, 132}}}},
        DepthCase{"bits24", Header(24), {{0xFF0000, 0x00FF00, 0x123456}}, 24, {{kRed, kGreen, Rgb{0x12, 0x34, 0x56}}}},
        DepthCase{"bits32", Header(32), {{0x00112233, 0xFFFFFFFF}}, 32, {{Rgb{0x11, 0x22, 0x33}, kWhite}}},
        DepthCase{"bits32_rgbx_bitfields",
                  Header(32, {}, 3, {0xFF, 0xFF00, 0xFF0000}),
                  {{0x00332211, 0x000000FF}},
                  32,
                  {{Rgb{0x11, 0x22, 0x33}, kRed}}},
        DepthCase{"v5_header_bitfields",
                  Header(32, {}, 3, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, 124),
                  {{0x11223344, 0xFF000000}},
                  32,
                  {{Rgb{0x11, 0x22, 0x33}, kRed}}}),
    [](const auto& i) { return std::string(i.param.name); });

// With no colour count an 8-bit file implies 256 entries, but the pixel offset here is 14 + 40 + 8
// = 62. That leaves room for two entries, and the block must report two.
TEST(BmpDecode, KeepsResolutionAndTrimsAnImpliedTableToThePixelOffset)
{
    Bmp b = Header(8, {kRust, kTeal}); // no biClrUsed: 256 implied, two present
    // Different values for the two axes, so that exchanging them would be caught.
    b.xPels = 3780;
    b.yPels = 2835;
    b.width = 2;
    b.pixels = Rows(8, {{1, 0}});
    const ImageBlock img = Decode(Build(b));
    ASSERT_TRUE(img) << ImgKitLastError();
    EXPECT_EQ(img.ColorCount(), 2);
    EXPECT_EQ(img.Header()->biXPelsPerMeter, 3780);
    EXPECT_EQ(img.Header()->biYPelsPerMeter, 2835);
    EXPECT_EQ(PixelAt(img, 0, 0), kTeal);
    EXPECT_EQ(PixelAt(img, 1, 0), kRust);
}

// Pixel value 200 has no entry in a table of two. The decoder keeps the file and stores index 0 in
// its place, so later lookups stay inside the table.
TEST(BmpDecode, IndexPastAShortTableBecomesEntryZero)
{
    Bmp b = Header(8, {kRust, kTeal});
    b.clrUsed = 2;
    b.width = 3;
    b.pixels = Rows(8, {{1, 200, 0}});
    const ImageBlock img = Decode(Build(b));
    ASSERT_TRUE(img) << ImgKitLastError();
    EXPECT_EQ(IndexAt(img, 0, 0), 1);
    EXPECT_EQ(IndexAt(img, 1, 0), 0);
}

TEST(BmpDecode, HugeStatedTableCountIsCappedAtTheDepth)
{
    Bmp b = Header(4, Table16());
    // Four bits can address 16 entries, and the file really holds 16. The count is therefore cut
    // to 16 and the file accepted, unlike the refused case further down with the same count but
    // only two entries present.
    b.clrUsed = 300000000;
    b.pixels = Rows(4, {{9}});
    const ImageBlock img = Decode(Build(b));
    ASSERT_TRUE(img) << ImgKitLastError();
    EXPECT_EQ(img.ColorCount(), 16);
    EXPECT_EQ(PixelAt(img, 0, 0), kBlue);
}

// Indices of every picture row (top first).
std::vector<std::vector<int>> Indices(const ImageBlock& img)
{
    std::vector<std::vector<int>> out(static_cast<std::size_t>(img.Height()));
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) out[y].push_back(IndexAt(img, x, y));
    return out;
}

// Eight bits select RLE8 and any other depth RLE4. The table has 16 entries, so streams should use
// indices below 16. A negative height passes through and makes the first encoded row the top one.
ImageBlock DecodeRle(int bits, int width, int height, const std::string& stream)
{
    Bmp b = Header(static_cast<std::uint16_t>(bits), Table16(), bits == 8 ? 1 : 2);
    b.width = width;
    b.height = height;
    b.pixels = stream;
    return Decode(Build(b));
}

// The stream fills file rows 0, 2 and 3 of four. The delta moves from the start of row 1 to x = 2
// on row 2, so row 1 and the skipped pixels must read as index 0.
TEST(BmpRle, Rle8RunsAbsoluteRunsDeltaAndEndOfLine)
{
    // The length is passed explicitly because the stream contains zero bytes, and a string built
    // from the literal alone would end at the first one. It must be updated whenever the stream is
    // edited.
    const std::string stream{"\x03\x01"                 // three 1s
                             "\x00\x03\x05\x06\x07\x00" // absolute 5 6 7, padded to an even count
                             "\x00\x00"                 // end of line
                             "\x00\x02\x02\x01"         // delta: right 2, up 1
                             "\x02\x09"                 // two 9s
                             "\x00\x00"                 // end of line
                             "\x08\x04"                 // eight 4s on a row of six: the run stops at the row's end
                             "\x00\x01",
                             22};
    const ImageBlock img = DecodeRle(8, 6, 4, stream);
    ASSERT_TRUE(img) << ImgKitLastError();
    EXPECT_EQ(img.BitCount(), 8);
    const std::vector<std::vector<int>> expected{
        {4, 4, 4, 4, 4, 4}, {0, 0, 9, 9, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 5, 6, 7}};
    EXPECT_EQ(Indices(img), expected);

    // The same bytes with a negative height must give the same rows in reverse, since only the
    // direction changes and not the decoding.
    const ImageBlock topDown = DecodeRle(8, 6, -4, stream); // file rows now run from the top
    ASSERT_TRUE(topDown) << ImgKitLastError();
    EXPECT_EQ(Indices(topDown), std::vector<std::vector<int>>(expected.rbegin(), expected.rend()));
}

// An RLE4 run alternates between the two nibbles of its byte, so count 3 with 0x12 gives 1 2 1.
// The absolute run starts at x = 3 in a row of five, and only its 3 and 4 fit.
TEST(BmpRle, Rle4NibblesAndAbsoluteRunClippedAtRowEnd)
{
    const std::string stream{"\x03\x12"         // 1 2 1
                             "\x00\x03\x34\x50" // absolute 3 4 5 from x = 3: the 5 falls off the row
                             "\x00\x00"         // end of line
                             "\x00\x02\x01\x00" // delta: right 1
                             "\x04\xAB"         // A B A B
                             "\x00\x01",
                             16};
    const ImageBlock img = DecodeRle(4, 5, 2, stream);
    ASSERT_TRUE(img) << ImgKitLastError();
    EXPECT_EQ(img.BitCount(), 4);
    EXPECT_EQ(Indices(img), (std::vector<std::vector<int>>{{0, 10, 11, 10, 11}, {1, 2, 1, 3, 4}}));
}

// Unlike truncated uncompressed pixels, these damaged streams are accepted: what falls outside the
// picture is dropped and what is never written stays 0. None of them has an end-of-bitmap code, so
// decoding also has to stop where the data stops. In the overlong absolute run the values 5 and 6
// must still be consumed, or the following end of line would be misread.
TEST(BmpRle, HostileStreamsStayInsideThePicture)
{
    struct Case {
        const char* name;
        std::string stream;
        std::vector<std::vector<int>> expected; // top row first, 4 x 2 picture
    };
    const std::vector<Case> cases{
        {"delta far right then a run",
         std::string("\x00\x02\xFF\x00\x03\x07\x00\x00\x01\x02", 10),
         {{2, 0, 0, 0}, {0, 0, 0, 0}}},
        {"delta far up", std::string("\x00\x02\x00\xFF\x05\x01\x01\x03", 8), {{0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"end of line past the last row",
         std::string("\x00\x00\x00\x00\x00\x00\x05\x03", 8),
         {{0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"absolute run cut short by the file", std::string("\x00\x05\x01\x02", 4), {{0, 0, 0, 0}, {1, 2, 0, 0}}},
        {"absolute run longer than the row",
         std::string("\x00\x06\x01\x02\x03\x04\x05\x06\x00\x00\x01\x09", 12),
         {{9, 0, 0, 0}, {1, 2, 3, 4}}},
        {"lone escape byte", std::string("\x02\x01\x00", 3), {{0, 0, 0, 0}, {1, 1, 0, 0}}},
        {"index past the table", std::string("\x02\xF0", 2), {{0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bmp b = Header(8, Table16(), 1);
        // States the 16 entries explicitly, so that index 0xF0 in the last case lies past the
        // table and must become 0.
        b.clrUsed = 16;
        b.width = 4;
        b.height = 2;
        b.pixels = c.stream;
        const ImageBlock img = Decode(Build(b));
        ASSERT_TRUE(img) << ImgKitLastError();
        EXPECT_EQ(Indices(img), c.expected);
    }
}

// Returns an empty block if encoding fails, so a caller's single check covers both directions.
ImageBlock RoundTrip(const ImageBlock& src)
{
    std::vector<std::uint8_t> file;
    kit::KitJob job("", "");
    if (!kit::BmpEncode(src, file, job)) return {};
    return kit::BmpDecode(file, job);
}

TEST(BmpEncode, RoundTripsEveryWritableDepthByteForByte)
{
    // Five entries in a 4-bit picture: the short table has to survive the trip instead of growing
    // to 16.
    std::vector<Rgb> table4{kRed, kGreen, kBlue, kWhite, kTeal};
    std::vector<ImageBlock> pictures;
    pictures.push_back(MakeDibIndexed(13, 5, 1, {kTeal, kRust}, [](int x, int y) { return (x + y) % 2; }));
    pictures.push_back(MakeDibIndexed(7, 4, 4, table4, [](int x, int y) { return (x * 3 + y) % 5; }));
    pictures.push_back(MakeDib8Gray(9, 3, [](int x, int y) { return x * 20 + y; }));
    pictures.push_back(MakeDib24(5, 6, [](int x, int y) { return Rgb{x * 40, y * 30, 7}; }));
    for (ImageBlock& src : pictures) {
        SCOPED_TRACE(src.BitCount());
        src.Header()->biXPelsPerMeter = 3780;
        src.Header()->biYPelsPerMeter = 3780;
        const ImageBlock back = RoundTrip(src);
        ASSERT_TRUE(back) << ImgKitLastError();
        // The sizes must match before memcmp, which reads src.size() bytes from both blocks.
        ASSERT_EQ(back.size(), src.size());
        EXPECT_EQ(std::memcmp(back.data(), src.data(), src.size()), 0);
    }
}

TEST(BmpEncode, WritesAConsistentFileHeader)
{
    const ImageBlock src = MakeDibIndexed(3, 2, 4, {kRed, kGreen, kBlue}, [](int, int) { return 2; });
    std::vector<std::uint8_t> file;
    kit::KitJob job("", "");
    ASSERT_TRUE(kit::BmpEncode(src, file, job));
    // Copies the four bytes because offsets such as 2 and 10 are not aligned for a 32-bit read.
    // The result is right on a little-endian machine.
    auto le32 = [&](std::size_t o) {
        std::uint32_t v;
        std::memcpy(&v, &file[o], 4);
        return v;
    };
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(le32(2), file.size());
    // 14 + 40 + 12 = 66 bytes stand before the pixels.
    EXPECT_EQ(le32(10), 14u + 40 + 3 * 4); // biClrUsed 3 kept: a three-entry table
    EXPECT_EQ(le32(14 + 32), 3u);
    // Three 4-bit pixels need 12 bits, hence two bytes, padded to a stride of four.
    EXPECT_EQ(le32(14 + 20), 4u * 2); // biSizeImage: stride 4, two rows
}

// Reading and writing are not symmetric: the decoder can return 16- and 32-bit blocks, but the
// encoder refuses both and must leave a reason.
TEST(BmpEncode, RefusesDepthsBmpFilesDoNotTake)
{
    for (int bits : {16, 32}) {
        ImageBlock img = NewDib(2, 2, bits, 0);
        std::vector<std::uint8_t> file;
        kit::KitJob job("", "");
        EXPECT_FALSE(kit::BmpEncode(img, file, job)) << bits;
        EXPECT_FALSE(ImgKitLastError().empty());
    }
}

struct HostileCase {
    const char* name;
    std::string bytes;
};

class BmpHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(BmpHostile, IsRefusedWithAReason)
{
    const std::string& bytes = GetParam().bytes;
    // Clears any reason left by an earlier test, so that the last check proves this call set one.
    kit::SetError("");
    EXPECT_FALSE(Decode(bytes));
    EXPECT_FALSE(ImgKitLastError().empty());
}

// Starts from a 2 x 2 24-bit file with two 8-byte rows, 70 bytes in all. The change runs after the
// pixels are packed, so altering the size or depth leaves the old 16 bytes in place unless the
// change replaces them too. A plain function pointer is taken, so the lambdas cannot capture.
std::string Hostile(void (*change)(Bmp&))
{
    Bmp b = Header(24);
    b.width = 2;
    b.height = 2;
    b.pixels = Rows(24, {{1, 2}, {3, 4}});
    change(b);
    return Build(b);
}

// keep counts from the start of the file: 12 ends inside the file header, 30 inside the info
// header, and 64 after 10 of the 16 pixel bytes. The size field still states the full length.
std::string Truncated(std::size_t keep)
{
    return Hostile([](Bmp&) {}).substr(0, keep);
}

// Sizes are chosen to trip careless arithmetic: 32768 x 32769 pixels of 4 bytes are 4295098368,
// which wraps to 131072 in 32 bits. INT_MIN has no positive counterpart, so negating it as a
// top-down height would overflow. The cut-off masks case keeps 6 bytes after the header where
// three masks need 12.
INSTANTIATE_TEST_SUITE_P(
    Bmp, BmpHostile,
    ::testing::Values(
        HostileCase{"empty", ""}, HostileCase{"magic_only", "BM"}, HostileCase{"not_bmp", "PK\x03\x04 not a bitmap"},
        HostileCase{"truncated_file_header", Truncated(12)}, HostileCase{"truncated_info_header", Truncated(30)},
        HostileCase{"truncated_pixels", Truncated(14 + 40 + 10)},
        HostileCase{"int_min_height", Hostile([](Bmp& b) { b.height = INT_MIN; })},
        HostileCase{"huge_header_few_bytes", Hostile([](Bmp& b) { b.width = 100000, b.height = 100000; })},
        HostileCase{"area_overflows_32_bits", Hostile([](Bmp& b) { b.bits = 32, b.width = 32768, b.height = 32769; })},
        HostileCase{"rows_longer_than_data", Hostile([](Bmp& b) { b.width = 20000, b.height = 2000; })},
        HostileCase{"zero_width", Hostile([](Bmp& b) { b.width = 0; })},
        HostileCase{"planes_2", Hostile([](Bmp& b) { b.planes = 2; })},
        HostileCase{"bits_7", Hostile([](Bmp& b) { b.bits = 7; })},
        HostileCase{"unknown_compression", Hostile([](Bmp& b) { b.compression = 4; })},
        HostileCase{"rle8_at_24_bits", Hostile([](Bmp& b) { b.compression = 1; })},
        HostileCase{"unknown_header_size", Hostile([](Bmp& b) { b.headerSize = 200; })},
        HostileCase{"pixel_offset_past_eof", Hostile([](Bmp& b) { b.offBits = 100000; })},
        HostileCase{"pixel_offset_inside_header", Hostile([](Bmp& b) { b.offBits = 20; })},
        HostileCase{"palette_count_300000000", Hostile([](Bmp& b) {
                        // Two entries are 8 bytes, while even a count capped at 256 would need
                        // 1024, more than the whole file holds.
                        b.bits = 8, b.clrUsed = 300000000, b.table = {kRed, kBlue};
                        b.pixels = Rows(8, {{0, 1}, {1, 0}});
                    })},
        HostileCase{"table_runs_past_eof",
                    Hostile([](Bmp& b) { b.bits = 8, b.clrUsed = 200, b.table = {kRed}, b.pixels.clear(); })},
        HostileCase{"zero_bitfield_mask", Hostile([](Bmp& b) {
                        // A green mask of zero selects no bits, which leaves no range to scale the
                        // channel from.
                        b.bits = 32, b.compression = 3, b.masks = {0xFF0000, 0, 0xFF};
                    })},
        HostileCase{"mask_with_holes", Hostile([](Bmp& b) {
                        // 0xF00F consists of two separate groups of bits, so it cannot be read
                        // with one shift and one width.
                        b.bits = 16, b.compression = 3, b.masks = {0xF00F, 0x0F0, 0x00F};
                    })},
        HostileCase{"mask_wider_than_16_bits", Hostile([](Bmp& b) {
                        // The red mask lies wholly above bit 15, where a 16-bit pixel has no data.
                        b.bits = 16, b.compression = 3, b.masks = {0xFF0000, 0xFF00, 0xFF};
                    })},
        HostileCase{"masks_cut_off",
                    std::string(Hostile([](Bmp& b) { b.bits = 32, b.compression = 3; })).substr(0, 14 + 40 + 6)}),
    [](const auto& i) { return std::string(i.param.name); });

// Probe and decoder have to agree: a 5-6-5 file is announced with 24 bits, as it is decoded, and
// not with the 16 in its header. The height of -2 is reported as 2.
TEST(BmpProbe, ReportsTheDepthTheDecoderReturns)
{
    Bmp b = Header(16, {}, 3, {0xF800, 0x07E0, 0x001F});
    b.width = 3;
    b.height = -2;
    b.pixels = Rows(16, {{0, 0, 0}, {0, 0, 0}}, true);
    const std::string file = Build(b);
    ImgKitFileInfo info;
    ASSERT_TRUE(kit::BmpProbe(kit::Bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), info));
    EXPECT_EQ(info.format, "BMP");
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(info.bitCount, 24);
}

} // namespace
