/*
 * Runs the ripple window and provides the slider and marker helpers that the swirl window also
 * uses. Four sliders supply the arguments of RippleMap; moving one calls Refresh, which redraws
 * through DistortForm and then puts the marker at the chosen centre. Settings pass through the
 * dialog memory by position, so loading and saving must keep the same order.
 */
#include "effects/TWave.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QPushButton>
#include <QSlider>

#include "services/dialog_memory.h"
#include "app/param_controls.h"
#include "effects/distort.h"

QSlider* MakeDistortSlider(QWidget* parent, const char* name, const QString& caption, int top, const ParamDecl& param)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(172, top, 180, 18);
    auto* min = new QLabel(QStringLiteral("MIN"), parent);
    min->setGeometry(172, top + 20, 28, 22);
    auto* max = new QLabel(QStringLiteral("MAX"), parent);
    max->setGeometry(396, top + 20, 30, 22);
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setGeometry(200, top + 18, 192, 26);
    // A new QSlider has the range 0 to 99 and setValue clamps to the current range, so configuring
    // comes first; a starting value of 100 would otherwise be cut to 99.
    ConfigureSlider(slider, param);
    slider->setValue(FirstPosition(param));
    return slider;
}

void PlaceCenterShape(QWidget* marker, QRect image, int x, int y)
{
    // Multiplying before dividing matters in integers, as x / 100 alone would be 0 below 100. With
    // left 10, width 150 and x 50, the marker starts at 10 - 8 + 75 = 77 and its middle pixel is
    // 85, the point itself.
    marker->setGeometry(image.left() - 8 + image.width() * x / 100, image.top() - 8 + image.height() * y / 100, 17, 17);
    marker->raise();
}

TWave::TWave(QWidget* parent) : DistortForm(parent)
{
    setObjectName(QStringLiteral("Wave"));
    setWindowTitle(tr("波状フィルタ"));
    setFixedSize(432, 240);
    TrackBar = MakeDistortSlider(this, "TrackBar", tr("波の強さ"), 8, DeclaredParam("ripple", "strength"));
    tbFreq = MakeDistortSlider(this, "tbFreq", tr("周波数"), 56, DeclaredParam("ripple", "frequency"));
    tbX = MakeDistortSlider(this, "tbX", tr("波の中心 X"), 104, DeclaredParam("ripple", "x"));
    tbY = MakeDistortSlider(this, "tbY", tr("波の中心 Y"), 152, DeclaredParam("ripple", "y"));
    CenterShape = new MarkerShape(this, true, 3);
    CenterShape->setObjectName(QStringLiteral("CenterShape"));
    Button1->setGeometry(256, 204, 76, 28);
    Button2->setGeometry(340, 204, 84, 28);
    for (QSlider* s : {TrackBar, tbFreq, tbX, tbY}) connect(s, &QSlider::valueChanged, this, &TWave::TrackBarChange);
}

void TWave::Refresh()
{
    DistortForm::Refresh();
    PlaceCenterShape(CenterShape, ImageRect(), tbX->value(), tbY->value());
}

ImageBlock TWave::Map(const ImageBlock& picture, Progress& progress) const
{
    return RippleMap(picture, BackgroundColour(), TrackBar->value(), tbFreq->value(), tbX->value(), tbY->value(),
                     progress);
}

void TWave::LoadControls(CResumeDialog& memory)
{
    const int p = RememberedPosition(memory, 1, DeclaredParam("ripple", "strength"));
    const int f = RememberedPosition(memory, 2, DeclaredParam("ripple", "frequency"));
    const int x = RememberedPosition(memory, 3, DeclaredParam("ripple", "x"));
    const int y = RememberedPosition(memory, 4, DeclaredParam("ripple", "y"));
    if (memory.Failed()) return;
    // Holds back valueChanged until the method returns, so no Refresh runs on half-loaded
    // settings; the marker and preview catch up at the next Refresh.
    const QSignalBlocker a(TrackBar), b(tbFreq), c(tbX), d(tbY);
    TrackBar->setValue(p);
    tbFreq->setValue(f);
    tbX->setValue(x);
    tbY->setValue(y);
}

void TWave::SaveControls(CResumeDialog& memory) const
{
    // The list order must match items 1 to 4 in LoadControls: strength, frequency, x, y.
    for (const QSlider* s : {TrackBar, tbFreq, tbX, tbY}) memory.AddInt(s->value());
}
