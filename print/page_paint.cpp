/*
 * Converts the picture to a QImage and paints a laid-out page on whatever device a painter is
 * active on. PaintPage measures the texts on that same device through LayoutOnDevice and then
 * draws the picture and the lines at the places it gets back. PrintPage wraps this in the begin
 * and end of a painter for a paged device and reports a failure of either.
 */
#include "print/page_paint.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include "imagekit/imgkit.h"

// Works on a copy, so the caller's block keeps its colour depth. A failed copy, conversion or
// allocation gives a null image, which PaintPage leaves out while still drawing the texts.
QImage PictureImage(const ImageBlock& picture)
{
    if (!picture) return {};
    ImageBlock copy = ImgKitCopy(picture, "", "");
    if (!copy) return {};
    if (copy.BitCount() != 24) copy = ImgKitConvertColor(std::move(copy), 24, 0, 0, "", "");
    if (!copy || copy.BitCount() != 24) return {};
    const int width = copy.Width(), height = copy.Height();
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull()) return {};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = copy.PictureRow(y);
        // QImage pads its rows to four bytes, so each row's start must come from scanLine and not
        // from 3 * width * y.
        uchar* to = image.scanLine(y);
        for (int x = 0; x < width; ++x) { // blue, green, red to red, green, blue
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return image;
}

QFont PageFont(int points)
{
    QFont font(QStringLiteral("IPAPGothic"));
    // Qt tries the families in this order, so the later ones serve where the first is not
    // installed.
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(points);
    return font;
}

// The returned function keeps the bare pointer, so device must outlive it. Metrics are made for
// the device because points become dots at its resolution: 12 points are 100 dots at 600 dpi but
// 16 at 96 dpi.
TextMeasure DeviceMeasure(QPaintDevice* device)
{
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

void PaintPage(QPainter& painter, int pageWidth, int pageHeight, const QImage& picture,
               const PrintSettings& settings, const PrintTexts& texts)
{
    QPaintDevice* device = painter.device();
    const PageLayout layout = LayoutOnDevice(device, pageWidth, pageHeight, picture, settings, texts);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!picture.isNull() && layout.picture.width > 0 && layout.picture.height > 0)
        painter.drawImage(QRect(layout.picture.left, layout.picture.top, layout.picture.width, layout.picture.height),
                          picture);
    painter.setPen(Qt::black);
    for (const PageText& line : layout.lines) {
        const QFont font(PageFont(line.points), device);
        painter.setFont(font);
        const QFontMetrics metrics(font, device);
        // The layout gives the top of the text but drawText expects the baseline, hence the added
        // ascent.
        painter.drawText(line.x, line.y + metrics.ascent(), QString::fromStdString(line.text));
    }
    painter.restore();
}

bool PrintPage(QPagedPaintDevice& device, const QImage& picture, const PrintSettings& settings,
               const PrintTexts& texts, QString& reason)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        reason = QStringLiteral("cannot start the page");
        return false;
    }
    PaintPage(painter, device.width(), device.height(), picture, settings, texts);
    // Ended explicitly so that a failure can be returned; the painter's destructor would drop it.
    if (!painter.end()) {
        reason = QStringLiteral("cannot finish the page");
        return false;
    }
    return true;
}
