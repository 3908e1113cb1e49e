/*
 * Runs the rotation, depth and effect commands on the active image window. Commands with choices
 * go through RunToolCommand, which either shows the tool's form or runs it in Quick mode with the
 * radio items preset in a callback. The others work on the child's picture directly: they check
 * it, take an undo snapshot, call the kit, then tell the child that its picture changed and
 * refresh the main window. Sepia combines both ways, driving the colour increase form itself
 * around a kit call, and the orientation command rewrites the file on disk and reopens it.
 */
#include "adjust/colour_commands.h"

#include <filesystem>
#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QProgressBar>

#include "adjust/TCIncForm.h"
#include "adjust/TDitherForm.h"
#include "adjust/TMozicForm.h"
#include "adjust/TRotateForm.h"
#include "adjust/colour_depth.h"
#include "adjust/one_step.h"
#include "widgets/PictureButton.h"
#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/command_support.h"
#include "app/TfWaitMess.h"
#include "app/message_box.h"
#include "imagekit/jpeg_lossless.h"
#include "services/command_state.h"
#include "services/settings_store.h"
#include "imagekit/imgkit.h"

namespace colour_commands {

namespace {

// Finds which quick rotation was asked for by comparing the sender's address with the tool button,
// panel button and action registered under each name. Returns the rotation's code, or -1 when
// nothing matches.
int QuickRotationCode(const CommandHost& main, const QObject* sender)
{
    // Must come before the loop: a null sender would compare equal to any lookup that yields null.
    if (!sender) return -1;
    for (const QuickRotation& r : QuickRotations()) {
        // Built from pointer and length, so the name need not end in a null character.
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
    // The wait window is borrowed, not owned, and may be null; SetWaitPosition checks for that at
    // each step.
    SepiaBar(TfWaitMess* wait, bool ours, int position) : wait_(wait), ours_(ours), position_(position) {}
    void Step(int count) override
    {
        // Steps are relative and the bar takes absolute values, so they are summed: starting at
        // 30, Step(5) and Step(10) put the bar at 35 and then 45.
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
void RunDirectEffect(CommandHost& main, bool (*accepted)(int, bool), Effect effect)
{
    // The accepted test comes before the snapshot, so a refused picture gains no undo step. The
    // snapshot in turn must precede the effect, which overwrites the pixels in place.
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture || !accepted(child->bitDepth, child->gray)) return;
    child->TakeUndoSnapshot();
    effect(child->picture);
    child->PictureChanged();
    FinishCommand(main);
}

} // namespace

void mRotateClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    // The window is refitted only after an accepted dialog, as a turn may have swapped width and
    // height; a cancelled one leaves the window size alone.
    if (RunToolCommand<TRotateForm>(main, *child) == QDialog::Accepted) main.FitImageWindow(child);
}

void tb01Click(CommandHost& main, QObject* sender)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    // One handler serves several buttons, so the sender alone decides the turn. A call with an
    // unknown or null sender does nothing.
    const int code = QuickRotationCode(main, sender);
    if (code < 0) return;
    RunToolCommand<TRotateForm>(main, ToolRun::Quick, [child, code](TRotateForm& form) {
        form.Setup(child);
        // The rotation code doubles as the item index in the form's radio group, so the order of
        // those items and the codes in QuickRotations must stay in step.
        form.RadioGroup->SetItemIndex(code);
    });
    child->RefreshImageInfo();
    main.FitImageWindow(child);
}

// Turns the window's JPEG file upright on its blocks and shows it again: only an unchanged
// picture, so that nothing shown is lost by the reload.
void mApplyOrientationClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    // The file is what gets turned, not the picture in memory, so unsaved changes would vanish on
    // the reload. The caption serves as the file's path.
    if (!child || child->Modified() || !IsJpegFileName(child->Caption().toStdString())) return;
    // Copied because the path is needed again after the child has been closed.
    const QString caption = child->Caption();
    // The setting decides what happens to partial blocks at the edges, which cannot be turned
    // losslessly: nonzero trims them, zero refuses the job.
    const JpegTransformResult r =
        UprightJpegFile(std::filesystem::path(caption.toStdString()),
                        Settings().JpegLosslessTrim != 0 ? JpegPartialBlocks::Trim : JpegPartialBlocks::Refuse);
    // Tested ahead of done so that a write failure is reported as an error, not as the milder note
    // that the file was left as it is. Both exits keep the window open.
    if (r.writeFailed) {
        ShowError(main.Frame(), QCoreApplication::translate("colour_commands", "ファイルに書き込めませんでした: %1")
                                    .arg(QString::fromStdString(r.reason)));
        return;
    }
    if (!r.done) {
        ShowMessage(main.Frame(), QCoreApplication::translate("colour_commands", "ファイルはそのままです: %1")
                                      .arg(QString::fromStdString(r.reason)));
        return;
    }
    // Set before close so that closing raises no question. From here on child must not be used;
    // the reopened file gets a window of its own.
    child->closeWithoutAsking = true;
    child->close();
    main.OpenImageFile(caption);
    main.UpdateMenuItems();
}

void mDitherClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    RunToolCommand<TDitherForm>(main, *child);
}

void tb15Click(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    // Reducing to 256 colours is offered only from 16 bits up, so an 8-bit picture is left alone.
    if (!child || child->bitDepth < 16) return;
    RunToolCommand<TDitherForm>(main, ToolRun::Quick, [child](TDitherForm& form) {
        // Setup runs first, so the choices below have the last word over whatever it puts in the
        // form.
        form.Setup(child);
        form.RadioGroup1->SetItemIndex(0); // ２５６色
        form.RadioGroup2->SetItemIndex(0); // 誤差拡散法
        form.RadioGroup3->SetItemIndex(1); // 固定(Windows標準色)
    });
}

void mIncColorClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    RunToolCommand<TCIncForm>(main, *child);
}

void tb14Click(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    // Already full colour: no conversion and no undo step for the callers that ask first.
    if (!child || child->bitDepth == 24) return;
    RunToolCommand<TCIncForm>(main, ToolRun::Quick, [child](TCIncForm& form) {
        form.Setup(child);
        form.RadioGroup1->SetItemIndex(0);
    });
}

void mGrayClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture || !GrayscaleAccepted(child->bitDepth, child->gray)) return;
    // Holds the panel disabled until the function returns, on whichever path.
    PanelDisabledScope busy(&main);
    child->TakeUndoSnapshot();
    // The picture is moved into the kit and the result moved back, so child->picture holds nothing
    // usable while the call runs.
    child->picture = ImgKitSetGray(std::move(child->picture), "Kumirona", QT_TRANSLATE_NOOP("Kit", "ｸﾞﾚｰｽｹｰﾙ化"));
    child->PictureChanged();
    main.UpdateMenuItems();
}

void mSepiaClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    PanelDisabledScope busy(&main);
    TfWaitMess* waitWindow = main.WaitMessage();
    // Read before WaitForApply is created, since a window already visible at this point belongs to
    // an outer job, whose bar must not be moved.
    const bool ours = waitWindow && !waitWindow->isVisible();
    WaitForApply wait(waitWindow, QCoreApplication::translate("colour_commands", "画像処理実行中"), kSepiaSteps, false);
    // Drives the colour increase form without showing it. Success is judged by the depth the child
    // ends up with, not by a result from the form.
    const auto toFullColour = [&](bool takeUndo) {
        TCIncForm form(main.Frame());
        form.Setup(child);
        form.RadioGroup1->SetItemIndex(0); // １６７０万色
        if (takeUndo) form.bOKClick();     // the command's one undo snapshot
        else form.ApplyWithoutUndo();
        return child->bitDepth == 24;
    };
    // The kit calls get no texts: the wait message is already showing this job.
    if (!toFullColour(true)) return;
    // The first conversion counts as 30 of the bar's steps; SepiaBar carries on from the same
    // number.
    SetWaitPosition(waitWindow, ours, 30);
    {
        SepiaBar bar(waitWindow, ours, 30);
        child->picture = SepiaTone(std::move(child->picture), bar);
    }
    // Comes before the second conversion so that the form is set up on a child that already knows
    // its new picture.
    child->PictureChanged();
    // Takes no snapshot: a second one would make the user undo twice and land on the half-finished
    // tinted picture.
    toFullColour(false);
    SetWaitPosition(waitWindow, ours, kSepiaSteps);
    main.UpdateMenuItems();
}

void mReverseClick(CommandHost& main, QObject*)
{
    // Unlike grayscale and the edge effects, this has no depth test, so any picture is inverted.
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    PanelDisabledScope busy(&main);
    child->TakeUndoSnapshot();
    ImgKitColorReverse(child->picture, "Kumirona", QT_TRANSLATE_NOOP("Kit", "色反転"));
    child->PictureChanged();
    main.UpdateMenuItems();
}

void mMozaicClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    // Uses the same depth test as the two edge extractions, made before the form opens.
    if (!child || !EdgeEffectAccepted(child->bitDepth, child->gray)) return;
    RunToolCommand<TMozicForm>(main, *child);
}

