// The files our saves write, read back with the reference libraries themselves (libpng, libjpeg,
// libtiff, libwebp's demuxer) rather than with our own readers: profiles, EXIF, XMP and densities
// as other programs will find them. CMYK JPEGs are made here with a CMYK profile built with lcms.

#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // libexiv2 0.27's std::auto_ptr

#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>
#include <jpeglib.h>
#include <lcms2.h>
#include <png.h>
#include <tiffio.h>
#include <webp/demux.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "imagekit/colour_profile.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_pipeline.h"
#include "imagekit/jpeg_scaled.h"
#include "imagekit/photo_metadata.h"
#include "tests/support/dib_builders.h"

namespace {

// Goes through std::string because WriteBytes takes its content as one. The iterator pair copies
// by length, so zero bytes inside a JPEG do not cut it short.
void WriteVector(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    WriteBytes(file, std::string(bytes.begin(), bytes.end()));
}

// Takes ownership of the profile: it is closed here, so a caller must not touch or close p
// afterwards.
std::vector<std::uint8_t> SaveProfile(cmsHPROFILE p)
{
    cmsUInt32Number size = 0;
    // Called with no buffer, lcms only reports the size needed; the second call then fills a
    // buffer of exactly that many bytes.
    cmsSaveProfileToMem(p, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsCloseProfile(p);
    return bytes;
}

// Sets the description tag, the text that ProfileLabel is later expected to return. The profile
// stays open and still belongs to the caller.
void Describe(cmsHPROFILE p, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    cmsWriteTag(p, cmsSigProfileDescriptionTag, mlu);
    // cmsWriteTag stores its own duplicate of the string, so ours has to be freed here or it
    // leaks.
    cmsMLUfree(mlu);
}

// Builds an RGB matrix profile with a gamut wider than sRGB. The tests compare its bytes before
// and after a save, so they need a real, valid profile. Other descriptions are passed in to try
// out the label rules.
std::vector<std::uint8_t> WideRgbProfile(const char* description = "Adobe RGB (1998)")
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    // The value is 563/256, which an ICC curve with a single 8.8 fixed-point gamma holds without
    // rounding.
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.19921875);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    // The three array entries are the same curve and the profile keeps copies, so it is freed
    // once, not three times.
    cmsFreeToneCurve(gamma);
    Describe(p, description);
    return SaveProfile(p);
}

// The one-channel counterpart of WideRgbProfile: a profile whose colour space is grey and
// therefore fits an 8-bit grey picture.
std::vector<std::uint8_t> GrayProfile()
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE p = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    Describe(p, "Gray Gamma 2.2");
    return SaveProfile(p);
}

// A press whose cyan ink is bluer than the plain ink formula thinks (it takes half the green
// too): device CMYK to Lab through a 9-point table.
int PressSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    // lcms passes ink amounts as 0 to 65535, where 65535 is full ink. Full cyan alone gives rgb
    // (0, 0.5, 1), while the plain formula would give (0, 1, 1); that gap is what the CMYK test
    // measures.
    const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
    double rgb[3] = {(1 - c) * (1 - k), (1 - m) * (1 - 0.5 * c) * (1 - k), (1 - y) * (1 - k)};
    cmsCIELab lab;
    // The cargo is the sRGB to Lab transform made in PressCmykProfile. It works on doubles, one
    // pixel per call, and has to stay open until the whole table is sampled.
    cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

// Fills a table from device CMYK to Lab by calling PressSampler at each grid node: 9 steps for
// each of 4 inks, so 9 x 9 x 9 x 9 = 6561 nodes of 3 values. Only the device to Lab direction is
// written, so the profile can serve as the source of a conversion but not as its target.
std::vector<std::uint8_t> PressCmykProfile()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile(), labProfile = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab =
        cmsCreateTransform(srgb, TYPE_RGB_DBL, labProfile, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(p, 2.1); // a lut16 table: a bare grid is all it needs
    cmsSetDeviceClass(p, cmsSigOutputClass);
    cmsSetColorSpace(p, cmsSigCmykData);
    cmsSetPCS(p, cmsSigLabData);
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(table, PressSampler, toLab, 0);
    // From here the pipeline owns the table, so cmsPipelineFree below releases both and the stage
    // must not be freed on its own.
    cmsPipelineInsertStage(pipeline, cmsAT_END, table);
    // The tag gets a duplicate of the pipeline, taken at this moment. The sampling has to be
    // finished before this call, and the pipeline can be freed after it.
    cmsWriteTag(p, cmsSigAToB0Tag, pipeline);
    cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    Describe(p, "Test press CMYK");
    cmsPipelineFree(pipeline);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(srgb);
    cmsCloseProfile(labProfile);
    return SaveProfile(p);
}

// EXIF as a camera writes it, with a density of 300 dpi.
std::vector<std::uint8_t> CameraExif()
{
    // Some values are here to be changed or dropped by a save: the tests expect a new DateTime
    // and, in a TIFF, no PixelXDimension. Make, Model and DateTimeOriginal are expected to come
    // through unchanged.
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = std::string("Canon");
    exif["Exif.Image.Model"] = std::string("Canon EOS R5");
    exif["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.ResolutionUnit"] = std::uint16_t(2);
    exif["Exif.Image.DateTime"] = std::string("2024:01:31 10:20:30");
    exif["Exif.Image.YCbCrPositioning"] = std::uint16_t(2);
    exif["Exif.Photo.DateTimeOriginal"] = std::string("2024:01:31 10:20:30");
    exif["Exif.Photo.PixelXDimension"] = std::uint32_t(6000);
    exif["Exif.Photo.PixelYDimension"] = std::uint32_t(4000);
    // The encoded block starts at the TIFF header, without the "Exif" signature that a JPEG
    // segment puts before it. Model decodes the same form.
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    return {blob.begin(), blob.end()};
}

