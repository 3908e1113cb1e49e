// The image window's lossless save: taken while the picture is the opened JPEG turned and
// cropped by the recorded steps, and given up by any other change.

#include <gtest/gtest.h>

#include "services/lossless_save.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

struct Opened {
    ImageBlock picture;
    PhotoMetadata meta;
    LosslessJpegState state;
};

class LosslessSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ImageBlock picture = MakeDib24(64, 48, [](int x, int y) {
            const std::uint32_t n = NoiseValue(x, y);
            return Rgb{(x * 4 + int(n & 31)) & 255, (y * 5) & 255, int((n >> 16) & 255)};
        });
        ASSERT_TRUE(ImgKitJpegFileSave(file_, picture, "", "", 90));
    }

    Opened Open(const std::filesystem::path& file)
    {
        Opened o;
        o.picture = LoadPictureWithMetadata(file, o.meta, true, "", "");
        BeginLosslessJpeg(o.state, file, o.picture, true);
        return o;
    }

    void Turn(Opened& o, int code)
    {
        o.picture = ImgKitRotation(std::move(o.picture), "", "", code);
        RecordLosslessTurn(o.state, TurnOfRotationMode(code), o.picture);
    }

    LosslessSave Save(Opened& o, const std::filesystem::path& to)
    {
        return SaveLosslessJpeg(o.state, o.picture, o.meta, JpegPartialBlocks::Refuse, MetadataPolicy::Keep, to,
                                kit::LinkAtTarget::Follow);
    }

    TempDir dir_;
    std::filesystem::path file_ = dir_ / "photo.jpg";
};

TEST_F(LosslessSaveTest, TurnsSavedOnTheBlocksAndBackExactly)
{
    Opened o = Open(file_);
    ASSERT_FALSE(o.state.source.empty());
    Turn(o, 2);
    EXPECT_EQ(Save(o, dir_ / "turned.jpg"), LosslessSave::Saved);
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(dir_ / "turned.jpg", info));
    EXPECT_EQ(info.width, 48);
    // Saved again after the turn back: from the saved file's blocks, the very pixels of the original.
    Turn(o, 1);
    EXPECT_EQ(Save(o, dir_ / "back.jpg"), LosslessSave::Saved);
    EXPECT_TRUE(SamePixels(ImgKitFileLoad(file_, "", ""), ImgKitFileLoad(dir_ / "back.jpg", "", "")));
}

TEST_F(LosslessSaveTest, AnyOtherChangeGivesItUp)
{
    Opened o = Open(file_);
    Turn(o, 2);
    ASSERT_TRUE(ImgKitColorReverse(o.picture, "", ""));
    EXPECT_EQ(Save(o, dir_ / "a.jpg"), LosslessSave::NotTaken);
    ASSERT_TRUE(ImgKitColorReverse(o.picture, "", "")); // back as recorded
    EXPECT_EQ(Save(o, dir_ / "a.jpg"), LosslessSave::Saved);

    // A crop off the block grid would keep more than the window shows.
    Opened c = Open(file_);
    c.picture = ImgKitRectCut(std::move(c.picture), "", "", 5, 0, 40, 30);
    RecordLosslessCrop(c.state, {5, 0, 36, 31}, c.picture);
    EXPECT_EQ(Save(c, dir_ / "c.jpg"), LosslessSave::NotTaken);
    Opened g = Open(file_);
    g.picture = ImgKitRectCut(std::move(g.picture), "", "", 16, 16, 40, 30);
    RecordLosslessCrop(g.state, {16, 16, 25, 15}, g.picture);
    EXPECT_EQ(Save(g, dir_ / "g.jpg"), LosslessSave::Saved);

    // Not a JPEG: nothing kept.
    ASSERT_TRUE(ImgKitBmpFileSave(dir_ / "p.bmp", MakeDib24(8, 8), "", ""));
    Opened b = Open(dir_ / "p.bmp");
    EXPECT_TRUE(b.state.source.empty());
    EXPECT_EQ(Save(b, dir_ / "b.jpg"), LosslessSave::NotTaken);
}

// The crop window's grid follows the turns and crops made so far.
TEST_F(LosslessSaveTest, CropGridOfThePictureNow)
{
    JpegBlockGrid grid;
    Opened o = Open(file_); // 64 x 48, 4:2:0: 16-pixel blocks
    ASSERT_TRUE(LosslessCropGrid(o.state, grid));
    EXPECT_EQ(grid.originX, 0);
    EXPECT_EQ(grid.stepX, 16);
    o.picture = ImgKitRectCut(std::move(o.picture), "", "", 16, 0, 60, 40); // 45 x 41
    RecordLosslessCrop(o.state, {16, 0, 45, 41}, o.picture);
    Turn(o, 4); // mirrored: the 3 columns left of the cut's right edge's block come first
    ASSERT_TRUE(LosslessCropGrid(o.state, grid));
    EXPECT_EQ(grid.originX, 13);
    EXPECT_EQ(grid.originY, 0);
    LosslessJpegState none;
    EXPECT_FALSE(LosslessCropGrid(none, grid));
}

} // namespace
