#pragma once
// A preview square of the colour and variation windows: it shows one preview block centred in a
// side x side square (in 8 bits on a 256-colour display), draws its frame just outside the
// square, and reports a mouse press, which is how a candidate picture is picked.
//
// Previews larger than the square are first reduced to fit it (FitPreviewToFrame), so that
// neighbouring squares and controls are never covered.

#include <QFrame>
#include <QImage>
#include <QPoint>

#include <cstdint>
#include <vector>

#include "imagekit/ImageBlock.h"

class PreviewFrame : public QFrame {
    Q_OBJECT
public:
    // topLeft: the square's top-left in the parent's client coordinates.
    PreviewFrame(QWidget* parent, const QString& name, QPoint topLeft, int side);

    // icc: the picture's profile, so the preview is shown in sRGB as the image window shows it.
    void SetPreview(ImageBlock preview, const std::vector<std::uint8_t>& icc);
    const ImageBlock& Preview() const { return preview_; }
    const QImage& ShownImage() const { return image_; } // the preview as painted
    // The preview's top-left in the parent's client coordinates.
    QPoint PreviewPosition() const;
    int Side() const { return side_; }

    void FramePaint(QPaintEvent* event);
    void FrameMouseDown(QMouseEvent* event);

Q_SIGNALS:
    void Pressed();

protected:
    void paintEvent(QPaintEvent* event) override { FramePaint(event); }
    void mousePressEvent(QMouseEvent* event) override { FrameMouseDown(event); }

private:
    QPoint topLeft_;
    int side_;
    ImageBlock preview_;
    QImage image_;
};

// A copy of preview that fits a side x side square: reduced with its aspect ratio kept (as the
// image window reduces its thumbnail) when it is larger, unchanged otherwise. Empty on failure.
ImageBlock FitPreviewToFrame(const ImageBlock& preview, int side);
