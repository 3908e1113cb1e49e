#pragma once
// Straightening: after a rotation by an angle (RotateAngleMap), the largest upright rectangle of
// the turned canvas that holds picture only, no background, so that the corners the turn left
// empty can be cut away.

#include <cstdint>

#include "base/Progress.h"
#include "imagekit/ImageBlock.h"

// The largest-area axis-aligned rectangle inside a width x height rectangle turned by theta
// radians about its centre (any angle; the rectangle shares that centre): outWidth x outHeight.
void LargestUprightRect(double width, double height, double theta, double& outWidth, double& outHeight);

// A rectangle of the turned picture in pixels (top row 0).
struct TurnedRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The rectangle of RotateAngleMap's result for a width x height picture turned by angle degrees
// whose every pixel is sampled from picture pixels alone (no share of background at all). The
// whole canvas for 0, 90, -90 and +-180, which turn exactly; width 0 when no pixel qualifies (a
// picture of one row or column) or the angle is not a number.
TurnedRect RotateAngleCropRect(int width, int height, double angle);

// RotateAngleMap, then the cut to RotateAngleCropRect. The turned picture uncut when no rectangle
// qualifies; empty when memory runs out. Progress as RotateAngleMap's.
ImageBlock RotateAngleCropped(const ImageBlock& picture, std::uint32_t background, double angle,
                              Progress& progress = NoProgress());
