#include "browser/full_screen_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

int Trunc(double value)
{
    return static_cast<int>(std::trunc(value));
}

} // namespace

ScreenSize ScreenFit(int width, int height, int screenWidth, int screenHeight)
{
    if (width <= 0 || height <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return {std::max(width, 0), std::max(height, 0)};
    if (width <= screenWidth && height <= screenHeight) return {width, height};
    const std::int64_t w = width, h = height, sw = screenWidth, sh = screenHeight;
    // H / SH < W / SW, compared exactly: thousandths tie for 1025 x 768 on 1024 x 768, which then
    // kept its width and overflowed the screen. A side never shrinks to nothing.
    if (h * sw < w * sh) return {screenWidth, static_cast<int>(std::max<std::int64_t>(1, sw * h / w))};
    return {static_cast<int>(std::max<std::int64_t>(1, sh * w / h)), screenHeight};
}

CutStart PrepareCutStart(int width, int height, int screenWidth, int screenHeight)
{
    CutStart start;
    if (width <= screenWidth && height <= screenHeight) {
        start.display = {width, height};
        start.enabled[kZoom1] = true;
        const auto holds = [&](int k) {
            return std::int64_t{screenWidth} >= std::int64_t{k} * width &&
                   std::int64_t{screenHeight} >= std::int64_t{k} * height;
        };
        start.enabled[kZoom2] = holds(2);
        start.enabled[kZoom4] = holds(4);
        start.enabled[kZoom8] = holds(8);
        start.enabled[kZoomFull] = true;
        return start;
    }
    const double s = std::max(static_cast<double>(width) / screenWidth, static_cast<double>(height) / screenHeight);
    start.display = {std::max(1, Trunc(width / s)), std::max(1, Trunc(height / s))};
    start.reduced = true;
    start.enabled[kZoomFit] = true;
    return start;
}

ScreenSize CutZoomSize(CutZoom zoom, int width, int height, ScreenSize display, int screenWidth, int screenHeight)
{
    switch (zoom) {
    case kZoom1: return {width, height};
    // These int products stay within the screen size for the steps PrepareCutStart enables.
    case kZoom2: return {width * 2, height * 2};
    case kZoom4: return {width * 4, height * 4};
    case kZoom8: return {width * 8, height * 8};
    case kZoomFull: {
        if (display.width <= 0 || display.height <= 0) return display;
        // FULL scales the current display size, not the picture: 800x500 on 1920x1000 takes
        // min(2.4, 2) = 2 and gives 1600x1000.
        const double f = std::min(static_cast<double>(screenWidth) / display.width,
                                  static_cast<double>(screenHeight) / display.height);
        return {std::max(1, Trunc(display.width * f)), std::max(1, Trunc(display.height * f))};
    }
    default: return display;
    }
}

namespace {

// One side of the shape: display pixels [start, start + size) or, for a negative size, the |size|
// pixels before start. Picture pixel k lies under display pixel trunc(k / scale), so the shape's
// picture pixels run from its start edge to its end edge, each rounded, the end exclusive. (Reading
// the end as the start of the shape's last display pixel lost scale - 1 pixels on each cut.)
struct Span {
    int press, other, length;
};
Span PictureSpan(int start, int size, double scale, int limit)
{
    const int a = std::min(start, start + size), b = std::max(start, start + size);
    const int first = Trunc(a * scale + 0.5), last = Trunc(b * scale + 0.5) - 1;
    const int length = std::max(0, std::min(last, limit - 1) - std::max(first, 0) + 1);
    return size > 0 ? Span{first, last, length} : Span{last, first, length};
}

} // namespace

CutReadout ReadOut(const Selection& s, double rx, double ry, int pictureWidth, int pictureHeight)
{
    CutReadout r;
    if (s.width == 0 || s.height == 0) return r;
    r.empty = false;
    const Span x = PictureSpan(s.left, s.width, rx, pictureWidth);
    const Span y = PictureSpan(s.top, s.height, ry, pictureHeight);
    r.x0 = x.press;
    r.x1 = x.other;
    r.width = x.length;
    r.y0 = y.press;
    r.y1 = y.other;
    r.height = y.length;
    return r;
}

Selection CentredSelection(int imageWidth, int imageHeight, double rx, double ry, ScreenSize display)
{
    Selection s;
    // Dividing turns picture pixels into display pixels: 640x480 at ratio 2 on a 960x540 display
    // is 320x240 at (320, 150).
    s.width = rx > 0 ? Trunc(imageWidth / rx) : 0;
    s.height = ry > 0 ? Trunc(imageHeight / ry) : 0;
    s.left = (display.width - s.width) / 2;
    s.top = (display.height - s.height) / 2;
    return s;
}

Selection DragSelection(int pressX, int pressY, int pointerX, int pointerY, ScreenSize display)
{
    // The upper bound is the width itself, not width - 1, so a drag from 0 can span the whole
    // picture. The inner max keeps the bounds ordered, as std::clamp requires.
    const int x = std::clamp(pointerX, 0, std::max(display.width, 0));
    const int y = std::clamp(pointerY, 0, std::max(display.height, 0));
    return {pressX, pressY, x - pressX, y - pressY};
}

Selection ResizeSelection(const Selection& atPress, int dx)
{
    // The ratio comes from the selection at the press, so rounding does not build up during a
    // drag. 200x100 with dx 50 becomes 250x125; a zero width leaves the height unchanged.
    const double ratio = atPress.width != 0 ? static_cast<double>(atPress.height) / atPress.width : 0.0;
    Selection s = atPress;
    s.width = atPress.width + dx;
    s.height = atPress.height + Trunc(dx * ratio);
    return s;
}

CutRect OrderCut(int x0, int y0, int x1, int y1)
{
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    return {x0, y0, x1, y1, x0 == x1 || y0 == y1};
}
