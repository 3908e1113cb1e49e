/*
 * Tests the 32-bit image class and the functions that size a template and blend it with a picture.
 * Template builds an image from a function of the position, At reads its stored bytes, and Sample
 * asks for an interpolated value at a position in thousandths of a pixel. Sampled colours come
 * back already scaled by alpha, and both resampling and composing build on that. Px holds blue
 * first while Rgb holds red first, so expected values swap ends between the two.
 */
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compose/CDIB32.h"
#include "compose/template_compose.h"
#include "tests/support/dib_builders.h"

namespace {

using Px = std::array<int, 4>; // blue, green, red, alpha

// A template whose pixel (x, y from the top) is fn(x, y).
std::unique_ptr<CDIB32> Template(int w, int h, const std::function<Px(int x, int y)>& fn)
{
    auto image = std::make_unique<CDIB32>();
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one.
    EXPECT_TRUE(image->CreateBlank(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Px p = fn(x, y);
            // The cast keeps only the low eight bits, so fn must return values from 0 to 255.
            for (int c = 0; c < 4; ++c)
                image->PixelAt(x, y)[c] = static_cast<std::uint8_t>(p[static_cast<std::size_t>(c)]);
        }
    return image;
}

// Gives the stored bytes as they are, without the alpha scaling that Sample applies.
Px At(const CDIB32& image, int x, int y)
{
    const std::uint8_t* p = image.PixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}

Px Sample(const CDIB32& image, int x, int y)
{
    // No real channel is -1, so an output that the sampler leaves unwritten shows up in the
    // result.
    Px v{-1, -1, -1, -1};
    image.Sample(x, y, v[0], v[1], v[2], v[3]);
    return v;
}

} // namespace

TEST(CDIB32, BlankIsOpaqueBlackWithAFullHeader)
{
    CDIB32 image;
    ASSERT_TRUE(image.CreateBlank(3, 2));
    EXPECT_EQ(image.header->biSize, 40u);
    EXPECT_EQ(image.header->biBitCount, 32);
    // 3 * 2 pixels of 4 bytes are 24. Rows of 32-bit pixels need no padding, so the stride is 3 *
    // 4 = 12.
    EXPECT_EQ(image.header->biSizeImage, 24u);
    EXPECT_EQ(image.stride, 12);
    EXPECT_EQ(image.pixelCount, 6);
    EXPECT_EQ(At(image, 2, 1), (Px{0, 0, 0, 255}));
    // A zero width is refused.
    EXPECT_FALSE(CDIB32().CreateBlank(0, 5));
}

// x and y are in thousandths of a pixel: 1000 is the centre of the second column or row, 500 is
// halfway to it.
struct SampleCase {
    const char* name;
    int x, y;
    Px expected;
};
class CDIB32Sample : public ::testing::TestWithParam<SampleCase> {};
TEST_P(CDIB32Sample, FromTwoByTwo)
{
    // Top row: (0, 0, 0, 255) (200, 100, 50, 255); bottom row: (100, 0, 0, 0) (200, 200, 200, 128).
    const auto image = Template(2, 2, [](int x, int y) {
        if (y == 0) return x == 0 ? Px{0, 0, 0, 255} : Px{200, 100, 50, 255};
        return x == 0 ? Px{100, 0, 0, 0} : Px{200, 200, 200, 128};
    });
    EXPECT_EQ(Sample(*image, GetParam().x, GetParam().y), GetParam().expected);
}
// For two pixels the valid range is 0 to 1000 inclusive; 1001 and -1 already give all zeros, alpha
// included. Interpolation comes first and alpha scaling second, each cut towards zero: 500 * -127
// / 1000 is -63, so alpha is 192, and 200 * 192 / 255 gives 150.
INSTANTIATE_TEST_SUITE_P(
    Sampler, CDIB32Sample,
    ::testing::Values(SampleCase{"exact_opaque", 1000, 0, {200, 100, 50, 255}},
                      // 200 * 128 / 255 = 100: exact positions are scaled by alpha like the rest
                      SampleCase{"exact_partial_scaled", 1000, 1000, {100, 100, 100, 128}},
                      SampleCase{"exact_clear_all_zero", 0, 1000, {0, 0, 0, 0}},
                      SampleCase{"half_along_x", 500, 0, {100, 50, 25, 255}},
                      // 0 + 333 * 200 / 1000 = 66 (truncated)
                      SampleCase{"third_along_x", 333, 0, {66, 33, 16, 255}},
                      // along y in the right column: alpha 255 + 500 * (128 - 255) / 1000 = 192, colours
                      // (200, 150, 125) scaled to (200 * 192 / 255, 150 * 192 / 255, 125 * 192 / 255)
                      SampleCase{"half_along_y_scaled", 1000, 500, {150, 112, 94, 192}},
                      SampleCase{"outside_right", 1001, 0, {0, 0, 0, 0}},
                      SampleCase{"outside_negative", -1, 0, {0, 0, 0, 0}},
                      SampleCase{"outside_below", 0, 1001, {0, 0, 0, 0}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(CDIB32, NonThirtyTwoBitGivesTheBackgroundAndLeavesAlpha)
{
    ImageBlock rgb = MakeDib24(2, 2, Rgb{1, 2, 3});
    CDIB32 image;
    // Wrap borrows the block and keeps a pointer to it, so rgb must outlive image.
    image.Wrap(rgb);
    image.backBlue = 7;
    image.backGreen = 8;
    image.backRed = 9;
    EXPECT_TRUE(image.borrowed);
    EXPECT_EQ(image.bitCount, 24);
    // The three background colours replace the picture's own 1, 2, 3, and alpha keeps the -1 that
    // Sample put there.
    EXPECT_EQ(Sample(image, 0, 0), (Px{7, 8, 9, -1}));
}

TEST(CDIB32, UniformTranslucentAreaStaysUniformWhenEnlarged)
{
    const auto image = Template(2, 1, [](int, int) { return Px{200, 200, 200, 128}; });
    ASSERT_EQ(image->Resample(4, 1), 0);
    ASSERT_EQ(image->width, 4);
    // 200 * 128 / 255 = 100, so the resampled image stores the scaled colour next to an unchanged
    // alpha. The last column would sample at 1.5, beyond the final pixel, and come out as zeros if
    // the position were not clamped.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(*image, x, 0), (Px{100, 100, 100, 128})) << x;
}

TEST(CDIB32, ResamplePositionsAndClamping)
{
    // 3 x 1 to 2 x 1: sources 0 and 1.5; 2 x 2 to 4 x 4: sources 0, 0.5, 1, 1.5 (clamped to 1).
    const auto row = Template(3, 1, [](int x, int) { return Px{x * 100, 0, 0, 255}; });
    ASSERT_EQ(row->Resample(2, 1), 0);
    EXPECT_EQ(At(*row, 0, 0)[0], 0);
    // Position 1.5 lies midway between 100 and 200.
    EXPECT_EQ(At(*row, 1, 0)[0], 150);

    const auto square = Template(2, 2, [](int x, int y) { return Px{x * 100, y * 200, 0, 255}; });
    ASSERT_EQ(square->Resample(4, 4), 0);
    EXPECT_EQ(At(*square, 1, 1), (Px{50, 100, 0, 255}));
    EXPECT_EQ(At(*square, 3, 3), (Px{100, 200, 0, 255}));
    // Resample returns 0 on success and 1 on refusal. An empty target has to be refused before the
    // old pixels are replaced.
    EXPECT_EQ(square->Resample(0, 3), 1);
    EXPECT_EQ(square->width, 4); // unchanged after a refusal
}

TEST(CDIB32, ResampleOfABorrowedBlockReplacesTheOwnersBlock)
{
    auto source = Template(2, 2, [](int, int) { return Px{10, 10, 10, 255}; });
    ImageBlock block = NewDib(2, 2, 32, 0);
    // 2 * 2 pixels of 4 bytes. The plain copy ignores row order, which is harmless here because
    // all four pixels are equal.
    std::memcpy(block.Bits(), source->bits, 16);
    CDIB32 view;
    view.Wrap(block);
    // The result goes into the block behind the view, so its owner sees the new size, and handle
    // still points at that same block.
    ASSERT_EQ(view.Resample(5, 3), 0);
    EXPECT_EQ(block.Width(), 5);
    EXPECT_EQ(view.handle, &block);
}

TEST(TemplateCompose, DragThumbnailKeysTheClearPartBlack)
{
    // Black marks the clear part of the thumbnail. A kept pixel therefore has its zero channels
    // raised to 1, or it would be taken for clear where it is fully black. The limit lies between
    // alpha 127, which is dropped, and 128, which is kept.
    const auto image = Template(3, 2, [](int x, int y) {
        if (y == 1 && x == 0) return Px{50, 50, 50, 255}; // bottom-left: always black
        if (x == 0) return Px{0, 5, 0, 128};              // kept, the zeros raised to 1
        if (x == 1) return Px{90, 90, 90, 127};           // too clear: black
        return Px{9, 8, 7, 255};
    });
    const ImageBlock marker = MakeDragThumbnail(*image);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker.BitCount(), 24);
    // The colour is not scaled by alpha here: green stays 5 at alpha 128.
    EXPECT_EQ(PixelAt(marker, 0, 0), (Rgb{1, 5, 1}));
    EXPECT_EQ(PixelAt(marker, 1, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(marker, 2, 0), (Rgb{7, 8, 9}));
    EXPECT_EQ(PixelAt(marker, 0, 1), (Rgb{0, 0, 0}));
}

// This type lies outside the unnamed namespace, so no other source of the same program may define
// a different global SizeCase. The one in date_stamp_test.cpp is local to its file.
struct SizeCase {
    const char* name;
    bool bubble;
    int boxW, boxH, s;
    bool keep;
    int tw, th;
    TemplateSize expected;
};
class TemplateSizes : public ::testing::TestWithParam<SizeCase> {};
TEST_P(TemplateSizes, FromTheBox)
{
    const SizeCase& c = GetParam();
    // BubbleSize takes no keep argument, so that field has no effect in the bubble rows.
    const TemplateSize got =
        c.bubble ? BubbleSize(c.boxW, c.boxH, c.s, c.tw, c.th) : FrameSize(c.boxW, c.boxH, c.s, c.keep, c.tw, c.th);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
}
// Frame sizes are percentages of the box cut to integers: 201 * 50 / 100 = 100, and 1 * 50 / 100 =
// 0. With keep set, the template's proportions decide: 40 x 20 in 200 x 300 fills the width and
// gets 200 * 20 / 40 = 100 rows. The tall bubble gets 400 * 300 / 300 = 400 rows and 400 * 100 /
// 200 = 200 columns, so a bubble may outgrow its box.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TemplateSizes,
    ::testing::Values(SizeCase{"frame_s0_is_the_picture", false, 300, 200, 0, false, 50, 70, {300, 200}},
                      SizeCase{"frame_minus50_halves", false, 300, 201, -50, false, 50, 70, {150, 100}},
                      SizeCase{"frame_plus50", false, 300, 200, 50, false, 50, 70, {450, 300}},
                      SizeCase{"frame_square_on_3_2", false, 300, 200, 0, true, 64, 64, {200, 200}},
                      SizeCase{"frame_wide_on_tall", false, 200, 300, 0, true, 40, 20, {200, 100}},
                      SizeCase{"frame_can_be_zero", false, 1, 1, -50, false, 10, 10, {0, 0}},
                      SizeCase{"bubble_300_square", true, 300, 300, 0, false, 80, 80, {100, 100}},
                      SizeCase{"bubble_300_minus50", true, 300, 300, -50, false, 80, 80, {50, 50}},
                      SizeCase{"bubble_300_plus300", true, 300, 300, 300, false, 80, 80, {400, 400}},
                      SizeCase{"bubble_tall_on_wide_plus300", true, 600, 300, 300, false, 100, 200, {200, 400}},
                      // 5 x 7: 100 * 17 / 300 = 5, 5 * 18 / 12 = 7 (integers throughout)
                      SizeCase{"bubble_integer_division", true, 17, 23, 0, false, 12, 18, {5, 7}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(TemplateCompose, OffsetsScaleToThePicture)
{
    // 10 * 1000 / 150 is 66.7, cut towards zero, so both signs move by the same distance. A zero
    // divisor gives 0.
    EXPECT_EQ(ScaleOffset(10, 1000, 150), 66);
    EXPECT_EQ(ScaleOffset(-10, 1000, 150), -66);
    EXPECT_EQ(ScaleOffset(5, 100, 0), 0);
}

TEST(TemplateCompose, PictureCanvasBlendsOnlyWhereTheTemplateCovers)
{
    const ImageBlock picture = MakeDib24(4, 3, Gray(10));
    // Opaque white left column, a partial column (255 at alpha 51 samples as 51), a clear column.
    const auto image = Template(3, 2, [](int x, int) {
        return x == 0 ? Px{255, 255, 255, 255} : x == 1 ? Px{255, 255, 255, 51} : Px{0, 0, 0, 0};
    });
    // At (-1, 1) the opaque white column falls off the left edge, and the template covers picture
    // columns 0 and 1 in rows 1 and 2. The sampled 51 is weighted by alpha 51 once more in the
    // blend.
    const ImageBlock out = ComposeOnPicture(picture, *image, {3, 2}, -1, 1);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.Width(), 4);
    // Column 0 of the picture is template column 1: (204 * 10 + 51 * 51) / 255 = 18.
    EXPECT_EQ(PixelAt(out, 0, 1), Gray(18));
    EXPECT_EQ(PixelAt(out, 1, 2), Gray(10)); // clear column
    EXPECT_EQ(PixelAt(out, 0, 0), Gray(10)); // above the template
    EXPECT_EQ(PixelAt(out, 3, 1), Gray(10)); // right of it
    // A template wholly outside gives an unchanged copy, whereas a size with a zero side gives an
    // empty block. FrameSize can return such a size.
    EXPECT_TRUE(SamePixels(ComposeOnPicture(picture, *image, {3, 2}, 50, 50), picture));
    EXPECT_FALSE(ComposeOnPicture(picture, *image, {0, 2}, 0, 0));
}

TEST(TemplateCompose, FrameCanvasLeftOfThePictureStaysBlack)
{
    const ImageBlock picture = MakeDib24(4, 2, [](int x, int y) { return Rgb{50 + x, 60 + y, 70}; });
    // Clear everywhere but one opaque red pixel at the bottom right.
    const auto image = Template(6, 3, [](int x, int y) {
        return x == 5 && y == 2 ? Px{0, 0, 255, 255} : Px{0, 0, 0, 0};
    });
    // The canvas takes the template's size, and the picture moves by the opposite of the offset:
    // with -2 its column 0 lands on canvas column 2. It fills columns 2 to 5 of rows 0 and 1, and
    // the rest starts black.
    const ImageBlock out = ComposeOnFrameCanvas(picture, *image, {6, 3}, -2, 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.Width(), 6);
    EXPECT_EQ(out.Height(), 3);
    EXPECT_EQ(PixelAt(out, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(out, 1, 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(out, 2, 0), (Rgb{50, 60, 70}));
    EXPECT_EQ(PixelAt(out, 5, 1), (Rgb{53, 61, 70}));
    EXPECT_EQ(PixelAt(out, 3, 2), (Rgb{0, 0, 0})); // below the picture
    // An opaque template pixel is drawn even where no picture lies beneath it.
    EXPECT_EQ(PixelAt(out, 5, 2), (Rgb{255, 0, 0}));
}

TEST(TemplateCompose, FullSizeCompositionMatchesResampleThenBlend)
{
    // The composition samples only the covered part; it must agree with a whole resample.
    const auto image = Template(5, 4, [](int x, int y) {
        // Mixes clear, opaque and partial alpha. The clear test comes first, so (2, 1) is clear
        // although the rest of column 2 is opaque.
        return Px{x * 50, y * 60, 255 - x * 40, (x + y) % 3 == 0 ? 0 : x == 2 ? 255 : 90};
    });
    const ImageBlock picture = MakeDib24(9, 7, [](int x, int y) { return Rgb{x * 20, y * 30, 100}; });
    // 13 x 6 at (-3, 2) reaches past the left, right and bottom edges of the 9 x 7 picture, so
    // clipping is tested on three sides.
    const TemplateSize size{13, 6};
    const ImageBlock out = ComposeOnPicture(picture, *image, size, -3, 2);
    // Resample overwrites its image, so it works on a copy and leaves the source template as it
    // was.
    auto whole = Template(5, 4, [&](int x, int y) { return At(*image, x, y); });
    ASSERT_EQ(whole->Resample(size.width, size.height), 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            Rgb expected = PixelAt(picture, x, y);
            // Undoes the offset: picture column 0 is template column 3, and picture row 2 is
            // template row 0.
            const int tx = x + 3, ty = y - 2;
            if (tx >= 0 && tx < size.width && ty >= 0 && ty < size.height) {
                const Px t = At(*whole, tx, ty);
                // Both products are summed before the single division. Dividing each one
                // separately could lose up to one level and break the exact comparison.
                const auto mix = [&](int c, int v) { return ((255 - t[3]) * c + v * t[3]) / 255; };
                expected = {mix(expected.r, t[2]), mix(expected.g, t[1]), mix(expected.b, t[0])};
            }
            // Stops at the first differing pixel instead of reporting up to 63 of them.
            ASSERT_EQ(PixelAt(out, x, y), expected) << x << "," << y;
        }
}
