#pragma once
// Which files of a folder the browser lists, and in which order.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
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

// The pictures a catalogue wrote into a folder are named in a hidden record beside its page, with
// the size and modification time each had when written: they are the catalogue's, not photos,
// for as long as they are unchanged, and neither the browser nor the next catalogue lists them.
// Only such a record makes a file a catalogue picture; its name alone never does.
inline constexpr char kCatalogueRecordName[] = ".kumirona-catalogue";

struct CataloguePictureStamp {
    std::int64_t size = 0;
    std::int64_t seconds = 0, nanoseconds = 0; // modification time
    bool operator==(const CataloguePictureStamp&) const = default;
};
using CatalogueRecord = std::map<std::string, CataloguePictureStamp>; // by file name

// The record of folder (empty when there is none or it is damaged).
CatalogueRecord ReadCatalogueRecord(const std::filesystem::path& folder);
// True when file (a name of the record's folder) is still the picture the record names.
bool IsRecordedCataloguePicture(const CatalogueRecord& record, const std::filesystem::path& file);
// Adds pictures (files of folder) to its record as they are now, and drops the entries whose
// files are gone or changed. False when the record could not be written.
bool RecordCataloguePictures(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& pictures);

// The listed images of folder that are regular files (symlinks followed), the first limit in the
// order the file system gives them, without the pictures of a catalogue recorded there. Not
// sorted.
std::vector<ListedImage> ListFolderImages(const std::filesystem::path& folder, std::string_view enableFile,
                                          std::size_t limit = kMaxListedImages);

// ASCII letters upper-cased, every other byte as it is.
std::string UpperAscii(std::string_view text);

// Ascending by full path upper-cased, byte by byte; equal keys keep their order.
void SortListedImages(std::vector<ListedImage>& images);
