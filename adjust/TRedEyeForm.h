#pragma once
// The red-eye window: the picture shown whole, scaled to fit; the user drags a rectangle around
// the eyes on it, and OK corrects the red pixels inside (one undo step). OK waits for a rectangle.
// "元画像と比較" splits the area: the picture as it is left of the divider, corrected right of it.

#include <QRect>
#include <QWidget>

#include "adjust/red_eye.h"
#include "app/ToolForm.h"

class QLabel;

// The scaled picture with the rectangle being drawn; reports the rectangle in picture pixels.
class RedEyeArea : public QWidget {
    Q_OBJECT
public:
    explicit RedEyeArea(QWidget* parent);
    // The picture (24 bits) shown within side x side.
    void SetPicture(const ImageBlock& picture, int side);
    // The dragged rectangle in picture pixels; width 0 when none was drawn.
    RedEyeRect Selection() const;
    // The picture pixel under a point of the area.
    QPoint PicturePoint(QPoint areaPoint) const;
    QPoint AreaPoint(QPoint picturePoint) const;
    // The area as drawn, before or after the correction of the rectangle (at the area's scale).
    QImage Drawn(bool corrected) const;
    bool HasPicture() const { return !shown_.isNull(); }

Q_SIGNALS:
    void SelectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Correct();

    QImage shown_;
    QImage corrected_;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    double scale_ = 1;       // area pixels per picture pixel
    QPoint anchor_, corner_; // picture pixels
    bool dragging_ = false, selected_ = false;
};

class TRedEyeForm : public ToolForm {
    Q_OBJECT
public:
    explicit TRedEyeForm(QWidget* parent);

    void Setup(TMDIChild* child) override;
    void bOKClick() override;
    QImage ComparedBefore() override { return Area->Drawn(false); }
    QImage ComparedAfter() override { return Area->Drawn(true); }
    QRect ComparedRect() const override;

    RedEyeArea* Area;
    QLabel* Label1;
};
