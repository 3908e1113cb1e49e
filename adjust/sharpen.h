#pragma once
// Sharpening of a 24-bit picture: reads src, writes dst (same size, starting as a copy of src).
// type 0 four neighbours, 1 eight neighbours, 2 a diagonal-weighted kernel; strength 10..90.
// The outermost rows and columns stay as in src; progress steps once per picture row.

#include "core/Progress.h"
#include "core/TMDIB.h"

void Sharpen(TMDIB& dst, const TMDIB& src, int type, int strength, Progress& progress = NoProgress());
