#pragma once
// "色数増加": converts a palette picture to full colour, 256 or 16 colours; only depths above the
// picture's own can be chosen. The full-colour conversion other commands need first runs its OK
// without showing the window.

#include "app/ToolForm.h"

class QPushButton;
class RadioGroup;

class TCIncForm : public ToolForm {
    Q_OBJECT
public:
    explicit TCIncForm(QWidget* parent);

    void Setup(TMDIChild* child) override;
    void bOKClick() override;
    // The same conversion without an undo snapshot, for a command that took its own.
    void ApplyWithoutUndo();

    RadioGroup* RadioGroup1;

private:
    void Convert(bool takeUndo);
};
