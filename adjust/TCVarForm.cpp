#include "adjust/TCVarForm.h"

#include <QSlider>

#include "adjust/colour_balance.h"

namespace {

VariationForm::Layout CVarLayout()
{
    VariationForm::Layout layout;
    layout.side = 200;
    layout.candidates[0] = QStringLiteral("青み");
    layout.candidates[1] = QStringLiteral("黄色");
    layout.candidates[2] = QStringLiteral("赤み");
    layout.candidates[3] = QStringLiteral("緑");
    layout.stepMaximum = 16;
    layout.stepStart = 8;
    return layout;
}

} // namespace

TCVarForm::TCVarForm(QWidget* parent) : VariationForm(parent, CVarLayout())
{
    setObjectName(QStringLiteral("CVarForm"));
    setWindowTitle(QStringLiteral("カラーバリエーション"));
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
    const RgbOffsets o = ColourVariationOffsets(at_);
    ApplyOptions options;
    options.openWait = false;
    ApplyKit([o](ImageBlock& picture, Progress&) { return ApplyRgbOffsets(picture, o); }, options);
}
