#pragma once
// The eleven effects of the lighting window by kind, with the values of all its controls, so the
// window, its preview and the command line run one routine per kind. 24-bit pictures only.

#include <cstdint>

#include "base/Progress.h"
#include "core/TMDIB.h"

// The numbers are the window's order of kinds (its panels, captions and memory names follow it).
enum class EffectKind {
    Lighting = 0,
    FadeOutFrame = 1,
    TranslucentFrame = 2,
    WaveFrame = 3,
    DustSpot = 4,
    SoftSpot = 5,
    WhiteSpot = 6,
    Noise = 7,
    Texture = 8,
    ThreeDFrame = 9,
    EllipseFrame = 10,
};
inline constexpr int kEffectKinds = 11;

// Control values; the defaults are the window's design values.
struct EffectValues {
    int lightKind = 0;        // RadioGroup1
    int lightX = 50;          // TBX
    int lightY = 50;          // TBY
    int lightArea = 50;       // TBArea
    std::uint32_t colour = 0; // the frame colour, 0x00BBGGRR
    int border = 6;           // tbBorder
    int transparent = 5;      // tbTransparent: transparency, wavelength - 1 or strength by kind
    int spotDiameter = 5;     // TrackBarF1
    int spotStrength = 3;     // TrackBarF2
    int noiseKind = 0;        // rgNoiz
    int noise = 3;            // tbNoiz
    int textureKind = 0;      // rgTex
    int texture = 3;          // tbTex
};

// The progress steps a kind takes on a picture of that height (the soft spot passes twice).
int EffectProgressSteps(EffectKind kind, int height);

// Runs the kind's routine in place; seed feeds the random kinds (dust spot, noise and texture 5).
// False only when memory ran out (the picture is then untouched) or the kind is unknown.
bool RunEffect(TMDIB& picture, EffectKind kind, const EffectValues& values, std::uint64_t seed,
               Progress& progress = NoProgress());
