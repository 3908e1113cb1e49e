#pragma once
// The browser options, kept in the "Browser" group of the settings store. Loading writes the
// default of every missing or empty value and clamps each number into its control's range.

#include <string>

struct BrowserSettings {
    int DeleteMethod = 0;   // 0 to the trash, 1 at once after asking
    int DoubleClick = 0;    // 0 open in the editor, 1 full screen
    int AutoClose = 0;      // 0, 1, 2
    int RemakeSN = 0;       // 0 copy made thumbnails, 1 make new ones
    std::string EnableFile; // extra extensions, comma-separated
    int FullScrHQ = 0;      // 0/1
    int SlideShowHQ = 0;    // 0/1
    int ThumbSave = 1;      // 0 beside each image, 1 per-folder archive
    // 0 a click toggles a photo in or out of the selection; 1 the usual selection: a click selects
    // that photo alone, Ctrl-click toggles, Shift-click selects the range from the last click.
    int ClickSelect = 0;
    // 1: choosing a folder shows its thumbnails at once, made in the cache folder only; the
    // folder itself is written only by the build the user asks for (F4).
    int AutoThumbnail = 1;
    int SharedThumbnails = 1; // 1 our thumbnails are also written to the desktop's thumbnail folder
    bool operator==(const BrowserSettings&) const = default;
};

// The in-memory options shared by the browser's windows.
BrowserSettings& BrowserOptions();

// Reads the values in their order (writing defaults), clamped; also stores them in
// BrowserOptions().
BrowserSettings LoadBrowserSettings();
// Writes every value (numbers as decimal text, EnableFile as typed) and stores them in
// BrowserOptions().
void SaveBrowserSettings(const BrowserSettings& settings);
