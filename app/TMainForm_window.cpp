// The main window's undo, zoom, preview-area, window-arrangement and help commands.

#include "app/TMainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <algorithm>

#include "widgets/PictureButton.h"
#include "app/TAboutBox.h"
#include "app/TMDIChild.h"
#include "app/ToolForm.h"
#include "services/command_state.h"
#include "app/help_opener.h"
#include "services/zoom_table.h"

// Takes back one editing step. With an empty history the picture stays as it is, but menu, image
// information and window size are still brought up to date.
void TMainForm::Undo1Click()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    PanelDisabledScope busy(this);
    if (child->UndoCount() != 0) child->UndoLast();
    UpdateMenuItems();
    child->RefreshImageInfo();
    FitImageWindow(child);
}

// The mirror of Undo1Click on the redo history, with the same refresh afterwards.
void TMainForm::RedoClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    PanelDisabledScope busy(this);
    if (child->RedoCount() != 0) child->RedoLast();
    UpdateMenuItems();
    child->RefreshImageInfo();
    FitImageWindow(child);
}

void TMainForm::mClearUndoClick()
{
    if (TMDIChild* child = ActiveChild()) {
        child->ClearUndo();
        UpdateMenuItems();
    }
}

// Client size a window can have at its present position without reaching past the area. In an area
// of 1000 × 700, a window at (20, 10) with a frame of 8 × 30 gets 1000 - 20 - 4 - 8 = 968 by 700 -
// 10 - 4 - 30 = 656. A negative position counts as 0.
QSize TMainForm::FitRoom(TMDIChild* child) const
{
    // A maximised window already fills the area, so its present client size is the room.
    if (child->isMaximized()) return child->widget()->size();
    const QSize frame = child->size() - child->widget()->size();
    const QSize area = MDIClient->viewport()->size();
    // What FitImageWindow leaves a window at its place: up to 4 pixels from the area's edges.
    return {area.width() - std::max(0, child->x()) - 4 - frame.width(),
            area.height() - std::max(0, child->y()) - 4 - frame.height()};
}

ZoomScale TMainForm::FitOf(TMDIChild* child) const
{
    // The room counted in device pixels, so that the fit's scale reads like the steps'.
    const QSize room = FitRoom(child);
    const ZoomScale ratio = child->DeviceRatio();
    return FitScale(child->pictureWidth, child->pictureHeight, ScaledLength(room.width(), ratio),
                    ScaledLength(room.height(), ratio));
}

void TMainForm::SetZoom(TMDIChild* child, int step)
{
    const QPoint centre = child->ViewCentre();
    if (step == kFitStep) {
        child->fitScale = FitOf(child);
    }
    child->zoomStep = step;
    if (!child->isMaximized() && !child->isMinimized()) child->SetClientSize(child->DisplaySize());
    child->ApplyZoomLayout();
    child->CentreOn(centre);
    if (step == kFitStep) {
        // Beyond the seven steps no Disp item is checked.
        if (QAction* checked = zoomGroup_->checkedAction()) {
            zoomGroup_->setExclusive(false);
            checked->setChecked(false);
            zoomGroup_->setExclusive(true);
        }
    } else if (QAction* item = actions_.value(QString::fromLatin1(ZoomItemName(step)))) {
        item->setChecked(true);
    }
}

void TMainForm::DispClick(int step)
{
    TMDIChild* child = ActiveChild();
    if (!child || step < 0 || step >= kZoomSteps) return;
    QAction* item = actions_.value(QString::fromLatin1(ZoomItemName(step)));
    // Triggering an item that is already checked leaves it checked, so a click on the current step
    // ends here.
    if (child->zoomStep == step && item->isChecked()) return;
    const QPoint centre = child->ViewCentre();
    SetZoom(child, step);
    // Kept inside the window area like the zoom buttons do, so the view's centre stays in sight.
    FitImageWindow(child);
    // FitImageWindow may have changed the window's size after SetZoom centred the view, so it is
    // centred once more.
    child->CentreOn(centre);
    UpdateMenuItems();
}

namespace {

// From the fit step the zoom goes on to the nearest step beyond its scale: the smallest larger
// one (in) or the largest smaller one (out); -1 when there is none. A photo opened fitted may sit
// anywhere between 25 % and 100 %.
int StepBeyondFit(ZoomScale fit, bool in)
{
    if (in) {
        for (int s = kZoomSteps - 1; s >= 0; --s)
            if (ScaleBelow(fit, StepScale(s))) return s;
    } else {
        for (int s = 0; s < kZoomSteps; ++s)
            if (ScaleBelow(StepScale(s), fit)) return s;
    }
    return -1;
}

} // namespace

void TMainForm::sbZoomInClick()
{
    TMDIChild* child = ActiveChild();
    if (!child || child->zoomStep <= 0) return;
    const int step = child->zoomStep == kFitStep ? StepBeyondFit(child->fitScale, true) : child->zoomStep - 1;
    if (step < 0) return;
    PanelDisabledScope busy(this);
    const QPoint centre = child->ViewCentre();
    SetZoom(child, step);
    child->RefreshImageInfo();
    FitImageWindow(child);
    child->CentreOn(centre);
    UpdateMenuItems();
}

void TMainForm::sbZoomOutClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    int step = child->zoomStep == kFitStep ? StepBeyondFit(child->fitScale, false) : child->zoomStep + 1;
    if (step < 0) return;
    if (step == kFitStep) {
        // Past 25 % only for a picture that 25 % cannot show whole.
        const ZoomScale fit = FitOf(child);
        if (!ScaleBelow(fit, StepScale(kZoomSteps - 1))) return;
    }
    PanelDisabledScope busy(this);
    const QPoint centre = child->ViewCentre();
    SetZoom(child, step);
    child->RefreshImageInfo();
    FitImageWindow(child);
    child->CentreOn(centre);
    UpdateMenuItems();
}

