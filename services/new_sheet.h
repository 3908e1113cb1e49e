#pragma once
// The new coloured sheet: a 24-bit picture filled with one colour (0x00BBGGRR), optionally tiled
// with a picture drawn in copy mode from the top left, rows and columns clipped at the edges.

#include <cstdint>

#include "imagekit/ImageBlock.h"

// Empty outside the picture caps or when memory runs out.
ImageBlock MakeColourSheet(int width, int height, std::uint32_t colour);
// tile is converted to 24 bits for the drawing when it is not; false (sheet unchanged) when it
// cannot be.
bool TileSheet(ImageBlock& sheet, const ImageBlock& tile);
