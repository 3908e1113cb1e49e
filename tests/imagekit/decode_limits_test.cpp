// Where a header lies (beyond the first 64 KiB), what one decode may cost (the memory budget),
// and what a damaged file gives when the caller takes damaged files.

#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/thumbnail_store.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_pipeline.h"
#include "imagekit/kit_pvt.h"
#include "imagekit/photo_metadata.h"
#include "tests/imagekit/heif_fixture.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

std::uint32_t Crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::string BigEndian(std::uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG of ours with an XMP packet of about size bytes in an iTXt chunk right after IHDR.
std::string PngWithXmp(const ImageBlock& picture, std::size_t size, const fs::path& scratch)
{
    EXPECT_TRUE(ImgKitPngFileSave(scratch, picture, "", "")) << ImgKitLastError();
    const std::string png = ReadBytes(scratch);
    std::string packet = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
                         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:format>image/png</dc:format>"
                         "</rdf:Description></rdf:RDF></x:xmpmeta>";
    packet += std::string(size > packet.size() ? size - packet.size() : 0, ' ');
    packet += "<?xpacket end=\"w\"?>";
    const std::string body = std::string("iTXt") + std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) + packet;
    const std::string chunk = BigEndian(static_cast<std::uint32_t>(body.size() - 4)) + body + BigEndian(Crc32(body));
    return png.substr(0, 33) + chunk + png.substr(33); // signature and IHDR are 33 bytes
}

// A JPEG of ours with comment segments of total bytes before its frame header.
std::string JpegWithComments(const ImageBlock& picture, std::size_t total, const fs::path& scratch)
{
    EXPECT_TRUE(ImgKitJpegFileSave(scratch, picture, "", "", 90)) << ImgKitLastError();
    const std::string jpeg = ReadBytes(scratch);
    std::string comments;
    for (std::size_t left = total; left > 0;) {
        const std::size_t n = std::min<std::size_t>(left, 60000);
        comments += "\xFF\xFE";
        comments += static_cast<char>((n + 2) >> 8);
        comments += static_cast<char>((n + 2) & 0xFF);
        comments += std::string(n, 'c');
        left -= n;
    }
    return jpeg.substr(0, 2) + comments + jpeg.substr(2);
}

// Offset of the frame header's height in JPEG bytes (the width follows it).
std::size_t FrameSizeOffset(const std::string& jpeg)
{
    const auto* base = reinterpret_cast<const std::uint8_t*>(jpeg.data());
    std::size_t offset = 0;
    kit::ForEachJpegSegment(kit::Bytes(base, jpeg.size()), [&](std::uint8_t marker, kit::Bytes payload) {
        if (marker != 0xC0 && marker != 0xC2) return true;
        offset = static_cast<std::size_t>(payload.data() - base) + 1; // after the sample precision
        return false;
    });
    return offset;
}

// A JPEG of ours whose frame header claims width x height.
std::string JpegClaiming(const std::string& jpeg, int width, int height)
{
    std::string out = jpeg;
    const std::size_t at = FrameSizeOffset(out);
    EXPECT_NE(at, 0u);
    out[at] = static_cast<char>(height >> 8);
    out[at + 1] = static_cast<char>(height & 0xFF);
    out[at + 2] = static_cast<char>(width >> 8);
    out[at + 3] = static_cast<char>(width & 0xFF);
    return out;
}

class ProgressiveJpegs {
public:
    ProgressiveJpegs() : saved_(ImgKitCurrentJpegEncoding()) { ImgKitSetJpegEncoding({false, true}); }
    ~ProgressiveJpegs() { ImgKitSetJpegEncoding(saved_); }

private:
    ImgKitJpegEncoding saved_;
};

// The budget of a test, back to the default afterwards.
class Budget {
public:
    explicit Budget(int megabytes) { ImgKitSetDecodeMemoryLimit(megabytes); }
    ~Budget() { ImgKitSetDecodeMemoryLimit(kImgKitDefaultDecodeMemoryLimit); }
};

