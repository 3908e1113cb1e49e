/*
 * Picks the pictures a folder shows and keeps the hidden record that tells a catalogue's own
 * output from photos. A listing loads that record once, filters the directory entries by name,
 * file type and record, and returns them unsorted for SortListedImages. Recording reads the old
 * entries, keeps those that still match, adds new stamps and replaces the whole file. Reader and
 * writer share one line format, "size seconds.nanoseconds name", so a change to one needs the same
 * change in the other.
 */
#include "browser/folder_listing.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#include "services/file_helpers.h"
#include "browser/file_ops.h"
#include "browser/thumbnail_store.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecordHeader = "kumirona catalogue pictures 1";
constexpr std::uintmax_t kRecordMaxBytes = 4u << 20;

CataloguePictureStamp StampOf(const struct stat& st)
{
    return {static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// Names are kept as text on one line each: every byte that is not printable ASCII, and "%", as %XX.
std::string EncodeName(std::string_view name)
{
    // Space must be escaped because it separates the fields, and "%" because it starts an escape:
    // "a b%.jpg" becomes "a%20b%25.jpg".
    return PercentEncode(name, [](unsigned char c) { return c > 0x20 && c < 0x7F && c != '%'; });
}

bool DecodeName(std::string_view text, std::string& name)
{
    // Lower-case hex digits are refused, so the encoder has to write upper case.
    const auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    name.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            name += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        name += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // Checked after decoding, so an escaped "%2F" or "%00" is refused as well; a record can only
    // name a file directly inside its folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

CatalogueRecord ReadCatalogueRecord(const fs::path& folder)
{
    CatalogueRecord record;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(folder / kCatalogueRecordName, kRecordMaxBytes, bytes)) return record;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string line(text.substr(at, end - at));
        at = end + 1;
        if (first) {
            // Another first line means another format, so nothing of the file is used; a bad line
            // further down costs only its own entry.
            if (line != kRecordHeader) return {};
            first = false;
            continue;
        }
        long long size = 0, seconds = 0, nanoseconds = 0;
        int used = 0;
        // %n is not counted in the result, hence 3, and used stays 0 when the scan stops before
        // it. For "1024 1700000000.000000005 a.jpg" used is 26, where the name starts, and
        // nanoseconds is 5.
        if (std::sscanf(line.c_str(), "%lld %lld.%lld %n", &size, &seconds, &nanoseconds, &used) != 3 || used <= 0)
            continue;
        std::string name;
        if (!DecodeName(std::string_view(line).substr(static_cast<std::size_t>(used)), name)) continue;
        record[name] = {size, seconds, nanoseconds};
    }
    return record;
}

bool IsRecordedCataloguePicture(const CatalogueRecord& record, const fs::path& file)
{
    if (record.empty()) return false;
    const auto it = record.find(file.filename().string());
    if (it == record.end()) return false;
    struct stat st {};
    // lstat, not stat: a symlink now standing at the name is not the picture that was recorded.
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && StampOf(st) == it->second;
}

bool RecordCataloguePictures(const fs::path& folder, const std::vector<fs::path>& pictures)
{
    CatalogueRecord record;
    // Old entries are tested one at a time against the disk, before the new stamps, which
    // overwrite an entry of the same name.
    for (const auto& [name, stamp] : ReadCatalogueRecord(folder))
        if (IsRecordedCataloguePicture({{name, stamp}}, folder / name)) record[name] = stamp;
    for (const fs::path& p : pictures) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) record[p.filename().string()] = StampOf(st);
    }
    std::error_code ec;
    // With nothing to record, no file is created; an existing one is still rewritten, down to its
    // header, so that stale entries go.
    if (record.empty() && !fs::exists(fs::symlink_status(folder / kCatalogueRecordName, ec))) return true;
    std::string text(kRecordHeader);
    text += '\n';
    for (const auto& [name, stamp] : record) {
        char numbers[80];
        std::snprintf(numbers, sizeof numbers, "%lld %lld.%09lld ", static_cast<long long>(stamp.size),
                      static_cast<long long>(stamp.seconds), static_cast<long long>(stamp.nanoseconds));
        text += numbers;
        text += EncodeName(name);
        text += '\n';
    }
    return WriteGeneratedFile(folder / kCatalogueRecordName,
                              {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, false);
}

bool IsListedImageName(std::string_view enableFile, std::string_view fileName)
{
    // Tested first, so listing the thumbnail extension in enableFile does not bring thumbnails
    // into the view.
    if (HasThumbnailExtension(fileName)) return false;
    return IsOpenableExtension(enableFile, fileName);
}

std::vector<ListedImage> ListFolderImages(const fs::path& folder, std::string_view enableFile, std::size_t limit)
{
    std::vector<ListedImage> images;
    const CatalogueRecord catalogue = ReadCatalogueRecord(folder);
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the loop
    // with the images found so far; neither throws.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (images.size() >= limit) break;
        const std::string name = it->path().filename().string();
        if (!IsListedImageName(enableFile, name)) continue;
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (IsRecordedCataloguePicture(catalogue, it->path())) continue;
        images.push_back({it->path(), st.st_mtim.tv_sec});
    }
    return images;
}

std::string UpperAscii(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

void SortListedImages(std::vector<ListedImage>& images)
{
    std::vector<std::pair<std::string, ListedImage>> keyed;
    keyed.reserve(images.size());
    // The key is built once per image, and before the move: std::move is only a cast, and the path
    // leaves i inside emplace_back.
    for (ListedImage& i : images) keyed.emplace_back(UpperAscii(i.path.string()), std::move(i));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return static_cast<std::string_view>(a.first).compare(b.first) < 0; // bytes, as char may be signed
    });
    images.clear();
    for (auto& k : keyed) images.push_back(std::move(k.second));
}