// Decodes a bare EXIF block and returns the camera model. A block without that tag gives an empty
// string, so a comparison with the expected name fails instead of throwing.
std::string Model(const std::uint8_t* tiff, std::size_t size)
{
    Exiv2::ExifData exif;
    Exiv2::ExifParser::decode(exif, tiff, static_cast<std::uint32_t>(size));
    const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Model"));
    return it == exif.end() ? std::string() : it->toString();
}

// One photo's full set of metadata: EXIF, XMP title, IPTC caption and the given profile. Pass an
// empty vector for a photo without a profile.
PhotoMetadata CameraMeta(std::vector<std::uint8_t> icc)
{
    PhotoMetadata meta;
    meta.exif = CameraExif();
    meta.icc = std::move(icc);
    Exiv2::XmpData xmp;
    xmp["Xmp.dc.title"] = std::string("lang=\"x-default\" Spring");
    Exiv2::XmpParser::encode(meta.xmp, xmp);
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.Caption"] = std::string("Cherry blossoms");
    // The DataBuf owns the encoded bytes and frees them when the function returns, hence the copy
    // into meta.iptc.
    const Exiv2::DataBuf block = Exiv2::IptcParser::encode(iptc);
    meta.iptc.assign(block.pData_, block.pData_ + block.size_);
    return meta;
}

// The SOURCE_DATE_EPOCH of a test, restored afterwards.
class FixedClock {
public:
    // A null epoch removes the variable for the lifetime of the object, so that a value from the
    // surrounding build does not decide the test.
    explicit FixedClock(const char* epoch)
    {
        // The old value is copied into a string before anything is set, because setenv and
        // unsetenv may invalidate the pointer that getenv returned.
        const char* old = std::getenv("SOURCE_DATE_EPOCH");
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (epoch) setenv("SOURCE_DATE_EPOCH", epoch, 1);
        else unsetenv("SOURCE_DATE_EPOCH");
    }
    // Runs when the test body is left, also through a failed ASSERT, so later tests in the same
    // process see the environment as it was.
    ~FixedClock()
    {
        if (had_) setenv("SOURCE_DATE_EPOCH", old_.c_str(), 1);
        else unsetenv("SOURCE_DATE_EPOCH");
    }
    // A copy would restore the old value at its own end, while the first object is still meant to
    // hold the clock.
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    // Tells an unset variable from one set to an empty string; old_ alone is empty in both cases.
    bool had_ = false;
    std::string old_;
};

// ---- PNG through libpng ----

struct PngRead {
    // Set at the very end of a read, so it stays false if the file does not open or libpng reports
    // an error.
    bool ok = false;
    int warnings = 0;
    std::string profileName;
    std::vector<std::uint8_t> profile, exif;
    // Keyword and content of the text chunks, whatever their chunk type, in the order libpng lists
    // them.
    std::vector<std::pair<std::string, std::string>> texts;
    // Stay 0 when the file has no pHYs chunk.
    png_uint_32 xPerMeter = 0, yPerMeter = 0;
};

// libpng hands back the pointer given at png_create_read_struct, here the PngRead being filled.
// Returning from a warning handler lets the read go on, so a single pass counts all warnings it
// raises.
void CountWarning(png_structp png, png_const_charp)
{
    ++static_cast<PngRead*>(png_get_error_ptr(png))->warnings;
}

// Collects what libpng finds ahead of the pixels. Warnings are counted, while errors use libpng's
// default handler, which prints a message and jumps to the setjmp below.
PngRead ReadPngWithLibpng(const std::filesystem::path& file)
{
    PngRead r;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return r;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, nullptr, CountWarning);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp, so any failing call below lands in this block. It has to
    // be set before the first call that reads the file, and it must release both the structures
    // and the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        r.ok = false;
        return r;
    }
    png_init_io(png, f);
    // Reads chunks up to the first image data and stops there. Metadata written after the pixels
    // would therefore be missing from the result and fail the tests.
    png_read_info(png, info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    // The name and the uncompressed profile returned here belong to the info structure, so they
    // are copied before it is destroyed. The same goes for the EXIF and the texts below.
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length) != 0) {
        r.profileName = name;
        r.profile.assign(profile, profile + length);
    }
    png_bytep exif = nullptr;
    png_uint_32 exifLength = 0;
    if (png_get_eXIf_1(png, info, &exifLength, &exif) != 0) r.exif.assign(exif, exif + exifLength);
    png_textp text = nullptr;
    int count = 0;
    png_get_text(png, info, &text, &count);
    // An international text chunk (iTXt) carries its length in itxt_length and leaves text_length
    // at 0; the other kinds do the reverse. Taking whichever is set keeps the XMP packet and the
    // raw IPTC profile both at full length.
    for (int i = 0; i < count; ++i)
        r.texts.emplace_back(
            text[i].key, std::string(text[i].text, text[i].itxt_length ? text[i].itxt_length : text[i].text_length));
    int unit = 0;
    png_get_pHYs(png, info, &r.xPerMeter, &r.yPerMeter, &unit);
    r.ok = true;
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return r;
}

// Returns the first text with this keyword, or null if there is none. The pointer leads into r, so
// r has to be a named object that outlives it, not a temporary.
const std::string* Text(const PngRead& r, const std::string& key)
{
    for (const auto& [k, v] : r.texts)
        if (k == key) return &v;
    return nullptr;
}

