#pragma once
// A picture button of the command panel: a picture with a short label under it. A left press
// hides the picture (the panel shows through, the pressed look) until the release, which clicks;
// a right press asks for the full tool window. A button that is not live ignores presses.

#include <QIcon>
#include <QWidget>

class PictureButton : public QWidget {
    Q_OBJECT
public:
    PictureButton(const QString& name, const QString& label, const QString& hint, const QString& iconFile,
                  QWidget* parent);

    void SetLive(bool live);
    bool Live() const { return live_; }
    bool Pressed() const { return pressed_; }
    QString Label() const { return label_; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void Clicked(QObject* sender);
    void RightPressed(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override { FormPaint(event); }
    void mousePressEvent(QMouseEvent* event) override { ImageMouseDown(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { ImageMouseUp(event); }

private:
    void FormPaint(QPaintEvent* event);
    void ImageMouseDown(QMouseEvent* event);
    void ImageMouseUp(QMouseEvent* event);

    QString label_;
    QIcon icon_;
    bool live_ = true;
    bool pressed_ = false;
};
