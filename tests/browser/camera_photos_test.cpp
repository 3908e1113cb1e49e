// Camera photos in the browser and the batch: thumbnails turned upright by the recorded
// orientation (behind the setting), batch results that keep the shooting information.

#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // libexiv2 0.27's std::auto_ptr

#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>

#include <cstdlib>

#include "browser/batch_rules.h"
#include "browser/thumbnail_store.h"
#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

// Red and blue differ by 210 in two channels, far more than the 40 that Near allows, so a half on
// the wrong side cannot pass for the right one.
constexpr Rgb kRed{230, 20, 20}, kBlue{20, 20, 230};

// Stored 300 x 200: the left half red, the right half blue.
ImageBlock StoredHalves()
{
    return MakeDib24(300, 200, [](int x, int) { return x < 150 ? kRed : kBlue; });
}

// Tags the file as a camera would: the orientation, the maker and the shooting date.
void TagAsCamera(const fs::path& file, int orientation)
{
    // The file must already hold a picture. Its metadata is read first, so the tags are added to
    // what is there, and the stored pixels stay as they are: only the tag asks for a turn.
    auto image = Exiv2::ImageFactory::open(file.string());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    // Exiv2 takes the value type from the C++ type, so the cast stores the 16-bit number that Exif
    // prescribes for the orientation.
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
    exif["Exif.Image.Make"] = std::string("Testcam");
    exif["Exif.Photo.DateTimeOriginal"] = std::string("2023:04:05 06:07:08");
    image->setExifData(exif);
    // Up to here only the image object in memory has changed; this call puts the tags into the
    // file.
    image->writeMetadata();
}

bool Near(Rgb got, Rgb want)
{
    return std::abs(got.r - want.r) <= 40 && std::abs(got.g - want.g) <= 40 && std::abs(got.b - want.b) <= 40;
}

// Thumbnails follow the orientation again after the test.
struct OrientationGuard {
    // The setting belongs to no object and outlasts a test. A destructor restores it even when a
    // failed ASSERT returns early.
    ~OrientationGuard() { SetThumbnailsFollowOrientation(true); }
};

struct ThumbCase {
    const char* name;
    const char* extension;
    bool follow;
};
class OrientedThumbnail : public ::testing::TestWithParam<ThumbCase> {};

TEST_P(OrientedThumbnail, UprightOnlyWithTheSetting)
{
    const ThumbCase& c = GetParam();
    OrientationGuard guard;
    SetThumbnailsFollowOrientation(c.follow);
    TempDir dir;
    const fs::path file = dir / (std::string("photo") + c.extension);
    const ImageBlock stored = StoredHalves();
    ASSERT_TRUE(std::string(c.extension) == ".jpg" ? ImgKitJpegFileSave(file, stored, "", "", 95)
                                                   : ImgKitPngFileSave(file, stored, "", ""));
    // Orientation 6 means that the stored picture has to be turned 90 degrees clockwise to stand
    // upright. It is added after the save, which creates the file.
    TagAsCamera(file, 6);

    const ImageBlock thumb = MakeThumbnailPicture(file);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb.BitCount(), 24);
    if (c.follow) {
        // Shown turned right: the stored left half becomes the top.
        ASSERT_EQ(thumb.Width(), 66);
        ASSERT_EQ(thumb.Height(), 100);
        EXPECT_TRUE(Near(PixelAt(thumb, 33, 20), kRed));
        EXPECT_TRUE(Near(PixelAt(thumb, 33, 80), kBlue));
    } else {
        // The tag is ignored here: 300 x 200 shrinks to 100 x 66 with red still on the left.
        ASSERT_EQ(thumb.Width(), 100);
        ASSERT_EQ(thumb.Height(), 66);
        EXPECT_TRUE(Near(PixelAt(thumb, 20, 33), kRed));
        EXPECT_TRUE(Near(PixelAt(thumb, 80, 33), kBlue));
    }
}

INSTANTIATE_TEST_SUITE_P(Thumbnail, OrientedThumbnail,
                         ::testing::Values(ThumbCase{"jpeg_upright", ".jpg", true},
                                           ThumbCase{"jpeg_as_stored", ".jpg", false},
                                           ThumbCase{"png_upright", ".png", true},
                                           ThumbCase{"png_as_stored", ".png", false}),
                         [](const auto& i) { return std::string(i.param.name); });

struct BatchCase {
    const char* name;
    int mode;
    const char* output;
    int strip; // 0 keep, 1 without position, 2 nothing
};
class BatchKeepsTags : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchKeepsTags, ResultCarriesTheShootingInformation)
{
    const BatchCase& c = GetParam();
    TempDir dir;
    const fs::path source = dir / "IMG_0001.jpg";
    ASSERT_TRUE(ImgKitJpegFileSave(source, StoredHalves(), "", "", 95));
    TagAsCamera(source, 6);

    BatchJob job;
    job.mode = c.mode;
    job.levelItem = 1;
    job.formatItem = 2;
    job.metadataPolicy = c.strip == 2   ? MetadataPolicy::StripAll
                         : c.strip == 1 ? MetadataPolicy::StripGps
                                        : MetadataPolicy::Keep;
    const fs::path output = dir / c.output;
    // An assertion that ends the test, since all checks below read the written file.
    ASSERT_EQ(RunBatchImage(job, source, output), BatchImageResult::Written);

    // Opened upright, so the result is tall and tagged as upright.
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(output, info));
    EXPECT_EQ(info.width, 200);
    EXPECT_EQ(info.height, 300);
    const PhotoMetadata meta = ReadPhotoMetadata(output);
    // The pixels are already turned, so a 6 copied from the source would make a viewer turn them a
    // second time. This holds for the stripped result too, whose Exif data is empty.
    EXPECT_EQ(meta.orientation, 1);
    const PhotoSummary summary = SummarisePhoto(meta);
    // Removing the position (strip 1) must leave the maker and the date, just as keeping
    // everything does; only strip 2 loses them.
    if (c.strip == 2) {
        EXPECT_TRUE(meta.exif.empty());
        EXPECT_EQ(summary.camera, "");
    } else {
        EXPECT_EQ(summary.camera, "Testcam");
        EXPECT_EQ(summary.dateTaken, "2023:04:05 06:07:08");
    }
}

INSTANTIATE_TEST_SUITE_P(Batch, BatchKeepsTags,
                         ::testing::Values(BatchCase{"gamma_jpeg", 6, "out.jpg", 0},
                                           BatchCase{"to_tiff", 4, "out.tif", 0},
                                           BatchCase{"without_position", 6, "out.jpg", 1},
                                           BatchCase{"stripped", 6, "out.jpg", 2}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
