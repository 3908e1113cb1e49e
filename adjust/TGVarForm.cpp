/*
 * Shows variations of one tone parameter and lets the user step its value towards the wanted look.
 * Setup stores the mode and puts the value back to 100, ApplyCandidate renders a candidate
 * relative to that value, and Pick moves the value to the chosen one. Picks change only value_;
 * bOKClick then applies the accumulated value to the picture in one go.
 */
#include "adjust/TGVarForm.h"

#include <algorithm>

#include <QCoreApplication>
#include <QSlider>

namespace {

VariationForm::Layout GVarLayout()
{
    VariationForm::Layout layout;
    layout.side = 100;
    layout.candidates[0] = QCoreApplication::translate("TGVarForm", "－－");
    layout.candidates[1] = QCoreApplication::translate("TGVarForm", "－");
    layout.candidates[2] = QCoreApplication::translate("TGVarForm", "＋");
    layout.candidates[3] = QCoreApplication::translate("TGVarForm", "＋＋");
    layout.stepMaximum = 5;
    layout.stepStart = 3;
    return layout;
}

QString Caption(ToneVariation mode)
{
    switch (mode) {
    case ToneVariation::Gamma: return QCoreApplication::translate("TGVarForm", "ガンマバリエーション");
    case ToneVariation::Saturation: return QCoreApplication::translate("TGVarForm", "彩度バリエーション");
    case ToneVariation::Brightness: return QCoreApplication::translate("TGVarForm", "輝度バリエーション");
    case ToneVariation::Contrast: return QCoreApplication::translate("TGVarForm", "コントラストバリエーション");
    }
    return {};
}

} // namespace

TGVarForm::TGVarForm(QWidget* parent) : VariationForm(parent, GVarLayout())
{
    setObjectName(QStringLiteral("GVarForm"));
    setWindowTitle(Caption(mode_));
}

void TGVarForm::Setup(TMDIChild* child)
{
    Setup(child, mode_);
}

void TGVarForm::Setup(TMDIChild* child, ToneVariation mode)
{
    mode_ = mode;
    value_ = 100;
    setWindowTitle(Caption(mode_));
    // The qualified call is needed: a plain Setup(child) would come back to this class's override
    // and recurse without end. Mode and value are set first because ApplyCandidate reads both.
    VariationForm::Setup(child);
}

void TGVarForm::ApplyCandidate(ImageBlock& work, int candidate) const
{
    // Saturation, brightness and contrast count their candidates from a current value of at most 200.
    const int current = mode_ == ToneVariation::Gamma ? value_ : std::min(value_, 200);
    // The limit is local to this call: a stored value of 230 would count as 200 for saturation but
    // stay 230 for gamma, and value_ itself is unchanged.
    ApplyToneVariationPreview(work, mode_, ToneCandidate(current, tbStep->value(), candidate));
}

void TGVarForm::Pick(int candidate)
{
    value_ = ToneClick(value_, tbStep->value(), candidate);
}

void TGVarForm::bOKClick()
{
    const ToneVariation mode = mode_;
    const int value = value_;
    ApplyKit(
        [mode, value](ImageBlock& picture, Progress& progress) {
            ApplyToneVariation(picture, mode, value, progress);
            return true;
        },
        ApplyOptions{});
}
