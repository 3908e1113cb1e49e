// Shooting information and orientation: files tagged by libexiv2 here (as a camera or another
// program would), opened upright by the kit, edited, saved and read back with libexiv2.

#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // libexiv2 0.27's std::auto_ptr

#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>
#include <lcms2.h>
#include <libheif/heif.h>
#include <zlib.h>

#include <cstring>
#include <fstream>

#include "imagekit/colour_profile.h"
#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"
#include "tests/imagekit/heif_fixture.h"
#include "tests/support/dib_builders.h"

namespace {

// Six distinct colours in 3 x 2 blocks of 8 pixels: no turn or mirror maps it onto itself.
constexpr Rgb kBlocks[2][3] = {{{230, 20, 20}, {20, 230, 20}, {20, 20, 230}},
                               {{230, 230, 20}, {20, 230, 230}, {230, 20, 230}}};
// JPEG codes pixels in squares of 8, so each colour fills whole squares. The upright picture is 24
// x 16; as its sides differ, a missing quarter turn already shows in the size.
constexpr int kBlock = 8, kUprightW = 3 * kBlock, kUprightH = 2 * kBlock;

// Expects x in 0..23 and y in 0..15, since nothing checks the index. For example (17, 9) gives
// column 17 / 8 = 2 and row 9 / 8 = 1, the last colour of the second row.
Rgb Upright(int x, int y)
{
    return kBlocks[y / kBlock][x / kBlock];
}

// The stored picture for orientation o, from the tag's definition (where the stored 0th row and
// 0th column lie in the upright picture): stored (c, r) shows upright (x, y).
ImageBlock Stored(int o)
{
    const int W = kUprightW, H = kUprightH;
    // Orientations 5 to 8 exchange rows and columns, so those pictures are stored 16 wide and 24
    // high. With o = 6 the stored corner (0, 0) takes upright (23, 0), the top right.
    const bool swapped = o >= 5;
    return MakeDib24(swapped ? H : W, swapped ? W : H, [&](int c, int r) {
        switch (o) {
        case 2: return Upright(W - 1 - c, r);         // row 0 top, column 0 right
        case 3: return Upright(W - 1 - c, H - 1 - r); // row 0 bottom, column 0 right
        case 4: return Upright(c, H - 1 - r);         // row 0 bottom, column 0 left
        case 5: return Upright(r, c);                 // row 0 left, column 0 top
        case 6: return Upright(W - 1 - r, c);         // row 0 right, column 0 top
        case 7: return Upright(W - 1 - r, H - 1 - c); // row 0 right, column 0 bottom
        case 8: return Upright(r, H - 1 - c);         // row 0 left, column 0 bottom
        default: return Upright(c, r);
        }
    });
}

// An empty block or a wrong size is a plain false, so callers can pass the result of a load
// straight in.
bool NearlyUpright(const ImageBlock& p, int tolerance)
{
    if (!p || p.Width() != kUprightW || p.Height() != kUprightH) return false;
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 3; ++bx) {
            // Only the centre of each block is compared, for instance (20, 12) for the last one,
            // because lossy coding may blur the edges between colours.
            const Rgb got = PixelAt(p, bx * kBlock + kBlock / 2, by * kBlock + kBlock / 2);
            const Rgb want = kBlocks[by][bx];
            if (std::abs(got.r - want.r) > tolerance || std::abs(got.g - want.g) > tolerance ||
                std::abs(got.b - want.b) > tolerance)
                return false;
        }
    return true;
}

// Edits a copy of the tags already in the file instead of starting from none, so the entries a
// TIFF keeps about its own pixels survive the rewrite.
void SetOrientationTag(const std::filesystem::path& file, int o)
{
    auto image = Exiv2::ImageFactory::open(file.string());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    // The cast picks the unsigned short type the tag is defined with; exiv2 would store a plain
    // int as a long.
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(o);
    exif["Exif.Image.Make"] = std::string("Testcam");
    image->setExifData(exif);
    image->writeMetadata();
}

struct Container {
    const char* name;
    const char* extension;
    // Largest difference allowed per channel. It is 0 where the format is lossless, which includes
    // WebP at quality 100, and 40 for JPEG.
    int tolerance;
    bool (*save)(const std::filesystem::path&, const ImageBlock&);
};

const Container kContainers[] = {
    {"png", ".png", 0,
     [](const std::filesystem::path& f, const ImageBlock& p) { return ImgKitPngFileSave(f, p, "", ""); }},
    {"tiff", ".tif", 0,
     [](const std::filesystem::path& f, const ImageBlock& p) { return ImgKitTiffFileSave(f, p, "", ""); }},
    {"webp", ".webp", 0,
     [](const std::filesystem::path& f, const ImageBlock& p) { return ImgKitWebpFileSave(f, p, "", "", 100); }},
    {"jpeg", ".jpg", 40,
     [](const std::filesystem::path& f, const ImageBlock& p) { return ImgKitJpegFileSave(f, p, "", "", 100); }},
};

