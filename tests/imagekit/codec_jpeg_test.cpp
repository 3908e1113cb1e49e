/*
 * Checks the JPEG encoder, decoder and probe with pictures generated in memory. Since JPEG is
 * lossy, decoded pictures are judged by PSNR or by tolerances, while encoder output for equal
 * settings is compared byte by byte. Files the encoder does not write, such as CMYK and
 * progressive ones, are made with libjpeg directly. Damaged files come from good ones by cutting
 * them, repeating a scan or rewriting the size in the frame header, and the marker search supplies
 * the positions for this.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "imagekit/kit_pvt.h"
#include "tests/support/dib_builders.h"

namespace {

using Buffer = std::vector<std::uint8_t>;

// The encoder appends, so out starts empty. A failed encode is recorded with EXPECT because ASSERT
// cannot be used in a function that returns a value; the caller then goes on with whatever out
// holds.
Buffer Encode(const ImageBlock& image, int quality)
{
    kit::KitJob job("", "");
    Buffer out;
    EXPECT_TRUE(kit::JpegEncode(image, quality, out, job)) << ImgKitLastError();
    return out;
}

// A refused file gives a block that tests false, with the reason in ImgKitLastError.
ImageBlock Decode(const Buffer& bytes)
{
    kit::KitJob job("", "");
    return kit::JpegDecode(kit::Bytes(bytes.data(), bytes.size()), job);
}

// Smooth gradients, different in each channel (a red/blue swap or a flip shows), with one
// hard-edged patch in the middle.
ImageBlock Photo(int w, int h)
{
    // Red grows with x, green with y, and blue falls along both. In a 64 x 48 picture the patch
    // covers x 16 to 31 and y 12 to 23, up and left of the centre, so a flip moves it.
    return MakeDib24(w, h, [w, h](int x, int y) {
        if (x >= w / 4 && x < w / 2 && y >= h / 4 && y < h / 2) return Rgb{240, 240, 240};
        return Rgb{x * 255 / w, y * 255 / h, 255 - (x + y) * 127 / (w + h)};
    });
}

// Compresses rows given as interleaved samples of the input colour space with libjpeg directly,
// for files our encoder does not write.
Buffer CompressWithLibjpeg(int w, int h, int components, J_COLOR_SPACE in, const std::vector<std::uint8_t>& samples,
                           const std::function<void(jpeg_compress_struct&)>& setup)
{
    // The error manager has to be in place before the compressor is created, because creation
    // itself can report errors. libjpeg's standard handler exits the process on a fatal error, so
    // a bad setup ends the whole test program.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // Starting from null makes libjpeg allocate and grow the buffer itself. It stays the caller's
    // to release, which is why it is freed at the end of this function.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = components;
    // Must be set before jpeg_set_defaults, which chooses the stored colour space from it.
    cinfo.in_color_space = in;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    // Runs after the defaults and the quality, which would otherwise overwrite the caller's
    // changes, and before compression starts, when the parameters become fixed.
    setup(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is not const although it only reads here. samples must hold w * h *
        // components bytes, top row first and without padding.
        JSAMPROW row = const_cast<std::uint8_t*>(samples.data()) +
                       static_cast<std::size_t>(cinfo.next_scanline) * static_cast<std::size_t>(w * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // mem and size are final only after jpeg_finish_compress has flushed the output, so the copy
    // cannot be made earlier.
    Buffer out(mem, mem + size);
    std::free(mem);
    return out;
}

// Rebuilds the photo as packed RGB rows, without the bottom-up order and padding of a DIB, because
// that is what libjpeg takes. The content equals Photo(w, h), so a decoded result can be compared
// with it.
Buffer Progressive(int w, int h)
{
    ImageBlock photo = Photo(w, h);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = PixelAt(photo, x, y);
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                   static_cast<std::uint8_t>(c.b)});
        }
    return CompressWithLibjpeg(w, h, 3, JCS_RGB, rgb, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); });
}

// Offsets of every marker FF xx (xx not 00, not a fill byte, not RSTn) after SOI.
std::vector<std::size_t> MarkerOffsets(const Buffer& b, std::uint8_t code)
{
    std::vector<std::size_t> found;
    // Compressed data cannot give a false match for the codes used here, since an FF byte there is
    // followed by 00 or a restart code. The search starts at 2 to step over SOI.
    for (std::size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == code) found.push_back(i);
    return found;
}

// The file with its last scan (SOS segment and entropy data) repeated extra times before EOI.
Buffer RepeatLastScan(const Buffer& file, int extra)
{
    // Relies on EOI being the last two bytes and on at least one SOS being present. The copied
    // piece runs from the last SOS up to EOI, so each repeat adds exactly one scan.
    const std::vector<std::size_t> sos = MarkerOffsets(file, 0xDA);
    const std::size_t eoi = file.size() - 2;
    Buffer out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(eoi));
    const Buffer scan(file.begin() + static_cast<std::ptrdiff_t>(sos.back()),
                      file.begin() + static_cast<std::ptrdiff_t>(eoi));
    for (int i = 0; i < extra; ++i) out.insert(out.end(), scan.begin(), scan.end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// The file with its frame header claiming another size.
Buffer WithSize(Buffer file, int w, int h)
{
    // Looks for a baseline frame header first, then for a progressive one. at(0) throws if the
    // file has neither.
    std::vector<std::size_t> sof = MarkerOffsets(file, 0xC0);
    if (sof.empty()) sof = MarkerOffsets(file, 0xC2);
    const std::size_t p = sof.at(0);
    // After the marker come a two-byte length and one byte of precision, so the height is at
    // offset 5 and the width at 7, high byte first. 60000 is written as EA 60. The compressed data
    // is left as it was and no longer fits the stated size.
    file[p + 5] = static_cast<std::uint8_t>(h >> 8);
    file[p + 6] = static_cast<std::uint8_t>(h);
    file[p + 7] = static_cast<std::uint8_t>(w >> 8);
    file[p + 8] = static_cast<std::uint8_t>(w);
    return file;
}

TEST(JpegCodec, ColourRoundTripKeepsPictureAndDensity)
{
    ImageBlock photo = Photo(64, 48);
    // The header counts pixels per metre: 11811 x 0.0254 is about 299.999 and 5906 x 0.0254 about
    // 150.01, so rounding must give 300 and 150. The axes differ so that a swap would show.
    photo.Header()->biXPelsPerMeter = 11811; // 300 dpi
    photo.Header()->biYPelsPerMeter = 5906;  // 150 dpi
    ImageBlock back = Decode(Encode(photo, 90));
    ASSERT_TRUE(back) << ImgKitLastError();
    EXPECT_EQ(back.BitCount(), 24);
    EXPECT_EQ(back.Width(), 64);
    EXPECT_EQ(back.Height(), 48);
    EXPECT_GT(Psnr(photo, back), 30.0);
    ImgKitInfo info;
    ASSERT_TRUE(ImgKitImageInfo(back, info));
    EXPECT_EQ(info.xDpi, 300);
    EXPECT_EQ(info.yDpi, 150);
}

TEST(JpegCodec, OrientationIsKept)
{
    // Red top-left quarter only: a flipped or mirrored decode moves it.
    ImageBlock pic = MakeDib24(32, 32, [](int x, int y) { return x < 16 && y < 16 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; });
    ImageBlock back = Decode(Encode(pic, 95));
    ASSERT_TRUE(back);
    // Both points lie well inside their quarters, away from the blurred colour edges. The limits
    // of 200 and 60 leave room for compression loss but not for exchanged channels.
    const Rgb tl = PixelAt(back, 4, 4), br = PixelAt(back, 28, 28);
    EXPECT_GT(tl.r, 200);
    EXPECT_LT(tl.b, 60);
    EXPECT_GT(br.b, 200);
    EXPECT_LT(br.r, 60);
}

TEST(JpegCodec, GreyPictureGivesGreyBlockAndUsesTableValues)
{
    ImageBlock ramp = MakeDib8Gray(40, 24, [](int x, int y) { return (x * 6 + y) % 256; });
    ImageBlock back = Decode(Encode(ramp, 90));
    ASSERT_TRUE(back) << ImgKitLastError();
    ASSERT_EQ(back.BitCount(), 8);
    ASSERT_EQ(back.ColorCount(), 256);
    // The decoded table must map each index to the grey of the same value, so that indices can be
    // read directly as brightness.
    for (int i = 0; i < 256; ++i) {
        const RgbQuad q = back.ColorTable()[i];
        EXPECT_EQ((Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue}), Gray(i));
    }
    EXPECT_GT(Psnr(ramp, back), 30.0);

    // A grey table in another order: the file holds each index's grey, not the index.
    std::vector<Rgb> reversed(256);
    // Index 0 is white and index 255 black. An encoder that wrote the raw indices would store the
    // negative, and the PSNR against inverse would collapse.
    for (int i = 0; i < 256; ++i) reversed[static_cast<std::size_t>(i)] = Gray(255 - i);
    ImageBlock inverse = MakeDibIndexed(40, 24, 8, reversed, [](int x, int y) { return (x * 6 + y) % 256; });
    ImageBlock back2 = Decode(Encode(inverse, 90));
    ASSERT_TRUE(back2);
    EXPECT_GT(Psnr(inverse, back2), 30.0);
}

// Out-of-range qualities are not refused but moved to the nearest limit, so 0 and -5 must give the
// very bytes of 30, and 250 those of 100. The last two checks rule out that the quality is simply
// ignored.
TEST(JpegCodec, QualityIsClampedTo30Through100)
{
    ImageBlock photo = Photo(48, 32);
    EXPECT_EQ(Encode(photo, 0), Encode(photo, 30));
    EXPECT_EQ(Encode(photo, -5), Encode(photo, 30));
    EXPECT_EQ(Encode(photo, 250), Encode(photo, 100));
    EXPECT_NE(Encode(photo, 30), Encode(photo, 90));
    EXPECT_LT(Encode(photo, 30).size(), Encode(photo, 100).size());
}

TEST(JpegCodec, EncoderRefusesOtherDepthsAndAppendsNothing)
{
    const std::vector<Rgb> colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    std::vector<ImageBlock> refused;
    refused.push_back(NewDib(8, 8, 16, 0));
    refused.push_back(NewDib(8, 8, 32, 0));
    refused.push_back(MakeDibIndexed(8, 8, 4, colours, [](int x, int) { return x % 4; }));
    // Eight bits alone are not enough: with colours in the table the picture cannot be stored as
    // grey.
    refused.push_back(MakeDibIndexed(8, 8, 8, colours, [](int x, int) { return x % 4; }));
    // Refused although both entries are grey, so the depth counts here and not just the table.
    refused.push_back(MakeDibIndexed(8, 8, 1, {Gray(0), Gray(255)}, [](int x, int) { return x % 2; }));
    refused.push_back(ImageBlock{});
    for (const ImageBlock& image : refused) {
        kit::SetError("");
        kit::KitJob job("", "");
        // Bytes already in the buffer show that a refusal leaves the caller's data as it was,
        // neither cleared nor extended.
        Buffer out = {1, 2, 3};
        EXPECT_FALSE(kit::JpegEncode(image, 90, out, job));
        EXPECT_FALSE(ImgKitLastError().empty());
        EXPECT_EQ(out, (Buffer{1, 2, 3}));
    }
}

// The output must be the old byte followed by exactly what an encode into an empty buffer gives.
TEST(JpegCodec, EncoderAppendsToExistingBytes)
{
    ImageBlock photo = Photo(16, 16);
    kit::KitJob job("", "");
    Buffer out = {0xAA};
    ASSERT_TRUE(kit::JpegEncode(photo, 80, out, job));
    const Buffer alone = Encode(photo, 80);
    ASSERT_EQ(out.size(), alone.size() + 1);
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), out.begin() + 1));
}

struct CmykCase {
    const char* name;
    // The colour space inside the file. The samples handed to libjpeg are CMYK in each case, and
    // for YCCK libjpeg converts them.
    J_COLOR_SPACE stored;
    bool adobeInverted; // Photoshop's convention: the file holds 255 - ink
};
// GoogleTest finds this by argument type and prints the case's name instead of a dump of its
// bytes.
void PrintTo(const CmykCase& c, std::ostream* os)
{
    *os << c.name;
}

class JpegCmyk : public ::testing::TestWithParam<CmykCase> {};

TEST_P(JpegCmyk, DecodesToRgb)
{
    const CmykCase& c = GetParam();
    // Four 16 x 16 patches of ink (c, m, y, k): paper, cyan, magenta + yellow, half black.
    const int inks[4][4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 255, 0}, {0, 0, 0, 128}};
    const Rgb expected[4] = {{255, 255, 255}, {0, 255, 255}, {255, 0, 0}, {127, 127, 127}};
    const int w = 64, h = 16;
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k) {
                const int ink = inks[x / 16][k];
                // Inverted files store 255 - ink, so paper is written as 255 in each of the four
                // channels. The same inks must lead to the same colours either way.
                samples.push_back(static_cast<std::uint8_t>(c.adobeInverted ? 255 - ink : ink));
            }
    const Buffer file = CompressWithLibjpeg(w, h, 4, JCS_CMYK, samples, [&](jpeg_compress_struct& ci) {
        jpeg_set_colorspace(&ci, c.stored);
        // Must come after jpeg_set_colorspace, which sets this flag itself for CMYK and YCCK. The
        // presence of the marker is what separates the inverted files from the plain one.
        ci.write_Adobe_marker = c.adobeInverted ? TRUE : FALSE;
    });
    ImgKitFileInfo info;
    ASSERT_TRUE(kit::JpegProbe(kit::Bytes(file.data(), file.size()), info)) << ImgKitLastError();
    // Four stored components are still announced as 24 bits, matching the block that the decoder
    // returns.
    EXPECT_EQ(info.bitCount, 24);
    ImageBlock back = Decode(file);
    ASSERT_TRUE(back) << ImgKitLastError();
    ASSERT_EQ(back.BitCount(), 24);
    for (int p = 0; p < 4; ++p) {
        // Samples the patch centres at x = 8, 24, 40 and 56, where the loss at the patch edges
        // hardly reaches.
        const Rgb got = PixelAt(back, p * 16 + 8, 8);
        EXPECT_NEAR(got.r, expected[p].r, 6) << "patch " << p;
        EXPECT_NEAR(got.g, expected[p].g, 6) << "patch " << p;
        EXPECT_NEAR(got.b, expected[p].b, 6) << "patch " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(JpegCodec, JpegCmyk,
                         ::testing::Values(CmykCase{"adobe_cmyk", JCS_CMYK, true},
                                           CmykCase{"adobe_ycck", JCS_YCCK, true},
                                           CmykCase{"plain_cmyk", JCS_CMYK, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(JpegCodec, ProgressiveFileDecodes)
{
    const Buffer file = Progressive(48, 40);
    ASSERT_FALSE(MarkerOffsets(file, 0xC2).empty()); // really progressive
    ImageBlock back = Decode(file);
    ASSERT_TRUE(back) << ImgKitLastError();
    EXPECT_GT(Psnr(Photo(48, 40), back), 30.0);
}

TEST(JpegCodec, ScanCountIsLimitedTo100)
{
    const Buffer file = Progressive(64, 64);
    const int scans = static_cast<int>(MarkerOffsets(file, 0xDA).size());
    // Asserted because the repeat counts below are computed from it: the original has to lie well
    // under the limit for 100 - scans to be a sensible number.
    ASSERT_LT(scans, 20);

    // If the file has 10 scans, 90 repeats bring it to exactly 100, which is still accepted; the
    // 91 repeats below make 101.
    ImageBlock fits = Decode(RepeatLastScan(file, 100 - scans));
    EXPECT_TRUE(fits) << ImgKitLastError();

    kit::SetError("");
    EXPECT_FALSE(Decode(RepeatLastScan(file, 101 - scans)));
    // The reason has to mention scans, otherwise a refusal for some other damage would pass as the
    // limit working.
    EXPECT_NE(ImgKitLastError().find("scans"), std::string::npos) << ImgKitLastError();

    // A few thousand repeats: refused at scan 101 instead of decoding them all.
    kit::SetError("");
    EXPECT_FALSE(Decode(RepeatLastScan(file, 5000)));
    EXPECT_NE(ImgKitLastError().find("scans"), std::string::npos) << ImgKitLastError();
}

TEST(JpegCodec, ProbeReadsHeaderOnly)
{
    const Buffer colour = Encode(Photo(30, 20), 80);
    const Buffer grey = Encode(MakeDib8Gray(7, 5, [](int x, int) { return x * 30; }), 80);
    ImgKitFileInfo info;
    ASSERT_TRUE(kit::JpegProbe(kit::Bytes(colour.data(), colour.size()), info));
    EXPECT_EQ(info.format, "JPEG");
    EXPECT_EQ(info.width, 30);
    EXPECT_EQ(info.height, 20);
    EXPECT_EQ(info.bitCount, 24);
    // Reuses info from the colour file, so the probe must overwrite the earlier width and depth.
    ASSERT_TRUE(kit::JpegProbe(kit::Bytes(grey.data(), grey.size()), info));
    EXPECT_EQ(info.width, 7);
    EXPECT_EQ(info.bitCount, 8);
    // The header is enough: the probe does not need the entropy data.
    const std::size_t headerEnd = MarkerOffsets(colour, 0xDA).at(0) + 14;
    ImgKitFileInfo cut;
    EXPECT_TRUE(kit::JpegProbe(kit::Bytes(colour.data(), headerEnd), cut)) << ImgKitLastError();
}

TEST(JpegCodec, ProgressStepsOncePerRow)
{
    struct Counter : Progress {
        // -1 cannot be mistaken for a row count, so a Begin that was never called fails the check.
        int maximum = -1, steps = 0, ends = 0;
        void Begin(std::string_view, std::string_view, int m) override { maximum = m; }
        void Step(int n) override { steps += n; }
        void End() override { ++ends; }
    } counter;
    const Buffer file = Encode(Photo(20, 13), 80);
    // The previous receiver is kept and put back below, because counter is a local object and must
    // not stay registered after this test.
    Progress* old = SetKitProgress(&counter);
    {
        // The job lives in its own block so that it is gone before the counts are read; an End
        // that it sends on destruction is then included.
        kit::KitJob job("Kumirona", "画像読込中");
        EXPECT_TRUE(kit::JpegDecode(kit::Bytes(file.data(), file.size()), job));
    }
    SetKitProgress(old);
    EXPECT_EQ(counter.maximum, 13);
    EXPECT_EQ(counter.steps, 13);
    EXPECT_EQ(counter.ends, 1);
}

struct BadJpeg {
    const char* name;
    // A function and not the bytes themselves, so each file is built while its test runs and a
    // failed encode is reported there.
    std::function<Buffer()> bytes;
};
void PrintTo(const BadJpeg& c, std::ostream* os)
{
    *os << c.name;
}

Buffer Sample()
{
    return Encode(Photo(64, 48), 90);
}

// Meant for sizes up to b.size(); a larger one would append zero bytes instead of cutting.
Buffer Cut(Buffer b, std::size_t size)
{
    b.resize(size);
    return b;
}

class JpegHostile : public ::testing::TestWithParam<BadJpeg> {};

// Probes and decodes the same bytes. The decoder must refuse each case, but the probe reads only
// the header and can accept a file whose damage lies further on.
TEST_P(JpegHostile, RefusedWithReason)
{
    const Buffer bytes = GetParam().bytes();
    kit::SetError("");
    ImgKitFileInfo info;
    const bool probed = kit::JpegProbe(kit::Bytes(bytes.data(), bytes.size()), info);
    // Cleared again because the probe may have left a reason of its own, which would hide a
    // decoder that fails silently.
    kit::SetError("");
    EXPECT_FALSE(Decode(bytes));
    EXPECT_FALSE(ImgKitLastError().empty());
    // A file cut inside its data still has a good header; everything else fails the probe too.
    if (std::string(GetParam().name).rfind("cut_in_data", 0) != 0) {
        // The comparison above tests how the case's name begins, so the name decides what is
        // expected: a new case with damage in its data must start with cut_in_data, and the others
        // must not. Nothing is asserted about the probe for cases with that prefix.
        EXPECT_FALSE(probed);
    }
}

// 65535 is beyond libjpeg's own limit of 65500 per side. 60000 and 65000 are within it, so those
// cases need a limit on the area: 60000 squared is 3.6 billion pixels, and 65000 x 2400 is 156
// million. They must fail in the probe as well, from the header alone.
INSTANTIATE_TEST_SUITE_P(
    JpegCodec, JpegHostile,
    ::testing::Values(BadJpeg{"zero_bytes", [] { return Buffer{}; }},
                      BadJpeg{"wrong_magic", [] { return Buffer{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}; }},
                      BadJpeg{"soi_only",
                              [] {
                                  return Buffer{0xFF, 0xD8};
                              }},
                      BadJpeg{"soi_eoi",
                              [] {
                                  return Buffer{0xFF, 0xD8, 0xFF, 0xD9};
                              }},
                      BadJpeg{"cut_at_20", [] { return Cut(Sample(), 20); }},
                      BadJpeg{"cut_before_sos",
                              [] {
                                  Buffer s = Sample();
                                  // Ends exactly where the scan header would begin, so the frame
                                  // size is known but there is no picture data.
                                  return Cut(s, MarkerOffsets(s, 0xDA).at(0));
                              }},
                      BadJpeg{"cut_in_data_early",
                              [] {
                                  Buffer s = Sample();
                                  // The SOS segment takes 14 of these 40 bytes, leaving 26 bytes
                                  // of compressed data.
                                  return Cut(s, MarkerOffsets(s, 0xDA).at(0) + 40);
                              }},
                      BadJpeg{"cut_in_data_late",
                              [] {
                                  Buffer s = Sample();
                                  // Much of the picture would decode here. libjpeg by itself
                                  // treats such an early end as a warning and fills in the rest,
                                  // but the decoder has to refuse the file.
                                  return Cut(s, s.size() * 3 / 4);
                              }},
                      BadJpeg{"cut_in_data_progressive",
                              [] {
                                  Buffer s = Progressive(64, 64);
                                  // A progressive file cut in half may already hold a coarse
                                  // version of the whole picture, and that must not be returned as
                                  // a success.
                                  return Cut(s, s.size() / 2);
                              }},
                      BadJpeg{"height_zero", [] { return WithSize(Sample(), 64, 0); }},
                      BadJpeg{"beyond_libjpeg_65500", [] { return WithSize(Sample(), 65535, 65535); }},
                      BadJpeg{"area_60000_squared", [] { return WithSize(Sample(), 60000, 60000); }},
                      BadJpeg{"progressive_60000_squared", [] { return WithSize(Progressive(64, 64), 60000, 60000); }},
                      BadJpeg{"wide_over_area_cap", [] { return WithSize(Sample(), 65000, 2400); }}),
    [](const auto& i) { return std::string(i.param.name); });

} // namespace
