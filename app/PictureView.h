#pragma once
// The picture control of an image window: paints the display image at the window's zoom, only
// the exposed part, from a cached image (scaled once per zoom for reductions). In direct-paint
// mode it converts just the exposed rows of the picture on every paint instead.

#include <functional>

#include <QImage>
#include <QWidget>

#include "imagekit/ImageBlock.h"

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent);

    // The picture at 100 %; the widget's size decides the zoom.
    void SetImage(const QImage& image);
    // Paint this block directly (nullptr: back to the display image).
    void SetDirect(const ImageBlock* picture);
    void Clear();
    bool HasImage() const { return !source_.isNull() || direct_; }
    QSize PictureSize() const;
    // The display image painted (null in direct-paint mode).
    const QImage& DisplayImage() const { return source_; }

    // The next paint writes the open's trace lines (KUMIRONA_TRACE_PAINT) for the benchmark.
    void TraceNextPaint(bool first, bool full)
    {
        traceFirst_ = traceFirst_ || first;
        traceFull_ = traceFull_ || full;
    }

    std::function<void(QMouseEvent*)> onPress, onMove, onRelease;

protected:
    void paintEvent(QPaintEvent* event) override { FormPaint(event); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (onPress) onPress(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (onMove) onMove(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (onRelease) onRelease(event);
    }

private:
    void FormPaint(QPaintEvent* event);
    void PaintDirect(QPainter& painter, const QRect& exposed);

    QImage source_;
    QImage scaled_; // the source reduced to the widget's size, built on first paint
    const ImageBlock* direct_ = nullptr;
    bool traceFirst_ = false;
    bool traceFull_ = false;
};

// The preview-area marker: a dotted frame that lets the mouse through to the picture.
class AreaMarker : public QWidget {
    Q_OBJECT
public:
    explicit AreaMarker(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override { FormPaint(event); }

private:
    void FormPaint(QPaintEvent* event);
};
