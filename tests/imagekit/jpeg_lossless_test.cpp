// Lossless JPEG turns and crops: the output's DCT blocks must be the input's blocks moved,
// transposed and sign-flipped as the turn requires, exactly, with the same quantisation.

#include <gtest/gtest.h>
#include <exiv2/exiv2.hpp>
#include <turbojpeg.h>

#include <array>
#include <cstdio>
#include <jpeglib.h>
#include <random>

#include "imagekit/imgkit.h"
#include "imagekit/jpeg_lossless.h"
#include "imagekit/photo_metadata.h"
#include "tests/support/dib_builders.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Noise, so that every block and every coefficient is different.
Bytes MakeJpeg(int width, int height, int subsamp, unsigned seed = 7, int flags = 0)
{
    std::mt19937 random(seed);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (unsigned char& v : rgb) v = static_cast<unsigned char>(random() & 0xFF);
    tjhandle h = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int fail = tjCompress2(h, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, subsamp, 85, flags);
    tjDestroy(h);
    if (fail) return {};
    Bytes jpeg(out, out + size);
    tjFree(out);
    return jpeg;
}

struct Component {
    int h = 1, v = 1, widthInBlocks = 0, heightInBlocks = 0;
    std::array<unsigned short, 64> quant{};
    std::vector<std::array<short, 64>> blocks;
    const std::array<short, 64>& At(int x, int y) const
    {
        return blocks[static_cast<std::size_t>(y) * widthInBlocks + x];
    }
};

struct Coefficients {
    int width = 0, height = 0, maxH = 1, maxV = 1;
    std::vector<Component> components;
};

Coefficients ReadCoefficients(const Bytes& jpeg)
{
    jpeg_decompress_struct d{};
    jpeg_error_mgr e{};
    d.err = jpeg_std_error(&e);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&d);
    Coefficients c;
    c.width = static_cast<int>(d.image_width);
    c.height = static_cast<int>(d.image_height);
    c.maxH = d.max_h_samp_factor;
    c.maxV = d.max_v_samp_factor;
    for (int i = 0; i < d.num_components; ++i) {
        const jpeg_component_info& info = d.comp_info[i];
        Component comp;
        comp.h = info.h_samp_factor;
        comp.v = info.v_samp_factor;
        comp.widthInBlocks = static_cast<int>(info.width_in_blocks);
        comp.heightInBlocks = static_cast<int>(info.height_in_blocks);
        for (int k = 0; k < 64; ++k) comp.quant[static_cast<std::size_t>(k)] = info.quant_table->quantval[k];
        for (int y = 0; y < comp.heightInBlocks; ++y) {
            JBLOCKARRAY row = d.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&d), arrays[i],
                                                        static_cast<JDIMENSION>(y), 1, FALSE);
            for (int x = 0; x < comp.widthInBlocks; ++x) {
                std::array<short, 64> b{};
                for (int k = 0; k < 64; ++k) b[static_cast<std::size_t>(k)] = row[0][x][k];
                comp.blocks.push_back(b);
            }
        }
        c.components.push_back(std::move(comp));
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return c;
}

struct Parts {
    bool transpose, flipX, flipY;
};

// Worked out from the turns' meaning, not from the code under test.
Parts PartsOf(JpegTurn t)
{
    switch (t) {
    case JpegTurn::None: return {false, false, false};
    case JpegTurn::FlipH: return {false, true, false};
    case JpegTurn::FlipV: return {false, false, true};
    case JpegTurn::Rot180: return {false, true, true};
    case JpegTurn::Transpose: return {true, false, false};
    case JpegTurn::Rot90: return {true, true, false};  // the top-left corner goes to the top right
    case JpegTurn::Rot270: return {true, false, true}; // ... to the bottom left
    case JpegTurn::Transverse: return {true, true, true};
    }
    return {};
}

