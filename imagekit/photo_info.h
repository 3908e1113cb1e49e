#pragma once
// What the information panel and the browser list for one picture: its file (name, folder, size
// on disk, format, a JPEG's quality estimated from its quantisation tables), its pixels (size and
// depth), its colour profile, and the shooting information of its EXIF, IPTC and XMP blocks.
// A missing, unreadable or damaged part leaves its fields empty: nothing here fails or throws.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "imagekit/photo_metadata.h"

struct GpsPosition {
    double latitude = 0;            // degrees, negative south of the equator
    double longitude = 0;           // degrees, negative west of Greenwich
    std::optional<double> altitude; // metres, negative below sea level
};

struct PhotoInfo {
    std::string fileName, folder; // the folder without a trailing "/"
    std::optional<std::uint64_t> fileSize;
    std::string format;  // as ImgKitFileType names it ("JPEG", "PNG")
    int jpegQuality = 0; // 1..100, 0 when not a JPEG or no tables were found
    int width = 0, height = 0, bitDepth = 0;
    std::string profile; // the colour profile's description
    std::string camera, lens;
    std::string exposureTime, aperture, iso, focalLength; // as shown: "1/250 秒", "f/2.8", "400", "50 mm"
    std::string dateTaken;                                // "2024-01-31 10:20:30"
    std::optional<GpsPosition> gps;
    std::string title;
    std::vector<std::string> keywords;
    std::optional<int> rating; // -1 (rejected) .. 5
};

// The file's own facts: name, folder, size on disk, format and quality, and the pixel size and
// depth its header gives. Regular files only; a file the kit cannot read keeps its name, folder
// and size.
PhotoInfo ReadFileFacts(const std::filesystem::path& file);
// Adds the profile and the shooting information of a metadata block (an open picture's, or one
// read from a file). An EXIF block that fails the structure check is left out.
void AddMetadataFacts(PhotoInfo& info, const PhotoMetadata& meta);
// Both, for a file on disk (the browser's selection).
PhotoInfo ReadPhotoInfo(const std::filesystem::path& file);

// The quality libjpeg's scaling of its standard tables comes nearest to, from the quantisation
// tables of an encoded JPEG (the luminance table, and the chrominance one when there is one);
// 0 when the bytes are no JPEG or hold no table before the first scan.
int EstimateJpegQuality(const std::uint8_t* data, std::size_t size);

// One line of the listing: an identifier (the panel's control name), its caption (a source text of
// the "PhotoInfoPanel" translation context), its value as shown (empty when unknown). Every row is
// always there, in the panel's order.
struct PhotoInfoRow {
    const char* id;
    const char* caption;
    std::string value;
};
std::vector<PhotoInfoRow> PhotoInfoRows(const PhotoInfo& info);
