#pragma once
// The serial renaming rule (a common part followed by a running number) and the renames of the
// browser: none ever replaces an existing file, and each image's thumbnail follows it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/translate_noop.h"
#include "browser/file_ops.h"

struct RenameRuleValues {
    std::string prefix = "ImageFile"; // the common part
    int digitItem = 2;                // 0..3: at least 1..4 digits
    std::string startText = "1";      // the start number as typed
};

// The number at the start of a text as C's atoi reads it (spaces, a sign, digits; none gives 0),
// saturating at the int range.
int LeadingNumber(std::string_view text);

// prefix followed by number written with at least digits digits, zero-padded ("%s%3.3d").
std::string SerialBaseName(std::string_view prefix, int digits, long long number);

// The extension of a file name with its dot ("a.JPG" gives ".JPG"); empty when there is none.
std::string ExtensionOf(const std::filesystem::path& file);
// name with its extension replaced by extension ("a.txt", ".jpg" gives "a.jpg"; "a" gives "a.jpg").
std::string ReplaceExtension(std::string_view name, std::string_view extension);

// The fields a common part may hold, each written in braces: {date} the shooting date (else the
// file's time) as 2027-01-04, {time} as 153012, {name} the old name without its extension,
// {camera} the camera's make and model with characters unsafe in names as "_". Empty texts when
// the file gives none.
struct RenameFields {
    std::string date, time, name, camera;
};
// True when prefix holds "{"; a common part without fields is used as it is, no file read.
bool PrefixHasFields(std::string_view prefix);
// The fields of one image (its photo metadata read when it has any).
RenameFields RenameFieldsOf(const std::filesystem::path& image);
// prefix with each field replaced; a "{" without its "}" stays as typed. A leading "." the fields
// bring is written "_", so that no name becomes a hidden file.
std::string ExpandPrefix(std::string_view prefix, const RenameFields& fields);
// The first field in prefix that is not one of the four ("{size}"); empty when there is none.
std::string UnknownPrefixField(std::string_view prefix);
// The base name the rule gives to image at number: the common part, its fields filled from image.
std::string SerialBaseNameFor(std::string_view prefix, const std::filesystem::path& image, int digits,
                              long long number);

// Why the rule cannot be used (a common part holding "/" or a NUL, starting with "." so that
// the names would be hidden files, or holding an unknown field); empty when it can.
std::string RenameRuleRefusal(const RenameRuleValues& rule);
// The refusal of an unknown field, the field in place of %1.
inline constexpr const char* kUnknownFieldRefusal =
    QT_TRANSLATE_NOOP("TRenameRule", "共通部分の「%1」は使えません（使えるのは {date} {time} {name} {camera} です）");
// The first new name the rule gives to an image (shown as a preview in the dialog).
std::string RenamePreview(const RenameRuleValues& rule, const std::filesystem::path& firstImage);
// The new names of the first `count` images, in order.
std::vector<std::string> RenamePreviews(const RenameRuleValues& rule, const std::vector<std::filesystem::path>& images,
                                        std::size_t count);

struct RenameItem {
    std::filesystem::path image;
    std::filesystem::path thumbnail;
};

struct RenameOutcome {
    std::filesystem::path image;    // as it was
    std::filesystem::path newImage; // the name it was to get
    FileOpResult result = FileOpResult::Failed;
    bool thumbnailFollowed = false;
};

// Renames each image to the rule's base name for its position plus its own extension in folder,
// and then its thumbnail, in its own folder, to that base name plus ".sam". A taken name is
// skipped (result Exists) and reported; every file keeps either its old or its new name.
// An empty folder renames each image within its own folder.
std::vector<RenameOutcome> RunSerialRename(const std::vector<RenameItem>& items, const std::filesystem::path& folder,
                                           const RenameRuleValues& rule);

// One image renamed to a typed name (its extension replaced by the image's own) in folder; the
// thumbnail follows only when the image was renamed. A refused typed name changes nothing.
RenameOutcome RenameOneImage(const RenameItem& item, const std::filesystem::path& folder, std::string_view typedName);
