#pragma once
// The composite paste window "画像貼付": the clipboard's picture placed over the active picture in
// an alignment view (fitted or actual size; dragged, centred or nudged), laid on it by one of ten
// methods with a transparency, optionally with the pasted picture's bottom-left colour keyed out
// (and, for text pictures, their soft edges blended), previewed full screen, applied on OK as one
// undo step. Remembers method, transparency, keying and view size under "Gousei".

#include <QDialog>

#include "core/combine.h"
#include "imagekit/ImageBlock.h"

class PictureView;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QToolButton;
class RadioGroup;
class TMDIChild;

// The pasted picture in the alignment view: painted from its block, only the exposed part, with the
// key colour left out while keying is on; dragged with the mouse.
class PastedView : public QWidget {
    Q_OBJECT
public:
    explicit PastedView(QWidget* parent);
    void SetPicture(const ImageBlock* picture)
    {
        picture_ = picture;
        update();
    }
    void SetKeyed(bool keyed)
    {
        keyed_ = keyed;
        update();
    }
    bool Keyed() const { return keyed_; }

    std::function<void(QMouseEvent*)> onPress, onMove, onRelease;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override
    {
        if (onPress) onPress(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (onMove) onMove(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (onRelease) onRelease(event);
    }

private:
    const ImageBlock* picture_ = nullptr;
    bool keyed_ = false;
};

class TGouseiForm : public QDialog {
    Q_OBJECT
public:
    explicit TGouseiForm(QWidget* parent);
    ~TGouseiForm() override;

    // False (nothing to show) when the clipboard holds no picture the kit reads.
    bool Prepare(TMDIChild* child);
    // The same with the picture to paste given directly.
    bool Prepare(TMDIChild* child, ImageBlock pasted);
    // A text picture's colours and whether its edges are anti-aliased (after Prepare).
    void SetTextColours(bool antiAliased, const TextColours& colours);

    void rbZentaiClick();
    void SpeedButton2Click();    // centre
    void MoveBy(int dx, int dy); // the arrow buttons
    void ToumeikaClick();
    void CheckBoxClick();
    void TrackBarChange();
    void SpeedButton1Click(); // preview
    void bOKClick();
    void Image2MouseDown(QMouseEvent* event);
    void Image2MouseMove(QMouseEvent* event);
    void Image2MouseUp(QMouseEvent* event);

    int PasteX() const { return x_; }
    int PasteY() const { return y_; }
    double ViewScale() const { return scale_; }
    const ImageBlock& Base() const { return base_; }
    const ImageBlock& Pasted() const { return pasted_; }
    // The base with the current settings laid on it (the preview's and OK's picture).
    ImageBlock Composed() const;

    QScrollArea* ScrollBox;
    QWidget* ViewArea;
    PictureView* Image1;
    PastedView* Image2;
    QRadioButton* rbZentai;
    QRadioButton* rbJissun;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    RadioGroup* GouseiHouhou;
    QSlider* TrackBar;
    QLabel* StaticText;
    RadioGroup* Toumeika;
    QCheckBox* CheckBox;
    QPushButton* SpeedButton1;
    QPushButton* bCancel;
    QPushButton* bOK;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Compose(ImageBlock& base, Progress& progress) const;
    void PlacePasted(QPoint topLeft);

    TMDIChild* child_ = nullptr;
    ImageBlock base_;
    ImageBlock pasted_;
    double scale_ = 1.0;
    int x_ = 0;
    int y_ = 0;
    bool dragging_ = false;
    QPoint grip_;
    bool antiAliased_ = false;
    TextColours colours_;
};
