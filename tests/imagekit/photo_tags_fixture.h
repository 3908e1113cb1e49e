#pragma once
// Photos tagged by libexiv2 as a camera and a cataloguing program would tag them, for the tests
// of the photo information (the kit's reader, the panel and the browser).

#include <filesystem>
#include <string>
#include <vector>

// Every field the panel lists; an empty text is not written. Rationals as libexiv2 reads them.
struct PhotoTags {
    std::string make = "Canon", model = "Canon EOS R5", lens = "RF24-105mm F4 L IS USM";
    std::string exposure = "1/250", fNumber = "28/10", focalLength = "50/1", iso = "400";
    std::string dateTaken = "2024:01:31 10:20:30";
    // 33° 51' 24.12" S, 151° 12' 54.36" E: -33.8567, 151.2151; 58.5 m above the sea.
    std::string latitude = "33/1 51/1 2412/100", latitudeRef = "S";
    std::string longitude = "151/1 12/1 5436/100", longitudeRef = "E";
    std::string altitude = "117/2", altitudeRef = "0";
    std::string title = "Opera House";
    std::vector<std::string> xmpKeywords = {"harbour", "sydney"}, iptcKeywords = {"sydney", "night"};
    std::string rating = "4";
};

// Writes the tags into an existing picture file (JPEG, PNG, TIFF, WebP).
void TagPhoto(const std::filesystem::path& file, const PhotoTags& tags);
// A 24 x 16 JPEG of the kit's encoder at quality, tagged.
void WriteTaggedJpeg(const std::filesystem::path& file, const PhotoTags& tags, int quality = 85);
// Breaks the EXIF block of a JPEG in place: its first directory is said to lie past its end.
void BreakExifBlock(const std::filesystem::path& file);
