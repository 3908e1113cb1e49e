#pragma once
// Gamma (AdjustGamma with the slider value in percent, 10 .. 300). Unlike the other tone windows, OK
// always initialises, shows and closes the wait message, even when an outer job had it open.

#include "adjust/ToneSliderForm.h"

class TGammaForm : public ToneSliderForm {
    Q_OBJECT
public:
    explicit TGammaForm(QWidget* parent);
    void bOKClick() override;

protected:
    void RebuildPreview() override;
};
