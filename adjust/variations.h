#pragma once
// The candidates of the variation windows and what a click on one does.
//
// Tone variations (gamma, saturation, brightness, contrast) keep a current value v (100 neutral):
// candidates v - 8s, v - 4s, v + 4s, v + 8s for the step s; clicks move v there, never below 30 or
// above 300. Colour variations keep offsets U and V within -50..50 and move them by the step.

#include "adjust/colour_balance.h"
#include "base/Progress.h"
#include "imagekit/ImageBlock.h"

enum class ToneVariation { Gamma = 0, Saturation = 1, Brightness = 2, Contrast = 3 };

inline constexpr int kVariationLow = 30;
inline constexpr int kVariationHigh = 300;

// Candidate index 0 current, 1 "--", 2 "-", 3 "+", 4 "++".
int ToneCandidate(int value, int step, int candidate);
// The value after a click on candidate 1..4 (clamped to 30..300).
int ToneClick(int value, int step, int candidate);

// Applies the tone variation at value v to a picture in place, as a preview shows it (saturation,
// brightness and contrast use v capped at 200; a gamma below 30 is shown at 30, where a click on
// the candidate leads) or as OK applies it (brightness limited to 50..150).
void ApplyToneVariationPreview(ImageBlock& image, ToneVariation mode, int value);
void ApplyToneVariation(ImageBlock& image, ToneVariation mode, int value, Progress& progress = NoProgress());

struct ColourVariation {
    int u = 0, v = 0;
};
// Candidate 0 current, 1 bluer (U + s), 2 yellower (U - s), 3 redder (V + s), 4 greener (V - s).
ColourVariation ColourCandidate(ColourVariation at, int step, int candidate);
ColourVariation ColourClick(ColourVariation at, int step, int candidate);
inline RgbOffsets ColourVariationOffsets(ColourVariation at)
{
    return YuvOffsets(0, at.u, at.v);
}
