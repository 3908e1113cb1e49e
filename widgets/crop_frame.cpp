/*
 * Keeps one crop box in whole picture pixels and recomputes it from presses, drags, key nudges and
 * changes of aspect or picture size. Press records the box and the handle taken, and each Drag
 * works from that record rather than from the last result, until Release. FitAspect settles sizes
 * for the paths that can change the shape, and PlaceAround then positions the box for SetBox and
 * SetAspect.
 */
#include "widgets/crop_frame.h"
#include "base/translate_noop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>

// The labels are only marked for translation here, so whoever shows them has to translate them.
// The entry with picture set carries 0 : 0, which SetAspect would take as any shape; its numbers
// have to come from the picture.
const std::vector<CropAspect>& CropAspects()
{
    // The crop window's ratios (４：３ and ５：４, and its "現在の比率") are among them.
    static const std::vector<CropAspect> aspects = {
        {QT_TRANSLATE_NOOP("crop_frame", "任意比率"), 0, 0, false},
        {QT_TRANSLATE_NOOP("crop_frame", "現在の比率"), 0, 0, true},
        {QT_TRANSLATE_NOOP("crop_frame", "１：１"), 1, 1, false},
        {QT_TRANSLATE_NOOP("crop_frame", "３：２"), 3, 2, false},
        {QT_TRANSLATE_NOOP("crop_frame", "２：３"), 2, 3, false},
        {QT_TRANSLATE_NOOP("crop_frame", "４：３"), 4, 3, false},
        {QT_TRANSLATE_NOOP("crop_frame", "３：４"), 3, 4, false},
        {QT_TRANSLATE_NOOP("crop_frame", "１６：９"), 16, 9, false},
        {QT_TRANSLATE_NOOP("crop_frame", "９：１６"), 9, 16, false},
        {QT_TRANSLATE_NOOP("crop_frame", "５：４"), 5, 4, false},
        {QT_TRANSLATE_NOOP("crop_frame", "４：５"), 4, 5, false},
    };
    return aspects;
}

namespace {

int GridPoint(double v, int limit)
{
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::lround(v), 0L, static_cast<long>(limit)));
}

} // namespace

CropFrame::CropFrame(int pictureWidth, int pictureHeight)
    : pictureWidth_(std::max(0, pictureWidth)), pictureHeight_(std::max(0, pictureHeight))
{
}

void CropFrame::SetPictureSize(int width, int height)
{
    pictureWidth_ = std::max(0, width);
    pictureHeight_ = std::max(0, height);
    // The box keeps its pixel position and is not scaled. SetBox gets a reference to box_ itself,
    // so it has to read the old values before it writes new ones.
    if (HasBox()) SetBox(box_);
}

void CropFrame::FitAspect(int& w, int& h, int maxW, int maxH, bool widthLeads) const
{
    maxW = std::max(1, maxW);
    maxH = std::max(1, maxH);
    if (!HasAspect()) {
        w = std::clamp(w, 1, maxW);
        h = std::clamp(h, 1, maxH);
        return;
    }
    // At 3 : 2 a 300 x 100 request within 400 x 150 with the width leading is limited to floor(150
    // * 1.5) = 225, giving 225 x 150. With the height leading it gives 150 x 100. The tiny
    // addition below keeps a product that falls just short of a whole number from losing a pixel.
    const double ratio = double(aspectW_) / aspectH_;
    const double wanted = widthLeads ? w : h * ratio;
    // No wider than maxW, nor so wide that its height would pass maxH.
    const int limit = std::max(1, static_cast<int>(std::min<double>(maxW, std::floor(maxH * ratio + 1e-9))));
    w = std::clamp(static_cast<int>(std::lround(wanted)), 1, limit);
    h = std::clamp(static_cast<int>(std::lround(w / ratio)), 1, maxH);
}

