/*
 * Keeps the rotation angle as the text of the Angle label and feeds it to the preview and the
 * final rotation. The track bar and the fine buttons write that text, AngleValue parses it back,
 * and Map and OutputRows take the angle from there. A change of angle ends in Refresh, which lines
 * the track bar up with the label and lets DistortForm redraw. Signal blockers and fromFine_ keep
 * the whole-degree bar from wiping out the tenths. Setup puts the angle back to 0 before the base
 * class starts on a picture.
 */
#include "effects/TRotateAngle.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "services/dialog_memory.h"
#include "app/param_controls.h"
#include "effects/distort.h"
#include "effects/rotate_crop.h"

// Rounding to tenths comes before the whole-number test, so 12.04 becomes 120 and reads "12",
// while 12.34 becomes 123 and reads "12.3". A tiny negative such as -0.04 passes through int and
// reads "0", without a minus sign.
QString AngleText(double degrees)
{
    const double tenths = std::round(degrees * 10.0);
    if (std::fmod(tenths, 10.0) == 0.0) return QString::number(static_cast<int>(tenths / 10.0));
    return QString::number(tenths / 10.0, 'f', 1);
}

TRotateAngle::TRotateAngle(QWidget* parent) : DistortForm(parent)
{
    setObjectName(QStringLiteral("RotateAngle"));
    setWindowTitle(tr("任意角度での回転"));
    setFixedSize(432, 210);
    auto* caption = new QLabel(tr("回転角度"), this);
    caption->setGeometry(172, 8, 120, 18);
    TrackBar = new QSlider(Qt::Horizontal, this);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setGeometry(172, 28, 252, 26);
    // Whole degrees; the buttons add tenths.
    ConfigureSlider(TrackBar, DeclaredParam("rotate-angle", "angle"));
    // No handler is connected yet: TrackBarChange writes to Angle, which is created further down,
    // so the connections have to stay at the end of the constructor.
    TrackBar->setValue(FirstPosition(DeclaredParam("rotate-angle", "angle")));
    const char* ends[] = {"-180", "0", "180"};
    const int endX[] = {172, 290, 400};
    for (int k = 0; k < 3; ++k) {
        auto* l = new QLabel(QString::fromLatin1(ends[k]), this);
        l->setGeometry(endX[k], 54, 32, 16);
    }
    auto fine = [this](const char* name, const QString& text, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 78, 36, 24);
        b->setAutoDefault(false);
        return b;
    };
    SpeedButton1 = fine("SpeedButton1", QStringLiteral("-1"), 172);
    SpeedButton3 = fine("SpeedButton3", QStringLiteral("-0.1"), 210);
    Angle = new QLabel(QStringLiteral("0"), this);
    Angle->setObjectName(QStringLiteral("Angle"));
    Angle->setGeometry(250, 78, 96, 24);
    Angle->setAlignment(Qt::AlignCenter);
    Angle->setFrameShape(QFrame::Panel);
    SpeedButton4 = fine("SpeedButton4", QStringLiteral("+0.1"), 350);
    SpeedButton2 = fine("SpeedButton2", QStringLiteral("+1"), 388);
    CheckBox1 = new QCheckBox(tr("基準線"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(172, 112, 120, 22);
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(tr("余白を自動で切り取る"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(172, 138, 240, 22);
    CheckBox2->setChecked(FirstPosition(DeclaredParam("rotate-angle", "autocrop")) == 1);
    // Guide lines dividing the preview area in thirds.
    Shape1 = new MarkerShape(this, false, 1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(kShapeLeft, kShapeTop + 50, 150, 50);
    Shape2 = new MarkerShape(this, false, 1);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(kShapeLeft + 50, kShapeTop, 50, 150);
    Button1->setGeometry(256, 174, 76, 28);
    Button2->setGeometry(340, 174, 84, 28);

    connect(TrackBar, &QSlider::valueChanged, this, &TRotateAngle::TrackBarChange);
    connect(SpeedButton1, &QPushButton::clicked, this, &TRotateAngle::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TRotateAngle::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TRotateAngle::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TRotateAngle::SpeedButton4Click);
    // Both boxes use clicked, which setChecked does not send, so LoadControls can set them without
    // starting a redraw.
    connect(CheckBox1, &QCheckBox::clicked, this, &TRotateAngle::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TRotateAngle::Refresh);
}

void TRotateAngle::Setup(TMDIChild* child)
{
    {
        // Unblocked, a bar left at another angle would call TrackBarChange and refresh before the
        // base class has taken the new child. The label is therefore reset by hand below.
        const QSignalBlocker quiet(TrackBar);
        TrackBar->setValue(0);
    }
    Angle->setText(QStringLiteral("0"));
    DistortForm::Setup(child);
    // Setting a box from code does not move the guides, so their visibility is matched to
    // CheckBox1 here.
    CheckBox1Click();
}

double TRotateAngle::AngleValue() const
{
    bool ok = false;
    const double v = Angle->text().toDouble(&ok);
    return ok ? v : 0.0;
}

void TRotateAngle::TrackBarChange()
{
    // Moving the bar drops any tenths: from 12.3, a move to 13 gives exactly 13.
    Angle->setText(QString::number(TrackBar->value()));
    Refresh();
}

void TRotateAngle::Fine(int tenths)
{
    const int position = TrackBar->value();
    if ((tenths < 0 && position >= -179) || (tenths > 0 && position < 180)) {
        // Counted in tenths so that repeated steps land on whole degrees exactly; held to the
        // track bar's range.
        const double value = std::clamp(std::round(AngleValue() * 10.0) + tenths, -1800.0, 1800.0) / 10.0;
        // From 12.3 the -0.1 button counts 123 - 1 = 122 and shows "12.2"; from 179.5 the +1
        // button counts 1805, is held to 1800 and shows "180".
        Angle->setText(AngleText(value));
    }
    // Tells Refresh to leave the track bar where it is during a fine step; cleared straight
    // afterwards so that other refreshes line it up again.
    fromFine_ = true;
    Refresh();
    fromFine_ = false;
}

void TRotateAngle::Refresh()
{
    if (!fromFine_) {
        // The cast cuts toward zero, so 12.7 puts the bar at 12 and -12.7 at -12. Without the
        // blocker, TrackBarChange would write that whole number over the tenths in Angle and call
        // Refresh again.
        const QSignalBlocker quiet(TrackBar);
        TrackBar->setValue(static_cast<int>(AngleValue()));
    }
    DistortForm::Refresh();
    // Raised after the base class has redrawn, so that the guide lines stay above the other child
    // widgets.
    Shape1->raise();
    Shape2->raise();
}

void TRotateAngle::CheckBox1Click()
{
    Shape1->setVisible(CheckBox1->isChecked());
    Shape2->setVisible(CheckBox1->isChecked());
}

ImageBlock TRotateAngle::Map(const ImageBlock& picture, Progress& progress) const
{
    if (CheckBox2->isChecked()) return RotateAngleCropped(picture, BackgroundColour(), AngleValue(), progress);
    return RotateAngleMap(picture, BackgroundColour(), AngleValue(), progress);
}

int TRotateAngle::OutputRows(const ImageBlock& picture) const
{
    // The crop box plays no part here: the height is the one RotateAngleSize gives for the turned
    // picture in both modes.
    return RotateAngleSize(picture.Width(), picture.Height(), AngleValue()).height;
}

void TRotateAngle::LoadControls(CResumeDialog& memory)
{
    // Positions 1 and 2 follow the order in which SaveControls appends. Both values are read
    // before either box is touched, so a failed read leaves the two as they were.
    const int guides = memory.GetInt(1, 0, 1);
    // Missing from lists written before the option existed: off, as it reads then.
    const int crop = memory.GetInt(2, 0, 1);
    if (memory.Failed()) return;
    CheckBox1->setChecked(guides == 1);
    CheckBox2->setChecked(crop == 1);
}

void TRotateAngle::SaveControls(CResumeDialog& memory) const
{
    // Guides first, crop second: LoadControls reads by position, so a new value belongs at the
    // end.
    memory.AddInt(CheckBox1->isChecked() ? 1 : 0);
    memory.AddInt(CheckBox2->isChecked() ? 1 : 0);
}
