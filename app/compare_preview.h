#pragma once
// The mouse and the split view over a tool window's preview. With "元画像と比較" checked, the
// preview before the tool's change shows left of a divider the user drags, the changed one right
// of it. Without it, and away from the divider, the mouse chooses what the preview shows: a press
// on the whole-picture thumbnail shows the picture's own pixels around that point, a drag moves
// that area over the picture (the image window's marker follows), and a double click goes back
// to the thumbnail. In windows whose preview has its own use of the mouse (a rectangle drawn on
// it, a marker dragged over it), every press away from the divider goes to the widget beneath.

#include <QPoint>
#include <QPointer>
#include <QWidget>

class ToolForm;

class ComparePreview : public QWidget {
    Q_OBJECT
public:
    explicit ComparePreview(ToolForm* form);

    // The divider as a fraction of the preview's width (0 .. 1), and its place in the preview.
    void SetDividerFraction(double fraction);
    double DividerFraction() const { return fraction_; }
    int DividerX() const;

protected:
    void paintEvent(QPaintEvent* event) override { FormPaint(event); }
    void mousePressEvent(QMouseEvent* event) override { PreviewMouseDown(event); }
    void mouseMoveEvent(QMouseEvent* event) override { PreviewMouseMove(event); }
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void FormPaint(QPaintEvent* event);
    void PreviewMouseDown(QMouseEvent* event);
    void PreviewMouseMove(QMouseEvent* event);
    bool NearDivider(int x) const;
    QWidget* Beneath(QPoint at);
    bool PassOn(QMouseEvent* event, QWidget* target);

    enum class Drag { None, Divider, Area };
    ToolForm* form_;
    double fraction_ = 0.5;
    Drag drag_ = Drag::None;
    QPoint pressAt_;
    QPoint originAtPress_;
    QPointer<QWidget> passedTo_; // the widget beneath that a press went to, until its release
};
