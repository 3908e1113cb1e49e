/*
 * Brightness window on top of ToneSliderForm: preview and OK turn the slider into the same factor
 * for ImgKitBright.
 */
#include "adjust/TKidoForm.h"

#include <QSlider>

#include "imagekit/imgkit.h"

TKidoForm::TKidoForm(QWidget* parent)
    : ToneSliderForm(parent, {QStringLiteral("輝度調整"), QStringLiteral("輝度補正値"), -50, 50, 0, QString(), QString()})
{
    setObjectName(QStringLiteral("KidoForm"));
}

void TKidoForm::RebuildPreview()
{
    // The slider's -50..50 becomes -2.5..2.5; a position of 20 gives 1.0.
    const double factor = TrackBar->value() * 0.05;
    RebuildWith([factor](ImageBlock& work) { ImgKitBright(work, "", "", factor); });
}

void TKidoForm::bOKClick()
{
    const double factor = TrackBar->value() * 0.05;
    ApplyOptions options;
    options.openWait = false;
    ApplyKit(
        [factor](ImageBlock picture, Progress&) {
            ImgKitBright(picture, "Kumirona", "輝度調整中", factor);
            return picture;
        },
        options);
}