void TMainForm::ZoomToFitClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    PanelDisabledScope busy(this);
    const ZoomScale fit = FitOf(child);
    // The largest step up to 100 % that shows the whole picture; the fit step when none does.
    int step = kFitStep;
    for (int s = kDefaultZoomStep; s < kZoomSteps; ++s) {
        if (!ScaleBelow(fit, StepScale(s))) {
            step = s;
            break;
        }
    }
    SetZoom(child, step);
    child->RefreshImageInfo();
    FitImageWindow(child);
    UpdateMenuItems();
}

void TMainForm::mSambNailClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    child->SetAreaMode(false);
    // Set explicitly because bPreviewAreaClick calls this too, and then no menu item was clicked
    // to move the mark.
    actions_.value(QStringLiteral("mSambNail"))->setChecked(true);
    child->RebuildPreviewImage();
}

void TMainForm::mAreaClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    child->SetAreaMode(true);
    actions_.value(QStringLiteral("mArea"))->setChecked(true);
    // The origin is kept in picture pixels (the marker is drawn from it): read back from the
    // marker's display place it would lose a pixel at every toggle at 33 %, 75 % or 150 %.
    child->ApplyZoomLayout();
    child->RebuildPreviewImage();
}

void TMainForm::bPreviewAreaClick()
{
    // The menu's check mark is the toggle's only state, so the button and the two menu items stay
    // in step.
    if (actions_.value(QStringLiteral("mArea"))->isChecked()) mSambNailClick();
    else mAreaClick();
}

// Picks the window to activate when one is closing: the most recently used of those that remain.
// With none left it does nothing.
void TMainForm::ActivateBefore(TMDIChild* closing)
{
    QMdiSubWindow* current = MDIClient->currentSubWindow();
    // Another window is already current, so that choice is left alone.
    if (current && current != closing) return;
    // This order ends with the window activated last, hence the walk from the back.
    const QList<QMdiSubWindow*> used = MDIClient->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = used.rbegin(); it != used.rend(); ++it) {
        auto* child = qobject_cast<TMDIChild*>(*it);
        // Windows that are themselves closing are passed over, or activation would go to one about
        // to vanish.
        if (child && child != closing && !child->Closing()) {
            MDIClient->setActiveSubWindow(child);
            child->setFocus();
            return;
        }
    }
}

void TMainForm::BuildPanelInfo()
{
    PanelInfo = new QLabel(Panel4);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setAlignment(Qt::AlignCenter);
    PanelInfo->setMinimumHeight(2 * PanelInfo->fontMetrics().height() + 4);
    PanelInfo->setContentsMargins(2, 2, 2, 4);
    if (auto* column = qobject_cast<QBoxLayout*>(Panel4->layout())) column->addWidget(PanelInfo);
    StatusInfo = new QLabel(StatusBar);
    StatusInfo->setObjectName(QStringLiteral("StatusInfo"));
    StatusBar->addPermanentWidget(StatusInfo);
}

void TMainForm::RefreshPanelInfo(TMDIChild* child)
{
    QString text;
    bool modified = false;
    if (child) {
        const int percent = ScalePercent(child->ShownScale());
        text = child->zoomStep == kFitStep ? tr("表示 %1%（全体）").arg(percent) : tr("表示 %1%").arg(percent);
        text += QStringLiteral("　%1 × %2").arg(child->pictureWidth).arg(child->pictureHeight);
        modified = child->Modified();
        if (child->zoomStep == kFitStep) {
            if (QAction* checked = zoomGroup_->checkedAction()) {
                zoomGroup_->setExclusive(false);
                checked->setChecked(false);
                zoomGroup_->setExclusive(true);
            }
        }
    }
    const QString changed = modified ? tr("変更あり") : QString();
    // The panel is narrow: the mark of changes on a line of its own.
    if (PanelInfo) PanelInfo->setText(child ? text + QLatin1Char('\n') + changed : QString());
    if (StatusInfo) StatusInfo->setText(modified ? text + QStringLiteral("　") + changed : text);
    // Undo and redo look as live as what they would do.
    if (PictureButton* undo = panelButtons_.value(QStringLiteral("Image28")))
        undo->SetLive(child && child->UndoCount() > 0);
    if (PictureButton* redo = panelButtons_.value(QStringLiteral("Image38")))
        redo->SetLive(child && child->RedoCount() > 0);
    for (TMDIChild* c : Children()) c->RefreshTitle();
}

void TMainForm::WindowCascadeItemClick()
{
    MDIClient->cascadeSubWindows();
}

void TMainForm::WindowTileItemClick()
{
    MDIClient->tileSubWindows();
}

void TMainForm::WindowArrangeItemClick()
{
    // Minimised windows in a row along the bottom edge.
    int x = 0;
    for (TMDIChild* child : Children()) {
        if (!child->isMinimized()) continue;
        // Each minimised window starts where the previous one ended: with widths of 160 they stand
        // at x = 0, 160 and 320. Windows that are not minimised take no space in the row.
        child->move(x, MDIClient->viewport()->height() - child->height());
        x += child->width();
    }
}

void TMainForm::WindowMinimizeItemClick()
{
    const QList<TMDIChild*> children = Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->showMinimized();
}

void TMainForm::SpeedButton16Click()
{
    MDIClient->activateNextSubWindow();
}

void TMainForm::SpeedButton17Click()
{
    MDIClient->activatePreviousSubWindow();
}

void TMainForm::HelpAboutItemClick()
{
    ShowModal(*AboutBox);
}

void TMainForm::mHelpClick()
{
    OpenHelp(this, 0);
}