void CropFrame::PlaceAround(int w, int h, double cx, double cy)
{
    w = std::clamp(w, 1, std::max(1, pictureWidth_));
    h = std::clamp(h, 1, std::max(1, pictureHeight_));
    const int x = static_cast<int>(std::lround(cx - w / 2.0));
    const int y = static_cast<int>(std::lround(cy - h / 2.0));
    // A box that would stick out is shifted, not cut: 40 wide around 90 in a 100-wide picture
    // would start at 70 and is put at 60. The size limits above keep the upper bounds from going
    // negative.
    box_ = {std::clamp(x, 0, pictureWidth_ - w), std::clamp(y, 0, pictureHeight_ - h), w, h};
}

void CropFrame::SetBox(const CropBox& box)
{
    if (box.w <= 0 || box.h <= 0 || pictureWidth_ <= 0 || pictureHeight_ <= 0) {
        box_ = {};
        return;
    }
    int w = box.w, h = box.h;
    FitAspect(w, h, pictureWidth_, pictureHeight_, true);
    PlaceAround(w, h, box.x + box.w / 2.0, box.y + box.h / 2.0);
}

void CropFrame::SetAspect(int width, int height)
{
    if (width > 0 && height > 0) {
        // Reducing 1920 : 1080 to 16 : 9 also keeps the products in Drag small.
        const int g = std::gcd(width, height);
        aspectW_ = width / g;
        aspectH_ = height / g;
    } else {
        aspectW_ = aspectH_ = 0;
    }
    if (!HasBox() || !HasAspect()) return;
    const double area = double(box_.w) * box_.h;
    // A 200 x 200 box turned to 16 : 9 gets the width sqrt(40000 * 16 / 9), about 267, and
    // FitAspect derives the height 150. The h passed in plays no part while an aspect is set and
    // the width leads.
    int w = static_cast<int>(std::lround(std::sqrt(area * aspectW_ / aspectH_)));
    int h = box_.h;
    FitAspect(w, h, pictureWidth_, pictureHeight_, true);
    PlaceAround(w, h, box_.x + box_.w / 2.0, box_.y + box_.h / 2.0);
}

CropHandle CropFrame::HandleAt(double x, double y, double tolerance) const
{
    if (!HasBox()) return CropHandle::None;
    const double l = box_.x, t = box_.y, r = box_.x + box_.w, b = box_.y + box_.h;
    const auto near = [&](double v, double edge) { return std::abs(v - edge) <= tolerance; };
    const bool nearL = near(x, l), nearR = near(x, r), nearT = near(y, t), nearB = near(y, b);
    // On a box narrower than the handles, the nearer side wins.
    const bool left = nearL && (!nearR || x - l < r - x), right = nearR && !left;
    const bool top = nearT && (!nearB || y - t < b - y), bottom = nearB && !top;
    // Corners come before sides, since a point near a corner is near two sides as well. They can
    // also be taken from slightly outside the box, whereas a side needs the point within its
    // length.
    if (top && left) return CropHandle::TopLeft;
    if (top && right) return CropHandle::TopRight;
    if (bottom && left) return CropHandle::BottomLeft;
    if (bottom && right) return CropHandle::BottomRight;
    const bool acrossX = x >= l && x <= r, acrossY = y >= t && y <= b;
    if (left && acrossY) return CropHandle::Left;
    if (right && acrossY) return CropHandle::Right;
    if (top && acrossX) return CropHandle::Top;
    if (bottom && acrossX) return CropHandle::Bottom;
    if (acrossX && acrossY) return CropHandle::Inside;
    return CropHandle::None;
}

CropHandle CropFrame::Press(double x, double y, double tolerance)
{
    pressX_ = x;
    pressY_ = y;
    grabbed_ = HandleAt(x, y, tolerance);
    if (grabbed_ == CropHandle::None) {
        // A new box grows from the press as from the top-left corner of an empty one.
        grabbed_ = CropHandle::BottomRight;
        // The zero width in start_ is how Drag recognises a new box.
        start_ = {GridPoint(x, pictureWidth_), GridPoint(y, pictureHeight_), 0, 0};
        box_ = {};
    } else {
        start_ = box_;
    }
    return grabbed_;
}

