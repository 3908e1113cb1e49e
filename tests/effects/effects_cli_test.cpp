// kumirona-cli apply with the effect operations, per family: pixels worked out by hand on small
// pictures the test writes, the seeded kinds repeatable, the depth rules, the key ranges and the
// outer frame's key and size checks.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagekit/imgkit.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

using Result = CliResult;

class EffectsCli : public ::testing::Test {
protected:
    // Runs kumirona-cli apply in.bmp out.bmp chain... on picture.
    Result Apply(const ImageBlock& picture, const std::vector<std::string>& chain)
    {
        const fs::path in = dir_ / "in.bmp", out = dir_ / "out.bmp";
        EXPECT_TRUE(ImgKitBmpFileSave(in, picture, "", "", 0));
        fs::remove(out);
        std::vector<std::string> args = {"apply", in.string(), out.string()};
        args.insert(args.end(), chain.begin(), chain.end());
        const Result r = RunCli(KUMIRONA_CLI, dir_ / "settings", args, dir_.path());
        output_ = r.status == 0 ? ImgKitFileLoad(out, "", "") : ImageBlock();
        return r;
    }
    // The picture of the last successful run.
    const ImageBlock& Out() const { return output_; }
    // Colour of column x in stored row r (0 = bottom) of the last output.
    Rgb At(int x, int r) const { return PixelAt(output_, x, output_.Height() - 1 - r); }
    ImageBlock TakeOut() { return std::move(output_); }

private:
    TempDir dir_;
    ImageBlock output_;
};

ImageBlock Busy(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) {
        const std::uint32_t v = NoiseValue(x, y);
        return Rgb{static_cast<int>(v & 255), static_cast<int>((v >> 8) & 255), static_cast<int>((v >> 16) & 255)};
    });
}

} // namespace

TEST_F(EffectsCli, Lighting)
{
    // 10 x 10 grey 200, spotlight at the bottom-left corner, area 100: R = 50, d = 25 takes 64.
    ASSERT_EQ(Apply(MakeDib24(10, 10, Gray(200)), {"lighting:x=0,y=0,area=100"}).status, 0);
    EXPECT_EQ(At(3, 4), Gray(136));
    EXPECT_EQ(At(0, 0), Gray(200));
    // Wrap-around at the centre, area 10: R = 5, d = 9 gives (13 * 510 / 10) / 10 = 66.
    ASSERT_EQ(Apply(MakeDib24(10, 10, Gray(100)), {"lighting:kind=1,area=10"}).status, 0);
    EXPECT_EQ(At(8, 5), Gray(166));
    // A palette picture is made full colour first.
    ASSERT_EQ(Apply(MakeDib8Gray(10, 10, [](int, int) { return 200; }), {"lighting:x=0,y=0,area=100"}).status, 0);
    EXPECT_EQ(Out().BitCount(), 24);
    EXPECT_EQ(At(3, 4), Gray(136));
}

TEST_F(EffectsCli, Frames)
{
    const ImageBlock grey = MakeDib24(100, 20, Gray(200));
    // Fade-out, red (RRGGBB), band 5: two pixels in, k = 40.
    ASSERT_EQ(Apply(grey, {"fade-frame:colour=FF0000,border=5"}).status, 0);
    EXPECT_EQ(At(2, 10), (Rgb{233, 80, 80}));
    // Translucent, blue with a leading #, band 2, transparency 3.
    ASSERT_EQ(Apply(grey, {"translucent-frame:colour=#0000ff,border=4,transparency=3"}).status, 0);
    EXPECT_EQ(At(0, 10), (Rgb{60, 60, 238}));
    EXPECT_EQ(At(3, 10), Gray(200));
    // Wave, wavelength slider 0 (L = 1): at (3, 3) only the green and red bytes reach the band.
    ASSERT_EQ(Apply(MakeDib24(100, 40, Gray(100)), {"wave-frame:colour=804020,border=4,wavelength=0"}).status, 0);
    EXPECT_EQ(At(3, 3), (Rgb{128, 64, 100}));
    // 3-D frame on 20 x 10, width 2, strength 0: light 105 top left, dark 215 bottom right, the
    // right band one pixel wider.
    ASSERT_EQ(Apply(MakeDib24(20, 10, Gray(50)), {"frame-3d:border=2,strength=0"}).status, 0);
    EXPECT_EQ(At(0, 9), Gray(105));
    EXPECT_EQ(At(19, 0), Gray(215));
    EXPECT_EQ(At(16, 5), Gray(215));
    EXPECT_EQ(At(15, 5), Gray(50));
    // Ellipse on a square, border 11 (b = 89 * 5 * 0.01 = 4.45), solid green outside.
    ASSERT_EQ(Apply(MakeDib24(10, 10, Gray(100)), {"ellipse-frame:colour=00FF00,border=11,transparency=0"}).status, 0);
    EXPECT_EQ(At(5, 5), Gray(100));
    EXPECT_EQ(At(0, 0), (Rgb{0, 255, 0}));
    // The defaults are the window's design values: black, border 6, transparency 5.
    ASSERT_EQ(Apply(grey, {"translucent-frame"}).status, 0);
    EXPECT_EQ(At(0, 10), Gray(100));
}

