#pragma once
// 3 x 3 median of a 24-bit picture: reads src, writes dst (same size, starting as a copy of src).
// mode 0 every inner pixel takes the per-component median; mode 1 keeps pixels that differ from a
// neighbour by more than threshold in any component (edges). Borders stay as in src; progress
// steps once per picture row. False, with dst untouched, for another depth or pictures of
// different sizes.

#include "core/Progress.h"
#include "core/TMDIB.h"

bool MedianFilter(TMDIB& dst, const TMDIB& src, int mode, int threshold, Progress& progress = NoProgress());
