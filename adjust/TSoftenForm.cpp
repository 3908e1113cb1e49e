/*
 * Lets the user soften a picture and see the effect first. Setup restores five remembered
 * positions or the declared first ones, and after that a change to a control goes through
 * ControlsChanged, which settles the enabling rules before the preview is rebuilt. The widgets
 * themselves hold the settings: RebuildPreview and bOKClick both read them afresh. setupDone_
 * holds previews back while Setup is still filling the controls.
 */
#include "adjust/TSoftenForm.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include "adjust/soften.h"
#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "services/dialog_memory.h"
#include "app/param_controls.h"
#include "imagekit/imgkit.h"

namespace {

// Also the last item index of the direction group, so kBoth - direction reverses the order: 0, 1,
// 2 become 2, 1, 0.
constexpr int kBoth = 2; // the "縦横" direction

// rgArea, RadioGroup, TrackBar, tbIki and rgMethod, in the order the memory keeps them.
constexpr std::string_view kKeys[5] = {"area", "direction", "degree", "threshold", "method"};

// i indexes kKeys and must be 0..4; the keys are the parameter names of the soften operation.
const ParamDecl& Param(int i)
{
    return DeclaredParam("soften", kKeys[i]);
}

} // namespace

TSoftenForm::TSoftenForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("SoftenForm"));
    setWindowTitle(tr("画質のソフト化（ローパスフィルター）"));
    setFixedSize(448, 336);
    SetPreviewFrame(QPoint(8, 8), 200);

    rgArea = new ::RadioGroup(tr("処理対象部分"), {tr("全体"), tr("輪郭部以外"), tr("輪郭部のみ")}, this);
    rgArea->setObjectName(QStringLiteral("rgArea"));
    rgArea->setGeometry(220, 8, 108, 96);
    RadioGroup = new ::RadioGroup(tr("ソフト化方向"), {tr("横"), tr("縦"), tr("縦横")}, this);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    RadioGroup->setGeometry(336, 8, 104, 96);
    Label1 = new QLabel(tr("ソフト化の程度"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(224, 110, 216, 20);
    TrackBar = new QSlider(Qt::Horizontal, this);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setGeometry(220, 130, 220, 28);
    ConfigureSlider(TrackBar, Param(2));
    TrackBar->setPageStep(1);
    TrackBar->setTickInterval(1);
    TrackBar->setTickPosition(QSlider::TicksBelow);
    Label2 = new QLabel(tr("輪郭部検出の閾値"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(224, 164, 216, 20);
    tbIki = new QSlider(Qt::Horizontal, this);
    tbIki->setObjectName(QStringLiteral("tbIki"));
    tbIki->setGeometry(220, 184, 220, 28);
    ConfigureSlider(tbIki, Param(3));
    tbIki->setPageStep(16);
    tbIki->setTickInterval(16);
    tbIki->setTickPosition(QSlider::TicksBelow);
    rgMethod = new ::RadioGroup(tr("処理手法"), {tr("面内平滑化"), tr("隣接点平均")}, this, 2);
    rgMethod->setObjectName(QStringLiteral("rgMethod"));
    rgMethod->setGeometry(220, 218, 220, 52);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(tr("プレビュー更新"));
    SpeedButton1->setGeometry(8, 216, 200, 28);

    CreateOkCancel();
    bOK->setGeometry(272, 298, 76, 28);
    bCancel->setGeometry(356, 298, 84, 28);

    // Connected last: a slider signal during the set-up above would run UpdateEnabling, which
    // reads groups that might not exist yet.
    connect(rgArea, &::RadioGroup::Clicked, this, &TSoftenForm::rgAreaClick);
    connect(RadioGroup, &::RadioGroup::Clicked, this, &TSoftenForm::RadioGroupClick);
    connect(TrackBar, &QSlider::valueChanged, this, &TSoftenForm::TrackBarChange);
    connect(tbIki, &QSlider::valueChanged, this, &TSoftenForm::tbIkiChange);
    connect(rgMethod, &::RadioGroup::Clicked, this, &TSoftenForm::rgMethodClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TSoftenForm::SpeedButton1Click);
}

void TSoftenForm::Setup(TMDIChild* child)
{
    setupDone_ = false;
    ToolForm::Setup(child);
    int v[5];
    for (int i = 0; i < 5; ++i) v[i] = FirstPosition(Param(i));
    CResumeDialog memory;
    if (memory.Load("Soft") == 0) {
        // The values go to a second array first, so a read that fails at the fourth value leaves
        // all five first positions in v, not a mix of three remembered ones and two others.
        int read[5];
        for (int i = 0; i < 5; ++i) read[i] = RememberedPosition(memory, i, Param(i));
        if (!memory.Failed()) std::copy(std::begin(read), std::end(read), v);
    }
    {
        const QSignalBlocker quietDegree(TrackBar), quietThreshold(tbIki);
        rgArea->SetItemIndex(v[0]);
        RadioGroup->SetItemIndex(v[1]);
        TrackBar->setValue(v[2]);
        tbIki->setValue(v[3]);
        rgMethod->SetItemIndex(v[4]);
    }
    // The sliders were silent, and a remembered combination may break the enabling rules, so they
    // are applied once here, before the one preview.
    UpdateEnabling();
    setupDone_ = true;
    RebuildPreview();
}

void TSoftenForm::rgAreaClick()
{
    ControlsChanged();
}
void TSoftenForm::RadioGroupClick()
{
    ControlsChanged();
}
void TSoftenForm::TrackBarChange()
{
    ControlsChanged();
}
void TSoftenForm::tbIkiChange()
{
    ControlsChanged();
}
void TSoftenForm::rgMethodClick()
{
    ControlsChanged();
}
void TSoftenForm::SpeedButton1Click()
{
    ControlsChanged();
}

void TSoftenForm::ControlsChanged()
{
    // This may move the direction from both to 0, so it has to come before the preview reads it.
    UpdateEnabling();
    if (setupDone_) RebuildPreview();
}

void TSoftenForm::UpdateEnabling()
{
    const int area = rgArea->ItemIndex();
    // Area 0 treats the whole picture alike, so the edge threshold has a meaning for areas 1 and 2
    // only.
    tbIki->setEnabled(area > 0);
    Label2->setEnabled(area > 0);
    const bool bothAllowed = SoftenBothDirectionsAllowed(rgMethod->ItemIndex(), area);
    RadioGroup->SetItemEnabled(kBoth, bothAllowed);
    // A disabled item must not stay selected. With method 1 and area 1, direction 2 falls back to
    // 0, while directions 0 and 1 are kept.
    if (!bothAllowed && RadioGroup->ItemIndex() == kBoth) RadioGroup->SetItemIndex(0);
}

void TSoftenForm::RebuildPreview()
{
    const int area = rgArea->ItemIndex(), direction = RadioGroup->ItemIndex(), degree = TrackBar->value();
    const int threshold = tbIki->value();
    // An index below 0 means nothing is selected; the old preview then stays.
    if (area < 0 || direction < 0) return;
    if (rgMethod->ItemIndex() == 1) {
        RebuildWithTmdib([&](TMDIB& work) { AdjacentAverage(work, area, direction, degree, threshold); });
    } else {
        RebuildWith([&](ImageBlock& work) {
            // InPlaneSmooth numbers the directions the other way round, so horizontal 0 is passed
            // as 2 and both as 0.
            InPlaneSmooth(work, SourcePreview(), area, degree, kBoth - direction, threshold);
        });
    }
}

void TSoftenForm::bOKClick()
{
    // No selected area or method counts as 0, but without a direction OK does nothing.
    const int area = std::max(0, rgArea->ItemIndex()), direction = RadioGroup->ItemIndex();
    const int degree = TrackBar->value(), threshold = tbIki->value(), method = std::max(0, rgMethod->ItemIndex());
    if (direction < 0) return;
    TMDIChild* child = ImageWindow();
    ApplyOptions options;
    // One step for each row and degree: 600 rows at degree 3 make 1800.
    options.maximum = child && child->picture ? child->picture.Height() * degree : 0;
    options.waitText = tr("画像処理実行中");
    const SoftenSettings settings{area, direction, degree, threshold, method};
    options.remember = [=] {
        CResumeDialog memory;
        // Setup reads these back by index, so the order must stay that of kKeys.
        for (int value : {area, direction, degree, threshold, method}) memory.AddInt(value);
        memory.Save("Soft");
    };
    ApplyKit(
        [&](ImageBlock& picture, Progress& progress) {
            ImageBlock soft = Soften(picture, settings, progress);
            // An empty result returns before the move, so picture still holds its old pixels.
            if (!soft) return false;
            picture = std::move(soft);
            return true;
        },
        options);
}
