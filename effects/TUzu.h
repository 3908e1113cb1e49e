#pragma once
// The swirl window: amount, direction and the centre in per cent of the picture; remembered under
// "Uzu" with the background colour.

#include "effects/DistortForm.h"

class QSlider;
class RadioGroup;

class TUzu : public DistortForm {
    Q_OBJECT
public:
    explicit TUzu(QWidget* parent);
    int HelpTopic() const override { return 75; }
    void Refresh() override;
    void TrackBarChange() { Refresh(); }

    QSlider* TrackBar;
    ::RadioGroup* rgDir;
    QSlider* tbX;
    QSlider* tbY;
    MarkerShape* CenterShape;

protected:
    ImageBlock Map(const ImageBlock& picture, Progress& progress) const override;
    const char* MemoryName() const override { return "Uzu"; }
    void LoadControls(CResumeDialog& memory) override;
    void SaveControls(CResumeDialog& memory) const override;
};