TEST(PngOutput, LibpngReadsTheNamedProfileExifXmpAndIptc)
{
    TempDir dir;
    const std::vector<std::uint8_t> icc = WideRgbProfile();
    const auto file = dir / "photo.png";
    ASSERT_TRUE(SavePictureWithMetadata(file, MakeDib24(16, 8, Rgb{200, 100, 50}), CameraMeta(icc),
                                        PictureFileFormat::Png, 90, MetadataPolicy::Keep, "", ""));
    const PngRead r = ReadPngWithLibpng(file);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.warnings, 0) << "libpng objects to something in the file";
    EXPECT_EQ(r.profileName, "Adobe RGB (1998)");
    // Compared byte for byte: the profile has to be embedded as it came, not rebuilt or
    // re-encoded.
    EXPECT_EQ(r.profile, icc);
    ASSERT_FALSE(r.exif.empty());
    EXPECT_EQ(Model(r.exif.data(), r.exif.size()), "Canon EOS R5");
    const std::string* xmp = Text(r, "XML:com.adobe.xmp");
    ASSERT_NE(xmp, nullptr);
    EXPECT_NE(xmp->find("Spring"), std::string::npos);
    const std::string* iptc = Text(r, "Raw profile type iptc");
    ASSERT_NE(iptc, nullptr);
    // rfind with position 0 tests whether the text begins with this header, without searching
    // further into the data.
    EXPECT_EQ(iptc->rfind("\niptc\n", 0), 0u);
    // Our own reader agrees.
    PhotoMetadata back;
    ASSERT_TRUE(LoadPictureWithMetadata(file, back, true, "", ""));
    EXPECT_EQ(back.icc, icc);
    EXPECT_EQ(SummarisePhoto(back).camera, "Canon EOS R5");
    Exiv2::IptcData caption;
    // decode returns 0 on success. The caption is read from what our loader returned, so this
    // covers the whole way from IPTC to text chunk and back.
    ASSERT_EQ(Exiv2::IptcParser::decode(caption, back.iptc.data(), static_cast<std::uint32_t>(back.iptc.size())), 0);
    EXPECT_EQ(caption["Iptc.Application2.Caption"].toString(), "Cherry blossoms");
}

