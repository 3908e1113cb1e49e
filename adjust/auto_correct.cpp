#include "adjust/auto_correct.h"

#include <array>

#include "adjust/auto_levels.h"
#include "app/settings_store.h"
#include "core/histograms.h"
#include "core/lut_rows.h"
#include "core/parallel.h"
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

namespace {

// Steps the target count times for every step: one pass over the rows stands for several.
class ManyStepProgress : public Progress {
public:
    ManyStepProgress(Progress& target, int count) : target_(target), count_(count) {}
    void Step(int steps) override { target_.Step(steps * count_); }

private:
    Progress& target_;
    int count_;
};

} // namespace

bool AutoCorrect(ImageBlock& picture, AutoCorrection kind, const AutoCorrectionOptions& options, Progress& progress)
{
    if (!picture || picture.BitCount() != 24) return false;
    const Histograms histograms = ComputeHistograms(picture);
    // Every pass is a table per channel on levels of the untouched picture, so the passes and the
    // gamma fold into one table per channel and one walk over the rows.
    ByteTable blue = IdentityTable(), green = blue, red = blue;
    int passes = 0;
    for (int channel : AutoCorrectionChannels(kind)) {
        const Levels levels = DetectLevels(histograms.Channel(channel), histograms.pixelCount, options.clip);
        const ByteTable stretched = LevelsTable(levels.low, levels.high);
        if (channel == 0 || channel == 3) blue = Compose(blue, stretched);
        if (channel == 0 || channel == 2) green = Compose(green, stretched);
        if (channel == 0 || channel == 1) red = Compose(red, stretched);
        ++passes;
    }
    if (options.gamma && options.gammaValue > 0) { // no curve, and no steps, for a gamma of zero or less
        const ByteTable curve = GammaTable(options.gammaValue);
        blue = Compose(blue, curve);
        green = Compose(green, curve);
        red = Compose(red, curve);
        ++passes;
    }
    const int width = picture.Width(), height = picture.Height();
    if (width > 0 && height > 0) {
        const RowTables tables(blue, green, red);
        ManyStepProgress steps(progress, passes);
        ParallelRows(height, std::int64_t{width} * 3, steps, [&](int first, int last) {
            for (int y = first; y < last; ++y) tables.Apply24(picture.MemoryRow(y), static_cast<std::size_t>(width));
        });
    }
    if (options.colour) ImgKitRGB(picture, "", "", options.red, options.green, options.blue);
    return true;
}
