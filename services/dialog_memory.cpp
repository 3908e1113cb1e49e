#include "services/dialog_memory.h"

#include "services/settings_store.h"

namespace {

constexpr std::string_view kDialogsGroup = "Dialogs";
constexpr int kMaxItems = 100;

// The comma that ends the item starting at start (a backslash escapes the character after it),
// or npos.
std::size_t ItemEnd(std::string_view list, std::size_t start)
{
    for (std::size_t i = start; i < list.size(); ++i) {
        if (list[i] == '\\') ++i;
        else if (list[i] == ',') return i;
    }
    return std::string_view::npos;
}

// Item at index among the first kMaxItems items of a comma-separated list, as stored (escapes
// kept); false when the list is shorter.
bool ItemAt(std::string_view list, int index, std::string_view& item)
{
    if (index < 0 || index >= kMaxItems) return false;
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t comma = ItemEnd(list, start);
        if (comma == std::string_view::npos) return false;
        start = comma + 1;
    }
    const std::size_t end = ItemEnd(list, start);
    item = list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return true;
}

// A stored text item back as it was added: "\," is a comma and "\\" a backslash. Any other
// backslash stays, as lists written before texts were escaped hold it.
std::string Unescape(std::string_view item)
{
    std::string text;
    text.reserve(item.size());
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (item[i] == '\\' && i + 1 < item.size() && (item[i + 1] == ',' || item[i + 1] == '\\')) ++i;
        text += item[i];
    }
    return text;
}

} // namespace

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
    return ClampSetting(GetInt(index), lo, hi);
}

std::string CResumeDialog::GetString(int index)
{
    if (!loadedFlag_) return "0";
    std::string_view item;
    if (!ItemAt(loaded_, index, item)) return {};
    return Unescape(item);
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
    // Kept exactly: a folder named "a,b" comes back as "a,b", not "a.b".
    for (char c : text) {
        if (c == ',' || c == '\\') building_ += '\\';
        building_ += c;
    }
    addedFlag_ = true;
    return 0;
}

int CResumeDialog::Save(std::string_view memoryName)
{
    if (!addedFlag_) return 1;
    WriteSetting(memoryName, building_, kDialogsGroup);
    return 0;
}
