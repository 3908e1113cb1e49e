#pragma once
// The sharpen window: filter type and strength with a live preview; OK sharpens the full picture
// and remembers both under "Sharp".

#include "app/ToolForm.h"

class QLabel;
class QPushButton;
class QSlider;
class RadioGroup;

class TSharpenForm : public ToolForm {
    Q_OBJECT
public:
    explicit TSharpenForm(QWidget* parent);

    void Setup(TMDIChild* child) override;
    void RadioGroupClick();
    void TrackBarChange();
    void bOKClick() override;

    ::RadioGroup* RadioGroup;
    QSlider* TrackBar;
    QLabel* Label1;

private:
    void RebuildPreview() override;
};
