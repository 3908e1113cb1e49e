// Lies in sizes: encoders refuse a block shorter than its header, and decoders refuse a small
// file that claims a huge picture before the picture's memory is taken.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"
#include "tests/support/dib_builders.h"

namespace {

struct EncoderCase {
    const char* label;
    bool (*encode)(const ImageBlock&, std::vector<std::uint8_t>&, kit::KitJob&);
};

bool Jpeg(const ImageBlock& b, std::vector<std::uint8_t>& out, kit::KitJob& job)
{
    return kit::JpegEncode(b, 90, out, job);
}

class EncoderChecksTheBlock : public ::testing::TestWithParam<EncoderCase> {};

TEST_P(EncoderChecksTheBlock, AgainstItsHeader)
{
    kit::KitJob job("", "");
    std::vector<std::uint8_t> out;
    {
        ImageBlock b = MakeDib24(16, 16, Gray(3));
        b.Header()->biHeight = 4000; // rows the block does not have
        EXPECT_FALSE(GetParam().encode(b, out, job));
        EXPECT_NE(ImgKitLastError().find("smaller than its header"), std::string::npos) << ImgKitLastError();
    }
    {
        ImageBlock b = MakeDib24(16, 16, Gray(3));
        b.Header()->biSize = 124;
        EXPECT_FALSE(GetParam().encode(b, out, job));
    }
    {
        ImageBlock b = MakeDib24(16, 16, Gray(3));
        b.Header()->biWidth = -16;
        EXPECT_FALSE(GetParam().encode(b, out, job));
    }
    EXPECT_TRUE(GetParam().encode(MakeDib24(16, 16, Gray(3)), out, job));
}

INSTANTIATE_TEST_SUITE_P(Encoders, EncoderChecksTheBlock,
                         ::testing::Values(EncoderCase{"jpeg", Jpeg}, EncoderCase{"png", kit::PngEncode},
                                           EncoderCase{"bmp", kit::BmpEncode}, EncoderCase{"tiff", kit::TiffEncode}),
                         [](const auto& i) { return std::string(i.param.label); });

// A small progressive 4:4:4 JPEG made with libjpeg.
std::vector<std::uint8_t> ProgressiveJpeg(int w, int h)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3, 128);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<std::uint8_t> bytes(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return bytes;
}

TEST(DecoderLimits, TinyProgressiveJpegClaimingHugeSizeFailsBeforeTakingTheMemory)
{
    std::vector<std::uint8_t> file = ProgressiveJpeg(16, 16);
    ASSERT_TRUE(ImgKitMemoryLoad(file.data(), file.size(), "", ""));
    // SOF2: FF C2, length, precision, height, width.
    std::size_t sof = 2;
    while (sof + 9 < file.size() && !(file[sof] == 0xFF && file[sof + 1] == 0xC2)) ++sof;
    ASSERT_LT(sof + 9, file.size());
    for (std::size_t at : {sof + 5, sof + 7}) { // 12000 x 12000 = 144 MP
        file[at] = 12000 >> 8;
        file[at + 1] = 12000 & 0xFF;
    }
    // Under ASan a block over 1 GiB fails the test by itself.
    EXPECT_FALSE(ImgKitMemoryLoad(file.data(), file.size(), "", ""));
    EXPECT_FALSE(ImgKitLastError().empty());
}

std::vector<std::uint8_t> OnePixelPng()
{
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep d, png_size_t n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), d, d + n);
        },
        nullptr);
    png_set_IHDR(png, info, 1, 1, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_byte row[3] = {1, 2, 3};
    png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

TEST(DecoderLimits, PngWithTooLittleDataForItsSizeIsRefusedBeforeAllocating)
{
    std::vector<std::uint8_t> file = OnePixelPng();
    ASSERT_TRUE(ImgKitMemoryLoad(file.data(), file.size(), "", ""));
    // IHDR data starts at byte 16: width, height; then its CRC over type and data.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put32(16, 12000);
    put32(20, 12000);
    put32(29, static_cast<std::uint32_t>(crc32(0, file.data() + 12, 17)));
    EXPECT_FALSE(ImgKitMemoryLoad(file.data(), file.size(), "", ""));
    EXPECT_NE(ImgKitLastError().find("shorter than the picture needs"), std::string::npos) << ImgKitLastError();
    ImgKitFileInfo info; // the header alone is still fine to report
    TempDir dir;
    WriteBytes(dir / "claim.png", std::string(file.begin(), file.end()));
    EXPECT_TRUE(ImgKitFileType(dir / "claim.png", info));
    EXPECT_EQ(info.width, 12000);
}

TEST(DecoderLimits, FileNoDecoderAcceptsIsNotReadWhole)
{
    // A large file that only looks like a picture by its name: refused from its first bytes.
    // (Reading it whole would take 64 MiB; the ASan allocation limit is not what is checked here,
    // only that the answer comes from the header.)
    TempDir dir;
    const auto file = dir / "huge.jpg";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("not a picture", f);
        std::fseek(f, 64L << 20, SEEK_SET);
        std::fputc(0, f);
        std::fclose(f);
    }
    EXPECT_FALSE(ImgKitFileLoad(file, "", ""));
    EXPECT_NE(ImgKitLastError().find("not a picture format"), std::string::npos) << ImgKitLastError();
}

} // namespace
