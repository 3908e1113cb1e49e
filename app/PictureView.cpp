#include "app/PictureView.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>

#include "widgets/image_transfer.h"
#include "app/progressive_open.h"

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so FormPaint has to cover the exposed part itself, even
    // with no picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
}

void PictureView::SetImage(const QImage& image)
{
    // Converted once here rather than in each paint.
    source_ = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    // FormPaint checks the cache by size alone, so a new picture of equal size would otherwise
    // show the old pixels.
    scaled_ = QImage();
    direct_ = nullptr;
    update();
}

void PictureView::SetDirect(const ImageBlock* picture)
{
    direct_ = picture;
    if (picture) {
        source_ = QImage();
        scaled_ = QImage();
    }
    update();
}

void PictureView::Clear()
{
    source_ = QImage();
    scaled_ = QImage();
    direct_ = nullptr;
    update();
}

QSize PictureView::PictureSize() const
{
    // A block that is set but empty falls through to source_, which SetDirect has emptied, and so
    // paints as no picture.
    if (direct_ && *direct_) return {direct_->Width(), direct_->Height()};
    return source_.size();
}

void PictureView::FormPaint(QPaintEvent* event)
{
    struct Trace {
        PictureView* view;
        ~Trace()
        {
            if (view->traceFirst_) TracePaint("first-paint");
            if (view->traceFull_) TracePaint("full-paint");
            view->traceFirst_ = view->traceFull_ = false;
        }
    } trace{this};
    QPainter painter(this);
    const QRect exposed = event->rect();
    const QSize pic = PictureSize();
    if (pic.isEmpty() || width() <= 0 || height() <= 0) {
        painter.fillRect(exposed, palette().dark());
        return;
    }
    if (direct_) {
        PaintDirect(painter, exposed);
        return;
    }
    // Measured in device pixels: on a scaled display (a ratio of 1.5, say) 100 % is one picture
    // pixel per device pixel, the widget 1/1.5 of the picture in logical pixels.
    const qreal ratio = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * ratio).toSize();
    const QRectF exposedDevice(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio);
    if (std::abs(device.width() - pic.width()) <= 1 && std::abs(device.height() - pic.height()) <= 1) {
        // 100 %: the picture's own pixels (a logical size that rounds loses at most one row).
        painter.drawImage(QRectF(exposed), source_, exposedDevice);
        return;
    }
    if (device.width() < pic.width() || device.height() < pic.height()) {
        // Reductions: one smooth scaling per zoom, then plain copies of what is exposed.
        if (scaled_.size() != device) {
            scaled_ = source_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        painter.drawImage(QRectF(exposed), scaled_, exposedDevice);
        return;
    }
    // Enlargements: scale only the source pixels under the exposed part, pixels shown as blocks.
    const double sx = double(width()) / pic.width();
    const double sy = double(height()) / pic.height();
    const int x0 = std::max(0, int(std::floor(exposed.left() / sx)));
    const int y0 = std::max(0, int(std::floor(exposed.top() / sy)));
    const int x1 = std::min(pic.width(), int(std::ceil((exposed.right() + 1) / sx)) + 1);
    const int y1 = std::min(pic.height(), int(std::ceil((exposed.bottom() + 1) / sy)) + 1);
    painter.setClipRect(exposed);
    const QRectF target(x0 * sx, y0 * sy, (x1 - x0) * sx, (y1 - y0) * sy);
    painter.drawImage(target, source_, QRectF(x0, y0, x1 - x0, y1 - y0));
}

void PictureView::PaintDirect(QPainter& painter, const QRect& exposed)
{
    const QSize pic = PictureSize();
    const double sy = double(height()) / pic.height();
    const int y0 = std::max(0, int(std::floor(exposed.top() / sy)));
    const int y1 = std::min(pic.height(), int(std::ceil((exposed.bottom() + 1) / sy)) + 1);
    const double sx = double(width()) / pic.width();
    painter.setClipRect(exposed);
    // A band at a time keeps the temporary image small.
    constexpr int kBand = 64;
    for (int y = y0; y < y1; y += kBand) {
        // Rows 10 to 149 go as bands of 64, 64 and 12.
        const int count = std::min(kBand, y1 - y);
        const QImage band = PictureRowsToImage(*direct_, y, count);
        // A band that can't be converted greys the whole exposed part, bands already drawn
        // included.
        if (band.isNull()) {
            painter.fillRect(exposed, Qt::gray);
            return;
        }
        painter.drawImage(QRectF(0, y * sy, pic.width() * sx, count * sy), band);
    }
}

AreaMarker::AreaMarker(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(100, 100);
    // Hidden is also a state: TMDIChild reads it as "no area mode".
    hide();
}

void AreaMarker::FormPaint(QPaintEvent*)
{
    // A white dotted frame over a dark one stays visible on any picture.
    QPainter painter(this);
    // The 2-pixel pen straddles its line, so the inset keeps it inside the widget.
    const QRect r = rect().adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 2, Qt::SolidLine));
    painter.drawRect(r);
    painter.setPen(QPen(Qt::white, 2, Qt::DotLine));
    painter.drawRect(r);
}
