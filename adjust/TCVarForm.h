#pragma once
// Colour variations: the picture at the current blueness U and redness V and four candidates
// one step bluer, yellower, redder and greener. OK takes the undo snapshot and applies the
// offsets of (0, U, V) with ImgKitRGB to the picture itself; the kit shows its own progress.

#include "adjust/VariationForm.h"
#include "adjust/variations.h"

class TCVarForm : public VariationForm {
    Q_OBJECT
public:
    explicit TCVarForm(QWidget* parent);
    void bOKClick() override;

    ColourVariation Offsets() const { return at_; }

protected:
    void ApplyCandidate(ImageBlock& work, int candidate) const override;
    void Pick(int candidate) override;
    void ResetValue() override { at_ = {}; }

private:
    ColourVariation at_;
};
