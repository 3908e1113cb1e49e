// The command line with damaged and costly files: a file cut short is refused unless
// --allow-damaged is given, which writes what could be read with a warning; the decode memory
// budget comes from DecodeMemoryLimit of the settings.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imagekit/imgkit.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

// Runs the command line tool on JPEGs made in a temporary folder, then checks its exit status, its
// stderr and the files it wrote. One test halves a JPEG and converts it without and with
// --allow-damaged; the other converts a progressive one under two memory limits. A limit has to be
// written before the run it should govern, since the tool finds it in the settings folder handed
// to that run.
class CliDamaged : public ::testing::Test {
protected:
    CliResult Run(const std::vector<std::string>& args)
    {
        return RunCli(KUMIRONA_CLI, dir_ / "settings", args, dir_.path());
    }

    void SetDecodeMemoryLimit(const std::string& megabytes)
    {
        fs::create_directories(dir_ / "settings/Ostrel");
        WriteBytes(dir_ / "settings/Ostrel/Pelvarin.ini", "[General]\nDecodeMemoryLimit=" + megabytes + "\n");
    }

    fs::path Jpeg(const char* name, const ImageBlock& picture, bool progressive)
    {
        // The encoding choice outlives the save, so it is put back for later saves in this
        // process. EXPECT_TRUE lets the restore run even when the save fails; ASSERT_TRUE would
        // not compile in a function that returns a value.
        const ImgKitJpegEncoding saved = ImgKitCurrentJpegEncoding();
        ImgKitSetJpegEncoding({false, progressive});
        EXPECT_TRUE(ImgKitJpegFileSave(dir_ / name, picture, "", "", 95));
        ImgKitSetJpegEncoding(saved);
        return dir_ / name;
    }

    TempDir dir_;
};

TEST_F(CliDamaged, CutShortJpegIsRefusedUnlessAllowedThenWrittenWithAWarning)
{
    const ImageBlock picture = MakeDib24(48, 64, [](int x, int y) {
        return Rgb{(x * 37 + y * 91) & 255, (x * x + y * 13) & 255, (x * y * 7) & 255};
    });
    const fs::path full = Jpeg("full.jpg", picture, false);
    const std::string bytes = ReadBytes(full);
    const fs::path cut = dir_ / "cut.jpg";
    WriteBytes(cut, bytes.substr(0, bytes.size() / 2));

    for (const char* out : {"refused.png", "refused.jpg"}) {
        const CliResult r = Run({"convert", cut.string(), (dir_ / out).string()});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("kumirona-cli: " + cut.string() + ": "), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir_ / out));
    }
    // PNG through the ordinary load, JPEG after the overlapped pass declines the file.
    for (const char* out : {"part.png", "part.jpg"}) {
        SCOPED_TRACE(out);
        const CliResult r = Run({"--allow-damaged", "convert", cut.string(), (dir_ / out).string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("kumirona-cli: " + cut.string() + ": warning: "), std::string::npos) << r.err;
        const ImageBlock part = ImgKitFileLoad(dir_ / out, "", "");
        ASSERT_TRUE(part) << ImgKitLastError();
        EXPECT_EQ(part.Width(), 48);
        EXPECT_EQ(part.Height(), 64);
        // Row 63 is the last, well past what half of the bytes can hold, so it shows the mid-grey
        // 128 of rows that were not decoded.
        const Rgb bottom = PixelAt(part, 20, 63);
        EXPECT_NEAR(bottom.r, 128, 2);
        EXPECT_NEAR(bottom.g, 128, 2);
        EXPECT_NEAR(bottom.b, 128, 2);
    }
    const CliResult whole = Run({"--allow-damaged", "convert", full.string(), (dir_ / "whole.png").string()});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.err, "");
}

TEST_F(CliDamaged, DecodeMemoryLimitOfTheSettingsDecides)
{
    // A progressive 2400 x 2400 picture needs about 33 MiB: its picture and as much in coefficients.
    const fs::path file = Jpeg("flat.jpg", MakeDib24(2400, 2400, Rgb{90, 120, 150}), true);
    // 24 MiB lies between the picture alone, 2400 x 2400 x 3 = 17,280,000 bytes or about 16.5 MiB,
    // and the full need, so the refusal shows that the coefficients count too.
    SetDecodeMemoryLimit("24");
    for (const char* out : {"tight.png", "tight.jpg"}) {
        const CliResult r = Run({"convert", file.string(), (dir_ / out).string()});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("out of memory"), std::string::npos) << r.err;
    }
    SetDecodeMemoryLimit("64");
    for (const char* out : {"raised.png", "raised.jpg"}) {
        const CliResult r = Run({"convert", file.string(), (dir_ / out).string()});
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

} // namespace
