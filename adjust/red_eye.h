#pragma once
// Red-eye correction of a 24-bit picture within a rectangle the user drew around the eyes.
// A pixel counts as red-eye when its red is at least kRedEyeMinRed and more than 1.5 times the
// mean of its green and blue; its red then moves towards that mean. The move is whole for a
// clearly red pixel (red at least twice the mean) and fades out over the pixels that are only
// just red, and over a border band of the rectangle, so the corrected patch shows no hard edge.
// Integer arithmetic: the same picture gives the same result on every machine.

#include "imagekit/ImageBlock.h"

inline constexpr int kRedEyeMinRed = 40; // darker pixels are pupils already, whatever their hue

struct RedEyeRect {
    int x = 0, y = 0; // top-left, in picture coordinates (top row 0)
    int width = 0, height = 0;
};

// The rectangle cut to the picture; width or height 0 when nothing of it lies inside.
RedEyeRect ClipRedEyeRect(const RedEyeRect& rect, int pictureWidth, int pictureHeight);

// The weight 0..256 of the correction of one pixel at distance `inset` (0: on the border) from
// the rectangle's nearest side, the band being `band` pixels wide.
int RedEyeWeight(int r, int g, int b, int inset, int band);

// Corrects the pixels of picture inside rect (clipped to the picture). False, with the picture
// untouched, for another depth than 24 bits or a rectangle lying wholly outside.
bool CorrectRedEye(ImageBlock& picture, const RedEyeRect& rect);
