/*
 * Shifts red, green and blue by slider offsets, on a preview while the window is open and on the
 * picture at OK. Slider and rgKido signals end in TrackBarChange, which rebuilds the preview and
 * then rewrites the percentage texts; the reset button takes the same path. The controls are
 * turned into channel offsets in one place, so preview and OK agree on the same settings.
 * setupDone_ and suppressed_ can both hold back TrackBarChange, but neither stops OK.
 */
#include "adjust/TRGB_Form.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "widgets/RadioGroup.h"
#include "app/param_controls.h"

namespace {

constexpr int kKeep = 1; // rgKido item "する"

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, Qt::Alignment align = Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

QLabel* MakeValue(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* value = new QLabel(parent);
    value->setObjectName(QString::fromLatin1(name));
    value->setGeometry(geometry);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    return value;
}

QSlider* MakeSlider(QWidget* parent, const char* name, const QRect& geometry, const ParamDecl& param)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setGeometry(geometry);
    ConfigureSlider(slider, param);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(10);
    slider->setPageStep(10);
    // The value is set after ConfigureSlider because QSlider clamps to the range it has at that
    // moment; a fresh slider runs from 0 to 99 and would turn a negative start into 0.
    slider->setValue(FirstPosition(param));
    return slider;
}

} // namespace

TRGB_Form::TRGB_Form(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("RGB_Form"));
    setWindowTitle(tr("ＲＧＢ補正"));
    setFixedSize(496, 216);
    SetPreviewFrame(QPoint(288, 8), 200);

    struct Row {
        const char* slider;
        const char* value;
        const char* key;
        QString letter, low, high;
    };
    const Row rows[] = {
        {"TrackBarR", "StaticText1", "r", tr("Ｒ"), tr("シアン"), tr("赤")},
        {"TrackBarG", "StaticText2", "g", tr("Ｇ"), tr("マゼンタ"), tr("緑")},
        {"TrackBarB", "StaticText3", "b", tr("Ｂ"), tr("黄"), tr("青")},
    };
    QSlider* sliders[3];
    QLabel* values[3];
    for (int i = 0; i < 3; ++i) {
        // Rows start at 8, 52 and 96. A row's captions end 42 below its start, so the last one
        // ends at 138, where rgKido begins; a larger step means moving the controls below as well.
        const int y = 8 + i * 44;
        MakeLabel(this, rows[i].letter, QRect(8, y + 4, 20, 20), Qt::AlignCenter);
        sliders[i] = MakeSlider(this, rows[i].slider, QRect(32, y, 176, 28), DeclaredParam("rgb-balance", rows[i].key));
        values[i] = MakeValue(this, rows[i].value, QRect(216, y + 4, 60, 20));
        MakeLabel(this, rows[i].low, QRect(32, y + 26, 80, 16));
        MakeLabel(this, rows[i].high, QRect(128, y + 26, 80, 16), Qt::AlignRight);
    }
    TrackBarR = sliders[0];
    TrackBarG = sliders[1];
    TrackBarB = sliders[2];
    StaticText1 = values[0];
    StaticText2 = values[1];
    StaticText3 = values[2];

    rgKido = new RadioGroup(tr("輝度の保存"), {tr("しない"), tr("する")}, this, 2);
    rgKido->setObjectName(QStringLiteral("rgKido"));
    rgKido->setGeometry(8, 138, 148, 68);
    rgKido->SetItemIndex(FirstPosition(DeclaredParam("rgb-balance", "keep")));

    CreateOkCancel();
    bOK->setGeometry(162, 144, 48, 26);
    bCancel->setGeometry(212, 144, 72, 26);
    bReset = new QPushButton(tr("リセット"), this);
    bReset->setObjectName(QStringLiteral("bReset"));
    bReset->setGeometry(162, 176, 122, 26);
    bReset->setAutoDefault(false);

    // Connected last: MakeSlider has already set values, and the handler reads all three sliders,
    // rgKido and the texts, which must exist by then.
    for (QSlider* s : sliders) connect(s, &QSlider::valueChanged, this, &TRGB_Form::TrackBarChange);
    connect(rgKido, &RadioGroup::Clicked, this, &TRGB_Form::rgKidoClick);
    connect(bReset, &QPushButton::clicked, this, &TRGB_Form::bResetClick);
}

void TRGB_Form::Setup(TMDIChild* child)
{
    // Keeps TrackBarChange idle while the base class sets up. The sliders are not moved here, so
    // the texts are simply brought in line with where they stand.
    setupDone_ = false;
    ToolForm::Setup(child);
    ShowValues();
    setupDone_ = true;
}

RgbOffsets TRGB_Form::Offsets() const
{
    return RgbBalanceOffsets(TrackBarR->value(), TrackBarG->value(), TrackBarB->value(), rgKido->ItemIndex() == kKeep);
}

void TRGB_Form::RebuildPreview()
{
    const RgbOffsets o = Offsets();
    // The last argument is true whatever suppressed_ says; bOKClick passes true there only for a
    // suppressed run.
    RebuildWith([o](ImageBlock& work) { ApplyRgbOffsets(work, o, true); });
}

void TRGB_Form::ShowValues()
{
    StaticText1->setText(QStringLiteral("%1 %").arg(TrackBarR->value()));
    StaticText2->setText(QStringLiteral("%1 %").arg(TrackBarG->value()));
    StaticText3->setText(QStringLiteral("%1 %").arg(TrackBarB->value()));
}

void TRGB_Form::TrackBarChange()
{
    if (suppressed_ || !setupDone_) return;
    RebuildPreview();
    ShowValues();
}

void TRGB_Form::rgKidoClick()
{
    TrackBarChange();
}

void TRGB_Form::bResetClick()
{
    for (QSlider* s : {TrackBarR, TrackBarG, TrackBarB}) {
        // Blocking the signals makes the reset cost one rebuild, through the call after the loop,
        // instead of up to three with half-reset sliders. rgKido keeps its choice.
        const QSignalBlocker quiet(s);
        s->setValue(FirstPosition(DeclaredParam("rgb-balance", "r")));
    }
    TrackBarChange();
}

void TRGB_Form::bOKClick()
{
    // Read once and copied into the lambda, so the work does not depend on the controls while it
    // runs.
    const RgbOffsets o = Offsets();
    const bool quiet = suppressed_;
    ApplyOptions options;
    options.openWait = false;
    options.skipUndo = suppressed_;
    ApplyKit([o, quiet](ImageBlock& picture, Progress&) { return ApplyRgbOffsets(picture, o, quiet); }, options);
}
