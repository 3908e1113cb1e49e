/*
 * Checks the kit's TIFF decoder, encoder and probe on files built in memory or in a temporary
 * directory. For decoding, a picture is described by a sample function and its tags, written by
 * libtiff, decoded by the kit and compared with the values the function gave. For encoding, the
 * kit's output is inspected through libtiff and then decoded again by the kit, so a broken decoder
 * shows up in those tests too. Malformed files are put together entry by entry, which allows
 * offsets and counts that contradict the file; they must fail and leave an error text.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"
#include "tests/support/dib_builders.h"

namespace {

// A picture written by libtiff itself, in strips or tiles, its samples given by sample(x, y, s).
struct TiffPicture {
    // The defaults describe a small 8-bit RGB picture in strips, and a test changes only what it
    // is about. The sample function has no default and must be set before writing, as calling an
    // empty std::function throws.
    std::uint32_t width = 4, height = 3;
    std::uint16_t bps = 8, spp = 3, photometric = PHOTOMETRIC_RGB, planar = PLANARCONFIG_CONTIG;
    std::uint16_t compression = COMPRESSION_NONE;
    // TIFF requires tile sides to be multiples of 16. With tiles, rowsPerStrip is not used.
    std::uint32_t rowsPerStrip = 2, tileWidth = 0, tileHeight = 0; // tiles when tileWidth != 0
    std::function<std::uint32_t(int x, int y, int s)> sample;
    // Optional. Runs after the basic tags and before the first pixel, since libtiff does not
    // accept changes to layout tags once writing has begun.
    std::function<void(TIFF*)> moreTags;
};

// Packs samples of columns [x0, x0 + n) of row y (only sample s when planes are separate).
std::vector<std::uint8_t> Pack(const TiffPicture& p, int x0, int n, int y, int plane)
{
    // With separate planes a row holds one sample per pixel, that of the given plane; otherwise
    // all samples lie side by side and the plane is ignored.
    const bool separate = p.planar == PLANARCONFIG_SEPARATE;
    const int per = separate ? 1 : p.spp;
    // Rounded up to whole bytes: nine 1-bit samples take 2 bytes, nine 4-bit samples 36 bits and
    // so 5 bytes. The zero start matters, because small samples are ORed in.
    std::vector<std::uint8_t> out((static_cast<std::size_t>(n) * per * p.bps + 7) / 8);
    std::size_t k = 0;
    for (int x = x0; x < x0 + n; ++x) {
        for (int i = 0; i < per; ++i, ++k) {
            // Tiles at the right and bottom reach past the picture. Those samples are zero, and
            // the sample function is never asked for a place outside.
            const bool inside = x < static_cast<int>(p.width) && y < static_cast<int>(p.height);
            const std::uint32_t v = inside ? p.sample(x, y, separate ? plane : i) : 0;
            if (p.bps == 16) {
                const auto w = static_cast<std::uint16_t>(v);
                std::memcpy(&out[2 * k], &w, 2); // libtiff takes native order
            } else {
                // Samples fill each byte from its high bit. At 4 bits, sample 1 starts at bit 4
                // and is shifted by 8 - 4 - 4 = 0 into the low half; at 1 bit, sample 9 goes to
                // byte 1, shifted by 6. This needs a depth that divides 8 and a value that fits
                // it.
                const std::size_t bit = k * p.bps;
                out[bit / 8] = static_cast<std::uint8_t>(out[bit / 8] | (v << (8 - p.bps - bit % 8)));
            }
        }
    }
    return out;
}

// Writes the picture to a temporary file and returns its bytes, or an empty string when the file
// cannot be created. The layout tags go in first, because libtiff works out strip and tile sizes
// from them.
std::string WriteTiff(const TiffPicture& p)
{
    TempDir dir;
    const std::string path = (dir / "fixture.tif").string();
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t) return {};
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, p.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, p.height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, p.bps);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, p.spp);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, p.photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, p.planar);
    TIFFSetField(t, TIFFTAG_COMPRESSION, p.compression);
    if (p.tileWidth) {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, p.tileWidth);
        TIFFSetField(t, TIFFTAG_TILELENGTH, p.tileHeight);
    } else {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, p.rowsPerStrip);
    }
    if (p.moreTags) p.moreTags(t);
    // Separate planes are written one after another, each from top to bottom, which suits
    // compressed strips: they cannot be written in arbitrary row order.
    const int planes = p.planar == PLANARCONFIG_SEPARATE ? p.spp : 1;
    for (int plane = 0; plane < planes; ++plane) {
        if (!p.tileWidth) {
            for (std::uint32_t y = 0; y < p.height; ++y) {
                std::vector<std::uint8_t> row = Pack(p, 0, static_cast<int>(p.width), static_cast<int>(y), plane);
                TIFFWriteScanline(t, row.data(), y, static_cast<std::uint16_t>(plane));
            }
            continue;
        }
        // Steps over the tile origins: 20 x 18 in 16 x 16 tiles gives origins 0 and 16 each way,
        // so four tiles.
        for (std::uint32_t ty = 0; ty < p.height; ty += p.tileHeight)
            for (std::uint32_t tx = 0; tx < p.width; tx += p.tileWidth) {
                // libtiff expects a full tile even at the edges, so all tileHeight rows are packed
                // at full tile width, padding included.
                std::vector<std::uint8_t> tile;
                for (std::uint32_t r = 0; r < p.tileHeight; ++r) {
                    std::vector<std::uint8_t> row =
                        Pack(p, static_cast<int>(tx), static_cast<int>(p.tileWidth), static_cast<int>(ty + r), plane);
                    tile.insert(tile.end(), row.begin(), row.end());
                }
                TIFFWriteTile(t, tile.data(), tx, ty, 0, static_cast<std::uint16_t>(plane));
            }
    }
    // Strips still buffered and the directory reach the disk only here, so the file must be closed
    // before it is read back.
    TIFFClose(t);
    return ReadBytes(path);
}

kit::Bytes AsBytes(const std::string& s)
{
    return kit::Bytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// An empty block means the decoder refused the file; the reason is then in ImgKitLastError.
ImageBlock Decode(const std::string& file)
{
    kit::KitJob job("", "");
    return kit::TiffDecode(AsBytes(file), job);
}

// Stays within 0 to 255 only up to x = 4 (250 in red) and y = 6 (245 in green), which is why
// pictures using it are at most 5 x 7. Red follows x and green follows y, so swapped axes or
// channels show.
Rgb Colour(int x, int y)
{
    return {x * 60 + 10, y * 40 + 5, (x * 7 + y * 13) % 256};
}

std::uint32_t RgbSample(int x, int y, int s)
{
    const Rgb c = Colour(x, y);
    return static_cast<std::uint32_t>(s == 0 ? c.r : s == 1 ? c.g : c.b);
}

// An ASSERT here leaves only this helper, so the calling test goes on. The size is checked before
// the pixels so that none is read outside the block, and the first wrong pixel ends the
// comparison.
void ExpectColours(const ImageBlock& img, int w, int h, const std::function<Rgb(int, int)>& expected)
{
    ASSERT_TRUE(img) << ImgKitLastError();
    ASSERT_EQ(img.Width(), w);
    ASSERT_EQ(img.Height(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(PixelAt(img, x, y), expected(x, y)) << x << "," << y;
}

TEST(TiffDecode, RgbInStripsSeparatePlanesAndTiles)
{
    struct Case {
        const char* name;
        TiffPicture p;
    };
    TiffPicture strips;
    // Seven rows at the default of two per strip give four strips, the last with a single row.
    strips.width = 5, strips.height = 7, strips.sample = RgbSample;
    TiffPicture lzw = strips;
    lzw.compression = COMPRESSION_LZW;
    TiffPicture planes = strips;
    planes.planar = PLANARCONFIG_SEPARATE;
    TiffPicture tiles = strips; // 20 x 18 in 16 x 16 tiles: partial tiles on the right and bottom
    tiles.width = 20, tiles.height = 18, tiles.tileWidth = 16, tiles.tileHeight = 16;
    // Colour would overflow at this size (x = 19 gives 1150 in red), so a gentler ramp is used: at
    // most 209, 221 and 36 here.
    auto wrap = [](int x, int y) { return Rgb{(x * 11) % 256, (y * 13) % 256, (x + y) % 256}; };
    tiles.sample = [&](int x, int y, int s) {
        const Rgb c = wrap(x, y);
        return static_cast<std::uint32_t>(s == 0 ? c.r : s == 1 ? c.g : c.b);
    };
    // Copied after the sample function is set, so that it carries the same one. That function
    // refers to the local wrap, so both pictures are usable only within this test.
    TiffPicture tiledPlanes = tiles;
    tiledPlanes.planar = PLANARCONFIG_SEPARATE;
    for (const Case& c : {Case{"strips", strips}, Case{"lzw", lzw}, Case{"separate planes", planes}}) {
        SCOPED_TRACE(c.name);
        const ImageBlock img = Decode(WriteTiff(c.p));
        ASSERT_TRUE(img) << ImgKitLastError();
        EXPECT_EQ(img.BitCount(), 24);
        ExpectColours(img, 5, 7, Colour);
    }
    for (const Case& c : {Case{"tiles", tiles}, Case{"tiled separate planes", tiledPlanes}}) {
        SCOPED_TRACE(c.name);
        ExpectColours(Decode(WriteTiff(c.p)), 20, 18, wrap);
    }
}

TEST(TiffDecode, AlphaIsLaidOntoWhite)
{
    for (const auto alpha : {EXTRASAMPLE_UNASSALPHA, EXTRASAMPLE_ASSOCALPHA}) {
        SCOPED_TRACE(alpha);
        TiffPicture p;
        p.width = 3, p.height = 1, p.spp = 4;
        // Opaque, half and fully transparent, one pixel each.
        const int a[3] = {255, 128, 0};
        p.sample = [&](int x, int, int s) { return s == 3 ? a[x] : s == 0 ? 200u : s == 1 ? 100u : 0u; };
        p.moreTags = [alpha](TIFF* t) {
            // Tells libtiff what the fourth sample means; the two kinds differ in whether the
            // colours are already multiplied by alpha.
            const std::uint16_t kinds[1] = {static_cast<std::uint16_t>(alpha)};
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, kinds);
        };
        const ImageBlock img = Decode(WriteTiff(p));
        ASSERT_TRUE(img) << ImgKitLastError();
        EXPECT_EQ(img.BitCount(), 24);
        EXPECT_EQ(PixelAt(img, 0, 0), (Rgb{200, 100, 0}));
        if (alpha == EXTRASAMPLE_UNASSALPHA) // (200 * 128 + 255 * 127 + 127) / 255 and so on
            EXPECT_EQ(PixelAt(img, 1, 0), (Rgb{227, 177, 127}));
        else // already multiplied: c + 255 - a, at most 255
            EXPECT_EQ(PixelAt(img, 1, 0), (Rgb{255, 227, 127}));
        // Alpha 0 gives pure white in both kinds, although the stored colour is not zero: in the
        // multiplied kind 200 + 255 is cut to 255.
        EXPECT_EQ(PixelAt(img, 2, 0), (Rgb{255, 255, 255}));
    }
}

TEST(TiffDecode, PaletteKeepsDepthIndicesAndColourMap)
{
    for (std::uint16_t bps : {1, 4, 8}) {
        SCOPED_TRACE(bps);
        const int n = 1 << bps;
        std::vector<std::uint16_t> r(n), g(n), b(n);
        // Colour map entries are 16 bits wide. Multiplying by 257 repeats the byte, so 5 becomes
        // 0x0505 and comes back as 5 whether the reader takes the high byte or scales.
        for (int i = 0; i < n; ++i)
            r[i] = static_cast<std::uint16_t>(i * 257), g[i] = 0x8080,
            b[i] = static_cast<std::uint16_t>((n - 1 - i) * 257);
        TiffPicture p;
        // Nine columns make the 1-bit and 4-bit rows end inside a byte, so a reader that mixes up
        // file row length and block row length is caught.
        p.width = 9, p.height = 2, p.bps = bps, p.spp = 1, p.photometric = PHOTOMETRIC_PALETTE;
        // Shifting the second row by three gives the two rows different indices at all three
        // depths.
        p.sample = [n](int x, int y, int) { return static_cast<std::uint32_t>((x + 3 * y) % n); };
        p.moreTags = [&](TIFF* t) { TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data()); };
        const ImageBlock img = Decode(WriteTiff(p));
        ASSERT_TRUE(img) << ImgKitLastError();
        EXPECT_EQ(img.BitCount(), bps);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 9; ++x) {
                const int i = (x + 3 * y) % n;
                // The index is checked as well as the colour: the decoder must keep the file's
                // numbering, not just look the same.
                ASSERT_EQ(IndexAt(img, x, y), i);
                ASSERT_EQ(PixelAt(img, x, y), (Rgb{i, 0x80, n - 1 - i}));
            }
    }
}

TEST(TiffDecode, GreyBecomesAGreyPaletteBlock)
{
    // The sample is what the file stores in column 1, the other columns being 0; outBits, index
    // and colour are what the block must show there.
    struct Case {
        std::uint16_t bps, photometric;
        int outBits;
        std::uint32_t sample;
        int index;
        Rgb colour;
    };
    // The stored value stays the index, and white-is-zero is handled in the palette: index 55
    // shows as 255 - 55 = 200. Sixteen bits do not fit a palette block, so the high byte is kept,
    // 0xABCD giving 0xAB.
    for (const Case& c : {Case{8, PHOTOMETRIC_MINISBLACK, 8, 77, 77, Gray(77)},
                          Case{4, PHOTOMETRIC_MINISBLACK, 4, 5, 5, Gray(85)}, // 5 * 255 / 15
                          Case{1, PHOTOMETRIC_MINISWHITE, 1, 1, 1, Gray(0)},  // 1 is black here
                          Case{8, PHOTOMETRIC_MINISWHITE, 8, 55, 55, Gray(200)},
                          Case{16, PHOTOMETRIC_MINISBLACK, 8, 0xABCD, 0xAB, Gray(0xAB)}}) {
        SCOPED_TRACE(testing::Message() << c.bps << " bits, photometric " << c.photometric);
        TiffPicture p;
        p.width = 3, p.height = 2, p.bps = c.bps, p.spp = 1, p.photometric = c.photometric;
        p.sample = [&](int x, int, int) { return x == 1 ? c.sample : 0; };
        const ImageBlock img = Decode(WriteTiff(p));
        ASSERT_TRUE(img) << ImgKitLastError();
        EXPECT_EQ(img.BitCount(), c.outBits);
        EXPECT_EQ(IndexAt(img, 1, 1), c.index);
        EXPECT_EQ(PixelAt(img, 1, 1), c.colour);
        // Column 0 holds sample 0, which is the white end when the file says that the minimum is
        // white.
        EXPECT_EQ(PixelAt(img, 0, 0), c.photometric == PHOTOMETRIC_MINISWHITE ? Gray(255) : Gray(0));
    }
}

TEST(TiffDecode, OtherLayoutsGoThroughRgbaTopRowFirst)
{
    TiffPicture rgb16; // 16-bit samples v * 257 read back as v
    rgb16.width = 4, rgb16.height = 3, rgb16.bps = 16;
    // Spreads 0 to 255 over the full 16-bit range; the largest value used here is 250 * 257 =
    // 64250.
    rgb16.sample = [](int x, int y, int s) { return RgbSample(x, y, s) * 257; };
    ExpectColours(Decode(WriteTiff(rgb16)), 4, 3, Colour);

    TiffPicture cmyk;
    cmyk.width = 2, cmyk.height = 2, cmyk.spp = 4, cmyk.photometric = PHOTOMETRIC_SEPARATED;
    cmyk.sample = [](int x, int y, int s) { // top row: pure cyan ink then none; bottom row: black, magenta+yellow
        const std::uint32_t inks[2][2][4] = {{{255, 0, 0, 0}, {0, 0, 0, 0}}, {{0, 0, 0, 255}, {0, 255, 255, 0}}};
        return inks[y][x][s];
    };
    cmyk.moreTags = [](TIFF* t) { TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK); };
    // Full ink removes its complement: cyan takes away red, magenta and yellow together leave red.
    // The four colours all differ, so a picture that comes out upside down or mirrored fails.
    const Rgb expected[2][2] = {{{0, 255, 255}, {255, 255, 255}}, {{0, 0, 0}, {255, 0, 0}}};
    ExpectColours(Decode(WriteTiff(cmyk)), 2, 2, [&](int x, int y) { return expected[y][x]; });
}

TEST(TiffDecode, ResolutionBecomesPelsPerMeter)
{
    struct Case {
        float x, y;
        std::uint16_t unit;
        std::int32_t ppmX, ppmY;
    };
    // An inch is 0.0254 m: 300 / 0.0254 gives 11811, and 72 / 0.0254 = 2834.6 rounds up to 2835.
    // Per centimetre the factor is 100. Without a unit the numbers are only a ratio, so the block
    // gets 0.
    for (const Case& c : {Case{300, 72, RESUNIT_INCH, 11811, 2835}, Case{100, 40, RESUNIT_CENTIMETER, 10000, 4000},
                          Case{300, 300, RESUNIT_NONE, 0, 0}}) {
        TiffPicture p;
        p.sample = RgbSample;
        p.moreTags = [&](TIFF* t) {
            TIFFSetField(t, TIFFTAG_XRESOLUTION, c.x);
            TIFFSetField(t, TIFFTAG_YRESOLUTION, c.y);
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, c.unit);
        };
        const ImageBlock img = Decode(WriteTiff(p));
        ASSERT_TRUE(img) << ImgKitLastError();
        EXPECT_EQ(img.Header()->biXPelsPerMeter, c.ppmX);
        EXPECT_EQ(img.Header()->biYPelsPerMeter, c.ppmY);
    }
}

// Returns the encoded file as a string, empty when the encoder fails, so callers check for that
// before looking at the tags.
std::string Encode(const ImageBlock& img)
{
    std::vector<std::uint8_t> out;
    kit::KitJob job("", "");
    if (!kit::TiffEncode(img, out, job)) return {};
    return std::string(out.begin(), out.end());
}

// Reads tags of a file the encoder wrote, through libtiff.
struct WrittenTags {
    // The zeros remain when the file cannot be opened, and then no expected value matches.
    std::uint16_t photometric = 0, compression = 0, predictor = 0, bps = 0, spp = 0;
};

WrittenTags TagsOf(const std::string& file)
{
    TempDir dir;
    WriteBytes(dir / "x.tif", file);
    WrittenTags w;
    TIFF* t = TIFFOpen((dir / "x.tif").c_str(), "r");
    if (!t) return w;
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &w.photometric);
    // A writer may leave out tags that have a default value; the Defaulted call supplies it.
    // Photometric has no such default and is read plainly.
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &w.compression);
    TIFFGetFieldDefaulted(t, TIFFTAG_PREDICTOR, &w.predictor);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &w.bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &w.spp);
    TIFFClose(t);
    return w;
}

// Covers each way the encoder picks the photometric from the block's depth and palette, and the
// horizontal predictor, which is expected for 24 bits only.
TEST(TiffEncode, LzwRoundTripIsExact)
{
    struct Case {
        const char* name;
        ImageBlock image;
        std::uint16_t photometric, predictor;
    };
    std::vector<Case> cases;
    cases.push_back({"24 bits",
                     MakeDib24(37, 21,
                               [](int x, int y) {
                                   // The factors keep the ramps in range: 36 * 7 = 252 and 20 * 12
                                   // = 240.
                                   return Rgb{x * 7, y * 12, (x * y) % 256};
                               }),
                     PHOTOMETRIC_RGB, PREDICTOR_HORIZONTAL});
    cases.push_back(
        {"8-bit colour",
         MakeDibIndexed(9, 5, 8, {{255, 0, 0}, {0, 9, 0}, {1, 2, 3}}, [](int x, int y) { return (x + y) % 3; }),
         PHOTOMETRIC_PALETTE, PREDICTOR_NONE});
    cases.push_back({"8-bit grey ramp", MakeDib8Gray(11, 4, [](int x, int y) { return x * 23 + y; }),
                     PHOTOMETRIC_MINISBLACK, PREDICTOR_NONE});
    cases.push_back({"4 bits",
                     MakeDibIndexed(7, 3, 4, {{9, 8, 7}, {6, 5, 4}, {250, 0, 250}}, [](int x, int) { return x % 3; }),
                     PHOTOMETRIC_PALETTE, PREDICTOR_NONE});
    // Black and white in palette order is stored as min-is-black, the reverse order in the next
    // case as min-is-white; the bits themselves stay unchanged in both.
    cases.push_back({"1 bit black and white",
                     MakeDibIndexed(19, 3, 1, {{0, 0, 0}, {255, 255, 255}}, [](int x, int y) { return (x ^ y) & 1; }),
                     PHOTOMETRIC_MINISBLACK, PREDICTOR_NONE});
    cases.push_back(
        {"1 bit white and black",
         MakeDibIndexed(19, 3, 1, {{255, 255, 255}, {0, 0, 0}}, [](int x, int y) { return (x + y) % 3 == 0; }),
         PHOTOMETRIC_MINISWHITE, PREDICTOR_NONE});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two different values, about 96 and 72 dots per inch, so that swapped axes show. They
        // must come back exactly, so rounding on the way through the file may not shift them by
        // one.
        c.image.Header()->biXPelsPerMeter = 3780;
        c.image.Header()->biYPelsPerMeter = 2835;
        const std::string file = Encode(c.image);
        ASSERT_FALSE(file.empty()) << ImgKitLastError();
        const WrittenTags tags = TagsOf(file);
        EXPECT_EQ(tags.compression, COMPRESSION_LZW);
        EXPECT_EQ(tags.photometric, c.photometric);
        EXPECT_EQ(tags.predictor, c.predictor);
        const ImageBlock back = Decode(file);
        ASSERT_TRUE(back) << ImgKitLastError();
        EXPECT_EQ(back.BitCount(), c.image.BitCount());
        EXPECT_TRUE(SamePixels(back, c.image));
        // Equal colours would not reveal a renumbered palette, so one row of indices is compared
        // too. Row 1 exists in all cases, the lowest picture being three rows high.
        if (c.image.BitCount() <= 8) {
            for (int x = 0; x < c.image.Width(); ++x) ASSERT_EQ(IndexAt(back, x, 1), IndexAt(c.image, x, 1));
        }
        EXPECT_EQ(back.Header()->biXPelsPerMeter, 3780);
        EXPECT_EQ(back.Header()->biYPelsPerMeter, 2835);
    }
}

TEST(TiffEncode, SixteenAndThirtyTwoBitsBecomeRgb)
{
    // Five bits per channel, low byte first: 0x7C00 is red 31 alone, and 0x4210 holds 16 in each
    // of the three.
    ImageBlock b16 = NewDib(2, 1, 16, 0);
    b16.PictureRow(0)[0] = 0x00, b16.PictureRow(0)[1] = 0x7C; // red 31
    b16.PictureRow(0)[2] = 0x10, b16.PictureRow(0)[3] = 0x42; // 16, 16, 16
    ImageBlock b32 = NewDib(2, 1, 32, 0);
    // The fourth byte is 0xEE in one pixel and 0 in the other; it must neither become an alpha
    // sample nor change the colour, hence the three samples expected below.
    const std::uint8_t px[8] = {0x33, 0x22, 0x11, 0xEE, 0, 0, 255, 0}; // blue, green, red, x
    std::memcpy(b32.PictureRow(0), px, 8);
    for (const ImageBlock* img : {&b16, &b32}) {
        SCOPED_TRACE(img->BitCount());
        const std::string file = Encode(*img);
        ASSERT_FALSE(file.empty()) << ImgKitLastError();
        EXPECT_EQ(TagsOf(file).spp, 3);
        const ImageBlock back = Decode(file);
        ASSERT_TRUE(back) << ImgKitLastError();
        EXPECT_EQ(back.BitCount(), 24);
        EXPECT_TRUE(SamePixels(back, *img));
    }
}

// A classic little-endian TIFF assembled entry by entry.
struct Entry {
    // As in the file: the value field holds the data itself when it fits into four bytes, and
    // otherwise its offset. In little-endian order a single SHORT written as 32 bits lands in the
    // right two bytes.
    std::uint16_t tag, type;
    std::uint32_t count, value;
};

// Lays out an 8-byte header, the entry count, 12 bytes per entry and a zero for "no next
// directory". The directory always starts at byte 8; another ifdOffset only makes the header point
// elsewhere.
std::string HandTiff(const std::vector<Entry>& entries, std::uint32_t ifdOffset = 8, std::size_t padTo = 0,
                     std::uint16_t magic = 42)
{
    std::string s = "II";
    auto put16 = [&](std::uint32_t v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8); };
    auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    put16(magic);
    put32(ifdOffset);
    put16(static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) put16(e.tag), put16(e.type), put32(e.count), put32(e.value);
    put32(0);
    // Only ever lengthens the file, so a padTo below the natural size changes nothing.
    if (s.size() < padTo) s.resize(padTo, '\0');
    return s;
}

// An 8-bit grey picture in a single strip at offset 200, tags in ascending order. Tests patch
// entries by position: [4] is the strip offset and [6] its byte count. The seven entries end at
// byte 98, well before the strip.
std::vector<Entry> Minimal(std::uint32_t w, std::uint32_t h)
{
    return {{256, TIFF_LONG, 1, w},   {257, TIFF_LONG, 1, h}, {258, TIFF_SHORT, 1, 8},   {262, TIFF_SHORT, 1, 1},
            {273, TIFF_LONG, 1, 200}, {278, TIFF_LONG, 1, h}, {279, TIFF_LONG, 1, w * h}};
}

TEST(TiffHostile, IsRefusedBeforeLibtiffAllocates)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Entry> aliased = Minimal(1, 1); // thousands of tags all pointing at one blob
    // Each entry alone is within bounds, 40000 + 30000 being less than the 80000 bytes of the
    // file, and the directory ends before the blob. Together they claim 90 million bytes, so only
    // the sum gives them away.
    for (std::uint16_t i = 0; i < 3000; ++i)
        aliased.push_back({static_cast<std::uint16_t>(40000 + i), TIFF_UNDEFINED, 30000, 40000});
    std::vector<Entry> hugeCount = Minimal(4, 4);
    // A thousand million LONGs would be 4,000,000,000 bytes, in a file of 300.
    hugeCount[4] = {273, TIFF_LONG, 1000000000, 200};
    std::string many = HandTiff(Minimal(2, 2), 8, 300);
    // Bytes 8 and 9 are the low and high half of the entry count. The directory would then need
    // 65535 * 12 = 786420 bytes.
    many[8] = '\xFF', many[9] = '\xFF'; // 65535 entries
    // Sorted roughly from the outside in: header, directory, tag data, then dimensions against
    // strips. The padding to 300 bytes keeps the small files long enough to be refused for the
    // reason named and not for their length.
    const std::vector<Case> cases{
        {"too short", "II*\0"},
        {"not tiff", std::string("II\x29\0\x08\0\0\0", 8)},
        {"bigtiff", HandTiff(Minimal(2, 2), 8, 300, 43)},
        {"ifd offset past eof", HandTiff(Minimal(2, 2), 100000, 300)},
        {"ifd offset inside header", HandTiff(Minimal(2, 2), 2, 300)},
        {"entry count 65535", many},
        {"no entries", HandTiff({}, 8, 300)},
        {"tag count times size beyond the file", HandTiff(hugeCount, 8, 300)},
        {"tag data past the end", HandTiff({{256, TIFF_LONG, 1, 2}, {305, TIFF_ASCII, 100, 250}}, 8, 300)},
        {"aliased tags", HandTiff(aliased, 8, 80000)},
        {"huge dimensions", HandTiff(Minimal(100000, 100000), 8, 300)},
        {"area over the cap", HandTiff(Minimal(20000, 20000), 8, 300)},
        {"large picture, strip outside the file", HandTiff(Minimal(10000, 10000), 8, 300)},
        {"large picture, strip too short",
         [] {
             std::vector<Entry> e = Minimal(10000, 10000);
             e[6].value = 100; // 100 bytes where 100 million are needed
             return HandTiff(e, 8, 300);
         }()},
        {"large picture, LZW strip too short to expand to it",
         [] {
             // The byte count is changed before the insertion, which moves it from position 6 to
             // 7. Compression goes in at position 3, between tags 258 and 262, to keep the tags
             // ascending.
             std::vector<Entry> e = Minimal(10000, 10000);
             e[6].value = 100;
             e.insert(e.begin() + 3, Entry{259, TIFF_SHORT, 1, COMPRESSION_LZW});
             return HandTiff(e, 8, 300);
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the text found afterwards comes from this decode and not
        // from the one before.
        kit::SetError("");
        EXPECT_FALSE(Decode(c.bytes));
        EXPECT_FALSE(ImgKitLastError().empty());
        ImgKitFileInfo info;
        // The probe has to refuse the same files, as it reads the same header without decoding
        // pixels.
        EXPECT_FALSE(kit::TiffProbe(AsBytes(c.bytes), info));
    }
}

TEST(TiffHostile, StripPastTheEndFailsCleanly)
{
    std::vector<Entry> e = Minimal(16, 16);
    // The directory itself is sound and the picture small; only the pixel data runs out, 250 + 256
    // = 506 being past the end.
    e[4].value = 250; // 256 bytes of strip from offset 250 in a 300-byte file
    kit::SetError("");
    EXPECT_FALSE(Decode(HandTiff(e, 8, 300)));
    EXPECT_FALSE(ImgKitLastError().empty());
}

TEST(TiffProbe, ReportsSizeAndDepthOfTheBlock)
{
    TiffPicture p;
    // 16-bit grey is decoded to an 8-bit palette block, so the probe must report 8, the depth a
    // caller will get, and not the 16 in the file.
    p.width = 6, p.height = 5, p.bps = 16, p.spp = 1, p.photometric = PHOTOMETRIC_MINISBLACK;
    p.sample = [](int, int, int) { return 0u; };
    ImgKitFileInfo info;
    ASSERT_TRUE(kit::TiffProbe(AsBytes(WriteTiff(p)), info)) << ImgKitLastError();
    EXPECT_EQ(info.format, "TIFF");
    EXPECT_EQ(info.width, 6);
    EXPECT_EQ(info.height, 5);
    EXPECT_EQ(info.bitCount, 8);
}

} // namespace