// Every block of out, found in src: out shows the rectangle crop of src turned by turn (in the
// turned picture's pixels). A pixel inside each output block is taken back through the turn to
// the stored picture; the block holding it must come out transposed and with the odd
// frequencies of a flipped axis negated.
void ExpectBlocksMoved(const Coefficients& src, const Coefficients& out, JpegTurn turn, const JpegRect& crop)
{
    const Parts p = PartsOf(turn);
    const int turnedWidth = p.transpose ? src.height : src.width, turnedHeight = p.transpose ? src.width : src.height;
    ASSERT_EQ(out.width, crop.width);
    ASSERT_EQ(out.height, crop.height);
    ASSERT_EQ(out.components.size(), src.components.size());
    for (std::size_t c = 0; c < out.components.size(); ++c) {
        const Component& o = out.components[c];
        const Component& s = src.components[c];
        EXPECT_EQ(o.h, p.transpose ? s.v : s.h);
        for (int k = 0; k < 64; ++k) {
            const int u = k % 8, v = k / 8;
            EXPECT_EQ(o.quant[static_cast<std::size_t>(k)],
                      s.quant[static_cast<std::size_t>(p.transpose ? u * 8 + v : k)]);
        }
        const int scaleX = out.maxH / o.h, scaleY = out.maxV / o.v;
        for (int by = 0; by < o.heightInBlocks; ++by) {
            for (int bx = 0; bx < o.widthInBlocks; ++bx) {
                // A luma pixel inside the block, in the turned picture.
                int x = crop.x + (bx * 8 + 3) * scaleX, y = crop.y + (by * 8 + 3) * scaleY;
                if (p.flipX) x = turnedWidth - 1 - x;
                if (p.flipY) y = turnedHeight - 1 - y;
                if (p.transpose) std::swap(x, y);
                const int sx = x / (src.maxH / s.h) / 8, sy = y / (src.maxV / s.v) / 8;
                ASSERT_TRUE(sx >= 0 && sx < s.widthInBlocks && sy >= 0 && sy < s.heightInBlocks)
                    << "component " << c << " block " << bx << "," << by;
                const std::array<short, 64>& a = s.At(sx, sy);
                const std::array<short, 64>& b = o.At(bx, by);
                for (int k = 0; k < 64; ++k) {
                    const int u = k % 8, v = k / 8;
                    int expected = a[static_cast<std::size_t>(p.transpose ? u * 8 + v : k)];
                    if (p.flipX && (u & 1)) expected = -expected;
                    if (p.flipY && (v & 1)) expected = -expected;
                    if (b[static_cast<std::size_t>(k)] != expected) {
                        ADD_FAILURE() << "component " << c << " block " << bx << "," << by << " coefficient " << k
                                      << ": " << b[static_cast<std::size_t>(k)] << " != " << expected;
                        return;
                    }
                }
            }
        }
    }
}

const char* SampName(int s)
{
    switch (s) {
    case TJSAMP_444: return "444";
    case TJSAMP_422: return "422";
    case TJSAMP_420: return "420";
    case TJSAMP_GRAY: return "gray";
    case TJSAMP_440: return "440";
    default: return "411";
    }
}

constexpr JpegTurn kTurns[] = {JpegTurn::None,       JpegTurn::FlipH, JpegTurn::FlipV,  JpegTurn::Transpose,
                               JpegTurn::Transverse, JpegTurn::Rot90, JpegTurn::Rot180, JpegTurn::Rot270};
constexpr const char* kTurnNames[] = {"none", "fliph", "flipv", "transpose", "transverse", "rot90", "rot180", "rot270"};

struct SizeCase {
    int width, height, subsamp;
};

class EveryTurn : public ::testing::TestWithParam<std::tuple<SizeCase, int>> {};

