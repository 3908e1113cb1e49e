#pragma once
// The frosted-glass window: depth and width of the ripples and their direction; remembered under
// "Glass" with the background colour.

#include "effects/DistortForm.h"

class QSlider;
class RadioGroup;

class TGlass : public DistortForm {
    Q_OBJECT
public:
    explicit TGlass(QWidget* parent);
    int HelpTopic() const override { return 75; }
    void TrackBarChange() { Refresh(); }

    QSlider* tb1;
    QSlider* tb2;
    ::RadioGroup* rgDir;

protected:
    ImageBlock Map(const ImageBlock& picture, Progress& progress) const override;
    const char* MemoryName() const override { return "Glass"; }
    void LoadControls(CResumeDialog& memory) override;
    void SaveControls(CResumeDialog& memory) const override;
};