TEST_F(EffectsCli, FramesBelowSixteenBitsAreRefused)
{
    const Result r = Apply(MakeDib8Gray(20, 10, [](int x, int) { return x; }), {"frame-3d"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("frame-3d"), std::string::npos) << r.err;
}

TEST_F(EffectsCli, Spots)
{
    ASSERT_EQ(Apply(MakeDib24(16, 16, Gray(100)), {"white-spot:diameter=5,strength=1"}).status, 0);
    EXPECT_EQ(At(14, 8), Gray(105)); // ring: 11 * 20 / 39
    EXPECT_EQ(At(0, 0), Gray(120));
    ASSERT_EQ(Apply(MakeDib24(16, 16, Gray(255)), {"soft-spot:diameter=5,strength=1"}).status, 0);
    EXPECT_EQ(At(8, 8), Gray(255));
    EXPECT_EQ(At(0, 0), Gray(254));
}

// The picture is large enough to be spread over threads.
TEST_F(EffectsCli, SeededKindsRepeat)
{
    const ImageBlock picture = Busy(640, 480);
    for (const std::string op : {"dust-spot:strength=5,seed=", "add-noise:kind=0,seed=", "texture:pattern=5,seed="}) {
        ASSERT_EQ(Apply(picture, {op + "42"}).status, 0) << op;
        const ImageBlock one = TakeOut();
        ASSERT_EQ(Apply(picture, {op + "42"}).status, 0) << op;
        EXPECT_TRUE(SameBytes(one, Out())) << op;
        ASSERT_EQ(Apply(picture, {op + "43"}).status, 0) << op;
        EXPECT_FALSE(SameBytes(one, Out())) << op;
    }
}

TEST_F(EffectsCli, NoiseAndTexture)
{
    ASSERT_EQ(Apply(MakeDib24(40, 30, Gray(128)), {"add-noise:kind=2,strength=2,seed=9"}).status, 0);
    for (int r = 0; r < 30; ++r)
        for (int x = 0; x < 40; ++x) {
            const Rgb c = At(x, r);
            ASSERT_TRUE(c == Gray(128) || c == Gray(138)) << x << "," << r; // + 10c for c < 2
        }
    // Horizontal stripes: + on rows r mod 4 = 0, - on r mod 4 = 2, strength 2 x 5.
    ASSERT_EQ(Apply(MakeDib24(4, 5, Gray(100)), {"texture:pattern=2,strength=2"}).status, 0);
    EXPECT_EQ(At(0, 4), Gray(110));
    EXPECT_EQ(At(0, 2), Gray(90));
    EXPECT_EQ(At(0, 1), Gray(100));
}

TEST_F(EffectsCli, OuterFrame)
{
    const ImageBlock picture = MakeDib24(100, 100, [](int x, int y) { return Rgb{x, y, 7}; });
    ASSERT_EQ(Apply(picture, {"outer-frame:top=10,right=30"}).status, 0);
    ASSERT_EQ(Out().Width(), 130);
    ASSERT_EQ(Out().Height(), 110);
    EXPECT_EQ(PixelAt(Out(), 0, 10), (Rgb{0, 0, 7}));
    EXPECT_EQ(PixelAt(Out(), 120, 50), Gray(255)); // white by default
    ASSERT_EQ(Apply(picture, {"outer-frame:colour=123456,width=2"}).status, 0);
    EXPECT_EQ(Out().Width(), 104);
    EXPECT_EQ(PixelAt(Out(), 0, 0), (Rgb{0x12, 0x34, 0x56}));
    EXPECT_EQ(PixelAt(Out(), 2, 2), (Rgb{0, 0, 7}));

    const Result both = Apply(picture, {"outer-frame:width=2,top=3"});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("not both"), std::string::npos) << both.err;
    const Result empty = Apply(picture, {"outer-frame:width=-50"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("0 x 0"), std::string::npos) << empty.err;
}

TEST_F(EffectsCli, KeysAreCheckedAgainstTheRanges)
{
    for (const char* op : {"wave-frame:wavelength=11", "lighting:area=9", "dust-spot:diameter=8", "texture:pattern=6",
                           "frame-3d:border=0", "fade-frame:colour=12345"}) {
        const Result r = Apply(MakeDib24(4, 4), {op});
        EXPECT_EQ(r.status, 2) << op << ": " << r.err;
    }
}
