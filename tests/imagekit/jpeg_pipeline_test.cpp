// The overlapped JPEG pass against the ordinary load, run and save: the same file for every kind
// of JPEG and chain it takes, nothing written for what it leaves to the ordinary path, and every
// operation declared row-local or with a row reach giving the same rows when run a band at a time.

#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // libexiv2 0.27's std::auto_ptr

#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>
#include <jpeglib.h>
#include <lcms2.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/operation_list.h"
#include "core/operation.h"
#include "base/parallel.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_pipeline.h"
#include "imagekit/photo_metadata.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

// The chroma sampling of a colour file; Cmyk: four inks at full size instead.
enum class Sampling { S420, S444, Cmyk };

// A JPEG written with libjpeg itself: grey or colour, the chroma sampling chosen, baseline or
// progressive, a pattern with detail in every 8 x 8 block.
std::vector<std::uint8_t> EncodeFixture(int width, int height, bool gray, Sampling sampling, bool progressive)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    const bool cmyk = !gray && sampling == Sampling::Cmyk;
    const int components = gray ? 1 : cmyk ? 4 : 3;
    c.input_components = components;
    c.in_color_space = gray ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 88, TRUE);
    if (!gray && sampling == Sampling::S444) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t n = NoiseValue(x, y);
            const int r = (x * 255 / std::max(width - 1, 1) + static_cast<int>(n & 31)) & 255;
            const int g = (y * 255 / std::max(height - 1, 1) + static_cast<int>((n >> 8) & 31)) & 255;
            const int b = static_cast<int>((n >> 16) & 255);
            if (gray) {
                row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((r + g + b) / 3);
            } else {
                std::uint8_t* p = row.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(components);
                p[0] = static_cast<std::uint8_t>(r), p[1] = static_cast<std::uint8_t>(g),
                p[2] = static_cast<std::uint8_t>(b);
                if (cmyk) p[3] = static_cast<std::uint8_t>((r + b) / 2);
            }
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&c, &rp, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<std::uint8_t> bytes(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return bytes;
}

