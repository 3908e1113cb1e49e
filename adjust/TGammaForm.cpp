/*
 * Previews and applies a gamma correction from one slider, passing its raw position to AdjustGamma
 * both times so that the preview and the result use the same value.
 */
#include "adjust/TGammaForm.h"

#include <QSlider>

#include "imagekit/imgkit.h"

TGammaForm::TGammaForm(QWidget* parent)
    : ToneSliderForm(parent, {tr("ガンマ補正"), tr("ガンマ補正値"), "gamma", "value", QString(), QString()})
{
    setObjectName(QStringLiteral("GammaForm"));
}

void TGammaForm::RebuildPreview()
{
    const int value = TrackBar->value();
    RebuildWithTmdib([value](TMDIB& work) { work.AdjustGamma(value); });
}

void TGammaForm::bOKClick()
{
    const int value = TrackBar->value();
    ApplyOptions options;
    options.alwaysOpenWait = true;
    ApplyTmdib([value](TMDIB& work, Progress& progress) { return work.AdjustGamma(value, progress); }, options);
}
