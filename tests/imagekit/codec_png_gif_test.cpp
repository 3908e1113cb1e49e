/*
 * Checks the PNG and GIF codecs against files built in memory and against DIB blocks. PNG fixtures
 * are described by a struct, written through libpng and, for the damaged cases, patched or cut as
 * raw bytes; GIF files are put together byte by byte. The table-driven tests decode a row's file
 * and compare it with a formula kept in the same row, or demand a refusal with a reason. The last
 * error is shared state, so the refusal tests clear it before the call whose reason they read. A
 * patched chunk needs FixCrc afterwards unless its bad CRC is the point.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <png.h>

#include "imagekit/kit_pvt.h"
#include "tests/support/dib_builders.h"

namespace {

using Buffer = std::vector<std::uint8_t>;

// ---------------------------------------------------------------- PNG fixtures, written with libpng

struct PngFixture {
    int width = 13, height = 11; // odd sizes: every interlace pass is partial
    int colorType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlace = false;
    // Left empty, no PLTE chunk is written; palette fixtures have to fill it.
    std::vector<png_color> palette;
    // Alpha of the first palette entries, written as tRNS. It may be shorter than the palette, and
    // entries past its end count as opaque.
    std::vector<png_byte> paletteAlpha;
    bool colourKey = false; // tRNS for grey or RGB
    // Used when colourKey is set: gray for grey pictures, red, green and blue for RGB ones, in the
    // same depth as the samples.
    png_color_16 key{};
    // Must be set before MakePng, which calls it for each pixel and reads as many values as the
    // colour type has channels. At 16 bits a value may go up to 65535, at 2 bits up to 3.
    std::function<std::vector<int>(int x, int y)> samples; // one value per channel, at depth
};

int Channels(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    // Grey and palette pictures both store one value per pixel, a level or an index.
    default: return 1;
    }
}

void AppendToBuffer(png_structp png, png_bytep data, png_size_t length)
{
    // The pointer is the Buffer registered through png_set_write_fn, so the cast holds as long as
    // that call passes a Buffer.
    auto* out = static_cast<Buffer*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The bytes are in the vector as soon as they are appended, so there is nothing to flush.
void NoFlush(png_structp) {}

// Plain: libpng longjmps here on an error in the fixture itself.
bool WritePngFixture(const PngFixture* s, png_bytep* rows, Buffer* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error jumps back to this point without running C++ destructors. The function
    // therefore works with raw pointers to objects its caller owns and keeps no object with a
    // destructor itself.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendToBuffer, NoFlush);
    png_set_check_for_invalid_index(png, 0); // some fixtures hold indexes beyond their palette
    png_set_IHDR(png, info, static_cast<png_uint_32>(s->width), static_cast<png_uint_32>(s->height), s->depth,
                 s->colorType, s->interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette is set before its transparency, as tRNS in a palette picture refers to PLTE
    // entries.
    if (!s->palette.empty()) png_set_PLTE(png, info, s->palette.data(), static_cast<int>(s->palette.size()));
    if (!s->paletteAlpha.empty())
        png_set_tRNS(png, info, s->paletteAlpha.data(), static_cast<int>(s->paletteAlpha.size()), nullptr);
    if (s->colourKey) png_set_tRNS(png, info, nullptr, 0, &s->key);
    png_write_info(png, info);
    // Makes png_write_image go over the rows once for each of the seven Adam7 passes and pick that
    // pass's pixels itself, so the rows are supplied whole, just as for a plain picture.
    if (s->interlace) png_set_interlace_handling(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

Buffer MakePng(const PngFixture& s)
{
    const int channels = Channels(s.colorType);
    // Bits are rounded up to whole bytes: 13 pixels of 1 bit need (13 + 7) / 8 = 2 bytes, and 13
    // of 2 bits need (26 + 7) / 8 = 4.
    const std::size_t rowBytes = (static_cast<std::size_t>(s.width) * channels * s.depth + 7) / 8;
    std::vector<Buffer> rows(static_cast<std::size_t>(s.height), Buffer(rowBytes, 0));
    for (int y = 0; y < s.height; ++y) {
        Buffer& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < s.width; ++x) {
            const std::vector<int> v = s.samples(x, y);
            for (int c = 0; c < channels; ++c) {
                const int value = v[static_cast<std::size_t>(c)];
                const std::size_t i = static_cast<std::size_t>(x * channels + c);
                if (s.depth == 16) {
                    // PNG stores 16-bit samples with the high byte first.
                    row[2 * i] = static_cast<std::uint8_t>(value >> 8);
                    row[2 * i + 1] = static_cast<std::uint8_t>(value);
                } else if (s.depth == 8) {
                    row[i] = static_cast<std::uint8_t>(value);
                } else {
                    const int perByte = 8 / s.depth;
                    // The leftmost sample sits in the highest bits. At depth 2 a byte holds 4
                    // samples, so sample 5 goes into byte 1 with a shift of (4 - 1 - 1) * 2 = 4.
                    const int shift = (perByte - 1 - static_cast<int>(i) % perByte) * s.depth;
                    // The value is ORed in because neighbours share the byte. This needs the row
                    // to start as zeros and the value to fit the depth.
                    row[i / static_cast<std::size_t>(perByte)] |= static_cast<std::uint8_t>(value << shift);
                }
            }
        }
    }
    // libpng takes an array of row pointers. They point into rows, which must neither move nor
    // shrink until the file is written.
    std::vector<png_bytep> pointers;
    for (Buffer& r : rows) pointers.push_back(r.data());
    Buffer out;
    // A fixture libpng cannot write is reported here, and the test goes on with whatever was
    // written up to the error.
    EXPECT_TRUE(WritePngFixture(&s, pointers.data(), &out));
    return out;
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // The CRC of PNG and zlib, one bit at a time. When the low bit is 1, 0u - 1 is all ones
        // and lets the polynomial through; when it is 0 the mask is zero and the step is a plain
        // shift.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::uint32_t Be32(const Buffer& b, std::size_t at)
{
    // The first byte is the most significant. The bytes are widened before the shift, since
    // shifting 0x80 or more by 24 would not fit a signed int. The caller must make sure that four
    // bytes are there.
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

void PutBe32(Buffer& b, std::size_t at, std::uint32_t v)
{
    // Writes the highest byte first: 65536 becomes 00 01 00 00. It overwrites in place and does
    // not grow the buffer.
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// Offset of the first chunk of the type (its length field).
std::size_t ChunkAt(const Buffer& b, const char* type)
{
    // Starts behind the 8-byte signature and steps by the data length plus 12, for the length
    // field, the type and the CRC. It trusts the length fields, so it has to run before they are
    // damaged.
    for (std::size_t at = 8; at + 12 <= b.size(); at += 12 + Be32(b, at))
        if (std::memcmp(&b[at + 4], type, 4) == 0) return at;
    ADD_FAILURE() << "no " << type << " chunk";
    // Position 8 is where the first chunk of a PNG begins, so after the reported failure the
    // caller still gets an offset inside any complete file.
    return 8;
}

void FixCrc(Buffer& b, std::size_t chunk)
{
    // The CRC covers the type and the data but not the length field. For an IHDR at 8 with 13 data
    // bytes it is taken over 17 bytes from 12 and stored at 29.
    const std::uint32_t length = Be32(b, chunk);
    PutBe32(b, chunk + 8 + length, Crc32(&b[chunk + 4], length + 4));
}

// A PNG whose IHDR is patched (with a good CRC): offset 0 width, 4 height, 8 depth, 9 colour type.
Buffer PatchedIhdr(const std::function<void(Buffer&, std::size_t data)>& patch)
{
    PngFixture s;
    s.samples = [](int x, int y) { return std::vector<int>{x, y, 7}; };
    Buffer b = MakePng(s);
    const std::size_t ihdr = ChunkAt(b, "IHDR");
    // The patch gets the offset of the data, 16 for an IHDR at 8. It may overwrite bytes but must
    // not insert any, as ihdr is used again below.
    patch(b, ihdr + 8);
    // With the CRC made good again, a decoder has to refuse the file for the patched field and
    // cannot stop at a checksum error.
    FixCrc(b, ihdr);
    return b;
}

ImageBlock DecodePng(const Buffer& bytes)
{
    // Each call gets a job of its own, so no state of a job carries over from one decode to the
    // next.
    kit::KitJob job("", "");
    return kit::PngDecode(kit::Bytes(bytes.data(), bytes.size()), job);
}

Buffer EncodePng(const ImageBlock& image)
{
    kit::KitJob job("", "");
    Buffer out;
    // A failed encode is reported without ending the test, so a caller that indexes into the
    // result checks its size first.
    EXPECT_TRUE(kit::PngEncode(image, out, job)) << ImgKitLastError();
    return out;
}

int OntoWhite(int c, int a)
{
    // Blends over white and rounds to the nearest value through the added 127. For 200 at alpha
    // 128 that is (25600 + 32385 + 127) / 255 = 227. Alpha 0 gives 255 and alpha 255 gives c back.
    return (c * a + 255 * (255 - a) + 127) / 255;
}

Rgb Colour(const png_color& c)
{
    return {c.red, c.green, c.blue};
}

std::vector<png_color> Palette(int n)
{
    std::vector<png_color> p;
    for (int i = 0; i < n; ++i)
        p.push_back(
            {static_cast<png_byte>(i * 37 % 256), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 11 % 256)});
    return p;
}

// ---------------------------------------------------------------- PNG decoding

struct PngCase {
    const char* name;
    // Builds the fixture when the test runs, so each run changes a copy of its own.
    std::function<PngFixture()> fixture;
    int bits;    // of the decoded block
    // 0 for 24-bit blocks, which have no table.
    int colours; // its colour-table entries
    // The colour a pixel must show after decoding, with transparency already blended onto white.
    std::function<Rgb(int x, int y)> expected;
};
// Found by GoogleTest through the argument's type. Without it a failing row would be printed as
// raw bytes instead of by its name.
void PrintTo(const PngCase& c, std::ostream* os)
{
    *os << c.name;
}

// The bool is the interlace switch, kept out of the rows so that one row serves both forms.
class PngDecodeTable : public ::testing::TestWithParam<std::tuple<PngCase, bool>> {};

TEST_P(PngDecodeTable, GivesBlockOfDepthAndColours)
{
    const auto& [c, interlace] = GetParam();
    PngFixture fixture = c.fixture();
    // Interlacing changes the order of pixels in the file and nothing in the picture, so the same
    // expectations hold with it on or off.
    fixture.interlace = interlace;
    ImageBlock image = DecodePng(MakePng(fixture));
    ASSERT_TRUE(image) << ImgKitLastError();
    EXPECT_EQ(image.Width(), fixture.width);
    EXPECT_EQ(image.Height(), fixture.height);
    // Asserted before the pixels are compared: a block of another depth would make the long pixel
    // loop a useless list of follow-up errors.
    ASSERT_EQ(image.BitCount(), c.bits);
    EXPECT_EQ(image.ColorCount(), c.colours);
    for (int y = 0; y < fixture.height; ++y)
        for (int x = 0; x < fixture.width; ++x) ASSERT_EQ(PixelAt(image, x, y), c.expected(x, y)) << x << ", " << y;
    ImgKitFileInfo info;
    const Buffer bytes = MakePng(fixture);
    ASSERT_TRUE(kit::PngProbe(kit::Bytes(bytes.data(), bytes.size()), info));
    EXPECT_EQ(info.format, "PNG");
    EXPECT_EQ(info.width, fixture.width);
    EXPECT_EQ(info.height, fixture.height);
    // The probe must announce the depth the decoder will produce and not the one in the file. A
    // 2-bit palette PNG is announced as 4 bits, for instance.
    EXPECT_EQ(info.bitCount, c.bits);
}

// The index function may return values beyond the palette, but they must fit the depth, since
// MakePng shifts them into shared bytes unmasked.
PngFixture PaletteFixture(int depth, int colours, std::function<int(int, int)> index)
{
    PngFixture s;
    s.colorType = PNG_COLOR_TYPE_PALETTE;
    s.depth = depth;
    s.palette = Palette(colours);
    s.samples = [index](int x, int y) { return std::vector<int>{index(x, y)}; };
    return s;
}

PngFixture GreyFixture(int depth, std::function<int(int, int)> value)
{
    PngFixture s;
    s.colorType = PNG_COLOR_TYPE_GRAY;
    s.depth = depth;
    s.samples = [value](int x, int y) { return std::vector<int>{value(x, y)}; };
    return s;
}

// Each row pairs a fixture with the block it must become. DIBs get no 2-bit form here, so such
// palettes become 4-bit blocks that keep their own colour count. Grey of any depth becomes 8 bits
// with 256 entries, stretched over the full range: factors 255, 85 and 17 take the top levels 1, 3
// and 15 to 255.
const PngCase kPngCases[] = {
    {"palette_1bit", [] { return PaletteFixture(1, 2, [](int x, int y) { return (x + y) % 2; }); }, 1, 2,
     [](int x, int y) { return Colour(Palette(2)[static_cast<std::size_t>((x + y) % 2)]); }},
    {"palette_2bit_to_4bit", [] { return PaletteFixture(2, 3, [](int x, int y) { return (x * y) % 3; }); }, 4, 3,
     [](int x, int y) { return Colour(Palette(3)[static_cast<std::size_t>((x * y) % 3)]); }},
    {"palette_4bit", [] { return PaletteFixture(4, 16, [](int x, int y) { return (x + 2 * y) % 16; }); }, 4, 16,
     [](int x, int y) { return Colour(Palette(16)[static_cast<std::size_t>((x + 2 * y) % 16)]); }},
    {"palette_8bit", [] { return PaletteFixture(8, 200, [](int x, int y) { return (x * 7 + y * 3) % 200; }); }, 8, 200,
     [](int x, int y) { return Colour(Palette(200)[static_cast<std::size_t>((x * 7 + y * 3) % 200)]); }},
    {"palette_index_beyond_plte_is_0", [] { return PaletteFixture(8, 4, [](int x, int) { return x % 6; }); }, 8, 4,
     [](int x, int) { return Colour(Palette(4)[static_cast<std::size_t>(x % 6 < 4 ? x % 6 : 0)]); }},
    {"palette_trns_onto_white",
     [] {
         PngFixture s = PaletteFixture(8, 3, [](int x, int) { return x % 3; });
         s.palette = {{10, 20, 30}, {200, 0, 100}, {50, 60, 70}};
         s.paletteAlpha = {0, 128}; // the third entry is opaque
         return s;
     },
     8, 3,
     [](int x, int) {
         // Index 1 has alpha 128 and blends to {227, 127, 177}. Index 0 has alpha 0 and turns
         // white whatever its colour, and index 2 lies past the alpha list and keeps its colour.
         const Rgb half = {OntoWhite(200, 128), OntoWhite(0, 128), OntoWhite(100, 128)};
         const Rgb t[3] = {{255, 255, 255}, half, {50, 60, 70}};
         return t[x % 3];
     }},
    {"grey_1bit", [] { return GreyFixture(1, [](int x, int y) { return (x + y) % 2; }); }, 8, 256,
     [](int x, int y) { return Gray((x + y) % 2 * 255); }},
    {"grey_2bit", [] { return GreyFixture(2, [](int x, int y) { return (x + y) % 4; }); }, 8, 256,
     [](int x, int y) { return Gray((x + y) % 4 * 85); }},
    {"grey_4bit", [] { return GreyFixture(4, [](int x, int y) { return (x + y) % 16; }); }, 8, 256,
     [](int x, int y) { return Gray((x + y) % 16 * 17); }},
    {"grey_8bit", [] { return GreyFixture(8, [](int x, int y) { return x * 19 + y; }); }, 8, 256,
     [](int x, int y) { return Gray(x * 19 + y); }},
    {"grey_16bit_high_byte", [] { return GreyFixture(16, [](int x, int y) { return x * 5000 + y * 7 + 0xFF; }); }, 8,
     256, [](int x, int y) { return Gray((x * 5000 + y * 7 + 0xFF) >> 8); }},
    {"grey_key_onto_white",
     [] {
         // The grey levels are 0, 10, 20 and so on, so the key of 30 hits just the column x = 3,
         // which must turn white.
         PngFixture s = GreyFixture(8, [](int x, int) { return x * 10; });
         s.colourKey = true;
         s.key.gray = 30;
         return s;
     },
     8, 256, [](int x, int) { return Gray(x == 3 ? 255 : x * 10); }},
    {"grey_alpha_onto_white",
     [] {
         PngFixture s;
         s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
         // Alpha grows by 25 per row from 0. The top row is thus pure white for all greys, and the
         // bottom one at 250 is nearly opaque.
         s.samples = [](int x, int y) { return std::vector<int>{x * 19, y * 25}; };
         return s;
     },
     8, 256, [](int x, int y) { return Gray(OntoWhite(x * 19, y * 25)); }},
    {"grey_alpha_16bit",
     [] {
         PngFixture s;
         s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
         s.depth = 16;
         // Multiplying by 257 repeats a byte in both halves: 19 * 257 is 0x1313. The high byte is
         // the 8-bit value again, so the same results as in the 8-bit row are expected.
         s.samples = [](int x, int y) { return std::vector<int>{x * 19 * 257, y * 25 * 257}; };
         return s;
     },
     8, 256, [](int x, int y) { return Gray(OntoWhite(x * 19, y * 25)); }},
    {"rgb_8bit",
     [] {
         PngFixture s;
         s.samples = [](int x, int y) { return std::vector<int>{x * 19, y * 23, 255 - x - y}; };
         return s;
     },
     24, 0,
     [](int x, int y) {
         return Rgb{x * 19, y * 23, 255 - x - y};
     }},
    {"rgb_16bit_high_byte",
     [] {
         PngFixture s;
         s.depth = 16;
         // The low bytes show that the high byte is taken and nothing is rounded. For x = 1 the
         // red sample is 19 * 256 + 200 = 5064, which scaled and rounded to 8 bits would be 20,
         // while 19 is expected.
         s.samples = [](int x, int y) { return std::vector<int>{x * 19 * 256 + 200, y * 23 * 256 + 1, 0xFFFF}; };
         return s;
     },
     24, 0,
     [](int x, int y) {
         return Rgb{x * 19, y * 23, 255};
     }},
    {"rgb_key_onto_white",
     [] {
         PngFixture s;
         s.samples = [](int x, int y) { return std::vector<int>{x, y, 9}; };
         s.colourKey = true;
         // The key {2, 5, 9} matches the single pixel at x = 2, y = 5. Pixels that agree in just
         // one or two channels must stay as they are.
         s.key.red = 2;
         s.key.green = 5;
         s.key.blue = 9;
         return s;
     },
     24, 0,
     [](int x, int y) {
         return x == 2 && y == 5 ? Rgb{255, 255, 255} : Rgb{x, y, 9};
     }},
    {"rgba_onto_white",
     [] {
         PngFixture s;
         s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
         s.samples = [](int x, int y) { return std::vector<int>{x * 19, 100, 200, y * 25}; };
         return s;
     },
     24, 0,
     [](int x, int y) {
         return Rgb{OntoWhite(x * 19, y * 25), OntoWhite(100, y * 25), OntoWhite(200, y * 25)};
     }},
    {"rgba_16bit",
     [] {
         PngFixture s;
         s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
         s.depth = 16;
         // Blue is at full level, so it stays 255 over white at any alpha, while red and green
         // follow the blend.
         s.samples = [](int x, int y) { return std::vector<int>{x * 19 * 257, 0, 65535, y * 25 * 257}; };
         return s;
     },
     24, 0,
     [](int x, int y) {
         return Rgb{OntoWhite(x * 19, y * 25), OntoWhite(0, y * 25), 255};
     }},
};

// Combine runs each row without and with interlacing. The suffix is needed because test names
// within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(PngCodec, PngDecodeTable,
                         ::testing::Combine(::testing::ValuesIn(kPngCases), ::testing::Bool()), [](const auto& i) {
                             return std::string(std::get<0>(i.param).name) +
                                    (std::get<1>(i.param) ? "_interlaced" : "");
                         });

TEST(PngCodec, HalfTransparentBlackBecomesMiddleGrey)
{
    PngFixture rgba;
    rgba.width = rgba.height = 1;
    rgba.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    rgba.samples = [](int, int) { return std::vector<int>{0, 0, 0, 128}; };
    ImageBlock colour = DecodePng(MakePng(rgba));
    ASSERT_TRUE(colour);
    // (0 * 128 + 255 * 127 + 127) / 255 is 127, so the half-transparent black lands just below the
    // middle.
    EXPECT_EQ(PixelAt(colour, 0, 0), Gray(127));

    // Copies the one-pixel size. The samples must be replaced along with the colour type, because
    // two channels are read now and the second one is alpha.
    PngFixture ga = rgba;
    ga.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    ga.samples = [](int, int) { return std::vector<int>{0, 128}; };
    ImageBlock grey = DecodePng(MakePng(ga));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey.BitCount(), 8);
    EXPECT_EQ(PixelAt(grey, 0, 0), Gray(127));
}

// ---------------------------------------------------------------- PNG encoding

struct PngEncodeCase {
    const char* name;
    std::function<ImageBlock()> make;
    // Shows the form the encoder chose, which the pixels alone could not tell: a grey ramp should
    // be written as grey, other tables as a palette.
    int colourType; // in the written IHDR
    int bits;       // of the block read back
};
void PrintTo(const PngEncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PngEncodeTable : public ::testing::TestWithParam<PngEncodeCase> {};

TEST_P(PngEncodeTable, RoundTripKeepsPixels)
{
    const PngEncodeCase& c = GetParam();
    ImageBlock image = c.make();
    const Buffer file = EncodePng(image);
    // 33 bytes are the 8-byte signature plus a complete IHDR chunk of 25. With that much present,
    // the header byte read next is inside the buffer.
    ASSERT_GT(file.size(), 33u);
    // 8 bytes of chunk length and type, then 9 bytes into the IHDR data, is the colour type.
    EXPECT_EQ(file[ChunkAt(file, "IHDR") + 8 + 9], c.colourType);
    ImageBlock back = DecodePng(file);
    ASSERT_TRUE(back) << ImgKitLastError();
    EXPECT_EQ(back.BitCount(), c.bits);
    // Table sizes are compared just where both blocks have a table. A 16-bit source comes back as
    // 24 bits and has none.
    if (c.bits <= 8 && image.BitCount() <= 8) {
        EXPECT_EQ(back.ColorCount(), image.ColorCount());
    }
    EXPECT_TRUE(SamePixels(image, back));
}

std::vector<Rgb> Table(int n)
{
    std::vector<Rgb> t;
    // Green falls by 5 per entry, so the formula serves tables of up to 52 colours; beyond that it
    // would turn negative.
    for (int i = 0; i < n; ++i) t.push_back({i * 13 % 256, 255 - i * 5, i * 29 % 256});
    return t;
}

ImageBlock Dib16(int w, int h)
{
    ImageBlock b = NewDib(w, h, 16, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Five bits each for red, green and blue from the top down. The pixel x = 1, y = 2 is
            // 1024 + 64 + 3 = 0x0443 and is stored as 43 04, low byte first.
            const int v = ((x % 32) << 10) | ((y % 32) << 5) | ((x + y) % 32);
            b.PictureRow(y)[2 * x] = static_cast<std::uint8_t>(v);
            b.PictureRow(y)[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        }
    return b;
}

ImageBlock Dib32(int w, int h)
{
    ImageBlock b = NewDib(w, h, 32, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = b.PictureRow(y) + 4 * x;
            // A 32-bit DIB pixel is stored as blue, green, red and a spare byte.
            p[0] = static_cast<std::uint8_t>(x * 9);
            p[1] = static_cast<std::uint8_t>(y * 11);
            p[2] = static_cast<std::uint8_t>(200 - x);
            // A value other than 0 or 255, so an encoder that mistook it for alpha would change
            // the picture. The row for this block expects plain RGB.
            p[3] = 0x5A; // unused byte
        }
    return b;
}

// Indexed blocks must come back with their own depth, also when the table is shorter than the
// depth allows. The 16-bit and 32-bit blocks are written as RGB and return as 24 bits. The 16-bit
// one is 40 x 33, so each channel passes through all of its 32 levels.
INSTANTIATE_TEST_SUITE_P(
    PngCodec, PngEncodeTable,
    ::testing::Values(
        PngEncodeCase{"bits1",
                      [] { return MakeDibIndexed(13, 5, 1, Table(2), [](int x, int y) { return (x ^ y) & 1; }); },
                      PNG_COLOR_TYPE_PALETTE, 1},
        PngEncodeCase{"bits4",
                      [] { return MakeDibIndexed(13, 5, 4, Table(16), [](int x, int y) { return (x + y) % 16; }); },
                      PNG_COLOR_TYPE_PALETTE, 4},
        PngEncodeCase{"bits4_short_table",
                      [] { return MakeDibIndexed(9, 4, 4, Table(5), [](int x, int) { return x % 5; }); },
                      PNG_COLOR_TYPE_PALETTE, 4},
        PngEncodeCase{"bits8_20_colours",
                      [] { return MakeDibIndexed(13, 5, 8, Table(20), [](int x, int y) { return (x * y) % 20; }); },
                      PNG_COLOR_TYPE_PALETTE, 8},
        PngEncodeCase{"bits8_grey_ramp", [] { return MakeDib8Gray(13, 5, [](int x, int y) { return x * 17 + y; }); },
                      PNG_COLOR_TYPE_GRAY, 8},
        PngEncodeCase{"bits16", [] { return Dib16(40, 33); }, PNG_COLOR_TYPE_RGB, 24},
        PngEncodeCase{"bits24", [] { return MakeDib24(13, 5, [](int x, int y) {
                                         return Rgb{x * 19, y * 50, 7};
                                     }); },
                      PNG_COLOR_TYPE_RGB, 24},
        PngEncodeCase{"bits32", [] { return Dib32(13, 5); }, PNG_COLOR_TYPE_RGB, 24}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(PngCodec, EncoderWritesIndexesBeyondTheTableAsZeroAndKeepsDensity)
{
    // A 4-bit block with a 3-entry table whose pixels also use indexes 3..15.
    ImageBlock image = MakeDibIndexed(16, 2, 4, Table(3), [](int x, int) { return x; });
    // The two densities differ so that swapping the axes on the way out or in would be noticed.
    image.Header()->biXPelsPerMeter = 3780; // 96 dpi
    image.Header()->biYPelsPerMeter = 2835; // 72 dpi
    ImageBlock back = DecodePng(EncodePng(image));
    ASSERT_TRUE(back) << ImgKitLastError();
    // Indexes 0 to 2 have a table entry and stay; 3 to 15 have none and must come back as 0.
    for (int x = 0; x < 16; ++x) EXPECT_EQ(IndexAt(back, x, 0), x < 3 ? x : 0);
    EXPECT_EQ(back.Header()->biXPelsPerMeter, 3780);
    EXPECT_EQ(back.Header()->biYPelsPerMeter, 2835);
}

TEST(PngCodec, EncoderAppendsAndRefusesOddDepths)
{
    ImageBlock image = MakeDib24(3, 3, Rgb{1, 2, 3});
    kit::KitJob job("", "");
    // The 9 stands for data already in the buffer. The encoder must append after it, which puts
    // the signature's first byte at index 1 and its 'P' at index 2.
    Buffer out = {9};
    ASSERT_TRUE(kit::PngEncode(image, out, job));
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[2], 'P');

    ImageBlock odd = NewDib(3, 3, 24, 0);
    // The block was made for 24 bits and only its header is changed, so it is the unsupported
    // depth that must lead to the refusal.
    odd.Header()->biBitCount = 2;
    Buffer untouched = {9};
    // Clears the text an earlier call may have left, so the check below proves that this refusal
    // gave its own reason.
    kit::SetError("");
    EXPECT_FALSE(kit::PngEncode(odd, untouched, job));
    EXPECT_FALSE(ImgKitLastError().empty());
    // A refused encode must leave the caller's buffer exactly as it was, without a half-written
    // header after the old data.
    EXPECT_EQ(untouched, Buffer{9});
    EXPECT_FALSE(kit::PngEncode(ImageBlock{}, untouched, job));
}

// ---------------------------------------------------------------- hostile PNG files

struct BadFile {
    const char* name;
    std::function<Buffer()> bytes;
    // When false, the probe must refuse the file as well. When true, nothing is asked of the
    // probe.
    bool headerReadable; // the probe may accept it: the fault lies in the pixel data
};
void PrintTo(const BadFile& c, std::ostream* os)
{
    *os << c.name;
}

Buffer SmallPng()
{
    PngFixture s;
    s.width = 40;
    s.height = 30;
    // Red wraps at 256, and green and blue name the column and the row, so a shifted pixel has a
    // visibly wrong colour.
    s.samples = [](int x, int y) { return std::vector<int>{x * y % 256, x, y}; };
    return MakePng(s);
}

Buffer Cut(Buffer b, std::size_t size)
{
    // Takes a copy, so the caller's buffer keeps its length. The size is meant to be smaller than
    // the buffer; a larger one would append zeros.
    b.resize(size);
    return b;
}

// The small PNG with one byte of a chunk flipped: at offset `at` of its data (-1: the CRC),
// with the CRC recomputed or left stale.
Buffer Flipped(const char* chunk, int at, bool fixCrc)
{
    Buffer b = SmallPng();
    const std::size_t c = ChunkAt(b, chunk);
    // The data begins 8 bytes into the chunk, so going past all of its length reaches the first
    // byte of the CRC. Flipping just the lowest bit is the smallest damage possible.
    b[c + 8 + (at < 0 ? Be32(b, c) : static_cast<std::size_t>(at))] ^= 1;
    if (fixCrc) FixCrc(b, c);
    return b;
}

Buffer WithIhdr(std::uint32_t width, std::uint32_t height, int depth = 8, int colourType = PNG_COLOR_TYPE_RGB)
{
    // The pixel data remains that of the 13 x 11 RGB picture. Even a header with sensible values
    // therefore describes a picture the data does not hold.
    return PatchedIhdr([=](Buffer& b, std::size_t d) {
        PutBe32(b, d, width);
        PutBe32(b, d + 4, height);
        b[d + 8] = static_cast<std::uint8_t>(depth);
        b[d + 9] = static_cast<std::uint8_t>(colourType);
    });
}

// The small RGB PNG with a colour key (tRNS) and then a PLTE put right after its IHDR: libpng
// sets that key aside ("tRNS must be after") but still flags it valid, so no alpha comes out.
Buffer KeyBeforePalette()
{
    Buffer b = SmallPng();
    auto chunk = [](const char* type, const Buffer& data) {
        Buffer c(12 + data.size(), 0);
        // Builds a complete chunk at offset 0 of its own buffer: length, type, data and a CRC.
        // FixCrc reads the length back, so the length must be stored before it runs.
        PutBe32(c, 0, static_cast<std::uint32_t>(data.size()));
        std::memcpy(&c[4], type, 4);
        for (std::size_t i = 0; i < data.size(); ++i) c[8 + i] = data[i];
        FixCrc(c, 0);
        return c;
    };
    // Three 16-bit values, high byte first: red 2, green 5, blue 9.
    Buffer extra = chunk("tRNS", {0, 2, 0, 5, 0, 9});
    const Buffer plte = chunk("PLTE", {10, 20, 30, 200, 0, 100, 51, 60, 70});
    extra.insert(extra.end(), plte.begin(), plte.end());
    // The chunk's 12 bytes of frame plus its 13 bytes of data end the IHDR at offset 33. Placing
    // both chunks there puts them ahead of the IDAT, as libpng requires.
    const std::size_t after = ChunkAt(b, "IHDR") + 12 + 13;
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(after), extra.begin(), extra.end());
    return b;
}

TEST(PngCodec, ColourKeySetAsideByLibpngLeavesPlainRgb)
{
    const ImageBlock image = DecodePng(KeyBeforePalette());
    ASSERT_TRUE(image) << ImgKitLastError();
    EXPECT_EQ(image.BitCount(), 24);
    // Samples a grid instead of all 1200 pixels. If rows were read with a wrong pixel size, the
    // error would grow along the row and show at the later columns.
    for (int y = 0; y < 30; y += 7)
        for (int x = 0; x < 40; x += 9) EXPECT_EQ(PixelAt(image, x, y), (Rgb{x * y % 256, x, y})) << x << "," << y;
}

class PngHostile : public ::testing::TestWithParam<BadFile> {};

TEST_P(PngHostile, RefusedWithReason)
{
    const Buffer bytes = GetParam().bytes();
    // The last error outlives a call, so an old text could pass for this file's reason if it were
    // not cleared.
    kit::SetError("");
    EXPECT_FALSE(DecodePng(bytes));
    EXPECT_FALSE(ImgKitLastError().empty());
    if (!GetParam().headerReadable) {
        ImgKitFileInfo info;
        EXPECT_FALSE(kit::PngProbe(kit::Bytes(bytes.data(), bytes.size()), info));
    }
}

// The cuts follow the chunk layout: 8 bytes are the signature, 33 end the IHDR, and the last 12
// are the whole IEND. Offset 13 in the IHDR is its first CRC byte. Flipping the first IDAT byte
// with a good CRC spoils the zlib header, whose method 8 turns into 9, so the fault surfaces in
// the inflater and not in the checksum.
INSTANTIATE_TEST_SUITE_P(
    PngCodec, PngHostile,
    ::testing::Values(BadFile{"zero_bytes", [] { return Buffer{}; }, false},
                      BadFile{"wrong_magic",
                              [] {
                                  Buffer b = SmallPng();
                                  b[1] = 'Q';
                                  return b;
                              },
                              false},
                      BadFile{"signature_only", [] { return Cut(SmallPng(), 8); }, false},
                      BadFile{"cut_in_ihdr", [] { return Cut(SmallPng(), 20); }, false},
                      BadFile{"cut_after_ihdr", [] { return Cut(SmallPng(), 33); }, false},
                      BadFile{"cut_in_idat",
                              [] {
                                  Buffer b = SmallPng();
                                  // 8 bytes of length and type and 22 bytes of data remain, so the
                                  // header is whole and decoding fails in the middle of the pixel
                                  // data.
                                  return Cut(b, ChunkAt(b, "IDAT") + 30);
                              },
                              true},
                      BadFile{"cut_before_iend",
                              [] {
                                  Buffer b = SmallPng();
                                  return Cut(b, b.size() - 12);
                              },
                              true},
                      BadFile{"bad_ihdr_crc", [] { return Flipped("IHDR", 13, false); }, false},
                      BadFile{"bad_idat_crc", [] { return Flipped("IDAT", -1, false); }, true},
                      BadFile{"corrupt_idat_data", [] { return Flipped("IDAT", 0, true); }, true},
                      BadFile{"width_65536", [] { return WithIhdr(65536, 30); }, false},
                      BadFile{"size_100000_squared", [] { return WithIhdr(100000, 100000); }, false},
                      BadFile{"size_60000_squared", [] { return WithIhdr(60000, 60000); }, false},
                      BadFile{"width_zero", [] { return WithIhdr(0, 30); }, false},
                      BadFile{"bit_depth_3", [] { return WithIhdr(40, 30, 3); }, false},
                      BadFile{"colour_type_5", [] { return WithIhdr(40, 30, 8, 5); }, false},
                      BadFile{"palette_without_plte", [] { return WithIhdr(40, 30, 8, PNG_COLOR_TYPE_PALETTE); },
                              false},
                      // Every row is read (and once overran libpng's 3-byte rows) before the missing IEND is seen.
                      BadFile{"key_before_plte_cut_before_iend",
                              [] {
                                  Buffer b = KeyBeforePalette();
                                  return Cut(b, b.size() - 12);
                              },
                              true}),
    [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- GIF fixtures, written byte by byte

struct GifFixture {
    int screenWidth = 4, screenHeight = 3;
    // Four colours, the number that 2-bit pixel codes can address. Tests that count offsets in the
    // plain file depend on this length of 12 bytes.
    std::vector<Rgb> global = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    int background = 0;
    bool transparencyExtension = false; // a graphic control block making index 0 transparent
    int left = 0, top = 0, width = 4, height = 3;
    bool interlace = false;
    std::vector<Rgb> local;
    // Pixel values must be below 2 to this power, and it must be at least 2: at 1, Lzw would
    // compute zero pixels per clear code and divide by it.
    int codeSize = 2;
    // MakeGif does not compare the count with width and height, which lets a test describe a frame
    // larger than its data.
    std::vector<int> pixels; // in file order
    bool secondFrame = false;
};

void Put16(std::string& s, int v)
{
    // GIF numbers are stored low byte first: 300 becomes 2C 01.
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// Colour-table field: entries = 2^(n + 1).
int TableBits(std::size_t entries)
{
    // Finds the smallest n whose table holds all entries: 2 give 0, 3 and 4 give 1, and 32 give 4.
    // An empty table gives 0 too, so callers test for that separately.
    int n = 0;
    while ((std::size_t{2} << n) < entries) ++n;
    return n;
}

void PutTable(std::string& s, const std::vector<Rgb>& t)
{
    const std::size_t entries = std::size_t{2} << TableBits(t.size());
    for (std::size_t i = 0; i < entries; ++i) {
        // The format knows only powers of two, so a shorter list is filled up with black. Three
        // colours are written as four entries.
        const Rgb c = i < t.size() ? t[i] : Rgb{};
        s += static_cast<char>(c.r);
        s += static_cast<char>(c.g);
        s += static_cast<char>(c.b);
    }
}

// LZW data that never grows the code width: a clear code before the table would need a wider code.
std::string Lzw(int codeSize, const std::vector<int>& pixels)
{
    // The two codes after the pixel values are reserved. With a code size of 2 the pixels are 0 to
    // 3, clear is 4, end is 5, and codes are 3 bits wide.
    const int clear = 1 << codeSize, end = clear + 1, width = codeSize + 1;
    // The first pixel after a clear adds no table entry and each later one adds one, starting at
    // end + 1. With a code size of 2 the second pixel adds code 6; a third would add 7, fill the
    // 3-bit range and widen the codes. So a clear follows after every 2 pixels.
    const std::size_t perClear = static_cast<std::size_t>((1 << codeSize) - 2);
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    auto put = [&](int code) {
        // Codes are packed from the lowest bit up. Pixels 0 and 1 are sent as 4, 0, 1, whose first
        // eight bits make the byte 0x44. Fewer than 8 bits are pending before each call, so the
        // accumulator cannot overflow.
        acc |= static_cast<std::uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            out += static_cast<char>(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (i % perClear == 0) put(clear);
        put(pixels[i]);
    }
    put(end);
    // The last code rarely ends on a byte boundary; without this step part of the end code would
    // be lost.
    if (bits > 0) out += static_cast<char>(acc & 0xFF);
    return out;
}

std::string SubBlocks(const std::string& data)
{
    std::string s;
    // A sub-block's length is one byte, so data is split at 255: 300 bytes become a block of 255,
    // one of 45 and the closing zero. Empty data yields just that zero.
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::string part = data.substr(i, 255);
        s += static_cast<char>(part.size());
        s += part;
    }
    s += '\0';
    return s;
}

// Writes the records in the order a reader expects: signature, screen, global table, extensions,
// then the frame with its own table and data. No field is checked, so tests can ask for
// contradictory files.
std::string MakeGif(const GifFixture& g)
{
    std::string s = "GIF89a";
    Put16(s, g.screenWidth);
    Put16(s, g.screenHeight);
    // The top bit announces a global table and the low bits give its size; four colours make 0x81.
    // Without a table the whole byte is 0.
    s += static_cast<char>(g.global.empty() ? 0 : 0x80 | TableBits(g.global.size()));
    s += static_cast<char>(g.background);
    s += '\0';
    if (!g.global.empty()) PutTable(s, g.global);
    // The length is passed because the block contains zero bytes, which would otherwise end the
    // string early. The same goes for the comment record below.
    if (g.transparencyExtension) s += std::string("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
    s += std::string("\x21\xFE\x05hello\x00", 9); // a comment to skip
    s += ',';
    Put16(s, g.left);
    Put16(s, g.top);
    Put16(s, g.width);
    Put16(s, g.height);
    // The frame's flags: 0x80 for a local table with its size in the low bits, and 0x40 for
    // interlaced rows.
    s += static_cast<char>((g.local.empty() ? 0 : 0x80 | TableBits(g.local.size())) | (g.interlace ? 0x40 : 0));
    if (!g.local.empty()) PutTable(s, g.local);
    s += static_cast<char>(g.codeSize);
    s += SubBlocks(Lzw(g.codeSize, g.pixels));
    if (g.secondFrame) {
        s += ',';
        Put16(s, 0);
        Put16(s, 0);
        Put16(s, g.width);
        Put16(s, g.height);
        s += '\0';
        s += static_cast<char>(g.codeSize);
        // Filled with index 3 and placed over the same area, so a decoder that drew this frame too
        // would show it in the pixels.
        s += SubBlocks(Lzw(g.codeSize, std::vector<int>(g.pixels.size(), 3)));
    }
    s += ';';
    return s;
}

std::vector<int> Pixels(int w, int h, const std::function<int(int x, int y)>& fn)
{
    std::vector<int> p;
    // Goes row by row from the top, the order of a file without interlacing.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.push_back(fn(x, y));
    return p;
}

ImageBlock DecodeGif(const std::string& bytes)
{
    // The string's bytes are passed with their length, as GIF data is full of zeros.
    kit::KitJob job("", "");
    return kit::GifDecode(kit::Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), job);
}

// ---------------------------------------------------------------- GIF decoding

TEST(GifCodec, DecodesFirstFrameWithGlobalMapAndKeepsTransparentIndexColour)
{
    GifFixture g;
    g.transparencyExtension = true;
    g.secondFrame = true;
    g.pixels = Pixels(4, 3, [](int x, int y) { return (x + y) % 4; });
    ImageBlock image = DecodeGif(MakeGif(g));
    ASSERT_TRUE(image) << ImgKitLastError();
    ASSERT_EQ(image.BitCount(), 8);
    EXPECT_EQ(image.ColorCount(), 4);
    // The header must state the table length outright, because 0 in this DIB field means the full
    // 256 entries for an 8-bit picture.
    EXPECT_EQ(image.Header()->biClrUsed, 4u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(IndexAt(image, x, y), (x + y) % 4) << x << ", " << y;
    EXPECT_EQ(PixelAt(image, 0, 0), (Rgb{0, 0, 0})); // index 0, transparent in the file
    EXPECT_EQ(PixelAt(image, 1, 0), (Rgb{255, 0, 0}));

    ImgKitFileInfo info;
    const std::string bytes = MakeGif(g);
    ASSERT_TRUE(kit::GifProbe(kit::Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), info));
    EXPECT_EQ(info.format, "GIF");
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.bitCount, 8);
}

struct GifPlacement {
    const char* name;
    int screenWidth, screenHeight, left, top, width, height, background;
    // Equals background where the map has that entry, and 0 where it does not.
    int outsideIndex; // what pixels outside the frame hold
};
void PrintTo(const GifPlacement& c, std::ostream* os)
{
    *os << c.name;
}

class GifFramePlacement : public ::testing::TestWithParam<GifPlacement> {};

TEST_P(GifFramePlacement, FrameLandsInsideScreenWithBackgroundAround)
{
    const GifPlacement& c = GetParam();
    GifFixture g;
    g.screenWidth = c.screenWidth;
    g.screenHeight = c.screenHeight;
    g.left = c.left;
    g.top = c.top;
    g.width = c.width;
    g.height = c.height;
    g.background = c.background;
    // Values run from 1 to 3 and leave out 0, so a frame pixel cannot be confused with an outside
    // pixel that fell back to index 0.
    g.pixels = Pixels(c.width, c.height, [](int x, int y) { return 1 + (x + y) % 3; });
    ImageBlock image = DecodeGif(MakeGif(g));
    ASSERT_TRUE(image) << ImgKitLastError();
    ASSERT_EQ(image.Width(), c.screenWidth);
    ASSERT_EQ(image.Height(), c.screenHeight);
    for (int y = 0; y < c.screenHeight; ++y)
        for (int x = 0; x < c.screenWidth; ++x) {
            // The position inside the frame. A frame that reaches over the screen's edge loses its
            // right columns and bottom rows, while the pixels still visible keep their place.
            const int fx = x - c.left, fy = y - c.top;
            const bool inFrame = fx >= 0 && fy >= 0 && fx < c.width && fy < c.height;
            EXPECT_EQ(IndexAt(image, x, y), inFrame ? 1 + (fx + fy) % 3 : c.outsideIndex) << x << ", " << y;
        }
}

// Background 9 lies beyond the four-entry map and must become 0. In the clipped row a 6 x 5 frame
// at 3, 2 shows just 2 x 2 pixels on a 5 x 4 screen, and the 300-wide frame shows two columns, so
// the decoder must skip the rest of each row to stay in step.
INSTANTIATE_TEST_SUITE_P(GifCodec, GifFramePlacement,
                         ::testing::Values(GifPlacement{"inside_background_2", 7, 5, 3, 1, 2, 3, 2, 2},
                                           GifPlacement{"background_beyond_map_is_0", 7, 5, 3, 1, 2, 3, 9, 0},
                                           GifPlacement{"clipped_right_and_bottom", 5, 4, 3, 2, 6, 5, 2, 2},
                                           GifPlacement{"clipped_wide_frame", 3, 3, 1, 0, 300, 2, 3, 3}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(GifCodec, LocalMapWinsAndIndexesBeyondTheMapBecomeZero)
{
    GifFixture g;
    g.local = {{10, 20, 30}, {40, 50, 60}}; // 2 entries, while the 2-bit code can say 0..3
    g.pixels = Pixels(4, 3, [](int x, int) { return x; });
    ImageBlock image = DecodeGif(MakeGif(g));
    ASSERT_TRUE(image) << ImgKitLastError();
    // The global map of the same file has four entries, so a count of 2 proves that the frame's
    // own map was taken.
    EXPECT_EQ(image.ColorCount(), 2);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(IndexAt(image, x, 1), x < 2 ? x : 0);
    EXPECT_EQ(PixelAt(image, 1, 0), (Rgb{40, 50, 60}));

    GifFixture small;
    small.global = {{1, 1, 1}, {2, 2, 2}};
    // The row holds 3, 2, 1, 0 against a map of two. Column 0 therefore falls back to 0, while
    // column 2 holds a valid 1.
    small.pixels = Pixels(4, 3, [](int x, int) { return 3 - x; });
    ImageBlock clamped = DecodeGif(MakeGif(small));
    ASSERT_TRUE(clamped) << ImgKitLastError();
    EXPECT_EQ(IndexAt(clamped, 0, 0), 0);
    EXPECT_EQ(IndexAt(clamped, 2, 0), 1);
}

TEST(GifCodec, InterlacedRowsComeInTheirPassOrder)
{
    // Heights 1 and 2 leave some passes without rows, and the others end passes at uneven places.
    // For 10 the file order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    for (int height : {1, 2, 5, 10, 17}) {
        GifFixture g;
        g.screenWidth = g.width = 3;
        g.screenHeight = g.height = height;
        g.interlace = true;
        g.global.clear();
        for (int i = 0; i < 32; ++i) g.global.push_back(Gray(i * 8));
        // Each row is filled with its own number, up to 16 for the tallest picture. That needs
        // 5-bit values, and the 32 greys keep all of them inside the map.
        g.codeSize = 5;
        // Rows in file order: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < height; y += step[pass])
                for (int x = 0; x < 3; ++x) g.pixels.push_back(y);
        ImageBlock image = DecodeGif(MakeGif(g));
        ASSERT_TRUE(image) << ImgKitLastError();
        // One column is enough, as all pixels of a row are alike. A row put in the wrong place
        // shows the number of the row that belongs there instead.
        for (int y = 0; y < height; ++y) EXPECT_EQ(IndexAt(image, 1, y), y) << "height " << height;
    }
}

// ---------------------------------------------------------------- hostile GIF files

struct BadGif {
    const char* name;
    std::function<std::string()> bytes;
    // An empty text is found in any string, so such rows ask just for some reason and not for a
    // particular one.
    const char* reason; // a word the reason must hold, or ""
};
void PrintTo(const BadGif& c, std::ostream* os)
{
    *os << c.name;
}

GifFixture Plain()
{
    GifFixture g;
    g.pixels = Pixels(4, 3, [](int x, int y) { return (x * y) % 4; });
    return g;
}

std::string Modified(const std::function<void(GifFixture&)>& change)
{
    GifFixture g = Plain();
    // Changes the description and leaves the twelve pixels alone, so a new frame size no longer
    // agrees with the data.
    change(g);
    return MakeGif(g);
}

// The plain file with bytes replaced at the given position.
std::string Replaced(std::size_t at, const std::string& with)
{
    std::string s = MakeGif(Plain());
    // Overwrites as many bytes as it is given, so the file keeps its length and the offsets
    // counted from kDescriptor stay valid.
    s.replace(at, with.size(), with);
    return s;
}

std::string Sized(int screenWidth, int screenHeight, int width, int height)
{
    return Modified([=](GifFixture& g) {
        g.screenWidth = screenWidth;
        g.screenHeight = screenHeight;
        g.width = width;
        g.height = height;
    });
}

// Offset of the first image descriptor's ',' in the plain file (after header, table, comment).
constexpr std::size_t kDescriptor = 6 + 7 + 12 + 9;

class GifHostile : public ::testing::TestWithParam<BadGif> {};

TEST_P(GifHostile, RefusedWithReason)
{
    const BadGif& c = GetParam();
    const std::string bytes = c.bytes();
    kit::SetError("");
    EXPECT_FALSE(DecodeGif(bytes));
    EXPECT_FALSE(ImgKitLastError().empty());
    // Checks the wording as well, so a file refused early for some other fault does not pass as a
    // test of the intended one.
    EXPECT_NE(ImgKitLastError().find(c.reason), std::string::npos) << ImgKitLastError();
}

// Offsets count from the descriptor at 34. Its comma, four 16-bit fields and flags take 10 bytes,
// so the code size is at +10, the first sub-block's length at +11 and its data from +12; a cut at
// +13 leaves one data byte. The cut at 19 leaves two of the four map entries. A frame at left = 4
// starts just past the last column of a screen 4 wide.
INSTANTIATE_TEST_SUITE_P(
    GifCodec, GifHostile,
    ::testing::Values(
        BadGif{"zero_bytes", [] { return std::string(); }, "not a GIF"},
        BadGif{"wrong_magic", [] { return Replaced(0, "GIF88a"); }, "not a GIF"},
        BadGif{"signature_only", [] { return MakeGif(Plain()).substr(0, 6); }, ""},
        BadGif{"cut_in_screen", [] { return MakeGif(Plain()).substr(0, 10); }, ""},
        BadGif{"cut_in_global_map", [] { return MakeGif(Plain()).substr(0, 19); }, ""},
        BadGif{"cut_in_descriptor", [] { return MakeGif(Plain()).substr(0, kDescriptor + 5); }, ""},
        BadGif{"cut_before_code_size", [] { return MakeGif(Plain()).substr(0, kDescriptor + 10); }, ""},
        BadGif{"cut_in_lzw_data", [] { return MakeGif(Plain()).substr(0, kDescriptor + 13); }, ""},
        BadGif{"no_image", [] { return MakeGif(Plain()).substr(0, kDescriptor) + ";"; }, "no picture"},
        BadGif{"unknown_record", [] { return MakeGif(Plain()).substr(0, kDescriptor) + "\x55"; }, ""},
        BadGif{"code_size_12", [] { return Replaced(kDescriptor + 10, "\x0C"); }, "code size"},
        BadGif{"code_size_0", [] { return Replaced(kDescriptor + 10, std::string(1, '\0')); }, "code size"},
        // A clear code, then code 7 while the table ends at 5.
        BadGif{"code_beyond_table", [] { return Replaced(kDescriptor + 11, std::string("\x02\x3C\x00", 3)); }, ""},
        BadGif{"no_colour_map", [] { return Modified([](GifFixture& g) { g.global.clear(); }); }, "colour map"},
        BadGif{"screen_zero", [] { return Modified([](GifFixture& g) { g.screenWidth = 0; }); }, "limits"},
        BadGif{"screen_65535_squared", [] { return Sized(65535, 65535, 4, 3); }, "limits"},
        BadGif{"frame_zero_height", [] { return Modified([](GifFixture& g) { g.height = 0; }); }, "limits"},
        BadGif{"frame_65535_squared", [] { return Sized(4, 3, 65535, 65535); }, "limits"},
        // 100 megapixels are within the caps, but a dozen bytes of LZW data cannot hold them.
        BadGif{"frame_far_beyond_its_data", [] { return Sized(10000, 10000, 10000, 10000); }, "data"},
        BadGif{"frame_right_of_screen", [] { return Modified([](GifFixture& g) { g.left = 4; }); }, "outside"},
        BadGif{"frame_below_screen", [] { return Modified([](GifFixture& g) { g.top = 60000; }); }, "outside"}),
    [](const auto& i) { return std::string(i.param.name); });

} // namespace
