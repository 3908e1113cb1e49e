/*
 * Runs the tone windows, or corrects the picture directly, for clicks on the menu, the tool row
 * and the command panel. A quick step finds its slider value by the sender's identity and runs a
 * form with it, while the full and histogram commands run a form without a preset value. The
 * one-click corrections use no form: they take one undo snapshot, bring child->picture to 24 bits,
 * change it in place and report it with PictureChanged. Commands() ties the handlers to button
 * names, and the quick steps test for those same names, so renaming a button means changing both.
 */
#include "adjust/tone_commands.h"

#include <optional>
#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QSlider>
#include <QTabWidget>

#include "adjust/TContrastForm.h"
#include "adjust/TGammaForm.h"
#include "adjust/THistForm.h"
#include "adjust/THistFuncForm.h"
#include "adjust/TKidoForm.h"
#include "adjust/TSaidoForm.h"
#include "adjust/TSoftenForm.h"
#include "adjust/auto_correct.h"
#include "adjust/noise.h"
#include "adjust/soften.h"
#include "widgets/PictureButton.h"
#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/command_support.h"
#include "app/operation_list.h"
#include "app/TOptionForm.h"
#include "app/ToolForm.h"
#include "widgets/RadioGroup.h"
#include "app/TfWaitMess.h"
#include "services/settings_store.h"
#include "imagekit/imgkit.h"

namespace tone_commands {

namespace {

// The name is a bare pointer; the handlers below pass string literals, which outlive any call.
struct QuickStep {
    const char* sender;
    int value;
};

// The first matching step wins. An unknown sender gives nullopt rather than 0, because 0 would be
// a possible slider value.
std::optional<int> QuickValue(const CommandHost& main, const QObject* sender, std::initializer_list<QuickStep> steps)
{
    for (const QuickStep& s : steps)
        if (IsSender(main, sender, s.sender)) return s.value;
    return std::nullopt;
}

template <class Form>
void Quick(CommandHost& main, QObject* sender, std::initializer_list<QuickStep> steps)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    // Looked up before the form is run, so an unknown sender opens no window.
    const std::optional<int> value = QuickValue(main, sender, steps);
    if (!value) return;
    // The lambda refers to child and value, locals of this call, so it may only be run before
    // Quick returns.
    RunToolCommand<Form>(main, ToolRun::Quick, [&](Form& form) {
        form.Setup(child);
        form.TrackBar->setValue(*value);
    });
}

template <class Form>
void Full(CommandHost& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    RunToolCommand<Form>(main, *child);
}

// The histogram windows read the image window's histograms, counted afresh.
template <class Form>
void Histogram(CommandHost& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    RunToolCommand<Form>(main, ToolRun::Show, [child](Form& form) {
        // Counted before Setup, so that the form finds the counts of the present picture when it
        // is set up.
        child->ComputeHistograms();
        form.Setup(child);
    });
}

// The one-click commands work on 24 bits. The snapshot is taken before the conversion, so that
// the command stays one undo step and undo brings back the picture as it was. True when the
// snapshot was taken here.
bool SnapshotAndMakeFullColour(TMDIChild& child)
{
    // At 24 bits nothing is converted and the snapshot is left to the caller. Callers therefore
    // write "if (!SnapshotAndMakeFullColour(child)) child.TakeUndoSnapshot()" and get exactly one
    // snapshot either way: an 8-bit picture has it taken here, a 24-bit one there.
    if (child.bitDepth == 24) return false;
    child.TakeUndoSnapshot();
    // The old block is moved into the converter, so from here on child.picture no longer holds the
    // old pixels; a later snapshot would record the converted picture.
    child.picture = ImgKitConvertColor(std::move(child.picture), 24, 0, 0, "", "");
    child.PictureChanged();
    return true;
}

// The order is fixed by what each step needs: the options come from the loaded settings, and the
// number of progress steps depends on the options. A window with an empty picture is turned away
// before anything is disabled.
void RunAutoCorrection(CommandHost& main, AutoCorrection kind)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    PanelDisabledScope busy(&main);
    LoadSettings();
    const AutoCorrectionOptions options = AutoCorrectionFromSettings(Settings(), kind);
    {
        // The inner block destroys wait before pending events are processed and FinishCommand
        // runs. The height is read before the conversion, which changes the colour depth but not
        // the number of rows.
        WaitForApply wait(main.WaitMessage(), QCoreApplication::translate("tone_commands", "画像処理実行中"),
                          AutoCorrectionSteps(child->picture.Height(), kind, options), true);
        // One undo step for the whole command, the conversion to full colour included.
        if (!SnapshotAndMakeFullColour(*child)) child->TakeUndoSnapshot();
        AutoCorrect(child->picture, kind, options, wait);
        // Needed even after a conversion, whose own PictureChanged came before the correction
        // altered the pixels.
        child->PictureChanged();
    }
    QApplication::processEvents();
    FinishCommand(main);
}