// The first number is the orientation, the second an index into kContainers.
class OrientationTable : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(OrientationTable, OpensUprightAndSavesWithTagOne)
{
    const auto [o, containerIndex] = GetParam();
    const Container& c = kContainers[containerIndex];
    TempDir dir;
    const auto file = dir / (std::string("photo") + c.extension);
    // The pixels are saved in stored order first and the tag is added afterwards, so the file
    // looks like one from a turned camera.
    ASSERT_TRUE(c.save(file, Stored(o)));
    SetOrientationTag(file, o);

    PhotoMetadata meta;
    ImageBlock shown = LoadPictureWithMetadata(file, meta, true, "", "");
    EXPECT_TRUE(NearlyUpright(shown, c.tolerance)) << "orientation " << o;
    // Once the pixels are turned the tag must say 1, or the next program to open a saved copy
    // would turn them a second time.
    EXPECT_EQ(meta.orientation, 1);

    // With the setting off the picture stays as stored and keeps its tag.
    PhotoMetadata asStored;
    const ImageBlock raw = LoadPictureWithMetadata(file, asStored, false, "", "");
    ASSERT_TRUE(raw);
    // For 5 to 8 the untouched picture is 16 wide, which proves that no turn took place.
    EXPECT_EQ(raw.Width(), o >= 5 ? kUprightH : kUprightW);
    EXPECT_EQ(asStored.orientation, o);

    // Saved upright with orientation 1; opening the result again changes nothing.
    const auto saved = dir / "saved.png";
    // The copy is a PNG whatever the source was, so it adds no loss of its own and the source's
    // tolerance still holds when it is read back.
    ASSERT_TRUE(SavePictureWithMetadata(saved, shown, meta, PictureFileFormat::Png, 90, MetadataPolicy::Keep, "", ""));
    auto check = Exiv2::ImageFactory::open(saved.string());
    check->readMetadata();
    const auto it = check->exifData().findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    // Fatal, because the iterator is dereferenced on the next line.
    ASSERT_NE(it, check->exifData().end());
    EXPECT_EQ(it->toLong(), 1);
    PhotoMetadata again;
    EXPECT_TRUE(NearlyUpright(LoadPictureWithMetadata(saved, again, true, "", ""), c.tolerance));
}

// Range leaves out its end: orientations 1 to 8 times containers 0 to 3 make 32 tests. A new entry
// in kContainers is not run until the second range grows with it.
INSTANTIATE_TEST_SUITE_P(Orientation, OrientationTable,
                         ::testing::Combine(::testing::Range(1, 9), ::testing::Range(0, 4)), [](const auto& i) {
                             // Gives names such as jpeg_6.
                             return std::string(kContainers[std::get<1>(i.param)].name) + "_" +
                                    std::to_string(std::get<0>(i.param));
                         });