// A lossless WebP header of width x height followed by a few bytes: 38 bytes claiming it all.
std::string LosslessWebpClaiming(int width, int height)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(width - 1) | (static_cast<std::uint32_t>(height - 1) << 14);
    std::string vp8l = "\x2F";
    for (int i = 0; i < 4; ++i) vp8l += static_cast<char>((bits >> (8 * i)) & 0xFF);
    vp8l += std::string(13, '\0');
    auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    const std::string chunk = "VP8L" + le32(static_cast<std::uint32_t>(vp8l.size())) + vp8l;
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunk.size())) + "WEBP" + chunk;
}

ImageBlock Gradient(int width, int height)
{
    return MakeDib24(width, height, [](int x, int y) { return Rgb{(x * 7) & 255, (y * 5) & 255, (x + y) & 255}; });
}

ImageBlock Noise(int width, int height)
{
    std::uint32_t seed = 1; // so that deflate and LZW cannot shrink it
    return MakeDib24(width, height, [&](int, int) {
        seed = seed * 1103515245 + 12345;
        return Rgb{static_cast<int>(seed >> 24), static_cast<int>((seed >> 16) & 255),
                   static_cast<int>((seed >> 8) & 255)};
    });
}

TEST(DecodeHeaderBeyond64KiB, EveryEntryPointReadsOnToTheHeader)
{
    TempDir dir;
    const ImageBlock small = Gradient(64, 48);
    struct Case {
        const char* name;
        std::string bytes;
        const char* format;
        int width, height;
    };
    const std::vector<Case> cases{
        {"xmp70k.png", PngWithXmp(small, 70'000, dir / "s.png"), "PNG", 64, 48},
        {"xmp200k.png", PngWithXmp(small, 200'000, dir / "s.png"), "PNG", 64, 48},
        {"comments360k.jpg", JpegWithComments(small, 360'000, dir / "s.jpg"), "JPEG", 64, 48},
        {"directory_at_end.tif",
         [&] {
             EXPECT_TRUE(ImgKitTiffFileSave(dir / "s.tif", Noise(200, 150), "", ""));
             return ReadBytes(dir / "s.tif");
         }(),
         "TIFF", 200, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / c.name;
        WriteBytes(file, c.bytes);
        ASSERT_GT(c.bytes.size(), 64u * 1024);
        ImgKitFileInfo info;
        ASSERT_TRUE(ImgKitFileType(file, info)) << ImgKitLastError();
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        const ImageBlock loaded = ImgKitFileLoad(file, "", "");
        ASSERT_TRUE(loaded) << ImgKitLastError();
        EXPECT_EQ(loaded.Width(), c.width);
        PhotoMetadata meta;
        EXPECT_TRUE(LoadPictureWithMetadata(file, meta, true, "", "")) << ImgKitLastError();
        if (std::string(c.format) == "PNG") {
            EXPECT_NE(meta.xmp.find("image/png"), std::string::npos);
        }
        EXPECT_TRUE(MakeThumbnailPicture(file)) << ImgKitLastError();
        if (std::string(c.format) == "JPEG") {
            const JpegPipelineJob job{.in = file, .out = dir / "piped.jpg", .applyOrientation = false};
            EXPECT_EQ(RunJpegPipeline(job), JpegPipelineResult::Written) << ImgKitLastError();
        }
    }
    // The TIFF case is one only when its directory lies past the sniffed part.
    const std::string tiff = cases.back().bytes;
    const std::uint32_t directory = static_cast<std::uint8_t>(tiff[4]) | static_cast<std::uint8_t>(tiff[5]) << 8 |
                                    static_cast<std::uint8_t>(tiff[6]) << 16 |
                                    static_cast<std::uint32_t>(static_cast<std::uint8_t>(tiff[7])) << 24;
    EXPECT_GT(directory, 64u * 1024);
}

TEST(DecodeHeaderBeyond64KiB, APngCutInsideItsLargeChunkStillFailsClearly)
{
    TempDir dir;
    const std::string png = PngWithXmp(Gradient(64, 48), 200'000, dir / "s.png");
    WriteBytes(dir / "cut.png", png.substr(0, 150'000));
    ImgKitFileInfo info;
    EXPECT_FALSE(ImgKitFileType(dir / "cut.png", info));
    EXPECT_NE(ImgKitLastError().find("file ends early"), std::string::npos) << ImgKitLastError();
    EXPECT_FALSE(ImgKitFileLoad(dir / "cut.png", "", ""));
}

// Tiny files claiming pictures whose decode would take far more than the budget: refused as out
// of memory before anything is allocated, by every path that decodes them.
TEST(DecodeMemoryBudget, TinyFilesClaimingHugePicturesAreRefusedByDefault)
{
    TempDir dir;
    ASSERT_EQ(ImgKitDecodeMemoryLimit(), kImgKitDefaultDecodeMemoryLimit);
    std::string progressive;
    {
        ProgressiveJpegs on;
        ASSERT_TRUE(ImgKitJpegFileSave(dir / "p.jpg", Gradient(16, 16), "", "", 90));
        progressive = ReadBytes(dir / "p.jpg");
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    // 12000 x 12000 progressive: 432 MB of coefficients and 432 MB of picture (each under the
    // coefficient cap and the size caps); 16383 x 9000 lossless WebP: 1.6 GB with the decoder's own copy.
    const std::vector<Case> cases{{"progressive.jpg", JpegClaiming(progressive, 12000, 12000)},
                                  {"lossless.webp", LosslessWebpClaiming(16383, 9000)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / c.name;
        WriteBytes(file, c.bytes);
        EXPECT_LT(c.bytes.size(), 1000u);
        ImgKitFileInfo info;
        EXPECT_TRUE(ImgKitFileType(file, info)) << ImgKitLastError(); // the header itself is sound
        EXPECT_FALSE(ImgKitFileLoad(file, "", ""));
        EXPECT_TRUE(ImgKitOutOfMemory()) << ImgKitLastError();
        EXPECT_EQ(ImgKitLastError(), "out of memory");
        EXPECT_FALSE(MakeThumbnailPicture(file));
    }
    const JpegPipelineJob job{.in = dir / "progressive.jpg", .out = dir / "out.jpg", .applyOrientation = false};
    EXPECT_EQ(RunJpegPipeline(job), JpegPipelineResult::NotTaken);
    EXPECT_FALSE(fs::exists(dir / "out.jpg"));
}

class HeifClaimedSize : public ::testing::TestWithParam<heif_compression_format> {};

// A file whose ispe box claims 12000 x 12000 for a 64 x 48 stream: told and decoded as 64 x 48,
// within the budget; the size the stream holds is what counts.
TEST_P(HeifClaimedSize, TheCodedStreamsSizeIsReportedAndUsed)
{
    TempDir dir;
    if (!EncodeHeif(dir / "small.heic", GetParam(), 64, 48)) GTEST_SKIP() << "no encoder installed";
    // Every ispe: libheif puts 64 x 48 HEVC as one 64 x 64 tile in a grid, AV1 as one picture.
    std::string bytes = ReadBytes(dir / "small.heic");
    int patched = 0;
    for (std::size_t ispe = bytes.find("ispe"); ispe != std::string::npos;
         ispe = bytes.find("ispe", ispe + 4), ++patched)
        bytes.replace(ispe + 8, 8, BigEndian(12000) + BigEndian(12000));
    ASSERT_GT(patched, 0);
    WriteBytes(dir / "claims.heic", bytes);

    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(dir / "claims.heic", info)) << ImgKitLastError();
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 48);
    Budget tight(16); // far below what 12000 x 12000 would need
    const ImageBlock picture = ImgKitFileLoad(dir / "claims.heic", "", "");
    ASSERT_TRUE(picture) << ImgKitLastError();
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.Height(), 48);
}

INSTANTIATE_TEST_SUITE_P(Heif, HeifClaimedSize, ::testing::Values(heif_compression_HEVC, heif_compression_AV1),
                         [](const auto& i) { return std::string(i.param == heif_compression_HEVC ? "heic" : "avif"); });

// Damaged HEIF files (found by fuzzing, kept in the heif fuzz corpus): told at the size libheif
// decodes them to whatever their ispe claims, and decoded at it; or, at a width of 0, refused by
// the probe and the decode with a reason.
struct HeifHostileCase {
    const char* name;
    int width, height;
};

class HeifHostile : public ::testing::TestWithParam<HeifHostileCase> {};

TEST_P(HeifHostile, ToldAtTheDecodedSizeOrRefused)
{
    const HeifHostileCase& c = GetParam();
    const fs::path file = fs::path(KUMIRONA_HEIF_CORPUS) / c.name;
    ASSERT_TRUE(fs::exists(file)) << file;
    ImgKitFileInfo info;
    if (c.width == 0) {
        EXPECT_FALSE(ImgKitFileType(file, info));
        EXPECT_FALSE(ImgKitLastError().empty());
        EXPECT_FALSE(ImgKitFileLoad(file, "", ""));
        EXPECT_FALSE(ImgKitLastError().empty());
        return;
    }
    ASSERT_TRUE(ImgKitFileType(file, info)) << ImgKitLastError();
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    const ImageBlock picture = ImgKitFileLoad(file, "", "");
    ASSERT_TRUE(picture) << ImgKitLastError();
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(picture.Height(), c.height);
}

INSTANTIATE_TEST_SUITE_P(Heif, HeifHostile,
                         ::testing::Values(
                             // The iloc entry names a data reference other than this file, which libheif does not look
                             // at; the ispe says 64 x 48 both times. An AV1 item whose sequence header, in its data,
                             // says 64 x 47, and a grid whose descriptor, in idat, says 64 x 53 for one 64 x 64 tile.
                             HeifHostileCase{"avif-data-under-another-reference", 64, 47},
                             HeifHostileCase{"heic-grid-under-another-reference", 64, 53},
                             // An identity of an item with no infe: libheif's own assertion stopped the program.
                             HeifHostileCase{"heic-identity-of-no-picture", 0, 0}),
                         [](const auto& i) {
                             std::string name = i.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(DecodeMemoryBudget, CountsWhatEachDecoderHoldsAndARaisedLimitLetsItThrough)
{
    TempDir dir;
    const ImageBlock flat = MakeDib24(2400, 2400, Rgb{90, 120, 150});
    ASSERT_TRUE(ImgKitJpegFileSave(dir / "baseline.jpg", flat, "", "", 90));
    {
        ProgressiveJpegs on;
        ASSERT_TRUE(ImgKitJpegFileSave(dir / "progressive.jpg", flat, "", "", 90));
    }
    ASSERT_TRUE(ImgKitWebpFileSave(dir / "lossless.webp", MakeDib24(1200, 1000, Rgb{90, 120, 150}), "", "", 100));
    ASSERT_TRUE(ImgKitPngFileSave(dir / "flat.png", flat, "", ""));
    ASSERT_TRUE(ImgKitTiffFileSave(dir / "flat.tif", flat, "", ""));
    ASSERT_TRUE(ImgKitBmpFileSave(dir / "flat.bmp", flat, "", ""));
    struct Case {
        const char* name;
        int refusedAt, openedAt; // MiB
    };
    // 2400 x 2400 x 3 is 16.5 MiB of picture; a progressive file keeps as much again in
    // coefficients; lossless WebP holds 11 bytes a pixel (12.6 MiB for 1200 x 1000).
    for (const Case& c : {Case{"baseline.jpg", 16, 24}, Case{"progressive.jpg", 24, 40}, Case{"lossless.webp", 12, 16},
                          Case{"flat.png", 16, 24}, Case{"flat.tif", 16, 24}, Case{"flat.bmp", 16, 24}}) {
        SCOPED_TRACE(c.name);
        {
            Budget tight(c.refusedAt);
            EXPECT_FALSE(ImgKitFileLoad(dir / c.name, "", ""));
            EXPECT_TRUE(ImgKitOutOfMemory()) << ImgKitLastError();
        }
        Budget raised(c.openedAt);
        EXPECT_TRUE(ImgKitFileLoad(dir / c.name, "", "")) << ImgKitLastError();
    }
}

// What a JPEG and a PNG cut short give: refused by the plain load and the thumbnails; inside a
// damaged-file scope the rows that decode, the rest grey, and the scope says so.
TEST(DamagedFiles, CutShortFilesGiveWhatDecodesOnlyWhenAsked)
{
    TempDir dir;
    const ImageBlock picture = Noise(64, 64);
    ASSERT_TRUE(ImgKitJpegFileSave(dir / "full.jpg", picture, "", "", 95));
    {
        ProgressiveJpegs on;
        ASSERT_TRUE(ImgKitJpegFileSave(dir / "full_progressive.jpg", picture, "", "", 95));
    }
    ASSERT_TRUE(ImgKitPngFileSave(dir / "full.png", picture, "", ""));
    struct Case {
        const char* name;
        bool greyBottom; // a progressive file's first scans cover the whole picture
    };
    for (const Case& c : {Case{"full.jpg", true}, Case{"full_progressive.jpg", false}, Case{"full.png", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path full = dir / c.name;
        const fs::path cut = dir / (std::string("cut_") + c.name);
        const std::string bytes = ReadBytes(full);
        WriteBytes(cut, bytes.substr(0, bytes.size() / 2));
        const ImageBlock whole = ImgKitFileLoad(full, "", "");
        ASSERT_TRUE(whole);

        EXPECT_FALSE(ImgKitFileLoad(cut, "", ""));
        EXPECT_FALSE(MakeThumbnailPicture(cut));

        bool damaged = false;
        const ImageBlock part = ImgKitFileLoadDamaged(cut, "", "", damaged);
        ASSERT_TRUE(part) << ImgKitLastError();
        EXPECT_TRUE(damaged);
        ASSERT_EQ(part.Width(), 64);
        ASSERT_EQ(part.Height(), 64);
        if (c.greyBottom) {
            for (int x = 0; x < 64; ++x) {
                EXPECT_EQ(PixelAt(part, x, 0), PixelAt(whole, x, 0)) << x;
                EXPECT_EQ(PixelAt(part, x, 63), Gray(128)) << x;
            }
        }
        // A file that is whole is not called damaged, and the scope ends with its object.
        EXPECT_TRUE(SamePixels(ImgKitFileLoadDamaged(full, "", "", damaged), whole));
        EXPECT_FALSE(damaged);
        EXPECT_FALSE(ImgKitFileLoad(cut, "", ""));
    }
}

TEST(DamagedFiles, OtherFormatsAndFilesWithNoPictureDataStillFail)
{
    TempDir dir;
    ASSERT_TRUE(ImgKitBmpFileSave(dir / "full.bmp", Noise(32, 32), "", ""));
    ASSERT_TRUE(ImgKitJpegFileSave(dir / "full.jpg", Noise(32, 32), "", "", 90));
    const std::string bmp = ReadBytes(dir / "full.bmp");
    WriteBytes(dir / "cut.bmp", bmp.substr(0, bmp.size() / 2));
    const std::string jpeg = ReadBytes(dir / "full.jpg");
    WriteBytes(dir / "header_only.jpg", jpeg.substr(0, FrameSizeOffset(jpeg) + 8));
    for (const char* name : {"cut.bmp", "header_only.jpg"}) {
        SCOPED_TRACE(name);
        bool damaged = true;
        EXPECT_FALSE(ImgKitFileLoadDamaged(dir / name, "", "", damaged));
        EXPECT_FALSE(damaged);
        EXPECT_FALSE(ImgKitLastError().empty());
    }
}

} // namespace
