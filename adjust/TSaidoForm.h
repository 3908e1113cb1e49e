#pragma once
// Saturation (AdjustSaturation with the slider value, -100 .. 100).

#include "adjust/ToneSliderForm.h"

class TSaidoForm : public ToneSliderForm {
    Q_OBJECT
public:
    explicit TSaidoForm(QWidget* parent);
    void bOKClick() override;

protected:
    void RebuildPreview() override;
};
