#pragma once
// The median window: the 3 x 3 median, optionally keeping edges, with a live preview; OK filters
// the full picture and remembers mode and threshold under "Median".

#include "app/ToolForm.h"

class QLabel;
class QPushButton;
class QSlider;
class RadioGroup;

class TMedianForm : public ToolForm {
    Q_OBJECT
public:
    explicit TMedianForm(QWidget* parent);

    void Setup(TMDIChild* child) override;
    void RadioGroupClick();
    void tbIkiChange();
    void bOKClick() override;

    ::RadioGroup* RadioGroup;
    QSlider* tbIki;
    QLabel* Label2;

private:
    void RebuildPreview() override;
};
