/*
 * Runs the picture commands that go through a tool window, plus plain aspect scaling and the crop
 * frame. Each handler looks up the active image window itself and returns quietly without one, so
 * handlers share no state beyond that window and the host. The small click functions mostly fix
 * one argument, such as the resize method or the kind of run, and pass it to a common helper.
 * Helpers that need full colour convert the picture first and then hand it to a form through
 * RunToolCommand. Commands binds the handlers to the rows of the main window.
 */
#include "adjust/filter_commands.h"
#include "base/translate_noop.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "adjust/TCutForm.h"
#include "adjust/TMedianForm.h"
#include "adjust/TRedEyeForm.h"
#include "adjust/TResizeForm.h"
#include "adjust/TSharpenForm.h"
#include "adjust/TSoftenForm.h"
#include "adjust/resize.h"
#include "widgets/RadioGroup.h"
#include "app/CropOverlay.h"
#include "app/TMDIChild.h"
#include "app/command_support.h"
#include "app/operation_list.h"
#include "imagekit/imgkit.h"

namespace filter_commands {
namespace {

// After a change of size: the preview area and the scroll position start again at the top left.
void ResetView(CommandHost& main, TMDIChild& child)
{
    // An offset kept from the old size could lie outside the new picture: one of 900 points past
    // the edge once the width is reduced to 640.
    child.areaLeft = 0;
    child.areaTop = 0;
    child.PictureChanged();
    child.ScrollBox1->horizontalScrollBar()->setValue(0);
    child.ScrollBox1->verticalScrollBar()->setValue(0);
    main.FitImageWindow(&child);
}

// Sharpen and soften: remembered settings at once with a sender, the window without one. The
// filters take 24 bits: a picture the conversion could not make full colour is left alone.
template <typename Form>
void QuickOrShow(CommandHost& main, QObject* sender)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    MakeFullColour(main, *child);
    RunToolCommand<Form>(main, *child, sender ? ToolRun::Quick : ToolRun::Show);
}

void Median(CommandHost& main, ToolRun run)
{
    TMDIChild* child = main.ActiveChild();
    // The depth is judged before the conversion, so a refused picture keeps its own format.
    if (!child || !OperationAcceptsDepth("median", child->bitDepth)) return;
    MakeFullColour(main, *child);
    RunToolCommand<TMedianForm>(main, *child, run);
}

// Method 0 is the kit's plain scaling and takes the picture at its own depth. Methods 1 (area
// averaging) and 2 (bilinear) work on 24 bits only; ResizePicture hands back any other depth
// unscaled, hence the conversion here.
void Resize(CommandHost& main, int method)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    if (method != 0) {
        // Palette pictures of 1, 4 or 8 bits are turned away, not converted; 16 and 32 bits go on
        // to become 24.
        if (child->bitDepth < 16) return;
        MakeFullColour(main, *child);
    }
    // Both lambdas capture locals by reference, so they may run only while this function is still
    // active.
    RunToolCommand<TResizeForm>(
        main, ToolRun::Show,
        [&](TResizeForm& form) {
            form.SetMethod(method);
            form.Setup(child);
        },
        [&] { ResetView(main, *child); });
}

// Only the height changes; the width passes through AspectCorrection as it is. Depths above 8 take
// the averaging resize in the form, while palette pictures are scaled directly by the kit: a
// 16-bit picture goes through TResizeForm, an 8-bit one through AspectScalePlain.
void Aspect(CommandHost& main, bool to54)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    const AspectTarget target = AspectCorrection(child->pictureWidth, child->pictureHeight, child->bitDepth, to54);
    if (target.oversampling) {
        MakeFullColour(main, *child);
        RunToolCommand<TResizeForm>(
            main, ToolRun::Quick,
            [&](TResizeForm& form) {
                form.SetMethod(1);
                form.Setup(child);
                // The computed size is entered into the form's own fields after Setup, width in
                // Edit1 and height in Edit2.
                form.RadioGroup->SetItemIndex(1);
                form.Edit1->setText(QString::number(target.width));
                form.Edit2->setText(QString::number(target.height));
            },
            [&] { ResetView(main, *child); });
        return;
    }
    // The snapshot has to come first, because the next statement moves the picture out and
    // replaces it.
    child->TakeUndoSnapshot();
    child->picture = AspectScalePlain(std::move(child->picture), target.width, target.height);
    ResetView(main, *child);
    FinishCommand(main);
}

} // namespace

