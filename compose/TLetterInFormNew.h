#pragma once
// The direct text tool "文字入れ": a large window in which one line of text is typed, given a
// Japanese font, a size step, a colour and bold or italic, dragged over a preview of the picture,
// and drawn into the picture on OK in one of five modes (normal, translucent, inverting, coloured
// inverting, shadowed) as one undo step. Nothing is remembered between uses.

#include <cstdint>

#include <QDialog>
#include <QStringList>

#include "compose/letter_render.h"
#include "imagekit/ImageBlock.h"

class PictureButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TMDIChild;

// The Japanese families of the font database, without the vertical "@" families and the system
// bitmap fonts.
QStringList JapaneseFontFamilies();

class TLetterInFormNew : public QDialog {
    Q_OBJECT
public:
    explicit TLetterInFormNew(QWidget* parent);

    // Keeps the image window and builds the font list, the window's size and the preview background.
    void Setup(TMDIChild* child);

    void Redraw();
    void SpeedButton1Click(); // colour
    void bOKClick();          // Image2
    void SetTextColour(std::uint32_t colour);
    int Mode() const;
    void SetMode(int mode);
    QPoint TextOffset() const { return {x_, y_}; }
    void SetTextOffset(QPoint offset);
    QSize PreviewSize() const { return {pw_, ph_}; }
    // The text heights of the preview and of the picture at the current size step.
    int PreviewTextHeight() const;
    int FullTextHeight() const;
    LetterFont FontAt(int height) const;
    const ImageBlock& PreviewPicture() const { return shown_; }

    void PreviewMouseDown(QMouseEvent* event);
    void PreviewMouseMove(QMouseEvent* event);
    void PreviewMouseUp(QMouseEvent* event);

    QLineEdit* Edit1;
    QComboBox* cbFontName;
    QComboBox* ComboBox1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QRadioButton* RadioButton5;
    QWidget* Panel2;
    QLabel* PreviewImage;
    PictureButton* Image2;
    PictureButton* Image3;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutPanels();
    void CentrePreview();
    ImageBlock TextOver(const ImageBlock& background, int height, int left, int top, int shadow) const;
    QRadioButton* ModeButton(int mode) const;

    TMDIChild* child_ = nullptr;
    ImageBlock background_; // the picture at preview size
    ImageBlock shown_;      // the background with the text
    int w_ = 0, h_ = 0, pw_ = 0, ph_ = 0;
    int x_ = 0, y_ = 0;
    bool dragging_ = false;
    QPoint last_;
    std::uint32_t colour_ = 0;
    QList<int> charsets_;
};
