#pragma once
// The plain full-screen window: one prepared picture painted by the kit on black; a click
// anywhere or any key closes it.

#include <QDialog>

#include "imagekit/ImageBlock.h"

class TNewFullScr : public QDialog {
    Q_OBJECT
public:
    explicit TNewFullScr(QWidget* parent);

    // The picture to paint (empty: black only), kept until the window goes.
    void SetImage(ImageBlock image);
    const ImageBlock& Picture() const { return image_; }

    void FormPaint(QPaintEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override { FormPaint(event); }
    void keyPressEvent(QKeyEvent*) override { done(QDialog::Rejected); }
    void mousePressEvent(QMouseEvent*) override { done(QDialog::Rejected); }

private:
    ImageBlock image_;
};
