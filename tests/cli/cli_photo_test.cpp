// The command line with camera photos: info lists the shooting information, convert and apply
// open pictures upright and keep (or strip) what the camera recorded, WebP is written.

#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // libexiv2 0.27's std::auto_ptr

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imagekit/colour_profile.h"
#include "imagekit/imgkit.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

using Result = CliResult;

// Each test gets its own fixture object and so its own dir_, which holds the settings folder and
// the pictures. A test makes a photo with CameraJpeg, hands its path to Run, and then looks at the
// written file from two sides: the pixels through the kit, the tags through ExifOf.
class CliPhoto : public ::testing::Test {
protected:
    Result Run(const std::vector<std::string>& args)
    {
        return RunCli(KUMIRONA_CLI, dir_ / "settings", args, dir_.path());
    }

    // A picture 20 wide and 10 high, left half red, stored turned (orientation 6), with camera tags.
    fs::path CameraJpeg()
    {
        const fs::path file = dir_ / "camera.jpg";
        // The stored block is 10 wide and 20 high with its top ten rows red. Orientation 6 says
        // that the first row belongs on the right, so once turned, columns 10 to 19 of the 20 x 10
        // picture are the red ones.
        const ImageBlock stored = MakeDib24(10, 20, [](int, int y) {
            return y < 10 ? Rgb{220, 20, 20} : Rgb{20, 20, 220};
        });
        // The ASSERT macros of gtest need a function that returns void. This helper returns a
        // path, so it can only note a failed save and go on.
        EXPECT_TRUE(ImgKitJpegFileSave(file, stored, "", "", 95));
        auto image = Exiv2::ImageFactory::open(file.string());
        image->readMetadata();
        Exiv2::ExifData exif;
        // The C++ type chooses how Exiv2 stores a value: uint16_t becomes an Exif SHORT and
        // URational a fraction of two unsigned numbers. A plain int would be stored as a signed
        // 32-bit value instead.
        exif["Exif.Image.Orientation"] = std::uint16_t(6);
        exif["Exif.Image.Make"] = std::string("NIKON CORPORATION");
        exif["Exif.Image.Model"] = std::string("NIKON Z 6");
        exif["Exif.Photo.DateTimeOriginal"] = std::string("2023:05:04 12:34:56");
        exif["Exif.Photo.LensModel"] = std::string("NIKKOR Z 24-70mm f/4 S");
        exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
        exif["Exif.Photo.FNumber"] = Exiv2::URational(8, 1);
        exif["Exif.Photo.ISOSpeedRatings"] = std::uint16_t(100);
        exif["Exif.GPSInfo.GPSLatitudeRef"] = std::string("N");
        image->setExifData(exif);
        // Until this call the tags exist only in memory, and the tool, which is another process,
        // reads the file.
        image->writeMetadata();
        return file;
    }

    Exiv2::ExifData ExifOf(const fs::path& file)
    {
        auto image = Exiv2::ImageFactory::open(file.string());
        image->readMetadata();
        // The function returns by value, so the tags are copied out before the image object that
        // owns them goes away.
        return image->exifData();
    }

    TempDir dir_;
};

bool HasKey(const Exiv2::ExifData& exif, const char* key)
{
    // findKey only searches, while the [] operator would add a missing key and cannot be used on
    // const data.
    return exif.findKey(Exiv2::ExifKey(key)) != exif.end();
}