// A grey PNG takes a grey profile; an RGB profile on it would be refused by every reader.
TEST(PngOutput, ProfileOnlyOnPixelsOfItsKind)
{
    TempDir dir;
    // The largest value is 7 * 20 + 7 = 147, so the ramp fits a byte.
    const auto grey = MakeDib8Gray(8, 8, [](int x, int y) { return x * 20 + y; });
    struct Case {
        const char* name;
        std::vector<std::uint8_t> icc;
        bool kept;
    } cases[] = {{"grey_profile", GrayProfile(), true}, {"rgb_profile", WideRgbProfile(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoMetadata meta;
        meta.icc = c.icc;
        const auto file = dir / (std::string(c.name) + ".png");
        ASSERT_TRUE(
            SavePictureWithMetadata(file, grey, meta, PictureFileFormat::Png, 90, MetadataPolicy::Keep, "", ""));
        const PngRead r = ReadPngWithLibpng(file);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.warnings, 0);
        // A refused profile must not make the save fail. The file is written all the same, just
        // without the profile, and libpng has nothing to warn about.
        EXPECT_EQ(r.profile.empty(), !c.kept);
        if (c.kept) {
            EXPECT_EQ(r.profile, c.icc);
        }
    }
}

// The cases follow the rules of a PNG keyword, such as the profile name in an iCCP chunk: 1 to 79
// characters with no leading, trailing or doubled spaces. Tabs count as spaces, 120 letters are
// cut to 79, and a blank description or an empty profile falls back to a fixed name.
TEST(ProfileLabel, PrintableAsciiOrAPlainName)
{
    EXPECT_EQ(ProfileLabel(WideRgbProfile()), "Adobe RGB (1998)");
    EXPECT_EQ(ProfileLabel(WideRgbProfile("  Wide\t\tgamut  ")), "Wide gamut");
    EXPECT_EQ(ProfileLabel(WideRgbProfile(std::string(120, 'x').c_str())), std::string(79, 'x'));
    EXPECT_EQ(ProfileLabel(WideRgbProfile(" ")), "ICC profile");
    EXPECT_EQ(ProfileLabel({}), "ICC profile");
}

// ---- CMYK JPEG ----

// A CMYK JPEG as Photoshop writes it: Adobe marker, inverted inks (255 no ink), the profile in
// APP2. Each patch is 16 x 16 of one ink mix.
std::vector<std::uint8_t> CmykJpeg(const std::vector<std::array<int, 4>>& patches, const std::vector<std::uint8_t>& icc)
{
    // patches must hold at least one entry. With none the width is 0, which libjpeg treats as an
    // error, and its standard error handler ends the whole test process.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates and enlarges the memory itself. The final address and
    // size are valid only after jpeg_finish_compress, and the memory is ours to free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    const int width = 16 * static_cast<int>(patches.size()), height = 16;
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = height;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, so that has to be set first. For CMYK input they
    // bring the Adobe marker and keep the four inks untransformed.
    jpeg_set_defaults(&cinfo);
    // Quality 100 and patches of whole 8 x 8 blocks keep the ink values close to what was put in,
    // so the tests can allow small differences.
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Has to come after jpeg_start_compress and before the first scanline, the one stretch in
    // which libjpeg accepts extra markers.
    if (!icc.empty()) jpeg_write_icc_profile(&cinfo, icc.data(), static_cast<unsigned>(icc.size()));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    // One row serves for all 16 lines. Pixel x belongs to patch x / 16, and each ink is stored
    // inverted: the mix {200, 0, 100, 30} becomes 55, 255, 155, 225.
    for (int x = 0; x < width; ++x)
        for (int i = 0; i < 4; ++i)
            row[static_cast<std::size_t>(4 * x + i)] = static_cast<std::uint8_t>(255 - patches[x / 16][i]);
    for (int y = 0; y < height; ++y) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// What lcms makes of one ink mix through the profile, as sRGB.
Rgb Reference(const std::vector<std::uint8_t>& icc, const std::array<int, 4>& ink)
{
    // The inks go in as 0 for none and 255 for full, as lcms expects them, so they are not
    // inverted as in CmykJpeg. The intent and black point compensation are part of the reference:
    // changing them shifts the expected colours.
    cmsHPROFILE in = cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
    cmsHPROFILE out = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_CMYK_8, out, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                                         cmsFLAGS_BLACKPOINTCOMPENSATION);
    const std::uint8_t cmyk[4] = {static_cast<std::uint8_t>(ink[0]), static_cast<std::uint8_t>(ink[1]),
                                  static_cast<std::uint8_t>(ink[2]), static_cast<std::uint8_t>(ink[3])};
    std::uint8_t rgb[3] = {};
    cmsDoTransform(t, cmyk, rgb, 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return {rgb[0], rgb[1], rgb[2]};
}

// The largest difference of any one channel, not a sum: (0, 255, 255) against (0, 128, 250) gives
// 127.
int Distance(Rgb a, Rgb b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(CmykJpeg, ConvertedThroughItsProfileAndTheProfileDropped)
{
    const std::vector<std::uint8_t> icc = PressCmykProfile();
    // Guards the test itself: if the home-made profile were not recognised as CMYK, the checks
    // below would not be about a conversion through it.
    ASSERT_EQ(ProfileColourSpaceOf(icc), ProfileColourSpace::Cmyk);
    const std::vector<std::array<int, 4>> patches = {{0, 0, 0, 0},    {255, 0, 0, 0}, {0, 255, 0, 0},
                                                     {128, 64, 0, 0}, {0, 0, 0, 128}, {200, 0, 100, 30}};
    TempDir dir;
    const auto file = dir / "press.jpg";
    WriteVector(file, CmykJpeg(patches, icc));
    PhotoMetadata meta;
    const ImageBlock picture = LoadPictureWithMetadata(file, meta, true, "", "");
    ASSERT_TRUE(picture) << ImgKitLastError();
    ASSERT_EQ(picture.BitCount(), 24);
    EXPECT_TRUE(meta.icc.empty()) << "the CMYK profile does not describe the RGB pixels";
    for (std::size_t i = 0; i < patches.size(); ++i) {
        SCOPED_TRACE(i);
        // Samples the centre of each patch, x = 8, 24, 40 and so on, to keep clear of the borders
        // between inks.
        const Rgb got = PixelAt(picture, static_cast<int>(16 * i + 8), 8);
        EXPECT_LE(Distance(got, Reference(icc, patches[i])), 3);
    }
    // Pure cyan of this press is bluer than the ink formula's (0, 255, 255).
    EXPECT_GT(Distance(PixelAt(picture, 24, 8), Rgb{0, 255, 255}), 40);

    // The thumbnail decoder and the band-by-band JPEG pass convert alike.
    const std::string bytes = ReadBytes(file);
    // Asks for the full size of the picture, so the result can be compared at the same coordinates
    // as the normal load.
    const ScaledJpeg small = DecodeJpegScaled(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                              picture.Width(), picture.Height());
    ASSERT_TRUE(small.image);
    const auto piped = dir / "piped.jpg";
    ASSERT_EQ(RunJpegPipeline({.in = file, .out = piped}), JpegPipelineResult::Written) << ImgKitLastError();
    PhotoMetadata pipedMeta;
    const ImageBlock fromPipe = LoadPictureWithMetadata(piped, pipedMeta, true, "", "");
    ASSERT_TRUE(fromPipe);
    EXPECT_TRUE(pipedMeta.icc.empty());
    for (std::size_t i = 0; i < patches.size(); ++i) {
        SCOPED_TRACE(i);
        const int x = static_cast<int>(16 * i + 8);
        EXPECT_LE(Distance(PixelAt(small.image, x, 8), PixelAt(picture, x, 8)), 1);
        EXPECT_LE(Distance(PixelAt(fromPipe, x, 8), PixelAt(picture, x, 8)), 4); // one more JPEG round
    }

    // Saved, the file carries no profile at all, also when one is forced on it.
    meta.icc = icc;
    for (const auto& [name, format] :
         {std::pair{"out.jpg", PictureFileFormat::Jpeg}, std::pair{"out.png", PictureFileFormat::Png},
          std::pair{"out.tif", PictureFileFormat::Tiff}, std::pair{"out.webp", PictureFileFormat::Webp}}) {
        ASSERT_TRUE(SavePictureWithMetadata(dir / name, picture, meta, format, 90, MetadataPolicy::Keep, "", ""));
        EXPECT_TRUE(ReadPhotoMetadata(dir / name).icc.empty()) << name;
    }
}

TEST(CmykJpeg, WithoutAProfileTheInkFormula)
{
    TempDir dir;
    const auto file = dir / "plain.jpg";
    // The first patch is full cyan, the second bare paper. Without a profile the result is the
    // plain formula, so cyan comes out as (0, 255, 255) and paper as white.
    WriteVector(file, CmykJpeg({{255, 0, 0, 0}, {0, 0, 0, 0}}, {}));
    PhotoMetadata meta;
    const ImageBlock picture = LoadPictureWithMetadata(file, meta, true, "", "");
    ASSERT_TRUE(picture);
    EXPECT_LE(Distance(PixelAt(picture, 8, 8), Rgb{0, 255, 255}), 3);
    EXPECT_LE(Distance(PixelAt(picture, 24, 8), Rgb{255, 255, 255}), 3);
}

// ---- JPEG through libjpeg ----

struct JpegMarkers {
    // Put together from as many APP2 segments as the profile was split into.
    std::vector<std::uint8_t> icc;
    std::string xmp;
    std::vector<std::string> extensions; // payloads after the signature
};

JpegMarkers ReadJpegMarkers(const std::vector<std::uint8_t>& bytes)
{
    JpegMarkers m;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // libjpeg discards these segments unless told to keep them before the header is read. The
    // limit of 0xFFFF keeps each one whole: APP1 for EXIF and XMP, APP2 for the profile.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;
    // Joins the numbered APP2 parts into one block obtained with malloc, which the caller has to
    // free. It returns false if there is no profile or its parts do not fit together.
    if (jpeg_read_icc_profile(&cinfo, &icc, &iccLength)) {
        m.icc.assign(icc, icc + iccLength);
        std::free(icc);
    }
    // Both signatures end in a zero byte that is part of them. The explicit lengths 29 and 35 keep
    // it, where a plain C string would stop short of it.
    static const std::string kMain("http://ns.adobe.com/xap/1.0/\0", 29),
        kExt("http://ns.adobe.com/xmp/extension/\0", 35);
    // The saved markers belong to the decompressor and are gone after jpeg_destroy_decompress, so
    // the payloads are copied into strings here. EXIF also sits in APP1 but matches neither
    // signature, so it is passed over.
    for (jpeg_saved_marker_ptr p = cinfo.marker_list; p; p = p->next) {
        const std::string data(reinterpret_cast<const char*>(p->data), p->data_length);
        if (p->marker == JPEG_APP0 + 1 && data.rfind(kMain, 0) == 0) m.xmp = data.substr(kMain.size());
        if (p->marker == JPEG_APP0 + 1 && data.rfind(kExt, 0) == 0) m.extensions.push_back(data.substr(kExt.size()));
    }
    jpeg_destroy_decompress(&cinfo);
    return m;
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file)
{
    const std::string s = ReadBytes(file);
    return {s.begin(), s.end()};
}

// A JPEG whose XMP went partly into the extension: 100 KB of history, two segments' worth.
std::filesystem::path JpegWithExtendedXmp(const TempDir& dir, std::string& extended, std::string& guid)
{
    const auto file = dir / "extended.jpg";
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(ImgKitJpegFileSave(file, MakeDib24(16, 16, Rgb{90, 90, 90}), "", "", 90));
    Exiv2::XmpData more;
    std::string history;
    for (int i = 0; history.size() < 100000; ++i) history += "step " + std::to_string(i) + " of the retouching; ";
    more["Xmp.photoshop.History"] = history;
    // The extension is written without the packet wrapper. This exact text goes back to the
    // caller, which compares it with what was loaded and saved.
    Exiv2::XmpParser::encode(extended, more, Exiv2::XmpParser::omitPacketWrapper);
    // Has to be exactly 32 characters long, because Reassemble finds the length, the offset and
    // the data at fixed positions behind it.
    guid = "0123456789ABCDEF0123456789ABCDEF"; // readers look the part up by it
    // Exiv2 throws for a key whose prefix it does not know, so the namespace is registered before
    // the HasExtendedXMP key is used.
    Exiv2::XmpProperties::registerNs("http://ns.adobe.com/xmp/note/", "xmpNote");
    Exiv2::XmpData main;
    main["Xmp.dc.title"] = std::string("lang=\"x-default\" Long story");
    main["Xmp.xmpNote.HasExtendedXMP"] = guid;
    std::string packet;
    Exiv2::XmpParser::encode(packet, main);
    std::vector<std::uint8_t> bytes = ReadAll(file);
    std::vector<std::uint8_t> segments;
    // Wraps a payload as an APP1 segment. The length field counts its own two bytes but not the
    // marker, so a payload can be 65533 bytes at most. A full extension part has 35 + 32 + 4 + 4 +
    // 60000 = 60075 bytes, which is stored as 60077, or EA AD.
    auto segment = [&](const std::string& payload) {
        const std::size_t length = payload.size() + 2;
        segments.insert(segments.end(),
                        {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF)});
        segments.insert(segments.end(), payload.begin(), payload.end());
    };
    segment(std::string("http://ns.adobe.com/xap/1.0/\0", 29) + packet);
    for (std::size_t offset = 0; offset < extended.size(); offset += 60000) {
        const std::size_t n = std::min<std::size_t>(60000, extended.size() - offset);
        std::string head = std::string("http://ns.adobe.com/xmp/extension/\0", 35) + guid;
        // Total length first, then the offset of this part, both as four bytes with the highest
        // first. The second part's offset of 60000 is written as 00 00 EA 60.
        for (const std::uint32_t v : {static_cast<std::uint32_t>(extended.size()), static_cast<std::uint32_t>(offset)})
            for (int shift = 24; shift >= 0; shift -= 8) head += static_cast<char>((v >> shift) & 0xFF);
        segment(head + extended.substr(offset, n));
    }
    // The first two bytes are the start-of-image marker, which has to stay in front; the new
    // segments go directly behind it.
    bytes.insert(bytes.begin() + 2, segments.begin(), segments.end());
    WriteVector(file, bytes);
    return file;
}

// Rebuilds the extended packet from its parts. Bytes 0 to 31 of a part are the GUID, 32 to 35 the
// total length, 36 to 39 its offset, and the data starts at 40. Each part is placed by its offset,
// so their order does not matter. The GUID returned is that of the last part.
std::string Reassemble(const std::vector<std::string>& parts, std::string& guid)
{
    std::string whole;
    for (const std::string& p : parts) {
        guid = p.substr(0, 32);
        const auto* b = reinterpret_cast<const std::uint8_t*>(p.data());
        const std::uint32_t length = (b[32] << 24) | (b[33] << 16) | (b[34] << 8) | b[35];
        const std::uint32_t offset = (b[36] << 24) | (b[37] << 16) | (b[38] << 8) | b[39];
        // The first part brings the string to its full length. A part that never comes leaves zero
        // bytes in its place, so the comparison with the original fails.
        if (whole.size() < length) whole.resize(length);
        // Overwrites as many characters as it puts in, so the total length stays the same.
        whole.replace(offset, p.size() - 40, p.substr(40));
    }
    return whole;
}

TEST(JpegOutput, ExtendedXmpKeptWithItsPointer)
{
    TempDir dir;
    std::string extended, guid;
    PhotoMetadata meta;
    const ImageBlock picture = LoadPictureWithMetadata(JpegWithExtendedXmp(dir, extended, guid), meta, true, "", "");
    ASSERT_TRUE(picture);
    // The loader is expected to join the segments and to leave out their headers.
    EXPECT_EQ(meta.xmpExtended, extended);
    // Adds a profile the source file did not have, so the save has to fit APP2 segments in beside
    // the XMP ones.
    meta.icc = WideRgbProfile();
    const auto out = dir / "saved.jpg";
    ASSERT_TRUE(SavePictureWithMetadata(out, picture, meta, PictureFileFormat::Jpeg, 90, MetadataPolicy::Keep, "", ""));
    const JpegMarkers m = ReadJpegMarkers(ReadAll(out));
    EXPECT_EQ(m.icc, meta.icc);
    EXPECT_NE(m.xmp.find(guid), std::string::npos) << "the pointer";
    // The text is longer than one JPEG segment can hold, so a single extension segment would mean
    // that data was lost.
    ASSERT_GE(m.extensions.size(), 2u);
    std::string savedGuid;
    EXPECT_EQ(Reassemble(m.extensions, savedGuid), extended);
    EXPECT_EQ(savedGuid, guid);

    // PNG holds one packet of any size: the history joins it and the pointer goes.
    const auto png = dir / "saved.png";
    ASSERT_TRUE(SavePictureWithMetadata(png, picture, meta, PictureFileFormat::Png, 90, MetadataPolicy::Keep, "", ""));
    const PngRead read = ReadPngWithLibpng(png);
    const std::string* xmp = Text(read, "XML:com.adobe.xmp");
    ASSERT_NE(xmp, nullptr);
    // These words occur only in the extended part, so finding them shows that it was merged, while
    // the title below comes from the main packet.
    EXPECT_NE(xmp->find("step 100 of the retouching"), std::string::npos);
    EXPECT_EQ(xmp->find("HasExtendedXMP"), std::string::npos);
    EXPECT_NE(xmp->find("Long story"), std::string::npos);

    // Without the extension, no pointer to it is left.
    const auto bare = dir / "bare.jpg";
    ASSERT_TRUE(
        SavePictureWithMetadata(bare, picture, meta, PictureFileFormat::Jpeg, 90, MetadataPolicy::StripAll, "", ""));
    const JpegMarkers none = ReadJpegMarkers(ReadAll(bare));
    EXPECT_TRUE(none.extensions.empty());
    EXPECT_EQ(none.xmp.find("HasExtendedXMP"), std::string::npos);
}

// ---- TIFF through libtiff ----

struct TiffRead {
    // Set once the file has been opened and read. Tags that are missing leave their fields at 0 or
    // empty, so a test sees them as wrong values and not as a failed read.
    bool ok = false;
    float xres = 0, yres = 0;
    std::uint16_t unit = 0;
    std::uint32_t rowsPerStrip = 0, width = 0;
    std::vector<std::uint8_t> icc;
    std::string dateTime;
    bool pixelXDimension = false, exifDirectory = false;
};

TiffRead ReadTiffWithLibtiff(const std::filesystem::path& file)
{
    TiffRead r;
    TIFF* t = TIFFOpen(file.c_str(), "r");
    if (!t) return r;
    TIFFGetField(t, TIFFTAG_XRESOLUTION, &r.xres);
    TIFFGetField(t, TIFFTAG_YRESOLUTION, &r.yres);
    TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &r.unit);
    TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &r.rowsPerStrip);
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &r.width);
    std::uint32_t iccLength = 0;
    void* icc = nullptr;
    // libtiff returns pointers to its own memory for the profile and the date. Both are copied,
    // because TIFFClose frees them.
    if (TIFFGetField(t, TIFFTAG_ICCPROFILE, &iccLength, &icc))
        r.icc.assign(static_cast<std::uint8_t*>(icc), static_cast<std::uint8_t*>(icc) + iccLength);
    char* date = nullptr;
    if (TIFFGetField(t, TIFFTAG_DATETIME, &date)) r.dateTime = date;
    toff_t exifOffset = 0;
    // Reading the EXIF directory makes it the current one of the handle, so the tags of the main
    // directory have to be fetched before this line.
    if (TIFFGetField(t, TIFFTAG_EXIFIFD, &exifOffset) && TIFFReadEXIFDirectory(t, exifOffset)) {
        r.exifDirectory = true;
        std::uint32_t v = 0;
        r.pixelXDimension = TIFFGetField(t, EXIFTAG_PIXELXDIMENSION, &v) != 0;
    }
    TIFFClose(t);
    r.ok = true;
    return r;
}

