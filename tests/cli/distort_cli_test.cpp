// kumirona-cli apply with the distortion and painting operations: the pixels the same as the
// kit's functions give, the keys and their ranges, and the per-style rule; the straightening crop
// of rotate-angle.

#include <gtest/gtest.h>

#include <string>

#include "effects/distort.h"
#include "effects/painting.h"
#include "effects/rotate_crop.h"
#include "imagekit/imgkit.h"
#include "tests/support/apply_cli_fixture.h"

namespace {

// Checks the tool's distortion and painting operations against direct calls of the functions
// behind them. SetUp saves picture_ as the input file, Apply runs one operation on it and gives
// the exit status, and Result loads what was written for comparison with the same function applied
// to picture_. The match is pixel for pixel, so a key that is dropped, misread or given another
// default shows up as a difference.
class DistortCli : public ApplyCliFixture {
protected:
    void SetUp() override
    {
        // Red follows x alone and green y alone, so swapped axes change the pixels. Red wraps at
        // column 24, where 24 * 11 = 264 becomes 8.
        picture_ = MakeDib24(48, 32, [](int x, int y) { return Rgb{(x * 11) % 256, (y * 7) % 256, (x * y) % 256}; });
        ASSERT_TRUE(ImgKitBmpFileSave(In(), picture_, "", ""));
    }
    ImageBlock Result() const { return ImgKitFileLoad(Out(), "", ""); }
};

} // namespace

TEST_F(DistortCli, MappingsMatchTheKit)
{
    ASSERT_EQ(Apply("ripple:background=#102030,strength=13,frequency=11,x=20,y=70"), 0);
    // The key is written red first, but the function takes red in the lowest byte: #102030 becomes
    // 0x302010.
    EXPECT_TRUE(SamePixels(Result(), RippleMap(picture_, 0x302010, 13, 11, 20, 70)));
    ASSERT_EQ(Apply("swirl:background=FF0000,amount=40,direction=1,x=0,y=0"), 0);
    EXPECT_TRUE(SamePixels(Result(), SwirlMap(picture_, 0x0000FF, 40, 1, 0, 0)));
    ASSERT_EQ(Apply("glass:depth=90,width=20,direction=2"), 0);
    // No background key was given, so this also pins its default to 0, black.
    EXPECT_TRUE(SamePixels(Result(), GlassMap(picture_, 0, 90, 20, 2)));
    ASSERT_EQ(Apply("rotate-angle:background=00FF00,angle=12.3"), 0);
    const ImageBlock turned = Result();
    EXPECT_TRUE(SamePixels(turned, RotateAngleMap(picture_, 0x00FF00, 12.3)));
    EXPECT_EQ(turned.Width(), RotateAngleSize(48, 32, 12.3).width);
    ASSERT_EQ(Apply("rotate-angle:angle=90"), 0);
    EXPECT_EQ(Result().Width(), 32);
}

TEST_F(DistortCli, RotateAngleAutocropCutsTheEmptyCorners)
{
    // A white picture turned on black: cut to the rectangle of white alone.
    const ImageBlock white = MakeDib24(48, 32, Rgb{255, 255, 255});
    ASSERT_TRUE(ImgKitBmpFileSave(In(), white, "", ""));
    for (const double angle : {7.5, -30.0, 170.0}) {
        ASSERT_EQ(Apply("rotate-angle:angle=" + std::to_string(angle) + ",autocrop=1"), 0) << angle;
        const ImageBlock cut = Result();
        const TurnedRect r = RotateAngleCropRect(48, 32, angle);
        // Fatal on a mismatch, because the corner checks below index the loaded picture by the
        // sizes in r.
        ASSERT_EQ(cut.Width(), r.width) << angle;
        ASSERT_EQ(cut.Height(), r.height) << angle;
        EXPECT_TRUE(SamePixels(cut, RotateAngleCropped(white, 0, angle))) << angle;
        // A crop that is too large takes in the black background at its corners first, so four
        // white corners show that it stays inside the turned picture.
        for (const auto& [x, y] : {std::pair{0, 0}, {r.width - 1, 0}, {0, r.height - 1}, {r.width - 1, r.height - 1}})
            EXPECT_EQ(PixelAt(cut, x, y), (Rgb{255, 255, 255})) << angle << " corner " << x << "," << y;
    }
    // autocrop=0 is the plain turn; an exact turn has nothing to cut.
    ASSERT_EQ(Apply("rotate-angle:angle=7.5,autocrop=0"), 0);
    EXPECT_EQ(Result().Width(), RotateAngleSize(48, 32, 7.5).width);
    ASSERT_EQ(Apply("rotate-angle:angle=90,autocrop=1"), 0);
    EXPECT_EQ(Result().Width(), 32);
    EXPECT_EQ(Result().Height(), 48);
    std::string err;
    EXPECT_EQ(Apply("rotate-angle:angle=5,autocrop=2", &err), 2);
    EXPECT_NE(err.find("autocrop"), std::string::npos) << err;
}

TEST_F(DistortCli, PaintStylesWithTheirDefaultsAndKeys)
{
    ASSERT_EQ(Apply("paint:style=1"), 0);
    EXPECT_TRUE(SamePixels(Result(), PaintPicture(picture_, 1, DefaultPaintSettings(1))));
    ASSERT_EQ(Apply("paint:style=7,palette=2,black=6,relief=10,pen=1"), 0);
    PaintSettings s = DefaultPaintSettings(7);
    s.palette = 2;
    s.black = 6;
    s.relief = 10;
    s.pen = 1;
    EXPECT_TRUE(SamePixels(Result(), PaintPicture(picture_, 7, s)));
    ASSERT_EQ(Apply("paint:style=9,edges=10"), 0);
    // Starting again from the defaults of style 9 drops the style 7 values set above, which would
    // otherwise leak into this comparison.
    s = DefaultPaintSettings(9);
    s.edges = 10;
    EXPECT_TRUE(SamePixels(Result(), PaintPicture(picture_, 9, s)));
}

TEST_F(DistortCli, WrongValuesAreRefused)
{
    std::string err;
    // Strength 16 is refused with status 2 and a message naming the key, while 13 passes in the
    // first test. Likewise style 9 and direction 2 are accepted above, and 10 and 3 are refused
    // here.
    EXPECT_EQ(Apply("ripple:strength=16", &err), 2);
    EXPECT_NE(err.find("strength"), std::string::npos) << err;
    EXPECT_EQ(Apply("paint:style=3,palette=15", &err), 2);
    EXPECT_NE(err.find("palette"), std::string::npos) << err;
    EXPECT_EQ(Apply("paint:style=10", &err), 2);
    EXPECT_EQ(Apply("glass:direction=3", &err), 2);
}