// Whole pictures, whole blocks or not: with Trim every turn is done, and the partial blocks a
// flip would bring to the left or top are gone; with Refuse only the turns that keep them at the
// right and bottom are done.
TEST_P(EveryTurn, BlocksMoveExactly)
{
    const auto [size, turnIndex] = GetParam();
    const JpegTurn turn = kTurns[turnIndex];
    const Bytes jpeg = MakeJpeg(size.width, size.height, size.subsamp);
    ASSERT_FALSE(jpeg.empty());
    const Coefficients src = ReadCoefficients(jpeg);
    const int mcuW = tjMCUWidth[size.subsamp], mcuH = tjMCUHeight[size.subsamp];
    const Parts p = PartsOf(turn);
    // The stored picture's partial blocks, as they lie in the turned picture.
    const int partialLeft = p.flipX ? (p.transpose ? size.height % mcuH : size.width % mcuW) : 0;
    const int partialTop = p.flipY ? (p.transpose ? size.width % mcuW : size.height % mcuH) : 0;
    const int turnedWidth = p.transpose ? size.height : size.width,
              turnedHeight = p.transpose ? size.width : size.height;

    JpegEdit edit(size.width, size.height);
    edit.Turn(turn);
    Bytes out;
    const JpegTransformResult r = TransformJpeg(jpeg, edit, JpegPartialBlocks::Trim, {}, MetadataPolicy::Keep, out);
    ASSERT_TRUE(r.done) << r.reason;
    EXPECT_EQ(r.crop, (JpegRect{partialLeft, partialTop, turnedWidth - partialLeft, turnedHeight - partialTop}));
    EXPECT_EQ(r.trimmed, partialLeft + partialTop > 0);
    ExpectBlocksMoved(src, ReadCoefficients(out), turn, r.crop);

    Bytes refused;
    const JpegTransformResult rr =
        TransformJpeg(jpeg, edit, JpegPartialBlocks::Refuse, {}, MetadataPolicy::Keep, refused);
    EXPECT_EQ(rr.done, partialLeft + partialTop == 0) << rr.reason;
    if (!rr.done) {
        EXPECT_TRUE(refused.empty());
        EXPECT_FALSE(rr.reason.empty());
    } else {
        EXPECT_EQ(refused, out);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, EveryTurn,
    ::testing::Combine(::testing::Values(SizeCase{48, 32, TJSAMP_420}, SizeCase{37, 29, TJSAMP_420},
                                         SizeCase{40, 24, TJSAMP_444}, SizeCase{27, 21, TJSAMP_444},
                                         SizeCase{35, 26, TJSAMP_422}, SizeCase{29, 35, TJSAMP_440},
                                         SizeCase{30, 19, TJSAMP_GRAY}),
                       ::testing::Range(0, 8)),
    [](const auto& i) {
        const SizeCase s = std::get<0>(i.param);
        return std::string(SampName(s.subsamp)) + "_" + std::to_string(s.width) + "x" + std::to_string(s.height) + "_" +
               kTurnNames[std::get<1>(i.param)];
    });

struct CropCase {
    const char* name;
    int width, height, subsamp;
    JpegTurn turn;
    JpegRect crop;     // after the turn, as asked
    JpegRect expected; // what is kept
    bool moved;
};

class Crops : public ::testing::TestWithParam<CropCase> {};

TEST_P(Crops, CornerOnTheGridAndBlocksMoved)
{
    const CropCase& c = GetParam();
    const Bytes jpeg = MakeJpeg(c.width, c.height, c.subsamp);
    JpegEdit edit(c.width, c.height);
    edit.Turn(c.turn);
    ASSERT_TRUE(edit.Crop(c.crop));
    Bytes out;
    const JpegTransformResult r = TransformJpeg(jpeg, edit, JpegPartialBlocks::Refuse, {}, MetadataPolicy::Keep, out);
    ASSERT_TRUE(r.done) << r.reason;
    EXPECT_EQ(r.crop, c.expected);
    EXPECT_EQ(r.moved, c.moved);
    EXPECT_FALSE(r.trimmed);
    ExpectBlocksMoved(ReadCoefficients(jpeg), ReadCoefficients(out), c.turn, r.crop);
}

INSTANTIATE_TEST_SUITE_P(
    Lossless, Crops,
    ::testing::Values(
        CropCase{"on_grid_444", 40, 32, TJSAMP_444, JpegTurn::None, {8, 16, 20, 9}, {8, 16, 20, 9}, false},
        CropCase{"corner_moves_back_444", 40, 32, TJSAMP_444, JpegTurn::None, {13, 5, 20, 9}, {8, 0, 25, 14}, true},
        CropCase{
            "corner_moves_back_420", 64, 48, TJSAMP_420, JpegTurn::Rot180, {20, 17, 30, 20}, {16, 16, 34, 21}, true},
        // 4:2:2 turned: the corner sits on both the stored and the turned block grid (16 both ways).
        CropCase{"turned_422_square_grid", 48, 40, TJSAMP_422, JpegTurn::Rot270, {8, 8, 20, 20}, {0, 0, 28, 28}, true},
        // The partial blocks a mirror brings to the left (37 % 16 = 5 columns) are cut away by the
        // crop itself, so nothing needs trimming; the grid starts at 5.
        CropCase{
            "mirror_partial_cropped_away", 37, 32, TJSAMP_420, JpegTurn::FlipH, {5, 0, 32, 32}, {5, 0, 32, 32}, false},
        CropCase{
            "mirror_partial_grid_offset", 37, 32, TJSAMP_420, JpegTurn::FlipH, {25, 3, 12, 20}, {21, 0, 16, 23}, true},
        CropCase{"rot90_partial_bottom_to_left",
                 32,
                 29,
                 TJSAMP_444,
                 JpegTurn::Rot90,
                 {10, 2, 10, 30},
                 {5, 0, 15, 32},
                 true}),
    [](const auto& i) { return std::string(i.param.name); });

// A crop that holds the partial blocks a flip brings to the left: trimmed or refused.
TEST(JpegLossless, CropHoldingPartialBlocksTrimsOrRefuses)
{
    const Bytes jpeg = MakeJpeg(37, 32, TJSAMP_420);
    JpegEdit edit(37, 32);
    edit.Turn(JpegTurn::FlipH);
    ASSERT_TRUE(edit.Crop({2, 0, 20, 10}));
    Bytes out;
    EXPECT_FALSE(TransformJpeg(jpeg, edit, JpegPartialBlocks::Refuse, {}, MetadataPolicy::Keep, out).done);
    EXPECT_TRUE(out.empty());
    const JpegTransformResult r = TransformJpeg(jpeg, edit, JpegPartialBlocks::Trim, {}, MetadataPolicy::Keep, out);
    ASSERT_TRUE(r.done) << r.reason;
    EXPECT_TRUE(r.trimmed);
    EXPECT_EQ(r.crop, (JpegRect{5, 0, 17, 10}));
    ExpectBlocksMoved(ReadCoefficients(jpeg), ReadCoefficients(out), JpegTurn::FlipH, r.crop);
    // Inside the strip only: nothing left.
    JpegEdit inStrip(37, 32);
    inStrip.Turn(JpegTurn::FlipH);
    ASSERT_TRUE(inStrip.Crop({0, 0, 4, 10}));
    EXPECT_FALSE(TransformJpeg(jpeg, inStrip, JpegPartialBlocks::Trim, {}, MetadataPolicy::Keep, out).done);
}

// Turns and crops in any order come down to one turn and one rectangle.
TEST(JpegLossless, EditsCompose)
{
    JpegEdit e(40, 30);
    e.Turn(JpegTurn::Rot90);
    EXPECT_EQ(e.Kept(), (JpegRect{0, 0, 30, 40}));
    ASSERT_TRUE(e.Crop({2, 3, 10, 5}));
    e.Turn(JpegTurn::FlipH); // a right turn then a mirror is the transpose
    EXPECT_EQ(e.WholeTurn(), JpegTurn::Transpose);
    EXPECT_EQ(e.Kept(), (JpegRect{18, 3, 10, 5}));
    EXPECT_EQ(e.Width(), 10);
    EXPECT_FALSE(e.Crop({5, 0, 6, 5})) << "outside the picture as it is now";
    EXPECT_FALSE(e.Crop({0, 0, 0, 5}));

    for (JpegTurn t : kTurns) {
        JpegEdit four(16, 8);
        for (int i = 0; i < 4; ++i) four.Turn(JpegTurn::Rot90);
        four.Turn(t);
        four.Turn(t);
        const bool involution = t != JpegTurn::Rot90 && t != JpegTurn::Rot270;
        EXPECT_EQ(four.IsIdentity(), involution) << static_cast<int>(t);
    }
    // Each EXIF orientation and the turn standing it upright, mode by mode of ImgKitRotation.
    EXPECT_EQ(TurnOfOrientation(6), TurnOfRotationMode(2));
    EXPECT_EQ(TurnOfOrientation(8), TurnOfRotationMode(1));
    EXPECT_EQ(TurnOfOrientation(3), TurnOfRotationMode(0));
    EXPECT_EQ(TurnOfOrientation(1), JpegTurn::None);
    EXPECT_EQ(TurnOfOrientation(9), JpegTurn::None);
}

// The decoded result matches the ordinary decode, turn and cut of the same file: the turns and
// crops of the edit mean what the kit's own commands mean.
TEST(JpegLossless, MatchesTheKitsOwnTurnAndCut)
{
    const Bytes jpeg = MakeJpeg(48, 40, TJSAMP_444);
    const int modes[] = {2, 4, 1, 3, 0};
    JpegEdit edit(48, 40);
    ImageBlock expected = ImgKitMemoryLoad(jpeg.data(), jpeg.size(), "", "");
    ASSERT_TRUE(expected);
    for (int mode : modes) {
        edit.Turn(TurnOfRotationMode(mode));
        expected = ImgKitRotation(std::move(expected), "", "", mode);
        if (mode == 4) {
            // On the grid however the later turns place it.
            ASSERT_TRUE(edit.Crop({8, 16, 24, 16}));
            expected = ImgKitRectCut(std::move(expected), "", "", 8, 16, 31, 31);
        }
    }
    Bytes out;
    const JpegTransformResult r = TransformJpeg(jpeg, edit, JpegPartialBlocks::Refuse, {}, MetadataPolicy::Keep, out);
    ASSERT_TRUE(r.done) << r.reason;
    const ImageBlock got = ImgKitMemoryLoad(out.data(), out.size(), "", "");
    ASSERT_TRUE(got);
    ASSERT_EQ(got.Width(), expected.Width());
    ASSERT_EQ(got.Height(), expected.Height());
    EXPECT_GT(Psnr(expected, got), 40.0);
}

Bytes TaggedJpeg(int width, int height, int orientation, const TempDir& dir)
{
    const std::filesystem::path file = dir / "tagged.jpg";
    const Bytes jpeg = MakeJpeg(width, height, TJSAMP_420);
    WriteBytes(file, std::string(jpeg.begin(), jpeg.end()));
    auto image = Exiv2::ImageFactory::open(file.string());
    Exiv2::ExifData exif;
    exif["Exif.Image.Orientation"] = std::uint16_t(orientation);
    exif["Exif.Image.Make"] = std::string("Canon");
    exif["Exif.Photo.PixelXDimension"] = std::uint32_t(width);
    exif["Exif.Photo.PixelYDimension"] = std::uint32_t(height);
    const std::string thumb(jpeg.begin(), jpeg.end());
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.data()),
                                            static_cast<long>(thumb.size()));
    image->setExifData(exif);
    Exiv2::XmpData xmp;
    xmp["Xmp.dc.title"] = std::string("lang=\"x-default\" Spring");
    image->setXmpData(xmp);
    image->writeMetadata();
    const std::string bytes = ReadBytes(file);
    return Bytes(bytes.begin(), bytes.end());
}

