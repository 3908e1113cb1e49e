#pragma once
// Which files of a folder the browser lists, and in which order.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kMaxListedImages = 2048;

struct ListedImage {
    std::filesystem::path path; // full path
    std::int64_t modified = 0;  // seconds since the epoch
};

// A file name the browser lists: not ".sam" (any case), and a standard picture extension or one
// of the comma-separated extra extensions (trimmed, any case).
bool IsListedImageName(std::string_view enableFile, std::string_view fileName);

// The listed images of folder that are regular files (symlinks followed), the first limit in the
// order the file system gives them. Not sorted.
std::vector<ListedImage> ListFolderImages(const std::filesystem::path& folder, std::string_view enableFile,
                                          std::size_t limit = kMaxListedImages);

// ASCII letters upper-cased, every other byte as it is.
std::string UpperAscii(std::string_view text);

// Ascending by full path upper-cased, byte by byte; equal keys keep their order.
void SortListedImages(std::vector<ListedImage>& images);
