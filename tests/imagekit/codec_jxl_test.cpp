// JPEG XL: the quality mapping, round trips, metadata in libjxl's own view, the lossless JPEG
// carriage and what hostile files get.

#include <gtest/gtest.h>
#include <jxl/decode.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/thumbnail_store.h"
#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"
#include "imagekit/photo_metadata.h"
#include "tests/support/dib_builders.h"
#include "tests/support/test_exif.h"
#include "tests/support/test_profiles.h"

namespace fs = std::filesystem;

namespace {

// The expected rows follow 0.1 + 0.09 * (100 - quality) from 30 to 99, so 90 gives 1.0 and 75
// gives 2.35. Below 30 they follow 6.4 + 2.5^((30 - quality) / 5) / 6.25: 20 gives 6.4 + 6.25 /
// 6.25 = 7.4, while 5 would give about 22 and is capped at 15. From 100 up the distance is 0, and
// negative qualities stay at the cap.
TEST(JxlDistance, MapsQualityAsCjxlDoes)
{
    struct Row {
        int quality;
        double distance;
    };
    for (const Row& r : {Row{100, 0.0}, Row{120, 0.0}, Row{99, 0.19}, Row{90, 1.0}, Row{75, 2.35}, Row{30, 6.4},
                         Row{29, 6.4 + std::pow(2.5, 0.2) / 6.25}, Row{20, 7.4},
                         Row{10, 6.4 + std::pow(2.5, 4.0) / 6.25}, Row{5, 15.0}, Row{0, 15.0}, Row{-3, 15.0}})
        EXPECT_NEAR(ImgKitJxlDistance(r.quality), r.distance, 1e-9) << "quality " << r.quality;
}

// Restores the process-wide effort a test changed.
struct EffortScope {
    // Read when the object is constructed, so the scope has to be declared before the test's first
    // ImgKitSetJxlEffort; declared later it would save the changed value and put that back.
    int saved = ImgKitJxlEffort();
    ~EffortScope() { ImgKitSetJxlEffort(saved); }
};

TEST(JxlEffort, ClampedToOneToNine)
{
    EffortScope keep;
    // Compares the constant and not the current setting, so the check does not depend on what ran
    // earlier in the process.
    EXPECT_EQ(kImgKitDefaultJxlEffort, 7);
    ImgKitSetJxlEffort(0);
    EXPECT_EQ(ImgKitJxlEffort(), 1);
    ImgKitSetJxlEffort(12);
    EXPECT_EQ(ImgKitJxlEffort(), 9);
    ImgKitSetJxlEffort(3);
    EXPECT_EQ(ImgKitJxlEffort(), 3);
}

ImageBlock Noise(int w, int h)
{
    // One 32-bit value feeds all three channels, a byte each from the bottom up: 0x00030201
    // becomes red 1, green 2, blue 3. The top byte is dropped.
    return MakeDib24(w, h, [](int x, int y) {
        const std::uint32_t v = NoiseValue(x, y);
        return Rgb{int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255)};
    });
}

// Soft shapes with a little grain, as a photograph has.
ImageBlock Smooth(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) {
        // A grain of 0 to 7 is added equally to the three channels. Red then stays within 30 to
        // 217 and blue within 68 to 195, so neither waves past the range of a byte.
        const int grain = static_cast<int>(NoiseValue(x, y) & 7);
        return Rgb{static_cast<int>(120 + 90 * std::sin(x / 9.0)) + grain, 30 + y * 2 + grain,
                   static_cast<int>(128 + 60 * std::cos((x + y) / 13.0)) + grain};
    });
}

