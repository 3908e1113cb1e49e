// The command line with JPEG XL: .jxl written lossy or lossless, a JPEG carried losslessly and
// given back byte for byte, the ordinary way whenever the picture or its tags change.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"
#include "tests/support/test_exif.h"

namespace {

namespace fs = std::filesystem;

// Drives the command line through files in dir_ and judges it by exit status, printed text and
// what the written files hold. The tests start from a JPEG with EXIF or from a PNG, go to .jxl and
// then mostly back again, since the way back shows whether the first step kept the original bytes,
// the exact pixels or neither. Settings live inside dir_ too, so a run does not depend on the
// user's own.
class CliJxl : public ::testing::Test {
protected:
    CliResult Run(const std::vector<std::string>& args)
    {
        return RunCli(KUMIRONA_CLI, dir_ / "settings", args, dir_.path());
    }

    static ImageBlock Picture()
    {
        // The factors keep the channels in a byte without wrapping: 29 * 8 = 232 and 19 * 12 =
        // 228, with the noise masked to 0..255.
        return MakeDib24(30, 20, [](int x, int y) { return Rgb{x * 8, y * 12, int(NoiseValue(x, y) & 255)}; });
    }

    // A camera JPEG with a date taken.
    fs::path CameraJpeg()
    {
        PhotoMetadata meta;
        meta.exif = MakeExifWithDateTaken("2022:10:11 12:13:14");
        const fs::path file = dir_ / "camera.jpg";
        EXPECT_TRUE(
            SavePictureWithMetadata(file, Picture(), meta, PictureFileFormat::Jpeg, 90, MetadataPolicy::Keep, "", ""));
        return file;
    }

    TempDir dir_;
};

TEST_F(CliJxl, JpegIsCarriedLosslesslyAndGivenBackIdentical)
{
    const fs::path jpeg = CameraJpeg();
    const fs::path jxl = dir_ / "carried.jxl", back = dir_ / "back.jpg";
    const CliResult r = Run({"convert", jpeg.string(), jxl.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(Run({"convert", jxl.string(), back.string()}).status, 0);
    // Bytes are compared, not pixels: a decode and a second encode could look the same and still
    // not be the original file.
    EXPECT_EQ(ReadBytes(back), ReadBytes(jpeg));
    const CliResult info = Run({"info", jxl.string()});
    EXPECT_EQ(info.status, 0);
    EXPECT_NE(info.out.find("JPEG XL 30x20 24-bit"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("2022:10:11 12:13:14"), std::string::npos) << info.out;
}

TEST_F(CliJxl, ChangesTakeTheOrdinaryWay)
{
    const fs::path jpeg = CameraJpeg();
    // An operation, a quality, or tags to strip: the picture is decoded and encoded again.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"apply", "negative"}, std::vector<std::string>{"convert", "--quality", "95"},
          std::vector<std::string>{"convert", "--strip-metadata"}}) {
        // The command comes first and its remaining words go after the two paths, giving for
        // example: convert camera.jpg out.jxl --quality 95.
        std::vector<std::string> args = {extra[0], jpeg.string(), (dir_ / "out.jxl").string()};
        args.insert(args.end(), extra.begin() + 1, extra.end());
        const CliResult r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(Run({"convert", (dir_ / "out.jxl").string(), (dir_ / "out.jpg").string()}).status, 0);
        // Had the JPEG been carried inside out.jxl, converting back would return its exact bytes,
        // so a difference proves a new encode.
        EXPECT_NE(ReadBytes(dir_ / "out.jpg"), ReadBytes(jpeg)) << extra[0] << " " << extra.back();
        PhotoMetadata meta;
        ASSERT_TRUE(LoadPictureWithMetadata(dir_ / "out.jxl", meta, true, "", ""));
        // The last words are negative, 95 and --strip-metadata, so the EXIF must be gone in the
        // third round and still present in the first two.
        EXPECT_EQ(meta.exif.empty(), extra.back() == "--strip-metadata") << extra.back();
    }
}

TEST_F(CliJxl, LosslessAtQuality100AndLossyBelow)
{
    const fs::path png = dir_ / "in.png";
    ASSERT_TRUE(ImgKitPngFileSave(png, Picture(), "", ""));
    ASSERT_EQ(Run({"convert", png.string(), (dir_ / "exact.jxl").string(), "--quality", "100"}).status, 0);
    ASSERT_EQ(Run({"convert", (dir_ / "exact.jxl").string(), (dir_ / "exact.png").string()}).status, 0);
    EXPECT_TRUE(SamePixels(ImgKitFileLoad(dir_ / "exact.png", "", ""), Picture()));
    ASSERT_EQ(Run({"convert", png.string(), (dir_ / "lossy.jxl").string(), "--quality", "70"}).status, 0);
    const ImageBlock lossy = ImgKitFileLoad(dir_ / "lossy.jxl", "", "");
    ASSERT_TRUE(lossy);
    EXPECT_EQ(lossy.Width(), 30);
    // Without this check a tool that ignored --quality and stayed lossless would pass.
    EXPECT_FALSE(SamePixels(lossy, Picture()));
    // A damaged .jxl is a file error, not a crash.
    WriteBytes(dir_ / "bad.jxl", ReadBytes(dir_ / "lossy.jxl").substr(0, 20));
    // Twenty bytes leave the start of a real file, so the failure comes from missing data under a
    // valid name.
    const CliResult bad = Run({"convert", (dir_ / "bad.jxl").string(), (dir_ / "bad.jpg").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("bad.jxl: "), std::string::npos) << bad.err;
}

} // namespace
