/*
 * Runs a median filter with a chosen method and edge threshold on the preview or on the whole
 * picture. Setup restores the last settings, or falls back to the declared first positions, and
 * then rebuilds the preview; after that the two slots rebuild it when a control changes.
 * setupDone_ keeps the slots quiet while Setup is still filling in the controls.
 */
#include "adjust/TMedianForm.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <string_view>

#include "adjust/median.h"
#include "widgets/RadioGroup.h"
#include "services/dialog_memory.h"
#include "app/param_controls.h"

namespace {

const ParamDecl& Param(std::string_view key)
{
    return DeclaredParam("median", key);
}

} // namespace

TMedianForm::TMedianForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("MedianForm"));
    setWindowTitle(tr("ノイズ除去（メディアンフィルター）"));
    setFixedSize(448, 200);
    SetPreviewFrame(QPoint(288, 8), 100);

    // The member has the same name as its class and hides it here, hence the :: before the class
    // name.
    RadioGroup = new ::RadioGroup(tr("ノイズ除去方法"), {tr("通常法（ﾒﾃﾞｨｱﾝ）"), tr("＋輪郭部保存")}, this);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    RadioGroup->setGeometry(8, 8, 224, 72);
    Label2 = new QLabel(tr("輪郭検出の閾値 （輪郭部保存時のみ有効）"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 88, 228, 20);
    tbIki = new QSlider(Qt::Horizontal, this);
    tbIki->setObjectName(QStringLiteral("tbIki"));
    tbIki->setGeometry(8, 110, 224, 28);
    ConfigureSlider(tbIki, Param("threshold"));
    tbIki->setPageStep(16);
    tbIki->setTickInterval(16);
    tbIki->setTickPosition(QSlider::TicksBelow);

    CreateOkCancel();
    bOK->setGeometry(64, 160, 76, 28);
    bCancel->setGeometry(148, 160, 84, 28);

    connect(RadioGroup, &::RadioGroup::Clicked, this, &TMedianForm::RadioGroupClick);
    connect(tbIki, &QSlider::valueChanged, this, &TMedianForm::tbIkiChange);
}

void TMedianForm::Setup(TMDIChild* child)
{
    setupDone_ = false;
    ToolForm::Setup(child);
    CResumeDialog memory;
    int mode = FirstPosition(Param("mode")), threshold = FirstPosition(Param("threshold"));
    if (memory.Load("Median") == 0) {
        // Both positions are read before Failed() is asked, so a bad record replaces neither
        // value. Indexes 0 and 1 follow the order of the AddInt calls in bOKClick.
        const int m = RememberedPosition(memory, 0, Param("mode"));
        const int t = RememberedPosition(memory, 1, Param("threshold"));
        if (!memory.Failed()) {
            mode = m;
            threshold = t;
        }
    }
    {
        // The blocker covers the slider only; a signal from the radio group is stopped by
        // setupDone_ instead.
        const QSignalBlocker quiet(tbIki);
        RadioGroup->SetItemIndex(mode);
        tbIki->setValue(threshold);
    }
    setupDone_ = true;
    RebuildPreview();
}

void TMedianForm::RadioGroupClick()
{
    if (setupDone_) RebuildPreview();
}

void TMedianForm::tbIkiChange()
{
    if (setupDone_) RebuildPreview();
}

void TMedianForm::RebuildPreview()
{
    const int mode = RadioGroup->ItemIndex(), threshold = tbIki->value();
    // A negative index means that no method is chosen, so there is nothing to filter with.
    if (mode < 0) return;
    RebuildWithFilter([&](TMDIB& dst, const TMDIB& src) { MedianFilter(dst, src, mode, threshold); });
}

void TMedianForm::bOKClick()
{
    const int mode = RadioGroup->ItemIndex(), threshold = tbIki->value();
    if (mode < 0) return;
    ApplyOptions options;
    options.waitText = tr("画像処理実行中");
    options.remember = [mode, threshold] {
        CResumeDialog memory;
        memory.AddInt(mode);
        memory.AddInt(threshold);
        memory.Save("Median");
    };
    // This function holds mode and threshold by reference, so it must not outlive bOKClick; the
    // remember function above holds copies.
    const auto median = [&](TMDIB& dst, const TMDIB& src, Progress& progress) {
        return MedianFilter(dst, src, mode, threshold, progress);
    };
    ApplyFilter(median, options);
}
