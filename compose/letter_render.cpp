/*
 * Renders single lines of text into 24-bit blocks and measures them. Measuring and drawing both go
 * through LetterQFont and use the same dots per metre, so a measured extent is the extent drawn.
 * The generator's pictures share Generate, with the finished one optionally drawn double and
 * averaged down. The direct tool finds its size with PointSizeForHeight, then has RenderInsertText
 * draw only a clipped part.
 */
#include "compose/letter_render.h"

#include <algorithm>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "compose/letter_layout.h"
#include "compose/text_render.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "imagekit/imgkit.h"

namespace {

constexpr int kDotsPerMeter = 3780; // 96 dots per inch, the screen's resolution the sizes refer to

// The resolution is set on the image because Qt turns points into pixels with it: at 96 dots per
// inch, 20 points are about 27 pixels on any screen. The result is null when the memory is not to
// be had.
QImage Canvas(int width, int height, QColor fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(fill);
    return image;
}

// Red is in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
QColor ColourOf(std::uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Image for metrics at the drawing resolution.
const QImage& MetricsDevice()
{
    // Made at the first measurement and kept, since the size searches measure many times in a row.
    static const QImage device = Canvas(1, 1, Qt::white);
    return device;
}

void Draw(QImage& image, const QString& text, const QFont& font, QColor colour, int x, int y)
{
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(font, &image);
    // Qt places text by its baseline; adding the ascent makes y the top of the line.
    painter.drawText(x, y + metrics.ascent(), text);
}

// An RGB32 canvas as a 24-bit block.
ImageBlock BlockOf(const QImage& image)
{
    // The rows are read as QRgb values below, which holds only for a 32-bit format.
    if (image.isNull() || image.format() != QImage::Format_RGB32) return {};
    ImageBlock block = NewDib(image.width(), image.height(), 24, 0);
    if (!block) return {};
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* dst = block.PictureRow(y);
        for (int x = 0; x < image.width(); ++x) {
            dst[3 * x] = static_cast<std::uint8_t>(qBlue(src[x]));
            dst[3 * x + 1] = static_cast<std::uint8_t>(qGreen(src[x]));
            dst[3 * x + 2] = static_cast<std::uint8_t>(qRed(src[x]));
        }
    }
    return block;
}

ImageBlock Generate(const QString& text, const LetterFont& font, int margin, std::uint32_t textColour,
                    std::uint32_t background)
{
    margin = std::max(margin, 0);
    const LetterExtent e = MeasureLetters(font, text);
    const LetterImageSize size = LetterImageSizeFor(e.width, e.height, margin);
    // Tested while the sizes are still 64-bit, before they are narrowed to int for the canvas.
    if (!DibSizeAllowed(size.width, size.height)) return {};
    QImage image = Canvas(static_cast<int>(size.width), static_cast<int>(size.height), ColourOf(background));
    if (image.isNull()) return {};
    Draw(image, text, LetterQFont(font), ColourOf(textColour), margin, margin);
    return BlockOf(image);
}

} // namespace

QFont LetterQFont(const LetterFont& font)
{
    QFont f(ResolveFontFamily(font.family));
    // Qt takes only point sizes above 0.
    f.setPointSize(std::clamp(font.pointSize, 1, 9999));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

LetterExtent MeasureLetters(const LetterFont& font, const QString& text)
{
    const QFontMetrics metrics(LetterQFont(font), &MetricsDevice());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

ImageBlock RenderLetterPreview(const QString& text, const LetterFont& font, int margin, std::uint32_t textColour,
                               std::uint32_t background)
{
    return Generate(text, font, margin, textColour, background);
}

ImageBlock RenderLetterImage(const QString& text, const LetterFont& font, int margin, std::uint32_t textColour,
                             std::uint32_t background, bool antiAlias)
{
    const int k = antiAlias ? 2 : 1;
    LetterFont big = font;
    // Size 20 and margin 10 with antiAlias are drawn at 40 points with a margin of 40; halving
    // brings them back to 20 points and a margin of 20, the same as without it.
    big.pointSize = std::clamp(font.pointSize, 1, 9999) * k;
    // The finished picture has twice the margin of the preview, drawn k times as large.
    const int marginOut = std::clamp(margin, 0, 10000) * 2 * k;
    ImageBlock drawn = Generate(text, big, marginOut, textColour, background);
    if (!drawn || k == 1) return drawn;
    // An odd size is rounded down: 301 columns become 150.
    ImageBlock halved = CreateBlankDib(drawn.Width() / 2, drawn.Height() / 2, 3);
    if (!halved || !ResampleAreaAverage(halved, drawn)) return {};
    return halved;
}

int PointSizeForHeight(const LetterFont& font, int height)
{
    static const QString sample = QStringLiteral("0123456789漢字");
    // Heights grow with the size: the largest size that fits, found by halving the range.
    int lo = 1, hi = 9999, best = 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        LetterFont f = font;
        f.pointSize = mid;
        // A size that fits is remembered and larger ones are tried; one that does not fit rules
        // out everything above it. If none fits, best is still 1.
        if (MeasureLetters(f, sample).height <= height) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

ImageBlock RenderInsertText(const QString& text, const LetterFont& font, std::uint32_t colour, int clipX, int clipY,
                            int clipWidth, int clipHeight, LetterExtent* extent)
{
    // Ink that reaches past the last letter's advance, as in italics, falls into this space
    // instead of being cut off at the edge.
    const QString line = text + QLatin1Char(' ');
    const LetterExtent e = MeasureLetters(font, line);
    // Set before the clip is tested, so the caller learns the full extent even when the result is
    // empty.
    if (extent) *extent = e;
    const int x0 = std::max(clipX, 0), y0 = std::max(clipY, 0);
    // The clip is cut to the text's own extent, with the sum in 64 bits so that a large clip
    // cannot overflow.
    const int x1 = std::min<std::int64_t>(std::int64_t{clipX} + clipWidth, e.width);
    const int y1 = std::min<std::int64_t>(std::int64_t{clipY} + clipHeight, e.height);
    if (x1 <= x0 || y1 <= y0 || !DibSizeAllowed(x1 - x0, y1 - y0)) return {};
    QImage image = Canvas(x1 - x0, y1 - y0, Qt::white);
    if (image.isNull()) return {};
    int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
    // Has to happen before drawing: on the white ground, pure white letters would count as
    // transparent when ComposeLetters lays them.
    AvoidTransparentWhite(r, g, b);
    // Moving the text by -x0 and -y0 brings the clip's corner to the canvas corner; Qt drops what
    // falls outside.
    Draw(image, line, LetterQFont(font), QColor(r, g, b), -x0, -y0);
    return BlockOf(image);
}
