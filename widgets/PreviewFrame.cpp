#include "widgets/PreviewFrame.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "widgets/image_transfer.h"
#include "imagekit/imgkit.h"

PreviewFrame::PreviewFrame(QWidget* parent, const QString& name, QPoint topLeft, int side)
    : QFrame(parent), topLeft_(topLeft), side_(side)
{
    setObjectName(name);
    // One pixel of frame on each side, outside the square, so a full-size preview stays whole.
    setGeometry(topLeft.x() - 1, topLeft.y() - 1, side + 2, side + 2);
}

void PreviewFrame::SetPreview(ImageBlock preview, const std::vector<std::uint8_t>& icc)
{
    if (preview && ImgKitSystemPalette() == 256) preview = ImgKitConvertColor(std::move(preview), 8, 1, 1, "", "");
    preview_ = std::move(preview);
    image_ = QImage();
    // Shown as the image window shows the picture: in sRGB from its profile.
    if (preview_ && CopyToImage(preview_, image_)) ShowInSrgb(image_, icc);
    update();
}

QPoint PreviewFrame::PreviewPosition() const
{
    const int w = preview_ ? preview_.Width() : side_;
    const int h = preview_ ? preview_.Height() : side_;
    return {topLeft_.x() + (side_ - w) / 2, topLeft_.y() + (side_ - h) / 2};
}

void PreviewFrame::FramePaint(QPaintEvent*)
{
    QPainter painter(this);
    if (!image_.isNull()) painter.drawImage(PreviewPosition() - topLeft_ + QPoint(1, 1), image_);
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void PreviewFrame::FrameMouseDown(QMouseEvent* event)
{
    // Any button picks, as a press on the frame does in the other windows.
    event->accept();
    Q_EMIT Pressed();
}

ImageBlock FitPreviewToFrame(const ImageBlock& preview, int side)
{
    ImageBlock copy = ImgKitCopy(preview, "", "");
    if (!copy) return copy;
    const int w = copy.Width();
    const int h = copy.Height();
    if (w <= side && h <= side) return copy;
    int fitW = side, fitH = side;
    if (h < w) fitH = std::max(1, h * side / w);
    else fitW = std::max(1, w * side / h);
    return ImgKitImageSize(std::move(copy), "", "", fitW, fitH);
}
