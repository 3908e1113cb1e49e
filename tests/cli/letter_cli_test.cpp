// kumirona-cli with the paste and text operations: combine over a picture the test writes, text
// written into a picture, the text command's picture, escapes in values, and the help.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagekit/imgkit.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

using Result = CliResult;

// Runs the tool's paste and text operations on small plain pictures, where the expected value of a
// pixel can be worked out by hand. Inputs are written as BMP into dir_, the tool writes its result
// beside them, and the kit loads that result for the pixel checks. Wrong command lines must end
// with status 2, while work that fails on a well-formed command ends with 1.
class LetterCli : public ::testing::Test {
protected:
    Result Run(const std::vector<std::string>& args)
    {
        return RunCli(KUMIRONA_CLI, dir_ / "settings", args, dir_.path());
    }
    fs::path Write(const char* name, const ImageBlock& picture)
    {
        const fs::path file = dir_ / name;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns a path.
        EXPECT_TRUE(ImgKitBmpFileSave(file, picture, "", "", 0));
        return file;
    }
    fs::path Path(const char* name) const { return dir_ / name; }

private:
    TempDir dir_;
};

TEST_F(LetterCli, CombineLaysThePastedPictureAtItsPlace)
{
    const fs::path base = Write("base.bmp", MakeDib24(4, 3, Gray(100)));
    const fs::path pasted = Write("paste.bmp", MakeDib24(2, 2, Gray(20)));
    const fs::path out = Path("out.bmp");
    // Placed at 3,2 the 2 x 2 picture spans columns 3..4 and rows 2..3, while the base ends at
    // column 3 and row 2. The overhang has to be cut off, not refused.
    const Result r = Run({"apply", base.string(), out.string(),
                          "combine:with=" + pasted.string() + ",method=0,transparency=50,x=3,y=2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const ImageBlock result = ImgKitFileLoad(out, "", "");
    EXPECT_EQ(PixelAt(result, 3, 2), Gray(60)); // (50 * 100 + 50 * 20) / 100, the only pixel covered
    // The neighbours to the left and above catch a paste that lands one pixel off.
    EXPECT_EQ(PixelAt(result, 2, 2), Gray(100));
    EXPECT_EQ(PixelAt(result, 3, 1), Gray(100));

    // With the key colour every pixel of a plain pasted picture is left out.
    ASSERT_EQ(
        Run({"apply", base.string(), out.string(), "combine:with=" + pasted.string() + ",transparency=0,key=1"}).status,
        0);
    // out.bmp still held the 60 from the first run, so equality with the plain base also shows
    // that the second run rewrote it.
    EXPECT_TRUE(SamePixels(ImgKitFileLoad(out, "", ""), MakeDib24(4, 3, Gray(100))));

    // The base is readable here, so the message has to name the pasted file that is missing.
    const Result missing = Run({"apply", base.string(), out.string(), "combine:with=" + Path("none.bmp").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.bmp"), std::string::npos);
}

TEST_F(LetterCli, InsertTextWritesIntoThePicture)
{
    const fs::path in = Write("in.bmp", MakeDib24(200, 150, Gray(90)));
    const fs::path out = Path("out.bmp");
    // "a,b=c" through the escapes; inverting makes every covered pixel 165.
    const Result r = Run({"apply", in.string(), out.string(), "insert-text:text=■a\\,b\\=c,mode=2,x=5,y=5"});
    ASSERT_EQ(r.status, 0) << r.err;
    const ImageBlock result = ImgKitFileLoad(out, "", "");
    int inverted = 0, other = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const Rgb p = PixelAt(result, x, y);
            if (p == Gray(165)) ++inverted;
            else if (p != Gray(90)) ++other;
            // The text starts at 5,5, so columns and rows 0..4 must stay untouched.
            if (x < 5 || y < 5) {
                EXPECT_EQ(p, Gray(90)) << x << "," << y;
            }
        }
    EXPECT_GT(inverted, 50);
    // No third value may occur: a covered pixel is fully inverted and not blended at the glyph
    // edges.
    EXPECT_EQ(other, 0);

    // Wholly off the picture: nothing changes.
    ASSERT_EQ(Run({"apply", in.string(), out.string(), "insert-text:text=文字,x=-5000"}).status, 0);
    EXPECT_TRUE(SamePixels(ImgKitFileLoad(out, "", ""), MakeDib24(200, 150, Gray(90))));
    EXPECT_EQ(Run({"apply", in.string(), out.string(), "insert-text:text=a\\b"}).status, 2); // a bad escape
}

TEST_F(LetterCli, TextCommandMakesTheGeneratorsPicture)
{
    const fs::path out = Path("text.bmp");
    // Antialiasing is off so that letter pixels are exactly FF0000 and can be searched for by
    // equality.
    const Result r = Run({"text", out.string(), "--text", "文字", "--margin", "10", "--colour", "FF0000",
                          "--background", "00FF00", "--antialias", "0", "--bold"});
    ASSERT_EQ(r.status, 0) << r.err;
    const ImageBlock picture = ImgKitFileLoad(out, "", "");
    ASSERT_TRUE(picture);
    EXPECT_GT(picture.Width(), 40);
    // Twice the margin all round is background.
    for (int x = 0; x < picture.Width(); ++x) {
        // With a margin of 10 the border is 20 pixels: row 19 is the last of the top border and
        // row Height - 20 the first of the bottom one.
        EXPECT_EQ(PixelAt(picture, x, 19), (Rgb{0, 255, 0}));
        EXPECT_EQ(PixelAt(picture, x, picture.Height() - 20), (Rgb{0, 255, 0}));
    }
    bool red = false;
    // Both loop conditions test red, so the search ends at the first letter pixel and a later one
    // cannot overwrite the finding.
    for (int y = 20; y < picture.Height() - 20 && !red; ++y)
        for (int x = 20; x < picture.Width() - 20 && !red; ++x) red = PixelAt(picture, x, y) == Rgb{255, 0, 0};
    EXPECT_TRUE(red);

    // Refused as wrong command lines: no text, a size of zero, an unknown option and an unknown
    // file extension.
    EXPECT_EQ(Run({"text", out.string()}).status, 2);
    EXPECT_EQ(Run({"text", out.string(), "--text", "a", "--size", "0"}).status, 2);
    EXPECT_EQ(Run({"text", out.string(), "--text", "a", "--frobnicate", "1"}).status, 2);
    EXPECT_EQ(Run({"text", Path("t.xyz").string(), "--text", "a"}).status, 2);
    // The options are well formed here, but the picture they ask for is far too large, hence
    // status 1 and not 2.
    const Result huge = Run({"text", out.string(), "--text", std::string(30000, 'W'), "--size", "500"});
    EXPECT_EQ(huge.status, 1);
}

TEST_F(LetterCli, HelpNamesTheCommandsAndTheEscapes)
{
    const Result r = Run({"--help"});
    ASSERT_EQ(r.status, 0);
    for (const char* text : {"combine", "insert-text", "text OUT --text T", "backslash escapes"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

} // namespace
