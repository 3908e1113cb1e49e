#pragma once
// Softening of 24-bit pictures.
//
// InPlaneSmooth: the recursive window average. dst starts as a copy of src; pixels are visited from
// the top row down, left to right, and the window is read from dst (already smoothed above and to
// the left) while the edge test and the kept colour use src. area 0 everywhere, 1 away from
// edges, 2 on edges only; radius 1..4; shape 0 square, 1 column, 2 row. Progress: once per row.
// False, with dst untouched, unless both are 24-bit pictures of one size.
//
// AdjacentAverage: method 1 of the soften window, degree passes of the forward and backward
// sweeps on one picture in place (direction 0 horizontal, 1 vertical, 2 both).
//
// Soften: the soften window's OK on a 24-bit picture, either method, into a new picture.

#include "base/Progress.h"
#include "core/TMDIB.h"
#include "imagekit/ImageBlock.h"

bool InPlaneSmooth(ImageBlock& dst, const ImageBlock& src, int area, int radius, int shape, int threshold,
                   Progress& progress = NoProgress());
void AdjacentAverage(TMDIB& image, int area, int direction, int degree, int threshold,
                     Progress& progress = NoProgress());

// The soften window's settings: area 0..2, direction 0 horizontal, 1 vertical, 2 both, degree
// 1..4, edge threshold 0..255, method 0 in-plane smoothing, 1 adjacent-point averaging.
struct SoftenSettings {
    int area = 0;
    int direction = 2;
    int degree = 1;
    int threshold = 64;
    int method = 0;
};

// Noise removal B: in-plane smoothing away from edges, both directions, degree 1, threshold 50.
inline constexpr SoftenSettings kNoiseRemovalB{1, 2, 1, 50, 0};

// The selective sweeps of adjacent-point averaging know one direction at a time, so "both" is
// not offered with method 1 away from or on edges; a choice of it becomes horizontal.
bool SoftenBothDirectionsAllowed(int method, int area);
SoftenSettings WithAllowedDirection(SoftenSettings settings);

// The softened copy of a 24-bit picture (empty when it is not one or memory ran out).
// Progress: height x degree steps.
ImageBlock Soften(const ImageBlock& picture, const SoftenSettings& settings, Progress& progress = NoProgress());
