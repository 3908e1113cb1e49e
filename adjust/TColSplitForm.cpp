/*
 * Lets the user pick a band of hues with four sliders, shows that band on a colour wheel and in a
 * preview, and applies it to the picture. Slider changes arrive at tb1Change, which moves the
 * wheel's dots and rebuilds the preview, but does nothing until Setup has set setupDone_. Setup
 * places the letters, falls back to the first positions, then loads remembered ones over them. OK
 * passes the same four values to EmphasizeHue, and they are saved in the order in which Setup
 * reads them.
 */
#include "adjust/TColSplitForm.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <string_view>

#include "adjust/HueCircle.h"
#include "services/dialog_memory.h"
#include "app/param_controls.h"
#include "core/TMDIB.h"

namespace {

// This is 3.1415 / 180, in step with kWheelPi: 120 degrees times this gives kWheelThird, so dots
// and letters share one scale.
constexpr double kDegree = 0.01745277777777778; // the wheel's radians per degree
// The sliders tb1..tb4 in order.
constexpr std::string_view kKeys[4] = {"center", "width", "in", "out"};

const ParamDecl& Param(int i)
{
    return DeclaredParam("emphasize-hue", kKeys[i]);
}

// The range comes from the parameter declaration, so ConfigureSlider has to run before the span is
// read. Ticks and page step are a twelfth of it: a span of 360 gives 30.
QSlider* MakeSlider(QWidget* parent, const char* name, const QString& caption, const ParamDecl& param, int y)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(8, y + 4, 108, 20);
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setGeometry(120, y, 244, 28);
    ConfigureSlider(slider, param);
    const int span = slider->maximum() - slider->minimum();
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(span / 12);
    slider->setPageStep(span / 12);
    return slider;
}

QLabel* MakeColourLabel(QWidget* parent, const char* name, const QString& text, const char* background)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->resize(16, 16);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: %1; font-weight: bold; }").arg(QLatin1String(background)));
    // Mouse events pass through the label to what lies beneath, so a marker never takes a click
    // meant for the wheel.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* MakeDot(QWidget* parent, const char* name, const char* fill)
{
    auto* dot = new QLabel(parent);
    dot->setObjectName(QString::fromLatin1(name));
    dot->resize(10, 10);
    dot->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid black; border-radius: 5px; }")
                           .arg(QLatin1String(fill)));
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    return dot;
}

} // namespace

TColSplitForm::TColSplitForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("ColSplitForm"));
    setWindowTitle(tr("特定色相の強調"));
    setFixedSize(372, 382);
    SetPreviewFrame(QPoint(164, 8), 200);

    Circle = new HueCircle(this, QRect(36, 16, 100, 100));
    RC = MakeColourLabel(this, "RC", tr("Ｒ"), "red");
    GC = MakeColourLabel(this, "GC", tr("Ｇ"), "green");
    BC = MakeColourLabel(this, "BC", tr("Ｂ"), "blue");
    C0 = MakeDot(this, "C0", "red");
    C1 = MakeDot(this, "C1", "white");
    C2 = MakeDot(this, "C2", "white");

    tb1 = MakeSlider(this, "tb1", tr("強調色相の中心"), Param(0), 218);
    tb2 = MakeSlider(this, "tb2", tr("強調色相の幅"), Param(1), 250);
    tb3 = MakeSlider(this, "tb3", tr("強調色相の彩度"), Param(2), 282);
    tb4 = MakeSlider(this, "tb4", tr("非強調部の彩度"), Param(3), 314);
    QSlider* sliders[] = {tb1, tb2, tb3, tb4};
    for (int i = 0; i < 4; ++i) sliders[i]->setValue(FirstPosition(Param(i)));

    CreateOkCancel();
    bOK->setGeometry(164, 348, 60, 26);
    bCancel->setGeometry(230, 348, 70, 26);
    bReset = new QPushButton(tr("リセット"), this);
    bReset->setObjectName(QStringLiteral("bReset"));
    bReset->setGeometry(306, 348, 58, 26);
    bReset->setAutoDefault(false);

    // Connected after the starting values are set, so building the window does not call tb1Change.
    for (QSlider* s : sliders) connect(s, &QSlider::valueChanged, this, &TColSplitForm::tb1Change);
    connect(bReset, &QPushButton::clicked, this, &TColSplitForm::bResetClick);
}

