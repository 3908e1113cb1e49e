/*
 * Computes the values offered by the variation windows and applies a chosen tone value to a
 * picture. Candidates are plain offsets from the current value, the click functions limit them,
 * and both apply functions share one dispatcher, differing in their limits.
 */
#include "adjust/variations.h"
#include "base/translate_noop.h"

#include <algorithm>

#include "core/TMDIB.h"
#include "imagekit/imgkit.h"

// Not clamped: value 40 with step 2 gives 24 for candidate 1, which ToneClick turns into 30.
int ToneCandidate(int value, int step, int candidate)
{
    static constexpr int kOffset[] = {0, -8, -4, 4, 8};
    if (candidate < 0 || candidate > 4) return value;
    return value + kOffset[candidate] * step;
}

int ToneClick(int value, int step, int candidate)
{
    // Candidate 0 returns the value as it is, without the limits.
    if (candidate < 1 || candidate > 4) return value;
    return std::clamp(ToneCandidate(value, step, candidate), kVariationLow, kVariationHigh);
}

namespace {

void Apply(ImageBlock& image, ToneVariation mode, int value, double brightness, std::string_view caption,
           std::string_view text, Progress& progress)
{
    // Brightness goes through the kit, which takes a factor and not the value, and does not use
    // progress.
    if (mode == ToneVariation::Brightness) {
        ImgKitBright(image, caption, text, brightness);
        return;
    }
    TMDIB dib(image);
    switch (mode) {
    case ToneVariation::Gamma: dib.AdjustGamma(value, progress); break;
    // Moves neutral 100 to 0: 30 becomes -70, and 250 is capped to give 100.
    case ToneVariation::Saturation: dib.AdjustSaturation(std::min(value, 200) - 100, progress); break;
    case ToneVariation::Contrast: dib.AdjustContrast(std::min(value, 200) - 100, progress); break;
    case ToneVariation::Brightness: break;
    }
}

} // namespace

void ApplyToneVariationPreview(ImageBlock& image, ToneVariation mode, int value)
{
    if (mode == ToneVariation::Gamma) value = std::max(value, kVariationLow);
    const double brightness = (std::min(value, 200) - 100) * 0.5 * 0.05;
    Apply(image, mode, value, brightness, "", "", NoProgress());
}

void ApplyToneVariation(ImageBlock& image, ToneVariation mode, int value, Progress& progress)
{
    // At most 1.25 either way: 150 gives 50 * 0.5 * 0.05. The preview, capped at 200, reaches 2.5.
    const double brightness = (std::clamp(value, 50, 150) - 100) * 0.5 * 0.05;
    Apply(image, mode, value, brightness, "Kumirona", QT_TRANSLATE_NOOP("Kit", "輝度調整中"), progress);
}

ColourVariation ColourCandidate(ColourVariation at, int step, int candidate)
{
    switch (candidate) {
    case 1: at.u += step; break;
    case 2: at.u -= step; break;
    case 3: at.v += step; break;
    case 4: at.v -= step; break;
    default: break;
    }
    return at;
}

ColourVariation ColourClick(ColourVariation at, int step, int candidate)
{
    ColourVariation next = ColourCandidate(at, step, candidate);
    // U 48 with step 5 stops at 50.
    next.u = std::clamp(next.u, -50, 50);
    next.v = std::clamp(next.v, -50, 50);
    return next;
}
