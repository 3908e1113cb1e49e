#include "print/page_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "services/settings_store.h"

namespace {

constexpr std::string_view kGroup = "Print";

int ReadClamped(std::string_view name, std::string_view fallback, int lo, int hi)
{
    return ClampSetting(ParseDecimal(ReadSetting(name, fallback, kGroup)), lo, hi);
}

bool HasTitle(int style)
{
    return style == 1 || style == 2;
}
bool HasInformation(int style)
{
    return style == 2 || style == 3;
}

} // namespace

PrintSettings LoadPrintSettings()
{
    PrintSettings s;
    s.PrintStyle = ReadClamped("PrintStyle", "0", 0, 3);
    s.ImageSize = ReadClamped("ImageSize", "0", 0, 1);
    s.SizeFactor = ReadClamped("SizeFactor", "80", 30, 100);
    const int resolution = ParseDecimal(ReadSetting("Resolution", "0", kGroup));
    // The box offers 50..600 in steps of 50; anything else is shown as nothing chosen.
    s.Resolution = resolution >= 50 && resolution <= 600 && resolution % 50 == 0 ? resolution : 0;
    s.Photographer = PeekSetting("Photographer", kGroup);
    s.PrintMaxPpi = ReadClamped("PrintMaxPpi", "600", 72, 2400);
    return s;
}

// Writes under the same names and group that LoadPrintSettings reads, so a renamed key must change
// in both. Values go out unchecked; the limits are applied on reading.
void SavePrintSettings(const PrintSettings& s)
{
    WriteSetting("PrintStyle", std::to_string(s.PrintStyle), kGroup);
    WriteSetting("ImageSize", std::to_string(s.ImageSize), kGroup);
    WriteSetting("SizeFactor", std::to_string(s.SizeFactor), kGroup);
    WriteSetting("Resolution", std::to_string(s.Resolution), kGroup);
    WriteSetting("Photographer", s.Photographer, kGroup);
}

void PrintedSize(int width, int height, int target, const PrintSettings& settings, int& outWidth, int& outHeight)
{
    // A size of zero or less is handed back unchanged, which also keeps the division below away
    // from a zero target or a zero f.
    if (settings.ImageSize == 1 || width <= 0 || height <= 0 || target <= 0) {
        outWidth = width;
        outHeight = height;
        return;
    }
    // The longer side becomes SizeFactor percent of target and the other follows in proportion.
    // For 3000 x 2000, target 4800 and factor 80, f is 0.625 and the result 3840 x 2560.
    const double f = static_cast<double>(std::max(width, height)) / target;
    outWidth = static_cast<int>(std::trunc(width * settings.SizeFactor / f * 0.01));
    outHeight = static_cast<int>(std::trunc(height * settings.SizeFactor / f * 0.01));
}

std::vector<std::string> InformationLines(const PrintTexts& t)
{
    const std::string* values[] = {&t.date, &t.photographer, &t.fileName, &t.remarks};
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < 4; ++i) {
        std::string line = t.patterns.size() == 4 ? t.patterns[i] : std::string(kInformationPatterns[i]);
        // The typed text goes in once, as it is (a "%1" typed by the user stays).
        if (const std::size_t at = line.find("%1"); at != std::string::npos) line.replace(at, 2, *values[i]);
        lines.push_back(std::move(line));
    }
    return lines;
}

PageLayout PageLayoutFor(int pageWidth, int pageHeight, int pictureWidth, int pictureHeight,
                         const PrintSettings& settings, const PrintTexts& texts, const TextMeasure& measure)
{
    PageLayout layout;
    const bool landscape = pageWidth > pageHeight;
    const int measureWidth = landscape ? pageHeight : pageWidth;
    int w = 0, h = 0;
    PrintedSize(pictureWidth, pictureHeight, measureWidth, settings, w, h);
    const int x = (pageWidth - w) / 2;
    const int y = (pageHeight - h) * 10 / 26;
    // The picture is drawn from its left top corner to its inclusive right bottom corner.
    layout.picture = {x, y, std::max(0, w - 1), std::max(0, h - 1)};

    if (HasTitle(settings.PrintStyle)) {
        const TextSize size = measure(texts.title, kTitlePoints);
        // A picture as tall as the page leaves no room above it: the title then stays at the top.
        layout.lines.push_back({texts.title, std::max(0, (pageWidth - size.width) / 2),
                                std::max(0, (y - size.height) * 16 / 26), kTitlePoints});
    }
    if (HasInformation(settings.PrintStyle)) {
        const std::vector<std::string> lines = InformationLines(texts);
        std::vector<int> heights;
        for (const std::string& line : lines) heights.push_back(measure(line, kInformationPoints).height);
        int lineY =
            landscape ? y + h + heights.front() : (pageHeight - pageWidth) * 10 / 26 + pageWidth + heights.front();
        // On every page the block moves up as far as its last line needs to stay on it (a short
        // portrait page such as L size has less room below a square than four lines take), but
        // never above the page's top.
        int block = heights.back();
        for (std::size_t i = 0; i + 1 < heights.size(); ++i) block += heights[i] * 3 / 2;
        lineY = std::max(0, std::min(lineY, pageHeight - block));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            layout.lines.push_back({lines[i], pageWidth / 6, lineY, kInformationPoints});
            lineY += heights[i] * 3 / 2;
        }
    }
    return layout;
}
