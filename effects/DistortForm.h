#pragma once
// What the ripple, swirl, frosted-glass and free-rotation windows share: a preview of the mapping
// on a copy of the picture reduced to a longer side of 100, drawn in Image and centred in the
// 150 x 150 Shape; the background colour for points mapped from outside the picture ("背景色指定");
// Button1 (OK) maps the full picture with an undo snapshot and the wait message, Button2 cancels.
// Subclasses give the mapping and their remembered values.

#include <cstdint>

#include "app/ToolForm.h"

class QFrame;
class QLabel;
class QPushButton;

class DistortForm : public ToolForm {
    Q_OBJECT
public:
    explicit DistortForm(QWidget* parent);

    // Keeps the image window, builds the preview source and working copy, loads the remembered
    // values and shows the first preview.
    void Setup(TMDIChild* child) override;
    void Button1Click();
    void Button2Click() { bCancelClick(); }
    void bOKClick() override { Button1Click(); }
    // The colour chooser on the swatch colour; a chosen colour refreshes the preview.
    void SpeedButtonClick();

    std::uint32_t BackgroundColour() const { return background_; }
    void SetBackgroundColour(std::uint32_t colour); // 0x00BBGGRR; refreshes
    const ImageBlock& PreviewSource() const { return previewSource_; }
    const ImageBlock& WorkingCopy() const { return working_; }

    // Maps the preview source into a new working copy and draws it.
    virtual void Refresh();
    // The preview before and after the mapping, for "元画像と比較".
    QImage ComparedBefore() override { return ScreenImage(previewSource_); }
    QImage ComparedAfter() override { return shownImage_; }
    QRect ComparedRect() const override { return shownImage_.isNull() ? QRect() : ImageRect(); }

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* SpeedButton;
    QLabel* StaticText;
    QFrame* Shape;
    QLabel* Image;

protected:
    // The mapping with the current control values, on the preview or the full picture.
    virtual ImageBlock Map(const ImageBlock& picture, Progress& progress) const = 0;
    // Rows of the mapped full picture (the wait message's maximum).
    virtual int OutputRows(const ImageBlock& picture) const { return picture.Height(); }
    virtual const char* MemoryName() const = 0;
    // Reads the window's values after the background colour (which the base reads).
    virtual void LoadControls(class CResumeDialog& memory) = 0;
    virtual void SaveControls(class CResumeDialog& memory) const = 0;
    void done(int result) override;

    // Where Image sits (after a refresh), for the markers drawn over it.
    QRect ImageRect() const;
    static constexpr int kShapeLeft = 8, kShapeTop = 8, kShapeSide = 150;

private:
    void LoadMemory();
    void ShowSwatch();

    std::uint32_t background_ = 0;
    ImageBlock previewSource_;
    ImageBlock working_;
    QImage shownImage_; // working_ as Image shows it
};

// A yellow outline over the preview that lets the mouse through: the centre marker (a circle)
// and the rotation's guide lines (rectangles).
class MarkerShape : public QWidget {
    Q_OBJECT
public:
    MarkerShape(QWidget* parent, bool circle, int penWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool circle_;
    int penWidth_;
};
