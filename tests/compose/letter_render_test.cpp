/*
 * Renders text through Qt fonts and checks block sizes, margins, colours and refusals, not glyph
 * shapes. MeasureLetters is the yardstick: the expected sizes are its extent plus margins, and the
 * point size search is checked against it. Colours go in as numbers with red in the low byte,
 * while pixels are read back as Rgb. A refused or empty drawing comes back as a block that tests
 * false.
 */
#include "compose/letter_render.h"

#include <gtest/gtest.h>

#include "tests/support/dib_builders.h"

namespace {

// Shared by the tests below; those that need another size copy it and change pointSize.
const LetterFont kGothic{QStringLiteral("ＭＳ Ｐゴシック"), 20, false, false};

// Whether every pixel of the rows and columns within margin of the border is colour.
bool BorderIs(const ImageBlock& image, int margin, Rgb colour)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // Being near one edge is enough, so the corners count too. The interior is skipped
            // because the glyphs lie there.
            const bool border = x < margin || y < margin || x >= image.Width() - margin || y >= image.Height() - margin;
            if (border && PixelAt(image, x, y) != colour) return false;
        }
    return true;
}

// The match is exact: a shade blended with the background does not count as the colour.
bool Contains(const ImageBlock& image, Rgb colour)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (PixelAt(image, x, y) == colour) return true;
    return false;
}

TEST(LetterRender, PreviewMarginAndTwiceItInTheResult)
{
    const QString text = QStringLiteral("文字Ab");
    const LetterExtent e = MeasureLetters(kGothic, text);
    ASSERT_GT(e.width, 0);
    // 0x0000FF is red here, not blue, which the search for Rgb{255, 0, 0} below confirms. The
    // margin of 10 stands on both sides, giving 20 + width.
    const ImageBlock preview = RenderLetterPreview(text, kGothic, 10, 0x0000FF, 0xFFFFFF);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview.Width(), 20 + e.width);
    EXPECT_EQ(preview.Height(), 20 + e.height);
    EXPECT_TRUE(Contains(preview, Rgb{255, 0, 0}));
    // The same margin argument counts double here: 20 on each side, so 40 + width.
    const ImageBlock done = RenderLetterImage(text, kGothic, 10, 0x0000FF, 0xFFFFFF, false);
    ASSERT_TRUE(done);
    EXPECT_EQ(done.Width(), 40 + e.width);
    EXPECT_EQ(done.Height(), 40 + e.height);
    EXPECT_TRUE(BorderIs(done, 20, Gray(255)));
}

TEST(LetterRender, AntiAliasedIsDrawnTwiceAsLargeAndHalved)
{
    const QString text = QStringLiteral("漢字");
    const ImageBlock plain = RenderLetterImage(text, kGothic, 5, 0x000000, 0xFFFFFF, false);
    const ImageBlock smooth = RenderLetterImage(text, kGothic, 5, 0x000000, 0xFFFFFF, true);
    ASSERT_TRUE(plain && smooth);
    // Font metrics do not scale exactly, so text measured at double size and halved may differ by
    // a few pixels from the plain drawing.
    EXPECT_NEAR(smooth.Width(), plain.Width(), 3);
    EXPECT_NEAR(smooth.Height(), plain.Height(), 3);
    EXPECT_TRUE(BorderIs(smooth, 10, Gray(255)));
    // Halving leaves greys between the text and the background; the plain picture has none.
    bool grey = false;
    for (int y = 0; y < smooth.Height() && !grey; ++y)
        for (int x = 0; x < smooth.Width() && !grey; ++x) {
            const Rgb p = PixelAt(smooth, x, y);
            // Black on white blends to grey, so looking at one channel is enough.
            grey = p.r > 0 && p.r < 255;
        }
    EXPECT_TRUE(grey);
    EXPECT_FALSE(Contains(plain, Gray(128)));
}

TEST(LetterRender, HugeTextIsRefusedNotDrawn)
{
    // 20000 kanji in one string make a picture far too wide to allocate, so an empty block is
    // expected instead of a drawing.
    const QString longText(20000, QChar(0x6F22));
    LetterFont big = kGothic;
    big.pointSize = 200;
    EXPECT_FALSE(RenderLetterImage(longText, big, 10, 0, 0xFFFFFF, true));
    big.pointSize = 99999; // clamped to 9999
    EXPECT_FALSE(RenderLetterPreview(longText, big, 10, 0, 0xFFFFFF));
}

TEST(LetterRender, PointSizeSearchTakesTheLargestThatFits)
{
    for (int height : {28, 35, 120}) {
        const int size = PointSizeForHeight(kGothic, height);
        LetterFont f = kGothic;
        f.pointSize = size;
        EXPECT_LE(MeasureLetters(f, QStringLiteral("0123456789漢字")).height, height) << height;
        // One size up must already be too high; without this check a search that stopped too early
        // would pass.
        f.pointSize = size + 1;
        EXPECT_GT(MeasureLetters(f, QStringLiteral("0123456789漢字")).height, height) << height;
    }
    // No size fits a height of 0, so the search ends at its lower limit of 1 and never gives a
    // zero font size.
    EXPECT_EQ(PointSizeForHeight(kGothic, 0), 1);
}

TEST(LetterRender, InsertTextWhiteIsDrawnAs254AndClipped)
{
    LetterExtent e;
    // The window of 100000 x 100000 from (0, 0) is larger than the text, so the block is cut to
    // the text's own extent, which is returned through e.
    const ImageBlock white = RenderInsertText(QStringLiteral("■■"), kGothic, 0xFFFFFF, 0, 0, 100000, 100000, &e);
    ASSERT_TRUE(white);
    EXPECT_EQ(white.Width(), e.width);
    EXPECT_EQ(white.Height(), e.height);
    EXPECT_TRUE(Contains(white, Gray(254)));
    EXPECT_GT(e.width, MeasureLetters(kGothic, QStringLiteral("■■")).width); // one space follows
    // Here the window lies inside the text: it starts at (5, 3) and is 4 x 2, and the block has
    // exactly that size.
    const ImageBlock part = RenderInsertText(QStringLiteral("■■"), kGothic, 0x000000, 5, 3, 4, 2);
    ASSERT_TRUE(part);
    EXPECT_EQ(part.Width(), 4);
    EXPECT_EQ(part.Height(), 2);
    // A window that starts beyond the text has nothing to show and gives an empty block.
    EXPECT_FALSE(RenderInsertText(QStringLiteral("■"), kGothic, 0, 100000, 0, 10, 10));
}

TEST(LetterRender, MissingFontFallsBack)
{
    const LetterFont missing{QStringLiteral("No Such Family 999"), 20, true, false};
    // An unknown family must still give a drawing, because the font name may come from a machine
    // with other fonts.
    EXPECT_TRUE(RenderLetterPreview(QStringLiteral("漢"), missing, 2, 0, 0xFFFFFF));
}

} // namespace