void CropFrame::Drag(double x, double y)
{
    if (grabbed_ == CropHandle::None || pictureWidth_ <= 0 || pictureHeight_ <= 0) return;
    const int W = pictureWidth_, H = pictureHeight_;
    if (grabbed_ == CropHandle::Inside) {
        // Offsets count from the press and are added to start_, so rounding does not build up and
        // a box held at the picture's edge follows again once the pointer returns.
        const int dx = static_cast<int>(std::lround(x - pressX_)), dy = static_cast<int>(std::lround(y - pressY_));
        box_.x = std::clamp(start_.x + dx, 0, W - box_.w);
        box_.y = std::clamp(start_.y + dy, 0, H - box_.h);
        return;
    }
    const int mx = GridPoint(x, W), my = GridPoint(y, H);
    const int l = start_.x, t = start_.y, r = start_.x + start_.w, b = start_.y + start_.h;
    const CropHandle g = grabbed_;
    const bool movesX = g != CropHandle::Top && g != CropHandle::Bottom;
    const bool movesY = g != CropHandle::Left && g != CropHandle::Right;
    // The fixed corner or side: the one opposite the handle.
    const int ax = g == CropHandle::TopLeft || g == CropHandle::BottomLeft || g == CropHandle::Left ? r : l;
    const int ay = g == CropHandle::TopLeft || g == CropHandle::TopRight || g == CropHandle::Top ? b : t;

    if (movesX && movesY) {
        int w = std::abs(mx - ax), h = std::abs(my - ay);
        // Only a new box may be empty. An existing one dragged onto its opposite corner goes on to
        // FitAspect, which keeps at least one pixel.
        if (w == 0 && h == 0 && start_.w == 0) {
            box_ = {}; // a new box not yet dragged open
            return;
        }
        // The pointer's side of the fixed corner decides the direction. A new box from (50, 50)
        // dragged to (20, 70) becomes x 20, y 50, 30 x 20.
        const bool toRight = mx >= ax, down = my >= ay;
        const int maxW = toRight ? W - ax : ax, maxH = down ? H - ay : ay;
        // With an aspect the box reaches the pointer along the side that asks for more.
        const bool widthLeads = !HasAspect() || std::int64_t{w} * aspectH_ >= std::int64_t{h} * aspectW_;
        // At 3 : 2 a pointer 90 across and 80 down compares 180 with 240, so the height leads and
        // the box is 120 x 80.
        FitAspect(w, h, maxW, maxH, widthLeads);
        box_ = {toRight ? ax : ax - w, down ? ay : ay - h, w, h};
        return;
    }
    if (movesX) {
        int w = std::abs(mx - ax), h = start_.h;
        const bool toRight = mx >= ax;
        FitAspect(w, h, toRight ? W - ax : ax, H, true);
        // When the aspect changes the height, the box grows evenly about its old middle: from y 40
        // and height 50 to height 100 starts at 15. Without an aspect y stays as it was.
        const int y0 = static_cast<int>(std::lround(start_.y + start_.h / 2.0 - h / 2.0));
        box_ = {toRight ? ax : ax - w, std::clamp(y0, 0, H - h), w, h};
        return;
    }
    int w = start_.w, h = std::abs(my - ay);
    const bool down = my >= ay;
    FitAspect(w, h, W, down ? H - ay : ay, false);
    const int x0 = static_cast<int>(std::lround(start_.x + start_.w / 2.0 - w / 2.0));
    box_ = {std::clamp(x0, 0, W - w), down ? ay : ay - h, w, h};
}

void CropFrame::Nudge(int dx, int dy, bool resize)
{
    if (!HasBox()) return;
    if (!resize) {
        box_.x = std::clamp(box_.x + dx, 0, pictureWidth_ - box_.w);
        box_.y = std::clamp(box_.y + dy, 0, pictureHeight_ - box_.h);
        return;
    }
    int w = box_.w + dx, h = box_.h + dy;
    // The top-left corner stays, so only the room right of and below it counts. With an aspect, dy
    // has no effect unless dx is 0: at 4 : 3, 80 x 60 with dy 1 becomes 81 x 61.
    FitAspect(w, h, pictureWidth_ - box_.x, pictureHeight_ - box_.y, dx != 0);
    box_.w = w;
    box_.h = h;
}
