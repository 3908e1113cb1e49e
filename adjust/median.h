#pragma once
// 3 x 3 median of a 24-bit picture: reads src, writes dst (same size). mode 0 every inner pixel
// takes the per-component median; mode 1 keeps pixels that differ from a neighbour by more than
// threshold in any component (edges). Every inner pixel of dst is written (a kept one with src's
// value), the outermost rows and columns and the row padding never: dst needs only those from
// src. Progress steps once per picture row. False, with dst untouched, for another depth or
// pictures of different sizes.

#include "base/Progress.h"
#include "core/TMDIB.h"

bool MedianFilter(TMDIB& dst, const TMDIB& src, int mode, int threshold, Progress& progress = NoProgress());
