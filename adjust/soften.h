#pragma once
// Softening of 24-bit pictures.
//
// InPlaneSmooth: the recursive window average. dst starts as a copy of src; pixels are visited from
// the top row down, left to right, and the window is read from dst (already smoothed above and to
// the left) while the edge test and the kept colour use src. area 0 everywhere, 1 away from
// edges, 2 on edges only; radius 1..4; shape 0 square, 1 column, 2 row. Progress: once per row.
//
// AdjacentAverage: method 1 of the soften window, degree passes of the forward and backward
// sweeps on one picture in place (direction 0 horizontal, 1 vertical, 2 both).

#include "core/Progress.h"
#include "core/TMDIB.h"
#include "imagekit/ImageBlock.h"

void InPlaneSmooth(ImageBlock& dst, const ImageBlock& src, int area, int radius, int shape, int threshold,
                   Progress& progress = NoProgress());
void AdjacentAverage(TMDIB& image, int area, int direction, int degree, int threshold,
                     Progress& progress = NoProgress());
