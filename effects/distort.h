#pragma once
// Geometric distortions: each output pixel is sampled bilinearly (TMDIB::SampleBilinear) at a
// mapped position in the picture; positions outside the picture take the background colour
// (0x00BBGGRR, red in the low byte). Each returns a new 24-bit picture (empty when memory runs
// out); pictures of other depths are read through a 24-bit conversion. Rows in parallel, one
// progress step per output row. Parameters are held to their controls' ranges.

#include <cstdint>

#include "base/Progress.h"
#include "imagekit/ImageBlock.h"

// Ripple: strength 5..15, frequency 10..20, centre x and y in per cent of width and height.
ImageBlock RippleMap(const ImageBlock& picture, std::uint32_t background, int strength, int frequency, int centreX,
                     int centreY, Progress& progress = NoProgress());

// Swirl: amount 0..100, direction 0 clockwise ('右巻き') or 1 anticlockwise, centre as above.
ImageBlock SwirlMap(const ImageBlock& picture, std::uint32_t background, int amount, int direction, int centreX,
                    int centreY, Progress& progress = NoProgress());

// Frosted glass: depth 10..100, width 10..100, direction 0 columns move, 1 rows move, 2 both.
ImageBlock GlassMap(const ImageBlock& picture, std::uint32_t background, int depth, int width, int direction,
                    Progress& progress = NoProgress());

// Rotation by angle degrees (-180..180, positive clockwise). 0, 90, -90 and +-180 are exact
// (a copy or a quarter turn, no background); any other angle grows the canvas to hold the whole
// turned picture.
ImageBlock RotateAngleMap(const ImageBlock& picture, std::uint32_t background, double angle,
                          Progress& progress = NoProgress());

// Size of RotateAngleMap's result, for the progress maximum and the preview layout.
struct PictureSize {
    int width = 0;
    int height = 0;
};
PictureSize RotateAngleSize(int width, int height, double angle);
