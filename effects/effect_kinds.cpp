/*
 * Maps a kind number to its routine and picks that routine's values out of the one shared set of
 * control values, so callers need not know which controls a kind reads.
 */
#include "effects/effect_kinds.h"

#include "effects/frames.h"
#include "effects/lighting.h"
#include "effects/noise_texture.h"
#include "effects/spots.h"

int EffectProgressSteps(int kind, int height)
{
    return kind == 5 ? 2 * height : height;
}

// Just the soft spot passes on its routine's result; the other known kinds report true even when
// their routine returns early without drawing.
bool RunEffect(TMDIB& picture, int kind, const EffectValues& v, std::uint64_t seed, Progress& progress)
{
    switch (kind) {
    case 0: Lighting(picture, v.lightKind, v.lightX, v.lightY, v.lightArea, progress); return true;
    case 1: FadeOutFrame(picture, v.border, v.colour, progress); return true;
    case 2: TranslucentFrame(picture, v.border, v.transparent, v.colour, progress); return true;
    // The control value is one less than the wavelength: 0 becomes 1, the smallest WaveFrame draws
    // with.
    case 3: WaveFrame(picture, v.border, v.transparent + 1, v.colour, progress); return true;
    case 4: DustSpot(picture, v.spotDiameter, v.spotStrength, seed, progress); return true;
    case 5: return SoftSpot(picture, v.spotDiameter, v.spotStrength, progress);
    case 6: WhiteSpot(picture, v.spotDiameter, v.spotStrength, progress); return true;
    case 7: AddNoise(picture, v.noiseKind, v.noise, seed, progress); return true;
    case 8: Texture(picture, v.textureKind, v.texture, seed, progress); return true;
    case 9: ThreeDFrame(picture, v.border, v.transparent, progress); return true;
    case 10: EllipseFrame(picture, v.border, v.transparent, v.colour, progress); return true;
    default: return false;
    }
}
