#pragma once
// Brightness (ImageKit's ImgKitBright, slider x 0.05, in place). OK takes the undo snapshot and
// applies it to the picture itself; the kit shows its own progress, not the wait message.

#include "adjust/ToneSliderForm.h"

class TKidoForm : public ToneSliderForm {
    Q_OBJECT
public:
    explicit TKidoForm(QWidget* parent);
    void bOKClick() override;

protected:
    void RebuildPreview() override;
};
