#pragma once
// "減色処理": reduces the picture to 256 colours, 16 colours or black and white, by error
// diffusion or the nearest colour, with an optimised or the fixed standard palette. The choices
// a depth cannot reach are disabled; the three choices are remembered under "Dither".

#include "app/ToolForm.h"

class QPushButton;
class RadioGroup;

class TDitherForm : public ToolForm {
    Q_OBJECT
public:
    explicit TDitherForm(QWidget* parent);

    void Setup(TMDIChild* child) override;
    void bOKClick() override;
    // Black and white leaves no method or palette to choose.
    void RadioGroup1Click();

    RadioGroup* RadioGroup1;
    RadioGroup* RadioGroup2;
    RadioGroup* RadioGroup3;
};
