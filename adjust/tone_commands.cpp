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
#include "app/PictureButton.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/TOptionForm.h"
#include "app/ToolForm.h"
#include "app/RadioGroup.h"
#include "app/TfWaitMess.h"
#include "app/settings_store.h"
#include "imagekit/imgkit.h"

namespace tone_commands {

namespace {

struct QuickStep {
    const char* sender;
    int value;
};

std::optional<int> QuickValue(const TMainForm& main, const QObject* sender, std::initializer_list<QuickStep> steps)
{
    for (const QuickStep& s : steps)
        if (IsSender(main, sender, s.sender)) return s.value;
    return std::nullopt;
}

template <class Form>
void Quick(TMainForm& main, QObject* sender, std::initializer_list<QuickStep> steps)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    const std::optional<int> value = QuickValue(main, sender, steps);
    if (!value) return;
    PanelDisabledScope busy(&main);
    RunQuickAction<Form>(&main, child, [&](Form& form) { form.TrackBar->setValue(*value); });
}

void BringToFront(TMainForm& main)
{
    main.raise();
    main.activateWindow();
}

template <class Form>
void Full(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    PanelDisabledScope busy(&main);
    RunToolWindow<Form>(&main, child);
    main.UpdateMenuItems();
    BringToFront(main);
}

void RefreshChild(TMDIChild& child)
{
    child.RefreshImageInfo();
    child.RefreshDisplay();
    child.RebuildPreviewImage();
    child.update();
}

// The one-click commands work on 24 bits. The snapshot is taken before the conversion, so that
// the command stays one undo step and undo brings back the picture as it was. True when the
// snapshot was taken here.
bool SnapshotAndMakeFullColour(TMDIChild& child)
{
    if (child.bitDepth == 24) return false;
    child.TakeUndoSnapshot();
    child.picture = ImgKitConvertColor(std::move(child.picture), 24, 0, 0, "", "");
    RefreshChild(child);
    return true;
}

void RunAutoCorrection(TMainForm& main, AutoCorrection kind)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    PanelDisabledScope busy(&main);
    LoadSettings();
    const AutoCorrectionOptions options = AutoCorrectionFromSettings(Settings(), kind);
    {
        WaitForApply wait(main.WaitMessage(), QStringLiteral("画像処理実行中"),
                          AutoCorrectionSteps(child->picture.Height(), kind, options), true);
        // One undo step for the whole command, the conversion to full colour included.
        if (!SnapshotAndMakeFullColour(*child)) child->TakeUndoSnapshot();
        AutoCorrect(child->picture, kind, options, wait);
        RefreshChild(*child);
    }
    QApplication::processEvents();
    main.UpdateMenuItems();
    BringToFront(main);
}

// Disables the main window for one command and enables it again on every return path.
class MainDisabledScope {
public:
    explicit MainDisabledScope(TMainForm& main) : main_(main), wasEnabled_(main.isEnabled()) { main_.setEnabled(false); }
    ~MainDisabledScope()
    {
        if (wasEnabled_) main_.setEnabled(true);
    }
    MainDisabledScope(const MainDisabledScope&) = delete;
    MainDisabledScope& operator=(const MainDisabledScope&) = delete;

private:
    TMainForm& main_;
    bool wasEnabled_;
};

} // namespace

bool IsSender(const TMainForm& main, const QObject* sender, const char* name)
{
    if (!sender) return false;
    const QString key = QString::fromLatin1(name);
    return sender == main.PanelButton(key) || sender == main.ToolButton(key) || sender == main.Action(key);
}

void tb06Click(TMainForm& main, QObject* sender)
{
    Quick<TGammaForm>(main, sender, {{"tb06", 90}, {"Image22", 90}, {"tb07", 120}, {"Image21", 120}});
}

void tb08Click(TMainForm& main, QObject* sender)
{
    Quick<TKidoForm>(main, sender, {{"tb08", -5}, {"Image16", -5}, {"tb09", 5}, {"Image15", 5}});
}

void tb10Click(TMainForm& main, QObject* sender)
{
    Quick<TContrastForm>(main, sender, {{"tb10", -10}, {"Image20", -10}, {"tb11", 10}, {"Image19", 10}});
}

void tb12Click(TMainForm& main, QObject* sender)
{
    Quick<TSaidoForm>(main, sender, {{"tb12", -10}, {"tb13", 10}, {"Image18", -20}, {"Image17", 20}});
}

void G1Click(TMainForm& main)
{
    Full<TGammaForm>(main);
}

void mContrastClick(TMainForm& main)
{
    Full<TContrastForm>(main);
}

void mSaidoClick(TMainForm& main)
{
    Full<TSaidoForm>(main);
}

void mBrightClick(TMainForm& main)
{
    Full<TKidoForm>(main);
}

void mHistgramClick(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    THistForm form(&main);
    child->ComputeHistograms();
    form.Setup(child);
    ShowModal(form);
    BringToFront(main);
}

void mHistFuncClick(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    THistFuncForm form(&main);
    child->ComputeHistograms();
    form.Setup(child);
    ShowModal(form);
    main.UpdateMenuItems();
    BringToFront(main);
}

void mAuto1Click(TMainForm& main)
{
    RunAutoCorrection(main, AutoCorrection::BrightnessContrast);
}

void mAuto2Click(TMainForm& main)
{
    RunAutoCorrection(main, AutoCorrection::WithColour);
}

void mAutoCustomClick(TMainForm& main)
{
    LoadSettings();
    {
        TOptionForm form(&main);
        form.PageControl1->setCurrentIndex(3);
        ShowModal(form);
    }
    SaveSettings();
}

void BS1Click(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    PanelDisabledScope busy(&main);
    MainDisabledScope mainBusy(main);
    if (!SnapshotAndMakeFullColour(*child)) child->TakeUndoSnapshot();
    {
        WaitForApply wait(main.WaitMessage(), QStringLiteral("画像処理実行中"), 5 * child->picture.Height(), true);
        // A failed step (memory) keeps the picture as it was.
        if (ImageBlock cleaned = NoiseRemovalA(child->picture, wait)) child->picture = std::move(cleaned);
    }
    RefreshChild(*child);
    main.UpdateMenuItems();
}

void mScanNoiseClick(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture || child->bitDepth < 16) return;
    PanelDisabledScope busy(&main);
    // The smoothing works on 24 bits: 16 and 32-bit pictures go through the full-colour command first.
    if (child->bitDepth != 24) main.tb14Click();
    {
        // Through the soften window, whose OK also keeps these settings as its remembered ones.
        TSoftenForm form(&main);
        form.Setup(child);
        form.rgArea->SetItemIndex(kNoiseRemovalB.area);
        form.RadioGroup->SetItemIndex(kNoiseRemovalB.direction);
        form.TrackBar->setValue(kNoiseRemovalB.degree);
        form.tbIki->setValue(kNoiseRemovalB.threshold);
        form.rgMethod->SetItemIndex(kNoiseRemovalB.method);
        form.bOKClick();
    }
    main.WaitMessage()->Finish();
    main.UpdateMenuItems();
}

} // namespace tone_commands
