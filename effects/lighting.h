#pragma once
// Lighting of a 24-bit picture, in place. lightKind 0 is a spotlight (darker with the squared
// distance from the centre), 1 a wrap-around light (brighter outside the lit circle). x and y put
// the centre at x% of the width and y% of the height, y counted from the bottom row; area 10..100
// sets the lit radius (100: half the diagonal). Other depths, other kinds and a picture so small
// that the squared radius is 0 are left as they are. Progress: one step per row; rows in parallel.

#include "base/Progress.h"
#include "core/TMDIB.h"

void Lighting(TMDIB& picture, int lightKind, int x, int y, int area, Progress& progress = NoProgress());
