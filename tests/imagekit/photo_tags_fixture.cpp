/*
 * Makes the tagged photos that tests read back. A small JPEG is drawn, saved by the kit's own
 * encoder and reopened through libexiv2, which adds the EXIF, XMP and IPTC values. A separate step
 * can damage the EXIF block afterwards, so it needs a JPEG that already has one. A failed save or
 * an absent block throws std::runtime_error.
 */
#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // libexiv2 0.27's std::auto_ptr

#include "tests/imagekit/photo_tags_fixture.h"

#include <exiv2/exiv2.hpp>

#include <stdexcept>

#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

void TagPhoto(const std::filesystem::path& file, const PhotoTags& t)
{
    auto image = Exiv2::ImageFactory::open(file.string());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    // exif[key] finds the tag or creates it, and the assignment parses the text by the tag's type,
    // so "28/10" becomes a rational.
    const auto set = [&](const char* key, const std::string& value) {
        if (!value.empty()) exif[key] = value;
    };
    set("Exif.Image.Make", t.make);
    set("Exif.Image.Model", t.model);
    set("Exif.Photo.LensModel", t.lens);
    set("Exif.Photo.ExposureTime", t.exposure);
    set("Exif.Photo.FNumber", t.fNumber);
    set("Exif.Photo.FocalLength", t.focalLength);
    set("Exif.Photo.ISOSpeedRatings", t.iso);
    set("Exif.Photo.DateTimeOriginal", t.dateTaken);
    set("Exif.GPSInfo.GPSLatitude", t.latitude);
    set("Exif.GPSInfo.GPSLatitudeRef", t.latitudeRef);
    set("Exif.GPSInfo.GPSLongitude", t.longitude);
    set("Exif.GPSInfo.GPSLongitudeRef", t.longitudeRef);
    set("Exif.GPSInfo.GPSAltitude", t.altitude);
    set("Exif.GPSInfo.GPSAltitudeRef", t.altitudeRef);
    image->setExifData(exif);

    Exiv2::XmpData xmp = image->xmpData();
    if (!t.title.empty()) xmp["Xmp.dc.title"] = "lang=x-default " + t.title;
    for (const std::string& word : t.xmpKeywords) xmp["Xmp.dc.subject"] = word; // a bag: each adds one
    if (!t.rating.empty()) xmp["Xmp.xmp.Rating"] = t.rating;
    image->setXmpData(xmp);

    Exiv2::IptcData iptc = image->iptcData();
    for (const std::string& word : t.iptcKeywords) {
        // add() stores a clone, so a local value will do. It appends, where assigning through
        // iptc[key] would overwrite the first keyword.
        Exiv2::StringValue value(word);
        iptc.add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &value);
    }
    image->setIptcData(iptc);
    // The set calls above change the image object in memory; this call puts them in the file.
    image->writeMetadata();
}

void WriteTaggedJpeg(const std::filesystem::path& file, const PhotoTags& tags, int quality)
{
    const ImageBlock picture = MakeDib24(24, 16, [](int x, int y) { return Rgb{x * 10, y * 15, 128}; });
    if (!ImgKitJpegFileSave(file, picture, "", "", quality))
        throw std::runtime_error("the fixture JPEG was not written");
    TagPhoto(file, tags);
}

void BreakExifBlock(const std::filesystem::path& file)
{
    std::string bytes = ReadBytes(file);
    // The explicit length keeps the two zero bytes, which a plain C string would lose.
    const std::size_t at = bytes.find(std::string("Exif\0\0", 6));
    if (at == std::string::npos) throw std::runtime_error("the fixture has no EXIF block");
    // The TIFF header starts here: byte order, magic number, then the directory offset in bytes 4
    // to 7.
    const std::size_t tiff = at + 6;
    // The offset of the first directory, in either byte order: far past the block's end.
    for (std::size_t i = 4; i < 8; ++i) bytes[tiff + i] = '\x7f';
    WriteBytes(file, bytes);
}
