/*
 * Builds new file names for photos from a prefix, a serial number and the old extension, and
 * renames the images with their thumbnails. A rule is checked by RenameRuleRefusal, its prefix is
 * expanded per image from the photo's metadata, and SerialBaseName appends the number. Previews
 * and the real run share SerialBaseNameFor, so naming changes belong there. Both rename entry
 * points end in RenameTo, which moves the image first and then its thumbnail, never over an
 * existing file.
 */
#include "browser/rename_rule.h"
#include "base/translate_noop.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include <ctime>

#include <sys/stat.h>

#include "browser/thumbnail_store.h"
#include "imagekit/photo_metadata.h"

namespace fs = std::filesystem;

// Reads a number the way atoi does, but with defined limits: " 12abc" gives 12, and text without
// leading digits gives 0.
int LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Capped at each digit so that long input cannot overflow v. The cap is INT_MAX + 1
        // because its negative is INT_MIN: "-9999999999" ends at -2147483648, while the positive
        // form is lowered to INT_MAX below.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

std::string SerialBaseName(std::string_view prefix, int digits, long long number)
{
    char text[32];
    // The precision is a minimum count of digits, not a width: 7 with 3 digits gives "007", 1234
    // stays "1234" and -5 becomes "-005". At least 1 is needed, as a precision of 0 prints nothing
    // for the number 0.
    std::snprintf(text, sizeof text, "%.*lld", digits < 1 ? 1 : digits, number);
    return std::string(prefix) + text;
}

std::string ExtensionOf(const fs::path& file)
{
    const std::string name = file.filename().string();
    const std::size_t dot = name.rfind('.');
    // A dot in first place marks a hidden file, not an extension: ".profile" gives "" and
    // "a.tar.gz" gives ".gz". ReplaceExtension splits names by the same rule, and the two must
    // stay in step.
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
    if (rule.prefix.find('/') != std::string::npos)
        return QT_TRANSLATE_NOOP("TRenameRule", "共通部分に「/」は使えません");
    if (rule.prefix.find('\0') != std::string::npos)
        return QT_TRANSLATE_NOOP("TRenameRule", "共通部分に使えない文字が含まれています");
    // "." or ".." followed by the number would hide every renamed photo from the folder's listing.
    if (rule.prefix.starts_with('.'))
        return QT_TRANSLATE_NOOP("TRenameRule", "共通部分を「.」で始めると隠しファイルになるため使えません");
    if (const std::string field = UnknownPrefixField(rule.prefix); !field.empty()) {
        std::string text = kUnknownFieldRefusal;
        // kUnknownFieldRefusal has to contain "%1"; without it find returns npos and replace
        // throws.
        return text.replace(text.find("%1"), 2, field);
    }
    return {};
}

namespace {

constexpr std::string_view kFieldNames[] = {"date", "time", "name", "camera"};

bool AllDigits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Characters other programs and file systems refuse or treat specially become "_".
std::string SafeForName(std::string_view text)
{
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool unsafe = u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        out += unsafe ? '_' : c;
    }
    return out;
}

} // namespace

bool PrefixHasFields(std::string_view prefix)
{
    // A lone "{" is enough for true; ExpandPrefix then leaves a brace that is never closed as
    // plain text.
    return prefix.find('{') != std::string_view::npos;
}

std::string UnknownPrefixField(std::string_view prefix)
{
    // Returns the first unknown field with its braces: "{date}_{foo}" gives "{foo}", and "{}" is
    // unknown too. An unclosed "{" ends the search and counts as ordinary text.
    for (std::size_t open = prefix.find('{'); open != std::string_view::npos; open = prefix.find('{', open + 1)) {
        const std::size_t close = prefix.find('}', open);
        if (close == std::string_view::npos) break;
        const std::string_view name = prefix.substr(open + 1, close - open - 1);
        if (std::find(std::begin(kFieldNames), std::end(kFieldNames), name) == std::end(kFieldNames))
            return std::string(prefix.substr(open, close - open + 1));
        open = close;
    }
    return {};
}