std::vector<std::uint8_t> SrgbProfile()
{
    cmsHPROFILE p = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(p, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsCloseProfile(p);
    return bytes;
}

// Camera tags (orientation o, a position, a thumbnail-free EXIF), a caption and an ICC profile.
void TagPhoto(const fs::path& file, int orientation, bool icc)
{
    auto image = Exiv2::ImageFactory::open(file.string());
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
    exif["Exif.Image.Make"] = std::string("Testcam");
    // A resolution the decoded picture does not carry: the save writes it from the tags.
    exif["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.ResolutionUnit"] = std::uint16_t{2};
    exif["Exif.Photo.DateTimeOriginal"] = std::string("2024:01:31 10:20:30");
    exif["Exif.GPSInfo.GPSLatitudeRef"] = std::string("N");
    exif["Exif.GPSInfo.GPSLatitude"] = std::string("35/1 39/1 0/1");
    image->setExifData(exif);
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.Caption"] = std::string("Cherry blossoms");
    image->setIptcData(iptc);
    if (icc) {
        const std::vector<std::uint8_t> profile = SrgbProfile();
        Exiv2::DataBuf buf(profile.data(), static_cast<long>(profile.size()));
        image->setIccProfile(buf, false);
    }
    image->writeMetadata();
}

void WriteVector(const fs::path& file, const std::vector<std::uint8_t>& bytes)
{
    WriteBytes(file, std::string(bytes.begin(), bytes.end()));
}

std::vector<ParsedOperation> Chain(const std::vector<std::string>& texts)
{
    std::vector<ParsedOperation> chain(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string error;
        EXPECT_TRUE(ParseOperation(texts[i], AllOperations(), chain[i], error)) << error;
    }
    return chain;
}

// The chain's work with the reach the command line gives it.
JpegPipelineJob JobOf(const fs::path& in, const fs::path& out, int quality, const std::vector<ParsedOperation>& chain);

JpegBandWork WorkOf(const std::vector<ParsedOperation>& chain)
{
    if (chain.empty()) return nullptr;
    return [&chain](ImageBlock& band) {
        for (const ParsedOperation& op : chain)
            if (!RunOperation(op, band)) return false;
        return true;
    };
}

JpegPipelineJob JobOf(const fs::path& in, const fs::path& out, int quality, const std::vector<ParsedOperation>& chain)
{
    if (JpegResizePlan resize = RowResizePlan(chain))
        return {.in = in, .out = out, .quality = quality, .resize = resize};
    return {.in = in, .out = out, .quality = quality, .work = WorkOf(chain), .reach = std::max(RowReach(chain), 0)};
}

// What the command line did before the pipeline: load (upright), run, save with the metadata.
bool PlainPath(const fs::path& in, const fs::path& out, const std::vector<ParsedOperation>& chain, int quality,
               bool orientation, MetadataPolicy policy)
{
    PhotoMetadata meta;
    ImageBlock picture = LoadPictureWithMetadata(in, meta, orientation, "", "");
    if (!picture) return false;
    for (const ParsedOperation& op : chain)
        if (!RunOperation(op, picture)) return false;
    return SavePictureWithMetadata(out, picture, meta, PictureFileFormat::Jpeg, quality, policy, "", "");
}

class ThreadLimitScope {
public:
    explicit ThreadLimitScope(int n) { SetThreadLimit(n); }
    ~ThreadLimitScope() { SetThreadLimit(0); }
};

struct PipelineCase {
    const char* name;
    int width, height;
    bool gray;
    Sampling sampling;
    bool progressive;
    bool tagged; // EXIF (orientation 1), IPTC and an ICC profile
    std::vector<std::string> ops;
};

class PipelineTable : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(PipelineTable, WritesTheFileOfTheOrdinaryPath)
{
    const PipelineCase& c = GetParam();
    setenv("SOURCE_DATE_EPOCH", "1704067200", 1); // one modification date for both saves
    TempDir dir;
    const fs::path in = dir / "in.jpg";
    WriteVector(in, EncodeFixture(c.width, c.height, c.gray, c.sampling, c.progressive));
    if (c.tagged) TagPhoto(in, 1, true);
    const std::vector<ParsedOperation> chain = Chain(c.ops);
    // Two threads keep a ring of eight bands, which the tall pictures go round more than once.
    for (const int threads : {1, 2, 8}) {
        for (const bool optimize : {false, true}) {
            SCOPED_TRACE(testing::Message() << "threads " << threads << (optimize ? ", optimised coding" : ""));
            const ThreadLimitScope limit(threads);
            ImgKitSetJpegEncoding({optimize, false});
            const fs::path plain = dir / "plain.jpg", piped = dir / "piped.jpg";
            ASSERT_TRUE(PlainPath(in, plain, chain, 85, true, MetadataPolicy::Keep));
            ASSERT_TRUE(RowReach(chain) >= 0 || RowResizePlan(chain));
            EXPECT_EQ(RunJpegPipeline(JobOf(in, piped, 85, chain)), JpegPipelineResult::Written) << ImgKitLastError();
            EXPECT_TRUE(ReadBytes(plain) == ReadBytes(piped));
            fs::remove(piped);
        }
    }
    ImgKitSetJpegEncoding({false, false});
}

INSTANTIATE_TEST_SUITE_P(
    Pipeline, PipelineTable,
    ::testing::Values(
        PipelineCase{"one_pixel", 1, 1, false, Sampling::S420, false, false, {}},
        PipelineCase{"one_pixel_negative", 1, 1, false, Sampling::S420, false, false, {"negative"}},
        PipelineCase{"grey_17x3_contrast", 17, 3, true, Sampling::S420, false, false, {"contrast:amount=37"}},
        PipelineCase{"grey_tagged_two_ops", 45, 31, true, Sampling::S420, false, true, {"gamma:value=77", "negative"}},
        PipelineCase{"colour_17x3_420", 17, 3, false, Sampling::S420, false, false, {"levels:low=20,high=230"}},
        PipelineCase{"colour_odd_444", 23, 19, false, Sampling::S444, false, false, {"negative"}},
        PipelineCase{"colour_tagged_420_convert", 37, 29, false, Sampling::S420, false, true, {}},
        PipelineCase{"colour_tagged_444_two_ops",
                     37,
                     29,
                     false,
                     Sampling::S444,
                     false,
                     true,
                     {"contrast:amount=-20", "rgb:r=10,g=-20,b=50"}},
        PipelineCase{"cmyk_input", 29, 21, false, Sampling::Cmyk, false, false, {"negative"}},
        PipelineCase{"progressive_input", 33, 17, false, Sampling::S420, true, true, {"bright:factor=0.6"}},
        // Tall enough for many bands, so that the stages really overlap.
        PipelineCase{"many_bands",
                     701,
                     1203,
                     false,
                     Sampling::S420,
                     false,
                     true,
                     {"levels:low=10,high=200,channel=2", "gamma:value=130"}},
        PipelineCase{"many_bands_grey", 1501, 2000, true, Sampling::S420, false, false, {"negative"}},
        // Neighbourhood operations: each band is worked on with rows of the bands
        // beside it; tiny pictures are one band, and a picture as wide as JPEG
        // allows has bands of one row (or of the reach, when that is more).
        PipelineCase{"one_pixel_sharpen", 1, 1, false, Sampling::S420, false, false, {"sharpen"}},
        PipelineCase{"two_rows_median", 9, 2, false, Sampling::S420, false, false, {"median"}},
        PipelineCase{"grey_17x3_emboss", 17, 3, true, Sampling::S420, false, false, {"emboss"}},
        PipelineCase{
            "many_bands_sharpen", 701, 1203, false, Sampling::S420, false, true, {"sharpen:type=2,strength=90"}},
        PipelineCase{"many_bands_grey_median",
                     1501,
                     2000,
                     true,
                     Sampling::S420,
                     false,
                     false,
                     {"sharpen:type=1,strength=30", "median:mode=1,threshold=40"}},
        PipelineCase{"many_bands_filters",
                     1003,
                     997,
                     false,
                     Sampling::S444,
                     false,
                     false,
                     {"filter:kind=4", "smooth-forward", "selective-smooth-backward:direction=1"}},
        PipelineCase{"many_bands_soften_sweeps",
                     611,
                     1201,
                     false,
                     Sampling::S420,
                     true,
                     false,
                     {"soften:method=1,degree=3", "smooth-backward:mode=1", "filter:kind=3"}},
        PipelineCase{"many_bands_soften_rows",
                     611,
                     1201,
                     false,
                     Sampling::S420,
                     false,
                     false,
                     {"soften:direction=0,degree=4,area=1"}},
        PipelineCase{"widest_bands_of_one_row",
                     65000,
                     9,
                     false,
                     Sampling::S420,
                     false,
                     false,
                     {"sharpen", "soften:method=1,degree=3"}},
        // Depth changes: grey scale writes 8-bit rows, and a grey file made full
        // colour by sharpen writes 24.
        PipelineCase{"many_bands_gray", 1003, 997, false, Sampling::S420, false, true, {"gray"}},
        PipelineCase{"many_bands_grayscale_sharpen",
                     701,
                     1203,
                     false,
                     Sampling::S444,
                     false,
                     false,
                     {"grayscale", "sharpen:type=1,strength=70"}},
        PipelineCase{"grey_file_sharpened_sepia", 333, 777, true, Sampling::S420, false, false, {"sharpen", "sepia"}},
        PipelineCase{"grey_file_grayscale", 45, 31, true, Sampling::S420, false, false, {"grayscale"}},
        // Resizes: the output has another size, each band made from the input rows it reads.
        PipelineCase{"reduce_half_many_bands",
                     701,
                     1203,
                     false,
                     Sampling::S420,
                     false,
                     true,
                     {"area-average:width=350,height=601"}},
        PipelineCase{"enlarge_double_many_bands",
                     401,
                     603,
                     false,
                     Sampling::S420,
                     false,
                     true,
                     {"bilinear:width=802,height=1206"}},
        PipelineCase{
            "reduce_odd_444", 37, 29, false, Sampling::S444, false, false, {"area-average:width=23,height=17"}},
        PipelineCase{
            "reduce_to_thirds", 1000, 907, false, Sampling::S420, true, false, {"area-average:width=333,height=301"}},
        PipelineCase{"enlarge_odd", 37, 29, false, Sampling::S420, false, false, {"bilinear:width=101,height=77"}},
        PipelineCase{
            "bilinear_reduce_odd", 503, 311, false, Sampling::S420, false, false, {"bilinear:width=251,height=97"}},
        PipelineCase{"enlarge_one_pixel", 1, 1, false, Sampling::S420, false, false, {"bilinear:width=5,height=3"}},
        PipelineCase{"enlarge_one_column", 1, 40, false, Sampling::S420, false, false, {"bilinear:width=3,height=97"}},
        PipelineCase{"reduce_one_row", 17, 1, false, Sampling::S420, false, false, {"area-average:width=5,height=1"}},
        PipelineCase{
            "reduce_one_column", 1, 40, false, Sampling::S420, false, false, {"area-average:width=1,height=13"}},
        PipelineCase{
            "reduce_to_one_pixel", 29, 21, false, Sampling::S420, false, false, {"area-average:width=1,height=1"}},
        PipelineCase{"area_enlarge", 20, 10, false, Sampling::S420, false, false, {"area-average:width=47,height=31"}}),
    [](const auto& i) { return std::string(i.param.name); });

// Work slower than the decoder: the decoder must wait for a band's block to be encoded before it
// fills it again, whatever the order in which the bands finish.
// A chain whose first steps need the whole picture: they run on the loaded picture, the rest in
// bands through the encoder.
TEST(JpegPipeline, PictureInMemoryWritesTheFileOfTheOrdinarySave)
{
    struct Case {
        bool gray, tagged;
        int width, height;
        std::vector<std::string> whole, rest;
    };
    const std::vector<Case> cases = {
        {false, true, 701, 1203, {"auto2"}, {"sharpen"}},
        {false, false, 403, 37, {"rotate:code=1"}, {"negative", "median"}},
        {true, false, 301, 517, {"rotate:code=2"}, {"contrast:amount=30", "emboss"}},
        {false, false, 1, 1, {"auto2"}, {"sharpen"}},
    };
    setenv("SOURCE_DATE_EPOCH", "1704067200", 1);
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whole.front() + " then " + c.rest.front());
        const fs::path in = dir / "in.jpg", plain = dir / "plain.jpg", piped = dir / "piped.jpg";
        WriteVector(in, EncodeFixture(c.width, c.height, c.gray, Sampling::S420, false));
        if (c.tagged) TagPhoto(in, 1, true);
        const std::vector<ParsedOperation> whole = Chain(c.whole), rest = Chain(c.rest);
        ASSERT_GE(RowReach(rest), 0);
        PhotoMetadata meta;
        ImageBlock picture = LoadPictureWithMetadata(in, meta, true, "", "");
        ASSERT_TRUE(picture);
        for (const ParsedOperation& op : whole) ASSERT_TRUE(RunOperation(op, picture));
        for (const int threads : {1, 8}) {
            const ThreadLimitScope limit(threads);
            ImageBlock copy = ImgKitCopy(picture, "", "");
            for (const ParsedOperation& op : rest) ASSERT_TRUE(RunOperation(op, copy));
            ASSERT_TRUE(
                SavePictureWithMetadata(plain, copy, meta, PictureFileFormat::Jpeg, 85, MetadataPolicy::Keep, "", ""));
            EXPECT_EQ(WriteJpegInBands(picture, meta,
                                       {.out = piped, .quality = 85, .work = WorkOf(rest), .reach = RowReach(rest)}),
                      JpegPipelineResult::Written)
                << ImgKitLastError();
            EXPECT_TRUE(ReadBytes(plain) == ReadBytes(piped));
            fs::remove(piped);
        }
    }
}

