#include "adjust/filter_commands.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "adjust/TCutForm.h"
#include "adjust/TMedianForm.h"
#include "adjust/TResizeForm.h"
#include "adjust/TSharpenForm.h"
#include "adjust/TSoftenForm.h"
#include "adjust/resize.h"
#include "app/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "imagekit/imgkit.h"

namespace filter_commands {
namespace {

// The filters work on 24-bit pixels: the main window's full-colour conversion first (a picture it
// could not convert is left alone by the filters, which take 24 bits only).
void MakeFullColour(TMainForm& main, TMDIChild& child)
{
    if (child.bitDepth != 24) main.tb14Click();
}

void Finish(TMainForm& main)
{
    main.UpdateMenuItems();
    main.raise();
    main.activateWindow();
}

// After a change of size: the preview area and the scroll position start again at the top left.
void ResetView(TMainForm& main, TMDIChild& child)
{
    child.areaLeft = 0;
    child.areaTop = 0;
    child.RefreshImageInfo();
    child.RefreshDisplay();
    child.RebuildPreviewImage();
    child.ScrollBox1->horizontalScrollBar()->setValue(0);
    child.ScrollBox1->verticalScrollBar()->setValue(0);
    main.FitImageWindow(&child);
}

// Sharpen and soften: remembered settings at once with a sender, the window without one.
template <typename Form>
void QuickOrShow(TMainForm& main, QObject* sender)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    MakeFullColour(main, *child);
    {
        PanelDisabledScope busy(&main);
        Form form(&main);
        form.Setup(child);
        if (sender) form.bOKClick();
        else form.exec();
    }
    Finish(main);
}

void Median(TMainForm& main, bool show)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || child->bitDepth < 16) return;
    MakeFullColour(main, *child);
    {
        TMedianForm form(&main);
        form.Setup(child);
        if (show) form.exec();
        else form.bOKClick();
    }
    Finish(main);
}

void Resize(TMainForm& main, int method)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    if (method != 0) {
        if (child->bitDepth < 16) return;
        MakeFullColour(main, *child);
    }
    {
        PanelDisabledScope busy(&main);
        TResizeForm form(&main);
        form.SetMethod(method);
        form.Setup(child);
        form.exec();
    }
    ResetView(main, *child);
    Finish(main);
}

void Aspect(TMainForm& main, bool to54)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    const AspectTarget target = AspectCorrection(child->pictureWidth, child->pictureHeight, child->bitDepth, to54);
    if (target.oversampling) {
        MakeFullColour(main, *child);
        TResizeForm form(&main);
        form.SetMethod(1);
        form.Setup(child);
        form.RadioGroup->SetItemIndex(1);
        form.Edit1->setText(QString::number(target.width));
        form.Edit2->setText(QString::number(target.height));
        form.bOKClick();
    } else {
        child->TakeUndoSnapshot();
        child->picture = AspectScalePlain(std::move(child->picture), target.width, target.height);
    }
    ResetView(main, *child);
    Finish(main);
}

} // namespace

void mSharpClick(TMainForm& main, QObject* sender)
{
    QuickOrShow<TSharpenForm>(main, sender);
}

void mSoftenClick(TMainForm& main, QObject* sender)
{
    QuickOrShow<TSoftenForm>(main, sender);
}

void mMedianClick(TMainForm& main)
{
    Median(main, true);
}

void tb16Click(TMainForm& main)
{
    Median(main, false);
}

void mBitBltClick(TMainForm& main)
{
    Resize(main, 0);
}

void mHQSmallClick(TMainForm& main)
{
    Resize(main, 1);
}

void mHQLargeClick(TMainForm& main)
{
    Resize(main, 2);
}

void m54Click(TMainForm& main)
{
    Aspect(main, true);
}

void m43Click(TMainForm& main)
{
    Aspect(main, false);
}

void mSmallClick(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    {
        TCutForm form(&main);
        form.Setup(child);
        form.exec();
    }
    Finish(main);
}

} // namespace filter_commands