// Collects the values for the prefix fields. The capture time in the metadata wins; without a
// usable one the file's modification time in local time is taken, and if that fails too, date and
// time stay empty.
RenameFields RenameFieldsOf(const fs::path& image)
{
    RenameFields f;
    if (image.empty()) return f;
    f.name = ReplaceExtension(image.filename().string(), "");
    const PhotoSummary summary = SummarisePhoto(ReadPhotoMetadata(image));
    // Camera text comes from inside the file and may hold any character; a "/" left in it would
    // turn part of the new name into a folder.
    f.camera = SafeForName(summary.camera);
    // EXIF writes "2027:01:04 15:30:12".
    const std::string& taken = summary.dateTaken;
    // The length test comes first because substr throws when its start lies past the end. A year
    // of "0000" counts as no date.
    if (taken.size() >= 19 && AllDigits(taken.substr(0, 4)) && AllDigits(taken.substr(5, 2)) &&
        AllDigits(taken.substr(8, 2)) && AllDigits(taken.substr(11, 2)) && AllDigits(taken.substr(14, 2)) &&
        AllDigits(taken.substr(17, 2)) && taken.substr(0, 4) != "0000") {
        f.date = taken.substr(0, 4) + "-" + taken.substr(5, 2) + "-" + taken.substr(8, 2);
        f.time = taken.substr(11, 2) + taken.substr(14, 2) + taken.substr(17, 2);
        return f;
    }
    struct stat st {};
    std::tm tm{};
    if (::stat(image.c_str(), &st) != 0 || !::localtime_r(&st.st_mtime, &tm)) return f;
    char date[40], time[40]; // room for any int the compiler cannot rule out
    // The clamped year keeps the date at ten characters, and a leap second is written as 59.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", std::clamp(tm.tm_year + 1900, 0, 9999), tm.tm_mon + 1,
                  tm.tm_mday);
    std::snprintf(time, sizeof time, "%02d%02d%02d", tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59));
    f.date = date;
    f.time = time;
    return f;
}

// Replaces known fields and copies everything else one character at a time, so in "{x{date}" the
// first brace and the x stay and {date} is still expanded.
std::string ExpandPrefix(std::string_view prefix, const RenameFields& fields)
{
    std::string out;
    bool fromField = false; // whether the text so far came from fields alone
    for (std::size_t i = 0; i < prefix.size();) {
        const std::size_t close = prefix[i] == '{' ? prefix.find('}', i) : std::string_view::npos;
        if (close != std::string_view::npos) {
            const std::string_view name = prefix.substr(i + 1, close - i - 1);
            const std::string* value = name == "date"     ? &fields.date
                                       : name == "time"   ? &fields.time
                                       : name == "name"   ? &fields.name
                                       : name == "camera" ? &fields.camera
                                                          : nullptr;
            if (value) {
                // Set even when the value is empty: with no camera, "{camera}.x" would otherwise
                // begin with a dot.
                if (out.empty()) fromField = true;
                out += *value;
                i = close + 1;
                continue;
            }
        }
        out += prefix[i++];
    }
    // RenameRuleRefusal sees only the typed prefix, so a dot that appears through a field is
    // caught here: "{name}" for ".hidden.jpg" gives "_hidden".
    if (fromField && out.starts_with('.')) out[0] = '_';
    return out;
}

std::string SerialBaseNameFor(std::string_view prefix, const fs::path& image, int digits, long long number)
{
    // A prefix without "{" skips reading the photo's metadata, which would otherwise happen for
    // each image.
    if (!PrefixHasFields(prefix)) return SerialBaseName(prefix, digits, number);
    return SerialBaseName(ExpandPrefix(prefix, RenameFieldsOf(image)), digits, number);
}

std::string RenamePreview(const RenameRuleValues& rule, const fs::path& firstImage)
{
    return SerialBaseNameFor(rule.prefix, firstImage, rule.digitItem + 1, LeadingNumber(rule.startText)) +
           ExtensionOf(firstImage);
}

