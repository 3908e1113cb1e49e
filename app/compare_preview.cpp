#include "app/compare_preview.h"

#include <algorithm>
#include <cmath>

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
        event->ignore();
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
    switch (drag_) {
    case Drag::Divider:
        if (width() > 0) SetDividerFraction(double(at.x()) / width());
        break;
    case Drag::Area:
        // The picture follows the mouse, as when it is dragged in the image window.
        form_->MoveArea(originAtPress_ - (event->globalPosition().toPoint() - pressAt_));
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
    if (event->button() == Qt::LeftButton) drag_ = Drag::None;
}

void ComparePreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    const TMDIChild* child = form_->ImageWindow();
    if (event->button() != Qt::LeftButton || !child || !child->AreaMode() || !form_->FollowsArea()) return;
    if (NearDivider(event->position().toPoint().x())) return;
    drag_ = Drag::None;
    form_->ShowWholePicture();
}
