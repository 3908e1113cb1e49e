// kumirona-cli on pictures only an import plug-in reads: the sample anymap plug-in through
// --plugins, the settings and the build tree's default folder, and a lying plug-in refused.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/settings_store.h"
#include "imagekit/imgkit.h"
#include "tests/plugins/liar.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSamplePlugins = KUMIRONA_SAMPLE_PLUGINS;
const fs::path kTestPlugins = KUMIRONA_TEST_PLUGINS;

// A 2 x 2 raw pixel map: red, green / blue, (16, 32, 48).
const std::string kPixmap = std::string("P6\n2 2\n255\n") + std::string("\xff\0\0\0\xff\0\0\0\xff\x10\x20\x30", 12);

// The folder is private here, so the tests name files in it through operator/, as in *this /
// "out.bmp". Pixmap writes the picture the plug-in reads, Run starts the tool, and ExpectPixmapIn
// checks the four pixels in what the tool wrote.
class CliPlugins : public ::testing::Test {
protected:
    fs::path operator/(const std::string& name) const { return dir_ / name; }
    fs::path SettingsDir() const { return dir_ / "settings"; }

    CliResult Run(const std::vector<std::string>& args)
    {
        return RunCli(KUMIRONA_CLI, SettingsDir(), args, dir_.path());
    }

    fs::path Pixmap()
    {
        const fs::path file = dir_ / "a.ppm";
        // The pixel data has zero bytes in it. That is why the second half of kPixmap is built
        // with its length, 12, as a bare literal would end at the first zero.
        WriteBytes(file, kPixmap);
        return file;
    }

    // A failed ASSERT in here leaves only this helper, and the calling test goes on. The colours
    // are compared exactly, so the file must be in a lossless format.
    void ExpectPixmapIn(const fs::path& file)
    {
        const ImageBlock out = ImgKitFileLoad(file, "", "");
        ASSERT_TRUE(out) << ImgKitLastError();
        EXPECT_EQ(out.BitCount(), 24);
        EXPECT_EQ(PixelAt(out, 0, 0), (Rgb{255, 0, 0}));
        EXPECT_EQ(PixelAt(out, 1, 0), (Rgb{0, 255, 0}));
        EXPECT_EQ(PixelAt(out, 0, 1), (Rgb{0, 0, 255}));
        EXPECT_EQ(PixelAt(out, 1, 1), (Rgb{16, 32, 48}));
    }

private:
    TempDir dir_;
};

TEST_F(CliPlugins, ConvertAndApplyReadAPictureOnlyAPluginReads)
{
    const fs::path in = Pixmap();
    CliResult r = Run({"--plugins", kSamplePlugins.string(), "convert", in.string(), (*this / "out.bmp").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectPixmapIn(*this / "out.bmp");

    // The option is written with "=" this time and as a separate word in the other runs, so both
    // spellings are covered.
    r = Run({"--plugins=" + kSamplePlugins.string(), "apply", in.string(), (*this / "neg.bmp").string(), "negative"});
    ASSERT_EQ(r.status, 0) << r.err;
    const ImageBlock negative = ImgKitFileLoad(*this / "neg.bmp", "", "");
    ASSERT_TRUE(negative);
    EXPECT_EQ(PixelAt(negative, 1, 1), (Rgb{255 - 16, 255 - 32, 255 - 48}));

    r = Run({"--plugins", kSamplePlugins.string(), "info", in.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, in.string() + ": plug-in ifpnm.spi 2x2 24-bit\n");
}

TEST_F(CliPlugins, FolderComesFromTheOptionThenTheSettingsThenTheBuildTree)
{
    const fs::path in = Pixmap();
    const fs::path empty = *this / "no plug-ins";
    fs::create_directory(empty);

    // Nothing given: the build tree's sample plug-in.
    EXPECT_EQ(Run({"convert", in.string(), (*this / "default.bmp").string()}).status, 0);
    ExpectPixmapIn(*this / "default.bmp");

    // This process and the tool now use the same settings folder, so what WriteSetting stores is
    // what the next Run reads.
    SetSettingsLocation(SettingsDir().string());
    WriteSetting("SusiePluginPath", empty.string());
    CliResult r = Run({"convert", in.string(), (*this / "none.bmp").string()});
    // A folder named in the settings is used even when it holds no plug-in. The build tree's
    // folder does not step in, and the picture stays unreadable.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("kumirona-cli: " + in.string() + ": "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(*this / "none.bmp"));

    r = Run({"--plugins", kSamplePlugins.string(), "convert", in.string(), (*this / "option.bmp").string()});
    EXPECT_EQ(r.status, 0) << r.err;

    // The default an older version stored as the install's folder of then: the install moved, so
    // today's default folder is used.
    WriteSetting("SusiePluginPath", "/where/it/was/lib/kumirona/plugins/");
    // Both settings have to name the same folder: the equal value is what marks the plug-in path
    // as a stored default and not as a user's choice.
    WriteSetting("SetupPath", "/where/it/was/lib/kumirona/plugins/");
    r = Run({"convert", in.string(), (*this / "moved.bmp").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    ExpectPixmapIn(*this / "moved.bmp");
    SetSettingsLocation("");

    EXPECT_EQ(Run({"--plugins", "", "info", in.string()}).status, 2);
}

TEST_F(CliPlugins, ALyingPluginIsRefusedWithOneLine)
{
    const fs::path plugins = *this / "liar";
    fs::create_directory(plugins);
    ::chmod(plugins.c_str(), 0700);
    // The lying plug-in gets a folder of its own, so no other plug-in can answer for the file.
    fs::copy_file(kTestPlugins / "liar.spi", plugins / "liar.spi");
    ::chmod((plugins / "liar.spi").c_str(), 0755);

    // The struct goes into the file just as it lies in memory. It must therefore stay plain data
    // without pointers, and the plug-in has to be built with the same liar.h.
    auto lieFile = [this](const std::string& name, const LiarAnswer& lie) {
        std::string bytes = "LIAR";
        bytes.append(reinterpret_cast<const char*>(&lie), sizeof lie);
        WriteBytes(*this / name, bytes);
        return *this / name;
    };
    LiarAnswer lie;
    lie.infoWidth = lie.biWidth = 64;
    lie.infoHeight = lie.biHeight = 64;
    lie.infoBytes = 40;
    // That is 6144 bytes, where 64 x 64 pixels of three bytes need 12288.
    lie.bitsBytes = 64 * 64 * 3 / 2; // half of what the header promises
    const fs::path shortFile = lieFile("short.lie", lie);
    CliResult r = Run({"--plugins", plugins.string(), "convert", shortFile.string(), (*this / "out.bmp").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("kumirona-cli: " + shortFile.string() + ": the plug-in"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    lie.infoHeight = -64; // info asks only for the announced size
    const fs::path negative = lieFile("negative.lie", lie);
    r = Run({"--plugins", plugins.string(), "info", negative.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // info writes no picture, so this looks back at the refused convert, which must not have left
    // a file.
    EXPECT_FALSE(fs::exists(*this / "out.bmp"));
}

} // namespace
