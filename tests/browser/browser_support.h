#pragma once
// Helpers of the browser tests: pictures written as files, file times, and a scope in which even
// the superuser meets file permissions (so that read-only folders can be tested as root).

#include <ctime>
#include <filesystem>
#include <string>

#include "imagekit/ImageBlock.h"

// Writes a 24-bit JPEG of the given size with a simple pattern.
void WriteJpegPicture(const std::filesystem::path& file, int width, int height, int quality = 75);
// Sets a file's modification (and access) time.
void SetModified(const std::filesystem::path& file, std::time_t when);
std::time_t ModifiedOf(const std::filesystem::path& file);
// Local time as seconds since the epoch.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second);
// Counts the files of a folder (not recursing).
int FileCount(const std::filesystem::path& folder);

// While alive, this thread (and the threads it starts) lacks CAP_DAC_OVERRIDE and friends.
class PermissionsApply {
public:
    PermissionsApply();
    ~PermissionsApply();
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

private:
    unsigned saved_[2] = {0, 0};
    bool changed_ = false;
};

// A 16 x 12 TIFF whose XMP packet (about 100 KB) no JPEG segment can hold: a JPEG made from it is
// written without its metadata.
bool WriteTiffWithOversizedXmp(const std::filesystem::path& file);