// A PNG whose EXIF sits in an eXIf chunk (as phones write it), made byte by byte.
TEST(Orientation, PngExifChunk)
{
    TempDir dir;
    const auto plain = dir / "plain.png";
    // Stored for orientation 6, to agree with the tag in the chunk built below.
    ASSERT_TRUE(ImgKitPngFileSave(plain, Stored(6), "", ""));
    std::string png = ReadBytes(plain);
    // Big-endian EXIF: IFD0 with one entry, Orientation = 6.
    const std::string exif("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 26);
    // 0x1A is 26, the length of the EXIF data. The chunk name is a separate literal because its
    // first letter, e, is a hexadecimal digit and would be read as part of \x1A.
    std::string chunk = std::string("\0\0\0\x1A", 4) + "eXIf" + exif;
    // A PNG checksum covers the chunk's type and data but not its length, so the first four bytes
    // are skipped. The loop below appends it with the highest byte first.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((crc >> shift) & 0xFF);
    // The signature takes 8 bytes and IHDR 25: length 4, type 4, data 13, checksum 4.
    png.insert(8 + 25, chunk); // after the signature and IHDR
    const auto tagged = dir / "tagged.png";
    WriteBytes(tagged, png);
    PhotoMetadata meta;
    EXPECT_TRUE(NearlyUpright(LoadPictureWithMetadata(tagged, meta, true, "", ""), 0));
    // The block is handed over with its full 26 bytes, even though the picture has been turned.
    EXPECT_EQ(meta.exif.size(), exif.size());
}

// ---- shooting information through an edit and a save ----

std::filesystem::path MakeCameraJpeg(const TempDir& dir, const std::vector<std::uint8_t>& icc = {})
{
    const auto file = dir / "camera.jpg";
    // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns nothing.
    EXPECT_TRUE(ImgKitJpegFileSave(file, Stored(6), "", "", 95));
    auto image = Exiv2::ImageFactory::open(file.string());
    image->readMetadata();
    // Starts from an empty set, so the file carries exactly the tags listed here and the tests
    // know each of them.
    Exiv2::ExifData exif;
    exif["Exif.Image.Orientation"] = std::uint16_t(6);
    exif["Exif.Image.Make"] = std::string("Canon");
    exif["Exif.Image.Model"] = std::string("Canon EOS 5D Mark IV");
    exif["Exif.Image.Copyright"] = std::string("Hanako Sato");
    exif["Exif.Photo.DateTimeOriginal"] = std::string("2024:01:31 10:20:30");
    exif["Exif.Photo.LensModel"] = std::string("EF24-70mm f/2.8L II USM");
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 125);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
    exif["Exif.Photo.ISOSpeedRatings"] = std::uint16_t(200);
    exif["Exif.GPSInfo.GPSVersionID"] = std::string("2 2 0 0");
    exif["Exif.GPSInfo.GPSLatitudeRef"] = std::string("N");
    // Degrees, minutes and seconds as fractions: 35° 39' 0". The XMP block below repeats the same
    // latitude, so removing the position means removing it from both blocks.
    exif["Exif.GPSInfo.GPSLatitude"] = std::string("35/1 39/1 0/1");
    // A thumbnail of the picture as it was.
    const std::string thumb = ReadBytes(file);
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.data()),
                                            static_cast<long>(thumb.size()));
    image->setExifData(exif);
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.Caption"] = std::string("Cherry blossoms");
    iptc["Iptc.Application2.Byline"] = std::string("Hanako");
    image->setIptcData(iptc);
    Exiv2::XmpData xmp;
    // dc:title is a text with language alternatives; the lang prefix tells exiv2 which one is
    // being set.
    xmp["Xmp.dc.title"] = std::string("lang=\"x-default\" Spring");
    xmp["Xmp.exif.GPSLatitude"] = std::string("35,39.0N");
    image->setXmpData(xmp);
    if (!icc.empty()) {
        // A named buffer is needed because setIccProfile takes a non-const reference. The false
        // skips exiv2's own check of the profile.
        Exiv2::DataBuf profile(icc.data(), static_cast<long>(icc.size()));
        image->setIccProfile(profile, false);
    }
    image->writeMetadata();
    return file;
}

struct WrittenFormat {
    const char* name;
    const char* extension;
    PictureFileFormat format;
};
const WrittenFormat kWritable[] = {{"jpeg", ".jpg", PictureFileFormat::Jpeg},
                                   {"tiff", ".tif", PictureFileFormat::Tiff},
                                   {"png", ".png", PictureFileFormat::Png},
                                   {"webp", ".webp", PictureFileFormat::Webp}};

// A missing tag gives an empty string, so a test can expect "" for absence. findKey only looks,
// whereas operator[] on a non-const set would add the key it was asked for.
std::string Value(const Exiv2::ExifData& d, const char* key)
{
    const auto it = d.findKey(Exiv2::ExifKey(key));
    return it == d.end() ? std::string() : it->toString();
}

// Goes by group and not by key, so a single leftover GPS tag, even the version number, counts as a
// position.
bool HasGps(const Exiv2::ExifData& d)
{
    for (const auto& e : d)
        if (e.groupName() == "GPSInfo") return true;
    return false;
}

class MetadataRoundTrip : public ::testing::TestWithParam<WrittenFormat> {};