TEST(JpegPipeline, SlowWorkHoldsTheDecoderBack)
{
    TempDir dir;
    const fs::path in = dir / "in.jpg", plain = dir / "plain.jpg", piped = dir / "piped.jpg";
    WriteVector(in, EncodeFixture(900, 1500, false, Sampling::S420, false));
    // With a reach, a band's decoded rows must also stay until the band below is worked on.
    for (const std::string op : {"negative", "sharpen"}) {
        SCOPED_TRACE(op);
        const std::vector<ParsedOperation> chain = Chain({op});
        ASSERT_TRUE(PlainPath(in, plain, chain, 90, true, MetadataPolicy::Keep));
        std::atomic<int> bands{0};
        JpegPipelineJob job = JobOf(in, piped, 90, chain);
        job.work = [&](ImageBlock& band) {
            // Every third band takes longer, so that later bands finish first.
            if (bands.fetch_add(1) % 3 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return static_cast<bool>(RunOperation(chain[0], band));
        };
        for (const int threads : {2, 3}) {
            const ThreadLimitScope limit(threads);
            EXPECT_EQ(RunJpegPipeline(job), JpegPipelineResult::Written);
            EXPECT_TRUE(ReadBytes(plain) == ReadBytes(piped));
        }
    }
}

// The picture is turned upright by the ordinary load: the pass leaves it alone and writes nothing.
TEST(JpegPipeline, TurnedPhotoIsLeftToTheOrdinaryPath)
{
    TempDir dir;
    const fs::path in = dir / "in.jpg", out = dir / "out.jpg";
    WriteVector(in, EncodeFixture(24, 16, false, Sampling::S420, false));
    TagPhoto(in, 6, true);
    JpegPipelineJob job{.in = in, .out = out, .quality = 90};
    EXPECT_EQ(RunJpegPipeline(job), JpegPipelineResult::NotTaken);
    EXPECT_FALSE(fs::exists(out));

    // As stored, when orientation is not applied: the tag is kept, the file the same.
    const fs::path plain = dir / "plain.jpg";
    ASSERT_TRUE(PlainPath(in, plain, {}, 90, false, MetadataPolicy::StripGps));
    job.applyOrientation = false;
    job.policy = MetadataPolicy::StripGps;
    EXPECT_EQ(RunJpegPipeline(job), JpegPipelineResult::Written);
    EXPECT_TRUE(ReadBytes(plain) == ReadBytes(out));
}

// A file cut short fails in the middle of its rows: nothing is written (no temporary file either),
// and the ordinary load gives the error it always gave.
TEST(JpegPipeline, TruncatedFileWritesNothing)
{
    TempDir dir;
    const std::vector<std::uint8_t> whole = EncodeFixture(300, 900, false, Sampling::S420, false);
    const fs::path in = dir / "cut.jpg", out = dir / "out.jpg";
    WriteVector(in, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)});
    const std::vector<ParsedOperation> chain = Chain({"negative"});
    for (const int threads : {1, 8}) {
        const ThreadLimitScope limit(threads);
        JpegPipelineJob job{.in = in, .out = out, .quality = 90, .work = WorkOf(chain)};
        EXPECT_EQ(RunJpegPipeline(job), JpegPipelineResult::NotTaken);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
    PhotoMetadata meta;
    EXPECT_FALSE(LoadPictureWithMetadata(in, meta, true, "", ""));
    EXPECT_NE(ImgKitLastError().find("bad JPEG data"), std::string::npos) << ImgKitLastError();
}

