#include "app/compare_preview.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include "app/TMDIChild.h"
#include "app/ToolForm.h"

namespace {

constexpr int kGrip = 5; // how near the divider a press takes it

} // namespace

ComparePreview::ComparePreview(ToolForm* form) : QWidget(form), form_(form)
{
    setObjectName(QStringLiteral("ComparePreview"));
    setMouseTracking(true);
}

void ComparePreview::SetDividerFraction(double fraction)
{
    fraction_ = std::clamp(fraction, 0.0, 1.0);
    update();
}

int ComparePreview::DividerX() const
{
    return std::clamp(static_cast<int>(std::lround(fraction_ * width())), 0, width());
}

bool ComparePreview::NearDivider(int x) const
{
    return form_->Comparing() && std::abs(x - DividerX()) <= kGrip;
}

QWidget* ComparePreview::Beneath(QPoint at)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* under = form_->childAt(mapTo(form_, at));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return under;
}

bool ComparePreview::PassOn(QMouseEvent* event, QWidget* target)
{
    if (!target) return false;
    const QPointF at = target->mapFromGlobal(event->globalPosition());
    // A double click reaches the widget beneath as the press it is, for the filters that watch presses.
    const QEvent::Type type = event->type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : event->type();
    QMouseEvent copy(type, at, event->scenePosition(), event->globalPosition(), event->button(), event->buttons(),
                     event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(target, &copy);
    return true;
}

void ComparePreview::leaveEvent(QEvent*)
{
    unsetCursor();
}

void ComparePreview::FormPaint(QPaintEvent*)
{
    if (!form_->Comparing()) return; // the window paints its preview itself
    const QImage before = form_->ComparedBefore();
    const QImage after = form_->ComparedAfter();
    QPainter painter(this);
    const int x = DividerX();
    if (!before.isNull()) painter.drawImage(QPoint(0, 0), before, QRect(0, 0, x, height()));
    if (!after.isNull()) painter.drawImage(QPoint(x, 0), after, QRect(x, 0, width() - x, height()));
    painter.fillRect(x - 1, 0, 3, height(), QColor(0, 0, 0, 150));
    painter.fillRect(x, 0, 1, height(), Qt::white);
}

void ComparePreview::PreviewMouseDown(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    TMDIChild* child = form_->ImageWindow();
    const bool divider = NearDivider(at.x());
    // A press this preview has no use for goes on to the window, as if nothing lay over it.
    if (event->button() != Qt::LeftButton || (!divider && (!child || !form_->FollowsArea()))) {
        passedTo_ = Beneath(at);
        if (!PassOn(event, passedTo_)) event->ignore();
        return;
    }
    event->accept();
    if (divider) {
        drag_ = Drag::Divider;
        return;
    }
    if (!child->AreaMode() && width() > 0 && height() > 0) {
        // A point of the thumbnail: the area around it at the picture's own size.
        form_->ShowAreaAround(QPoint(at.x() * child->pictureWidth / width(), at.y() * child->pictureHeight / height()));
    }
    drag_ = Drag::Area;
    pressAt_ = event->globalPosition().toPoint(); // the preview moves when it leaves the thumbnail
    originAtPress_ = QPoint(child->areaLeft, child->areaTop);
}

void ComparePreview::PreviewMouseMove(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (drag_ == Drag::None && (passedTo_ || !NearDivider(at.x())) && !(form_->ImageWindow() && form_->FollowsArea())) {
        // The preview's own use of the mouse: its hover and its drags, with its cursor.
        QWidget* target = passedTo_ ? passedTo_.data() : Beneath(at);
        if (target && !passedTo_) setCursor(target->cursor());
        if (PassOn(event, target)) return;
    }
    switch (drag_) {
    case Drag::Divider:
        if (width() > 0) SetDividerFraction(double(at.x()) / width());
        break;
    case Drag::Area:
        // The picture follows the mouse, as when it is dragged in the image window.
        // A window's own smaller square shows the area reduced: the mouse moves it in proportion.
        if (const TMDIChild* child = form_->ImageWindow(); child && width() > 0) {
            const QPoint moved = event->globalPosition().toPoint() - pressAt_;
            const int scale = std::max(child->previewWidth, 1);
            form_->MoveArea(originAtPress_ - QPoint(moved.x() * scale / width(), moved.y() * scale / width()));
        }
        break;
    case Drag::None: {
        const TMDIChild* child = form_->ImageWindow();
        if (NearDivider(at.x())) setCursor(Qt::SplitHCursor);
        else if (child && form_->FollowsArea()) setCursor(child->AreaMode() ? Qt::SizeAllCursor : Qt::CrossCursor);
        else unsetCursor();
        break;
    }
    }
}

void ComparePreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (QWidget* target = passedTo_) {
        if (event->buttons() == Qt::NoButton) passedTo_ = nullptr;
        PassOn(event, target);
        return;
    }
    if (event->button() == Qt::LeftButton) drag_ = Drag::None;
}

void ComparePreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    const TMDIChild* child = form_->ImageWindow();
    if (!child || !form_->FollowsArea()) {
        PreviewMouseDown(event); // the second press of a double click, for the widget beneath
        return;
    }
    if (event->button() != Qt::LeftButton || !child->AreaMode()) return;
    if (NearDivider(event->position().toPoint().x())) return;
    drag_ = Drag::None;
    form_->ShowWholePicture();
}
