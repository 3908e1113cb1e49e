#include "adjust/auto_correct.h"

#include <array>
#include <cstdint>
#include <mutex>

#include "adjust/auto_levels.h"
#include "services/settings_store.h"
#include "core/histograms.h"
#include "base/lut_rows.h"
#include "base/parallel.h"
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
    // The gamma pass runs, and steps, only for a positive gamma.
    return height * passes + (options.gamma && options.gammaValue > 0 ? height : 0);
}

namespace {

// The histograms a correction reads, of a 24-bit picture, counted as ComputeHistograms counts
// them: brightness alone for correction 1, red, green and blue for correction 2; the rest stay
// empty, and counting less makes the count (the longer of the two walks) faster.
Histograms CorrectionHistograms(const ImageBlock& picture, AutoCorrection kind)
{
    Histograms h;
    const int width = picture.Width(), height = picture.Height();
    h.pixelCount = std::int64_t{width} * height;
    const bool brightness = kind == AutoCorrection::BrightnessContrast;
    std::mutex merging;
    ParallelRows(height, std::int64_t{width} * 3, NoProgress(), [&](int first, int last) {
        if (brightness) {
            std::array<std::uint32_t, 766> sums{}; // R + G + B, divided by 3 once per sum below
            for (int y = first; y < last; ++y) {
                const std::uint8_t* p = picture.MemoryRow(y);
                for (const std::uint8_t* end = p + 3 * width; p != end; p += 3) ++sums[std::size_t{p[0]} + p[1] + p[2]];
            }
            const std::lock_guard lock(merging);
            for (std::size_t s = 0; s < sums.size(); ++s) h.brightness[s / 3] += sums[s];
            return;
        }
        std::array<std::uint32_t, 256> blue{}, green{}, red{};
        for (int y = first; y < last; ++y) {
            const std::uint8_t* p = picture.MemoryRow(y);
            for (const std::uint8_t* end = p + 3 * width; p != end; p += 3) {
                ++blue[p[0]];
                ++green[p[1]];
                ++red[p[2]];
            }
        }
        const std::lock_guard lock(merging);
        for (std::size_t i = 0; i < 256; ++i) {
            h.blue[i] += blue[i];
            h.green[i] += green[i];
            h.red[i] += red[i];
        }
    });
    return h;
}

} // namespace

bool AutoCorrect(ImageBlock& picture, AutoCorrection kind, const AutoCorrectionOptions& options, Progress& progress)
{
    if (!picture || picture.BitCount() != 24) return false;
    const Histograms histograms = CorrectionHistograms(picture, kind);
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
        ScaledSteps steps(progress, passes);
        ParallelRows(height, std::int64_t{width} * 3, steps, [&](int first, int last) {
            for (int y = first; y < last; ++y) tables.Apply24(picture.MemoryRow(y), static_cast<std::size_t>(width));
        });
    }
    if (options.colour) ImgKitRGB(picture, "", "", options.red, options.green, options.blue);
    return true;
}
