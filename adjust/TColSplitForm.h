#pragma once
// Emphasis of one hue band (EmphasizeHue): colours within tb2 degrees of the hue tb1 get the
// saturation tb3, fading to tb4 at the band's edges, and every other colour gets tb4. The colour
// wheel marks the band: C0 at its centre, C1 and C2 at its edges. OK runs on a copy of the picture
// under the wait message, with the undo snapshot, and remembers tb1..tb4 under "Shikisou".

#include "app/ToolForm.h"

class HueCircle;
class QLabel;
class QPushButton;
class QSlider;

class TColSplitForm : public ToolForm {
    Q_OBJECT
public:
    explicit TColSplitForm(QWidget* parent);
    void Setup(TMDIChild* child) override;
    void tb1Change();
    void bResetClick();
    void bOKClick() override;

    QSlider* tb1;
    QSlider* tb2;
    QSlider* tb3;
    QSlider* tb4;
    HueCircle* Circle;
    QLabel* RC;
    QLabel* GC;
    QLabel* BC;
    QLabel* C0;
    QLabel* C1;
    QLabel* C2;
    QPushButton* bReset;

private:
    void MoveMarkers();
    void RebuildPreview() override;
};
