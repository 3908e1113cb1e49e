// apply --lossless and upright: JPEG turns and crops that move the stored blocks, and the notes
// when they have to decode and encode instead.

#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // libexiv2 0.27's std::auto_ptr

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/settings_store.h"
#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

class CliLossless : public ::testing::Test {
protected:
    CliResult Run(const std::vector<std::string>& args)
    {
        return RunCli(KUMIRONA_CLI, dir_ / "settings", args, dir_.path());
    }

    fs::path Photo(const std::string& name, int width, int height, int orientation = 1)
    {
        const fs::path file = dir_ / name;
        const ImageBlock picture = MakeDib24(width, height, [](int x, int y) {
            const std::uint32_t n = NoiseValue(x, y);
            return Rgb{(x * 4 + int(n & 31)) & 255, (y * 3 + int((n >> 8) & 31)) & 255, int((n >> 16) & 255)};
        });
        EXPECT_TRUE(ImgKitJpegFileSave(file, picture, "", "", 90));
        if (orientation != 1) {
            auto image = Exiv2::ImageFactory::open(file.string());
            image->readMetadata();
            Exiv2::ExifData exif;
            exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
            exif["Exif.Image.Make"] = std::string("Testcam");
            image->setExifData(exif);
            image->writeMetadata();
        }
        return file;
    }

    static ImageBlock Load(const fs::path& file) { return ImgKitFileLoad(file, "", ""); }

    TempDir dir_;
};

// A right turn and a left turn, both lossless, give back the very blocks: the same pixels to the
// last bit, which a decode and encode never does.
TEST_F(CliLossless, TurnThereAndBackIsExact)
{
    const fs::path in = Photo("in.jpg", 64, 48);
    const fs::path turned = dir_ / "turned.jpg", back = dir_ / "back.jpg";
    CliResult r = Run({"apply", in.string(), turned.string(), "rotate:code=2", "--lossless"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(turned, info));
    EXPECT_EQ(info.width, 48);
    EXPECT_EQ(info.height, 64);
    r = Run({"apply", turned.string(), back.string(), "rotate:code=1", "--lossless"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(SamePixels(Load(in), Load(back)));

    // The ordinary way loses a little.
    const fs::path lossy = dir_ / "lossy.jpg", lossyBack = dir_ / "lossy-back.jpg";
    ASSERT_EQ(Run({"apply", in.string(), lossy.string(), "rotate:code=2"}).status, 0);
    ASSERT_EQ(Run({"apply", lossy.string(), lossyBack.string(), "rotate:code=1"}).status, 0);
    EXPECT_FALSE(SamePixels(Load(in), Load(lossyBack)));
}

// What cannot be done on the blocks is done the ordinary way, with a note naming the file.
TEST_F(CliLossless, FallsBackWithANote)
{
    const fs::path odd = Photo("odd.jpg", 61, 48); // 61 columns: a mirror would bring 13 to the left
    const fs::path out = dir_ / "out.jpg";
    CliResult r = Run({"apply", odd.string(), out.string(), "rotate:code=4", "--lossless"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(odd.string() + ": fell back to decoding and encoding"), std::string::npos) << r.err;
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(out, info));
    EXPECT_EQ(info.width, 61);

    r = Run({"apply", odd.string(), out.string(), "rotate:code=2", "negative", "--lossless"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("fell back"), std::string::npos) << r.err;

    // JpegLosslessTrim=1 trims the partial column instead.
    SetSettingsLocation((dir_ / "settings").string());
    WriteSetting("JpegLosslessTrim", "1");
    r = Run({"apply", odd.string(), out.string(), "rotate:code=4", "--lossless"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("trimmed: 48 x 48"), std::string::npos) << r.err;
    ASSERT_TRUE(ImgKitFileType(out, info));
    EXPECT_EQ(info.width, 48);

    // Not a JPEG: the ordinary way, no note.
    const fs::path bmp = dir_ / "in.bmp";
    ASSERT_TRUE(ImgKitBmpFileSave(bmp, MakeDib24(8, 8), "", ""));
    r = Run({"apply", bmp.string(), out.string(), "rotate:code=2", "--lossless"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST_F(CliLossless, CropCornerGoesToTheGrid)
{
    const fs::path in = Photo("in.jpg", 64, 48);
    const fs::path out = dir_ / "cut.jpg";
    const CliResult r = Run({"apply", in.string(), out.string(), "cut:left=21,top=5,right=40,bottom=30", "--lossless"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("corner moved to the block grid: 25 x 31"), std::string::npos) << r.err;
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(out, info));
    EXPECT_EQ(info.width, 25); // from column 16 (4:2:0 blocks are 16 pixels) to 40
    EXPECT_EQ(info.height, 31);
}

// upright: in place, orientation 1, the sizes swapped by the turn; a file it cannot turn without
// loss is kept as it was, and so is anything that is not a JPEG.
TEST_F(CliLossless, UprightInPlace)
{
    const fs::path file = Photo("tagged.jpg", 64, 48, 6);
    PhotoMetadata meta;
    const ImageBlock shown = LoadPictureWithMetadata(file, meta, true, "", "");
    CliResult r = Run({"upright", file.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const PhotoMetadata after = ReadPhotoMetadata(file);
    EXPECT_EQ(ExifOrientation(after.exif), 1);
    EXPECT_EQ(SummarisePhoto(after).camera.find("Testcam") != std::string::npos, true);
    const ImageBlock stored = Load(file);
    ASSERT_EQ(stored.Width(), 48);
    ASSERT_EQ(stored.Height(), 64);
    EXPECT_GT(Psnr(shown, stored), 40.0);

    const fs::path odd = Photo("odd.jpg", 61, 45, 8);
    const std::string before = ReadBytes(odd);
    const fs::path bmp = dir_ / "in.bmp";
    ASSERT_TRUE(ImgKitBmpFileSave(bmp, MakeDib24(8, 8), "", ""));
    r = Run({"upright", odd.string(), bmp.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(odd.string() + ": kept as it was"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(bmp.string() + ": "), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(odd), before);
    EXPECT_EQ(Run({"upright"}).status, 2);
}

// batch rotate --lossless: the same path per file, a note for each that fell back.
TEST_F(CliLossless, BatchRotate)
{
    const fs::path whole = Photo("whole.jpg", 64, 48), odd = Photo("odd.jpg", 61, 45);
    const fs::path out = dir_ / "out";
    CliResult r = Run(
        {"batch", "rotate", whole.string(), odd.string(), "--out", out.string(), "--rotation", "ccw", "--lossless"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find(whole.string() + ":"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(odd.string() + ": fell back to decoding and encoding"), std::string::npos) << r.err;
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(out / "odd.jpg", info));
    EXPECT_EQ(info.width, 45);
    // Turned back without loss: the very pixels.
    const fs::path back = dir_ / "back";
    r = Run(
        {"batch", "rotate", (out / "whole.jpg").string(), "--out", back.string(), "--rotation", "cw", "--lossless"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(SamePixels(Load(whole), Load(back / "whole.jpg")));
    EXPECT_EQ(Run({"batch", "gamma", whole.string(), "--out", back.string(), "--lossless"}).status, 2);
}

} // namespace
