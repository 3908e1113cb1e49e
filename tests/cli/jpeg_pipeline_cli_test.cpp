// convert and apply from JPEG to JPEG through operations that treat each row alone take the
// overlapped pass; adding full-colour (a no-op on a colour photo that is not row-local) sends the
// same job the ordinary way, so the two files must be the same, and so must every failure.

#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // libexiv2 0.27's std::auto_ptr

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imagekit/imgkit.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

class CliJpegPipeline : public ::testing::Test {
protected:
    CliResult Run(const std::vector<std::string>& args)
    {
        // One modification date for both saves of a comparison, however long they take.
        return RunCli(KUMIRONA_CLI, dir_ / "settings", args, dir_.path(), {{"SOURCE_DATE_EPOCH=1704067200"}, {}});
    }

    // A photo with camera tags (orientation o) and a caption, tall enough for several bands.
    fs::path Photo(const std::string& name, int orientation)
    {
        const fs::path file = dir_ / name;
        const ImageBlock picture = MakeDib24(301, 700, [](int x, int y) {
            const std::uint32_t n = NoiseValue(x, y);
            return Rgb{(x + int(n & 15)) & 255, (y + int((n >> 8) & 15)) & 255, int((n >> 16) & 255)};
        });
        EXPECT_TRUE(ImgKitJpegFileSave(file, picture, "", "", 90));
        auto image = Exiv2::ImageFactory::open(file.string());
        image->readMetadata();
        Exiv2::ExifData exif;
        exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
        exif["Exif.Image.Make"] = std::string("Testcam");
        exif["Exif.GPSInfo.GPSLatitudeRef"] = std::string("N");
        image->setExifData(exif);
        Exiv2::IptcData iptc;
        iptc["Iptc.Application2.Caption"] = std::string("Harbour");
        image->setIptcData(iptc);
        image->writeMetadata();
        return file;
    }

    // Entries of the folder whose name holds this text (a temporary file's name holds its target's).
    int EntriesNamed(const std::string& text) const
    {
        int n = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(dir_.path()))
            n += e.path().filename().string().find(text) != std::string::npos;
        return n;
    }

    TempDir dir_;
};

TEST_F(CliJpegPipeline, SameFileAsTheOrdinaryPath)
{
    const fs::path in = Photo("in.jpg", 1);
    struct Case {
        std::vector<std::string> command; // then IN OUT and the operations
        std::vector<std::string> ops;
    };
    const std::vector<Case> cases = {
        {{"convert"}, {}},
        {{"apply"}, {"negative"}},
        {{"apply", "--strip-gps", "--quality", "75"}, {"contrast:amount=37", "gamma:value=77"}},
        {{"apply", "--optimize"}, {"levels:low=20,high=230,channel=1", "rgb:r=10,g=-20,b=50"}},
    };
    for (const Case& c : cases) {
        for (const std::string threads : {"1", "8"}) {
            std::vector<std::string> piped = {"--threads", threads}, plain = piped;
            piped.insert(piped.end(), c.command.begin(), c.command.end());
            plain.insert(plain.end(), c.command.begin(), c.command.end());
            if (plain[2] == "convert") plain[2] = "apply";
            piped.insert(piped.end(), {in.string(), (dir_ / "piped.jpg").string()});
            plain.insert(plain.end(), {in.string(), (dir_ / "plain.jpg").string()});
            piped.insert(piped.end(), c.ops.begin(), c.ops.end());
            plain.insert(plain.end(), c.ops.begin(), c.ops.end());
            plain.push_back("full-colour");
            SCOPED_TRACE(testing::Message()
                         << c.command.front() << " with " << c.ops.size() << " operations, threads " << threads);
            const CliResult a = Run(piped), b = Run(plain);
            ASSERT_EQ(a.status, 0) << a.err;
            ASSERT_EQ(b.status, 0) << b.err;
            EXPECT_EQ(a.err, b.err);
            EXPECT_TRUE(ReadBytes(dir_ / "piped.jpg") == ReadBytes(dir_ / "plain.jpg"));
        }
    }
}

// The orientation-6 photo is turned upright the ordinary way: the same file, 700 x 301.
TEST_F(CliJpegPipeline, TurnedPhotoTakesTheOrdinaryPath)
{
    const fs::path in = Photo("turned.jpg", 6);
    const CliResult a = Run({"apply", in.string(), (dir_ / "a.jpg").string(), "negative"});
    const CliResult b = Run({"apply", in.string(), (dir_ / "b.jpg").string(), "negative", "full-colour"});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_TRUE(ReadBytes(dir_ / "a.jpg") == ReadBytes(dir_ / "b.jpg"));
    const CliResult info = Run({"info", (dir_ / "a.jpg").string()});
    EXPECT_NE(info.out.find("JPEG 700x301 24-bit"), std::string::npos) << info.out;
}

// Cut short in the middle of its rows: the message and status of the ordinary path, and no file
// (nor a temporary one) left behind.
TEST_F(CliJpegPipeline, TruncatedPhotoFailsAsBefore)
{
    const fs::path whole = Photo("whole.jpg", 1);
    const std::string bytes = ReadBytes(whole);
    const fs::path in = dir_ / "cut.jpg";
    WriteBytes(in, bytes.substr(0, bytes.size() * 2 / 3));
    fs::remove(whole);
    for (const std::string threads : {"1", "8"}) {
        const CliResult a = Run({"--threads", threads, "apply", in.string(), (dir_ / "a.jpg").string(), "negative"});
        const CliResult b =
            Run({"--threads", threads, "apply", in.string(), (dir_ / "a.jpg").string(), "negative", "full-colour"});
        const CliResult c = Run({"--threads", threads, "convert", in.string(), (dir_ / "a.jpg").string()});
        EXPECT_EQ(a.status, 1);
        EXPECT_EQ(c.status, 1);
        EXPECT_EQ(a.status, b.status);
        EXPECT_EQ(a.err, b.err);
        EXPECT_EQ(c.err, b.err);
        EXPECT_NE(a.err.find("cut.jpg: bad JPEG data"), std::string::npos) << a.err;
        EXPECT_EQ(EntriesNamed("a.jpg"), 0);
    }
}

} // namespace