// Upright by the EXIF orientation, in place: the blocks turned, the tag 1, the sizes the new
// ones, the old thumbnail gone, the rest of the metadata kept.
TEST(JpegLossless, UprightSetsOrientationAndSizes)
{
    TempDir dir;
    const Bytes before = TaggedJpeg(48, 32, 6, dir);
    const JpegTransformResult r = UprightJpegFile(dir / "tagged.jpg", JpegPartialBlocks::Refuse);
    ASSERT_TRUE(r.done) << r.reason;
    EXPECT_EQ(r.width, 32);
    EXPECT_EQ(r.height, 48);
    const std::string afterText = ReadBytes(dir / "tagged.jpg");
    const Bytes after(afterText.begin(), afterText.end());
    ExpectBlocksMoved(ReadCoefficients(before), ReadCoefficients(after), JpegTurn::Rot90, {0, 0, 32, 48});

    auto image = Exiv2::ImageFactory::open((dir / "tagged.jpg").string());
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"))->toLong(), 1);
    EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"))->toLong(), 32);
    EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"))->toLong(), 48);
    EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Image.Make"))->toString(), "Canon");
    EXPECT_EQ(Exiv2::ExifThumbC(exif).copy().size_, 0) << "the old thumbnail is gone";
    EXPECT_NE(image->xmpData().findKey(Exiv2::XmpKey("Xmp.dc.title")), image->xmpData().end());

    // Upright already: the file is left alone.
    const JpegTransformResult again = UprightJpegFile(dir / "tagged.jpg", JpegPartialBlocks::Refuse);
    EXPECT_TRUE(again.done);
    EXPECT_EQ(ReadBytes(dir / "tagged.jpg"), afterText);
}