// The JPEG is opened upright, its colours are reversed, it is resized and then saved in the format
// under test. The result is read once with exiv2, as an independent witness, and once with the
// kit.
TEST_P(MetadataRoundTrip, EditedAndSavedKeepsEveryField)
{
    const WrittenFormat& f = GetParam();
    TempDir dir;
    PhotoMetadata meta;
    ImageBlock picture = LoadPictureWithMetadata(MakeCameraJpeg(dir), meta, true, "", "");
    ASSERT_TRUE(picture);
    // Without these three checks a loader that lost a whole block would only show up later, as a
    // puzzling mismatch in the saved file.
    ASSERT_FALSE(meta.exif.empty());
    ASSERT_FALSE(meta.iptc.empty());
    ASSERT_FALSE(meta.xmp.empty());
    ASSERT_TRUE(ImgKitColorReverse(picture, "", ""));
    // Takes the block over and returns the new one, hence the move and the assignment. 12 x 20
    // differs from the source in both directions, so stale dimension tags cannot pass below.
    picture = ImgKitImageSize(std::move(picture), "", "", 12, 20);

    const auto out = dir / (std::string("edited") + f.extension);
    ASSERT_TRUE(SavePictureWithMetadata(out, picture, meta, f.format, 90, MetadataPolicy::Keep, "", ""));
    auto image = Exiv2::ImageFactory::open(out.string());
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    EXPECT_EQ(Value(exif, "Exif.Photo.DateTimeOriginal"), "2024:01:31 10:20:30");
    EXPECT_EQ(Value(exif, "Exif.Image.Model"), "Canon EOS 5D Mark IV");
    EXPECT_EQ(Value(exif, "Exif.Photo.LensModel"), "EF24-70mm f/2.8L II USM");
    EXPECT_EQ(Value(exif, "Exif.Photo.ExposureTime"), "1/125");
    EXPECT_EQ(Value(exif, "Exif.Image.Copyright"), "Hanako Sato");
    EXPECT_TRUE(HasGps(exif));
    // The source said 6, but its pixels were turned on opening.
    EXPECT_EQ(Value(exif, "Exif.Image.Orientation"), "1");
    // TIFF describes its size in its own directory; EXIF's copy belongs to compressed files only.
    EXPECT_EQ(Value(exif, "Exif.Photo.PixelXDimension"), f.format == PictureFileFormat::Tiff ? "" : "12");
    EXPECT_EQ(Value(exif, "Exif.Photo.PixelYDimension"), f.format == PictureFileFormat::Tiff ? "" : "20");
    EXPECT_EQ(Value(exif, "Exif.Image.Software"), "Kumirona");
    EXPECT_EQ(Exiv2::ExifThumbC(exif).copy().size_, 0) << "the old thumbnail is gone";
    EXPECT_EQ(image->xmpData()["Xmp.dc.title"].toString(), "lang=\"x-default\" Spring");
    if (f.format == PictureFileFormat::Webp) {
        // No IPTC block in WebP: the caption travels in XMP.
        EXPECT_EQ(image->xmpData()["Xmp.dc.description"].toString(), "lang=\"x-default\" Cherry blossoms");
    } else {
        EXPECT_EQ(image->iptcData()["Iptc.Application2.Caption"].toString(), "Cherry blossoms");
    }

    // The kit reads back what it wrote.
    PhotoMetadata back;
    ASSERT_TRUE(LoadPictureWithMetadata(out, back, true, "", ""));
    EXPECT_EQ(back.orientation, 1);
    // The summary keeps EXIF's colons in the date, unlike PhotoInfo, which shows 2024-01-31.
    EXPECT_EQ(SummarisePhoto(back).dateTaken, "2024:01:31 10:20:30");
    EXPECT_EQ(SummarisePhoto(back).camera, "Canon EOS 5D Mark IV");
}

