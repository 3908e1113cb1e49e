// The main window's undo, zoom, preview-area, window-arrangement and help commands.

#include "app/TMainForm.h"

#include <QAction>
#include <QDesktopServices>
#include <QMdiArea>
#include <QUrl>

#include "app/TAboutBox.h"
#include "app/TMDIChild.h"
#include "app/ToolForm.h"
#include "app/command_state.h"
#include "app/data_folder.h"
#include "app/zoom_table.h"
#include "browser/fullscreen_commands.h"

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

void TMainForm::DispClick(int step)
{
    TMDIChild* child = ActiveChild();
    if (!child || step < 0 || step >= kZoomSteps) return;
    QAction* item = actions_.value(QString::fromLatin1(ZoomItemName(step)));
    if (child->zoomStep == step && item->isChecked()) return;
    child->zoomStep = step;
    if (!child->isMaximized() && !child->isMinimized()) child->SetClientSize(child->DisplaySize());
    child->ApplyZoomLayout();
    item->setChecked(true);
}

void TMainForm::sbZoomInClick()
{
    TMDIChild* child = ActiveChild();
    if (!child || child->zoomStep <= 0) return;
    PanelDisabledScope busy(this);
    DispClick(child->zoomStep - 1);
    child->RefreshImageInfo();
    FitImageWindow(child);
}

void TMainForm::sbZoomOutClick()
{
    TMDIChild* child = ActiveChild();
    if (!child || child->zoomStep >= kZoomSteps - 1) return;
    PanelDisabledScope busy(this);
    DispClick(child->zoomStep + 1);
    child->RefreshImageInfo();
    FitImageWindow(child);
}

void TMainForm::sbFullClick()
{
    fullscreen_commands::sbFullClick(*this);
}

void TMainForm::mSambNailClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    child->SetAreaMode(false);
    actions_.value(QStringLiteral("mSambNail"))->setChecked(true);
    child->RebuildPreviewImage();
}

void TMainForm::mAreaClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    child->SetAreaMode(true);
    actions_.value(QStringLiteral("mArea"))->setChecked(true);
    // The marker stands where the area origin was last placed; read it back in picture pixels.
    child->areaLeft = DisplayToPicture(child->MarkerPosition().x(), child->zoomStep);
    child->areaTop = DisplayToPicture(child->MarkerPosition().y(), child->zoomStep);
    child->RebuildPreviewImage();
}

void TMainForm::bPreviewAreaClick()
{
    if (actions_.value(QStringLiteral("mArea"))->isChecked()) mSambNailClick();
    else mAreaClick();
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
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(DataFolder()) + QStringLiteral("index.html")));
}

void TMainForm::mBrowseClick()
{
    // The image browser window comes with its own tool.
}
