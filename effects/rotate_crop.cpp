#include "effects/rotate_crop.h"

#include <algorithm>
#include <cmath>

#include "effects/distort.h"
#include "effects/rotate_angle_pvt.h"
#include "imagekit/imgkit.h"

void LargestUprightRect(double width, double height, double theta, double& outWidth, double& outHeight)
{
    outWidth = outHeight = 0;
    if (!(width > 0) || !(height > 0) || !std::isfinite(theta)) return;
    // The closed form of the maximal-area rectangle (the angle folded into the first quadrant,
    // sin a and cos a both taken positive). When the shorter side is at most 2 sin a cos a times
    // the longer one, the rectangle is half constrained: two of its corners lie on a longer side
    // and the other two on the turned rectangle's midline parallel to it, so its half-diagonal
    // spans half the shorter side. Otherwise it touches all four sides, and solving the two
    // touching conditions gives w = (W cos a - H sin a) / cos 2a, h = (H cos a - W sin a) / cos 2a.
    const bool widthLonger = width >= height;
    const double longSide = widthLonger ? width : height, shortSide = widthLonger ? height : width;
    const double sinA = std::abs(std::sin(theta)), cosA = std::abs(std::cos(theta));
    if (shortSide <= 2.0 * sinA * cosA * longSide || std::abs(sinA - cosA) < 1e-10) {
        const double x = 0.5 * shortSide;
        outWidth = widthLonger ? x / sinA : x / cosA;
        outHeight = widthLonger ? x / cosA : x / sinA;
    } else {
        const double cos2A = cosA * cosA - sinA * sinA;
        outWidth = (width * cosA - height * sinA) / cos2A;
        outHeight = (height * cosA - width * sinA) / cos2A;
    }
    outWidth = std::clamp(outWidth, 0.0, width + height);
    outHeight = std::clamp(outHeight, 0.0, width + height);
}

namespace {

using rotate_angle_pvt::Turn;

// Whether every tap of the bilinear sample of one output pixel lies on the picture: the source
// position within 0..w-1 by 0..h-1 (to the thousandth), exactly as RotateAngleMap computes it.
struct PixelTest {
    Turn t;
    int w, h, ocx, ocy;
    bool operator()(int j, int i) const
    {
        int x, y;
        rotate_angle_pvt::TurnedSource(t, j, i, ocx, ocy, w / 2, h / 2, x, y);
        return x >= 0 && y >= 0 && x <= (w - 1) * 1000 && y <= (h - 1) * 1000;
    }
};

} // namespace

TurnedRect RotateAngleCropRect(int width, int height, double angle)
{
    if (width <= 0 || height <= 0 || !std::isfinite(angle)) return {};
    angle = std::clamp(angle, -180.0, 180.0);
    const PictureSize size = RotateAngleSize(width, height, angle);
    if (angle == 0.0 || rotate_angle_pvt::ExactCode(angle) >= 0) return {0, 0, size.width, size.height};
    if (width < 2 || height < 2) return {};
    const Turn t = rotate_angle_pvt::TurnOf(angle);
    const PixelTest inside{t, width, height, size.width / 2, size.height / 2};

    // The pixel centres that sample the picture alone fill the picture's own centres, a
    // (w - 1) x (h - 1) rectangle, turned: the closed form gives its largest upright rectangle,
    // centred where that rectangle's centre lands on the canvas.
    const double theta = std::atan2(t.s, t.c);
    double rw = 0, rh = 0;
    LargestUprightRect(width - 1.0, height - 1.0, theta, rw, rh);
    const double sx = (width - 1) / 2.0 - width / 2, sy = (height - 1) / 2.0 - height / 2;
    const double ox = t.c * sx + t.s * sy + size.width / 2, oy = -t.s * sx + t.c * sy + size.height / 2;
    int left = static_cast<int>(std::ceil(ox - rw / 2)), right = static_cast<int>(std::floor(ox + rw / 2));
    int top = static_cast<int>(std::ceil(oy - rh / 2)), bottom = static_cast<int>(std::floor(oy + rh / 2));
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, size.width - 1);
    bottom = std::min(bottom, size.height - 1);

    // The region is convex (each condition is a half-plane of the output position), so a
    // rectangle is inside when its four corners are. Rounding of the sampler's positions can put
    // a corner a thousandth outside: the sides give way until all four are in, then each side
    // takes back what it can.
    const auto fits = [&](int l, int tp, int r, int b) {
        return l <= r && tp <= b && l >= 0 && tp >= 0 && r < size.width && b < size.height && inside(l, tp) &&
               inside(r, tp) && inside(l, b) && inside(r, b);
    };
    while (left <= right && top <= bottom && !fits(left, top, right, bottom)) {
        if (!inside(left, top)) ++left, ++top;
        else if (!inside(right, top)) --right, ++top;
        else if (!inside(left, bottom)) ++left, --bottom;
        else --right, --bottom;
    }
    if (left > right || top > bottom) return {};
    for (bool grew = true; grew;) {
        grew = false;
        if (fits(left - 1, top, right, bottom)) --left, grew = true;
        if (fits(left, top, right + 1, bottom)) ++right, grew = true;
        if (fits(left, top - 1, right, bottom)) --top, grew = true;
        if (fits(left, top, right, bottom + 1)) ++bottom, grew = true;
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

ImageBlock RotateAngleCropped(const ImageBlock& picture, std::uint32_t background, double angle, Progress& progress)
{
    ImageBlock turned = RotateAngleMap(picture, background, angle, progress);
    if (!turned) return {};
    const TurnedRect r = RotateAngleCropRect(picture.Width(), picture.Height(), angle);
    if (r.width <= 0 || r.height <= 0 || (r.width == turned.Width() && r.height == turned.Height())) return turned;
    return ImgKitRectCut(std::move(turned), "", "", r.x, r.y, r.x + r.width - 1, r.y + r.height - 1);
}