void TColSplitForm::Setup(TMDIChild* child)
{
    // Shuts tb1Change off while the base class sets up and the letters are placed, also when the
    // window is set up again for another picture.
    setupDone_ = false;
    ToolForm::Setup(child);
    const QPointF centre = Circle->Centre();
    const double r = Circle->Radius();
    RC->move(WheelMarkerPosition(0.0, r, centre, RC->size()));
    GC->move(WheelMarkerPosition(kWheelThird, r, centre, GC->size()));
    BC->move(WheelMarkerPosition(kWheelTwoThirds, r, centre, BC->size()));
    setupDone_ = true;

    // The first positions go in before the memory is read, so they remain when nothing can be
    // loaded or a value fails to read.
    bResetClick();
    CResumeDialog memory;
    if (memory.Load("Shikisou") == 0) {
        // All four values are read before a slider moves; a record that fails halfway therefore
        // cannot leave a mixture of old and new positions.
        int remembered[4];
        for (int i = 0; i < 4; ++i) remembered[i] = RememberedPosition(memory, i, Param(i));
        if (!memory.Failed()) {
            QSlider* sliders[] = {tb1, tb2, tb3, tb4};
            for (int i = 0; i < 4; ++i) {
                // Without the blocker each slider that moves would rebuild the preview; the single
                // call after this block does it once for all four.
                const QSignalBlocker quiet(sliders[i]);
                sliders[i]->setValue(remembered[i]);
            }
        }
    }
    // Called directly because a slider already at its target value emits no valueChanged, and the
    // markers and preview must still match the new picture.
    tb1Change();
}

void TColSplitForm::MoveMarkers()
{
    const QPointF centre = Circle->Centre();
    // The dots sit at 70 percent of the wheel's radius: 35 pixels from the centre for the wheel
    // 100 pixels wide.
    const double r = 0.7 * Circle->width() / 2;
    const int c = tb1->value(), w = tb2->value();
    C0->move(WheelMarkerPosition(c * kDegree, r, centre, C0->size()));
    // The sum is not wrapped: centre 350 with width 30 passes on 380 degrees here and 320 for the
    // other edge.
    C1->move(WheelMarkerPosition((c + w) * kDegree, r, centre, C1->size()));
    C2->move(WheelMarkerPosition((c - w) * kDegree, r, centre, C2->size()));
}

void TColSplitForm::RebuildPreview()
{
    const int c = tb1->value(), w = tb2->value(), in = tb3->value(), out = tb4->value();
    RebuildWithTmdib([=](TMDIB& work) { work.EmphasizeHue(c, w, in, out); });
}

void TColSplitForm::tb1Change()
{
    if (!setupDone_) return;
    MoveMarkers();
    RebuildPreview();
    update();
}

void TColSplitForm::bResetClick()
{
    QSlider* sliders[] = {tb1, tb2, tb3, tb4};
    // Each slider that really moves emits valueChanged, so one reset can rebuild the preview up to
    // four times.
    for (int i = 0; i < 4; ++i) sliders[i]->setValue(FirstPosition(Param(i)));
}

void TColSplitForm::bOKClick()
{
    const int c = tb1->value(), w = tb2->value(), in = tb3->value(), out = tb4->value();
    ApplyOptions options;
    options.remember = [=] {
        CResumeDialog memory;
        // The order centre, width, inside, outside must stay that of kKeys, because Setup reads
        // the values back by index.
        for (int v : {c, w, in, out}) memory.AddInt(v);
        memory.Save("Shikisou");
    };
    ApplyTmdib([=](TMDIB& work, Progress& progress) { return work.EmphasizeHue(c, w, in, out, progress); }, options);
}
