#pragma once
// The crop mode of an image window: a layer over the picture control in which the user drags a
// crop frame (CropFrame, in picture pixels, so it follows zoom and scrolling), with the outside
// shaded, eight handles and, when chosen, the rule-of-thirds lines. A small tool window beside it
// holds the aspect choice, the thirds switch, the frame's size and the buttons. Arrows move the
// frame (Shift: ten pixels; Ctrl: its right and bottom sides), Enter cuts the picture to it with
// the crop window's cut (one undo step, the same lossless JPEG rules), Escape leaves. The aspect
// and the thirds switch are remembered ("CropFrame").

#include <QPointer>
#include <QWidget>

#include "widgets/crop_frame.h"

class CommandHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TMDIChild;

class CropOverlay : public QWidget {
    Q_OBJECT
public:
    explicit CropOverlay(TMDIChild* child);
    ~CropOverlay() override;

    // The image window's crop mode, nullptr when it is not in it.
    static CropOverlay* Of(const TMDIChild* child);

    CropFrame& Frame() { return frame_; }
    // The frame's place on the layer (the picture control's coordinates), empty without a frame.
    QRect FrameRect() const;
    // A point of the layer as a picture grid point.
    QPointF PicturePoint(QPointF layerPoint) const;

    // Enter: cuts the picture to the frame (on the JPEG block grid when that keeps the save
    // lossless) and leaves; false, staying, without a frame or when the cut failed.
    bool CropToFrame();
    // Escape: leaves the crop mode with the picture as it is.
    void Leave();

    void AspectBoxChange(int index);
    void ThirdsBoxClick();

    // The tool window and its controls.
    QWidget* Bar;
    QComboBox* AspectBox;
    QCheckBox* ThirdsBox;
    QLabel* SizeLabel;
    QPushButton* CropButton;
    QPushButton* LeaveButton;

    void FormPaint(QPaintEvent* event);
    void FormKeyDown(QKeyEvent* event);
    void FormMouseDown(QMouseEvent* event);
    void FormMouseMove(QMouseEvent* event);
    void FormMouseUp(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override { FormPaint(event); }
    void keyPressEvent(QKeyEvent* event) override { FormKeyDown(event); }
    void mousePressEvent(QMouseEvent* event) override { FormMouseDown(event); }
    void mouseMoveEvent(QMouseEvent* event) override { FormMouseMove(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { FormMouseUp(event); }
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowPicture();
    void FrameChanged();
    void SnapToBlockGrid();
    double Tolerance() const;
    void PlaceBar();
    void Remember() const;

    TMDIChild* child_;
    const QObject* image_; // the picture control, parent of this layer
    CropFrame frame_;
    QPointer<QWidget> bar_;
    bool leaving_ = false;
};

// The crop mode command: enters the active image window's crop mode, or leaves it.
void ToggleCropMode(CommandHost& main, TMDIChild& child);
