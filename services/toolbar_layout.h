#pragma once
// The two tool rows of the normal screen: which button each entry of the customisation dialog
// governs, the entry texts, the three presets, the order the buttons stand in, and the flags kept
// under the dialog memories "ToolBar1" (speed bar, 53 entries) and "ToolBar2" (second row, 47).

#include <array>
#include <span>
#include <vector>

struct ToolbarEntry {
    const char* button; // the governed button's objectName
    const char* text;   // the dialog's text for it
    bool preset1024, preset800, preset640;
};

enum class ToolbarRow { Speed, Second };
enum class ToolbarPreset { P1024, P800, P640 };

std::span<const ToolbarEntry> ToolbarEntries(ToolbarRow row);
// Entry indexes in the order the buttons stand from the left.
std::span<const int> ToolbarDisplayOrder(ToolbarRow row);
std::vector<int> ToolbarPresetFlags(ToolbarRow row, ToolbarPreset preset);

// The row's flags from its memory: each item clamped to 0/1; a missing memory, one with another
// number of items or an item that is not a number gives the 1024 preset.
std::vector<int> LoadToolbarFlags(ToolbarRow row);
void SaveToolbarFlags(ToolbarRow row, std::span<const int> flags);

// Left edge of each entry's button when the row is laid out from x = 0 in display order with the
// given button width; -1 for an entry whose flag is 0 (hidden).
std::vector<int> ToolbarPositions(ToolbarRow row, std::span<const int> flags, int buttonWidth);
