/*
 * Assembles small run-length coded pictures byte by byte and checks decoding, encoding, file
 * loading and folder listing against them. A stream is two little-endian 32-bit sizes followed by
 * four-byte records in blue, green, red, alpha order; a record equal to the one before it is
 * followed by a count and stands for count + 1 pixels. Le32, Rec and Head build the bytes, Decode
 * or LoadTemplate turns them into a picture, and Stored lists its pixels for comparison. Pixels
 * are stored from the bottom row up, so the expected lists follow that order.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "compose/template_file.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

using Px = std::array<int, 4>; // blue, green, red, alpha

// Takes 64 bits so that both -2147483648 and 0x7FFFFFFF can be passed, and shifts an unsigned copy
// so that negative values give their two's complement bytes: Le32(-7) is F9 FF FF FF.
std::string Le32(std::int64_t v)
{
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k)
        s[static_cast<std::size_t>(k)] = static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * k)) & 0xFF);
    return s;
}
std::string Rec(int b, int g, int r, int a)
{
    // The braced list of chars keeps zero bytes: Rec(0, 0, 0, 0) has length four, where a C string
    // would end at once.
    return std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), static_cast<char>(a)};
}
std::string Head(std::int64_t w, std::int64_t h)
{
    return Le32(w) + Le32(h);
}

std::unique_ptr<CDIB32> Decode(const std::string& bytes, std::string* reason = nullptr)
{
    return DecodeTemplate({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, reason);
}

// Pixels in storage order (bottom row first).
std::vector<Px> Stored(const CDIB32& image)
{
    std::vector<Px> out;
    for (int k = 0; k < image.pixelCount; ++k) {
        const std::uint8_t* p = image.bits + 4 * k;
        out.push_back({p[0], p[1], p[2], p[3]});
    }
    return out;
}

const Px kBlack{0, 0, 0, 255};
const Px kR{10, 20, 30, 255};
const Px kS{1, 2, 3, 4};

} // namespace

struct DecodeCase {
    const char* name;
    int width, height;
    std::string stream;
    std::vector<Px> expected;
};
class TemplateDecode : public ::testing::TestWithParam<DecodeCase> {};
TEST_P(TemplateDecode, StreamGivesPixels)
{
    const DecodeCase& c = GetParam();
    const auto image = Decode(Head(c.width, c.height) + c.stream);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitCount, 32);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_EQ(Stored(*image), c.expected);
}
// The repeated record is itself a pixel, so a count n adds n + 1. With 0 the second 10, 20, 30
// record gives one pixel; with -7 it gives none, and 1, 2, 3, 4 lands at index 1. A repeat whose
// count is cut short adds nothing either, and the pixels after it stay opaque black.
INSTANTIATE_TEST_SUITE_P(
    Template, TemplateDecode,
    ::testing::Values(
        DecodeCase{"header_only_is_opaque_black", 2, 3, "", std::vector<Px>(6, kBlack)},
        // The first record equals the initial 00 00 00 00, so a count follows at once.
        DecodeCase{"leading_transparent_is_a_run",
                   4,
                   1,
                   Rec(0, 0, 0, 0) + Le32(1) + Rec(1, 2, 3, 4),
                   {Px{0, 0, 0, 0}, Px{0, 0, 0, 0}, kS, kBlack}},
        // After the count the next record is written even though it equals the run's value, and
        // the one after it is a plain record again.
        DecodeCase{"record_after_count_unconditional",
                   5,
                   1,
                   Rec(10, 20, 30, 255) + Rec(10, 20, 30, 255) + Le32(0) + Rec(10, 20, 30, 255) + Rec(1, 2, 3, 4),
                   {kR, kR, kR, kS, kBlack}},
        DecodeCase{"extra_records_ignored", 1, 1, Rec(10, 20, 30, 255) + Rec(1, 2, 3, 4) + Rec(5, 5, 5, 5), {kR}},
        DecodeCase{"negative_count_writes_no_copies",
                   3,
                   1,
                   Rec(10, 20, 30, 255) + Rec(10, 20, 30, 255) + Le32(-7) + Rec(1, 2, 3, 4),
                   {kR, kS, kBlack}},
        DecodeCase{"count_beyond_picture_clamped", 3, 2,
                   Rec(10, 20, 30, 255) + Rec(10, 20, 30, 255) + Le32(0x7FFFFFFF) + Rec(1, 2, 3, 4),
                   std::vector<Px>(6, kR)},
        DecodeCase{
            "count_cut_short", 3, 1, Rec(10, 20, 30, 255) + Rec(10, 20, 30, 255) + "\x01\x00", {kR, kBlack, kBlack}},
        DecodeCase{"partial_record_ignored", 2, 1, Rec(10, 20, 30, 255) + "\x01\x02\x03", {kR, kBlack}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(TemplateDecode, RefusesBadHeadersBeforeAllocating)
{
    struct Bad {
        const char* name;
        std::string bytes;
    };
    // The sizes fail for different reasons. 16385 x 1 is a small area, so the side limit refuses
    // it; 8000 x 8001 is 64,008,000 pixels with both sides well below that, so the area limit
    // does. 0x7FFFFFFF squared does not fit in 32 bits, so the area has to be worked out in a
    // wider type. Seven bytes are one short of the header.
    const Bad cases[] = {
        {"seven_bytes", Head(1, 1).substr(0, 7)},
        {"zero_width", Head(0, 5)},
        {"negative_height", Head(5, -1)},
        {"int_min_width", Head(-2147483648LL, 1)},
        {"huge_both", Head(0x7FFFFFFF, 0x7FFFFFFF) + Rec(0, 0, 0, 0) + Le32(0x7FFFFFFF)},
        {"side_over_cap", Head(16385, 1)},
        {"area_over_cap", Head(16384, 16384)},
        {"area_just_over_cap", Head(8000, 8001)},
    };
    for (const Bad& c : cases) {
        std::string reason;
        EXPECT_FALSE(Decode(c.bytes, &reason)) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
    }
}

TEST(TemplateDecode, LoadsFilesAndRefusesWhatIsNotOne)
{
    TempDir dir;
    WriteBytes(dir / "ok.dfi", Head(1, 2) + Rec(1, 2, 3, 4));
    const auto image = LoadTemplate(dir / "ok.dfi");
    ASSERT_TRUE(image);
    EXPECT_EQ(Stored(*image), (std::vector<Px>{kS, kBlack}));

    // Opening a pipe for reading normally waits for a writer, and there is none here, so a loader
    // that opened it like a plain file would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "pipe.dfi").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.dfi");
    WriteBytes(dir / "short.dfi", "abc");
    for (const char* name : {"missing.dfi", "pipe.dfi", "folder.dfi", "short.dfi"}) {
        std::string reason;
        EXPECT_FALSE(LoadTemplate(dir / name, &reason)) << name;
        EXPECT_FALSE(reason.empty()) << name;
    }
}

TEST(TemplateDecode, LongFileReadInPiecesStopsAtTheLastPixel)
{
    // Larger than the reader's buffer, with a run straddling pieces.
    std::string stream;
    // The low byte changes with every k, so no record equals its predecessor and none needs a
    // count: 30000 pixels in 120000 bytes.
    for (int k = 0; k < 30000; ++k) stream += Rec(k & 0xFF, (k >> 8) & 0xFF, 1, 255);
    // The first record of 9s is pixel 30000, the second with its count 99 covers 30001 to 30100,
    // and the 7s take 30101, the last of 15051 * 2 = 30102.
    stream += Rec(9, 9, 9, 9) + Rec(9, 9, 9, 9) + Le32(99) + Rec(7, 7, 7, 7);
    TempDir dir;
    WriteBytes(dir / "long.dfi", Head(15051, 2) + stream + std::string(100000, 'x'));
    const auto image = LoadTemplate(dir / "long.dfi");
    ASSERT_TRUE(image);
    const auto pixels = Stored(*image);
    EXPECT_EQ(pixels[29999], (Px{29999 & 0xFF, 29999 >> 8, 1, 255}));
    EXPECT_EQ(pixels[30000], (Px{9, 9, 9, 9}));
    EXPECT_EQ(pixels[30100], (Px{9, 9, 9, 9})); // 1 + 100 copies
    ASSERT_EQ(pixels.size(), 30102u);
    EXPECT_EQ(pixels[30101], (Px{7, 7, 7, 7})); // the bytes after the last pixel are not read
}

namespace {

// fn receives the storage index, so k = 0 is the leftmost pixel of the bottom row.
std::unique_ptr<CDIB32> Build(int w, int h, const std::function<Px(int k)>& fn)
{
    auto image = std::make_unique<CDIB32>();
    EXPECT_TRUE(image->CreateBlank(w, h));
    for (int k = 0; k < w * h; ++k) {
        const Px p = fn(k);
        for (int c = 0; c < 4; ++c) image->bits[4 * k + c] = static_cast<std::uint8_t>(p[static_cast<std::size_t>(c)]);
    }
    return image;
}

} // namespace

TEST(TemplateEncode, RoundTripsRunsLiteralsAndTransparentStarts)
{
    const std::function<Px(int)> pictures[] = {
        [](int) {
            return Px{0, 0, 0, 0};
        }, // one transparent run
        [](int k) {
            return k < 5 ? Px{0, 0, 0, 0} : Px{200, 100, 50, 255};
        }, // run from the start, then another
        [](int k) {
            // k = 0 gives a single transparent pixel, which already equals the starting value, so
            // even this run of one must be followed by a count, 0.
            return Px{k & 3, 0, 0, k % 7 == 0 ? 0 : 255};
        }, // literals, short runs
        [](int k) {
            return k % 3 == 2 ? Px{1, 1, 1, 1} : Px{5, 5, 5, 5};
        }, // pairs broken by singles
        [](int k) {
            return Px{static_cast<int>(NoiseValue(k, 0) & 1), 0, 0, 255};
        },
    };
    for (const auto& fn : pictures) {
        const auto image = Build(7, 5, fn);
        const std::vector<std::uint8_t> bytes = EncodeTemplate(*image);
        const auto back = DecodeTemplate(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(Stored(*back), Stored(*image));
    }
}

TEST(TemplateEncode, WritesRunsTheWayTheDecoderReadsThem)
{
    // Three transparent pixels at the start: the record and the count 2, then the next pixel
    // literally; then a run of four after a different pixel: the pixel, the pixel again, the count 2.
    const auto image = Build(8, 1, [](int k) {
        return k < 3 ? Px{0, 0, 0, 0} : k < 4 ? Px{1, 2, 3, 4} : Px{10, 20, 30, 255};
    });
    const std::vector<std::uint8_t> bytes = EncodeTemplate(*image);
    // The same count 2 ends runs of different length. At the start the pixel equals the initial
    // zeros, so its first record is already the repeat: 1 + 2 = 3 pixels. Later the pixel is
    // written once as a literal and then repeated: 1 + 1 + 2 = 4.
    const std::string expected = Head(8, 1) + Rec(0, 0, 0, 0) + Le32(2) + Rec(1, 2, 3, 4) + Rec(10, 20, 30, 255) +
                                 Rec(10, 20, 30, 255) + Le32(2);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST(TemplateFiles, DecodedBmpHoldsBlueGreenRedAlpha)
{
    TempDir dir;
    const auto image = Decode(Head(2, 1) + Rec(1, 2, 3, 4) + Rec(5, 6, 7, 8));
    ASSERT_TRUE(SaveTemplateBmp(dir / "out.bmp", *image));
    const std::string bmp = ReadBytes(dir / "out.bmp");
    // A 14-byte file header and a 40-byte info header put the pixels at offset 54; one row of two
    // four-byte pixels is 8 bytes and needs no padding.
    ASSERT_EQ(bmp.size(), 54u + 8u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(bmp[28], 32); // bits per pixel
    EXPECT_EQ(bmp.substr(54), Rec(1, 2, 3, 4) + Rec(5, 6, 7, 8));
}

TEST(TemplateFiles, PngAlphaBecomesTemplatePixels)
{
    TempDir dir;
    // 2 x 2 RGBA, top row first: red opaque, green half; blue clear, white opaque.
    const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = 2;
    png.height = 2;
    png.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&png, (dir / "in.png").c_str(), 0, rgba, 0, nullptr));
    // Loading flips the rows and swaps red with blue: the clear blue pixel 0, 0, 255, 0 at the
    // lower left comes first as 255, 0, 0, 0, its colour kept although its alpha is 0.
    const auto image = LoadPngWithAlpha(dir / "in.png");
    ASSERT_TRUE(image);
    // Storage order: the bottom row first.
    EXPECT_EQ(Stored(*image),
              (std::vector<Px>{{255, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 255, 255}, {0, 255, 0, 128}}));

    WriteBytes(dir / "bad.png", "\x89PNG\r\n\x1a\nnonsense");
    EXPECT_FALSE(LoadPngWithAlpha(dir / "bad.png"));
    EXPECT_FALSE(LoadPngWithAlpha(dir / "missing.png"));
}

TEST(TemplateFiles, ListsRegularVisibleTemplatesSortedWithoutCase)
{
    TempDir dir;
    const auto frames = dir.path() / "frame";
    std::filesystem::create_directory(frames);
    for (const char* name : {"b.dfi", "A.dfi", "c.DFI", ".hidden.dfi", "z.txt", "b.dft", "dfi"})
        WriteBytes(frames / name, Head(1, 1));
    // Right extension, wrong kind: the directory, the pipe and the link without a target are left
    // out, while link.dfi counts because it leads to a regular file.
    std::filesystem::create_directory(frames / "folder.dfi");
    ASSERT_EQ(::mkfifo((frames / "pipe.dfi").c_str(), 0600), 0);
    std::filesystem::create_symlink(frames / "b.dfi", frames / "link.dfi");
    std::filesystem::create_symlink(frames / "nowhere", frames / "dangling.dfi");

    std::vector<std::string> names;
    for (const auto& p : ListTemplates(frames)) names.push_back(p.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"A.dfi", "b.dfi", "c.DFI", "link.dfi"}));
    EXPECT_TRUE(ListTemplates(dir.path() / "none").empty());

    // The installed folder first, then the user's.
    const auto user = dir.path() / "user";
    std::filesystem::create_directories(user / "frame");
    WriteBytes(user / "frame" / "0.dfi", Head(1, 1));
    // Four names come from the first folder and one from the second. 0.dfi would sort ahead of
    // A.dfi, so finding it last shows that the folders are listed one after the other, not merged
    // into a single order.
    const auto all = ListTemplates({dir.path(), user}, "frame");
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.back(), user / "frame" / "0.dfi");
}

TEST(TemplateFiles, ThumbnailsOutsideTheLimitsLeaveTheSlotBlank)
{
    TempDir dir;
    ASSERT_TRUE(ImgKitBmpFileSave(dir / "ok.dft", MakeDib24(3, 2, Rgb{9, 8, 7}), "", ""));
    ASSERT_TRUE(ImgKitBmpFileSave(dir / "wide.dft", MakeDib24(1025, 1), "", ""));
    WriteBytes(dir / "junk.dft", "BM not really");
    EXPECT_EQ(ThumbnailPath(dir / "ok.dfi"), dir / "ok.dft");
    // The replaced extension keeps its case, so the pair matches on file systems that tell the
    // cases apart.
    EXPECT_EQ(ThumbnailPath(dir / "UP.DFI"), dir / "UP.DFT");
    const ImageBlock ok = LoadTemplateThumbnail(dir / "ok.dfi");
    ASSERT_TRUE(ok);
    EXPECT_EQ(PixelAt(ok, 2, 1), (Rgb{9, 8, 7}));
    for (const char* name : {"wide.dfi", "junk.dfi", "missing.dfi"})
        EXPECT_FALSE(LoadTemplateThumbnail(dir / name)) << name;
    EXPECT_EQ(TemplateName(dir / "round.dfi"), "round");
}