TEST(TiffOutput, ExactDensityStripsOfSixtyFourKilobytesAndTiffOnlyTags)
{
    // DateTime is expected to show this moment in UTC, whatever the time zone of the machine. It
    // also differs from the date in CameraExif, so a copied date would be noticed.
    const FixedClock clock("1704067200"); // 2024-01-01 00:00:00 UTC
    TempDir dir;
    const std::vector<std::uint8_t> icc = WideRgbProfile();
    PhotoMetadata meta = CameraMeta(icc);
    // 11811 pixels per metre are 299.9994 per inch and 2835 are 72.009, and the file must give the
    // whole numbers 300 and 72. 4000 per metre would be 101.6 per inch, so it is kept exactly as
    // 40 per centimetre.
    struct Case {
        const char* name;
        int pelsPerMeter; // of the picture; 0: only the EXIF says 300 dpi
        float density;
        std::uint16_t unit;
    } cases[] = {{"picture_300dpi", 11811, 300, RESUNIT_INCH},
                 {"picture_72dpi", 2835, 72, RESUNIT_INCH},
                 {"picture_40_per_cm", 4000, 40, RESUNIT_CENTIMETER},
                 {"exif_only", 0, 300, RESUNIT_INCH}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of 1000 pixels take 3000 bytes, the figure behind the expected strip height. The
        // largest y is 99, so each channel stays within a byte.
        ImageBlock picture = MakeDib24(1000, 100, [](int x, int y) { return Rgb{x % 256, y, 7}; });
        // A value of 0 means that the picture itself has no density; the EXIF's 300 dpi then has
        // to take its place.
        picture.Header()->biXPelsPerMeter = picture.Header()->biYPelsPerMeter = c.pelsPerMeter;
        const auto file = dir / (std::string(c.name) + ".tif");
        ASSERT_TRUE(
            SavePictureWithMetadata(file, picture, meta, PictureFileFormat::Tiff, 90, MetadataPolicy::Keep, "", ""));
        const TiffRead r = ReadTiffWithLibtiff(file);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.xres, c.density);
        EXPECT_EQ(r.yres, c.density);
        EXPECT_EQ(r.unit, c.unit);
        // Whole rows that fit in 64 KB: 65536 / 3000 = 21, which makes strips of 63000 bytes.
        EXPECT_EQ(r.rowsPerStrip, 65536u / 3000u);
        EXPECT_EQ(r.icc, icc);
        EXPECT_EQ(r.dateTime, "2024:01:01 00:00:00");
        EXPECT_TRUE(r.exifDirectory);
        EXPECT_FALSE(r.pixelXDimension) << "a tag of compressed files only";
    }
}

