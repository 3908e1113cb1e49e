/*
 * Selects a folder's pictures by name and file type, then orders them in a separate step.
 * ListFolderImages applies IsListedImageName to each entry it visits and returns file-system
 * order; SortListedImages must be called for a stable, case-blind order.
 */
#include "browser/folder_listing.h"

#include <algorithm>
#include <sys/stat.h>

#include "app/file_helpers.h"
#include "browser/thumbnail_store.h"

namespace fs = std::filesystem;

bool IsListedImageName(std::string_view enableFile, std::string_view fileName)
{
    if (HasThumbnailExtension(fileName)) return false;
    return IsOpenableExtension(enableFile, fileName);
}

std::vector<ListedImage> ListFolderImages(const fs::path& folder, std::string_view enableFile, std::size_t limit)
{
    std::vector<ListedImage> images;
    std::error_code ec;
    // A read error ends the loop, and the images found so far are still returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (images.size() >= limit) break;
        const std::string name = it->path().filename().string();
        // The name test comes first because it spares a stat call for files that are not listed.
        if (!IsListedImageName(enableFile, name)) continue;
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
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
    // Keys are built once per image rather than in every comparison. Since letters become
    // capitals, "_" (0x5F) sorts after them: "ab.jpg" comes before "a_.jpg".
    for (ListedImage& i : images) keyed.emplace_back(UpperAscii(i.path.string()), std::move(i));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return static_cast<std::string_view>(a.first).compare(b.first) < 0; // bytes, as char may be signed
    });
    images.clear();
    for (auto& k : keyed) images.push_back(std::move(k.second));
}
