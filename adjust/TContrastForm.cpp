#include "adjust/TContrastForm.h"

#include <QSlider>

#include "imagekit/imgkit.h"

TContrastForm::TContrastForm(QWidget* parent)
    : ToneSliderForm(parent, {QStringLiteral("コントラスト調整"), QStringLiteral("コントラスト補正値"), "contrast", "amount",
                              QStringLiteral("ぼんやり"), QStringLiteral("くっきり")})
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
    const int value = TrackBar->value();
    ApplyOptions options;
    ApplyTmdib([value](TMDIB& work, Progress& progress) { return work.AdjustContrast(value, progress); }, options);
}
