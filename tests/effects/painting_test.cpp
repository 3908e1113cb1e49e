// The painting steps on pixels worked out by hand, and each style against its steps called in
// the order the style lists them.

#include <gtest/gtest.h>

#include "core/combine.h"
#include "base/parallel.h"
#include "effects/painting.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

// Makes a repeatable test picture: a gradient in each channel plus noise that is constant over
// blocks of 3 x 2 pixels, with each channel taking different bits of the same noise value. The
// remainder by 256 adds hard jumps that give the pens edges to find.
ImageBlock Photo(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) {
        const std::uint32_t v = NoiseValue(x / 3, y / 2);
        return Rgb{(x * 9 + static_cast<int>(v & 63)) % 256, (y * 13 + static_cast<int>((v >> 8) & 63)) % 256,
                   (x * y + static_cast<int>((v >> 16) & 31)) % 256};
    });
}

// Stops at the first pixel that differs. A picture without rows passes, so callers rely on the
// size being right.
bool AllPixels(const ImageBlock& image, Rgb colour)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (!(PixelAt(image, x, y) == colour)) return false;
    return true;
}

} // namespace

// The divisor is the sum of the weights inside the picture: 200 for the pixel itself, 100 for each
// side neighbour and 50 for each diagonal. The lost level comes from truncation, as 255 / 2 = 127.
// At a corner (510 + 255 + 255 + 127) * 100 / 450 = 254.
TEST(BlurCopy, UniformWhiteComesOutAs254)
{
    // Inside: (2 * 255 + 4 * 255 + 4 * 127) * 100 / 800 = 254; the edges, with fewer weights, too.
    const ImageBlock white = MakeDib24(5, 4, Gray(255));
    EXPECT_TRUE(AllPixels(BlurCopy(white), Gray(254)));
    EXPECT_EQ(PixelAt(white, 2, 2), Gray(255)); // the argument stays
}

// The blur writes into the picture it reads, from left to right, so a result depends on the pixels
// done before it. Reading from an untouched copy would change these values.
TEST(BlurCopy, EachResultFeedsTheNext)
{
    // One row 100, 0, 0: 200 * 100 / 300 = 66; then (0 + 66) * 100 / 400 = 16 (not 25, from the
    // unblurred 100); then 16 * 100 / 300 = 5.
    const ImageBlock row = MakeDib24(3, 1, [](int x, int) { return Gray(x == 0 ? 100 : 0); });
    const ImageBlock out = BlurCopy(row);
    EXPECT_EQ(PixelAt(out, 0, 0), Gray(66));
    EXPECT_EQ(PixelAt(out, 1, 0), Gray(16));
    EXPECT_EQ(PixelAt(out, 2, 0), Gray(5));
}

TEST(BlurCopy, InnerKernelReadsTheBlurredRowAbove)
{
    // 3 x 3, 160 at the bottom centre only. Row 0 sees nothing. (0, 1): diagonal 160 / 2 = 80
    // over 600 -> 13. The centre: below 160 + left 13 (already blurred) = 173 over 800 -> 21.
    // (2, 1): left 21 + diagonal 80 = 101 over 600 -> 16.
    const ImageBlock src = MakeDib24(3, 3, [](int x, int y) { return Gray(x == 1 && y == 2 ? 160 : 0); });
    const ImageBlock out = BlurCopy(src);
    EXPECT_EQ(PixelAt(out, 0, 1), Gray(13));
    EXPECT_EQ(PixelAt(out, 1, 1), Gray(21));
    EXPECT_EQ(PixelAt(out, 2, 1), Gray(16));
    // The 160 lies two rows down, beyond the reach of the kernel, and row 0 is finished before any
    // later row picks it up.
    EXPECT_EQ(PixelAt(out, 1, 0), Gray(0));
}

TEST(SharpenCopy, AmountHundredIsNineTimesCentreLessNeighbours)
{
    const ImageBlock src = MakeDib24(3, 3, [](int x, int y) { return Gray(x == 1 && y == 1 ? 100 : 90); });
    const ImageBlock out = SharpenCopy(src, 100);
    EXPECT_EQ(PixelAt(out, 1, 1), Gray(180)); // 100 - 100 * (720 - 800) / 100
    // The corner touches the 100 diagonally, so sharpening it would lower it; staying at 90 shows
    // that the border is copied.
    EXPECT_EQ(PixelAt(out, 0, 0), Gray(90));
    const ImageBlock soft = SharpenCopy(src, 70);
    EXPECT_EQ(PixelAt(soft, 1, 1), Gray(156)); // 100 + 70 * 80 / 100
}

