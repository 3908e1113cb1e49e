#include "app/SidePanel.h"

#include <algorithm>

#include <QMainWindow>

SidePanel::SidePanel(QMainWindow& frame, const QString& name, const QString& title)
    : QDockWidget(title, &frame), frame_(frame)
{
    setObjectName(name);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    frame.addDockWidget(Qt::RightDockWidgetArea, this);
}

void SidePanel::FollowScreen(bool normal)
{
    // Only the normal screen takes docks; elsewhere the panel floats and cannot be docked (no
    // dock button, no areas to drop it on).
    setAllowedAreas(normal ? Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea : Qt::NoDockWidgetArea);
    if (normal != !isFloating()) setFloating(!normal);
    setFeatures(normal ? features() | QDockWidget::DockWidgetFloatable
                       : features() & ~QDockWidget::DockWidgetFloatable);
    if (!normal && !placed_) {
        const QRect area = frame_.geometry();
        resize(std::max(width(), 220), std::min(area.height() * 2 / 3, 480));
        move(area.right() - width() - 24, area.top() + 80);
        placed_ = true;
    }
}

void SidePanel::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    Refresh();
    Q_EMIT ShownChanged(!isHidden());
}

void SidePanel::hideEvent(QHideEvent* event)
{
    QDockWidget::hideEvent(event);
    // Hidden with the frame (minimised, closing) is not closed by the user.
    Q_EMIT ShownChanged(!isHidden());
}