void mSharpClick(CommandHost& main, QObject* sender)
{
    QuickOrShow<TSharpenForm>(main, sender);
}
void mSoftenClick(CommandHost& main, QObject* sender)
{
    QuickOrShow<TSoftenForm>(main, sender);
}
void mMedianClick(CommandHost& main, QObject*)
{
    Median(main, ToolRun::Show);
}
// Differs from mMedianClick only in the run it asks for; the sender plays no part in that choice.
void tb16Click(CommandHost& main, QObject*)
{
    Median(main, ToolRun::Quick);
}
void mBitBltClick(CommandHost& main, QObject*)
{
    Resize(main, 0);
}
void mHQSmallClick(CommandHost& main, QObject*)
{
    Resize(main, 1);
}
void mHQLargeClick(CommandHost& main, QObject*)
{
    Resize(main, 2);
}
void m54Click(CommandHost& main, QObject*)
{
    Aspect(main, true);
}
void m43Click(CommandHost& main, QObject*)
{
    Aspect(main, false);
}

void mSmallClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    RunToolCommand<TCutForm>(main, *child);
}

// The red-eye window works on the full-colour picture it shows.
void mRedEyeClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    MakeFullColour(main, *child);
    // MakeFullColour reports no result here, so the depth is read again: CorrectRedEye refuses
    // anything but 24 bits.
    if (child->picture.BitCount() != 24) return;
    RunToolCommand<TRedEyeForm>(main, *child);
}

void mCropFrameClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    ToggleCropMode(main, *child);
}

// Each handler is named after its row's name with Click added. QT_TRANSLATE_NOOP only marks a text
// for translation and yields the literal itself, so the lookup must use the same context,
// Commands. Designated initialisers have to follow the declaration order of the fields, which is
// why hint comes after handler.
CommandTable Commands()
{
    return {
        {.name = "mSharp",
         .caption = QT_TRANSLATE_NOOP("Commands", "シャープ化(&E)"),
         .tools = {"SpeedButton9"},
         .panel = {"Image10"},
         .panelRight = {"Image10"},
         .handler = mSharpClick},
        {.name = "mSoften",
         .caption = QT_TRANSLATE_NOOP("Commands", "ソフト化(&S)"),
         .tools = {"SpeedButton8"},
         .panel = {"Image11"},
         .panelRight = {"Image11"},
         .handler = mSoftenClick},
        {.name = "mMedian",
         .caption = QT_TRANSLATE_NOOP("Commands", "ノイズ除去［ﾒﾃﾞｨｱﾝﾌｨﾙﾀ](&N)"),
         .handler = mMedianClick},
        {.name = "tb16", .tools = {"tb16"}, .handler = tb16Click},
        {.name = "mBitBlt",
         .caption = QT_TRANSLATE_NOOP("Commands", "通常法での拡大/縮小(&N)"),
         .tools = {"SpeedButton2"},
         .panel = {"Image34"},
         .panelRight = {"Image34"},
         .handler = mBitBltClick},
        {.name = "mHQSmall",
         .caption = QT_TRANSLATE_NOOP("Commands", "高画質拡大/縮小 [ｵｰﾊﾞｰｻﾝﾌﾟﾘﾝｸﾞ](&O)"),
         .tools = {"SpeedButton3"},
         .handler = mHQSmallClick},
        {.name = "mHQLarge",
         .caption = QT_TRANSLATE_NOOP("Commands", "高画質拡大/縮小 [2次元線形補間](&L)"),
         .tools = {"SpeedButton4"},
         .handler = mHQLargeClick},
        {.name = "m54",
         .caption = QT_TRANSLATE_NOOP("Commands", "4:3画面用画像を5:4画面用に補正(&1)"),
         .handler = m54Click},
        {.name = "m43",
         .caption = QT_TRANSLATE_NOOP("Commands", "5:4画面用画像を4:3画面用に補正(&2)"),
         .handler = m43Click},
        {.name = "mRedEye", .caption = QT_TRANSLATE_NOOP("Commands", "赤目補正(&Y)..."), .handler = mRedEyeClick},
        {.name = "mSmall",
         .caption = QT_TRANSLATE_NOOP("Commands", "切取(&U)"),
         .tools = {"SpeedButton25"},
         .panel = {"Image6"},
         .handler = mSmallClick},
        {.name = "mCropFrame",
         .caption = QT_TRANSLATE_NOOP("Commands", "枠を描いて切取(&K)"),
         .shortcut = "Shift+C",
         .handler = mCropFrameClick,
         .hint = QT_TRANSLATE_NOOP("Commands", "画像の上に枠を描いて切り取ります")},
    };
}

} // namespace filter_commands
