// kumirona-cli template-decode and template-encode: a picture with alpha made into a template
// with its thumbnail and back out as a 32-bit BMP, and the exit status for wrong command lines,
// unreadable inputs and unwritable outputs.

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compose/template_file.h"
#include "imagekit/imgkit.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

class TemplateCli : public ::testing::Test {
protected:
    // The tool with its settings in the test's folder; the exit status, stderr kept in err.
    int Run(const std::vector<std::string>& args, std::string* err = nullptr)
    {
        const CliResult r = RunCli(KUMIRONA_CLI, dir_ / "s", args, dir_.path());
        if (err) *err = r.err;
        return r.status;
    }
    std::string At(const char* name) const { return (dir_ / name).string(); }

    // An RGBA PNG, rows from the top.
    void WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba)
    {
        png_image png;
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(width);
        png.height = static_cast<png_uint_32>(height);
        png.format = PNG_FORMAT_RGBA;
        ASSERT_TRUE(png_image_write_to_file(&png, file.c_str(), 0, rgba.data(), 0, nullptr));
    }

    TempDir dir_;
};

std::string Bgra(int b, int g, int r, int a)
{
    return std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), static_cast<char>(a)};
}

} // namespace

TEST_F(TemplateCli, PictureToTemplateAndBackKeepsEveryPixelAndAlpha)
{
    // 3 x 2, top row first: red opaque, green half, blue clear; a run of three white, for the
    // encoder's repeat records.
    WritePng(At("in.png"), 3, 2, {255, 0,   0,   255, 0,   255, 0,   128, 0,   0,   255, 0,
                                  255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255});
    ASSERT_EQ(Run({"template-encode", At("in.png"), At("mine.dfi")}), 0);
    ASSERT_EQ(Run({"template-decode", At("mine.dfi"), At("out.bmp")}), 0);
    const std::string bmp = ReadBytes(At("out.bmp"));
    ASSERT_EQ(bmp.size(), 54u + 24u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(bmp[28], 32); // bits per pixel
    EXPECT_EQ(bmp.substr(54), Bgra(255, 255, 255, 255) + Bgra(255, 255, 255, 255) + Bgra(255, 255, 255, 255) +
                                  Bgra(0, 0, 255, 255) + Bgra(0, 255, 0, 128) + Bgra(255, 0, 0, 0));
}

TEST_F(TemplateCli, EncodeWritesAThumbnailTheTemplateListShows)
{
    // 4 x 2 opaque red: fitted into 140 x 70 in the middle of 150 x 150 on the grey ground.
    std::vector<std::uint8_t> red;
    for (int i = 0; i < 8; ++i) red.insert(red.end(), {255, 0, 0, 255});
    WritePng(At("wide.png"), 4, 2, red);
    ASSERT_EQ(Run({"template-encode", At("wide.png"), At("wide.dfi")}), 0);
    const ImageBlock thumbnail = LoadTemplateThumbnail(At("wide.dfi"));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail.Width(), 150);
    EXPECT_EQ(thumbnail.Height(), 150);
    EXPECT_EQ(PixelAt(thumbnail, 75, 75), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(thumbnail, 75, 20), (Rgb{222, 226, 232})); // above the template
    EXPECT_EQ(PixelAt(thumbnail, 2, 75), (Rgb{222, 226, 232}));  // left of it
    EXPECT_EQ(ListTemplates(fs::path(At(""))), std::vector<fs::path>{At("wide.dfi")});
}

TEST_F(TemplateCli, WrongCommandLinesAndBadFiles)
{
    WritePng(At("ok.png"), 1, 1, {1, 2, 3, 4});
    WriteBytes(At("short.dfi"), "abc");
    WriteBytes(At("not.png"), "\x89PNG\r\n\x1a\nnonsense");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"template-decode", At("short.dfi")}, 2, "needs IN.dfi and OUT.bmp"},
        {{"template-encode", At("ok.png"), At("a.dfi"), At("b.dfi")}, 2, "needs IN.png and OUT.dfi"},
        {{"template-decode", At("short.dfi"), At("out.png")}, 2, "out.png"},
        {{"template-encode", At("ok.png"), At("out.bmp")}, 2, "out.bmp"},
        {{"template-encode", At("ok.png"), At("a.dfi"), "--quality", "80"}, 2, "--quality"},
        {{"template-decode", At("short.dfi"), At("out.bmp")}, 1, "short.dfi"},
        {{"template-decode", At("missing.dfi"), At("out.bmp")}, 1, "missing.dfi"},
        {{"template-encode", At("not.png"), At("a.dfi")}, 1, "not.png"},
        {{"template-encode", At("ok.png"), At("no/such/folder/a.dfi")}, 1, "a.dfi"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(Run(c.args, &err), c.status) << c.args[0] << " " << c.args[1];
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    EXPECT_FALSE(fs::exists(At("out.bmp")));
    EXPECT_FALSE(fs::exists(At("a.dfi")));
    EXPECT_FALSE(fs::exists(At("a.dft")));
}
