/*
 * Turns a picture block and a page layout into paint on a Qt device, be it a screen image or a
 * printer. Printing lays the page out first to learn how many dots the picture covers, makes a
 * reduced sRGB copy no finer than that place needs, and then paints, which lays the page out
 * again. Both layouts must get the picture's own size, not the reduced copy's, or the two places
 * would differ. Texts are measured with the font and device they are drawn with, so the computed
 * positions fit.
 */
#include "print/page_paint.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "imagekit/colour_output.h"
#include "imagekit/imgkit.h"

QImage PictureImage(const ImageBlock& picture, const std::vector<std::uint8_t>& icc, int maxWidth, int maxHeight)
{
    if (!picture) return {};
    ImageBlock copy = ImgKitCopy(picture, "", "");
    if (!copy) return {};
    // The channel loop below reads three bytes per pixel, so any other depth has to become 24-bit
    // first.
    if (copy.BitCount() != 24) copy = ImgKitConvertColor(std::move(copy), 24, 0, 0, "", "");
    if (!copy || copy.BitCount() != 24) return {};
    const int w = copy.Width(), h = copy.Height();
    if ((maxWidth > 0 && w > maxWidth) || (maxHeight > 0 && h > maxHeight)) {
        // One factor for both sides keeps the shape, and the tighter limit wins: 6000 x 4000 into
        // 1500 x 1500 gives min(0.25, 0.375) = 0.25, so 1500 x 1000. A limit of 0 counts as 1.0
        // and never enlarges.
        const double scale = std::min(maxWidth > 0 ? static_cast<double>(maxWidth) / w : 1.0,
                                      maxHeight > 0 ? static_cast<double>(maxHeight) / h : 1.0);
        // A very thin picture could round to nothing: a side of 1 pixel at 0.25 rounds to 0 and is
        // kept at 1.
        const int tw = std::max(1, static_cast<int>(std::lround(w * scale)));
        const int th = std::max(1, static_cast<int>(std::lround(h * scale)));
        copy = ImgKitImageSize(std::move(copy), "", "", tw, th);
        if (!copy || copy.Width() != tw || copy.Height() != th) return {};
    }
    // After the reduction: the same colours for fewer pixels.
    copy = ConvertPictureToSrgb(std::move(copy), icc);
    const int width = copy.Width(), height = copy.Height();
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull()) return {};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = copy.PictureRow(y);
        // Rows are fetched one by one because QImage pads each to a multiple of four bytes: 5
        // pixels take 15 bytes but occupy 16.
        uchar* to = image.scanLine(y);
        for (int x = 0; x < width; ++x) { // blue, green, red to red, green, blue
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return image;
}

QSize PrintPixelLimit(int width, int height, int dpi, int maxPpi)
{
    if (dpi <= 0 || maxPpi <= 0) return {std::max(1, width), std::max(1, height)};
    const auto limit = [&](int dots) {
        // Adding dpi - 1 rounds the division up, and the 64-bit product cannot overflow. 1000 dots
        // at 1200 dpi and 600 ppi give 601199 / 1200 = 500 pixels.
        return static_cast<int>(std::max<std::int64_t>(1, (std::int64_t{dots} * maxPpi + dpi - 1) / dpi));
    };
    return {limit(width), limit(height)};
}

QFont PageFont(int points)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(points);
    return font;
}

TextMeasure DeviceMeasure(QPaintDevice* device)
{
    // The function keeps the bare device pointer, so it must not be called after the device is
    // gone. Metrics made for the device turn points into its own dots: 12 points are 100 dots at
    // 600 dpi.
    return [device](const std::string& text, int points) {
        const QFontMetrics metrics(PageFont(points), device);
        return TextSize{metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
    };
}

PageLayout LayoutOnDevice(QPaintDevice* device, int pageWidth, int pageHeight, const QImage& picture,
                          const PrintSettings& settings, const PrintTexts& texts)
{
    return PageLayoutFor(pageWidth, pageHeight, picture.width(), picture.height(), settings, texts,
                         DeviceMeasure(device));
}

void PaintPage(QPainter& painter, int pageWidth, int pageHeight, const QImage& picture, const PrintSettings& settings,
               const PrintTexts& texts, QSize pictureSize)
{
    QPaintDevice* device = painter.device();
    // The default argument is an invalid QSize, which selects the image's own size.
    if (!pictureSize.isValid() || pictureSize.isEmpty()) pictureSize = picture.size();
    const PageLayout layout = PageLayoutFor(pageWidth, pageHeight, pictureSize.width(), pictureSize.height(), settings,
                                            texts, DeviceMeasure(device));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The layout's rectangle is one dot less than the printed size each way, so a picture only one
    // dot wide or high is not drawn; the texts still are.
    if (!picture.isNull() && layout.picture.width > 0 && layout.picture.height > 0)
        painter.drawImage(QRect(layout.picture.left, layout.picture.top, layout.picture.width, layout.picture.height),
                          picture);
    painter.setPen(Qt::black);
    for (const PageText& line : layout.lines) {
        const QFont font(PageFont(line.points), device);
        painter.setFont(font);
        const QFontMetrics metrics(font, device);
        // The layout gives the top of the text while drawText wants the baseline, hence the
        // ascent.
        painter.drawText(line.x, line.y + metrics.ascent(), QString::fromStdString(line.text));
    }
    painter.restore();
}

bool PrintPage(QPagedPaintDevice& device, const ImageBlock& picture, const std::vector<std::uint8_t>& icc,
               const PrintSettings& settings, const PrintTexts& texts, QString& reason)
{
    if (!picture) {
        reason = QStringLiteral("no picture");
        return false;
    }
    const QSize full(picture.Width(), picture.Height());
    const PageLayout layout = PageLayoutFor(device.width(), device.height(), full.width(), full.height(), settings,
                                            texts, DeviceMeasure(&device));
    // More pixels than the printer can show only make the job large and slow.
    const QSize limit = PrintPixelLimit(layout.picture.width + 1, layout.picture.height + 1, device.logicalDpiX(),
                                        settings.PrintMaxPpi);
    // Converted before the painter begins, so a picture that fails does not start a page.
    const QImage image = PictureImage(picture, icc, limit.width(), limit.height());
    if (image.isNull()) {
        reason = QStringLiteral("the picture cannot be printed");
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        reason = QStringLiteral("cannot start the page");
        return false;
    }
    PaintPage(painter, device.width(), device.height(), image, settings, texts, full);
    if (!painter.end()) {
        reason = QStringLiteral("cannot finish the page");
        return false;
    }
    return true;
}
