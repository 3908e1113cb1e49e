#pragma once
// Small file helpers of the shell.

#include <cstdint>
#include <string>
#include <string_view>

// True for .BMP .JPG .JPEG .TIF .TIFF (any case) or an extension of extraList ("png, PCX": entries
// trimmed, any case, a leading "." optional, empty entries ignored). No extension: false.
bool IsOpenableExtension(std::string_view extraList, std::string_view fileName);
// Size in bytes of a regular file; -1 when missing, not a regular file, or unreadable. Never opens
// the file, so a FIFO named like a picture cannot block.
std::int64_t FileSizeOf(const std::string& fileName);
// Deletes every regular file (not folders, not symlinks) matching the wildcard of the last path
// component ("/dir/*.sam"; fnmatch rules, case-sensitive; no "/": the working folder). Returns how
// many were deleted.
int DeleteMatchingFiles(const std::string& wildcardPath);
