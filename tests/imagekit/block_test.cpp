/*
 * Pins down the layout and ownership rules of a bitmap block: padded row length, colour table
 * length, where the pixels start, which sizes are refused, and the kind number reported for each
 * sort of picture. Blocks come from NewDib, CreateBlankDib or the test builders, and are read back
 * through the header, the raw size or PixelAt. The tests share no blocks, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/dib_create.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

struct StrideCase {
    int width, bits, stride;
};
class StrideTable : public ::testing::TestWithParam<StrideCase> {};
TEST_P(StrideTable, RowsArePaddedToFourBytes)
{
    const StrideCase& c = GetParam();
    EXPECT_EQ(DibStride(c.width, c.bits), c.stride);
}
// Rows are rounded up to whole 32-bit words: 33 pixels of 1 bit need two words, so 8 bytes, while
// 3 pixels of 24 bits need 9 bytes and take 12.
INSTANTIATE_TEST_SUITE_P(Block, StrideTable,
                         ::testing::Values(StrideCase{32, 8, 32}, StrideCase{33, 8, 36}, StrideCase{1, 1, 4},
                                           StrideCase{32, 1, 4}, StrideCase{33, 1, 8}, StrideCase{9, 4, 8},
                                           StrideCase{3, 24, 12}, StrideCase{4, 24, 12}, StrideCase{5, 32, 20},
                                           StrideCase{3, 16, 8}),
                         [](const auto& i) {
                             return "width" + std::to_string(i.param.width) + "_bits" + std::to_string(i.param.bits);
                         });

TEST(Block, ColourTableEntryCountRule)
{
    EXPECT_EQ(DibColorCount(1, 0), 2);
    EXPECT_EQ(DibColorCount(4, 0), 16);
    EXPECT_EQ(DibColorCount(8, 0), 256);
    EXPECT_EQ(DibColorCount(24, 0), 0);
    EXPECT_EQ(DibColorCount(8, 20), 20);
}

TEST(Block, BitsFollowAShortColourTable)
{
    ImageBlock b = NewDib(5, 3, 8, 20);
    ASSERT_TRUE(b);
    EXPECT_EQ(b.Header()->biClrUsed, 20u);
    // The pixels start after the 40-byte header and 20 entries of 4 bytes, not after the 256
    // entries the depth allows. Each row of 5 bytes is padded to 8.
    EXPECT_EQ(reinterpret_cast<std::byte*>(b.Bits()) - b.data(), 40 + 80);
    EXPECT_EQ(b.size(), 40u + 80u + 8u * 3u);
}

TEST(Block, MoveLeavesTheSourceEmpty)
{
    ImageBlock a = MakeDib24(2, 2, Gray(7));
    ImageBlock b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(PixelAt(b, 1, 1), Gray(7));
}

TEST(Block, CreateBlankDibKinds)
{
    const int bits[] = {1, 4, 8, 24, 32};
    for (int kind = 0; kind <= 4; ++kind) {
        ImageBlock b = CreateBlankDib(7, 5, kind);
        ASSERT_TRUE(b) << kind;
        EXPECT_EQ(b.BitCount(), bits[kind]);
        EXPECT_EQ(b.Header()->biSizeImage, static_cast<std::uint32_t>(DibStride(7, bits[kind]) * 5));
        EXPECT_EQ(PixelAt(b, 6, 4), Gray(0));
    }
    EXPECT_FALSE(CreateBlankDib(7, 5, 5));
}

TEST(Block, SizeCapsAreCheckedBeforeAllocation)
{
    EXPECT_FALSE(NewDib(65536, 1, 24, 0));
    // A width of 20000 is fine by itself, as 65535 is below, so here it is the area that gets the
    // block refused.
    EXPECT_FALSE(NewDib(20000, 20000, 24, 0)); // 400 megapixels
    EXPECT_FALSE(NewDib(0, 5, 24, 0));
    EXPECT_FALSE(NewDib(5, -1, 24, 0));
    EXPECT_FALSE(ImgKitLastError().empty());
    EXPECT_TRUE(NewDib(65535, 1, 24, 0));
}

TEST(Block, ImageInfoKinds)
{
    std::vector<Rgb> grey16(16), colour16(16, Gray(3));
    // Steps of 17 spread 16 entries evenly from 0 to 255, the grey ramp of kind 1. One red entry
    // among equal greys is enough to make the other table kind 2.
    for (int i = 0; i < 16; ++i) grey16[static_cast<std::size_t>(i)] = Gray(i * 17);
    colour16[5] = {255, 0, 0};
    struct Case {
        ImageBlock block;
        int kind;
    } cases[] = {
        {MakeDibIndexed(3, 2, 1, {Gray(0), Gray(255)}, [](int, int) { return 0; }), 0},
        {MakeDibIndexed(3, 2, 4, grey16, [](int, int) { return 0; }), 1},
        {MakeDibIndexed(3, 2, 4, colour16, [](int, int) { return 0; }), 2},
        {MakeDibIndexed(3, 2, 8, {{1, 2, 3}}, [](int, int) { return 0; }), 3},
        {MakeDib8Gray(3, 2, [](int, int) { return 0; }), 4},
        {MakeDib24(3, 2), 5},
        {NewDib(3, 2, 16, 0), 6},
        {NewDib(3, 2, 32, 0), 7},
    };
    for (auto& c : cases) {
        ImgKitInfo info;
        ASSERT_TRUE(ImgKitImageInfo(c.block, info));
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.width, 3);
        EXPECT_EQ(info.height, 2);
    }
}

TEST(Block, CopyIsIndependent)
{
    ImageBlock a = MakeDib24(3, 3, Gray(10));
    ImageBlock b = ImgKitCopy(a, "", "");
    // Writing to the copy must not show in the source, and ImgKitMemFree must leave the variable
    // passed to it empty.
    SetPixel24(b, 1, 1, Gray(99));
    EXPECT_EQ(PixelAt(a, 1, 1), Gray(10));
    ImgKitMemFree(b);
    EXPECT_FALSE(b);
}
