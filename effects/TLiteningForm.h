#pragma once
// The one window of the eleven lighting, spot, noise, texture and frame effects. Prepare picks the
// effect kind (effects/effect_kinds.h), shows only that kind's panel, builds a preview
// of the picture with its longer side 100 and loads the kind's remembered values; every control
// change recomputes the preview while the window is shown, and OK applies the effect to the full
// picture (one undo step) and remembers the values under the kind's memory name.

#include <cstdint>
#include <optional>

#include <QImage>

#include "app/ToolForm.h"
#include "effects/effect_kinds.h"

class QLabel;
class QSlider;
class QPushButton;
class RadioGroup;

class TLiteningForm : public ToolForm {
    Q_OBJECT
public:
    explicit TLiteningForm(QWidget* parent);

    void Prepare(TMDIChild* child, EffectKind kind);
    void bOKClick() override;
    void SpeedButton1Click();
    void ControlChange(); // any radio group or track bar of the panels
    void RefreshPreview();

    // The random kinds draw from this seed instead of the time in seconds.
    void UseSeed(std::uint64_t seed) { fixedSeed_ = seed; }

    EffectKind Kind() const { return kind_; }
    int HelpTopic() const override { return helpTopic_; }
    EffectValues Values() const;
    std::uint32_t SwatchColour() const { return swatchColour_; }
    std::uint32_t FrameColour() const { return frameColour_; }
    const ImageBlock& PreviewSource() const { return previewSource_; }
    const ImageBlock& PreviewWork() const { return previewWork_; }
    QPoint PreviewTopLeft() const { return previewTopLeft_; }
    // The preview before and after the effect, for "元画像と比較".
    QImage ComparedBefore() override { return ScreenImage(previewSource_); }
    QImage ComparedAfter() override { return previewImage_; }
    QRect ComparedRect() const override;

    QWidget* Panel1; // lighting
    ::RadioGroup* RadioGroup1;
    QSlider* TBX;
    QSlider* TBY;
    QSlider* TBArea;
    QWidget* Panel2; // frames
    QPushButton* SpeedButton1;
    QLabel* StaticText1;
    QSlider* tbBorder;
    QLabel* Label5;
    QSlider* tbTransparent;
    QWidget* Panel3; // spots
    QSlider* TrackBarF1;
    QSlider* TrackBarF2;
    QWidget* Panel4; // noise
    ::RadioGroup* rgNoiz;
    QSlider* tbNoiz;
    QWidget* Panel5; // texture
    ::RadioGroup* rgTex;
    QSlider* tbTex;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;

private:
    void LoadMemory();
    void SaveMemory();
    void SetSwatch(std::uint32_t colour);
    std::uint64_t Seed() const;

    EffectKind kind_ = EffectKind::Lighting;
    int helpTopic_ = 0;
    std::uint32_t swatchColour_ = 0;
    std::uint32_t frameColour_ = 0;
    std::optional<std::uint64_t> fixedSeed_;
    ImageBlock previewSource_;
    ImageBlock previewWork_;
    QImage previewImage_;
    QPoint previewTopLeft_;
};