// DNG's own tags in a photo's EXIF stay out of what we save: in a TIFF's first directory they made
// the file pass for a camera raw one, which then could not be opened.
TEST(TiffOutput, DngTagsOfThePhotoAreLeftOut)
{
    // Found by fuzzing: a JPEG whose EXIF holds little but a DNGVersion entry.
    static const char kFuzzed[] =
        "\xFF\xD8\xFF\xE1\x00\x6C\x45\x78\x69\x66\x00\x00\x49\x49\x2A\x00\x08\x00\x00\x00\x03\x00\x12\xC6"
        "\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x0F\x24\x01\x02\x00\x06\x00\x2A\x00\x00\x32\x00\x00\x00"
        "\x00\x01\x00\x87\x00\x69\x04\x00\x3E\x00\x00\x00\x00\x00\x00\x00\x43\x61\x0C\x10\x17\x14\x18\x18"
        "\x17\x14\xC0\x16\x16\x1A\x1D\x25\x1F\x1A\x1B\x16\x20\x2C\xDF\x23\x26\x27\x29\x59\x43\x62\x43\x72"
        "\x50\xFF\x73\x69\x25\x28\x29\x28\xFF\xC0\x00\x11\xC5\x4E\x98\x7F\xFF\xD9";
    // The array holds zero bytes, so its length comes from sizeof, less the one that ends the
    // literal.
    PhotoMetadata fuzzed = ReadPhotoMetadata(reinterpret_cast<const std::uint8_t*>(kFuzzed), sizeof kFuzzed - 1);
    // If no EXIF were found in it, the fuzzed case below would pass without testing anything.
    ASSERT_FALSE(fuzzed.exif.empty());
    // A camera's EXIF with the tags of the DNG it was developed from.
    PhotoMetadata camera = CameraMeta({});
    {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, camera.exif.data(), static_cast<std::uint32_t>(camera.exif.size()));
        // The version has to be of the byte type, so it is built as a typed value and not assigned
        // as a string. add stores a copy, which is why the same value can serve for two tags.
        Exiv2::Value::AutoPtr version = Exiv2::Value::create(Exiv2::unsignedByte);
        version->read("1 4 0 0");
        exif.add(Exiv2::ExifKey("Exif.Image.DNGVersion"), version.get());
        exif.add(Exiv2::ExifKey("Exif.Image.DNGBackwardVersion"), version.get());
        exif["Exif.Image.UniqueCameraModel"] = std::string("Canon EOS R5");
        Exiv2::Value::AutoPtr matrix = Exiv2::Value::create(Exiv2::signedRational);
        // Nine signed fractions, the 3 x 3 identity matrix.
        matrix->read("10/10 0/10 0/10 0/10 10/10 0/10 0/10 0/10 10/10");
        exif.add(Exiv2::ExifKey("Exif.Image.ColorMatrix1"), matrix.get());
        exif["Exif.Image.CalibrationIlluminant1"] = std::uint16_t(21);
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
        camera.exif.assign(blob.begin(), blob.end());
    }
    // The metadata is held by reference, so fuzzed and camera have to live as long as the cases.
    // An empty make means that there is none to look for.
    struct Case {
        const char* name;
        const PhotoMetadata& meta;
        const char* make; // what must still be there
    } cases[] = {{"fuzzed", fuzzed, ""}, {"camera", camera, "Canon"}};
    TempDir dir;
    for (const Case& c : cases) {
        for (const PictureFileFormat format : {PictureFileFormat::Tiff, PictureFileFormat::Jpeg}) {
            const bool tiff = format == PictureFileFormat::Tiff;
            SCOPED_TRACE(std::string(c.name) + (tiff ? " tiff" : " jpeg"));
            const auto file = dir / (std::string(c.name) + (tiff ? ".tif" : ".jpg"));
            ASSERT_TRUE(SavePictureWithMetadata(file, MakeDib24(4, 3, Rgb{9, 8, 7}), c.meta, format, 90,
                                                MetadataPolicy::Keep, "", ""));
            ImgKitFileInfo info;
            // Detection comes before loading because it is where the raw mix-up shows: the format
            // must be named TIFF, not a camera raw kind.
            ASSERT_TRUE(ImgKitFileType(file, info)) << ImgKitLastError();
            EXPECT_EQ(info.format, tiff ? "TIFF" : "JPEG");
            EXPECT_TRUE(ImgKitFileLoad(file, "", "")) << ImgKitLastError();
            auto image = Exiv2::ImageFactory::open(file.string());
            image->readMetadata();
            const Exiv2::ExifData& exif = image->exifData();
            // Reads the file with Exiv2 directly, so a tag that our own loader filters out would
            // still be seen here. The range starts at 0xC612, the DNGVersion tag, and the "Image"
            // group is the first directory.
            for (const Exiv2::Exifdatum& d : exif)
                EXPECT_FALSE(d.groupName() == "Image" && d.tag() >= 0xC612 && d.tag() <= 0xCDFF) << d.key();
            if (!*c.make) continue;
            const auto make = exif.findKey(Exiv2::ExifKey("Exif.Image.Make"));
            ASSERT_NE(make, exif.end());
            EXPECT_EQ(make->toString(), c.make);
        }
    }
}

