/*
 * Selects the drawing routine for an effect kind and feeds it from one set of control values
 * shared by all kinds. Each case passes only the fields its routine takes, so one field can serve
 * several kinds with different meanings. The step count has to be asked for the same kind and
 * height as the run.
 */
#include "effects/effect_kinds.h"

#include "effects/frames.h"
#include "effects/lighting.h"
#include "effects/noise_texture.h"
#include "effects/spots.h"

int EffectProgressSteps(EffectKind kind, int height)
{
    // For 480 rows the soft spot counts 960 steps, the others 480.
    return kind == EffectKind::SoftSpot ? 2 * height : height;
}

bool RunEffect(TMDIB& picture, EffectKind kind, const EffectValues& v, std::uint64_t seed, Progress& progress)
{
    switch (kind) {
    case EffectKind::Lighting: Lighting(picture, v.lightKind, v.lightX, v.lightY, v.lightArea, progress); return true;
    case EffectKind::FadeOutFrame: FadeOutFrame(picture, v.border, v.colour, progress); return true;
    case EffectKind::TranslucentFrame:
        TranslucentFrame(picture, v.border, v.transparent, v.colour, progress);
        return true;
    // The shift turns a stored 0 into wavelength 1, and the default 5 into 6.
    case EffectKind::WaveFrame: WaveFrame(picture, v.border, v.transparent + 1, v.colour, progress); return true;
    case EffectKind::DustSpot: DustSpot(picture, v.spotDiameter, v.spotStrength, seed, progress); return true;
    // The only routine here whose own result is passed on.
    case EffectKind::SoftSpot: return SoftSpot(picture, v.spotDiameter, v.spotStrength, progress);
    case EffectKind::WhiteSpot: WhiteSpot(picture, v.spotDiameter, v.spotStrength, progress); return true;
    case EffectKind::Noise: AddNoise(picture, v.noiseKind, v.noise, seed, progress); return true;
    case EffectKind::Texture: Texture(picture, v.textureKind, v.texture, seed, progress); return true;
    case EffectKind::ThreeDFrame: ThreeDFrame(picture, v.border, v.transparent, progress); return true;
    case EffectKind::EllipseFrame: EllipseFrame(picture, v.border, v.transparent, v.colour, progress); return true;
    default: return false;
    }
}
