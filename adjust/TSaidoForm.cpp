#include "adjust/TSaidoForm.h"

#include <QSlider>

#include "imagekit/imgkit.h"

TSaidoForm::TSaidoForm(QWidget* parent)
    : ToneSliderForm(parent, {QStringLiteral("彩度調整"), QStringLiteral("彩度調整値"), "saturation", "amount",
                              QStringLiteral("低彩度"), QStringLiteral("高彩度")})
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
