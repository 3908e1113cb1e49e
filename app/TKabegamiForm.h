#pragma once
// The wallpaper window: the picture fitted to the full screen, a cut rectangle chosen whole, by
// dragging or by a size preset, and a movable panel whose targets store the cut as the wallpaper
// (centred or tiled) or as one of the three old start-up and shut-down screens (320 x 400,
// 8 bits) in the user's data folder.

#include <QDialog>
#include <QRect>

#include "imagekit/ImageBlock.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class TMDIChild;

class TKabegamiForm : public QDialog {
    Q_OBJECT
public:
    explicit TKabegamiForm(QWidget* parent);
    ~TKabegamiForm() override;

    void Setup(TMDIChild* child);
    // The screen size the window covers (tests set a fixed one before Setup).
    void SetScreenSize(QSize size) { screen_ = size; }

    // The cut in picture pixels, inclusive corners as the value texts show them.
    QRect Cut() const { return cut_; }
    void SetCut(const QRect& cut);
    // The cut between two corners given in any order (both inside the cut).
    void SetCutCorners(QPoint a, QPoint b);
    double Scale() const { return scale_; } // display pixels per picture pixel

    void SpeedButton1Click(); // whole picture
    void SpeedButton2Click(); // drag a rectangle
    void PresetClick(int width, int height);
    // Targets: 0 centred wallpaper, 1 tiled, 2 start-up screen, 3 shut-down wait, 4 shut-down.
    bool TargetClick(int target);
    void CutButtonClick();

    QLabel* Image;
    QFrame* CutShape;
    QFrame* CutPanel;
    QLabel* CutPanelTab;
    QToolButton *SpeedButton1, *SpeedButton2;
    QToolButton* Presets[8];
    QToolButton* Targets[5];
    QPushButton* CutButton;
    QLabel* StaticText[6];
    QFrame* WaitPanel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCut();
    QPoint ToPicture(QPoint display) const;

    ImageBlock picture_;
    QSize screen_;
    QRect shown_; // the picture's place on the window
    double scale_ = 1;
    QRect cut_;
    bool dragMode_ = false;
    bool dragging_ = false;
    QPoint dragStart_;
    QPoint panelGrab_;
};
