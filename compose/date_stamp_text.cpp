/*
 * Draws the date stamp with a Qt font and produces a stamped copy of a picture. StampPicture takes
 * the sizes from DateStampSizes, has DrawDateStamp paint a strip as wide as the picture, and lets
 * LayDateStamp put the strip on the copy. The font is found by searching for the largest size
 * whose line fits the text height. White in the strip means "leave the picture alone", so drawing
 * and laying depend on the same colour rule.
 */
#include "compose/date_stamp_text.h"

#include <algorithm>

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>

#include "compose/text_render.h"
#include "imagekit/imgkit.h"

namespace {

QFont StampFont(const QString& family, bool bold, int size)
{
    QFont font = TextFont(family, size);
    font.setBold(bold);
    // Smoothed edges would mix the text with the white ground, and LayDateStamp would lay those
    // pale pixels on the picture as a fringe.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

int LineHeight(const QFont& font)
{
    // The sample holds digits and kanji so that the height covers both, whatever the stamp's text
    // is.
    return QFontMetrics(font).size(Qt::TextSingleLine, QStringLiteral("0123456789漢字")).height();
}

QColor Colour(const StampColour& c)
{
    return QColor(c.red, c.green, c.blue);
}

} // namespace

QStringList TextToolFontFamilies()
{
    QStringList list;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
        if (family.startsWith(QLatin1Char('@'))) continue;
        if (family.compare(QLatin1String("SYSTEM"), Qt::CaseInsensitive) == 0 ||
            family.compare(QLatin1String("FixedSys"), Qt::CaseInsensitive) == 0 ||
            family.compare(QLatin1String("TERMINAL"), Qt::CaseInsensitive) == 0)
            continue;
        list << family;
    }
    return list;
}

QString DefaultTextToolFamily(const QStringList& families)
{
    if (families.isEmpty()) return {};
    // The wanted name is resolved first, because the list holds the families the system really
    // has.
    const QString wanted = ResolveFontFamily(QStringLiteral("ＭＳ Ｐゴシック"));
    for (const QString& family : families)
        if (family.compare(wanted, Qt::CaseInsensitive) == 0) return family;
    return families.front();
}

int FontSizeForHeight(const QString& family, bool bold, int height)
{
    // The line height grows with the size, so the last size that fits is found by halving.
    int low = 1, high = 9999;
    // Ensures that low fits before the loop starts; the loop keeps that true and narrows the range
    // to one size.
    if (LineHeight(StampFont(family, bold, low)) > height) return 1;
    while (low < high) {
        // Rounds up: with low 4 and high 5 the middle is 5. Rounding down would give 4 again and
        // the loop would never end.
        const int mid = low + (high - low + 1) / 2;
        if (LineHeight(StampFont(family, bold, mid)) <= height) low = mid;
        else high = mid - 1;
    }
    return low;
}

QFont DateStampFont(const DateStampStyle& style, int width, int height)
{
    const DateStampGeometry g = DateStampSizes(width, height, style.step);
    return StampFont(style.family, true, FontSizeForHeight(style.family, true, g.textHeight));
}

ImageBlock DrawDateStamp(int width, int height, const QString& text, const DateStampStyle& style)
{
    const DateStampGeometry g = DateStampSizes(width, height, style.step);
    if (g.bandHeight <= 0 || width <= 0) return {};
    QImage canvas(width, g.bandHeight, QImage::Format_RGB32);
    if (canvas.isNull()) return {};
    // The band's 253 differs from the pure white 255 that LayDateStamp skips, so a band is laid
    // while a plain ground vanishes.
    canvas.fill(style.band ? Colour(kDateStampBandColour) : QColor(255, 255, 255));
    const QFont font = DateStampFont(style, width, height);
    const int x = DateStampTextLeft(width, g, QFontMetrics(font).horizontalAdvance(text));
    const int y = g.inset;
    if (!style.band) {
        // The outline goes first, so the text drawn afterwards covers its inner part and only a
        // one-pixel rim is left.
        for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, 1), QPoint(0, -1)})
            DrawTextLine(canvas, text, font, Colour(kDateStampBandColour), QPoint(x, y) + d);
    }
    // An index outside the list takes the nearest colour instead of reading past the array.
    const int index = std::clamp(style.colourIndex, 0, static_cast<int>(kDateStampColours.size()) - 1);
    DrawTextLine(canvas, text, font, Colour(kDateStampColours[static_cast<std::size_t>(index)]), QPoint(x, y));

    ImageBlock stamp = NewDib(width, g.bandHeight, 24, 0);
    if (!stamp) return {};
    for (int row = 0; row < g.bandHeight; ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(canvas.constScanLine(row));
        std::uint8_t* out = stamp.PictureRow(row);
        // The canvas holds 32-bit pixels; the block takes three bytes in the order blue, green,
        // red.
        for (int col = 0; col < width; ++col, out += 3) {
            out[0] = static_cast<std::uint8_t>(qBlue(in[col]));
            out[1] = static_cast<std::uint8_t>(qGreen(in[col]));
            out[2] = static_cast<std::uint8_t>(qRed(in[col]));
        }
    }
    return stamp;
}

ImageBlock StampPicture(const ImageBlock& picture, const QString& text, const DateStampStyle& style)
{
    if (!picture || picture.BitCount() != 24) return {};
    ImageBlock result = ImgKitCopy(picture, "", "");
    if (!result) return {};
    const int w = picture.Width(), h = picture.Height();
    const DateStampGeometry g = DateStampSizes(w, h, style.step);
    // Has to come before drawing: DrawDateStamp returns an empty block for a band without height,
    // which would be taken for a failure below. At step 0 this happens when the shorter side is
    // under 20 pixels, as 19 * 5 / 100 is 0.
    if (g.bandHeight <= 0) return result;
    const ImageBlock stamp = DrawDateStamp(w, h, text, style);
    if (!stamp || !LayDateStamp(result, stamp, g.bandTop, style.translucent)) return {};
    return result;
}
