// The date stamp drawn with a real font: the '+50%' band on 1000 x 800, the right alignment, the
// outline without a band, translucency, and the size search.

#include <gtest/gtest.h>

#include <algorithm>

#include <QFont>
#include <QFontMetrics>

#include "compose/date_stamp_text.h"
#include "compose/text_render.h"
#include "tests/support/dib_builders.h"

namespace {

const QString kText = QString::fromStdString(DateStampText("", "2007/12/31"));

DateStampStyle Style(int step, int colour, bool band, bool translucent)
{
    DateStampStyle s;
    s.family = DefaultTextToolFamily(TextToolFontFamilies());
    s.step = step;
    s.colourIndex = colour;
    s.band = band;
    s.translucent = translucent;
    return s;
}

// The columns and rows of pixels of one colour inside rows [top, bottom) of picture.
struct Extent {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, count = 0;
};
Extent Find(const ImageBlock& picture, Rgb colour, int top, int bottom)
{
    Extent e;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (PixelAt(picture, x, y) == colour) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
                ++e.count;
            }
    return e;
}

TEST(DateStampText, FontListAndDefault)
{
    const QStringList families = TextToolFontFamilies();
    ASSERT_FALSE(families.isEmpty()) << "a Japanese font is installed";
    for (const QString& f : families) EXPECT_FALSE(f.startsWith(QLatin1Char('@'))) << f.toStdString();
    EXPECT_EQ(DefaultTextToolFamily(families).toStdString(), "IPAPGothic");
    EXPECT_EQ(DefaultTextToolFamily({QStringLiteral("Other")}).toStdString(), "Other");
    EXPECT_TRUE(DefaultTextToolFamily({}).isEmpty());
}

TEST(DateStampText, SizeSearchTakesTheLastSizeThatFits)
{
    const QString family = DefaultTextToolFamily(TextToolFontFamilies());
    for (const int height : {10, 28, 42, 120}) {
        const int size = FontSizeForHeight(family, true, height);
        QFont font = TextFont(family, size);
        font.setBold(true);
        QFont bigger = TextFont(family, size + 1);
        bigger.setBold(true);
        const QString sample = QStringLiteral("0123456789漢字");
        EXPECT_LE(QFontMetrics(font).size(Qt::TextSingleLine, sample).height(), height) << height;
        EXPECT_GT(QFontMetrics(bigger).size(Qt::TextSingleLine, sample).height(), height) << height;
    }
    EXPECT_EQ(FontSizeForHeight(family, true, 0), 1);
}

TEST(DateStampText, PlusFiftyBandOnThousandByEightHundred)
{
    const Rgb under = Gray(90);
    const ImageBlock picture = MakeDib24(1000, 800, under);
    const ImageBlock stamped = StampPicture(picture, kText, Style(5, 0, true, false));
    ASSERT_TRUE(stamped);
    // Band rows 712..759 (48 high, ending 40 above the bottom), over the whole width.
    for (const int x : {0, 500, 999}) {
        EXPECT_EQ(PixelAt(stamped, x, 711), under);
        EXPECT_EQ(PixelAt(stamped, x, 760), under);
    }
    EXPECT_EQ(PixelAt(stamped, 0, 712), Gray(253));
    EXPECT_EQ(PixelAt(stamped, 0, 759), Gray(253));
    // Inside the band only the band colour and black text: drawn without antialiasing.
    const Extent band = Find(stamped, Gray(253), 712, 760);
    const Extent text = Find(stamped, Gray(0), 712, 760);
    EXPECT_EQ(band.count + text.count, 1000 * 48);
    ASSERT_GT(text.count, 100);
    // Right-aligned: the trailing space and the inset (3) are left of the right edge.
    const QFont font = DateStampFont(Style(5, 0, true, false), 1000, 800);
    const int space = QFontMetrics(font).horizontalAdvance(QLatin1Char(' '));
    EXPECT_LE(text.right, 1000 - 3 - space);
    EXPECT_GT(text.right, 1000 - 3 - space - QFontMetrics(font).horizontalAdvance(QLatin1Char('1')));
    // The text starts inset pixels into the band and is about 42 pixels high.
    EXPECT_GE(text.top, 712 + 3);
    EXPECT_LE(text.bottom - text.top + 1, 42);
    EXPECT_GE(text.bottom - text.top + 1, 20);
    // Nothing outside the band changed.
    EXPECT_EQ(Find(stamped, under, 0, 712).count, 1000 * 712);
    EXPECT_EQ(Find(stamped, under, 760, 800).count, 1000 * 40);
}

TEST(DateStampText, OutlineWithoutABandAndTranslucentBand)
{
    const Rgb under = Gray(0);
    const ImageBlock picture = MakeDib24(400, 300, under);
    // Standard size on 400 x 300: band 15 rows from 270.
    const ImageBlock outlined = StampPicture(picture, kText, Style(0, 1, false, false));
    ASSERT_TRUE(outlined);
    const Extent red = Find(outlined, Rgb{255, 0, 0}, 270, 285);
    const Extent light = Find(outlined, Gray(253), 270, 285);
    ASSERT_GT(red.count, 20);
    EXPECT_GT(light.count, 20);
    // The outline lies one pixel around the text; the rest of the band stays as the picture.
    EXPECT_GE(light.left, red.left - 1);
    EXPECT_LE(light.right, red.right + 1);
    EXPECT_EQ(red.count + light.count + Find(outlined, under, 270, 285).count, 400 * 15);
    EXPECT_EQ(PixelAt(outlined, 0, 275), under);

    // A translucent band over black: the band (253 + 0) >> 1 and half-coloured text.
    const ImageBlock half = StampPicture(picture, kText, Style(0, 4, true, true));
    ASSERT_TRUE(half);
    EXPECT_EQ(PixelAt(half, 0, 270), Gray(126));
    EXPECT_EQ(PixelAt(half, 0, 269), under);
    EXPECT_GT(Find(half, Rgb{0, 0, 127}, 270, 285).count, 20);
    EXPECT_EQ(Find(half, Gray(126), 270, 285).count + Find(half, Rgb{0, 0, 127}, 270, 285).count, 400 * 15);
}

TEST(DateStampText, TooSmallForABandIsAPlainCopy)
{
    const ImageBlock picture = MakeDib24(19, 40, Gray(7));
    // 19 * 5 / 100 = 0 rows of band.
    const ImageBlock stamped = StampPicture(picture, kText, Style(0, 0, true, false));
    ASSERT_TRUE(stamped);
    EXPECT_TRUE(SamePixels(stamped, picture));
    EXPECT_FALSE(DrawDateStamp(19, 40, kText, Style(0, 0, true, false)));
    EXPECT_FALSE(StampPicture(MakeDib8Gray(40, 40, [](int, int) { return 1; }), kText, Style(0, 0, true, false)));
}

} // namespace
