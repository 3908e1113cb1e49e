/*
 * Moves the browser options between the "Browser" group of the settings store and one in-memory
 * copy. Loading and saving both end by replacing that copy, so holders of the reference from
 * BrowserOptions see the new values. Both use the same keys, with numbers passed as decimal text.
 */
#include "browser/browser_settings.h"

#include <mutex>
#include <string_view>

#include "services/settings_store.h"

namespace {

constexpr std::string_view kGroup = "Browser";

int ReadClamped(std::string_view name, int defaultValue, int lo, int hi)
{
    // The default is passed as text because the store works with text; clamping comes after
    // parsing, so it also covers numbers edited by hand in the store.
    return ClampSetting(ParseDecimal(ReadSetting(name, std::to_string(defaultValue), kGroup)), lo, hi);
}

} // namespace

BrowserSettings& BrowserOptions()
{
    // Until the first load or save this holds the defaults of the struct.
    static BrowserSettings options;
    return options;
}

BrowserSettings LoadBrowserSettings()
{
    BrowserSettings s;
    s.DeleteMethod = ReadClamped("DeleteMethod", 0, 0, 1);
    s.DoubleClick = ReadClamped("DoubleClick", 0, 0, 1);
    s.AutoClose = ReadClamped("AutoClose", 0, 0, 2);
    s.RemakeSN = ReadClamped("RemakeSN", 0, 0, 1);
    // Taken as stored; there is no range to clamp it to.
    s.EnableFile = ReadSetting("EnableFile", "", kGroup);
    s.FullScrHQ = ReadClamped("FullScrHQ", 0, 0, 1);
    s.SlideShowHQ = ReadClamped("SlideShowHQ", 0, 0, 1);
    s.ThumbSave = ReadClamped("ThumbSave", 1, 0, 1);
    s.ClickSelect = ReadClamped("ClickSelect", 0, 0, 1);
    s.AutoThumbnail = ReadClamped("AutoThumbnail", 1, 0, 1);
    s.SharedThumbnails = ReadClamped("SharedThumbnails", 1, 0, 1);
    BrowserOptions() = s;
    return s;
}

// Values are written as given, without clamping, so the caller keeps them in range.
void SaveBrowserSettings(const BrowserSettings& s)
{
    WriteSetting("DeleteMethod", std::to_string(s.DeleteMethod), kGroup);
    WriteSetting("DoubleClick", std::to_string(s.DoubleClick), kGroup);
    WriteSetting("AutoClose", std::to_string(s.AutoClose), kGroup);
    WriteSetting("RemakeSN", std::to_string(s.RemakeSN), kGroup);
    WriteSetting("EnableFile", s.EnableFile, kGroup);
    WriteSetting("FullScrHQ", std::to_string(s.FullScrHQ), kGroup);
    WriteSetting("SlideShowHQ", std::to_string(s.SlideShowHQ), kGroup);
    WriteSetting("ThumbSave", std::to_string(s.ThumbSave), kGroup);
    WriteSetting("ClickSelect", std::to_string(s.ClickSelect), kGroup);
    WriteSetting("AutoThumbnail", std::to_string(s.AutoThumbnail), kGroup);
    WriteSetting("SharedThumbnails", std::to_string(s.SharedThumbnails), kGroup);
    BrowserOptions() = s;
}
