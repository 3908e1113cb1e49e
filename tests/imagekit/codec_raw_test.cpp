// Camera raw files: DNGs made here with known colours, developed by the kit and by LibRaw's own
// dcraw_emu with the same options; the kit must give the same sizes, orientation and pixels.
// The other raw formats take the same LibRaw path and have no sample files on this machine.

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"
#include "imagekit/raw_decode.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"
#include "tests/support/dng_builder.h"

namespace {

// Takes two hex digits at a time, so "5252" gives the two bytes 0x52 0x52. std::stoi throws when a
// pair does not start with a hex digit, so the text must be pure hex without spaces.
std::string FromHex(std::string_view hex)
{
    std::string bytes;
    // Testing i + 1 against the size, rather than subtracting from it, keeps an empty string from
    // wrapping the unsigned length; an odd last digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// Four patches: red, green, blue, grey (quarters of the picture).
Rgb Patches(int x, int y, int width, int height)
{
    // The split falls on half the size, so 64 x 48 changes patch at x = 32 and y = 24. Those
    // coordinates are of the unturned sensor picture; orientation is only a tag beside it.
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!right && !bottom) return {200, 30, 30};
    if (right && !bottom) return {30, 200, 30};
    if (!right && bottom) return {30, 30, 200};
    return {120, 120, 120};
}

// The orientation is the TIFF/EXIF value: 1 upright, 3 upside down, 6 shown turned right, 8 shown
// turned left. The width and height here are those before any turn.
DngLayout PatchDng(int width, int height, int orientation = 1)
{
    DngLayout s;
    s.width = width;
    s.height = height;
    s.orientation = orientation;
    // Captured by value, because the layout is returned and its scene is called after these
    // parameters are gone.
    s.scene = [width, height](int x, int y) { return Patches(x, y, width, height); };
    return s;
}

// dcraw_emu's development of the file with the options, as a 24-bit block; empty when it fails.
ImageBlock DcrawEmu(const std::filesystem::path& file, const ImgKitRawOptions& o, const std::filesystem::path& out)
{
    // A hung dcraw_emu is killed after 60 seconds; timeout then exits with a non-zero status,
    // which the check below turns into an empty block.
    std::string command = "timeout 60 dcraw_emu";
    // White balance 2 adds neither flag and so leaves dcraw_emu on its own default, which is what
    // the "daylight" case compares with.
    if (o.whiteBalance == 0) command += " -w";
    if (o.whiteBalance == 1) command += " -a";
    // The kit's brightness is a percentage and dcraw_emu's a factor: 180 becomes 1.8.
    command += " -b " + std::to_string(o.brightness / 100.0);
    // The kit's three highlight choices map onto dcraw's scale: 0 clips (0), 1 blends (2) and 2
    // rebuilds (5).
    command += " -H " + std::to_string(o.highlight == 0 ? 0 : o.highlight == 1 ? 2 : 5);
    if (o.halfSize) command += " -h";
    command += " -Z " + ShellQuote(out.string()) + " " + ShellQuote(file.string()) + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(out, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Exactly one whitespace byte ends the PPM header. Skipping whitespace in general would also
    // swallow first pixels whose values happen to be 10 or 32.
    in.get();
    if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return {};
    // The cast comes first so that the product is computed in size_t, not int.
    std::vector<char> pixels(static_cast<std::size_t>(width) * height * 3);
    in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    // A short file sets the fail bit on read, so a truncated picture counts as a failure and is
    // not compared half filled.
    if (!in) return {};
    // P6 stores the top row first, as R, G, B bytes without row padding: at width 64, pixel (1, 1)
    // starts at byte (64 + 1) * 3 = 195.
    return MakeDib24(width, height, [&](int x, int y) {
        const auto* p =
            reinterpret_cast<const unsigned char*>(pixels.data()) + (static_cast<std::size_t>(y) * width + x) * 3;
        return Rgb{p[0], p[1], p[2]};
    });
}

// The raw options are global to the kit, so a test that changes them must put them back. The old
// ones are saved in the initialiser, before the body sets the new ones, and the destructor
// restores them even when an ASSERT leaves the test early.
class RawOptionsScope {
public:
    explicit RawOptionsScope(const ImgKitRawOptions& o) : saved_(ImgKitCurrentRawOptions()) { ImgKitSetRawOptions(o); }
    ~RawOptionsScope() { ImgKitSetRawOptions(saved_); }

private:
    ImgKitRawOptions saved_;
};

// One parameter set of the comparison. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores and must be unique.
struct RawCase {
    const char* name;
    ImgKitRawOptions options;
    int orientation;
};

class RawAgainstDcrawEmu : public ::testing::TestWithParam<RawCase> {};

// Develops one DNG twice, by the kit under the global options and by dcraw_emu under the matching
// flags, and demands equality pixel for pixel. No tolerance is needed, because both sides rest on
// LibRaw.
TEST_P(RawAgainstDcrawEmu, SameSizeAndPixels)
{
    const RawCase& c = GetParam();
    TempDir dir;
    const auto file = dir / "photo.dng";
    ASSERT_TRUE(WriteDng(file, PatchDng(64, 48, c.orientation)));
    // Has to stay alive until the end of the test: both the file type query and the load below run
    // under these options.
    RawOptionsScope scope(c.options);
    const ImageBlock expected = DcrawEmu(file, c.options, dir / "expected.ppm");
    ASSERT_TRUE(expected) << "dcraw_emu failed";

    // The reported size must already include the turn and the halving, since it is held against
    // the developed picture and not against the sensor's 64 x 48.
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(file, info)) << ImgKitLastError();
    EXPECT_EQ(info.format, "RAW");
    EXPECT_EQ(info.width, expected.Width());
    EXPECT_EQ(info.height, expected.Height());
    EXPECT_EQ(info.bitCount, 24);

    const ImageBlock picture = ImgKitFileLoad(file, "", "");
    ASSERT_TRUE(picture) << ImgKitLastError();
    ASSERT_EQ(picture.BitCount(), 24);
    ASSERT_EQ(picture.Width(), expected.Width());
    ASSERT_EQ(picture.Height(), expected.Height());
    // The counter goes up only for pixels that differ, because && skips it otherwise. The first
    // three are printed and the rest only counted, so a wholly wrong picture does not flood the
    // log.
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (PixelAt(picture, x, y) != PixelAt(expected, x, y) && differing++ < 3)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << PixelAt(picture, x, y) << " against "
                              << PixelAt(expected, x, y);
    EXPECT_EQ(differing, 0);
}

// Each case moves one setting away from the camera white balance default, except "darker_blend",
// which changes brightness and highlights together.
INSTANTIATE_TEST_SUITE_P(
    Raw, RawAgainstDcrawEmu,
    ::testing::Values(RawCase{"camera_wb", {0, 100, 0, false}, 1}, RawCase{"auto_wb", {1, 100, 0, false}, 1},
                      RawCase{"daylight", {2, 100, 0, false}, 1}, RawCase{"brighter", {0, 180, 0, false}, 1},
                      RawCase{"darker_blend", {0, 50, 1, false}, 1}, RawCase{"rebuild", {0, 100, 2, false}, 1},
                      RawCase{"half_size", {0, 100, 0, true}, 1}, RawCase{"turned_right", {0, 100, 0, false}, 6},
                      RawCase{"turned_left", {0, 100, 0, false}, 8}, RawCase{"upside_down", {0, 100, 0, false}, 3}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(RawDecode, PatchesKeepTheirColoursAndTheOrientationIsApplied)
{
    TempDir dir;
    const auto file = dir / "photo.DNG"; // the name's case does not matter
    ASSERT_TRUE(WriteDng(file, PatchDng(64, 48, 6)));
    const ImageBlock picture = ImgKitFileLoad(file, "", "");
    ASSERT_TRUE(picture) << ImgKitLastError();
    ASSERT_EQ(picture.Width(), 48);
    ASSERT_EQ(picture.Height(), 64);
    // Turned right: the red top-left patch is now top-right, blue top-left.
    const Rgb red = PixelAt(picture, 36, 16), blue = PixelAt(picture, 12, 16), green = PixelAt(picture, 36, 48);
    // The four points are the centres of the turned patches, each 24 x 32, so blending at the
    // patch edges does not reach them.
    const Rgb grey = PixelAt(picture, 12, 48);
    // Development changes the values themselves, so only a clear lead of the patch's own channel
    // is required, not the colour put into the DNG.
    EXPECT_GT(red.r, red.g + 60) << red;
    EXPECT_GT(red.r, red.b + 60) << red;
    EXPECT_GT(green.g, green.r + 60) << green;
    EXPECT_GT(blue.b, blue.r + 60) << blue;
    EXPECT_LE(std::abs(grey.r - grey.g), 6) << grey;
    EXPECT_LE(std::abs(grey.b - grey.g), 6) << grey;
}

// The orientation must be applied exactly once: either the pixels are turned and the tag reset to
// 1, or neither happens. The test covers both ways and what a JPEG saved from the turned picture
// carries.
TEST(RawDecode, MetadataIsKeptForTheSaveWithoutTheRawTags)
{
    TempDir dir;
    const auto file = dir / "photo.dng";
    ASSERT_TRUE(WriteDng(file, PatchDng(64, 48, 6)));
    PhotoMetadata meta;
    const ImageBlock picture = LoadPictureWithMetadata(file, meta, true, "", "");
    ASSERT_TRUE(picture) << ImgKitLastError();
    EXPECT_EQ(meta.orientation, 1); // applied
    EXPECT_TRUE(meta.icc.empty());
    const PhotoSummary s = SummarisePhoto(meta);
    EXPECT_EQ(s.camera, "Kumirona Test Camera");
    EXPECT_EQ(s.lens, "Test Lens 50mm");
    EXPECT_EQ(s.dateTaken, "2026:05:04 10:20:30");
    EXPECT_NE(s.exposure.find("0.008 s"), std::string::npos) << s.exposure; // libtiff stores 1/125 as 8/1000
    EXPECT_NE(s.exposure.find("F5.6"), std::string::npos) << s.exposure;

    // Saved as JPEG: the shooting information goes along, the DNG's own tags do not.
    const auto saved = dir / "photo.jpg";
    ASSERT_TRUE(
        SavePictureWithMetadata(saved, picture, meta, PictureFileFormat::Jpeg, 90, MetadataPolicy::Keep, "", ""));
    // Read back from the saved file, so that the checks cover what was really written and not the
    // metadata still in memory.
    const PhotoMetadata back = ReadPhotoMetadata(saved);
    EXPECT_EQ(SummarisePhoto(back).camera, "Kumirona Test Camera");
    EXPECT_EQ(back.orientation, 1);
    const std::string exif(back.exif.begin(), back.exif.end());
    const std::string dngVersionTag = std::string("\x12\xC6", 2); // 50706, little-endian
    EXPECT_EQ(exif.find(dngVersionTag), std::string::npos);

    // Not turned when the caller keeps the orientation: the tag says how to show it.
    PhotoMetadata kept;
    const ImageBlock sideways = LoadPictureWithMetadata(file, kept, false, "", "");
    ASSERT_TRUE(sideways);
    EXPECT_EQ(sideways.Width(), 64);
    EXPECT_EQ(kept.orientation, 6);
}

TEST(RawDecode, RawBytesWithoutANameAreKnownByTheirDngTag)
{
    TempDir dir;
    const auto file = dir / "photo.dng";
    ASSERT_TRUE(WriteDng(file, PatchDng(32, 24)));
    const std::string bytes = ReadBytes(file);
    // Only bytes are passed here, so no extension can help to pick the decoder.
    const ImageBlock fromMemory = ImgKitMemoryLoad(bytes.data(), bytes.size(), "", "");
    ASSERT_TRUE(fromMemory) << ImgKitLastError();
    EXPECT_TRUE(SamePixels(fromMemory, ImgKitFileLoad(file, "", "")));
    // A raw name on another format's bytes: the bytes decide.
    const auto jpegNamedRaw = dir / "really.nef";
    ASSERT_TRUE(ImgKitJpegFileSave(jpegNamedRaw, MakeDib24(8, 8, Rgb{10, 20, 30}), "", "", 95));
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(jpegNamedRaw, info));
    EXPECT_EQ(info.format, "JPEG");
    EXPECT_TRUE(ImgKitFileLoad(jpegNamedRaw, "", ""));
}

// The DNGVersion tag makes a DNG only with raw data beside it (in the first directory or a
// sub-directory): a plain TIFF that kept the tag from a photo's EXIF is a TIFF.
TEST(RawDecode, DngTagWithoutRawDataIsAPlainTiff)
{
    TempDir dir;
    DngLayout withPreview = PatchDng(32, 24);
    // Adding a preview gives the second layout, the one with the raw data in a sub-directory.
    withPreview.previewWidth = 16;
    withPreview.previewHeight = 12;
    ASSERT_TRUE(WriteDng(dir / "raw_first.dng", PatchDng(32, 24)));
    ASSERT_TRUE(WriteDng(dir / "raw_in_sub.dng", withPreview));
    {
        TIFF* t = TIFFOpen((dir / "rgb_with_tag.tif").c_str(), "w");
        ASSERT_TRUE(t);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 4u);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2u);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_DNGVERSION, "\1\4\0\0");
        TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Kumirona Test Camera");
        // One row of four pixels, three bytes each; both rows are written from it.
        const std::uint8_t row[12] = {10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30};
        for (std::uint32_t y = 0; y < 2; ++y) ASSERT_GE(TIFFWriteScanline(t, const_cast<std::uint8_t*>(row), y, 0), 0);
        // Closing writes the directory, so it must come before the file is copied below.
        TIFFClose(t);
    }
    struct Case {
        const char* file;
        const char* format;
    } cases[] = {{"raw_first.dng", "RAW"}, {"raw_in_sub.dng", "RAW"}, {"rgb_with_tag.tif", "TIFF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Under a name that says nothing, so that the bytes decide.
        const auto file = dir / (std::string(c.file) + ".bin");
        std::filesystem::copy_file(dir / c.file, file);
        ImgKitFileInfo info;
        ASSERT_TRUE(ImgKitFileType(file, info)) << ImgKitLastError();
        EXPECT_EQ(info.format, c.format);
        const std::string bytes = ReadBytes(file);
        EXPECT_TRUE(ImgKitMemoryLoad(bytes.data(), bytes.size(), "", "")) << ImgKitLastError();
    }
}

