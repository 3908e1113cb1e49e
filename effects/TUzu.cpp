/*
 * Runs the swirl window: three sliders and a direction choice supply the arguments of SwirlMap,
 * and a marker shows the centre over the preview. A control changed by the user leads to Refresh,
 * which updates the base window first and the marker after it. LoadControls and SaveControls
 * exchange the settings with the dialog memory in one fixed order.
 */
#include "effects/TUzu.h"

#include <QSignalBlocker>
#include <QPushButton>
#include <QSlider>

#include "widgets/RadioGroup.h"
#include "services/dialog_memory.h"
#include "app/param_controls.h"
#include "effects/TWave.h"
#include "effects/distort.h"

TUzu::TUzu(QWidget* parent) : DistortForm(parent)
{
    setObjectName(QStringLiteral("Uzu"));
    setWindowTitle(tr("渦巻フィルタ"));
    setFixedSize(432, 260);
    TrackBar = MakeDistortSlider(this, "TrackBar", tr("巻き加減"), 8, DeclaredParam("swirl", "amount"));
    rgDir = new ::RadioGroup(tr("巻き方向"), {tr("右巻き"), tr("左巻き")}, this, 2);
    rgDir->setObjectName(QStringLiteral("rgDir"));
    rgDir->setGeometry(172, 58, 252, 48);
    rgDir->SetItemIndex(FirstPosition(DeclaredParam("swirl", "direction")));
    tbX = MakeDistortSlider(this, "tbX", tr("波の中心 X"), 112, DeclaredParam("swirl", "x"));
    tbY = MakeDistortSlider(this, "tbY", tr("波の中心 Y"), 160, DeclaredParam("swirl", "y"));
    CenterShape = new MarkerShape(this, true, 1);
    CenterShape->setObjectName(QStringLiteral("CenterShape"));
    Button1->setGeometry(256, 224, 76, 28);
    Button2->setGeometry(340, 224, 84, 28);
    // The first values are set before these connections, so construction does not call Refresh
    // while CenterShape is still unset.
    for (QSlider* s : {TrackBar, tbX, tbY}) connect(s, &QSlider::valueChanged, this, &TUzu::TrackBarChange);
    connect(rgDir, &::RadioGroup::Clicked, this, &TUzu::TrackBarChange);
}

void TUzu::Refresh()
{
    DistortForm::Refresh();
    // Placed after the base refresh, so the marker follows the image rectangle as it is then.
    PlaceCenterShape(CenterShape, ImageRect(), tbX->value(), tbY->value());
}

ImageBlock TUzu::Map(const ImageBlock& picture, Progress& progress) const
{
    // Index 1 is the anticlockwise choice; any other index, including none selected, counts as
    // clockwise.
    return SwirlMap(picture, BackgroundColour(), TrackBar->value(), rgDir->ItemIndex() == 1 ? 1 : 0, tbX->value(),
                    tbY->value(), progress);
}

void TUzu::LoadControls(CResumeDialog& memory)
{
    const int p = RememberedPosition(memory, 1, DeclaredParam("swirl", "amount"));
    const int dir = RememberedPosition(memory, 2, DeclaredParam("swirl", "direction"));
    const int x = RememberedPosition(memory, 3, DeclaredParam("swirl", "x"));
    const int y = RememberedPosition(memory, 4, DeclaredParam("swirl", "y"));
    // Nothing has been set yet, so a failed read leaves all four controls as they were.
    if (memory.Failed()) return;
    const QSignalBlocker a(TrackBar), c(tbX), d(tbY);
    TrackBar->setValue(p);
    rgDir->SetItemIndex(dir);
    tbX->setValue(x);
    tbY->setValue(y);
}

void TUzu::SaveControls(CResumeDialog& memory) const
{
    // LoadControls reads these as items 1 to 4, so exactly one item must have been added before
    // this runs.
    memory.AddInt(TrackBar->value());
    memory.AddInt(rgDir->ItemIndex());
    memory.AddInt(tbX->value());
    memory.AddInt(tbY->value());
}
