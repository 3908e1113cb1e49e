/*
 * Paints a fixed-size button by hand and turns mouse presses into signals. The mouse handlers and
 * SetLive only change live_ and pressed_ and ask for a repaint; FormPaint reads both to choose the
 * look. A left click needs a press and a release on the button, while a right press is reported at
 * once.
 */
#include "widgets/PictureButton.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kIconSide = 36;
constexpr int kLabelHeight = 13;
} // namespace

PictureButton::PictureButton(const QString& name, const QString& label, const QString& hint, const QString& iconFile,
                             QWidget* parent)
    : QWidget(parent), label_(label)
{
    setObjectName(name);
    setToolTip(hint);
    setStatusTip(hint);
    setCursor(Qt::PointingHandCursor);
    // A missing file leaves icon_ null, which FormPaint takes as the sign to draw its substitute.
    if (QFileInfo::exists(iconFile)) icon_ = QIcon(iconFile);
    setFixedSize(sizeHint());
}

QSize PictureButton::sizeHint() const
{
    // Three abreast beside the panel's scroll bar.
    return {60, kIconSide + kLabelHeight + 4};
}

void PictureButton::SetLive(bool live)
{
    if (live_ == live) return;
    live_ = live;
    // Going dead also drops a press in progress, so the release that follows does not click.
    pressed_ = pressed_ && live;
    update();
}

void PictureButton::FormPaint(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect iconRect((width() - kIconSide) / 2, 1, kIconSide, kIconSide);
    const QIcon::Mode mode = live_ && isEnabled() ? QIcon::Normal : QIcon::Disabled;
    // While pressed, nothing is drawn in the picture's place; the label below is still painted.
    if (!pressed_) {
        if (!icon_.isNull()) {
            icon_.paint(&painter, iconRect, Qt::AlignCenter, mode);
        } else {
            // No picture installed: a plain button with the label's first characters.
            painter.setPen(QColor(0xb8, 0xc4, 0xd8));
            painter.setBrush(mode == QIcon::Normal ? QColor(Qt::white) : QColor(0xee, 0xee, 0xee));
            painter.drawRoundedRect(iconRect.adjusted(1, 1, -1, -1), 6, 6);
            painter.setPen(mode == QIcon::Normal ? QColor(0x33, 0x44, 0x66) : QColor(Qt::gray));
            painter.drawText(iconRect, Qt::AlignCenter, label_.left(2));
        }
    }
    QFont small = font();
    small.setPixelSize(10);
    // A long label ("ホワイトスポット") gets a smaller type rather than losing its ends.
    for (int size = 10; size > 7; --size) {
        small.setPixelSize(size);
        if (QFontMetrics(small).horizontalAdvance(label_) <= width()) break;
    }
    painter.setFont(small);
    painter.setPen(mode == QIcon::Normal ? QColor(0x22, 0x2a, 0x3a) : QColor(0x99, 0x99, 0x99));
    painter.drawText(QRect(0, kIconSide + 2, width(), kLabelHeight + 2), Qt::AlignHCenter | Qt::AlignTop, label_);
}

void PictureButton::ImageMouseDown(QMouseEvent* event)
{
    if (!live_ || !isEnabled()) return;
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    } else if (event->button() == Qt::RightButton) {
        Q_EMIT RightPressed(this);
    }
}

void PictureButton::ImageMouseUp(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_) return;
    // The pressed state ends before the signal goes out, so a slot already sees the button
    // released.
    pressed_ = false;
    update();
    // Releasing outside the button cancels the click. The live and enabled states are asked again
    // because they may have changed since the press.
    if (live_ && isEnabled() && rect().contains(event->position().toPoint())) Q_EMIT Clicked(this);
}