TEST(RawDecode, BadFilesFailWithAReason)
{
    TempDir dir;
    const auto good = dir / "good.dng";
    ASSERT_TRUE(WriteDng(good, PatchDng(64, 48)));
    const std::string bytes = ReadBytes(good);
    // The bytes sit in a std::string because several cases contain zero bytes; a plain C string
    // would stop at the first.
    struct Bad {
        const char* name;
        std::string bytes;
    };
    // In the CR2 case the eight header bytes are well formed and point to a directory at offset 8,
    // where the 0xFF filling reads as 65535 entries.
    const Bad cases[] = {
        {"cut.dng", bytes.substr(0, bytes.size() / 3)},
        {"header_only.dng", bytes.substr(0, 16)},
        {"noise.nef", std::string(5000, '\x5A')},
        {"tiff_magic_only.cr2", std::string("II*\0\x08\0\0\0", 8) + std::string(100, '\xFF')},
        // A CR3's box header the metadata library takes for a QuickTime film, whose reader of it
        // never returned (found by fuzzing).
        {"quicktime_shaped.cr3", FromHex("525249246674797063727820462e4949525366000000574d4d4d4de92b8924c901436f1f0dd46"
                                         "bfd00527b6653490000574d4d4d4de92b8924c901436f") +
                                     std::string(19, '\0')},
    };
    // Each file goes through the full load, the reduced load and the metadata reader, as each of
    // them has to cope with broken bytes by itself.
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.name);
        WriteBytes(dir / b.name, b.bytes);
        PhotoMetadata meta;
        EXPECT_FALSE(LoadPictureWithMetadata(dir / b.name, meta, true, "", ""));
        EXPECT_FALSE(ImgKitLastError().empty());
        int width = 0, height = 0;
        EXPECT_FALSE(LoadRawReduced(
            dir / b.name,
            [](int, int) {
                return std::pair{8, 8};
            },
            true, width, height));
        EXPECT_FALSE(ImgKitLastError().empty());
        EXPECT_TRUE(ReadPhotoMetadata(dir / b.name).exif.empty());
    }
}

