/*
 * Renders the hue wheel once into an image and later paints that image as the brush of an
 * antialiased circle, so a repaint needs no per-pixel trigonometry. WheelMarkerPosition counts
 * angles the same way, zero at the top and clockwise, so labels placed by it meet the matching
 * hue.
 */
#include "adjust/HueCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>

#include "core/TMDIB.h"

HueCircle::HueCircle(QWidget* parent, const QRect& geometry) : QWidget(parent)
{
    setObjectName(QStringLiteral("Circle"));
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents);

    // Built once: the wheel never changes, only the markers move over it.
    const int side = geometry.width();
    wheel_ = QImage(side, side, QImage::Format_RGB32);
    const double c = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(wheel_.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double dx = x - c, dy = y - c;
            // Passing dx first and negating dy puts zero at the top and runs clockwise: a pixel
            // straight to the right gives 90. atan2 returns negative angles for the left half,
            // hence the shift by 360.
            double degrees = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
            if (degrees < 0) degrees += 360.0;
            int r = 255, g = 0, b = 0;
            RotateHueOfColor(r, g, b, static_cast<int>(degrees));
            // The share of white falls from 0.75 at the centre to 0 at the rim; the clamp stops it
            // going negative in the square's corners.
            const double pale = std::max(0.0, 1.0 - std::hypot(dx, dy) / c) * 0.75;
            auto mix = [pale](int v) { return static_cast<int>(v + (255 - v) * pale); };
            line[x] = qRgb(mix(r), mix(g), mix(b));
        }
    }
}

QPointF HueCircle::Centre() const
{
    return {x() + width() / 2.0, y() + height() / 2.0};
}

void HueCircle::CirclePaint(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QBrush(wheel_));
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

QPoint WheelMarkerPosition(double theta, double radius, QPointF centre, QSize size)
{
    const double left = std::sin(theta) * radius + centre.x() - size.width() / 2.0;
    const double top = centre.y() - std::cos(theta) * radius - size.height() / 2.0;
    return {static_cast<int>(std::trunc(left)), static_cast<int>(std::trunc(top))};
}