TEST(JxlRoundTrip, LosslessIsExactAtEveryEffortAndDepth)
{
    EffortScope keep;
    TempDir dir;
    // Both ends of the allowed effort range and the default of 7. The effort may change how the
    // file is packed but not the pixels that come back.
    for (const int effort : {1, 7, 9}) {
        ImgKitSetJxlEffort(effort);
        // Neither 37 nor 23 is a multiple of 8, so the picture ends in partial blocks on the right
        // and at the bottom.
        const ImageBlock picture = Noise(37, 23);
        const fs::path file = dir / ("noise" + std::to_string(effort) + ".jxl");
        // Quality 100 maps to distance 0, the one setting for which an exact comparison of pixels
        // is fair.
        ASSERT_TRUE(ImgKitJxlFileSave(file, picture, "", "", 100)) << ImgKitLastError();
        ImgKitFileInfo info;
        ASSERT_TRUE(ImgKitFileType(file, info)) << ImgKitLastError();
        EXPECT_EQ(info.format, "JPEG XL");
        EXPECT_EQ(info.width, 37);
        EXPECT_EQ(info.height, 23);
        const ImageBlock back = ImgKitFileLoad(file, "", "");
        ASSERT_TRUE(back) << ImgKitLastError();
        EXPECT_EQ(back.BitCount(), 24);
        EXPECT_TRUE(SamePixels(back, picture)) << "effort " << effort;
    }
    // Palette and 16-bit pictures are written as the colours they show.
    for (const int bits : {1, 4, 8, 16, 32}) {
        // The mask leaves 15 bits, as many as carry colour in a 5-5-5 pixel of a 16-bit DIB.
        const ImageBlock picture = MakeRaw(19, 11, bits, [](int x, int y) { return NoiseValue(x, y) & 0x7FFF; });
        const fs::path file = dir / ("depth" + std::to_string(bits) + ".jxl");
        ASSERT_TRUE(ImgKitJxlFileSave(file, picture, "", "", 100)) << ImgKitLastError();
        const ImageBlock back = ImgKitFileLoad(file, "", "");
        ASSERT_TRUE(back) << ImgKitLastError();
        // Compared by the colour each pixel shows, because a palette index in the source has no
        // counterpart in the picture read back. The ASSERT ends the test at the first wrong pixel
        // instead of reporting all 209.
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 19; ++x) ASSERT_EQ(PixelAt(back, x, y), PixelAt(picture, x, y)) << bits << " bits";
    }
}

TEST(JxlRoundTrip, LossyIsCloseAndSmallerThanLossless)
{
    TempDir dir;
    // A smooth picture rather than noise, since lossy coding has little to gain on noise and the
    // order of sizes below would say less.
    const ImageBlock picture = Smooth(96, 64);
    ASSERT_TRUE(ImgKitJxlFileSave(dir / "lossless.jxl", picture, "", "", 100));
    ASSERT_TRUE(ImgKitJxlFileSave(dir / "q90.jxl", picture, "", "", 90));
    ASSERT_TRUE(ImgKitJxlFileSave(dir / "q40.jxl", picture, "", "", 40));
    const ImageBlock q90 = ImgKitFileLoad(dir / "q90.jxl", "", "");
    const ImageBlock q40 = ImgKitFileLoad(dir / "q40.jxl", "", "");
    ASSERT_TRUE(q90 && q40) << ImgKitLastError();
    // The floors are peak signal-to-noise ratios in decibels, higher being closer to the source.
    // The order of the two qualities is checked with "not worse", while the file sizes must differ
    // strictly: q40 below q90 below lossless.
    EXPECT_GT(Psnr(picture, q90), 36.0);
    EXPECT_GT(Psnr(picture, q40), 30.0);
    EXPECT_GE(Psnr(picture, q90), Psnr(picture, q40));
    EXPECT_LT(fs::file_size(dir / "q40.jxl"), fs::file_size(dir / "q90.jxl"));
    EXPECT_LT(fs::file_size(dir / "q90.jxl"), fs::file_size(dir / "lossless.jxl"));
}

TEST(JxlRoundTrip, BrowserThumbnailIsMade)
{
    TempDir dir;
    // At 300 x 150 the picture is twice as wide as high, so fitting its longer side to
    // kThumbnailSide must leave half of that for the height.
    ASSERT_TRUE(ImgKitJxlFileSave(dir / "wide.jxl", Smooth(300, 150), "", "", 80));
    const ImageBlock thumbnail = MakeThumbnailPicture(dir / "wide.jxl");
    ASSERT_TRUE(thumbnail) << ImgKitLastError();
    EXPECT_EQ(thumbnail.Width(), kThumbnailSide);
    EXPECT_EQ(thumbnail.Height(), kThumbnailSide / 2);
}

// The box types of a file and the profile of its codestream, as libjxl itself reads them.
struct LibjxlView {
    std::vector<std::string> boxes;
    // Stays empty unless the codestream carries an attached profile whose size libjxl could
    // report, so comparing it with the expected profile also catches a missing one.
    std::vector<std::uint8_t> icc;
    bool hasIcc = false;
};