// Without SOURCE_DATE_EPOCH the date is the time of the save.
TEST(PhotoOutput, ModifyDateIsTheSaveTime)
{
    const FixedClock clock(nullptr);
    TempDir dir;
    const auto file = dir / "now.jpg";
    // The save is enclosed between two clock readings, so the stamp can be checked without knowing
    // the exact second.
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(SavePictureWithMetadata(file, MakeDib24(8, 8, Rgb{1, 2, 3}), CameraMeta({}), PictureFileFormat::Jpeg,
                                        90, MetadataPolicy::Keep, "", ""));
    const std::time_t after = std::time(nullptr);
    auto image = Exiv2::ImageFactory::open(file.string());
    image->readMetadata();
    const std::string stamp = image->exifData()["Exif.Image.DateTime"].toString();
    std::tm parsed{};
    ASSERT_NE(strptime(stamp.c_str(), "%Y:%m:%d %H:%M:%S", &parsed), nullptr) << stamp;
    // The stamp is local time and says nothing about daylight saving. With -1 mktime works that
    // out itself; the 0 left by the initialiser would put the result an hour off in summer.
    parsed.tm_isdst = -1;
    const std::time_t saved = std::mktime(&parsed);
    EXPECT_GE(saved, before - 1);
    EXPECT_LE(saved, after + 1);
    // The time the photo was taken is not the time of the save and has to stay as the camera wrote
    // it.
    EXPECT_EQ(image->exifData()["Exif.Photo.DateTimeOriginal"].toString(), "2024:01:31 10:20:30");
}

