#pragma once
// The soften window: in-plane smoothing (method 0) or adjacent-point averaging (method 1) over the
// whole picture, away from edges or on edges only, with a live preview; OK softens the full
// picture and remembers area, direction, degree, threshold and method under "Soft".

#include "app/ToolForm.h"

class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class RadioGroup;

class TSoftenForm : public ToolForm {
    Q_OBJECT
public:
    explicit TSoftenForm(QWidget* parent);

    void Setup(TMDIChild* child) override;
    void rgAreaClick();
    void RadioGroupClick();
    void TrackBarChange();
    void tbIkiChange();
    void rgMethodClick();
    void SpeedButton1Click();
    void bOKClick() override;

    ::RadioGroup* rgArea;
    ::RadioGroup* RadioGroup;
    QLabel* Label1;
    QSlider* TrackBar;
    QLabel* Label2;
    QSlider* tbIki;
    ::RadioGroup* rgMethod;
    QToolButton* SpeedButton1;

private:
    // Every change: the enabling rules first, then the preview once setup is done.
    void ControlsChanged();
    void UpdateEnabling();
    void RebuildPreview() override;
};
