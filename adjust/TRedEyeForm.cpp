/*
 * Lets the user drag a rectangle on a reduced copy of the picture and corrects the red inside it.
 * The area keeps the rectangle in picture pixels and converts to its own scale only for drawing
 * and for the corrected copy used by the comparison. Each mouse step updates the rectangle,
 * recomputes that copy, repaints and then signals the window, which enables OK and refreshes the
 * comparison. OK applies the rectangle to the full picture, so the reduced copy never flows back
 * into it.
 */
#include "adjust/TRedEyeForm.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/TMDIChild.h"

namespace {

constexpr int kAreaSide = 360;

// A 24-bit picture as a Qt image (rows top first, blue-green-red pixels).
QImage ImageOf(const ImageBlock& picture)
{
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB888);
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* row = picture.PictureRow(y);
        // Rows are fetched one by one because QImage pads them to a multiple of 4 bytes: 5 pixels
        // need 15 bytes but take 16.
        uchar* out = image.scanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    return image;
}

// The reverse, for the corrected preview.
ImageBlock BlockOf(const QImage& image)
{
    // Scaling may hand back another pixel format, and the loop below relies on exactly 3 bytes a
    // pixel.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    ImageBlock block = NewDib(rgb.width(), rgb.height(), 24, 0);
    if (!block) return block;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* in = rgb.constScanLine(y);
        std::uint8_t* row = block.PictureRow(y);
        for (int x = 0; x < rgb.width(); ++x) {
            row[3 * x] = in[3 * x + 2];
            row[3 * x + 1] = in[3 * x + 1];
            row[3 * x + 2] = in[3 * x];
        }
    }
    return block;
}

} // namespace

RedEyeArea::RedEyeArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Area"));
    setCursor(Qt::CrossCursor);
}

void RedEyeArea::SetPicture(const ImageBlock& picture, int side)
{
    pictureWidth_ = picture.Width();
    pictureHeight_ = picture.Height();
    selected_ = dragging_ = false;
    // The byte loops in ImageOf assume 24 bits. With any other picture shown_ stays null, which
    // HasPicture reports and which makes mouse presses do nothing.
    if (!picture || picture.BitCount() != 24) {
        shown_ = QImage();
        return;
    }
    // Capped at 1, so a small picture is not enlarged. With side 360, 3000 x 2000 gives 0.12 and
    // an area of 360 x 240; 4000 x 3 gives 0.09, where the height would round to 0 and is held at
    // 1.
    scale_ = std::min(1.0, static_cast<double>(side) / std::max(pictureWidth_, pictureHeight_));
    const int w = std::max(1, static_cast<int>(std::lround(pictureWidth_ * scale_)));
    const int h = std::max(1, static_cast<int>(std::lround(pictureHeight_ * scale_)));
    shown_ = ImageOf(picture).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    corrected_ = shown_;
    // The widget is exactly as large as the image, so mouse positions need no offset before
    // PicturePoint scales them.
    setFixedSize(w, h);
    update();
}

QPoint RedEyeArea::PicturePoint(QPoint areaPoint) const
{
    const int x = static_cast<int>(std::floor(areaPoint.x() / scale_));
    const int y = static_cast<int>(std::floor(areaPoint.y() / scale_));
    // A drag can leave the widget, so both ends are clamped: at scale 0.12 and width 3000, x = -5
    // becomes 0 and x = 360 becomes 2999 rather than 3000. The inner max keeps the upper bound
    // from falling below 0, which std::clamp does not allow.
    return {std::clamp(x, 0, std::max(0, pictureWidth_ - 1)), std::clamp(y, 0, std::max(0, pictureHeight_ - 1))};
}

QPoint RedEyeArea::AreaPoint(QPoint picturePoint) const
{
    return {static_cast<int>(std::lround(picturePoint.x() * scale_)),
            static_cast<int>(std::lround(picturePoint.y() * scale_))};
}

