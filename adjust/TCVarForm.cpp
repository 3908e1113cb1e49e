/*
 * Supplies the colour part of a variation window: the captions, the step range, and how a
 * candidate changes the picture. The current choice lives in at_; ApplyCandidate renders from it
 * without changing it, Pick moves it, and OK turns it into offsets for the real picture.
 */
#include "adjust/TCVarForm.h"

#include <QCoreApplication>
#include <QSlider>

#include "adjust/colour_balance.h"

namespace {

// The caption order is the candidate numbering: 0 bluer, 1 yellower, 2 redder, 3 greener.
VariationForm::Layout CVarLayout()
{
    VariationForm::Layout layout;
    layout.side = 200;
    layout.candidates[0] = QCoreApplication::translate("TCVarForm", "青み");
    layout.candidates[1] = QCoreApplication::translate("TCVarForm", "黄色");
    layout.candidates[2] = QCoreApplication::translate("TCVarForm", "赤み");
    layout.candidates[3] = QCoreApplication::translate("TCVarForm", "緑");
    layout.stepMaximum = 16;
    layout.stepStart = 8;
    return layout;
}

} // namespace

TCVarForm::TCVarForm(QWidget* parent) : VariationForm(parent, CVarLayout())
{
    setObjectName(QStringLiteral("CVarForm"));
    setWindowTitle(tr("カラーバリエーション"));
}

void TCVarForm::ApplyCandidate(ImageBlock& work, int candidate) const
{
    const RgbOffsets o = ColourVariationOffsets(ColourCandidate(at_, tbStep->value(), candidate));
    ApplyRgbOffsets(work, o, true);
}

void TCVarForm::Pick(int candidate)
{
    at_ = ColourClick(at_, tbStep->value(), candidate);
}

void TCVarForm::bOKClick()
{
    // The offsets are copied into the job, so it does not depend on at_ afterwards.
    const RgbOffsets o = ColourVariationOffsets(at_);
    ApplyOptions options;
    options.openWait = false;
    ApplyKit([o](ImageBlock& picture, Progress&) { return ApplyRgbOffsets(picture, o); }, options);
}
