#include "adjust/colour_commands.h"

#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QProgressBar>

#include "adjust/TCIncForm.h"
#include "adjust/TDitherForm.h"
#include "adjust/TMozicForm.h"
#include "adjust/TRotateForm.h"
#include "adjust/colour_depth.h"
#include "adjust/one_step.h"
#include "app/PictureButton.h"
#include "app/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/TfWaitMess.h"
#include "imagekit/imgkit.h"

namespace colour_commands {

namespace {

void BringToFront(TMainForm& main)
{
    main.raise();
    main.activateWindow();
}

// After an edit made here rather than through a tool window: size, depth, display and preview.
void RefreshImageWindow(TMainForm& main, TMDIChild* child)
{
    child->RefreshImageInfo();
    child->RefreshDisplay();
    child->RebuildPreviewImage();
    child->update();
    main.UpdateMenuItems();
}

int QuickRotationCode(const TMainForm& main, const QObject* sender)
{
    if (!sender) return -1;
    for (const QuickRotation& r : QuickRotations()) {
        const QString name = QString::fromLatin1(r.name.data(), static_cast<qsizetype>(r.name.size()));
        const QObject* tool = main.ToolButton(name);
        const QObject* panel = main.PanelButton(name);
        const QObject* action = main.Action(name);
        if (sender == tool || sender == panel || sender == action) return r.code;
    }
    return -1;
}

// The sepia job shows its own bar of 130 steps; inside an outer job the bar is left to that job.
void SetWaitPosition(TfWaitMess* wait, bool ours, int position)
{
    if (!ours || !wait) return;
    wait->ProgressBar->setValue(position);
    wait->Advance(0); // repaint
}

// The sepia job's bar follows the kit's steps on from the position the command reached.
class SepiaBar : public Progress {
public:
    SepiaBar(TfWaitMess* wait, bool ours, int position) : wait_(wait), ours_(ours), position_(position) {}
    void Step(int count) override
    {
        position_ += count;
        SetWaitPosition(wait_, ours_, position_);
    }

private:
    TfWaitMess* wait_;
    bool ours_;
    int position_;
};

// The direct effects: an undo snapshot, the kit's work in place, the window refreshed.
template <class Effect>
void RunDirectEffect(TMainForm& main, bool (*accepted)(int, bool), Effect effect)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture || !accepted(child->bitDepth, child->gray)) return;
    child->TakeUndoSnapshot();
    effect(child->picture);
    RefreshImageWindow(main, child);
    BringToFront(main);
}

} // namespace

void mRotateClick(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    PanelDisabledScope busy(&main);
    if (RunToolWindow<TRotateForm>(&main, child) == QDialog::Accepted) main.FitImageWindow(child);
    main.UpdateMenuItems();
    BringToFront(main);
}

void tb01Click(TMainForm& main, QObject* sender)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    const int code = QuickRotationCode(main, sender);
    if (code < 0) return;
    PanelDisabledScope busy(&main);
    RunQuickAction<TRotateForm>(&main, child, [code](TRotateForm& form) { form.RadioGroup->SetItemIndex(code); });
    child->RefreshImageInfo();
    main.FitImageWindow(child);
}

void mDitherClick(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    PanelDisabledScope busy(&main);
    RunToolWindow<TDitherForm>(&main, child);
    main.UpdateMenuItems();
    BringToFront(main);
}

void tb15Click(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || child->bitDepth < 16) return;
    PanelDisabledScope busy(&main);
    RunQuickAction<TDitherForm>(&main, child, [](TDitherForm& form) {
        form.RadioGroup1->SetItemIndex(0); // ２５６色
        form.RadioGroup2->SetItemIndex(0); // 誤差拡散法
        form.RadioGroup3->SetItemIndex(1); // 固定(Windows標準色)
    });
    main.UpdateMenuItems();
}

void mIncColorClick(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    PanelDisabledScope busy(&main);
    RunToolWindow<TCIncForm>(&main, child);
    main.UpdateMenuItems();
    BringToFront(main);
}

void tb14Click(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    // Already full colour: no conversion and no undo step for the callers that ask first.
    if (!child || child->bitDepth == 24) return;
    PanelDisabledScope busy(&main);
    RunQuickAction<TCIncForm>(&main, child, [](TCIncForm& form) { form.RadioGroup1->SetItemIndex(0); });
    main.UpdateMenuItems();
}

void mGrayClick(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture || !GrayscaleAccepted(child->bitDepth, child->gray)) return;
    PanelDisabledScope busy(&main);
    child->TakeUndoSnapshot();
    child->picture = ImgKitSetGray(std::move(child->picture), "Kumirona", "ｸﾞﾚｰｽｹｰﾙ化");
    RefreshImageWindow(main, child);
}

void mSepiaClick(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    PanelDisabledScope busy(&main);
    TfWaitMess* waitWindow = main.WaitMessage();
    const bool ours = waitWindow && !waitWindow->isVisible();
    WaitForApply wait(waitWindow, QStringLiteral("画像処理実行中"), kSepiaSteps, false);
    const auto toFullColour = [&](bool takeUndo) {
        TCIncForm form(&main);
        form.Setup(child);
        form.RadioGroup1->SetItemIndex(0); // １６７０万色
        if (takeUndo)
            form.bOKClick(); // the command's one undo snapshot
        else
            form.ApplyWithoutUndo();
        return child->bitDepth == 24;
    };
    // The kit calls get no texts: the wait message is already showing this job.
    if (!toFullColour(true)) return;
    SetWaitPosition(waitWindow, ours, 30);
    {
        SepiaBar bar(waitWindow, ours, 30);
        child->picture = SepiaTone(std::move(child->picture), bar);
    }
    child->RefreshImageInfo();
    child->RefreshDisplay();
    child->RebuildPreviewImage();
    toFullColour(false);
    SetWaitPosition(waitWindow, ours, kSepiaSteps);
    main.UpdateMenuItems();
}

void mReverseClick(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    PanelDisabledScope busy(&main);
    child->TakeUndoSnapshot();
    ImgKitColorReverse(child->picture, "Kumirona", "色反転");
    RefreshImageWindow(main, child);
}

void mMozaicClick(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !EdgeEffectAccepted(child->bitDepth, child->gray)) return;
    PanelDisabledScope busy(&main);
    RunToolWindow<TMozicForm>(&main, child);
    main.UpdateMenuItems();
    BringToFront(main);
}

void mEmbossClick(TMainForm& main)
{
    RunDirectEffect(main, EmbossAccepted,
                    [](ImageBlock& picture) { ImgKitEmboss(picture, "Kumirona", "画像処理実行中"); });
}

void mRobertsClick(TMainForm& main)
{
    RunDirectEffect(main, EdgeEffectAccepted,
                    [](ImageBlock& picture) { ImgKitFilter(picture, "Kumirona", "画像処理実行中", 3); });
}

void mLapratianClick(TMainForm& main)
{
    RunDirectEffect(main, EdgeEffectAccepted,
                    [](ImageBlock& picture) { ImgKitFilter(picture, "Kumirona", "画像処理実行中", 4); });
}

} // namespace colour_commands
