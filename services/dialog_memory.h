#pragma once
// Dialog memory: each tool window keeps its control values as one comma-separated list under a
// memory name in the "Dialogs" group. A list that cannot be read back (an item that is not a
// number) sets Failed(); windows then fall back to their defaults instead of refusing to open.

#include <string>
#include <string_view>

class CResumeDialog {
public:
    // 0 when a non-empty list was found, 1 otherwise. Writes nothing; clears Failed().
    int Load(std::string_view memoryName);
    // Item at index (0-based, first 100 items); 0 when nothing was loaded or the list is shorter.
    // An item that is not a decimal integer returns 0 and sets Failed().
    int GetInt(int index);
    // The same, clamped into lo..hi (for values used as control positions or table indexes).
    int GetInt(int index, int lo, int hi);
    // Text at index, exactly as it was added; empty when the list is shorter; "0" when nothing was loaded.
    std::string GetString(int index);
    bool Failed() const { return failed_; }
    int AddInt(int value);                // 0
    int AddString(std::string_view text); // 0; stored with "," and "\" escaped by a backslash
    // 1 without writing when nothing was added, else writes the list and returns 0.
    int Save(std::string_view memoryName);

private:
    std::string loaded_;
    std::string building_;
    std::string scratch_;
    bool loadedFlag_ = false;
    bool addedFlag_ = false;
    bool failed_ = false;
};