// At 1024 x 1024 the raw buffer takes 2 MiB (16 bits a pixel) and LibRaw's working picture 8 MiB
// (four 16-bit values a pixel).
TEST(RawDecode, DecodeBudgetIsCheckedBeforeUnpacking)
{
    TempDir dir;
    const auto file = dir / "big.dng";
    ASSERT_TRUE(WriteDng(file, PatchDng(1024, 1024)));
    const int saved = ImgKitDecodeMemoryLimit();
    ImgKitSetDecodeMemoryLimit(4); // the raw buffer and LibRaw's working picture need 10 MiB
    const ImageBlock refused = ImgKitFileLoad(file, "", "");
    // Taken before the limit is put back and before the next load, so that it speaks of the
    // refused one.
    const bool outOfMemory = ImgKitOutOfMemory();
    // The limit is global, so it is restored before the checks. The last load then shows that the
    // same file opens once the limit allows it.
    ImgKitSetDecodeMemoryLimit(saved);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(outOfMemory) << ImgKitLastError();
    EXPECT_TRUE(ImgKitFileLoad(file, "", ""));
}

TEST(RawReduced, EmbeddedPreviewWhenLargeEnoughElseHalfSize)
{
    TempDir dir;
    const auto file = dir / "preview.dng";
    DngLayout s = PatchDng(64, 48, 6);
    // The preview is larger than the 64 x 48 raw picture, so the size alone tells which of the two
    // was returned.
    s.previewWidth = 160;
    s.previewHeight = 120;
    s.previewColour = {10, 200, 10}; // unlike any developed patch layout
    ASSERT_TRUE(WriteDng(file, s));
    const std::string bytes = ReadBytes(file);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());

    int width = 0, height = 0;
    ASSERT_TRUE(ReadRawSize(data, bytes.size(), true, width, height)) << ImgKitLastError();
    // The size is that of the raw picture after the turn, 48 x 64, although the file holds a
    // larger preview.
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 64);

    // The preview, turned like the raw picture.
    const ImageBlock preview = DecodeRawReduced(data, bytes.size(), 100, 100, true);
    ASSERT_TRUE(preview) << ImgKitLastError();
    ASSERT_EQ(preview.Width(), 120);
    ASSERT_EQ(preview.Height(), 160);
    EXPECT_EQ(PixelAt(preview, 60, 80), (Rgb{10, 200, 10}));

    // A preview too small for the request: a half-size development of the raw data, or a whole
    // one when half the size falls short too.
    s.previewWidth = 16;
    // Turned, this preview is 12 x 16 and too small for 20 x 30, while the half-size development,
    // 24 x 32, covers it. The later request for 40 x 60 exceeds that too and needs the whole 48 x
    // 64.
    s.previewHeight = 12;
    ASSERT_TRUE(WriteDng(file, s));
    const std::string small = ReadBytes(file);
    const auto* smallData = reinterpret_cast<const std::uint8_t*>(small.data());
    const ImageBlock half = DecodeRawReduced(smallData, small.size(), 20, 30, true);
    ASSERT_TRUE(half) << ImgKitLastError();
    EXPECT_EQ(half.Width(), 24);
    EXPECT_EQ(half.Height(), 32);
    const ImageBlock whole = DecodeRawReduced(smallData, small.size(), 40, 60, true);
    ASSERT_TRUE(whole) << ImgKitLastError();
    EXPECT_EQ(whole.Width(), 48);
    EXPECT_EQ(whole.Height(), 64);

    // The whole file still opens from its raw data, not the preview.
    const ImageBlock full = ImgKitFileLoad(file, "", "");
    ASSERT_TRUE(full);
    EXPECT_EQ(full.Width(), 48);
    EXPECT_EQ(full.Height(), 64);
}

TEST(RawName, TheRawExtensionsInAnyCase)
{
    for (const char* name : {"a.dng", "a.CR2", "a.cr3", "a.Nef", "a.arw", "a.raf", "a.orf", "a.rw2", "a.PEF"})
        EXPECT_TRUE(IsRawFileName(name)) << name;
    // Only the last extension counts, and it needs its dot: "dng" alone and "a.dng.txt" are not
    // raw names.
    for (const char* name : {"a.jpg", "a.tif", "dng", "a.dng.txt", "a"}) EXPECT_FALSE(IsRawFileName(name)) << name;
}

} // namespace
