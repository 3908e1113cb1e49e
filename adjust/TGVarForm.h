#pragma once
// Tone variations: the picture at the current value of one tone parameter (gamma, saturation,
// brightness or contrast, 100 neutral) and four candidates 8 and 4 steps below and above it.
// OK applies the current value to the picture itself under the wait message, with the undo
// snapshot. Nothing is remembered between uses.

#include "adjust/VariationForm.h"
#include "adjust/variations.h"

class TGVarForm : public VariationForm {
    Q_OBJECT
public:
    explicit TGVarForm(QWidget* parent);
    void Setup(TMDIChild* child) override; // in the mode set last (gamma at first)
    void Setup(TMDIChild* child, ToneVariation mode);
    void bOKClick() override;

    ToneVariation Mode() const { return mode_; }
    int Value() const { return value_; }

protected:
    void ApplyCandidate(ImageBlock& work, int candidate) const override;
    void Pick(int candidate) override;
    void ResetValue() override { value_ = 100; }

private:
    ToneVariation mode_ = ToneVariation::Gamma;
    int value_ = 100;
};
