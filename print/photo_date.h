#pragma once
// The day a photo was taken, from its EXIF DateTimeOriginal ("YYYY:MM:DD HH:MM:SS"), for the print
// window's and the date stamp's date; and the setting that lets them use it instead of today.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CalendarDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const CalendarDate&) const = default;
};

// DateTimeOriginal of a TIFF-structured EXIF block as a real calendar date within 1900..9999;
// nothing when the tag is missing, unreadable, blank ("    :  :  ") or not a date.
std::optional<CalendarDate> ExifShootingDate(const std::vector<std::uint8_t>& exif);

// ShootingDateFromExif in the settings key: 1 (the default) takes the photo's date when it has one.
bool UseExifShootingDate();
void SetUseExifShootingDate(bool use);

// The print window's date text ("2027.01.04", as TOstrel_Date writes it): the photo's shooting
// date when useExif and its EXIF has one, else today's.
std::string PrintDateText(const std::vector<std::uint8_t>& exif, bool useExif);
