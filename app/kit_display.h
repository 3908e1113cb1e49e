#pragma once
// The kit's display calls: paint a picture into a window. Call them from the window's paint
// handler (Qt paints only there). Palette pictures show through their table.

#include "imagekit/ImageBlock.h"

class QWidget;

// At the window's top-left corner; flags unused (0).
bool ImgKitDisplay(QWidget* window, const ImageBlock& image, int flags);
// With its top-left corner at (x, y) of the window.
bool ImgKitDisplayXY(QWidget* window, const ImageBlock& image, int x, int y);
// At (x, y) on a window filled with the colour red, green, blue.
bool ImgKitDisplayRGB(QWidget* window, const ImageBlock& image, int x, int y, int red, int green, int blue);
