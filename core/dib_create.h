#pragma once
// New all-black pictures. kind 0, 1, 2, 3, 4 gives 1, 4, 8, 24, 32 bits; the palette depths get
// a grey ramp as their colour table (black and white for 1 bit). Empty outside the size caps.

#include "imagekit/ImageBlock.h"

ImageBlock CreateBlankDib(int width, int height, int kind);
