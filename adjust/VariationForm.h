#pragma once
// The shared body of the two variation windows: six preview squares (sOrg the unchanged preview,
// sCur the current setting, s1..s4 four candidates around it), the step slider tbStep and Reset,
// Cancel and OK. A press on a candidate makes it the current setting; every change recomputes
// the five computed previews from the image window's preview, reduced to the square.

#include "app/ToolForm.h"

class PreviewFrame;
class QLabel;
class QPushButton;
class QSlider;

class VariationForm : public ToolForm {
    Q_OBJECT
public:
    struct Layout {
        int side = 100;        // of each square
        QString candidates[4]; // the texts under s1..s4
        int stepMaximum = 5;
        int stepStart = 3;
    };
    void Setup(TMDIChild* child) override;
    void tbStepChange();
    void bResetClick();
    void s1MouseDown() { CandidateClick(1); }
    void s2MouseDown() { CandidateClick(2); }
    void s3MouseDown() { CandidateClick(3); }
    void s4MouseDown() { CandidateClick(4); }

    PreviewFrame* sOrg;
    PreviewFrame* sCur;
    PreviewFrame* s1;
    PreviewFrame* s2;
    PreviewFrame* s3;
    PreviewFrame* s4;
    QLabel* StaticText1;
    QSlider* tbStep;
    QLabel* stStep; // the step's number
    QPushButton* bReset;

protected:
    VariationForm(QWidget* parent, const Layout& layout);

    // work is a copy of the reduced preview; candidate 0 is the current setting, 1..4 s1..s4.
    virtual void ApplyCandidate(ImageBlock& work, int candidate) const = 0;
    virtual void Pick(int candidate) = 0;
    virtual void ResetValue() = 0;
    void RebuildPreviews();

private:
    void CandidateClick(int candidate);

    int stepStart_;
    ImageBlock source_; // the image window's preview, reduced to one square
};
