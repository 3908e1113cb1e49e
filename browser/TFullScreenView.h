#pragma once
// The borderless black window that shows one picture centred on the whole screen. In display mode
// any key or a press on the picture closes it. In cut mode a floating palette ("Cut Tool") lets
// the user mark a rectangle of the picture (freely, the whole picture, a preset or a typed size),
// change the display zoom, and put that part of the picture on the clipboard; Escape cancels there.

#include <QDialog>
#include <QImage>
#include <QPoint>

#include "browser/full_screen_geometry.h"
#include "imagekit/ImageBlock.h"

// Tests give every new view this screen size in place of the real screen's (empty: the real one).
void SetFullScreenSizeForTesting(ScreenSize size);

class PictureView;
class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

// The selection rectangle: a yellow frame over the picture.
class CutShapeFrame : public QWidget {
    Q_OBJECT
public:
    explicit CutShapeFrame(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TFullScreenView : public QDialog {
    Q_OBJECT
public:
    explicit TFullScreenView(QWidget* parent);

    // The screen the window covers (the window's screen unless a test sets one).
    void SetScreenSize(ScreenSize size) { screen_ = size; }
    ScreenSize Screen() const { return screen_; }

    // Display mode: image drawn at size (the picture control stretches it), centred.
    void ShowImage(const QImage& image, ScreenSize size);
    // Cut mode over picture (width x height), which must outlive the window.
    void PrepareCutMode(int width, int height, const ImageBlock& picture);
    bool CutMode() const { return cutMode_; }
    bool CutDone() const { return cutDone_; }

    void SpeedButton1Click(QAbstractButton* sender);
    void Edit1Change();
    void CutButtonClick();
    void CancelButtonClick();
    void ZoomClick(CutZoom zoom);
    void ImageMouseDown(QMouseEvent* event);
    void ImageMouseMove(QMouseEvent* event);
    void ImageMouseUp(QMouseEvent* event);
    void FormKeyDown(QKeyEvent* event);

    // The selection in display pixels relative to the picture, and the display size.
    const Selection& CurrentSelection() const { return selection_; }
    void SetSelection(const Selection& selection);
    ScreenSize DisplaySize() const { return display_; }

    PictureView* Image;
    CutShapeFrame* CutShape;
    QFrame* CutPanel;
    QLabel* CutPanelTab;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    QLabel* StaticText4;
    QLabel* StaticText5;
    QLabel* StaticText6;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* CutButton;
    QPushButton* CancelButton;
    QToolButton* sbFit;
    QToolButton* sb1;
    QToolButton* sb2;
    QToolButton* sb4;
    QToolButton* sb8;
    QToolButton* sb16;
    QTimer* Timer;

protected:
    void keyPressEvent(QKeyEvent* event) override { FormKeyDown(event); }
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildCutPanel();
    void PlaceImage(ScreenSize size);
    void UpdateReadout();
    double Rx() const;
    double Ry() const;
    QToolButton* ZoomButton(CutZoom zoom) const;
    bool ShapeEvent(QEvent* event);
    bool TabEvent(QEvent* event);

    ScreenSize screen_;
    bool cutMode_ = false;
    bool cutDone_ = false;
    const ImageBlock* source_ = nullptr;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    ScreenSize display_;
    Selection selection_;
    QPoint pressPoint_;
    bool selecting_ = false;
    bool moving_ = false;
    bool resizing_ = false;
    QPoint shapePress_;
    Selection shapeAtPress_;
    bool panelDrag_ = false;
    QPoint panelPress_;
};
