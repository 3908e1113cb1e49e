#include "adjust/auto_correct.h"

#include <array>

#include "adjust/auto_levels.h"
#include "app/settings_store.h"
#include "core/TMDIB.h"
#include "imagekit/imgkit.h"

AutoCorrectionOptions AutoCorrectionFromSettings(const GlobalSettings& settings, AutoCorrection kind)
{
    AutoCorrectionOptions o;
    o.clip = kind == AutoCorrection::BrightnessContrast ? settings.IppatsuAContrast : settings.IppatsuBContrast;
    o.gamma = settings.GammaInIppatsu != 0;
    o.gammaValue = settings.GammaInIppatsuParam;
    o.colour = settings.ColorInIppatsu != 0;
    o.red = settings.ColorInIppatsuR;
    o.green = settings.ColorInIppatsuG;
    o.blue = settings.ColorInIppatsuB;
    return o;
}

std::span<const int> AutoCorrectionChannels(AutoCorrection kind)
{
    static constexpr std::array<int, 1> kBrightness = {0};
    static constexpr std::array<int, 3> kColours = {1, 2, 3};
    if (kind == AutoCorrection::BrightnessContrast) return kBrightness;
    return kColours;
}

int AutoCorrectionSteps(int height, AutoCorrection kind, const AutoCorrectionOptions& options)
{
    const int passes = static_cast<int>(AutoCorrectionChannels(kind).size());
    return height * passes + (options.gamma ? height : 0);
}

bool AutoCorrect(ImageBlock& picture, AutoCorrection kind, const AutoCorrectionOptions& options, Progress& progress)
{
    if (!picture || picture.BitCount() != 24) return false;
    const Histograms histograms = ComputeHistograms(picture);
    {
        TMDIB dib(picture);
        for (int channel : AutoCorrectionChannels(kind)) {
            const Levels levels = DetectLevels(histograms.Channel(channel), histograms.pixelCount, options.clip);
            dib.StretchLevels(levels.low, levels.high, channel, progress);
        }
        if (options.gamma) dib.AdjustGamma(options.gammaValue, progress);
    }
    if (options.colour) ImgKitRGB(picture, "", "", options.red, options.green, options.blue);
    return true;
}
