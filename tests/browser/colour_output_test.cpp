// Outputs that carry no colour profile get the photo's colours in sRGB: the conversion itself on
// every depth, and the thumbnails and catalogue pictures of a wide-gamut photo. sRGB and untagged
// photos come out byte for byte as before.

#include <gtest/gtest.h>

#include <cstdlib>

#include "browser/catalogue_html.h"
#include "browser/thumbnail_store.h"
#include "imagekit/colour_output.h"
#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"
#include "tests/support/dib_builders.h"
#include "tests/support/test_profiles.h"

namespace {

constexpr Rgb kColour{200, 100, 50};

// The tolerance applies to each channel on its own, not to their sum.
bool Near(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST(ColourOutput, WideGamutPixelsAndTablesBecomeSrgb)
{
    const std::vector<std::uint8_t> adobe = MakeAdobeRgbProfile();
    // An empty profile leaves a picture unchanged, as the next test shows, so the conversion could
    // not be checked with one.
    ASSERT_FALSE(adobe.empty());
    const Rgb want = ReferenceToSrgb(adobe, kColour);
    ASSERT_FALSE(Near(want, kColour, 5)); // the profile matters for this colour

    for (int bits : {24, 32}) {
        // The bytes C8, 64 and 32 are 200, 100 and 50. The leading FF is the fourth byte of a
        // 32-bit pixel, for which 24 bits have no room.
        ImageBlock picture = MakeRaw(5, 3, bits, [](int, int) { return 0xFFC86432u; }); // kColour
        ASSERT_EQ(picture.BitCount(), bits);
        picture = ConvertPictureToSrgb(std::move(picture), adobe);
        EXPECT_EQ(picture.BitCount(), bits);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_TRUE(Near(PixelAt(picture, x, y), want, 1)) << bits << " bits";
    }
    // A palette picture keeps its indices; its table is converted.
    ImageBlock indexed = MakeDibIndexed(4, 2, 8, {Rgb{0, 0, 0}, kColour}, [](int x, int) { return x % 2; });
    indexed = ConvertPictureToSrgb(std::move(indexed), adobe);
    // Odd columns hold index 1, whose table entry is kColour. The index must stay 1 while the
    // colour found through it changes; black, at index 0, must stay exactly black.
    EXPECT_EQ(IndexAt(indexed, 1, 0), 1);
    EXPECT_TRUE(Near(PixelAt(indexed, 1, 0), want, 1));
    EXPECT_EQ(PixelAt(indexed, 0, 0), (Rgb{0, 0, 0}));
    // 16 bits are made full colour first.
    ImageBlock words = MakeRaw(3, 3, 16, [](int, int) { return (25u << 10) | (12u << 5) | 6u; });
    // Five bits per channel cannot hold kColour exactly: a green of 12 out of 31 gives about 99,
    // not 100. The expected value therefore starts from the colour the picture really shows, read
    // before the conversion replaces it.
    const Rgb raw16 = PixelAt(words, 0, 0);
    words = ConvertPictureToSrgb(std::move(words), adobe);
    EXPECT_EQ(words.BitCount(), 24);
    EXPECT_TRUE(Near(PixelAt(words, 1, 1), ReferenceToSrgb(adobe, raw16), 1));
}

TEST(ColourOutput, SrgbUntaggedAndUnusableProfilesLeaveTheBytes)
{
    // 300 equal bytes are no ICC profile. Such data must count as no profile at all and not spoil
    // the picture.
    const std::vector<std::uint8_t> garbage(300, 7);
    for (const std::vector<std::uint8_t>& icc : {std::vector<std::uint8_t>{}, MakeSrgbProfile(), garbage})
        for (int bits : kDepths) {
            const ImageBlock original = MakeRaw(7, 5, bits, [](int x, int y) { return NoiseValue(x, y); });
            // The conversion takes over the picture it is given, so it gets a copy and the
            // original remains for the comparison.
            ImageBlock converted = ConvertPictureToSrgb(ImgKitCopy(original, "", ""), icc);
            EXPECT_TRUE(SameBytes(converted, original)) << bits << " bits, profile of " << icc.size() << " bytes";
        }
}

class ColourOutputFiles : public ::testing::Test {
protected:
    std::filesystem::path Save(const std::string& name, PictureFileFormat format, const std::vector<std::uint8_t>& icc)
    {
        PhotoMetadata meta;
        meta.icc = icc;
        const std::filesystem::path file = dir_ / name;
        EXPECT_TRUE(SavePictureWithMetadata(file, MakeDib24(160, 120, kColour), meta, format, 100, MetadataPolicy::Keep,
                                            "", ""));
        // Makes sure that the profile really reached the file; without it the thumbnail checks
        // would say nothing about conversion. EXPECT is used because an ASSERT cannot stand in a
        // function that returns a value.
        EXPECT_EQ(ReadPhotoMetadata(file).icc, icc) << name;
        return file;
    }
    // GoogleTest builds a new fixture for each test, so each has its own folder, which lasts until
    // the test ends.
    TempDir dir_;
};

TEST_F(ColourOutputFiles, ThumbnailsAndCataloguePicturesOfATaggedPhotoAreSrgb)
{
    const std::vector<std::uint8_t> adobe = MakeAdobeRgbProfile();
    const Rgb want = ReferenceToSrgb(adobe, kColour);
    // PNG is lossless; a JPEG at quality 100 comes within a few levels.
    const struct {
        const char* name;
        PictureFileFormat format;
        int tolerance;
    } files[] = {{"wide.png", PictureFileFormat::Png, 1}, {"wide.jpg", PictureFileFormat::Jpeg, 4}};
    for (const auto& f : files) {
        const std::filesystem::path photo = Save(f.name, f.format, adobe);
        const ImageBlock thumb = MakeThumbnailPicture(photo);
        ASSERT_TRUE(thumb) << f.name;
        // 160 x 120 fits into 100 x 100 as 100 x 75, which puts the pixel (50, 37) in the middle.
        EXPECT_EQ(thumb.Width(), 100);
        EXPECT_TRUE(Near(PixelAt(thumb, 50, 37), want, f.tolerance)) << f.name << ": " << PixelAt(thumb, 50, 37);

        // Both photos have the stem "wide", so separate folders keep their catalogue pictures from
        // competing for one name.
        const std::filesystem::path folder = dir_ / (std::string("catalogue-") + f.name);
        std::filesystem::create_directories(folder);
        const std::vector<CatalogueItem> items = MakeCatalogueThumbnails({photo}, folder, 80, {}, {});
        ASSERT_EQ(items.size(), 1u);
        const ImageBlock shown = ImgKitFileLoad(items[0].thumbnail, "", "");
        ASSERT_TRUE(shown) << items[0].thumbnail;
        // The catalogue's picture is a JPEG again: a few levels more.
        EXPECT_TRUE(Near(PixelAt(shown, shown.Width() / 2, shown.Height() / 2), want, f.tolerance + 4)) << f.name;
    }
}

TEST_F(ColourOutputFiles, SrgbTaggedAndUntaggedPhotosGiveTheSameThumbnailAsBefore)
{
    for (PictureFileFormat format : {PictureFileFormat::Png, PictureFileFormat::Jpeg}) {
        const std::string ext = format == PictureFileFormat::Png ? ".png" : ".jpg";
        const ImageBlock plain = MakeThumbnailPicture(Save("plain" + ext, format, {}));
        const ImageBlock tagged = MakeThumbnailPicture(Save("srgb" + ext, format, MakeSrgbProfile()));
        ASSERT_TRUE(plain);
        // Both files hold the same pixels, format and quality and differ only in the profile, so
        // even the JPEG pair must match exactly. A conversion from sRGB to sRGB that rounded one
        // value differently would fail here.
        EXPECT_TRUE(SameBytes(plain, tagged)) << ext;
        if (format == PictureFileFormat::Png) {
            // Only the lossless PNG can be held to the exact colour.
            EXPECT_EQ(PixelAt(plain, 10, 10), kColour);
        }
    }
}

} // namespace
