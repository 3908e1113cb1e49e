#pragma once
// RGB colour balance: three offsets -50..50 for ImgKitRGB, optionally keeping the luminance (each
// channel loses half of the other two). OK takes the undo snapshot and changes the picture in
// place; the kit shows its own progress, not the wait message.
//
// The sepia command drives this window without showing it: with the suppress flag set, slider
// changes build no preview and OK takes no undo snapshot of its own (the command took one) and
// passes empty kit texts, since the command's wait message is already up.

#include "adjust/colour_balance.h"
#include "app/ToolForm.h"

class QLabel;
class QPushButton;
class QSlider;
class RadioGroup;

class TRGB_Form : public ToolForm {
    Q_OBJECT
public:
    explicit TRGB_Form(QWidget* parent);
    void Setup(TMDIChild* child) override;
    void TrackBarChange();
    void rgKidoClick();
    void bResetClick();
    void bOKClick() override;

    void SetSuppressed(bool suppressed) { suppressed_ = suppressed; }
    // The offsets the sliders and rgKido ask for, in the order red, green, blue.
    RgbOffsets Offsets() const;

    QSlider* TrackBarR;
    QSlider* TrackBarG;
    QSlider* TrackBarB;
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    RadioGroup* rgKido;
    QPushButton* bReset;

private:
    void RebuildPreview() override;
    void ShowValues();

    bool suppressed_ = false;
};