// A partial block row that an upright turn would bring to the left: refused (the file is not
// touched) unless trimming is allowed.
TEST(JpegLossless, UprightFallsBackOnPartialBlocks)
{
    TempDir dir;
    const Bytes before = TaggedJpeg(48, 30, 6, dir);
    const JpegTransformResult r = UprightJpegFile(dir / "tagged.jpg", JpegPartialBlocks::Refuse);
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.writeFailed);
    const std::string same = ReadBytes(dir / "tagged.jpg");
    EXPECT_EQ(Bytes(same.begin(), same.end()), before);
    const JpegTransformResult trimmed = UprightJpegFile(dir / "tagged.jpg", JpegPartialBlocks::Trim);
    ASSERT_TRUE(trimmed.done) << trimmed.reason;
    EXPECT_TRUE(trimmed.trimmed);
    EXPECT_EQ(trimmed.width, 16); // 30 rows: one whole 16-row block row stays
    EXPECT_EQ(trimmed.height, 48);
}

// A progressive file stays progressive, its blocks moved as any other's.
TEST(JpegLossless, ProgressiveStaysProgressive)
{
    const Bytes jpeg = MakeJpeg(48, 32, TJSAMP_420, 3, TJFLAG_PROGRESSIVE);
    JpegEdit edit(48, 32);
    edit.Turn(JpegTurn::Rot270);
    Bytes out;
    const JpegTransformResult r = TransformJpeg(jpeg, edit, JpegPartialBlocks::Refuse, {}, MetadataPolicy::Keep, out);
    ASSERT_TRUE(r.done) << r.reason;
    ExpectBlocksMoved(ReadCoefficients(jpeg), ReadCoefficients(out), JpegTurn::Rot270, r.crop);
    jpeg_decompress_struct d{};
    jpeg_error_mgr e{};
    d.err = jpeg_std_error(&e);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, out.data(), static_cast<unsigned long>(out.size()));
    jpeg_read_header(&d, TRUE);
    EXPECT_TRUE(d.progressive_mode);
    jpeg_destroy_decompress(&d);
}

TEST(JpegLossless, NotAJpegOrWrongSize)
{
    Bytes out;
    const Bytes png = {0x89, 'P', 'N', 'G', 0, 0, 0, 0};
    EXPECT_FALSE(TransformJpeg(png, JpegEdit(4, 4), JpegPartialBlocks::Trim, {}, MetadataPolicy::Keep, out).done);
    const Bytes jpeg = MakeJpeg(16, 16, TJSAMP_444);
    EXPECT_FALSE(TransformJpeg(jpeg, JpegEdit(16, 17), JpegPartialBlocks::Trim, {}, MetadataPolicy::Keep, out).done);
    Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
    const JpegTransformResult r =
        TransformJpeg(cut, JpegEdit(16, 16), JpegPartialBlocks::Trim, {}, MetadataPolicy::Keep, out);
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.reason.empty());
    EXPECT_TRUE(out.empty());
}

} // namespace