RedEyeRect RedEyeArea::Selection() const
{
    if (!selected_) return {};
    // The corners may come in either order and both belong to the rectangle: anchor 100 and corner
    // 60 give x 60 and width 41. A click without a drag is therefore 1 x 1, not empty.
    const int x0 = std::min(anchor_.x(), corner_.x()), x1 = std::max(anchor_.x(), corner_.x());
    const int y0 = std::min(anchor_.y(), corner_.y()), y1 = std::max(anchor_.y(), corner_.y());
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void RedEyeArea::Correct()
{
    // Starts again from the uncorrected copy, so nothing of an earlier rectangle remains; if a
    // later step fails, the two images are simply equal.
    corrected_ = shown_;
    const RedEyeRect r = Selection();
    if (shown_.isNull() || r.width <= 0) return;
    // The rectangle at the area's scale, at least a pixel, so a small one still shows its effect.
    const QPoint from = AreaPoint({r.x, r.y}), to = AreaPoint({r.x + r.width, r.y + r.height});
    // At scale 0.12, x 1000 with width 3 runs from 120 to 120 after rounding, hence the minimum of
    // 1.
    const RedEyeRect scaled{from.x(), from.y(), std::max(1, to.x() - from.x()), std::max(1, to.y() - from.y())};
    ImageBlock block = BlockOf(shown_);
    if (block && CorrectRedEye(block, scaled)) corrected_ = ImageOf(block);
}

QImage RedEyeArea::Drawn(bool corrected) const
{
    // The outline is painted on a separate image, so it gets into neither shown_ nor corrected_.
    QImage drawn = (corrected ? corrected_ : shown_).convertToFormat(QImage::Format_RGB32);
    if (!selected_ || drawn.isNull()) return drawn;
    const RedEyeRect r = Selection();
    const QPoint from = AreaPoint({r.x, r.y}), to = AreaPoint({r.x + r.width, r.y + r.height});
    QPainter painter(&drawn);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(from, to - QPoint(1, 1)));
    return drawn;
}

void RedEyeArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Drawn(false));
}

void RedEyeArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || shown_.isNull()) return;
    anchor_ = corner_ = PicturePoint(event->position().toPoint());
    dragging_ = selected_ = true;
    // Comes before the signal, because the window's handler refreshes the comparison, whose right
    // side is drawn from corrected_.
    Correct();
    update();
    Q_EMIT SelectionChanged();
}

void RedEyeArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) return;
    corner_ = PicturePoint(event->position().toPoint());
    Correct();
    update();
    Q_EMIT SelectionChanged();
}

void RedEyeArea::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during the drag does not end it.
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    corner_ = PicturePoint(event->position().toPoint());
    dragging_ = false;
    Correct();
    update();
    Q_EMIT SelectionChanged();
}

TRedEyeForm::TRedEyeForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("RedEyeForm"));
    setWindowTitle(tr("赤目補正"));
    SetUsesPreview(false);
    Label1 = new QLabel(tr("目の周りをドラッグして範囲を囲んでください"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, kAreaSide, 20);
    Area = new RedEyeArea(this);
    Area->move(8, 32);
    CreateOkCancel();
    bOK->setEnabled(false);
    connect(Area, &RedEyeArea::SelectionChanged, this, [this] {
        bOK->setEnabled(Area->Selection().width > 0);
        PlaceComparison();
    });
}

void TRedEyeForm::Setup(TMDIChild* child)
{
    setupDone_ = false;
    ToolForm::Setup(child);
    if (child) Area->SetPicture(child->picture, kAreaSide);
    // SetPicture clears the selection without emitting SelectionChanged, so the button is disabled
    // by hand.
    bOK->setEnabled(false);
    // Depends on the area's new height, so SetPicture must come first. A height of 240 puts the
    // buttons at 280 and makes the window 316 high.
    const int bottom = 32 + std::max(Area->height(), 40) + 8;
    bOK->setGeometry(8 + kAreaSide - 168, bottom, 76, 28);
    bCancel->setGeometry(8 + kAreaSide - 84, bottom, 84, 28);
    setFixedSize(kAreaSide + 16, bottom + 36);
    SetUpComparison(QRect(8, bottom + 3, 8 + kAreaSide - 168 - 16, 22));
    PlaceComparison();
    setupDone_ = true;
}

QRect TRedEyeForm::ComparedRect() const
{
    return Area->HasPicture() ? Area->geometry() : QRect();
}

void TRedEyeForm::bOKClick()
{
    const RedEyeRect rect = Area->Selection();
    // The rectangle is already in picture pixels and needs no scaling here; width 0 means none was
    // drawn.
    if (rect.width <= 0) return;
    ApplyOptions options;
    options.openWait = false; // one quick pass over a small rectangle
    ApplyKit([rect](ImageBlock& picture, Progress&) { return CorrectRedEye(picture, rect); }, options);
}
