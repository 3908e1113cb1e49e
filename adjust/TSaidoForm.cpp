/*
 * Changes saturation by the slider's value, with the same AdjustSaturation for the preview and,
 * with progress, for the picture at OK; ToneSliderForm supplies the slider from the texts and
 * parameter names passed to it.
 */
#include "adjust/TSaidoForm.h"

#include <QSlider>

#include "imagekit/imgkit.h"

TSaidoForm::TSaidoForm(QWidget* parent)
    : ToneSliderForm(parent, {tr("彩度調整"), tr("彩度調整値"), "saturation", "amount", tr("低彩度"), tr("高彩度")})
{
    setObjectName(QStringLiteral("SaidoForm"));
}

void TSaidoForm::RebuildPreview()
{
    const int value = TrackBar->value();
    RebuildWithTmdib([value](TMDIB& work) { work.AdjustSaturation(value); });
}

void TSaidoForm::bOKClick()
{
    const int value = TrackBar->value();
    ApplyOptions options;
    ApplyTmdib([value](TMDIB& work, Progress& progress) { return work.AdjustSaturation(value, progress); }, options);
}
