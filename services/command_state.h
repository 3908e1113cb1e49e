#pragma once
// Which commands of the main menu and the two tool-button rows are enabled, which zoom and
// preview items are checked, and the status text, computed from the active image window. The
// command panel is not governed by these rules.

#include <map>
#include <optional>
#include <string>

struct CommandInputs {
    int windowCount = 0; // open image windows
    int bitDepth = 24;   // of the active window's picture: 1, 4, 8, 16, 24 or 32
    bool gray = false;   // a palette picture with a grey palette
    int undoCount = 0;
    int zoomStep = 2;         // 0..6
    bool areaVisible = false; // the preview-area marker is shown
    bool clipboardHasBitmap = false;
    int width = 0;
    int height = 0;
    bool unchangedJpegFile = false; // the picture is its JPEG file's, unchanged
};

// True for a file name with a JPEG extension (.jpg .jpeg .jpe .jfif, any case).
bool IsJpegFileName(const std::string& name);

struct CommandStates {
    std::map<std::string, bool> enabled;    // control name -> enabled
    std::optional<std::string> checkedZoom; // Disp200 .. Disp25 (none without a window)
    std::optional<bool> areaChecked;        // mArea checked (else mSambNail); none without a window
    std::string statusText;
    int statusColours = -1; // the colour count the status text names; -1: full colour
};

// The rules in their order; a later rule overrides an earlier one for the same control.
CommandStates ComputeCommandStates(const CommandInputs& in);

// The zoom radio item of a step ("Disp100" for step 2).
const char* ZoomItemName(int step);
