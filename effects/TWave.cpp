/*
 * Holds the ripple form and two helpers, a slider maker and a marker placer, that the swirl form
 * uses as well. The form's sliders lead to Refresh, which updates the base form and then moves the
 * marker to the chosen centre; Map passes the same values to RippleMap.
 */
#include "effects/TWave.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QPushButton>
#include <QSlider>

#include "app/dialog_memory.h"
#include "effects/distort.h"

QSlider* MakeDistortSlider(QWidget* parent, const char* name, const QString& caption, int top, int lo, int hi,
                           int value)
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
    // The range comes first, because setValue holds the value to the range in force at that
    // moment. Callers connect their signals afterwards, so these calls trigger no refresh.
    slider->setRange(lo, hi);
    slider->setValue(value);
    return slider;
}

void PlaceCenterShape(QWidget* marker, QRect image, int x, int y)
{
    // Whole-number division drops fractions of a pixel. With the image at left 8 and 150 wide, x =
    // 50 gives 8 - 8 + 75 = 75, so the 17 pixel marker has its middle at 83, which is 75 pixels
    // into the image.
    marker->setGeometry(image.left() - 8 + image.width() * x / 100, image.top() - 8 + image.height() * y / 100, 17,
                        17);
    marker->raise();
}

TWave::TWave(QWidget* parent) : DistortForm(parent)
{
    setObjectName(QStringLiteral("Wave"));
    setWindowTitle(QStringLiteral("波状フィルタ"));
    setFixedSize(432, 240);
    TrackBar = MakeDistortSlider(this, "TrackBar", QStringLiteral("波の強さ"), 8, 5, 15, 10);
    tbFreq = MakeDistortSlider(this, "tbFreq", QStringLiteral("周波数"), 56, 10, 20, 15);
    tbX = MakeDistortSlider(this, "tbX", QStringLiteral("波の中心 X"), 104, 0, 100, 50);
    tbY = MakeDistortSlider(this, "tbY", QStringLiteral("波の中心 Y"), 152, 0, 100, 50);
    CenterShape = new MarkerShape(this, true, 3);
    CenterShape->setObjectName(QStringLiteral("CenterShape"));
    Button1->setGeometry(256, 204, 76, 28);
    Button2->setGeometry(340, 204, 84, 28);
    for (QSlider* s : {TrackBar, tbFreq, tbX, tbY}) connect(s, &QSlider::valueChanged, this, &TWave::TrackBarChange);
}

void TWave::Refresh()
{
    // The base goes first, so that the marker is placed by the image rectangle in force after its
    // update.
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
    // Slots 1 to 4 in the order SaveControls adds them. The limits repeat the slider ranges set in
    // the constructor and must change along with them.
    const int p = memory.GetInt(1, 5, 15), f = memory.GetInt(2, 10, 20), x = memory.GetInt(3, 0, 100),
              y = memory.GetInt(4, 0, 100);
    if (memory.Failed()) return;
    const QSignalBlocker a(TrackBar), b(tbFreq), c(tbX), d(tbY);
    TrackBar->setValue(p);
    tbFreq->setValue(f);
    tbX->setValue(x);
    tbY->setValue(y);
}

void TWave::SaveControls(CResumeDialog& memory) const
{
    for (const QSlider* s : {TrackBar, tbFreq, tbX, tbY}) memory.AddInt(s->value());
}
