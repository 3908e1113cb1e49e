#pragma once
// What a picture's depth allows in the colour-depth windows and the one-step colour commands:
// the choices of the colour reduction and increase windows, the kit arguments those choices give,
// the rotation code of each quick rotation button, and which depths the grayscale, mosaic, edge
// and emboss commands accept. Depths are the image window's (1, 4, 8, 16, 24, 32).

#include <array>
#include <span>
#include <string_view>

#include "core/picture_depth.h"

// The colour reduction window: the chosen item of each group (count: 256 colours, 16 colours,
// black and white; method: error diffusion, nearest colour; palette: optimised, fixed) and what
// can be chosen.
struct DitherChoices {
    int count = 0;
    int method = 0;
    int palette = 0;
    std::array<bool, 3> countItems{true, true, true};
    bool countGroup = true;
    bool methodGroup = true;
    bool paletteGroup = true;
};

// The remembered choices adapted to a depth: a count the depth cannot reach moves to the next
// one it can, and black and white leaves no method or palette to choose.
DitherChoices DitherChoicesFor(int bitDepth, int count, int method, int palette);

// The arguments of the reduction for the chosen items.
struct DitherCall {
    int bits = 8;
    int fixedPalette = 0;
    int errorDiffusion = 1;
};
DitherCall DitherCallFor(int count, int method, int palette);

// The colour increase window: which of "16.7 million", "256" and "16 colours" a depth can choose,
// and the depth each item converts to.
std::array<bool, 3> ColourIncreaseItems(int bitDepth);
int ColourIncreaseBits(int item);

// The quick rotation buttons and the rotation code each one runs.
struct QuickRotation {
    std::string_view name;
    int code;
};
std::span<const QuickRotation> QuickRotations();

bool GrayscaleAccepted(int bitDepth, bool gray);
// Mosaic and the two edge extractions.
bool EdgeEffectAccepted(int bitDepth, bool gray);
bool EmbossAccepted(int bitDepth, bool gray);
