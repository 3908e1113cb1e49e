/*
 * Sharpens with a chosen filter type and strength, on a preview after each change and on the full
 * picture at OK. Setup takes both values from the declared defaults or from the last remembered
 * use, places them quietly and then builds one preview. Preview and OK both call Sharpen with the
 * same two control values. What OK stores must keep the order in which Setup reads it: type first,
 * strength second.
 */
#include "adjust/TSharpenForm.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <string_view>

#include "adjust/sharpen.h"
#include "widgets/RadioGroup.h"
#include "services/dialog_memory.h"
#include "app/param_controls.h"

namespace {

const ParamDecl& Param(std::string_view key)
{
    return DeclaredParam("sharpen", key);
}

} // namespace

TSharpenForm::TSharpenForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("SharpenForm"));
    setWindowTitle(tr("シャープ化（ハイパスフィルター）"));
    setFixedSize(432, 216);
    SetPreviewFrame(QPoint(8, 8), 200);

    RadioGroup = new ::RadioGroup(tr("シャープ化フィルタの種類"),
                                  {tr("画質良好"), tr("強力タイプ１"), tr("強力タイプ２")}, this);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    RadioGroup->setGeometry(220, 8, 204, 96);
    Label1 = new QLabel(tr("シャープ化程度"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(224, 112, 196, 20);
    TrackBar = new QSlider(Qt::Horizontal, this);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setGeometry(220, 134, 204, 28);
    ConfigureSlider(TrackBar, Param("strength"));
    TrackBar->setPageStep(10);
    TrackBar->setTickInterval(10);
    TrackBar->setTickPosition(QSlider::TicksBelow);

    CreateOkCancel();
    bOK->setGeometry(256, 178, 76, 28);
    bCancel->setGeometry(340, 178, 84, 28);

    connect(RadioGroup, &::RadioGroup::Clicked, this, &TSharpenForm::RadioGroupClick);
    connect(TrackBar, &QSlider::valueChanged, this, &TSharpenForm::TrackBarChange);
}

void TSharpenForm::Setup(TMDIChild* child)
{
    setupDone_ = false;
    ToolForm::Setup(child);
    CResumeDialog memory;
    int type = FirstPosition(Param("type")), strength = FirstPosition(Param("strength"));
    // Only a return of 0 lets the stored values be used; otherwise the defaults stand.
    if (memory.Load("Sharp") == 0) {
        const int t = RememberedPosition(memory, 0, Param("type"));
        const int s = RememberedPosition(memory, 1, Param("strength"));
        // Checked after both reads, so the pair is taken over whole or not at all; one bad entry
        // never mixes a remembered type with a default strength.
        if (!memory.Failed()) {
            type = t;
            strength = s;
        }
    }
    {
        // setupDone_ is still false, so the handlers would do nothing anyway; the single rebuild
        // follows once both controls are in place.
        const QSignalBlocker quiet(TrackBar);
        RadioGroup->SetItemIndex(type);
        TrackBar->setValue(strength);
    }
    setupDone_ = true;
    RebuildPreview();
}

void TSharpenForm::RadioGroupClick()
{
    if (setupDone_) RebuildPreview();
}

void TSharpenForm::TrackBarChange()
{
    if (setupDone_) RebuildPreview();
}

void TSharpenForm::RebuildPreview()
{
    const int type = RadioGroup->ItemIndex(), strength = TrackBar->value();
    // Source and destination are separate because the filter looks at neighbouring pixels, which
    // an in-place pass would already have changed.
    RebuildWithFilter([&](TMDIB& dst, const TMDIB& src) { Sharpen(dst, src, type, strength); });
}

void TSharpenForm::bOKClick()
{
    const int type = RadioGroup->ItemIndex(), strength = TrackBar->value();
    // A negative index means that no filter type is selected.
    if (type < 0) return;
    ApplyOptions options;
    options.waitText = tr("画像処理実行中");
    // Holds copies of both values, so what is remembered is what was applied, even if the controls
    // change before it runs.
    options.remember = [type, strength] {
        CResumeDialog memory;
        memory.AddInt(type);
        memory.AddInt(strength);
        memory.Save("Sharp");
    };
    const auto sharpen = [&](TMDIB& dst, const TMDIB& src, Progress& progress) {
        return Sharpen(dst, src, type, strength, progress);
    };
    ApplyFilter(sharpen, options);
}
