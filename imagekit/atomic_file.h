#pragma once
// Saving that never destroys the file it replaces, for every writer of the program's files.

#include <cstdint>
#include <filesystem>
#include <span>

namespace kit {

// Writes bytes to a new temporary file in file's folder, flushes it to disk, then renames it over
// file (keeping an existing file's mode). Never follows a symlink placed at the temporary name.
// On any failure the temporary file is removed, the target is left as it was, and false returned.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

} // namespace kit
