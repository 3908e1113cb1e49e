#pragma once
// The arithmetic of the full-screen view: fitting a picture to the screen, the cut tool's display
// scale and zoom steps, and the selection rectangle read back in picture pixels.

struct ScreenSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// A picture of width x height on a screen: kept when it fits, else reduced to the screen's width
// or height, whichever it overflows more (the ratios compared exactly); the other side is scaled
// with an integer division and is at least 1. The one fit of every full-screen window.
ScreenSize ScreenFit(int width, int height, int screenWidth, int screenHeight);

// The offset that centres size on screen (integer halving; negative when it does not fit).
inline int CentreOffset(int screen, int size)
{
    return (screen - size) / 2;
}

// Zoom buttons of the cut tool, in the palette's order.
enum CutZoom { kZoomFit, kZoom1, kZoom2, kZoom4, kZoom8, kZoomFull, kCutZooms };

// Where cut mode starts: the display size, whether the picture had to be reduced, and which zoom
// buttons may be used.
struct CutStart {
    ScreenSize display;
    bool reduced = false;
    bool enabled[kCutZooms] = {};
};
CutStart PrepareCutStart(int width, int height, int screenWidth, int screenHeight);

// The display size for a zoom button: 1, 2, 4 or 8 times the picture, or FULL: the current display
// size times the largest real factor that still fits the screen (truncated).
ScreenSize CutZoomSize(CutZoom zoom, int width, int height, ScreenSize display, int screenWidth, int screenHeight);

// The selection in display pixels relative to the picture's top-left corner; width and height
// carry a sign (a drag up or to the left gives negative ones).
struct Selection {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Selection&, const Selection&) = default;
};

// What the read-outs show, in picture pixels; empty for a selection of zero width or height.
// rx and ry are picture pixels per display pixel. The corners are the first and last picture
// pixels under the shape (x0, y0 on the side of the press point, so a drag up or to the left gives
// x0 > x1), and width and height are those of the cut they make: the corners inclusive, held to a
// picture of pictureWidth x pictureHeight (0 when the shape lies off it).
struct CutReadout {
    bool empty = true;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, width = 0, height = 0;
};
CutReadout ReadOut(const Selection& selection, double rx, double ry, int pictureWidth, int pictureHeight);

// A selection of imageWidth x imageHeight picture pixels (a preset or the typed size) centred on a
// display of the given size.
Selection CentredSelection(int imageWidth, int imageHeight, double rx, double ry, ScreenSize display);

// The drag of "任意選択": from the press point to the pointer, the pointer held inside the picture.
Selection DragSelection(int pressX, int pressY, int pointerX, int pointerY, ScreenSize display);

// The right-button resize: the width follows the pointer, the height keeps the ratio at the press.
Selection ResizeSelection(const Selection& atPress, int dx);

// The rectangle to cut, corners ordered; degenerate when it has no width or no height.
struct CutRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool degenerate = true;
};
CutRect OrderCut(int x0, int y0, int x1, int y1);
