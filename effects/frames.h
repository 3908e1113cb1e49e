#pragma once
// Decorative frames painted into a 24-bit picture, in place. colour is 0x00BBGGRR (red in the low
// byte). "Distance to the edge" g = min(x, w - x, r, h - r) with r the stored row (0 = bottom), so
// the left and bottom edges count from 0 and the right and top edges from 1. Other depths are
// left as they are. Progress: one step per row; rows in parallel.

#include <cstdint>

#include "base/Progress.h"
#include "core/TMDIB.h"

// A band of border per cent of the width (1..11) fading from the colour at the edge to the picture.
void FadeOutFrame(TMDIB& picture, int border, std::uint32_t colour, Progress& progress = NoProgress());

// A band of border half-per-cents of the width (1..11) mixed with the colour:
// (transparency * v + c * (10 - transparency)) / 10, transparency 0..10 (10: no change).
void TranslucentFrame(TMDIB& picture, int border, int transparency, std::uint32_t colour,
                      Progress& progress = NoProgress());

// Everything outside an ellipse whose semi-axes are (100 - border) per cent of w/2 and h/2,
// mixed with the colour as in TranslucentFrame.
void EllipseFrame(TMDIB& picture, int border, int transparency, std::uint32_t colour,
                  Progress& progress = NoProgress());

// A solid band of border half-per-cents of the width whose inner edge waves with wavelength 1..11
// (the window's slider value + 1).
void WaveFrame(TMDIB& picture, int border, int wavelength, std::uint32_t colour, Progress& progress = NoProgress());

// A bevel of width pixels in two greys, light 105 + 11 * strength on the top and left bands, dark
// 215 - 11 * strength on the bottom and right bands, the corners split on the diagonals.
void ThreeDFrame(TMDIB& picture, int width, int strength, Progress& progress = NoProgress());
