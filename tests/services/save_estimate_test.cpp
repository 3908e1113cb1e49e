// The size estimate of the save dialog: exact for a small picture, close for a large one sampled
// by tiles, growing with the quality, and sane for a picture far wider than high.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "services/save_estimate.h"
#include "tests/support/dib_builders.h"

namespace {

// Smooth sky above, fine noise below and a band of edges between: the detail differs across the
// picture, so a sample of one corner would be far off.
ImageBlock Scene(int width, int height)
{
    return MakeDib24(width, height, [width, height](int x, int y) {
        const std::uint32_t n = NoiseValue(x, y);
        if (y < height / 3) return Rgb{90 + x * 60 / width, 140 + y * 40 / height, 220};
        if (y < height / 2) return ((x / 7 + y / 5) % 2) ? Rgb{200, 180, 40} : Rgb{30, 60, 20};
        return Rgb{int(60 + (n & 63)), int(90 + ((n >> 8) & 63)), int(40 + ((n >> 16) & 31))};
    });
}

std::uint64_t ActualSize(const ImageBlock& picture, PictureFileFormat format, int quality)
{
    std::vector<std::uint8_t> bytes;
    std::string dropped;
    EXPECT_TRUE(EncodePictureWithMetadata(picture, {}, format, quality, MetadataPolicy::Keep, "", "", bytes, dropped));
    return bytes.size();
}

} // namespace

TEST(SaveEstimate, ASmallPictureIsEncodedWhole)
{
    const ImageBlock picture = Scene(300, 200);
    const SizeSample sample = MakeSizeSample(picture);
    ASSERT_TRUE(sample.whole);
    EXPECT_EQ(EstimateFileSize(sample, {}, PictureFileFormat::Jpeg, 80, MetadataPolicy::Keep),
              ActualSize(picture, PictureFileFormat::Jpeg, 80));
}

TEST(SaveEstimate, ALargePictureIsSampledAndEstimatedClosely)
{
    struct Case {
        PictureFileFormat format;
        int quality;
    };
    // Sampled at a quarter of its area (the pictures stay small for the sanitizers).
    const ImageBlock picture = Scene(1200, 900);
    const SizeSample sample = MakeSizeSample(picture, 1200 * 900 / 4);
    ASSERT_FALSE(sample.whole);
    EXPECT_LE(std::int64_t(sample.picture.Width()) * sample.picture.Height(), 1200 * 900 / 4);
    EXPECT_GT(sample.scale, 3.9);
    for (const Case c :
         {Case{PictureFileFormat::Jpeg, 40}, Case{PictureFileFormat::Jpeg, 92}, Case{PictureFileFormat::Webp, 75}}) {
        SCOPED_TRACE(c.quality);
        const double actual = double(ActualSize(picture, c.format, c.quality));
        const double estimate = double(EstimateFileSize(sample, {}, c.format, c.quality, MetadataPolicy::Keep));
        EXPECT_LT(std::abs(estimate - actual) / actual, 0.15) << estimate << " for " << actual;
    }
}

TEST(SaveEstimate, GrowsWithTheQualityAndCopesWithAThinPicture)
{
    const ImageBlock thin = Scene(4000, 40);
    const SizeSample sample = MakeSizeSample(thin, 40000);
    ASSERT_FALSE(sample.whole);
    std::uint64_t previous = 0;
    for (int quality : {30, 60, 90}) {
        const std::uint64_t size = EstimateFileSize(sample, {}, PictureFileFormat::Jpeg, quality, MetadataPolicy::Keep);
        EXPECT_GT(size, previous);
        previous = size;
    }
    const double actual = double(ActualSize(thin, PictureFileFormat::Jpeg, 90));
    EXPECT_LT(std::abs(double(previous) - actual) / actual, 0.3);
}
