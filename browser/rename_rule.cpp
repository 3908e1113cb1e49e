#include "browser/rename_rule.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "browser/thumbnail_store.h"

namespace fs = std::filesystem;

int LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

std::string SerialBaseName(std::string_view prefix, int digits, long long number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*lld", digits < 1 ? 1 : digits, number);
    return std::string(prefix) + text;
}

std::string ExtensionOf(const fs::path& file)
{
    const std::string name = file.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot);
}

std::string ReplaceExtension(std::string_view name, std::string_view extension)
{
    const std::size_t dot = name.rfind('.');
    const std::string_view stem = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
    return std::string(stem) + std::string(extension);
}

std::string RenameRuleRefusal(const RenameRuleValues& rule)
{
    if (rule.prefix.find('/') != std::string::npos) return "共通部分に「/」は使えません";
    if (rule.prefix.find('\0') != std::string::npos) return "共通部分に使えない文字が含まれています";
    // "." or ".." followed by the number would hide every renamed photo from the folder's listing.
    if (rule.prefix.starts_with('.')) return "共通部分を「.」で始めると隠しファイルになるため使えません";
    return {};
}

std::string RenamePreview(const RenameRuleValues& rule, const fs::path& firstImage)
{
    return SerialBaseName(rule.prefix, rule.digitItem + 1, LeadingNumber(rule.startText)) + ExtensionOf(firstImage);
}

namespace {

// The thumbnail follows its image within its own folder, never over another file.
bool MoveThumbnail(const fs::path& thumbnail, const std::string& base)
{
    if (thumbnail.empty()) return false;
    const fs::path target = thumbnail.parent_path() / (base + std::string(kThumbnailExtension));
    if (target == thumbnail) return true;
    return RenameNoReplace(thumbnail, target) == FileOpResult::Done;
}

RenameOutcome RenameTo(const RenameItem& item, const fs::path& folder, const std::string& base)
{
    RenameOutcome o;
    o.image = item.image;
    o.newImage = (folder.empty() ? item.image.parent_path() : folder) / (base + ExtensionOf(item.image));
    if (o.newImage == item.image) {
        o.result = FileOpResult::Done;
        o.thumbnailFollowed = true;
        return o;
    }
    o.result = RenameNoReplace(item.image, o.newImage);
    if (o.result == FileOpResult::Done) o.thumbnailFollowed = MoveThumbnail(item.thumbnail, base);
    return o;
}

} // namespace

std::vector<RenameOutcome> RunSerialRename(const std::vector<RenameItem>& items, const fs::path& folder,
                                           const RenameRuleValues& rule)
{
    std::vector<RenameOutcome> outcomes;
    if (!RenameRuleRefusal(rule).empty()) return outcomes;
    const long long start = LeadingNumber(rule.startText);
    const int digits = std::clamp(rule.digitItem, 0, 3) + 1;
    for (std::size_t i = 0; i < items.size(); ++i)
        outcomes.push_back(RenameTo(items[i], folder, SerialBaseName(rule.prefix, digits, start + static_cast<long long>(i))));
    return outcomes;
}

RenameOutcome RenameOneImage(const RenameItem& item, const fs::path& folder, std::string_view typedName)
{
    if (!TypedNameRefusal(typedName).empty()) {
        RenameOutcome o;
        o.image = item.image;
        return o;
    }
    const std::string base = ReplaceExtension(typedName, "");
    if (!TypedNameRefusal(base).empty()) {
        RenameOutcome o;
        o.image = item.image;
        return o;
    }
    return RenameTo(item, folder, base);
}