// Saves the same picture twice, first without its position and then without any shooting
// information, and checks both what has gone and what has to stay.
TEST_P(MetadataRoundTrip, GpsOnlyStripAndFullStrip)
{
    const WrittenFormat& f = GetParam();
    TempDir dir;
    PhotoMetadata meta;
    const ImageBlock picture = LoadPictureWithMetadata(MakeCameraJpeg(dir), meta, true, "", "");
    ASSERT_TRUE(picture);
    const auto gpsFree = dir / (std::string("nogps") + f.extension);
    ASSERT_TRUE(SavePictureWithMetadata(gpsFree, picture, meta, f.format, 90, MetadataPolicy::StripGps, "", ""));
    auto image = Exiv2::ImageFactory::open(gpsFree.string());
    image->readMetadata();
    EXPECT_FALSE(HasGps(image->exifData()));
    // The EXIF position and its XMP twin are separate entries, so HasGps alone would miss this
    // one.
    EXPECT_EQ(image->xmpData().findKey(Exiv2::XmpKey("Xmp.exif.GPSLatitude")), image->xmpData().end());
    EXPECT_EQ(Value(image->exifData(), "Exif.Image.Model"), "Canon EOS 5D Mark IV");
    EXPECT_EQ(image->xmpData()["Xmp.dc.title"].toString(), "lang=\"x-default\" Spring");

    const auto bare = dir / (std::string("bare") + f.extension);
    ASSERT_TRUE(SavePictureWithMetadata(bare, picture, meta, f.format, 90, MetadataPolicy::StripAll, "", ""));
    auto stripped = Exiv2::ImageFactory::open(bare.string());
    stripped->readMetadata();
    // A TIFF's own first directory describes its pixels; nothing of the camera is left.
    for (const auto& e : stripped->exifData())
        EXPECT_TRUE(e.groupName() == "Image" && e.tag() != 0x0110 && e.tag() != 0x8298) << e.key();
    EXPECT_TRUE(stripped->iptcData().empty());
    EXPECT_TRUE(stripped->xmpData().empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, MetadataRoundTrip, ::testing::ValuesIn(kWritable),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- colour profiles ----

std::vector<std::uint8_t> AdobeRgbProfile()
{
    // The white point is D65, and each triple is x, y and luminance.
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    // 2.19921875 is 563 / 256, the exponent Adobe RGB defines. One curve serves all three
    // channels, so it is freed once and not three times.
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.19921875);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", "Adobe RGB (1998)");
    // Little CMS stores its own copy of the text, so this one still has to be freed below.
    cmsWriteTag(p, cmsSigProfileDescriptionTag, text);
    cmsUInt32Number size = 0;
    // With a null buffer the call only reports the size needed; the second call fills the vector.
    cmsSaveProfileToMem(p, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsMLUfree(text);
    cmsFreeToneCurve(gamma);
    cmsCloseProfile(p);
    return bytes;
}

class ProfileRoundTrip : public ::testing::TestWithParam<WrittenFormat> {};

// The profile goes from the JPEG into meta, through a colour edit and a save, and back. Comparing
// vectors catches a single changed byte, and the description shows that the result can still be
// parsed.
TEST_P(ProfileRoundTrip, AdobeRgbKeptByteForByte)
{
    const WrittenFormat& f = GetParam();
    const std::vector<std::uint8_t> icc = AdobeRgbProfile();
    TempDir dir;
    PhotoMetadata meta;
    ImageBlock picture = LoadPictureWithMetadata(MakeCameraJpeg(dir, icc), meta, true, "", "");
    ASSERT_TRUE(picture);
    // Checked before the save, so a fault in loading is not mistaken for one in writing.
    EXPECT_EQ(meta.icc, icc);
    ASSERT_TRUE(ImgKitColorReverse(picture, "", ""));
    const auto out = dir / (std::string("wide") + f.extension);
    // Stripping the shooting information keeps the profile: it is the meaning of the colours.
    ASSERT_TRUE(SavePictureWithMetadata(out, picture, meta, f.format, 90, MetadataPolicy::StripAll, "", ""));
    PhotoMetadata back;
    ASSERT_TRUE(LoadPictureWithMetadata(out, back, true, "", ""));
    EXPECT_EQ(back.icc, icc);
    EXPECT_EQ(SummarisePhoto(back).profileDescription, "Adobe RGB (1998)");
}

INSTANTIATE_TEST_SUITE_P(Formats, ProfileRoundTrip, ::testing::ValuesIn(kWritable),
                         [](const auto& i) { return std::string(i.param.name); });
// exiv2 does not read JPEG XL, so only the kit's own reading back is shared with the others.
const WrittenFormat kJpegXl[] = {{"jxl", ".jxl", PictureFileFormat::Jxl}};
// The same test body under a second prefix. It must not open the saved file with exiv2, or this
// case would fail.
INSTANTIATE_TEST_SUITE_P(JpegXl, ProfileRoundTrip, ::testing::ValuesIn(kJpegXl),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ColourProfile, DisplayConvertsWideGamutButNotSrgb)
{
    const std::vector<std::uint8_t> adobe = AdobeRgbProfile();
    ASSERT_TRUE(ProfileNeedsDisplayConversion(adobe));
    // Adobe RGB's pure green lies outside sRGB: shown, it is the most saturated sRGB green, and a
    // mid grey stays grey (both have the D65 white).
    std::uint8_t pixels[8] = {0, 255, 0, 255, 128, 128, 128, 255};
    // Two pixels in one row of 8 bytes, four bytes each in the order blue, green, red, unused. The
    // conversion writes over the array.
    ASSERT_TRUE(ConvertToDisplay(adobe, pixels, 2, 1, 8));
    EXPECT_EQ(pixels[1], 255);
    // Red has to stay low: sRGB cannot reach this green, so the colour ends at the edge of its
    // range.
    EXPECT_LT(pixels[2], 60);
    EXPECT_NEAR(pixels[4], pixels[5], 1);
    EXPECT_NEAR(pixels[5], pixels[6], 1);

    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    // Size first, then contents, as in AdobeRgbProfile.
    cmsSaveProfileToMem(srgb, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(srgb, bytes.data(), &size);
    cmsCloseProfile(srgb);
    EXPECT_FALSE(ProfileNeedsDisplayConversion(bytes));
    // 200 bytes of 7 are no profile at all; the answer must be a quiet no.
    EXPECT_FALSE(ProfileNeedsDisplayConversion(std::vector<std::uint8_t>(200, 7)));
}

// ---- hostile EXIF ----

// A JPEG whose APP1 holds the given little-endian TIFF structure.
std::string JpegWithExif(const TempDir& dir, const std::string& tiff)
{
    // Stored(1) is already upright, so the picture comes out right only if nothing in the added
    // block turns it.
    const auto plain = dir / "plain.jpg";
    EXPECT_TRUE(ImgKitJpegFileSave(plain, Stored(1), "", "", 90));
    std::string jpeg = ReadBytes(plain);
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    // A segment's length counts its own two bytes but not the marker. A structure of 26 bytes
    // makes a payload of 32 and a length of 34, written as 00 22 in hexadecimal. Two bytes hold at
    // most 65535, and nothing here checks for more.
    const std::size_t length = payload.size() + 2;
    std::string segment = "\xFF\xE1";
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    // Right after the two bytes of the start-of-image marker.
    jpeg.insert(2, segment + payload);
    return jpeg;
}

// Low byte first, so 0x0112 becomes 12 01. Bits above the sixteenth are dropped.
std::string Le16(int v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string Le32(std::uint32_t v)
{
    return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>(v >> 16));
}
// One directory entry of 12 bytes. A short value such as 6 needs no care of its own: written as 06
// 00 00 00, it already has its two bytes at the front of the field, where little-endian readers
// look.
std::string Entry(int tag, int type, std::uint32_t count, std::uint32_t value)
{
    return Le16(tag) + Le16(type) + Le32(count) + Le32(value);
}

struct HostileCase {
    const char* name;
    // A std::string and not a char pointer, because the structures contain zero bytes. For the
    // same reason each header literal below is given its length of 4.
    std::string tiff;
};

// A directory with one entry fills bytes 8 to 25, so offset 26 is the end of the block. In
// count_2_31 the 0x80000000 values of 4 bytes make 2^33, which is 0 in 32-bit arithmetic, so a
// size computed that way would seem to fit. In entry_count_past_end 4000 entries would need 48,000
// bytes where only 12 follow.
const HostileCase kHostile[] = {
    // IFD0 at 8 with one entry, whose next-directory link points back at itself.
    {"ifd_loop", std::string("II*\0", 4) + Le32(8) + Le16(1) + Entry(0x0112, 3, 1, 6) + Le32(8)},
    // The EXIF sub-directory pointer leads to IFD0 again.
    {"sub_ifd_loop", std::string("II*\0", 4) + Le32(8) + Le16(1) + Entry(0x8769, 4, 1, 8) + Le32(0)},
    // A LONG value with 2^31 elements.
    {"count_2_31", std::string("II*\0", 4) + Le32(8) + Le16(1) + Entry(0x0111, 4, 0x80000000u, 26) + Le32(0)},
    // A text value whose offset lies past the end.
    {"offset_past_end", std::string("II*\0", 4) + Le32(8) + Le16(1) + Entry(0x010F, 2, 20, 5000) + Le32(0)},
    // IFD0 itself past the end, and an entry count that runs past it.
    {"ifd_past_end", std::string("II*\0", 4) + Le32(0x7FFFFFF0)},
    {"entry_count_past_end", std::string("II*\0", 4) + Le32(8) + Le16(4000) + Entry(0x0112, 3, 1, 6)},
};

class HostileExif : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileExif, PictureOpensAndTheBlockIsDropped)
{
    const HostileCase& c = GetParam();
    std::string reason;
    // The checker is asked directly first and has to give a reason. The same bytes then go through
    // a real file, where a bad block must not cost the picture.
    EXPECT_FALSE(CheckExifBlock(reinterpret_cast<const std::uint8_t*>(c.tiff.data()), c.tiff.size(), reason));
    EXPECT_FALSE(reason.empty());
    TempDir dir;
    const auto file = dir / "hostile.jpg";
    WriteBytes(file, JpegWithExif(dir, c.tiff));
    EXPECT_TRUE(ImgKitFileLoad(file, "", ""));
    PhotoMetadata meta;
    const ImageBlock picture = LoadPictureWithMetadata(file, meta, true, "", "");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(meta.exif.empty());
    // Two of the cases do carry orientation 6. Since the block is dropped, that value must not be
    // used either, and the picture stays as stored.
    EXPECT_EQ(meta.orientation, 1);
    EXPECT_TRUE(NearlyUpright(picture, 40));
}

INSTANTIATE_TEST_SUITE_P(Exif, HostileExif, ::testing::ValuesIn(kHostile),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(HostileExif, SoundBlockPasses)
{
    // The same bytes as ifd_loop except for the last link, which is 0 here and ends the chain. So
    // the loop alone is what gets the other block refused.
    const std::string tiff = std::string("II*\0", 4) + Le32(8) + Le16(1) + Entry(0x0112, 3, 1, 6) + Le32(0);
    std::string reason;
    EXPECT_TRUE(CheckExifBlock(reinterpret_cast<const std::uint8_t*>(tiff.data()), tiff.size(), reason)) << reason;
    EXPECT_EQ(ExifOrientation({tiff.begin(), tiff.end()}), 6);
}

// ---- WebP, HEIC and AVIF ----

TEST(Webp, LosslessIsExactAndLossyIsClose)
{
    TempDir dir;
    // The factors keep each channel within a byte: 36 x 6 = 216 and 20 x 12 = 240. A width of 37
    // makes rows of 111 bytes, padded to 112 in a DIB, so wrong row steps would show.
    const ImageBlock picture = MakeDib24(37, 21, [](int x, int y) { return Rgb{x * 6, y * 12, (x * y) & 255}; });
    ASSERT_TRUE(ImgKitWebpFileSave(dir / "a.webp", picture, "", "", 100));
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(dir / "a.webp", info));
    EXPECT_EQ(info.format, "WebP");
    EXPECT_EQ(info.width, 37);
    EXPECT_EQ(info.height, 21);
    EXPECT_TRUE(SamePixels(ImgKitFileLoad(dir / "a.webp", "", ""), picture));

    ASSERT_TRUE(ImgKitWebpFileSave(dir / "b.webp", picture, "", "", 90));
    const ImageBlock lossy = ImgKitFileLoad(dir / "b.webp", "", "");
    ASSERT_TRUE(lossy);
    // Red at column 20 was 20 x 6 = 120.
    EXPECT_NEAR(PixelAt(lossy, 20, 10).r, 120, 30);

    // A palette picture is written as full colour.
    const ImageBlock gray = MakeDib8Gray(5, 4, [](int x, int) { return x * 50; });
    ASSERT_TRUE(ImgKitWebpFileSave(dir / "g.webp", gray, "", "", 100));
    // Column 3 had grey 3 x 50 = 150, and the lossless save must return it exactly in all
    // channels.
    EXPECT_EQ(PixelAt(ImgKitFileLoad(dir / "g.webp", "", ""), 3, 2), Gray(150));
}

TEST(Webp, HostileHeadersAreRefused)
{
    TempDir dir;
    ASSERT_TRUE(ImgKitWebpFileSave(dir / "a.webp", MakeDib24(40, 30, Rgb{1, 2, 3}), "", "", 100));
    const std::string whole = ReadBytes(dir / "a.webp");
    WriteBytes(dir / "cut.webp", whole.substr(0, whole.size() / 2));
    EXPECT_FALSE(ImgKitFileLoad(dir / "cut.webp", "", ""));
    EXPECT_FALSE(ImgKitLastError().empty());
    // A lossless header claiming 16384 x 16384 (268 megapixels) with no data behind it.
    const std::uint32_t bits = (16383u) | (16383u << 14);
    const std::string vp8l = std::string("\x2F", 1) + Le32(bits) + std::string(8, '\0');
    // The RIFF size counts what follows it: "WEBP" (4), the chunk's name and length (8) and its 13
    // bytes, 25 in all.
    const std::string riff = std::string("RIFF") + Le32(static_cast<std::uint32_t>(4 + 8 + vp8l.size())) + "WEBP" +
                             "VP8L" + Le32(static_cast<std::uint32_t>(vp8l.size())) + vp8l;
    WriteBytes(dir / "huge.webp", riff);
    EXPECT_FALSE(ImgKitFileLoad(dir / "huge.webp", "", ""));
    // The message must be about the size. A complaint about missing data would mean the claimed
    // dimensions had been accepted first.
    EXPECT_NE(ImgKitLastError().find("larger"), std::string::npos) << ImgKitLastError();
}

class HeifFormats : public ::testing::TestWithParam<heif_compression_format> {};

TEST_P(HeifFormats, OpensWithTheRightSize)
{
    TempDir dir;
    // The AV1 picture is written under this name too, and both are expected to be reported as
    // HEIF.
    const auto file = dir / "phone.heic";
    // Whether libheif can encode depends on the plug-ins installed, so a machine without an
    // encoder skips the test and does not fail it.
    if (!EncodeHeif(file, GetParam(), 64, 48)) GTEST_SKIP() << "no encoder installed";
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(file, info)) << ImgKitLastError();
    EXPECT_EQ(info.format, "HEIF");
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 48);
    PhotoMetadata meta;
    const ImageBlock picture = LoadPictureWithMetadata(file, meta, true, "", "");
    ASSERT_TRUE(picture) << ImgKitLastError();
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.Height(), 48);
    // Sampled well inside the left and right parts, away from any blurred edge, and only against a
    // rough threshold because the coding is lossy.
    EXPECT_GT(PixelAt(picture, 8, 24).r, 150);
    EXPECT_GT(PixelAt(picture, 56, 24).b, 150);

    const std::string whole = ReadBytes(file);
    // Two thirds of the file: the start is still there, but part of the data is gone, and a partly
    // decoded picture must not be returned.
    WriteBytes(dir / "cut.heic", whole.substr(0, whole.size() * 2 / 3));
    EXPECT_FALSE(ImgKitFileLoad(dir / "cut.heic", "", ""));
}

