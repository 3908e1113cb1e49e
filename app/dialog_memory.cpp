/*
 * Keeps two separate lists: Load fills the one the getters cut items from, while the Add calls
 * build the one Save writes. Position is an item's only key, so a window must read its items in
 * the order it added them. A bad number raises the failure flag, which stays up until the next
 * Load, so one check after all reads is enough.
 */
#include "app/dialog_memory.h"

#include "app/settings_store.h"

namespace {

constexpr std::string_view kDialogsGroup = "Dialogs";
constexpr int kMaxItems = 100;

// Item at index among the first kMaxItems items of a comma-separated list; false when the list is
// shorter.
bool ItemAt(std::string_view list, int index, std::string_view& item)
{
    if (index < 0 || index >= kMaxItems) return false;
    std::size_t start = 0;
    // Skips index commas, so in "5,,7" index 1 is an empty item and index 2 is "7".
    for (int i = 0; i < index; ++i) {
        const std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) return false;
        start = comma + 1;
    }
    const std::size_t end = list.find(',', start);
    item = list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return true;
}

}  // namespace

int CResumeDialog::Load(std::string_view memoryName)
{
    loaded_ = PeekSetting(memoryName, kDialogsGroup);
    loadedFlag_ = !loaded_.empty();
    failed_ = false;
    return loadedFlag_ ? 0 : 1;
}

int CResumeDialog::GetInt(int index)
{
    if (!loadedFlag_) return 0;
    std::string_view item;
    if (!ItemAt(loaded_, index, item)) return 0;
    scratch_ = item;
    int value = 0;
    if (!TryParseDecimal(scratch_, value)) {
        failed_ = true;
        return 0;
    }
    return value;
}

int CResumeDialog::GetInt(int index, int lo, int hi)
{
    // A missing or unreadable item arrives as 0 and is clamped too, so a range of 1..10 turns it
    // into 1.
    return ClampSetting(GetInt(index), lo, hi);
}

std::string CResumeDialog::GetString(int index)
{
    if (!loadedFlag_) return "0";
    std::string_view item;
    if (!ItemAt(loaded_, index, item)) return {};
    scratch_ = item;
    return scratch_;
}

// The separator follows the added flag, not the text, so a leading empty text keeps its place.
int CResumeDialog::AddInt(int value)
{
    if (addedFlag_) building_ += ',';
    building_ += std::to_string(value);
    addedFlag_ = true;
    return 0;
}

int CResumeDialog::AddString(std::string_view text)
{
    if (addedFlag_) building_ += ',';
    // A comma kept inside the text would split it and shift every later item by one.
    for (char c : text) building_ += c == ',' ? '.' : c;
    addedFlag_ = true;
    return 0;
}

int CResumeDialog::Save(std::string_view memoryName)
{
    if (!addedFlag_) return 1;
    WriteSetting(memoryName, building_, kDialogsGroup);
    return 0;
}