// Work that fails, changes the depth or cannot run on the picture's depth sends the picture the
// ordinary way, which reports it.
TEST(JpegPipeline, WorkThePassCannotKeepIsLeftToTheOrdinaryPath)
{
    TempDir dir;
    const fs::path colour = dir / "colour.jpg", grey = dir / "grey.jpg", out = dir / "out.jpg";
    // Several bands, so that the failing work fails on a band after the first.
    WriteVector(colour, EncodeFixture(1000, 300, false, Sampling::S420, false));
    WriteVector(grey, EncodeFixture(40, 300, true, Sampling::S420, false));
    const std::vector<ParsedOperation> hue = Chain({"emphasize-hue:center=30"}); // 24 bits only
    std::atomic<int> calls{0};
    const JpegBandWork failsLater = [&calls](ImageBlock&) { return ++calls < 3; };
    const JpegBandWork tinted = [](ImageBlock& band) { return ImgKitRGB(band, "", "", 20, 0, 0); };
    // 4 bits with the standard colours: row by row, but not a depth JPEG takes.
    const JpegBandWork toFourBits = [](ImageBlock& band) {
        band = ImgKitConvertColor(std::move(band), 4, 1, 0, "", "");
        return band.BitCount() == 4;
    };
    // A row fewer than it was given.
    const JpegBandWork shorter = [](ImageBlock& band) {
        if (band.Height() < 2) return true;
        band = ImgKitRectCut(std::move(band), "", "", 0, 0, band.Width() - 1, band.Height() - 2);
        return static_cast<bool>(band);
    };
    for (const int threads : {1, 8}) {
        const ThreadLimitScope limit(threads);
        calls = 0;
        EXPECT_EQ(RunJpegPipeline({.in = grey, .out = out, .work = WorkOf(hue)}), JpegPipelineResult::NotTaken);
        EXPECT_EQ(RunJpegPipeline({.in = colour, .out = out, .work = toFourBits}), JpegPipelineResult::NotTaken);
        EXPECT_EQ(RunJpegPipeline({.in = colour, .out = out, .work = shorter}), JpegPipelineResult::NotTaken);
        EXPECT_EQ(RunJpegPipeline({.in = colour, .out = out, .work = shorter, .reach = 2}),
                  JpegPipelineResult::NotTaken);
        EXPECT_EQ(RunJpegPipeline({.in = colour, .out = out, .work = failsLater}), JpegPipelineResult::NotTaken);
        calls = 0;
        EXPECT_EQ(RunJpegPipeline({.in = colour, .out = out, .work = failsLater, .reach = 1}),
                  JpegPipelineResult::NotTaken);
        // A grey table turned to colour needs a conversion JPEG cannot skip.
        EXPECT_EQ(RunJpegPipeline({.in = grey, .out = out, .work = tinted}), JpegPipelineResult::NotTaken);
        EXPECT_FALSE(fs::exists(out));
    }
    const fs::path bmp = dir / "p.bmp";
    ASSERT_TRUE(ImgKitBmpFileSave(bmp, MakeDib24(4, 4), "", ""));
    EXPECT_EQ(RunJpegPipeline({.in = bmp, .out = out}), JpegPipelineResult::NotTaken);
    EXPECT_EQ(RunJpegPipeline({.in = dir / "missing.jpg", .out = out}), JpegPipelineResult::NotTaken);
    EXPECT_FALSE(fs::exists(out));
}

