// Saving to a size: the search picks the highest quality whose whole file (metadata included)
// fits, and says when even the lowest one does not.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imagekit/photo_metadata.h"
#include "tests/support/dib_builders.h"

namespace {

// Noise with a gradient: the file grows steadily with the quality.
ImageBlock Photo()
{
    return MakeDib24(160, 120, [](int x, int y) {
        const std::uint32_t n = NoiseValue(x, y);
        return Rgb{int((x + (n & 63)) & 255), int((y * 2 + ((n >> 8) & 63)) & 255),
                   int(((x + y) + ((n >> 16) & 63)) & 255)};
    });
}

PhotoMetadata SomeMetadata()
{
    PhotoMetadata meta;
    // A comment-sized XMP packet: the size counted must include it.
    meta.xmp = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
               "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/></x:xmpmeta>"
               "<?xpacket end='w'?>";
    return meta;
}

std::size_t SizeAt(const ImageBlock& picture, const PhotoMetadata& meta, PictureFileFormat format, int quality)
{
    std::vector<std::uint8_t> bytes;
    std::string dropped;
    EXPECT_TRUE(
        EncodePictureWithMetadata(picture, meta, format, quality, MetadataPolicy::Keep, "", "", bytes, dropped));
    return bytes.size();
}

TEST(TargetSize, FindsTheHighestQualityThatFits)
{
    const ImageBlock picture = Photo();
    const PhotoMetadata meta = SomeMetadata();
    struct Case {
        PictureFileFormat format;
        int between; // the target lies between the sizes at this quality and the next
        int top;
    };
    for (const Case c : {Case{PictureFileFormat::Jpeg, 55, 100}, Case{PictureFileFormat::Jpeg, 85, 100},
                         Case{PictureFileFormat::Webp, 60, 99}, Case{PictureFileFormat::Webp, 90, 99}}) {
        SCOPED_TRACE(c.between);
        const std::size_t at = SizeAt(picture, meta, c.format, c.between);
        const std::size_t next = SizeAt(picture, meta, c.format, c.between + 1);
        ASSERT_LT(at, next);
        const TargetSizeResult r =
            EncodeForTargetSize(picture, meta, c.format, (at + next) / 2, MetadataPolicy::Keep, "", "");
        ASSERT_TRUE(r.encoded);
        EXPECT_TRUE(r.fits);
        EXPECT_LE(r.bytes.size(), (at + next) / 2);
        EXPECT_GE(r.quality, c.between);
        EXPECT_GT(SizeAt(picture, meta, c.format, r.quality + 1), (at + next) / 2) << "a higher quality fits";
        // The bytes are the very file a save at that quality writes.
        EXPECT_EQ(r.bytes.size(), SizeAt(picture, meta, c.format, r.quality));

        // A target above everything gives the top of the range (WebP's 100 is lossless, not tried).
        const TargetSizeResult all =
            EncodeForTargetSize(picture, meta, c.format, 1u << 30, MetadataPolicy::Keep, "", "");
        EXPECT_TRUE(all.fits);
        EXPECT_EQ(all.quality, c.top);
    }
}

TEST(TargetSize, TooSmallATargetGivesTheLowestQuality)
{
    const ImageBlock picture = Photo();
    const PhotoMetadata meta = SomeMetadata();
    for (const PictureFileFormat format : {PictureFileFormat::Jpeg, PictureFileFormat::Webp}) {
        const std::size_t lowest = SizeAt(picture, meta, format, 30);
        const TargetSizeResult r = EncodeForTargetSize(picture, meta, format, lowest - 1, MetadataPolicy::Keep, "", "");
        ASSERT_TRUE(r.encoded);
        EXPECT_FALSE(r.fits);
        EXPECT_EQ(r.quality, 30);
        EXPECT_EQ(r.bytes.size(), lowest);
        // Exactly the size at 30 fits.
        EXPECT_TRUE(EncodeForTargetSize(picture, meta, format, lowest, MetadataPolicy::Keep, "", "").fits);
    }
}

TEST(TargetSize, OnlyJpegAndWebp)
{
    const TargetSizeResult r =
        EncodeForTargetSize(Photo(), {}, PictureFileFormat::Png, 1u << 20, MetadataPolicy::Keep, "", "");
    EXPECT_FALSE(r.encoded);
    EXPECT_TRUE(r.bytes.empty());
}

} // namespace
