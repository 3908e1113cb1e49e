#pragma once
// The outer-frame window: one width for all four sides or a width per side, the border colour, and
// the picture's size before and after. OK makes the framed picture (one undo step) and remembers
// the choice, the five widths as typed and the colour under "Border". A result smaller than 1 x 1
// or beyond the picture caps cannot be confirmed.

#include <cstdint>

#include "app/ToolForm.h"
#include "effects/outer_frame.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TSotowaku : public ToolForm {
    Q_OBJECT
public:
    explicit TSotowaku(QWidget* parent);

    void Prepare(TMDIChild* child);
    void Setup(TMDIChild* child) override { Prepare(child); }
    void Button1Click();
    void Button2Click();
    void bOKClick() override { Button1Click(); }
    void bCancelClick() override { Button2Click(); }
    void SpeedButton1Click();
    void SizeChange(); // any edit change or radio-button click

    // The widths as OK would use them (text that is not a number counts as 0).
    FrameWidths Widths() const;
    std::uint32_t BorderColour() const { return colour_; }

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QPushButton* SpeedButton1;
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    QLabel* StaticText4;
    QLabel* StaticText5;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    void SetColour(std::uint32_t colour);
    void SaveMemory();

    std::uint32_t colour_ = 0xFFFFFF;
};