// Wide-gamut colour given as coded parameters becomes a profile, shown and kept like an ICC block;
// sRGB given that way needs none.
TEST(HeifColour, CodedWideGamutColourBecomesAProfile)
{
    TempDir dir;
    // 12 is the code for the Display P3 primaries, the same one used with p3 in the table below.
    if (!EncodeHeif(dir / "p3.heic", heif_compression_HEVC, 32, 16, 12)) GTEST_SKIP() << "no encoder installed";
    PhotoMetadata meta;
    ASSERT_TRUE(LoadPictureWithMetadata(dir / "p3.heic", meta, true, "", "")) << ImgKitLastError();
    EXPECT_NE(ProfileDescription(meta.icc).find("Display P3"), std::string::npos) << ProfileDescription(meta.icc);
    EXPECT_TRUE(ProfileNeedsDisplayConversion(meta.icc));

    // Fatal instead of skipping, since the first file has shown that an encoder is present.
    ASSERT_TRUE(EncodeHeif(dir / "srgb.heic", heif_compression_HEVC, 32, 16, 1));
    PhotoMetadata plain;
    ASSERT_TRUE(LoadPictureWithMetadata(dir / "srgb.heic", plain, true, "", ""));
    EXPECT_TRUE(plain.icc.empty());
}

TEST(HeifColour, CodedParametersThatHaveAProfileAndThoseThatDoNot)
{
    // The x and y of red, green, blue and white, in that order. All four sets share the D65 white.
    const ColourPrimaries bt709{0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290};
    const ColourPrimaries p3{0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290};
    const ColourPrimaries bt2020{0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290};
    // Blue has y = 0. Turning chromaticities into XYZ divides by y, so no profile can be made from
    // it.
    const ColourPrimaries broken{0.680, 0.320, 0.265, 0.690, 0.150, 0.0, 0.3127, 0.3290};
    struct Case {
        int primaries;
        ColourPrimaries xy;
        int transfer;
        bool profile;
    };
    // The fields are the code of the primaries, their coordinates, the code of the transfer curve
    // and whether a profile is expected. Code 2 means "unspecified" and is treated like sRGB.
    // Curve 8 needs a profile even with sRGB's own primaries, because the tones differ.
    const Case cases[] = {
        {1, bt709, 13, false},   {1, bt709, 1, false},   {2, bt709, 2, false}, // sRGB as it is
        {1, bt709, 8, true},                                                   // linear light
        {12, p3, 13, true},      {9, bt2020, 1, true},                         // wide gamuts
        {9, bt2020, 16, false},  {9, bt2020, 18, false},                       // PQ and HLG
        {12, broken, 13, false},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> icc = ProfileFromCodedColour(c.primaries, c.xy, c.transfer);
        EXPECT_EQ(!icc.empty(), c.profile) << c.primaries << "/" << c.transfer;
        if (c.profile) {
            // A profile that needed no conversion would be pointless, so each one made must also
            // be judged to need it.
            EXPECT_TRUE(ProfileNeedsDisplayConversion(icc)) << c.primaries << "/" << c.transfer;
        }
    }
    // A Display P3 orange is shown more saturated in sRGB (its primaries lie inside P3's); grey
    // stays grey.
    const std::vector<std::uint8_t> icc = ProfileFromCodedColour(12, p3, 13);
    std::uint8_t pixels[8] = {100, 150, 200, 0, 128, 128, 128, 0}; // blue, green, red, unused
    ASSERT_TRUE(ConvertToDisplay(icc, pixels, 2, 1, 8));
    // Red rises above its 200 and blue falls below its 100, because the same colour needs stronger
    // values in the smaller gamut.
    EXPECT_GT(pixels[2], 200);
    EXPECT_LT(pixels[0], 100);
    // Stops before index 7, the unused fourth byte of the grey pixel.
    for (int i = 4; i < 7; ++i) EXPECT_NEAR(pixels[i], 128, 1);
}

INSTANTIATE_TEST_SUITE_P(Heif, HeifFormats, ::testing::Values(heif_compression_HEVC, heif_compression_AV1),
                         [](const auto& i) { return std::string(i.param == heif_compression_HEVC ? "heic" : "avif"); });

} // namespace
