#pragma once
// The one-click automatic corrections on a 24-bit picture, in place. Correction 1 stretches all
// three channels on the brightness levels; correction 2 stretches red, green and blue each on its
// own levels. Every pass finds its levels on the histograms of the picture as it was before the
// first pass, at a clip amount in thousandths of the pixels. The options' gamma and colour
// offsets, when switched on, follow the stretch. Progress: one step per row for each pass and
// for the gamma (AutoCorrectionSteps in all).

#include <span>

#include "base/Progress.h"
#include "imagekit/ImageBlock.h"

struct GlobalSettings;

enum class AutoCorrection { BrightnessContrast = 1, WithColour = 2 };

struct AutoCorrectionOptions {
    int clip = 3;
    bool gamma = false;
    int gammaValue = 100; // gamma x 100
    bool colour = false;
    int red = 0, green = 0, blue = 0; // ImgKitRGB offsets
};

// What the correction takes from the settings (the caller loads them first): the clip amount of
// its kind, IppatsuAContrast or IppatsuBContrast, and the gamma and colour extras.
AutoCorrectionOptions AutoCorrectionFromSettings(const GlobalSettings& settings, AutoCorrection kind);

// The channels of the passes: 0 brightness, 1 red, 2 green, 3 blue.
std::span<const int> AutoCorrectionChannels(AutoCorrection kind);
int AutoCorrectionSteps(int height, AutoCorrection kind, const AutoCorrectionOptions& options);

// False, with the picture untouched, when it is not a 24-bit picture.
bool AutoCorrect(ImageBlock& picture, AutoCorrection kind, const AutoCorrectionOptions& options,
                 Progress& progress = NoProgress());