TEST(MedianCopy, RemovesASpeckAndCopiesTheBorder)
{
    ImageBlock src = MakeDib24(4, 4, Rgb{10, 20, 30});
    // The speck and the odd corner are neighbours, yet seven of the nine pixels centred on (1, 1)
    // keep the background colour, so the median restores it. A median taken at the corner would
    // have wiped out {1, 2, 3}.
    SetPixel24(src, 1, 1, {255, 0, 255});
    SetPixel24(src, 0, 0, {1, 2, 3});
    const ImageBlock out = MedianCopy(src);
    EXPECT_EQ(PixelAt(out, 1, 1), (Rgb{10, 20, 30}));
    EXPECT_EQ(PixelAt(out, 0, 0), (Rgb{1, 2, 3}));
}

TEST(LevelsCopy, FlatGreyTurnsBlackAndWhiteStays)
{
    // Flat 100: low = 100, high = 101, stretch 255 / 1 from 100 -> 0.
    EXPECT_TRUE(AllPixels(LevelsCopy(MakeDib24(4, 3, Gray(100)), 5, 98), Gray(0)));
    // All 12 pixels share level 100, where the running count passes both limits at once. One level
    // sets one mark, so high moves on to 101; for a flat 255 there is no next level.
    const LevelMarks marks = FindLevelMarks(MakeDib24(4, 3, Gray(100)), 5, 98);
    EXPECT_EQ(marks.low, 100);
    EXPECT_EQ(marks.high, 101);
    // Flat 255: high is never found, the copy is unchanged.
    EXPECT_TRUE(AllPixels(LevelsCopy(MakeDib24(4, 3, Gray(255)), 5, 98), Gray(255)));
}

