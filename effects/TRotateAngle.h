#pragma once
// The free-rotation window: the angle from the track bar in whole degrees or from the fine buttons
// in tenths, shown in Angle (the angle used); guide lines over the preview. Only the background
// colour, the guide-line choice and the straightening crop (CheckBox2: cut to the largest upright
// rectangle with no background) are remembered ("RotateEx"); every opening starts at 0.

#include "effects/DistortForm.h"

class QCheckBox;
class QSlider;

class TRotateAngle : public DistortForm {
    Q_OBJECT
public:
    explicit TRotateAngle(QWidget* parent);

    void Setup(TMDIChild* child) override;
    void Refresh() override;
    void TrackBarChange();
    // The fine buttons: -1, -0.1, +0.1, +1 degree.
    void SpeedButton1Click() { Fine(-10); }
    void SpeedButton3Click() { Fine(-1); }
    void SpeedButton4Click() { Fine(1); }
    void SpeedButton2Click() { Fine(10); }
    void CheckBox1Click();
    // The number shown in Angle.
    double AngleValue() const;
    int HelpTopic() const override { return 74; }

    QSlider* TrackBar;
    QLabel* Angle;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QPushButton* SpeedButton3;
    QPushButton* SpeedButton4;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    MarkerShape* Shape1;
    MarkerShape* Shape2;

protected:
    ImageBlock Map(const ImageBlock& picture, Progress& progress) const override;
    int OutputRows(const ImageBlock& picture) const override;
    const char* MemoryName() const override { return "RotateEx"; }
    void LoadControls(CResumeDialog& memory) override;
    void SaveControls(CResumeDialog& memory) const override;

private:
    void Fine(int tenths);
    bool fromFine_ = false;
};

// An angle as Angle shows it: whole degrees without decimals, otherwise one decimal ("12.3").
QString AngleText(double degrees);
