#pragma once
// Saving that never destroys the file it replaces, for every writer of the program's files.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kit {

// What a save does when the name it writes is a symbolic link.
enum class LinkAtTarget {
    // The new file takes the link's place; the file the link points to is never opened. For
    // every file we generate under a name of our own choosing (batch results, scans, thumbnails):
    // a link planted there must not lead the write outside the folder.
    Replace,
    // The file the link points to is replaced and the link stays: the editor's save over the
    // file the user opened through their own link. A dangling link is refused.
    Follow,
};

// Writes bytes to a new temporary file in file's folder, flushes it to disk, then renames it over
// file (keeping an existing file's mode). Never follows a symlink placed at the temporary name.
// On any failure the temporary file is removed, the target is left as it was, and false returned.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         LinkAtTarget links = LinkAtTarget::Replace);

// Makes a new folder, readable by its owner only, named prefix and six random characters, in
// parent (the system's temporary folder when empty). Returns its path, or an empty one on failure.
std::filesystem::path MakeTemporaryFolder(std::string_view prefix, const std::filesystem::path& parent = {});

} // namespace kit
