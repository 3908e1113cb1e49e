#pragma once
// YUV colour balance: brightness Y, blueness U and redness V (-50..50 each), turned into RGB
// offsets for ImgKitRGB. OK takes the undo snapshot and changes the picture in place; the kit
// shows its own progress, not the wait message. The preview sits in a 100 x 100 square.

#include "adjust/colour_balance.h"
#include "app/ToolForm.h"

class PreviewFrame;
class QLabel;
class QPushButton;
class QSlider;

class TYUV_Form : public ToolForm {
    Q_OBJECT
public:
    explicit TYUV_Form(QWidget* parent);
    void Setup(TMDIChild* child) override;
    // The square's preview before and after, for "元画像と比較".
    QImage ComparedBefore() override { return ScreenImage(source_); }
    QImage ComparedAfter() override;
    QRect ComparedRect() const override;
    void TrackBarChange();
    void bResetClick();
    void bOKClick() override;

    RgbOffsets Offsets() const;
    const ImageBlock& Preview() const;

    QSlider* TrackBarY;
    QSlider* TrackBarU;
    QSlider* TrackBarV;
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    QPushButton* bReset;
    PreviewFrame* previewFrame; // Shape1

private:
    void RebuildPreview() override;
    void OwnPreviewSourceChanged() override;
    void ShowValues();

    ImageBlock source_; // the image window's preview, reduced to the square
};
