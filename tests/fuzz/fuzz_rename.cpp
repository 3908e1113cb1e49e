// Fuzz target: the rename rules. The input is split at NUL bytes into a typed name, a common part,
// a start number text and field values. Checked:
//  - LeadingNumber against a reference atoi that saturates at the int range;
//  - a common part the rule accepts, filled with any field values a photo can give, never makes a
//    name holding "/" or NUL, nor one starting with "." (a hidden file);
//  - in a private folder holding one photo and its thumbnail, renaming by the typed name and by the
//    rule leaves exactly those two files, in that folder, under their old or their new names, and
//    the thumbnail follows the photo.

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "browser/rename_rule.h"
#include "imagekit/atomic_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace fs = std::filesystem;

namespace {

using fuzz::Require;

const fs::path& Sandbox()
{
    // Never destroyed: the exit handler below runs after the static objects are gone.
    static const fs::path& sandbox = *new fs::path([] {
        fs::path made = kit::MakeTemporaryFolder("kumirona-fuzz-rename-");
        if (made.empty()) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Sandbox(), ec);
        });
        return made;
    }());
    return sandbox;
}

int ReferenceLeadingNumber(std::string_view t)
{
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    while (i < t.size() && t[i] == '0') ++i;
    std::string digits;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) digits += t[i];
    if (digits.size() > 10) return negative ? INT_MIN : INT_MAX;
    const long long v = digits.empty() ? 0 : std::stoll(digits);
    if (negative) return v > 2147483648LL ? INT_MIN : static_cast<int>(-v);
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// What a photo's fields can hold: a file name part, a camera name made safe, digits.
RenameFields FieldsFrom(const std::vector<std::string>& parts)
{
    auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    RenameFields f;
    f.name = part(3);
    std::erase(f.name, '/');
    f.camera = part(4);
    for (char& c : f.camera)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    f.date = part(5).empty() ? "" : "2027-01-04";
    f.time = part(5).size() > 1 ? "153012" : "";
    return f;
}

std::vector<fs::path> Files(const fs::path& root)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        files.push_back(it->path());
    return files;
}

void MakeFile(const fs::path& file, std::string_view text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// After a rename: the folder holds the photo and the thumbnail and nothing else, nowhere else.
void CheckFolder(const fs::path& root, const fs::path& dir, const RenameOutcome& o)
{
    const std::vector<fs::path> files = Files(root);
    Require(files.size() == 3, "a rename made or lost a file"); // the folder, the photo, the thumbnail
    int photos = 0, thumbs = 0;
    for (const fs::path& p : files) {
        if (p == dir) continue;
        Require(p.parent_path() == dir, "a file outside the photo's folder");
        const std::string c = Contents(p);
        photos += c == "photo";
        thumbs += c == "thumb";
    }
    Require(photos == 1 && thumbs == 1, "the photo or its thumbnail was lost or replaced");
    const fs::path photo = o.result == FileOpResult::Done ? o.newImage : o.image;
    Require(photo.parent_path() == dir && Contents(photo) == "photo", "the photo is not where the rename says");
    if (o.result == FileOpResult::Done && o.newImage != o.image && o.thumbnailFollowed)
        Require(Contents(dir / (ReplaceExtension(photo.filename().string(), "") + ".sam")) == "thumb",
                "the thumbnail is not where the rename says");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= text.size() && parts.size() < 6;) {
        std::size_t end = parts.size() == 5 ? text.size() : text.find('\0', at);
        if (end == std::string_view::npos) end = text.size();
        parts.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    parts.resize(6);
    for (const std::string& p : parts) Require(LeadingNumber(p) == ReferenceLeadingNumber(p), "LeadingNumber misread");

    RenameRuleValues rule;
    rule.prefix = parts[1];
    rule.startText = parts[2];
    rule.digitItem = size ? data[0] % 4 : 0;
    const RenameFields fields = FieldsFrom(parts);
    if (RenameRuleRefusal(rule).empty()) {
        const std::string base =
            SerialBaseName(ExpandPrefix(rule.prefix, fields), rule.digitItem + 1, LeadingNumber(rule.startText));
        Require(base.find('/') == std::string::npos && base.find('\0') == std::string::npos,
                "an accepted rule makes a name with / or NUL");
        Require(!base.starts_with('.'), "an accepted rule makes a hidden file's name");
    }

    const fs::path root = Sandbox() / "root";
    const fs::path dir = root / "photos";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(dir);
    const fs::path photo = dir / "IMG_0001.jpg", thumb = dir / "IMG_0001.sam";
    MakeFile(photo, "photo");
    MakeFile(thumb, "thumb");
    RenameOutcome typed = RenameOneImage({photo, thumb}, {}, parts[0]);
    CheckFolder(root, dir, typed);

    // The rule from wherever the typed rename left the files; no field reads a real photo here
    // ({date} and {time} come from the file's time), so only names without fields are compared.
    const fs::path now = typed.result == FileOpResult::Done ? typed.newImage : photo;
    const fs::path nowThumb = typed.result == FileOpResult::Done && typed.thumbnailFollowed
                                  ? dir / (ReplaceExtension(now.filename().string(), "") + ".sam")
                                  : thumb;
    const std::vector<RenameOutcome> serial = RunSerialRename({{now, nowThumb}}, {}, rule);
    Require(serial.size() == (RenameRuleRefusal(rule).empty() ? 1u : 0u), "the rule renamed another count of photos");
    if (!serial.empty()) CheckFolder(root, dir, serial[0]);
    return 0;
}
