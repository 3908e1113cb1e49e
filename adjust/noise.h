#pragma once
// Noise removal A: enlarge the 24-bit picture to twice its size by bilinear interpolation, take
// the 3 x 3 median, and reduce it back by area averaging. Progress: 5 x height steps in all.
// Returns the new picture, or an empty block when memory ran out (the input is untouched).

#include "base/Progress.h"
#include "imagekit/ImageBlock.h"

ImageBlock NoiseRemovalA(const ImageBlock& image, Progress& progress = NoProgress());