// ---- WebP through libwebp's demuxer ----

TEST(WebpOutput, XmpKeptAndIptcAddsOnlyWhatItLacks)
{
    PhotoMetadata meta;
    meta.icc = WideRgbProfile();
    meta.exif = CameraExif();
    Exiv2::XmpData xmp;
    // An XMP bag appends with each read, so the two calls give two entries, blossom and spring.
    Exiv2::Value::AutoPtr subjects = Exiv2::Value::create(Exiv2::xmpBag);
    subjects->read("blossom");
    subjects->read("spring");
    xmp.add(Exiv2::XmpKey("Xmp.dc.subject"), subjects.get());
    xmp["Xmp.photoshop.City"] = std::string("Kyoto");
    Exiv2::XmpParser::encode(meta.xmp, xmp);
    Exiv2::IptcData iptc;
    Exiv2::StringValue keyword;
    // One keyword is also in the XMP and one is not. As the XMP already has a subject list,
    // neither may be added: the list is taken or left as a whole, not merged entry by entry.
    for (const char* k : {"blossom", "old"}) {
        // Unlike the bag, a string value is replaced by each read. add copies it, so one object
        // can be used for both keywords.
        keyword.read(k);
        iptc.add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &keyword);
    }
    // Contradicts the Kyoto of the XMP on purpose, to show which of the two wins. The caption has
    // no counterpart in the XMP and so is the one thing to be taken over.
    iptc["Iptc.Application2.City"] = std::string("Osaka");
    iptc["Iptc.Application2.Caption"] = std::string("Cherry blossoms");
    const Exiv2::DataBuf block = Exiv2::IptcParser::encode(iptc);
    meta.iptc.assign(block.pData_, block.pData_ + block.size_);

    TempDir dir;
    const auto file = dir / "photo.webp";
    ASSERT_TRUE(SavePictureWithMetadata(file, MakeDib24(16, 16, Rgb{10, 200, 30}), meta, PictureFileFormat::Webp, 100,
                                        MetadataPolicy::Keep, "", ""));
    const std::vector<std::uint8_t> bytes = ReadAll(file);
    // This only points at the bytes and the demuxer does not copy them, so the vector has to stay
    // alive and unchanged until WebPDemuxDelete.
    const WebPData data{bytes.data(), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    ASSERT_NE(demux, nullptr);
    // Returns a copy of the first chunk with the given four-character name, or an empty string if
    // there is none. The names are exactly four long, which is why "XMP " ends in a space.
    auto chunk = [&](const char* fourcc) {
        WebPChunkIterator it;
        std::string s;
        if (WebPDemuxGetChunk(demux, fourcc, 1, &it))
            s.assign(reinterpret_cast<const char*>(it.chunk.bytes), it.chunk.size);
        WebPDemuxReleaseChunkIterator(&it);
        return s;
    };
    const std::string profile = chunk("ICCP"), exif = chunk("EXIF"), packet = chunk("XMP ");
    // The three chunks are strings of their own by now, so the demuxer can go before the checks; a
    // failing ASSERT further down then leaks nothing.
    WebPDemuxDelete(demux);
    EXPECT_EQ(std::vector<std::uint8_t>(profile.begin(), profile.end()), meta.icc);
    EXPECT_FALSE(exif.empty());
    Exiv2::XmpData back;
    ASSERT_EQ(Exiv2::XmpParser::decode(back, packet), 0);
    EXPECT_EQ(back["Xmp.photoshop.City"].toString(), "Kyoto");
    const auto subject = back.findKey(Exiv2::XmpKey("Xmp.dc.subject"));
    ASSERT_NE(subject, back.end());
    // Exactly the two XMP entries in their order: a count of 3 would mean that the IPTC keyword
    // "old" had been merged in.
    EXPECT_EQ(subject->count(), 2);
    EXPECT_EQ(subject->toString(0), "blossom");
    EXPECT_EQ(subject->toString(1), "spring");
    EXPECT_EQ(back["Xmp.dc.description"].toString(), "lang=\"x-default\" Cherry blossoms"); // only in IPTC
}

} // namespace
