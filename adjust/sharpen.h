#pragma once
// Sharpening of a 24-bit picture: reads src, writes dst (same size). type 0 four neighbours, 1
// eight neighbours, 2 a diagonal-weighted kernel; strength 10..90. Every inner pixel of dst is
// written, the outermost rows and columns and the row padding never: dst needs only those from
// src. Progress steps once per picture row. False, with dst untouched, for another depth, a type
// outside 0..2 or pictures of different sizes.

#include "base/Progress.h"
#include "core/TMDIB.h"

bool Sharpen(TMDIB& dst, const TMDIB& src, int type, int strength, Progress& progress = NoProgress());
