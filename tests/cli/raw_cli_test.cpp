// The command line on camera raw files: info, convert and apply read them through the kit's raw
// path, upright, with their shooting information carried into the written file.

#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // libexiv2 0.27's std::auto_ptr

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "imagekit/imgkit.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"
#include "tests/support/dng_builder.h"

namespace {

namespace fs = std::filesystem;

class CliRaw : public ::testing::Test {
protected:
    CliResult Run(const std::vector<std::string>& args)
    {
        return RunCli(KUMIRONA_CLI, dir_ / "settings", args, dir_.path());
    }

    // 64 x 48 stored, turned right: red on the left half as stored, on the top once upright.
    fs::path Dng()
    {
        DngLayout s;
        s.width = 64;
        s.height = 48;
        s.orientation = 6;
        s.scene = [](int x, int) { return x < 32 ? Rgb{200, 30, 30} : Rgb{30, 30, 200}; };
        const fs::path file = dir_ / "photo.dng";
        EXPECT_TRUE(WriteDng(file, s));
        return file;
    }

    TempDir dir_;
};

TEST_F(CliRaw, InfoConvertAndApplyReadRawFiles)
{
    const fs::path in = Dng();
    const CliResult info = Run({"info", in.string()});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out.substr(0, info.out.find('\n')), in.string() + ": RAW 48x64 24-bit");
    EXPECT_NE(info.out.find("camera: Kumirona Test Camera"), std::string::npos) << info.out;

    const fs::path out = dir_ / "photo.jpg";
    const CliResult convert = Run({"convert", in.string(), out.string()});
    ASSERT_EQ(convert.status, 0) << convert.err;
    const ImageBlock upright = ImgKitFileLoad(out, "", "");
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright.Width(), 48);
    EXPECT_EQ(upright.Height(), 64);
    EXPECT_GT(PixelAt(upright, 24, 8).r, 150) << "the stored left half is on top";
    auto image = Exiv2::ImageFactory::open(out.string());
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Image.Model"))->toString(), "Test Camera");
    EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Photo.LensModel"))->toString(), "Test Lens 50mm");
    EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"))->toLong(), 1);
    EXPECT_TRUE(exif.findKey(Exiv2::ExifKey("Exif.Image.DNGVersion")) == exif.end());

    const fs::path negative = dir_ / "negative.png";
    ASSERT_EQ(Run({"apply", in.string(), negative.string(), "negative"}).status, 0);
    const ImageBlock inverted = ImgKitFileLoad(negative, "", "");
    ASSERT_TRUE(inverted);
    EXPECT_LT(PixelAt(inverted, 24, 8).r, 100);

    // Kept as stored: not turned, and the orientation goes into the file.
    const fs::path stored = dir_ / "stored.jpg";
    ASSERT_EQ(Run({"convert", in.string(), stored.string(), "--no-orientation"}).status, 0);
    EXPECT_EQ(ImgKitFileLoad(stored, "", "").Width(), 64);
}

TEST_F(CliRaw, ABrokenRawFileIsOneFailedFile)
{
    WriteBytes(dir_ / "broken.nef", std::string(4000, 'x'));
    const CliResult r = Run({"convert", (dir_ / "broken.nef").string(), (dir_ / "out.jpg").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("broken.nef: "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.jpg"));
}

} // namespace
