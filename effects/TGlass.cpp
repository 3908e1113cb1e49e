/*
 * Supplies the controls for a DistortForm window and turns their values into a GlassMap call. A
 * change of a slider or of the direction goes through TrackBarChange to the base class's Refresh,
 * which calls Map; OK uses the same Map on the full picture.
 */
#include "effects/TGlass.h"

#include <algorithm>

#include <QSignalBlocker>
#include <QPushButton>
#include <QSlider>

#include "widgets/RadioGroup.h"
#include "services/dialog_memory.h"
#include "app/param_controls.h"
#include "effects/TWave.h"
#include "effects/distort.h"

TGlass::TGlass(QWidget* parent) : DistortForm(parent)
{
    setObjectName(QStringLiteral("Glass"));
    setWindowTitle(tr("透かしガラスフィルタ"));
    setFixedSize(432, 220);
    tb1 = MakeDistortSlider(this, "tb1", tr("凹凸の深さ"), 8, DeclaredParam("glass", "depth"));
    tb2 = MakeDistortSlider(this, "tb2", tr("凹凸の幅"), 56, DeclaredParam("glass", "width"));
    rgDir = new ::RadioGroup(tr("方向"), {tr("縦"), tr("横"), tr("格子")}, this, 3);
    rgDir->setObjectName(QStringLiteral("rgDir"));
    rgDir->setGeometry(172, 108, 252, 48);
    rgDir->SetItemIndex(FirstPosition(DeclaredParam("glass", "direction")));
    Button1->setGeometry(256, 184, 76, 28);
    Button2->setGeometry(340, 184, 84, 28);
    for (QSlider* s : {tb1, tb2}) connect(s, &QSlider::valueChanged, this, &TGlass::TrackBarChange);
    connect(rgDir, &::RadioGroup::Clicked, this, &TGlass::TrackBarChange);
}

ImageBlock TGlass::Map(const ImageBlock& picture, Progress& progress) const
{
    // A negative index from the group is raised to 0, so the mapping then gets the first
    // direction.
    return GlassMap(picture, BackgroundColour(), tb1->value(), tb2->value(), std::max(0, rgDir->ItemIndex()), progress);
}

void TGlass::LoadControls(CResumeDialog& memory)
{
    // Index 0 holds the background colour read by the base class, so these values start at 1, in
    // the order SaveControls adds them.
    const int d = RememberedPosition(memory, 1, DeclaredParam("glass", "depth"));
    const int w = RememberedPosition(memory, 2, DeclaredParam("glass", "width"));
    const int dir = RememberedPosition(memory, 3, DeclaredParam("glass", "direction"));
    // Nothing is set until all three are read, so a failed list leaves the controls unchanged.
    if (memory.Failed()) return;
    const QSignalBlocker a(tb1), b(tb2);
    tb1->setValue(d);
    tb2->setValue(w);
    rgDir->SetItemIndex(dir);
}

void TGlass::SaveControls(CResumeDialog& memory) const
{
    memory.AddInt(tb1->value());
    memory.AddInt(tb2->value());
    memory.AddInt(rgDir->ItemIndex());
}
