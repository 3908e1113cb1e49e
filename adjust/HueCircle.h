#pragma once
// The small colour wheel of the hue windows: a disc whose colour at each angle (0 at the top,
// clockwise, as the markers count) is the hue the hue operations give that angle, paling towards
// the centre. Markers are separate labels on the window, placed with WheelMarkerPosition.

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

class HueCircle : public QWidget {
    Q_OBJECT
public:
    HueCircle(QWidget* parent, const QRect& geometry);
    // The centre in the parent's client coordinates, and the radius (half the width).
    QPointF Centre() const;
    double Radius() const { return width() / 2.0; }

    void CirclePaint(QPaintEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override { CirclePaint(event); }

private:
    QImage wheel_;
};

// The wheel's angle unit: degrees to radians with the wheel's own value of pi.
inline constexpr double kWheelPi = 3.1415;
inline constexpr double kWheelThird = 2.0943333333333336;    // 120 degrees
inline constexpr double kWheelTwoThirds = 4.188666666666667; // 240 degrees

// Top-left of a marker of the given size centred on the point at angle theta (radians, 0 at the
// top, clockwise) and the given radius from centre; each coordinate truncated toward zero.
QPoint WheelMarkerPosition(double theta, double radius, QPointF centre, QSize size);
