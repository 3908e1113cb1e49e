#pragma once
// The per-folder thumbnail archive "SorvaneBrowse.MXA", little-endian, fields without gaps:
//   int32 entry count, then per entry: the name and one zero byte, the date "yyyy/mm/dd" (10
//   bytes), the time "hh:nn:ss" (8 bytes, local time), uint32 size, size bytes of data.
// The writer packs the ".sam" files of a folder (a modification time still to come is stored as
// now); the reader unpacks into a folder and gives each
// file its stored time. Archives come from anywhere: the reader never joins an unsafe name to a
// path, never sizes a buffer by a stored size, and leaves no entry behind that is cut short,
// empty or a placeholder (its stored time would make it look fresh for ever).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr char kArchiveName[] = "SorvaneBrowse.MXA";
inline constexpr int kArchiveMaxEntries = 10000;
inline constexpr int kArchiveMaxNameBytes = 1023;
inline constexpr std::uint32_t kArchiveMaxEntryBytes = 1u << 20;

// Reader results.
inline constexpr int kArchiveOk = 0;
inline constexpr int kArchiveCannotOpen = 1;
inline constexpr int kArchiveBadCount = -2; // a negative entry count, or one over 10000
inline constexpr int kArchiveBadName = -3;
inline constexpr int kArchiveBadDate = -4;
inline constexpr int kArchiveBadTime = -5;
inline constexpr int kArchiveBadSize = -6;
inline constexpr int kArchiveDataShort = -7;    // an entry's data ends before its size
inline constexpr int kArchiveTrailingData = -8; // bytes follow the last entry

// 0 when written, 1 when the archive cannot be written (errno says why). Packs every regular
// "*.sam" file of sourceFolder in the order the folder lists them (at most 10000; files over 1 MiB or with names
// over 1023 bytes are left out); a file that cannot be read is stored as size spaces. The archive
// is written to a temporary file and renamed into place.
int WriteThumbnailArchive(const std::filesystem::path& archive, const std::filesystem::path& sourceFolder);

enum class ArchiveEntryFate {
    Written,     // unpacked into the destination
    Listed,      // listing only: extracting would write it
    Replaced,    // a later entry of the same name takes its place
    UnsafeName,  // absolute, "/" or "\" inside, "." or "..", or not ending in ".sam"
    TooLarge,    // over 1 MiB
    Empty,       // size 0
    Placeholder, // only spaces: the writer could not read the thumbnail
    Exists,      // the name was taken and replacing was not allowed
    NotWritten,  // the file could not be created
    CutShort,    // the archive ends inside the data
};

struct ArchiveEntry {
    std::string name; // bytes as stored
    std::string date, time;
    std::uint32_t size = 0;
    ArchiveEntryFate fate = ArchiveEntryFate::Listed;
};

// Unpacks into destination (empty: list only) and returns one of the results above. Entries
// unpacked before a failure stay. replaceExisting lets an entry replace a file of the same name
// (the program's own cache folder); otherwise taken names are skipped, but of two entries of one
// name the later always wins. A stored time still to come is given as now. entries, when given,
// receives every entry read, with what became of it. Listing reads only the headers and as much
// of each entry as tells a placeholder, and judges entries by the same rules as unpacking.
int ReadThumbnailArchive(const std::filesystem::path& archive, const std::filesystem::path& destination,
                         bool replaceExisting, std::vector<ArchiveEntry>* entries = nullptr);

// The same over bytes in memory (the fuzz target and the tests use it).
int ReadThumbnailArchiveBytes(const std::uint8_t* data, std::size_t size, const std::filesystem::path& destination,
                              bool replaceExisting, std::vector<ArchiveEntry>* entries = nullptr);

// What the header alone says of an entry: UnsafeName, Empty, TooLarge, or Listed when it may be
// unpacked (unless its data is a placeholder or cut short).
ArchiveEntryFate ArchiveEntryFateOf(const std::string& name, std::uint32_t size);

// True for an entry name that may become a file of the destination folder.
bool IsSafeArchiveName(const std::string& name);
