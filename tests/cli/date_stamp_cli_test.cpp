// kumirona-cli apply date-stamp: the band where the window puts it, drawn on the offscreen
// platform; wrong keys refused before any file is read; the help lists it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagekit/imgkit.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

class DateStampCli : public ::testing::Test {
protected:
    // The tool with its settings in the test's folder, without a display; stderr kept in err.
    int Run(const std::vector<std::string>& args, std::string* err = nullptr)
    {
        const CliEnvironment noDisplay{{}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}};
        last_ = RunCli(KUMIRONA_CLI, dir_ / "s", args, dir_.path(), noDisplay);
        if (err) *err = last_.err;
        return last_.status;
    }
    std::vector<std::string> Apply(const std::string& op) const
    {
        return {"apply", (dir_ / "in.bmp").string(), (dir_ / "out.bmp").string(), op};
    }
    void SetUp() override { ASSERT_TRUE(ImgKitBmpFileSave(dir_ / "in.bmp", MakeDib24(1000, 800, Gray(90)), "", "")); }

    TempDir dir_;
    CliResult last_;
};

} // namespace

TEST_F(DateStampCli, PlusFiftyBandOnThousandByEightHundred)
{
    std::string err;
    ASSERT_EQ(Run(Apply("date-stamp:date=2007/12/31,comment=旅行,size=5,colour-index=2,band=1"), &err), 0) << err;
    const ImageBlock out = ImgKitFileLoad(dir_ / "out.bmp", "", "");
    ASSERT_TRUE(out);
    EXPECT_EQ(PixelAt(out, 0, 711), Gray(90));
    EXPECT_EQ(PixelAt(out, 0, 712), Gray(253));
    EXPECT_EQ(PixelAt(out, 0, 759), Gray(253));
    EXPECT_EQ(PixelAt(out, 0, 760), Gray(90));
    int red = 0;
    for (int y = 712; y < 760; ++y)
        for (int x = 500; x < 1000; ++x) red += PixelAt(out, x, y) == Rgb{255, 0, 0};
    EXPECT_GT(red, 100);

    // Translucent: the band half and half with the picture: (90 + 253) >> 1.
    ASSERT_EQ(Run(Apply("date-stamp:date=2007/12/31,size=5,band=1,translucent=1")), 0);
    EXPECT_EQ(PixelAt(ImgKitFileLoad(dir_ / "out.bmp", "", ""), 0, 712), Gray(171));
}

TEST_F(DateStampCli, WrongKeysAreRefusedAndTheHelpListsIt)
{
    for (const char* op : {"date-stamp:date=2007/13/01", "date-stamp:size=4", "date-stamp:colour-index=6",
                           "date-stamp:band=2", "date-stamp:date=31.12.2007"}) {
        std::string err;
        EXPECT_EQ(Run(Apply(op), &err), 2) << op;
        EXPECT_NE(err.find("kumirona-cli:"), std::string::npos) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.bmp"));
    ASSERT_EQ(Run({"--help"}), 0);
    const std::string help = last_.out;
    EXPECT_NE(help.find("date-stamp"), std::string::npos);
    EXPECT_NE(help.find("colour-index"), std::string::npos);
}