// Runs the decoder as an event loop: each call goes on until the next subscribed event, and the
// loop collects box types and the profile until some other status arrives. The caller gets
// whatever was gathered up to then, with no error of its own, so a broken file shows up as missing
// boxes or a missing profile.
LibjxlView ViewWithLibjxl(const std::string& bytes)
{
    LibjxlView view;
    JxlDecoder* dec = JxlDecoderCreate(nullptr);
    JxlDecoderSubscribeEvents(dec, JXL_DEC_BOX | JXL_DEC_COLOR_ENCODING);
    JxlDecoderSetInput(dec, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Tells the decoder that no more bytes will follow, so it can tell the end of the file from a
    // pause in the input.
    JxlDecoderCloseInput(dec);
    for (;;) {
        const JxlDecoderStatus s = JxlDecoderProcessInput(dec);
        if (s == JXL_DEC_BOX) {
            JxlBoxType type;
            // JXL_TRUE asks for the type inside a Brotli-compressed box. An Exif box stored
            // compressed is then listed as "Exif" and not as "brob".
            JxlDecoderGetBoxType(dec, type, JXL_TRUE);
            // A box type is four characters with no terminating zero, hence the explicit length.
            view.boxes.emplace_back(type, 4);
        } else if (s == JXL_DEC_COLOR_ENCODING) {
            // An attached profile has no coded form.
            view.hasIcc = JxlDecoderGetColorAsEncodedProfile(dec, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL,
                                                             nullptr) != JXL_DEC_SUCCESS;
            std::size_t size = 0;
            // The size is asked for first because the buffer must already be that long when libjxl
            // copies the profile into it.
            if (view.hasIcc && JxlDecoderGetICCProfileSize(dec, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL, &size) ==
                                   JXL_DEC_SUCCESS) {
                view.icc.resize(size);
                JxlDecoderGetColorAsICCProfile(dec, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL, view.icc.data(), size);
            }
        } else {
            // Success, an error and a wish for more input all end here. Without this exit an
            // unexpected status would keep the loop turning.
            break;
        }
    }
    JxlDecoderDestroy(dec);
    return view;
}

bool Has(const std::vector<std::string>& list, const std::string& item)
{
    // Types must match in all four characters, so XMP is looked up as "xml " with its trailing
    // space.
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(JxlMetadata, ExifXmpAndProfileWrittenAndReadBack)
{
    TempDir dir;
    PhotoMetadata meta;
    meta.exif = MakeExifWithDateTaken("2023:05:06 07:08:09");
    // A minimal XMP packet. Its dc:format value "image/jxl" is the marker searched for after
    // reading back, so the packet may be rewritten on the way as long as that survives.
    meta.xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
               "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
               "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
               "<dc:format>image/jxl</dc:format></rdf:Description></rdf:RDF></x:xmpmeta>";
    meta.icc = MakeAdobeRgbProfile();
    const ImageBlock picture = Smooth(40, 30);
    // One lossless and one lossy save. For quality 100 the floor of 98 dB amounts to exact pixels:
    // with 40 x 30 pixels of three channels, a single value off by one already brings the ratio
    // down to about 84 dB.
    for (const int quality : {100, 85}) {
        const fs::path file = dir / ("tagged" + std::to_string(quality) + ".jxl");
        ASSERT_TRUE(
            SavePictureWithMetadata(file, picture, meta, PictureFileFormat::Jxl, quality, MetadataPolicy::Keep, "", ""))
            << ImgKitLastError();
        // The file is first inspected through libjxl alone. If the kit's reader were the sole
        // check, a mistake shared by its writer and reader would go unnoticed.
        const LibjxlView view = ViewWithLibjxl(ReadBytes(file));
        EXPECT_TRUE(Has(view.boxes, "Exif") && Has(view.boxes, "xml ")) << quality;
        EXPECT_TRUE(view.hasIcc);
        EXPECT_EQ(view.icc, meta.icc);

        PhotoMetadata back;
        const ImageBlock pixels = LoadPictureWithMetadata(file, back, true, "", "");
        ASSERT_TRUE(pixels) << ImgKitLastError();
        EXPECT_EQ(SummarisePhoto(back).dateTaken, "2023:05:06 07:08:09");
        EXPECT_NE(back.xmp.find("image/jxl"), std::string::npos);
        EXPECT_EQ(back.icc, meta.icc) << "the pixels stay in the profile's colours";
        // Lossless keeps the numbers; lossy in the profile's own space stays close to them.
        EXPECT_GT(Psnr(picture, pixels), quality == 100 ? 98.0 : 33.0) << quality;
    }
    // Stripped: no boxes, the profile stays.
    const fs::path bare = dir / "bare.jxl";
    // The same metadata goes in as before, so what is absent afterwards was removed by the policy
    // and not missing from the input.
    ASSERT_TRUE(
        SavePictureWithMetadata(bare, picture, meta, PictureFileFormat::Jxl, 100, MetadataPolicy::StripAll, "", ""));
    const LibjxlView view = ViewWithLibjxl(ReadBytes(bare));
    EXPECT_FALSE(Has(view.boxes, "Exif") || Has(view.boxes, "xml "));
    // The profile is part of the codestream and not a box, and the pixel values mean nothing
    // definite without it. That is why stripping must leave it byte for byte intact.
    EXPECT_EQ(view.icc, meta.icc);
}

TEST(JxlMetadata, BoxesOfCjxlAreRead)
{
    // The shell's "command -v" exits with a status other than 0 when the tool is not found, and
    // the test is then skipped rather than failed.
    if (std::system("command -v cjxl >/dev/null 2>&1") != 0) GTEST_SKIP() << "cjxl is not installed";
    TempDir dir;
    // A JPEG with EXIF: cjxl carries it into (compressed) boxes.
    PhotoMetadata meta;
    meta.exif = MakeExifWithDateTaken("2021:02:03 04:05:06", true);
    ASSERT_TRUE(SavePictureWithMetadata(dir / "in.jpg", Smooth(32, 32), meta, PictureFileFormat::Jpeg, 90,
                                        MetadataPolicy::Keep, "", ""));
    // The paths stand in single quotes so that the shell takes each as one argument even with
    // spaces in it.
    const std::string command =
        "cjxl -q 80 '" + (dir / "in.jpg").string() + "' '" + (dir / "out.jxl").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    PhotoMetadata back;
    ASSERT_TRUE(LoadPictureWithMetadata(dir / "out.jxl", back, true, "", "")) << ImgKitLastError();
    EXPECT_EQ(SummarisePhoto(back).dateTaken, "2021:02:03 04:05:06");
}

TEST(JxlJpegCarriage, GivesBackTheIdenticalJpeg)
{
    TempDir dir;
    PhotoMetadata meta;
    meta.exif = MakeExifWithDateTaken("2020:01:02 03:04:05");
    meta.icc = MakeAdobeRgbProfile();
    const fs::path jpeg = dir / "camera.jpg";
    ASSERT_TRUE(
        SavePictureWithMetadata(jpeg, Noise(50, 34), meta, PictureFileFormat::Jpeg, 88, MetadataPolicy::Keep, "", ""));
    // Packs the coded JPEG data itself instead of decoded pixels, which is what makes the
    // byte-for-byte return below possible. Coding the pixels again would lose the original's exact
    // bytes.
    ASSERT_TRUE(ImgKitJpegFileToJxl(jpeg, dir / "carried.jxl")) << ImgKitLastError();
    EXPECT_LT(fs::file_size(dir / "carried.jxl"), fs::file_size(jpeg));
    // The result is a number rather than a yes or no: 1 means a JPEG was written, 0 that the file
    // holds none, as the pixels-only file further down shows.
    ASSERT_EQ(ImgKitJxlFileToJpeg(dir / "carried.jxl", dir / "back.jpg"), 1) << ImgKitLastError();
    EXPECT_EQ(ReadBytes(dir / "back.jpg"), ReadBytes(jpeg));
    // libjxl's own tool agrees.
    if (std::system("command -v djxl >/dev/null 2>&1") == 0) {
        const std::string command =
            "djxl '" + (dir / "carried.jxl").string() + "' '" + (dir / "djxl.jpg").string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(ReadBytes(dir / "djxl.jpg"), ReadBytes(jpeg));
    }
    // The carried file opens as a picture with the JPEG's metadata.
    PhotoMetadata back;
    const ImageBlock pixels = LoadPictureWithMetadata(dir / "carried.jxl", back, true, "", "");
    ASSERT_TRUE(pixels) << ImgKitLastError();
    EXPECT_EQ(pixels.Width(), 50);
    EXPECT_EQ(SummarisePhoto(back).dateTaken, "2020:01:02 03:04:05");
    EXPECT_EQ(back.icc, meta.icc);
    // libjxl's own decoding of the JPEG data: close to libjpeg-turbo's, not the same to the bit.
    EXPECT_GT(Psnr(pixels, ImgKitFileLoad(jpeg, "", "")), 40.0);

    // A file of pixels only has no JPEG to give: nothing is written and nothing failed.
    ASSERT_TRUE(ImgKitJxlFileSave(dir / "pixels.jxl", Noise(8, 8), "", "", 100));
    // Having no JPEG inside is an ordinary answer, so the call must return 0 and must not leave an
    // empty or partial output file behind.
    EXPECT_EQ(ImgKitJxlFileToJpeg(dir / "pixels.jxl", dir / "none.jpg"), 0);
    EXPECT_FALSE(fs::exists(dir / "none.jpg"));
    // A file that is not JPEG is not carried.
    ASSERT_TRUE(ImgKitPngFileSave(dir / "in.png", Noise(8, 8), "", ""));
    EXPECT_FALSE(ImgKitJpegFileToJxl(dir / "in.png", dir / "png.jxl"));
    // The refusal must come without an output file, so a caller does not find a stray "png.jxl"
    // after the failed call.
    EXPECT_FALSE(fs::exists(dir / "png.jxl"));
}

// ---- hostile files ----

// Bits written the way a JPEG XL codestream packs them: least significant first.
class BitWriter {
public:
    // Appends the low bits of value, lowest first, going on inside the last unfinished byte.
    // Put(0, 1) and then Put(2, 2) store the bits 0, 0, 1, which makes the first byte 4. Bits of
    // value above the given count are dropped without notice.
    void Put(std::uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i, ++count_) {
            // A new zero byte is started whenever the count reaches a multiple of 8, so bytes_ is
            // not empty when back() is used just below.
            if (count_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_.back() = static_cast<char>(bytes_.back() | (1 << (count_ % 8)));
        }
    }
    std::string Bytes() const { return bytes_; }

private:
    std::string bytes_;
    // Bits written so far. Its remainder by 8 is the position of the next bit in the last byte, so
    // it must advance with each bit, zeros included.
    int count_ = 0;
};

// A bare codestream whose header claims width x height (at most 2^18 a side) with default
// metadata, and padding where the frame would begin.
std::string CodestreamClaiming(std::uint32_t width, std::uint32_t height)
{
    BitWriter w;
    w.Put(0, 1); // not a multiple of 8
    w.Put(2, 2); // height - 1 in 18 bits
    w.Put(height - 1, 18);
    w.Put(0, 3); // no fixed ratio
    w.Put(2, 2); // width - 1 in 18 bits
    w.Put(width - 1, 18);
    w.Put(1, 1); // all metadata default
    // The fields take 45 bits, which fill 6 bytes with the last one padded by zeros. With the
    // 2-byte signature and 64 bytes of padding the whole file is 72 bytes, whatever size it
    // claims.
    return std::string("\xFF\x0A", 2) + w.Bytes() + std::string(64, '\0');
}

struct AllocationLimitScope {
    explicit AllocationLimitScope(std::size_t bytes) { ImgKitSetAllocationLimitForTesting(bytes); }
    // Sets the limit to 0 and not to an earlier value, so these scopes must not be nested: the end
    // of the inner one would discard the outer one's limit.
    ~AllocationLimitScope() { ImgKitSetAllocationLimitForTesting(0); }
};

TEST(JxlHostile, SizesAreRefusedBeforeAnythingIsAllocated)
{
    // The header alone is read as libjxl reads it.
    const std::string small = CodestreamClaiming(300, 200);
    ImgKitFileInfo info;
    ASSERT_TRUE(kit::JxlProbe(kit::Bytes(reinterpret_cast<const std::uint8_t*>(small.data()), small.size()), info))
        << ImgKitLastError();
    EXPECT_EQ(info.width, 300);
    EXPECT_EQ(info.height, 200);

    // No buffer of the picture's size may be made on the way to the refusal.
    AllocationLimitScope limit(std::size_t{64} << 20);
    TempDir dir;
    struct Row {
        const char* name;
        std::uint32_t width, height;
        bool outOfMemory; // refused by the memory budget rather than by the caps
    };
    // The wide row has just 700,000 pixels, so its side alone must get it refused. The budget row
    // is 144 million pixels, about 432 MB at 24 bits, against the 64 MiB limit set above.
    for (const Row& r :
         {Row{"huge", 100000, 100000, false}, Row{"wide", 70000, 10, false}, Row{"budget", 16000, 9000, true}}) {
        const std::string bytes = CodestreamClaiming(r.width, r.height);
        WriteBytes(dir / "claim.jxl", bytes);
        ImgKitFileInfo claimed;
        // Reading the type applies the caps but not the memory budget. The budget row therefore
        // still reports its size here and fails when it is loaded.
        EXPECT_EQ(ImgKitFileType(dir / "claim.jxl", claimed), r.outOfMemory) << r.name;
        EXPECT_FALSE(ImgKitFileLoad(dir / "claim.jxl", "", "")) << r.name;
        EXPECT_EQ(ImgKitOutOfMemory(), r.outOfMemory) << r.name << ": " << ImgKitLastError();
        EXPECT_FALSE(ImgKitMemoryLoad(bytes.data(), bytes.size(), "", "")) << r.name;
    }
}

TEST(JxlHostile, DamagedFilesFailCleanly)
{
    TempDir dir;
    ASSERT_TRUE(ImgKitJxlFileSave(dir / "good.jxl", Noise(64, 40), "", "", 100));
    const std::string good = ReadBytes(dir / "good.jxl");
    PhotoMetadata meta;
    meta.exif = MakeExifWithDateTaken("2020:01:02 03:04:05");
    ASSERT_TRUE(SavePictureWithMetadata(dir / "boxed.jxl", Noise(64, 40), meta, PictureFileFormat::Jxl, 100,
                                        MetadataPolicy::Keep, "", ""));
    const std::string boxed = ReadBytes(dir / "boxed.jxl");
    // The container opens with a 12-byte signature box: a 4-byte length and then the type "JXL ".
    // This makes sure the file is boxed, which the damaged variants below rely on.
    ASSERT_EQ(boxed.substr(4, 4), "JXL ");
    // The Exif box made to claim more than the file holds, swallowing the codestream after it.
    std::string lying = boxed;
    // A box's 4-byte big-endian length stands right before its type, so this is the length's top
    // byte. With 0x7F there the box claims at least 2,130,706,432 bytes.
    lying[lying.find("Exif") - 4] = '\x7F';
    std::string garbage = std::string("\xFF\x0A", 2);
    for (int i = 0; i < 500; ++i) garbage += static_cast<char>(NoiseValue(i, 7) & 0xFF);
    struct Row {
        const char* name;
        std::string bytes;
    };
    for (const Row& r :
         {Row{"signature only", good.substr(0, 2)}, Row{"truncated", good.substr(0, good.size() / 2)},
          Row{"truncated boxed", boxed.substr(0, boxed.size() - 20)}, Row{"lying box size", lying},
          Row{"garbage after signature", garbage}, Row{"container signature only", boxed.substr(0, 12)}}) {
        WriteBytes(dir / "bad.jxl", r.bytes);
        EXPECT_FALSE(ImgKitFileLoad(dir / "bad.jxl", "", "")) << r.name;
        EXPECT_FALSE(ImgKitLastError().empty()) << r.name;
        // Damage must be reported as damage. Even the box that claims some 2 GB may not turn into
        // an out-of-memory answer.
        EXPECT_FALSE(ImgKitOutOfMemory()) << r.name;
        // The metadata reader and the JPEG rebuild stop as quietly.
        (void)ReadPhotoMetadata(r.bytes.data(), r.bytes.size());
        std::vector<std::uint8_t> jpeg;
        const kit::Bytes d(reinterpret_cast<const std::uint8_t*>(r.bytes.data()), r.bytes.size());
        // Having no JPEG and having failed are both acceptable here. What must not happen is a
        // claim that a JPEG was rebuilt.
        EXPECT_NE(kit::JxlToJpeg(d, jpeg), kit::JxlJpegResult::Rebuilt) << r.name;
        // A separate copy, because JxlAddMetadataBoxes is handed the vector to change.
        std::vector<std::uint8_t> file(r.bytes.begin(), r.bytes.end());
        // Boxed files start with a zero byte, the top of the first box's length, while bare
        // codestreams start with 0xFF. The size test leaves out the row that is just the 12-byte
        // signature box, so the truncated and the lying boxed files are what gets tried.
        if (r.bytes.size() > 12 && r.bytes[0] == 0) {
            EXPECT_FALSE(kit::JxlAddMetadataBoxes(file, {}, "x")) << r.name;
        }
    }
    WriteBytes(dir / "empty.jxl", "");
    EXPECT_FALSE(ImgKitFileLoad(dir / "empty.jxl", "", ""));
}

} // namespace