TEST_F(CliPhoto, InfoPrintsOrientationAndShootingFields)
{
    const fs::path file = CameraJpeg();
    const Result r = Run({"info", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The size is the stored one, 10x20, with the turn named on its own line. Of the two
    // fractions, 1/250 stays a fraction and 8/1 becomes F8.
    EXPECT_EQ(r.out, file.string() + ": JPEG 10x20 24-bit\n"
                                     "  orientation: 6\n"
                                     "  date taken: 2023:05:04 12:34:56\n"
                                     "  camera: NIKON Z 6\n"
                                     "  lens: NIKKOR Z 24-70mm f/4 S\n"
                                     "  exposure: 1/250 s F8 ISO 100\n");
}

TEST_F(CliPhoto, ConvertOpensUprightAndKeepsOrStripsTheTags)
{
    const fs::path in = CameraJpeg();
    const fs::path kept = dir_ / "kept.png", bare = dir_ / "bare.webp", noGps = dir_ / "nogps.tif",
                   asStored = dir_ / "stored.jpg";
    ASSERT_EQ(Run({"convert", in.string(), kept.string()}).status, 0);
    const ImageBlock upright = ImgKitFileLoad(kept, "", "");
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright.Width(), 20);
    EXPECT_EQ(upright.Height(), 10);
    // This pixel is in the middle of the red half. Red was saved as 220 there and as 20 in the
    // other half, so 150 tells the halves apart and leaves room for JPEG losses.
    EXPECT_GT(PixelAt(upright, 15, 5).r, 150) << "the top of the stored picture is on the right";
    const Exiv2::ExifData exif = ExifOf(kept);
    // The pixels are already turned, so the tag has to say 1. A 6 left in place would make a
    // viewer turn the picture a second time.
    EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"))->toLong(), 1);
    EXPECT_TRUE(HasKey(exif, "Exif.Photo.LensModel"));
    EXPECT_TRUE(HasKey(exif, "Exif.GPSInfo.GPSLatitudeRef"));

    ASSERT_EQ(Run({"convert", in.string(), bare.string(), "--strip-metadata"}).status, 0);
    EXPECT_TRUE(ExifOf(bare).empty());
    ASSERT_EQ(Run({"apply", in.string(), noGps.string(), "negative", "--strip-gps"}).status, 0);
    EXPECT_FALSE(HasKey(ExifOf(noGps), "Exif.GPSInfo.GPSLatitudeRef"));
    EXPECT_TRUE(HasKey(ExifOf(noGps), "Exif.Photo.LensModel"));

    // Without turning, the pixels stay 10 wide and the tag stays 6. The two belong together, since
    // either one alone would show the picture lying on its side.
    ASSERT_EQ(Run({"convert", in.string(), asStored.string(), "--no-orientation"}).status, 0);
    const ImageBlock stored = ImgKitFileLoad(asStored, "", "");
    EXPECT_EQ(stored.Width(), 10);
    EXPECT_EQ(ExifOf(asStored).findKey(Exiv2::ExifKey("Exif.Image.Orientation"))->toLong(), 6);

    // info does not take this option, so the run ends as a usage error with status 2, not with the
    // 1 of a file that fails.
    const Result wrong = Run({"info", in.string(), "--strip-metadata"});
    EXPECT_EQ(wrong.status, 2);
}

TEST_F(CliPhoto, WebpLosslessAtQualityHundred)
{
    const ImageBlock original = MakeDib24(9, 7, [](int x, int y) { return Rgb{x * 20, y * 30, 77}; });
    const fs::path in = dir_ / "in.bmp", out = dir_ / "out.webp";
    ASSERT_TRUE(ImgKitBmpFileSave(in, original, "", ""));
    const Result r = Run({"convert", in.string(), out.string(), "--quality", "100"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(SamePixels(ImgKitFileLoad(out, "", ""), original));
    EXPECT_EQ(Run({"info", out.string()}).out, out.string() + ": WebP 9x7 24-bit\n");
}

// exiftool's checks of the EXIF standard's rules for each file type find nothing in what convert
// writes from a camera photo with a wide-gamut profile, IPTC and XMP (in TIFF the tags of
// compressed files, in JPEG the required ones, the density, the profile's colour space tag).
TEST_F(CliPhoto, ExiftoolFindsNothingToValidate)
{
    if (RunShell("command -v exiftool", dir_.path()).status != 0)
        GTEST_SKIP() << "exiftool is not installed (Debian package libimage-exiftool-perl)";
    const fs::path in = CameraJpeg();
    {
        auto image = Exiv2::ImageFactory::open(in.string());
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        exif["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
        exif["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
        exif["Exif.Image.ResolutionUnit"] = std::uint16_t(2);
        exif["Exif.Photo.PixelXDimension"] = std::uint32_t(10);
        exif["Exif.Photo.PixelYDimension"] = std::uint32_t(20);
        // exiftool wants a TIFF's position to say how it was found; the camera did not.
        exif.erase(exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSLatitudeRef")));
        image->setExifData(exif);
        Exiv2::IptcData iptc;
        iptc["Iptc.Application2.Caption"] = std::string("Harbour at dusk");
        iptc["Iptc.Application2.City"] = std::string("Kobe");
        image->setIptcData(iptc);
        Exiv2::XmpData xmp;
        xmp["Xmp.dc.title"] = std::string("lang=\"x-default\" Harbour");
        image->setXmpData(xmp);
        const std::vector<std::uint8_t> p3 =
            ProfileFromCodedColour(12, {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290}, 13);
        ASSERT_FALSE(p3.empty());
        Exiv2::DataBuf profile(p3.data(), static_cast<long>(p3.size()));
        // The false turns off Exiv2's own check of the profile, so the bytes go in as they were
        // built.
        image->setIccProfile(profile, false);
        image->writeMetadata();
    }
    for (const char* name : {"out.jpg", "out.png", "out.tif", "out.webp"}) {
        SCOPED_TRACE(name);
        const fs::path out = dir_ / name;
        const Result r = Run({"convert", in.string(), out.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const CliResult check =
            RunShell("timeout 60 exiftool -validate -warning -error -a -s " + ShellQuote(out.string()), dir_.path());
        ASSERT_EQ(check.status, 0) << check.err;
        // Output with nothing in it would also lack the words Warning and Error, so the OK line
        // has to be present as well.
        EXPECT_NE(check.out.find("Validate                        : OK"), std::string::npos) << check.out;
        EXPECT_EQ(check.out.find("Warning"), std::string::npos) << check.out;
        EXPECT_EQ(check.out.find("Error"), std::string::npos) << check.out;
        EXPECT_NE(ExifOf(out).findKey(Exiv2::ExifKey("Exif.Image.Model")), ExifOf(out).end());
    }
}

} // namespace