// Disables the main window for one command and enables it again on every return path.
class MainDisabledScope {
public:
    // main_ is declared before wasEnabled_ and so is bound first; swapping the two members would
    // read isEnabled() through an unbound reference.
    explicit MainDisabledScope(CommandHost& main) : main_(*main.Frame()), wasEnabled_(main_.isEnabled())
    {
        main_.setEnabled(false);
    }
    ~MainDisabledScope()
    {
        // A window that was already disabled on entry stays so, which leaves the enabling to
        // whoever disabled it.
        if (wasEnabled_) main_.setEnabled(true);
    }
    // A copy would enable the window when it died, while the first scope was still running.
    MainDisabledScope(const MainDisabledScope&) = delete;
    MainDisabledScope& operator=(const MainDisabledScope&) = delete;

private:
    QWidget& main_;
    bool wasEnabled_;
};

} // namespace

bool IsSender(const CommandHost& main, const QObject* sender, const char* name)
{
    // Without this test a null sender would match any lookup below that came back null.
    if (!sender) return false;
    const QString key = QString::fromLatin1(name);
    return sender == main.PanelButton(key) || sender == main.ToolButton(key) || sender == main.Action(key);
}

void tb06Click(CommandHost& main, QObject* sender)
{
    // The two controls of one step share a value: tb07 fails the first two comparisons, matches
    // the third entry and sets 120, as Image21 does.
    Quick<TGammaForm>(main, sender, {{"tb06", 90}, {"Image22", 90}, {"tb07", 120}, {"Image21", 120}});
}

void tb08Click(CommandHost& main, QObject* sender)
{
    Quick<TKidoForm>(main, sender, {{"tb08", -5}, {"Image16", -5}, {"tb09", 5}, {"Image15", 5}});
}

void tb10Click(CommandHost& main, QObject* sender)
{
    Quick<TContrastForm>(main, sender, {{"tb10", -10}, {"Image20", -10}, {"tb11", 10}, {"Image19", 10}});
}

void tb12Click(CommandHost& main, QObject* sender)
{
    // Here tool row and panel differ, tb12 giving -10 but Image18 -20, so each of the four names
    // needs its own value.
    Quick<TSaidoForm>(main, sender, {{"tb12", -10}, {"tb13", 10}, {"Image18", -20}, {"Image17", 20}});
}

void G1Click(CommandHost& main, QObject*)
{
    Full<TGammaForm>(main);
}

void mContrastClick(CommandHost& main, QObject*)
{
    Full<TContrastForm>(main);
}

void mSaidoClick(CommandHost& main, QObject*)
{
    Full<TSaidoForm>(main);
}

void mBrightClick(CommandHost& main, QObject*)
{
    Full<TKidoForm>(main);
}

void mHistgramClick(CommandHost& main, QObject*)
{
    Histogram<THistForm>(main);
}

void mHistFuncClick(CommandHost& main, QObject*)
{
    Histogram<THistFuncForm>(main);
}

void mAuto1Click(CommandHost& main, QObject*)
{
    RunAutoCorrection(main, AutoCorrection::BrightnessContrast);
}

void mAuto2Click(CommandHost& main, QObject*)
{
    RunAutoCorrection(main, AutoCorrection::WithColour);
}

// Loads first, so that the dialog starts from the stored settings, and saves after it however it
// was closed: the result of ShowModal is not looked at. The inner block destroys the form before
// the save.
void mAutoCustomClick(CommandHost& main, QObject*)
{
    LoadSettings();
    {
        TOptionForm form(main.Frame());
        // A zero-based page index, which has to follow if the pages are reordered.
        form.PageControl1->setCurrentIndex(3);
        ShowModal(form);
    }
    SaveSettings();
}

void BS1Click(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    PanelDisabledScope busy(&main);
    // Destroyed in reverse order on every return: the main window is enabled first, then the panel
    // scope ends.
    MainDisabledScope mainBusy(main);
    if (!SnapshotAndMakeFullColour(*child)) child->TakeUndoSnapshot();
    {
        // The total has to agree with what NoiseRemovalA reports; a picture of 400 rows makes 2000
        // steps.
        WaitForApply wait(main.WaitMessage(), QCoreApplication::translate("tone_commands", "画像処理実行中"),
                          5 * child->picture.Height(), true);
        // A failed step (memory) keeps the picture as it was.
        if (ImageBlock cleaned = NoiseRemovalA(child->picture, wait)) child->picture = std::move(cleaned);
    }
    child->PictureChanged();
    main.UpdateMenuItems();
}

void mScanNoiseClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture || !OperationAcceptsDepth("noise-b", child->bitDepth)) return;
    PanelDisabledScope busy(&main);
    // The smoothing works on 24 bits: 16 and 32-bit pictures go through the full-colour command first.
    MakeFullColour(main, *child);
    // Through the soften window, whose OK also keeps these settings as its remembered ones.
    RunToolCommand<TSoftenForm>(main, ToolRun::Quick, [child](TSoftenForm& form) {
        form.Setup(child);
        // The constant gives area 1, direction 2, degree 1, threshold 50, method 0. Both
        // directions away from edges is a choice that method 1 does not offer, so changing the
        // method in the constant means changing the direction too.
        form.rgArea->SetItemIndex(kNoiseRemovalB.area);
        form.RadioGroup->SetItemIndex(kNoiseRemovalB.direction);
        form.TrackBar->setValue(kNoiseRemovalB.degree);
        form.tbIki->setValue(kNoiseRemovalB.threshold);
        form.rgMethod->SetItemIndex(kNoiseRemovalB.method);
    });
    main.WaitMessage()->Finish();
}

// The names under tools and panel must match the quick-step lists letter for letter, or the click
// finds no value and does nothing. Image22 and its like appear twice: under panel for the quick
// step and under panelRight for the full window. The captions are only marked for translation
// here, so the table holds the source text.
CommandTable Commands()
{
    return {
        {.name = "tb06", .tools = {"tb06", "tb07"}, .panel = {"Image22", "Image21"}, .handler = tb06Click},
        {.name = "tb08", .tools = {"tb08", "tb09"}, .panel = {"Image16", "Image15"}, .handler = tb08Click},
        {.name = "tb10", .tools = {"tb10", "tb11"}, .panel = {"Image20", "Image19"}, .handler = tb10Click},
        {.name = "tb12", .tools = {"tb12", "tb13"}, .panel = {"Image18", "Image17"}, .handler = tb12Click},
        {.name = "G1",
         .caption = QT_TRANSLATE_NOOP("Commands", "ｶﾞﾝﾏ補正(&G)"),
         .tools = {"SpeedButton33"},
         .panelRight = {"Image21", "Image22"},
         .handler = G1Click},
        {.name = "mContrast",
         .caption = QT_TRANSLATE_NOOP("Commands", "ｺﾝﾄﾗｽﾄ調整(&C)"),
         .tools = {"SpeedButton31"},
         .panelRight = {"Image19", "Image20"},
         .handler = mContrastClick},
        {.name = "mSaido",
         .caption = QT_TRANSLATE_NOOP("Commands", "彩度調整(&H)"),
         .tools = {"SpeedButton32"},
         .panelRight = {"Image17", "Image18"},
         .handler = mSaidoClick},
        {.name = "mBright",
         .caption = QT_TRANSLATE_NOOP("Commands", "輝度調整(&B)"),
         .tools = {"SpeedButton30"},
         .panelRight = {"Image15", "Image16"},
         .handler = mBrightClick},
        {.name = "mAuto1",
         .caption = QT_TRANSLATE_NOOP("Commands", "輝度・ｺﾝﾄﾗｽﾄを自動補正(&A)"),
         .tools = {"sbAuto1"},
         .panel = {"Image14"},
         .handler = mAuto1Click},
        {.name = "mAuto2",
         .caption = QT_TRANSLATE_NOOP("Commands", "輝度・ｺﾝﾄﾗｽﾄ・ｶﾗｰﾊﾞﾗﾝｽを自動補正(&C)"),
         .tools = {"sbAuto2"},
         .panel = {"Image13"},
         .handler = mAuto2Click},
        {.name = "BS1",
         .caption = QT_TRANSLATE_NOOP("Commands", "ﾉｲｽﾞ取り名人Ａ(&N)"),
         .tools = {"tb17"},
         .panel = {"Image12"},
         .handler = BS1Click},
        {.name = "mHistgram",
         .caption = QT_TRANSLATE_NOOP("Commands", "ﾋｽﾄｸﾞﾗﾑ(&H)"),
         .tools = {"sbHist"},
         .handler = mHistgramClick},
        {.name = "mHistFunc",
         .caption = QT_TRANSLATE_NOOP("Commands", "ﾋｽﾄｸﾞﾗﾑ調整(&H)"),
         .tools = {"sbHistFunc"},
         .handler = mHistFuncClick},
        {.name = "mScanNoise",
         .caption = QT_TRANSLATE_NOOP("Commands", "ﾉｲｽﾞ取り名人Ｂ(&M)"),
         .tools = {"SpeedButton27"},
         .handler = mScanNoiseClick},
        {.name = "mAutoCustom",
         .caption = QT_TRANSLATE_NOOP("Commands", "自動補正方法のｶｽﾀﾏｲｽﾞ(&P)"),
         .handler = mAutoCustomClick},
    };
}

} // namespace tone_commands
