#pragma once
// "回転／反転": quarter turns and flips of the whole picture. The item index is the kit's rotation
// code; nothing is chosen when the window opens, and OK waits until something is.

#include "app/ToolForm.h"

class QPushButton;
class RadioGroup;

class TRotateForm : public ToolForm {
    Q_OBJECT
public:
    explicit TRotateForm(QWidget* parent);

    void Setup(TMDIChild* child) override;
    void bOKClick() override;

    ::RadioGroup* RadioGroup; // the member keeps the control's name, so the class is named in full
};
