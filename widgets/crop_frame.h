#pragma once
// The geometry of the crop frame drawn on a picture: a rectangle in picture pixels, made by
// dragging, moved by its inside and resized by eight handles (four corners, four sides) with the
// mouse or the arrow keys, always within the picture and, when an aspect is chosen, of that
// aspect. Points are picture grid lines (0..width, 0..height), as the pointer between pixels.
// Plain C++: the crop mode of the image window draws it and feeds it the pointer and the keys.

#include <string_view>
#include <vector>

struct CropBox {
    int x = 0, y = 0, w = 0, h = 0; // top-left (top row 0) and size
    bool operator==(const CropBox&) const = default;
};

enum class CropHandle { None, Inside, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

// An aspect choice: width : height, 0 : 0 for any shape; picture true for the picture's own.
struct CropAspect {
    std::string_view label;
    int width = 0, height = 0;
    bool picture = false;
};
// The choices in the order the crop mode offers them.
const std::vector<CropAspect>& CropAspects();

class CropFrame {
public:
    CropFrame(int pictureWidth, int pictureHeight);

    int PictureWidth() const { return pictureWidth_; }
    int PictureHeight() const { return pictureHeight_; }
    // A new picture size: the box is brought within it.
    void SetPictureSize(int width, int height);

    bool HasBox() const { return box_.w > 0 && box_.h > 0; }
    const CropBox& Box() const { return box_; }
    // The box brought within the picture and to the aspect (keeping its centre where it can).
    void SetBox(const CropBox& box);
    void Clear() { box_ = {}; }

    // width : height, 0 : 0 for any shape. A box there is reshaped to it about its centre,
    // keeping about its area.
    void SetAspect(int width, int height);
    int AspectWidth() const { return aspectW_; }
    int AspectHeight() const { return aspectH_; }

    // The handle under a point, within tolerance picture pixels of a corner or a side.
    CropHandle HandleAt(double x, double y, double tolerance) const;

    // A press at grid point (x, y) takes the handle under it; elsewhere (or with no box yet) it
    // starts a new box from that point. Drag follows the pointer; a side or corner dragged past
    // the opposite one turns the box over. Returns the handle taken.
    CropHandle Press(double x, double y, double tolerance);
    void Drag(double x, double y);
    void Release() { grabbed_ = CropHandle::None; }
    CropHandle Grabbed() const { return grabbed_; }

    // Arrow keys: moves the box by (dx, dy), or with resize moves its right and bottom sides
    // (the aspect then kept from the side that moved), within the picture.
    void Nudge(int dx, int dy, bool resize);

private:
    // The largest size up to w x h of the aspect within maxW x maxH; widthLeads says which of the
    // two the aspect follows.
    void FitAspect(int& w, int& h, int maxW, int maxH, bool widthLeads) const;
    void PlaceAround(int w, int h, double cx, double cy);
    bool HasAspect() const { return aspectW_ > 0 && aspectH_ > 0; }

    int pictureWidth_, pictureHeight_;
    int aspectW_ = 0, aspectH_ = 0;
    CropBox box_;
    CropHandle grabbed_ = CropHandle::None;
    CropBox start_; // the box when the handle was taken
    double pressX_ = 0, pressY_ = 0;
};
