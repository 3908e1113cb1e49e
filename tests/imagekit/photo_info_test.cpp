// The photo information: files made here (tagged by libexiv2, saved by the kit, broken by hand)
// read back field by field, the JPEG quality estimate on the kit's own encodes, and the rows
// as the panel shows them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "imagekit/imgkit.h"
#include "imagekit/photo_info.h"
#include "imagekit/photo_metadata.h"
#include "tests/imagekit/photo_tags_fixture.h"
#include "tests/support/dib_builders.h"
#include "tests/support/test_profiles.h"

namespace fs = std::filesystem;

namespace {

// A case names only the fields it expects to be filled. The rest stay empty or zero, and
// ReadsEachField then demands that they come back empty or zero. The designated initialisers in
// the cases have to follow the order of declaration here.
struct Expected {
    std::string format{};
    int quality = 0, width = 0, height = 0, depth = 0;
    std::string profile{}, camera{}, lens{}, exposure{}, aperture{}, iso{}, focal{}, date{};
    bool gps = false;
    double latitude = 0, longitude = 0, altitude = 0;
    std::string title{};
    std::vector<std::string> keywords{};
    // -1 could not stand for "none", because it is a rating of its own: RowsAsShown expects it as
    // 不採用.
    int rating = -2; // -2: none
};

struct InfoCase {
    const char* name;
    const char* file;
    // Writes the case's file at the given path. A failing ASSERT inside it returns from this
    // function only, so the test body still goes on to read whatever is there.
    std::function<void(const fs::path&)> make;
    Expected want;
};

// South is negative and east is positive; north_below_sea swaps both reference letters and expects
// the same figures with opposite signs. This has to stay above kCases, which copies it while the
// file's globals are initialised in order.
const Expected kTagged = {.format = "JPEG",
                          .quality = 85,
                          .width = 24,
                          .height = 16,
                          .depth = 24,
                          .camera = "Canon EOS R5",
                          .lens = "RF24-105mm F4 L IS USM",
                          .exposure = "1/250 秒",
                          .aperture = "f/2.8",
                          .iso = "400",
                          .focal = "50 mm",
                          .date = "2024-01-31 10:20:30",
                          .gps = true,
                          .latitude = -33.8567,
                          .longitude = 151.2151,
                          .altitude = 58.5,
                          .title = "Opera House",
                          .keywords = {"harbour", "sydney", "night"},
                          .rating = 4};

// Camera, lens, exposure, date and position are left at their defaults, so the test also proves
// that nothing from the broken block leaks through.
Expected Damaged()
{
    // The EXIF block goes whole; the XMP and IPTC blocks beside it still speak.
    Expected e;
    e.format = "JPEG";
    e.quality = 85;
    e.width = 24;
    e.height = 16;
    e.depth = 24;
    e.title = "Opera House";
    e.keywords = {"harbour", "sydney", "night"};
    e.rating = 4;
    return e;
}

const InfoCase kCases[] = {
    {"tagged_jpeg", "tagged.jpg", [](const fs::path& f) { WriteTaggedJpeg(f, PhotoTags{}); }, kTagged},
    {"north_below_sea",
     "north.jpg",
     [](const fs::path& f) {
         PhotoTags t;
         t.latitudeRef = "N";
         t.longitudeRef = "W";
         // 25/2 is 12.5, and reference 1 puts it below sea level, hence the -12.5 expected.
         t.altitude = "25/2";
         t.altitudeRef = "1";
         // A whole number of seconds is shown as "2 秒", not as a fraction, and 8/1 as "f/8"
         // without a decimal.
         t.exposure = "2/1";
         t.fNumber = "8/1";
         t.lens = t.title = t.rating = "";
         // Both lists are cleared because keywords can sit in the XMP and in the IPTC block, and
         // the case expects none from either.
         t.xmpKeywords = t.iptcKeywords = {};
         // A quality other than the 85 of the tagged case, so an estimate that merely returned a
         // constant would fail one of the two.
         WriteTaggedJpeg(f, t, 60);
     },
     {.format = "JPEG",
      .quality = 60,
      .width = 24,
      .height = 16,
      .depth = 24,
      .camera = "Canon EOS R5",
      .exposure = "2 秒",
      .aperture = "f/8",
      .iso = "400",
      .focal = "50 mm",
      .date = "2024-01-31 10:20:30",
      .gps = true,
      .latitude = 33.8567,
      .longitude = -151.2151,
      .altitude = -12.5}},
    {"png_with_profile",
     "profile.png",
     [](const fs::path& f) {
         PhotoMetadata meta;
         meta.icc = MakeAdobeRgbProfile();
         // The 90 is handed over for a PNG too, yet the expected quality stays 0, since a PNG has
         // no JPEG tables to estimate from.
         ASSERT_TRUE(SavePictureWithMetadata(f, MakeDib24(5, 3, Rgb{10, 20, 30}), meta, PictureFileFormat::Png, 90,
                                             MetadataPolicy::Keep, "", ""));
     },
     {.format = "PNG", .width = 5, .height = 3, .depth = 24, .profile = "Test wide RGB"}},
    {"damaged_exif", "damaged.jpg",
     [](const fs::path& f) {
         // The file has to be complete before its EXIF block is broken, as the breaking works on
         // what is on disk.
         WriteTaggedJpeg(f, PhotoTags{});
         BreakExifBlock(f);
     },
     Damaged()},
    {"no_metadata",
     "plain.bmp",
     [](const fs::path& f) {
         ASSERT_TRUE(ImgKitBmpFileSave(f, MakeDib8Gray(7, 9, [](int x, int) { return x * 30; }), "", ""));
     },
     {.format = "BMP", .width = 7, .height = 9, .depth = 8}},
    {"not_a_picture", "notes.jpg", [](const fs::path& f) { WriteBytes(f, "hello"); }, {}},
};

class PhotoInfoTable : public ::testing::TestWithParam<InfoCase> {};

// One body serves the good, the damaged and the non-picture files. Name, folder and size are
// expected for each of them, even for notes.jpg, where the format and everything after it must be
// empty.
TEST_P(PhotoInfoTable, ReadsEachField)
{
    const InfoCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir / c.file;
    c.make(file);
    const PhotoInfo info = ReadPhotoInfo(file);
    const Expected& w = c.want;
    EXPECT_EQ(info.fileName, c.file);
    EXPECT_EQ(info.folder, dir.path().string());
    // Stops here when there is no size, because the next line dereferences the optional.
    ASSERT_TRUE(info.fileSize);
    EXPECT_EQ(*info.fileSize, fs::file_size(file));
    EXPECT_EQ(info.format, w.format);
    EXPECT_EQ(info.jpegQuality, w.quality);
    EXPECT_EQ(info.width, w.width);
    EXPECT_EQ(info.height, w.height);
    EXPECT_EQ(info.bitDepth, w.depth);
    EXPECT_EQ(info.profile, w.profile);
    EXPECT_EQ(info.camera, w.camera);
    EXPECT_EQ(info.lens, w.lens);
    EXPECT_EQ(info.exposureTime, w.exposure);
    EXPECT_EQ(info.aperture, w.aperture);
    EXPECT_EQ(info.iso, w.iso);
    EXPECT_EQ(info.focalLength, w.focal);
    EXPECT_EQ(info.dateTaken, w.date);
    // Fatal, as the block below reads through info.gps whenever the case wants a position.
    ASSERT_EQ(info.gps.has_value(), w.gps);
    if (w.gps) {
        // 1e-4 of a degree is about 11 metres of latitude, room for the rounding of a position
        // stored as fractions. The altitudes 58.5 and -12.5 are exact in binary, so they are
        // compared as equal doubles.
        EXPECT_NEAR(info.gps->latitude, w.latitude, 1e-4);
        EXPECT_NEAR(info.gps->longitude, w.longitude, 1e-4);
        ASSERT_TRUE(info.gps->altitude);
        EXPECT_DOUBLE_EQ(*info.gps->altitude, w.altitude);
    }
    EXPECT_EQ(info.title, w.title);
    EXPECT_EQ(info.keywords, w.keywords);
    EXPECT_EQ(info.rating.value_or(-2), w.rating);
}

INSTANTIATE_TEST_SUITE_P(PhotoInfo, PhotoInfoTable, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Takes the two-step path, ReadFileFacts and then AddMetadataFacts, and expects the same rows as
// the single call ReadPhotoInfo.
TEST(PhotoInfo, OpenPictureBlockGivesTheFileFacts)
{
    // The image window reads its file's facts and adds the block it loaded with the picture.
    TempDir dir;
    const fs::path file = dir / "tagged.jpg";
    WriteTaggedJpeg(file, PhotoTags{});
    PhotoMetadata meta;
    ASSERT_TRUE(LoadPictureWithMetadata(file, meta, true, "", ""));
    PhotoInfo info = ReadFileFacts(file);
    // The first step must leave the camera empty; otherwise the comparison below could pass
    // without AddMetadataFacts doing anything.
    EXPECT_TRUE(info.camera.empty());
    AddMetadataFacts(info, meta);
    const PhotoInfo whole = ReadPhotoInfo(file);
    EXPECT_EQ(PhotoInfoRows(info).size(), PhotoInfoRows(whole).size());
    for (std::size_t i = 0; i < PhotoInfoRows(info).size(); ++i)
        EXPECT_EQ(PhotoInfoRows(info)[i].value, PhotoInfoRows(whole)[i].value) << PhotoInfoRows(info)[i].id;
}

TEST(PhotoInfo, MissingFileAndBrokenBlocksGiveEmptyFields)
{
    TempDir dir;
    const PhotoInfo missing = ReadPhotoInfo(dir / "gone.jpg");
    // The name comes from the path alone, so it is there even though the file is not, while the
    // size is absent rather than zero.
    EXPECT_EQ(missing.fileName, "gone.jpg");
    EXPECT_FALSE(missing.fileSize);
    EXPECT_TRUE(missing.format.empty());
    // Blocks handed over as they are (an open picture's, say), each one garbage.
    PhotoMetadata junk;
    // A little-endian TIFF header whose first directory offset reads 0x7FFFFFFF, far beyond these
    // ten bytes.
    junk.exif = {'I', 'I', '*', 0, 0xff, 0xff, 0xff, 0x7f, 1, 2};
    junk.iptc = {0x1c, 2, 25, 0xff, 0xff};
    junk.xmp = "<x:xmpmeta><rdf:RDF";
    junk.icc = {1, 2, 3};
    PhotoInfo info;
    AddMetadataFacts(info, junk);
    // No file was read into info, so every row must be empty. That includes the pixel size, which
    // may not appear as a pair of zeros.
    for (const PhotoInfoRow& row : PhotoInfoRows(info)) EXPECT_EQ(row.value, "") << row.id;
}

// Colour and grey pictures are both tried because a grey JPEG needs no chrominance table, so the
// estimate must also work from the luminance table alone.
TEST(PhotoInfo, QualityEstimateMatchesTheEncodersQuality)
{
    TempDir dir;
    const ImageBlock colour = MakeDib24(16, 16, [](int x, int y) { return Rgb{x * 16, y * 16, 200}; });
    const ImageBlock grey = MakeDib8Gray(16, 16, [](int x, int y) { return x * 8 + y * 4; });
    // 49, 50 and 51 straddle the point where libjpeg changes its scaling formula: 5000 / q below
    // 50, 200 - 2q from there on. Near 100 many table entries are clamped to 1, which leaves the
    // estimate little to go by.
    for (int q : {30, 49, 50, 51, 75, 85, 92, 99, 100}) {
        for (const ImageBlock* picture : {&colour, &grey}) {
            const fs::path file = dir / "q.jpg";
            ASSERT_TRUE(ImgKitJpegFileSave(file, *picture, "", "", q));
            const std::string bytes = ReadBytes(file);
            EXPECT_EQ(EstimateJpegQuality(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), q)
                << "quality " << q << (picture == &grey ? " grey" : " colour");
        }
    }
}

TEST(PhotoInfo, QualityEstimateOfCutHeadersIsZeroOrRight)
{
    // Every prefix of a tagged file's header: no read past the end, and no guess from half a table.
    TempDir dir;
    const fs::path file = dir / "tagged.jpg";
    WriteTaggedJpeg(file, PhotoTags{}, 70);
    const std::string bytes = ReadBytes(file);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The start-of-scan marker ends the header, and the quantisation tables stand before it.
    const std::size_t scan = bytes.find("\xff\xda");
    ASSERT_NE(scan, std::string::npos);
    // The last prefix, scan + 2 bytes long, includes the whole marker.
    for (std::size_t n = 0; n <= scan + 2; ++n) {
        const int q = EstimateJpegQuality(data, n);
        // Zero means "not known yet". Any other figure than 70 would be a guess from an incomplete
        // table.
        EXPECT_TRUE(q == 0 || q == 70) << n << " bytes gave " << q;
    }
    EXPECT_EQ(EstimateJpegQuality(data, bytes.size()), 70);
    EXPECT_EQ(EstimateJpegQuality(nullptr, 0), 0);
}

TEST(PhotoInfo, RowsAsShown)
{
    PhotoInfo info;
    // 2517332 / 1048576 is 2.40, shown as 2.4 MB; dividing by a million would give 2.5.
    info.fileSize = 2517332;
    info.width = 4000;
    info.height = 3000;
    info.bitDepth = 24;
    info.gps = GpsPosition{-33.8567, 151.2151, 58.5};
    info.keywords = {"harbour", "sydney"};
    info.rating = 3;
    // Keyed by row id, so the checks do not depend on the order of the rows.
    std::map<std::string, std::string> shown;
    for (const PhotoInfoRow& row : PhotoInfoRows(info)) shown[row.id] = row.value;
    EXPECT_EQ(shown["fileSize"], "2.4 MB（2,517,332 バイト）");
    EXPECT_EQ(shown["pixelSize"], "4000 × 3000");
    EXPECT_EQ(shown["depth"], "24 ビット");
    EXPECT_EQ(shown["gps"], "-33.856700°, 151.215100°");
    EXPECT_EQ(shown["altitude"], "58.5 m");
    EXPECT_EQ(shown["keywords"], "harbour, sydney");
    EXPECT_EQ(shown["rating"], "★★★☆☆");
    EXPECT_EQ(shown["quality"], "");
    info.fileSize = 900;
    info.rating = -1;
    info.gps->altitude.reset();
    // The same map is written over, not cleared. The altitude therefore turns empty only if its
    // row is still returned with an empty value; a row left out would keep "58.5 m".
    for (const PhotoInfoRow& row : PhotoInfoRows(info)) shown[row.id] = row.value;
    EXPECT_EQ(shown["fileSize"], "900 バイト");
    EXPECT_EQ(shown["rating"], "不採用");
    EXPECT_EQ(shown["altitude"], "");
}

} // namespace
