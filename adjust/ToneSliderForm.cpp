/*
 * Runs a tone window with a single slider, whose range and first position come from a declared
 * operation parameter. A derived window supplies the Layout and RebuildPreview; this class calls
 * the latter on a slider change or a reset, but not while setupDone_ is false during Setup.
 */
#include "adjust/ToneSliderForm.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "app/param_controls.h"

ToneSliderForm::ToneSliderForm(QWidget* parent, const Layout& layout) : ToolForm(parent)
{
    const ParamDecl& param = DeclaredParam(layout.operation, layout.key);
    start_ = FirstPosition(param);
    setWindowTitle(layout.caption);
    setFixedSize(432, 216);
    SetPreviewFrame(QPoint(8, 8), 200);

    Label4 = new QLabel(layout.valueLabel, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(224, 16, 120, 20);
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(344, 16, 72, 20);
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText1->setFrameShape(QFrame::Panel);
    StaticText1->setFrameShadow(QFrame::Sunken);

    TrackBar = new QSlider(Qt::Horizontal, this);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setGeometry(220, 48, 200, 28);
    ConfigureSlider(TrackBar, param);
    TrackBar->setTickPosition(QSlider::TicksBelow);
    // Ten intervals over the range: -100..100 gives a tick and a page step of 20.
    TrackBar->setTickInterval((TrackBar->maximum() - TrackBar->minimum()) / 10);
    TrackBar->setPageStep((TrackBar->maximum() - TrackBar->minimum()) / 10);
    TrackBar->setValue(start_);
    // The low text alone decides whether both end labels are made.
    if (!layout.lowEnd.isEmpty()) {
        auto* low = new QLabel(layout.lowEnd, this);
        low->setObjectName(QStringLiteral("Label2"));
        low->setGeometry(220, 80, 80, 20);
        auto* high = new QLabel(layout.highEnd, this);
        high->setObjectName(QStringLiteral("Label1"));
        high->setGeometry(340, 80, 80, 20);
        high->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    CreateOkCancel();
    bOK->setGeometry(224, 176, 60, 28);
    bCancel->setGeometry(290, 176, 70, 28);
    bReset = new QPushButton(tr("リセット"), this);
    bReset->setObjectName(QStringLiteral("bReset"));
    bReset->setGeometry(366, 176, 60, 28);
    bReset->setAutoDefault(false);

    connect(TrackBar, &QSlider::valueChanged, this, &ToneSliderForm::TrackBarChange);
    connect(bReset, &QPushButton::clicked, this, &ToneSliderForm::bResetClick);
}

void ToneSliderForm::Setup(TMDIChild* child)
{
    setupDone_ = false;
    ToolForm::Setup(child);
    TrackBar->setValue(start_);
    // setValue sends no signal when the slider is already at start_, so the text is written here
    // as well.
    StaticText1->setText(QStringLiteral("%1 %").arg(TrackBar->value()));
    setupDone_ = true;
}

void ToneSliderForm::TrackBarChange()
{
    // During Setup only the text follows the slider; the preview is left alone.
    if (setupDone_) RebuildPreview();
    StaticText1->setText(QStringLiteral("%1 %").arg(TrackBar->value()));
}

void ToneSliderForm::bResetClick()
{
    {
        // Silenced so that the explicit call below is the only one, whether or not the slider
        // moves.
        const QSignalBlocker quiet(TrackBar);
        TrackBar->setValue(start_);
    }
    TrackBarChange();
}
