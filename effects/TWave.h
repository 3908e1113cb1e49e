#pragma once
// The ripple window: strength, frequency and the centre in per cent of the picture; remembered
// under "Wave" with the background colour.

#include "core/operation.h"
#include "effects/DistortForm.h"

class QSlider;

class TWave : public DistortForm {
    Q_OBJECT
public:
    explicit TWave(QWidget* parent);
    int HelpTopic() const override { return 75; }
    void Refresh() override;
    void TrackBarChange() { Refresh(); }

    QSlider* TrackBar;
    QSlider* tbFreq;
    QSlider* tbX;
    QSlider* tbY;
    MarkerShape* CenterShape;

protected:
    ImageBlock Map(const ImageBlock& picture, Progress& progress) const override;
    const char* MemoryName() const override { return "Wave"; }
    void LoadControls(CResumeDialog& memory) override;
    void SaveControls(CResumeDialog& memory) const override;
};

// Places a centre marker over the preview at x, y per cent (the marker is 17 x 17, its corner 8
// pixels up and left of the point).
void PlaceCenterShape(QWidget* marker, QRect image, int x, int y);
// A labelled slider of the distortion windows, with "MIN" and "MAX" at its ends.
QSlider* MakeDistortSlider(QWidget* parent, const char* name, const QString& caption, int top, const ParamDecl& param);
