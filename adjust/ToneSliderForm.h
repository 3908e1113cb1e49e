#pragma once
// The shared body of the four one-slider tone windows (brightness, contrast, gamma, saturation):
// a 200 x 200 preview frame, the caption label Label4, the value StaticText1 ("<value> %"), the
// TrackBar and OK, Cancel and Reset. None remembers its value: each use starts at the first value
// its operation declares for the window, and the setup shows the unchanged preview that value gives.

#include <string_view>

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
        std::string_view operation, key; // the declared key the slider shows
        QString lowEnd, highEnd;         // texts at the slider's ends, empty when none
    };
    ToneSliderForm(QWidget* parent, const Layout& layout);
    void RebuildPreview() override = 0;

private:
    int start_;
};
