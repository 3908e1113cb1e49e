#pragma once
// The shared body of the four one-slider tone windows (brightness, contrast, gamma, saturation):
// a 200 x 200 preview frame, the caption label Label4, the value StaticText1 ("<value> %"), the
// TrackBar and OK, Cancel and Reset. None remembers its value: each use starts at the start value,
// and the setup shows the unchanged preview that value gives.

#include "app/ToolForm.h"

class QLabel;
class QPushButton;
class QSlider;

class ToneSliderForm : public ToolForm {
    Q_OBJECT
public:
    void Setup(TMDIChild* child) override;
    void TrackBarChange();
    void bResetClick();

    QLabel* Label4;
    QLabel* StaticText1;
    QSlider* TrackBar;
    QPushButton* bReset;

protected:
    struct Layout {
        QString caption;
        QString valueLabel;
        int minimum = 0, maximum = 0, start = 0;
        QString lowEnd, highEnd; // texts at the slider's ends, empty when none
    };
    ToneSliderForm(QWidget* parent, const Layout& layout);
    virtual void RebuildPreview() = 0;

private:
    int start_;
};