void mEmbossClick(CommandHost& main, QObject*)
{
    // The lambda captures nothing and gets the picture by reference, so the kit changes the
    // child's own pixels.
    RunDirectEffect(main, EmbossAccepted, [](ImageBlock& picture) {
        ImgKitEmboss(picture, "Kumirona", QT_TRANSLATE_NOOP("Kit", "画像処理実行中"));
    });
}

// Differs from mLapratianClick only in the filter passed to the kit; the acceptance test and undo
// handling are shared.
void mRobertsClick(CommandHost& main, QObject*)
{
    RunDirectEffect(main, EdgeEffectAccepted, [](ImageBlock& picture) {
        ImgKitFilter(picture, "Kumirona", QT_TRANSLATE_NOOP("Kit", "画像処理実行中"), ImgKitEdgeFilter::Roberts);
    });
}

void mLapratianClick(CommandHost& main, QObject*)
{
    RunDirectEffect(main, EdgeEffectAccepted, [](ImageBlock& picture) {
        ImgKitFilter(picture, "Kumirona", QT_TRANSLATE_NOOP("Kit", "画像処理実行中"), ImgKitEdgeFilter::Laplacian);
    });
}

// The tb01 entry lists five tool buttons and four panel buttons for one handler, which tells them
// apart by sender. A button added there also needs a matching name in QuickRotations, or its click
// does nothing.
CommandTable Commands()
{
    return {
        {.name = "tb14", .tools = {"tb14"}, .handler = tb14Click},
        {.name = "tb01",
         .tools = {"tb01", "tb02", "tb03", "tb04", "tb05"},
         .panel = {"Image27", "Image26", "Image24", "Image23"},
         .handler = tb01Click},
        {.name = "mGray",
         .caption = QT_TRANSLATE_NOOP("Commands", "ｸﾞﾚｰｽｹｰﾙ化(G)"),
         .tools = {"SpeedButton22"},
         .panel = {"Image2"},
         .handler = mGrayClick},
        {.name = "mSepia",
         .caption = QT_TRANSLATE_NOOP("Commands", "ｾﾋﾟｱ色化(&S)"),
         .tools = {"SpeedButton26"},
         .panel = {"Image4"},
         .handler = mSepiaClick},
        {.name = "mRotate", .caption = QT_TRANSLATE_NOOP("Commands", "回転／反転(&R)"), .handler = mRotateClick},
        {.name = "mApplyOrientation",
         .caption = QT_TRANSLATE_NOOP("Commands", "回転情報を適用(&O)"),
         .menu = "mRotateMain",
         .handler = mApplyOrientationClick,
         .hint = QT_TRANSLATE_NOOP(
             "Commands", "JPEG ファイルを回転情報どおりに無劣化で回転して保存します（変更していない画像に使えます）")},
        {.name = "mDither",
         .caption = QT_TRANSLATE_NOOP("Commands", "減色処理(&D)"),
         .tools = {"SpeedButton34"},
         .handler = mDitherClick},
        {.name = "tb15", .tools = {"tb15"}, .handler = tb15Click},
        {.name = "mIncColor",
         .caption = QT_TRANSLATE_NOOP("Commands", "ﾊﾟﾚｯﾄ色数を増加(I)"),
         .tools = {"SpeedButton35"},
         .handler = mIncColorClick},
        {.name = "mReverse",
         .caption = QT_TRANSLATE_NOOP("Commands", "色反転(&R)"),
         .tools = {"SpeedButton23"},
         .handler = mReverseClick},
        {.name = "mMozaic",
         .caption = QT_TRANSLATE_NOOP("Commands", "ﾓｻﾞｲｸ(&M)"),
         .tools = {"SpeedButton40"},
         .handler = mMozaicClick},
        {.name = "mEmboss",
         .caption = QT_TRANSLATE_NOOP("Commands", "ｴﾝﾎﾞｽ(&E)"),
         .tools = {"SpeedButton41"},
         .handler = mEmbossClick,
         .hint = QT_TRANSLATE_NOOP("Commands", "エンボス（浮き出し）：グレー256色（8ビット）の画像に使えます。カラー画"
                                               "像は先にグレースケールにしてください")},
        {.name = "mRoberts",
         .caption = QT_TRANSLATE_NOOP("Commands", "輪郭抽出：ﾛﾊﾞｰﾂ法(&R)"),
         .tools = {"SpeedButton42"},
         .handler = mRobertsClick},
        {.name = "mLapratian",
         .caption = QT_TRANSLATE_NOOP("Commands", "輪郭抽出：ﾗﾌﾟﾗｼｱﾝ法(&L)"),
         .tools = {"SpeedButton43"},
         .handler = mLapratianClick},
    };
}

} // namespace colour_commands
