#pragma once
// Hue rotation by TrackBar + TrackBarB degrees (RotateHue). A colour wheel shows where red, green
// and blue go: the fixed letters RO, GO, BO inside the wheel, the moving RC, GC, BC on its rim.
// OK runs on a copy of the picture under the wait message, with the undo snapshot. The preview
// sits in a 100 x 100 square; nothing is remembered between uses.

#include "app/ToolForm.h"

class HueCircle;
class PreviewFrame;
class QLabel;
class QPushButton;
class QSlider;

class TShikisouForm : public ToolForm {
    Q_OBJECT
public:
    explicit TShikisouForm(QWidget* parent);
    void Setup(TMDIChild* child) override;
    // The square's preview before and after, for "元画像と比較".
    QImage ComparedBefore() override { return ScreenImage(source_); }
    QImage ComparedAfter() override;
    QRect ComparedRect() const override;
    void TrackBarChange();
    void bResetClick();
    void bOKClick() override;

    int Angle() const;
    const ImageBlock& Preview() const;

    QSlider* TrackBar;
    QSlider* TrackBarB;
    QLabel* StaticText1;
    HueCircle* Circle;
    QLabel* RO;
    QLabel* GO;
    QLabel* BO;
    QLabel* RC;
    QLabel* GC;
    QLabel* BC;
    QPushButton* bReset;
    PreviewFrame* previewFrame; // Shape1

private:
    void RebuildPreview() override;
    void OwnPreviewSourceChanged() override;
    void MoveMarkers();
    void ShowWrappedAngle();

    ImageBlock source_; // the image window's preview, reduced to the square
};
