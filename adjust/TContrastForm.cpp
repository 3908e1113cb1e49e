/*
 * Fills the shared tone slider window with the contrast captions and parameter, and runs
 * AdjustContrast with the slider's value, on the preview's working copy while choosing and with
 * progress on the picture at OK.
 */
#include "adjust/TContrastForm.h"

#include <QSlider>

#include "imagekit/imgkit.h"

TContrastForm::TContrastForm(QWidget* parent)
    : ToneSliderForm(parent, {tr("コントラスト調整"), tr("コントラスト補正値"), "contrast", "amount", tr("ぼんやり"),
                              tr("くっきり")})
{
    setObjectName(QStringLiteral("ContrastForm"));
}

void TContrastForm::RebuildPreview()
{
    const int value = TrackBar->value();
    RebuildWithTmdib([value](TMDIB& work) { work.AdjustContrast(value); });
}

void TContrastForm::bOKClick()
{
    // Copied out of the slider, so the job keeps the value it had at the click.
    const int value = TrackBar->value();
    ApplyOptions options;
    ApplyTmdib([value](TMDIB& work, Progress& progress) { return work.AdjustContrast(value, progress); }, options);
}