TEST(LevelsCopy, MarksFromTheRunningHistogram)
{
    // Ten pixels of brightness 0, 0, 10, 10, 10, 20, 20, 30, 40, 255 ((b + g + r) / 3: 33 / 3 = 11
    // would not be 10, so the colours are chosen to average to the levels).
    const int levels[10] = {0, 0, 10, 10, 10, 20, 20, 30, 40, 255};
    // The marks come from the truncated mean of the channels, but the stretch works on each
    // channel. The pixel (9, 10, 12) counts as level 10 and still has channels on both sides of
    // that mark.
    const ImageBlock src = MakeDib24(10, 1, [&](int x, int) {
        const int v = levels[x];
        return v == 10 ? Rgb{9, 10, 12} : Gray(v); // 31 / 3 = 10
    });
    // 10 % of 10 = 1: level 0 (C = 2) is low; 90 % = 9: C first passes 9 at 255.
    LevelMarks m = FindLevelMarks(src, 10, 90);
    EXPECT_EQ(m.low, 0);
    // The count must exceed the limit, not just reach it: at level 40 it is 9, equal to the limit,
    // so the mark waits for the last pixel.
    EXPECT_EQ(m.high, 255);
    // 20 % = 2: C = 2 at level 0 does not pass; level 10 (C = 5) sets low and so cannot also set
    // high for 40 % = 4; the next level, 11, still has C = 5 and does.
    m = FindLevelMarks(src, 20, 40);
    EXPECT_EQ(m.low, 10);
    EXPECT_EQ(m.high, 11);
    // The stretch 10..11: 255 per level from 10; the (9, 10, 12) pixel -> (0, 0, 255), 20 -> 255.
    const ImageBlock out = LevelsCopy(src, 20, 40);
    EXPECT_EQ(PixelAt(out, 5, 0), Gray(255));
    EXPECT_EQ(PixelAt(out, 2, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(PixelAt(out, 0, 0), Gray(0));
    // 50 % = 5 for high: level 10 is low, C = 5 does not pass 5 until 20 (C = 7).
    m = FindLevelMarks(src, 20, 50);
    EXPECT_EQ(m.high, 20);
}

TEST(Pens, OutlinesAreDarkOnLightAndTheBlackPenIsGrey)
{
    // A flat picture has no edges: both pens come out white; an edge comes out darker.
    EXPECT_TRUE(AllPixels(ColourPen(MakeDib24(6, 5, Rgb{30, 140, 220})), Gray(255)));
    // Red meets blue between columns 3 and 4. The pen compares a pixel with its right and lower
    // neighbours, so the outline falls in column 3.
    const ImageBlock half = MakeDib24(8, 8, [](int x, int) { return x < 4 ? Rgb{250, 20, 20} : Rgb{20, 20, 250}; });
    const ImageBlock colour = ColourPen(half);
    const ImageBlock black = BlackPen(half);
    ASSERT_TRUE(colour && black);
    EXPECT_EQ(black.BitCount(), 24);
    EXPECT_LT(PixelAt(colour, 3, 4).r, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Rgb c = PixelAt(black, x, y);
            // Even with strongly coloured input the three channels must agree, although the result
            // stays at 24 bits.
            EXPECT_TRUE(c.r == c.g && c.g == c.b) << x << "," << y;
        }
}

TEST(Pens, EdgesAreStrengthenedBeforeTheyAreReversed)
{
    // Columns 100, 100, 110, 110: the Roberts sum across the step is |100 - 110| + |110 - 100| = 20,
    // four times 20 taken from white gives 175; a step of 0 to 200 saturates to a black outline.
    const ImageBlock faint = MakeDib24(4, 3, [](int x, int) { return Gray(x < 2 ? 100 : 110); });
    const ImageBlock pen = ColourPen(faint);
    ASSERT_TRUE(pen);
    EXPECT_EQ(PixelAt(pen, 0, 1), Gray(255));
    // The order matters: reversing first would give 255 - 20 = 235, and multiplying that would
    // saturate to white and lose the outline.
    EXPECT_EQ(PixelAt(pen, 1, 1), Gray(255 - kPenGain * 20));
    const ImageBlock sharp = MakeDib24(4, 3, [](int x, int) { return Gray(x < 2 ? 0 : 200); });
    // Here the sum is 200 + 200 = 400, far beyond 255 even before the gain, so the outline stops
    // at 0.
    EXPECT_EQ(PixelAt(ColourPen(sharp), 1, 1), Gray(0));
}

TEST(Steps, GreyInvertSaturationGamma)
{
    const ImageBlock src = MakeDib24(2, 1, [](int x, int) { return x == 0 ? Rgb{10, 20, 30} : Rgb{200, 100, 0}; });
    const ImageBlock inverted = InvertCopy(src);
    EXPECT_EQ(PixelAt(inverted, 0, 0), (Rgb{245, 235, 225}));
    const ImageBlock grey = GreyCopy(src);
    EXPECT_EQ(grey.BitCount(), 24);
    EXPECT_EQ(PixelAt(grey, 0, 0).r, PixelAt(grey, 0, 0).b);
    // -100 shrinks the distance of each channel from the grey level 100 to nothing, while +100 in
    // the next check doubles it; blue would reach 100 - 200 and stops at 0.
    EXPECT_EQ(PixelAt(SaturationCopy(src, -100), 1, 0), Gray(100));
    EXPECT_EQ(PixelAt(SaturationCopy(src, 100), 1, 0), (Rgb{255, 100, 0})); // 100 + 2 * 100, clamped
    EXPECT_TRUE(SamePixels(GammaCopy(src, 100), src));
    EXPECT_FALSE(InvertCopy(MakeDib8Gray(2, 2, [](int, int) { return 1; })));
}

// Each style as its list of steps, written out from the style table.
ImageBlock ByHand(const ImageBlock& source, int style, const PaintSettings& p)
{
    // Works on a copy, so the caller's picture stays as it was, and brings palette pictures to 24
    // bits first because the steps refuse other depths, as InvertCopy does above.
    const ImageBlock s = source.BitCount() == 24 ? ImgKitCopy(source, "", "")
                                                 : ImgKitConvertColor(ImgKitCopy(source, "", ""), 24, 0, 0, "", "");
    // The median removes specks that the pen would draw as outlines. The colours are taken from
    // the unfiltered s further down.
    const ImageBlock m = MedianCopy(s);
    const ImageBlock pen = p.pen == 0 ? ColourPen(m) : BlackPen(m);
    // Shared start of styles 1, 4, 5 and 6: the blurred pen drawing combined with the saturated
    // colours. Settings are in tenths, so brush 6 is passed as 60.
    auto first = [&] {
        const ImageBlock a = CombineCopy(BlurCopy(pen), SaturationCopy(s, 10 * p.palette), 0, 10 * p.brush);
        // p.black acts twice: a value of 10 sets the low mark at 10 % and the gamma at 100 + 5 *
        // 10 = 150.
        return GammaCopy(LevelsCopy(a, p.black, 99), 100 + 5 * p.black);
    };
    // Shared start of styles 3, 7 and 8: a line drawing d combined with an inverted colour layer
    // a. Both have their levels stretched before they meet, and p.black sets the strength of the
    // last combination.
    auto third = [&] {
        const ImageBlock x = CombineCopy(SaturationCopy(s, 10 * p.palette), pen, 9, 100);
        const ImageBlock a = LevelsCopy(InvertCopy(x), 5, 98);
        ImageBlock d = LevelsCopy(CombineCopy(s, pen, 1, 90), 5, 98);
        // The black pen greys the line drawing alone; the layer a keeps its colours, so these
        // styles need not come out grey.
        if (p.pen == 1) d = GreyCopy(d);
        return CombineCopy(d, a, 6, 10 * p.black);
    };
    // Styles 4 to 6 extend the first chain and 7 and 8 the third, by sharpening with p.relief and
    // then smoothing with two medians. Sharpening comes before the medians, and swapping them
    // would change the bytes.
    switch (style) {
    case 1: return first();
    case 2: {
        const ImageBlock a = CombineCopy(BlurCopy(pen), SaturationCopy(s, 10 * p.palette), 7, 100);
        return GammaCopy(MedianCopy(a), 130);
    }
    case 3: return third();
    case 4: return SharpenCopy(first(), 10 * p.relief);
    case 5: return SharpenCopy(SharpenCopy(first(), 10 * p.relief), 10 * p.relief);
    case 6: return MedianCopy(MedianCopy(SharpenCopy(SharpenCopy(first(), 10 * p.relief), 10 * p.relief)));
    case 7: return SharpenCopy(third(), 10 * p.relief);
    case 8: return MedianCopy(MedianCopy(SharpenCopy(third(), 10 * p.relief)));
    // The line drawing, style 9, is the sole user of p.edges. Greying comes last, so with the
    // black pen the whole result is grey.
    default: {
        ImageBlock r = LevelsCopy(CombineCopy(s, pen, 1, 10 * p.edges), 5, 98);
        if (p.pen == 1) r = GreyCopy(r);
        return r;
    }
    }
}

struct StyleCase {
    const char* name;
    int style;
    PaintSettings settings;
};
class PaintStyleTable : public ::testing::TestWithParam<StyleCase> {};
TEST_P(PaintStyleTable, EqualsItsStepsAndCountsThem)
{
    const StyleCase& c = GetParam();
    const ImageBlock source = Photo(23, 17);
    std::vector<int> steps;
    // The callback gathers the step numbers, so a skipped, repeated or misordered report shows up
    // afterwards.
    const ImageBlock out = PaintPicture(source, c.style, c.settings, [&](int n) { steps.push_back(n); });
    ASSERT_TRUE(out);
    EXPECT_EQ(out.BitCount(), 24);
    EXPECT_TRUE(SameBytes(out, ByHand(source, c.style, c.settings)));
    const int total = PaintStepCount(c.style);
    // Style 1 has 10 steps and therefore reports 1 to 9.
    ASSERT_EQ(static_cast<int>(steps.size()), total - 1); // the last step delivers the result
    for (int k = 0; k < total - 1; ++k) EXPECT_EQ(steps[static_cast<std::size_t>(k)], k + 1);
    EXPECT_TRUE(SamePixels(source, Photo(23, 17))); // the source stays
}
// The six plain ints are easy to swap in a call: brush, palette, black, relief, edges, pen. A
// style ignores the ones it has no step for, such as edges in style 1.
PaintSettings With(int brush, int palette, int black, int relief, int edges, int pen)
{
    PaintSettings s;
    s.brush = brush;
    s.palette = palette;
    s.black = black;
    s.relief = relief;
    s.edges = edges;
    s.pen = pen;
    return s;
}
// ByHand applies the settings without clamping them, so keep new cases inside the range of their
// style. style3_black_pen sits on the upper limits, palette 10 and black 7.
INSTANTIATE_TEST_SUITE_P(
    Paint, PaintStyleTable,
    ::testing::Values(StyleCase{"style1", 1, With(6, 10, 10, 7, 8, 0)},
                      StyleCase{"style1_black_pen", 1, With(4, 20, 1, 7, 8, 1)},
                      StyleCase{"style2", 2, With(6, 3, 10, 7, 8, 0)}, StyleCase{"style3", 3, With(6, 5, 5, 7, 8, 0)},
                      StyleCase{"style3_black_pen", 3, With(6, 10, 7, 7, 8, 1)},
                      StyleCase{"style4", 4, With(7, 12, 15, 5, 8, 0)}, StyleCase{"style5", 5, With(5, 8, 5, 10, 8, 1)},
                      StyleCase{"style6", 6, With(6, 10, 10, 7, 8, 0)}, StyleCase{"style7", 7, With(6, 2, 3, 9, 8, 0)},
                      StyleCase{"style8", 8, With(6, 5, 5, 7, 8, 1)}, StyleCase{"line", 9, With(6, 10, 10, 7, 6, 0)},
                      StyleCase{"line_black_pen", 9, With(6, 10, 10, 7, 10, 1)}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(PaintPicture, LineDrawingWithBlackPenIsGrey)
{
    PaintSettings s = DefaultPaintSettings(9);
    s.pen = 1;
    const ImageBlock out = PaintPicture(Photo(20, 14), 9, s);
    ASSERT_TRUE(out);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 20; ++x) {
            const Rgb c = PixelAt(out, x, y);
            ASSERT_TRUE(c.r == c.g && c.g == c.b);
        }
}

TEST(PaintPicture, PaletteSourceIsMade24Bits)
{
    const ImageBlock source = MakeDibIndexed(12, 9, 4, {Gray(0), {200, 30, 40}, {20, 180, 60}, Gray(250)},
                                             [](int x, int y) { return (x + y) % 4; });
    const ImageBlock out = PaintPicture(source, 1, DefaultPaintSettings(1));
    ASSERT_TRUE(out);
    EXPECT_EQ(out.BitCount(), 24);
    EXPECT_EQ(source.BitCount(), 4);
    EXPECT_TRUE(SameBytes(out, ByHand(source, 1, DefaultPaintSettings(1))));
    // Styles run from 1 to 9, and a number beyond that gives an empty result.
    EXPECT_FALSE(PaintPicture(source, 10, DefaultPaintSettings(1)));
}

TEST(PaintPicture, DefaultsAndRanges)
{
    EXPECT_EQ(DefaultPaintSettings(1).brush, 6);
    EXPECT_EQ(DefaultPaintSettings(3).palette, 5);
    EXPECT_EQ(DefaultPaintSettings(7).black, 5);
    EXPECT_EQ(DefaultPaintSettings(9).edges, 8);
    // The limits depend on the style: palette 20 is cut to 10 for style 3, while a style 1 case
    // above uses 20.
    EXPECT_EQ(ClampPaintSettings(3, With(6, 20, 20, 7, 8, 0)).palette, 10);
    EXPECT_EQ(ClampPaintSettings(3, With(6, 20, 20, 7, 8, 0)).black, 7);
    EXPECT_EQ(ClampPaintSettings(1, With(9, 20, 0, 7, 8, 3)).brush, 7);
    EXPECT_EQ(ClampPaintSettings(1, With(9, 20, 0, 7, 8, 3)).black, 1);
    // The entry for a style is at style - 1. A new style needs its own entry here, or the loop
    // reads past the end. The counts follow the chains: style 6 is style 1 plus two sharpenings
    // and two medians, 10 + 4 = 14.
    const int counts[] = {10, 10, 12, 11, 12, 14, 13, 15, 7};
    for (int style = 1; style <= kPaintStyles; ++style) EXPECT_EQ(PaintStepCount(style), counts[style - 1]);
}

TEST(PaintPicture, ThreadedEqualsSingleThreaded)
{
    const ImageBlock source = Photo(640, 480);
    // Styles 6 and 8 are the longest chains built on the two shared starts, and 9 is the separate
    // line drawing. Style 6 includes the blur whose results feed the next pixel, where dividing
    // the work carelessly would show.
    for (int style : {6, 8, 9}) {
        SetThreadLimit(1);
        const ImageBlock one = PaintPicture(source, style, DefaultPaintSettings(style));
        SetThreadLimit(0);
        const ImageBlock many = PaintPicture(source, style, DefaultPaintSettings(style));
        EXPECT_TRUE(SameBytes(one, many)) << style;
    }
}
