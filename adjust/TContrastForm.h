#pragma once
// Contrast (AdjustContrast with the slider value, -100 .. 100).

#include "adjust/ToneSliderForm.h"

class TContrastForm : public ToneSliderForm {
    Q_OBJECT
public:
    explicit TContrastForm(QWidget* parent);
    void bOKClick() override;

protected:
    void RebuildPreview() override;
};