TEST(JpegPipeline, UnwritableTargetIsAWriteFailure)
{
    TempDir dir;
    const fs::path in = dir / "in.jpg";
    WriteVector(in, EncodeFixture(8, 8, false, Sampling::S420, false));
    EXPECT_EQ(RunJpegPipeline({.in = in, .out = dir / "no" / "such" / "folder.jpg"}), JpegPipelineResult::WriteFailed);
    EXPECT_FALSE(ImgKitLastError().empty());
}

// The argument lists beside the declared examples that give an operation another reach.
const std::vector<std::string> kMoreReaches = {"soften:direction=0,degree=4", "soften:method=1,degree=4,direction=2",
                                               "soften:method=1,area=2,direction=1", "smooth-forward:mode=0"};

// Every operation declared row-local or with a row reach, run on bands of a picture as pictures
// of their own, each with reach rows of the picture above and below it, gives the band's rows,
// the colour table and the density it gives on the whole picture: on pictures of one row or
// column and larger, bands of one row and more.
TEST(RowLocalOperations, BandsGiveTheWholePicturesRows)
{
    std::vector<std::string> texts = kMoreReaches;
    for (const Operation* op : AllOperations()) {
        std::vector<std::string_view> examples = op->examples;
        if (examples.empty()) examples.push_back("");
        for (const std::string_view args : examples)
            texts.push_back(args.empty() ? std::string(op->name) : std::string(op->name) + ":" + std::string(args));
    }
    std::vector<ImageBlock> sources;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{13, 11}, {1, 5}, {6, 1}, {2, 3}, {7, 9}}) {
        sources.push_back(MakeRaw(w, h, 24, [](int x, int y) { return NoiseValue(x, y); }));
        sources.push_back(MakeDib8Gray(w, h, [](int x, int y) { return static_cast<int>(NoiseValue(x, y) & 255); }));
    }
    int checked = 0, withReach = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ParsedOperation parsed;
        std::string error;
        ASSERT_TRUE(ParseOperation(text, AllOperations(), parsed, error)) << error;
        const int reach = RowReach(parsed);
        if (reach < 0) continue;
        for (const ImageBlock& source : sources) {
            if (!AcceptsDepth(*parsed.operation, source.BitCount())) continue;
            SCOPED_TRACE(testing::Message()
                         << source.Width() << " x " << source.Height() << ", " << source.BitCount() << " bits");
            ImageBlock whole = ImgKitCopy(source, "", "");
            ASSERT_TRUE(RunOperation(parsed, whole));
            const int h = source.Height();
            for (const int bandRows : {1, 2, 4}) {
                for (int first = 0; first < h; first += bandRows) {
                    const int rows = std::min(bandRows, h - first);
                    const int top = std::max(0, first - reach), bottom = std::min(h, first + rows + reach);
                    ImageBlock band =
                        ImgKitRectCut(ImgKitCopy(source, "", ""), "", "", 0, top, source.Width() - 1, bottom - 1);
                    ASSERT_TRUE(band && band.Height() == bottom - top);
                    ASSERT_TRUE(RunOperation(parsed, band));
                    ASSERT_EQ(band.Height(), bottom - top);
                    ASSERT_EQ(band.BitCount(), whole.BitCount());
                    ASSERT_EQ(band.ColorCount(), whole.ColorCount());
                    EXPECT_EQ(std::memcmp(band.ColorTable(), whole.ColorTable(), 4 * std::size_t(band.ColorCount())),
                              0);
                    EXPECT_EQ(band.Header()->biXPelsPerMeter, whole.Header()->biXPelsPerMeter);
                    for (int y = first; y < first + rows; ++y)
                        EXPECT_EQ(
                            std::memcmp(band.PictureRow(y - top), whole.PictureRow(y), std::size_t(band.Stride())), 0)
                            << "row " << y << " of bands of " << bandRows;
                }
            }
            ++checked;
            if (reach > 0) ++withReach;
        }
    }
    EXPECT_GE(checked, 180);
    EXPECT_GE(withReach, 90);
}

} // namespace
