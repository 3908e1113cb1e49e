#pragma once
// The crop window: a fixed size, a size with a fixed aspect ratio, or any size, placed by one of
// nine anchors; the preview shows the whole picture with the crop outline. OK cuts the picture;
// an empty or zero width or height does nothing and keeps the window open.

#include "adjust/resize.h"
#include "app/ToolForm.h"
#include "services/lossless_save.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class RadioGroup;

class TCutForm : public ToolForm {
    Q_OBJECT
public:
    explicit TCutForm(QWidget* parent);

    void Setup(TMDIChild* child) override;
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioGroup1Click();
    void RadioGroup2Click();
    void SpeedButtonClick(int anchor); // SpeedButton1..9: 1 top-left ... 9 bottom-right
    void Edit1Change();
    void Edit2Change();
    void Edit1Enter();
    void Edit2Enter();
    void bOKClick() override;

    // The rectangle the window would cut now (picture pixels).
    CropRect Rect() const { return rect_; }

    QRadioButton* RadioButton1;
    ::RadioGroup* RadioGroup1;
    QRadioButton* RadioButton2;
    ::RadioGroup* RadioGroup2;
    QRadioButton* RadioButton3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton7;
    QToolButton* SpeedButton8;
    QToolButton* SpeedButton9;
    QFrame* Shape;
    QLabel* GridNote; // shown when the corner keeps to a JPEG's block grid

private:
    void CalcRect();
    void EnableFixedSizes();
    bool FixedSizeFits(int index) const;
    int WidthFromHeight(int height) const;
    int HeightFromWidth(int width) const;
    void SetField(QLineEdit* edit, int value);

    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    int anchor_ = 5;
    int scale_ = 1000; // preview width x 1000 / picture width
    CropRect rect_;
    bool guard_ = false;
    // The block grid the corner keeps to (step 1: none), so that the crop stays lossless.
    int gridX_ = 0, gridY_ = 0, gridStepX_ = 1, gridStepY_ = 1;
};

// The block grid a crop of the image window's picture keeps its corner to so that the JPEG it came
// from is saved without encoding again: true, with the grid, when the lossless option is on and
// applies to the picture and a block is more than one pixel.
bool CropBlockGrid(const TMDIChild& child, JpegBlockGrid& grid);

// The crop window's cut of r out of the image window's picture, for any window that crops it:
// one undo step, the lossless JPEG record kept, the view starting again at the top left and the
// image window fitted to the smaller picture. window is disabled meanwhile and stays open. False
// when r is empty or the cut failed (the picture then stays).
bool CutImageWindow(QWidget& window, TMDIChild* child, const CropRect& r);