std::vector<std::string> RenamePreviews(const RenameRuleValues& rule, const std::vector<fs::path>& images,
                                        std::size_t count)
{
    std::vector<std::string> names;
    const long long start = LeadingNumber(rule.startText);
    // digitItem is a zero-based choice, so 0 to 3 stand for 1 to 4 digits. RunSerialRename
    // computes digits and start the same way; the previews are right only while both agree.
    const int digits = std::clamp(rule.digitItem, 0, 3) + 1;
    // The sum is made in long long, so a start of 2147483647 is followed by 2147483648 instead of
    // overflowing.
    for (std::size_t i = 0; i < images.size() && i < count; ++i)
        names.push_back(SerialBaseNameFor(rule.prefix, images[i], digits, start + static_cast<long long>(i)) +
                        ExtensionOf(images[i]));
    return names;
}

namespace {

// The thumbnail follows its image within its own folder, never over another file.
bool MoveThumbnail(const fs::path& thumbnail, const std::string& base)
{
    if (thumbnail.empty()) return false;
    const fs::path target = thumbnail.parent_path() / (base + std::string(kThumbnailExtension));
    // Reached when the image changes folder but keeps its base name; asking for the rename would
    // be refused, since the target is the thumbnail itself.
    if (target == thumbnail) return true;
    return RenameNoReplace(thumbnail, target) == FileOpResult::Done;
}

RenameOutcome RenameTo(const RenameItem& item, const fs::path& folder, const std::string& base)
{
    RenameOutcome o;
    o.image = item.image;
    o.newImage = (folder.empty() ? item.image.parent_path() : folder) / (base + ExtensionOf(item.image));
    // An unchanged name counts as done; RenameNoReplace would find the image itself at the target
    // and report it as taken.
    if (o.newImage == item.image) {
        o.result = FileOpResult::Done;
        o.thumbnailFollowed = true;
        return o;
    }
    o.result = RenameNoReplace(item.image, o.newImage);
    // The thumbnail moves only after its image did, and its failure does not undo the image's
    // rename; it shows only in thumbnailFollowed.
    if (o.result == FileOpResult::Done) o.thumbnailFollowed = MoveThumbnail(item.thumbnail, base);
    return o;
}

} // namespace

std::vector<RenameOutcome> RunSerialRename(const std::vector<RenameItem>& items, const fs::path& folder,
                                           const RenameRuleValues& rule)
{
    std::vector<RenameOutcome> outcomes;
    // A refused rule gives an empty list and touches no file.
    if (!RenameRuleRefusal(rule).empty()) return outcomes;
    const long long start = LeadingNumber(rule.startText);
    const int digits = std::clamp(rule.digitItem, 0, 3) + 1;
    // The number follows the item's position, so a failed item leaves a gap: with start 5 and the
    // second of three failing, 5 and 7 are used.
    for (std::size_t i = 0; i < items.size(); ++i)
        outcomes.push_back(
            RenameTo(items[i], folder,
                     SerialBaseNameFor(rule.prefix, items[i].image, digits, start + static_cast<long long>(i))));
    return outcomes;
}

RenameOutcome RenameOneImage(const RenameItem& item, const fs::path& folder, std::string_view typedName)
{
    if (!TypedNameRefusal(typedName).empty()) {
        RenameOutcome o;
        o.image = item.image;
        return o;
    }
    // The typed extension is dropped and RenameTo puts the image's own back: "cat.png" typed for a
    // .jpg file gives "cat.jpg".
    const std::string base = ReplaceExtension(typedName, "");
    // Checked again because dropping the extension can leave a refused name: "..jpg" passes the
    // first test but becomes ".".
    if (!TypedNameRefusal(base).empty()) {
        RenameOutcome o;
        o.image = item.image;
        return o;
    }
    return RenameTo(item, folder, base);
}
