/*
 * Previews and applies a brightness factor from one slider. Both paths convert the slider position
 * with the same declared parameter, so the result uses the factor seen in the preview.
 */
#include "adjust/TKidoForm.h"

#include <QSlider>

#include "app/param_controls.h"
#include "imagekit/imgkit.h"

TKidoForm::TKidoForm(QWidget* parent)
    : ToneSliderForm(parent, {tr("輝度調整"), tr("輝度補正値"), "bright", "factor", QString(), QString()})
{
    setObjectName(QStringLiteral("KidoForm"));
}

void TKidoForm::RebuildPreview()
{
    const double factor = PositionValue(DeclaredParam("bright", "factor"), TrackBar->value());
    RebuildWith([factor](ImageBlock& work) { ImgKitBright(work, "", "", factor); });
}

void TKidoForm::bOKClick()
{
    const double factor = PositionValue(DeclaredParam("bright", "factor"), TrackBar->value());
    ApplyOptions options;
    options.openWait = false;
    ApplyKit(
        [factor](ImageBlock& picture, Progress&) {
            // QT_TRANSLATE_NOOP only marks the text for translation under "Kit"; the string passed
            // on here is still the untranslated one.
            return ImgKitBright(picture, "Kumirona", QT_TRANSLATE_NOOP("Kit", "輝度調整中"), factor);
        },
        options);
}
