// convert and apply --target-size: the file written is at most the size asked for, a target no
// quality reaches still writes the smallest file with a warning, wrong combinations are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imagekit/imgkit.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

// Checks --target-size by the size of the files written, for convert, apply and batch. A noisy PNG
// made by Photo is the common input, because a picture that compresses too well would fit at a
// high quality and prove nothing. Three outcomes are told apart: a silent success within the
// target, a success with a warning when even the lowest quality is too large, and a refusal with
// status 2.
class CliTargetSize : public ::testing::Test {
protected:
    CliResult Run(const std::vector<std::string>& args)
    {
        return RunCli(KUMIRONA_CLI, dir_ / "settings", args, dir_.path());
    }

    fs::path Photo()
    {
        const fs::path file = dir_ / "in.png";
        const ImageBlock picture = MakeDib24(200, 150, [](int x, int y) {
            const std::uint32_t n = NoiseValue(x, y);
            // Noise of 0..63 lies over the red and green gradients and a wider one over blue. The
            // masks wrap what passes a byte: x = 199 with noise 63 gives 262, which becomes 6.
            return Rgb{int((x + (n & 63)) & 255), int((y + ((n >> 8) & 63)) & 255), int((x * y + (n >> 16)) & 255)};
        });
        EXPECT_TRUE(ImgKitPngFileSave(file, picture, "", ""));
        return file;
    }

    TempDir dir_;
};

TEST_F(CliTargetSize, TheFileFitsTheTarget)
{
    const fs::path in = Photo();
    for (const char* name : {"out.jpg", "out.webp"}) {
        SCOPED_TRACE(name);
        const fs::path out = dir_ / name;
        const CliResult r = Run({"convert", in.string(), out.string(), "--target-size", "20"});
        ASSERT_EQ(r.status, 0) << r.err;
        // Silence matters as much as the status, since a missed target also ends with 0 and
        // differs by its warning.
        EXPECT_EQ(r.err, "");
        EXPECT_LE(fs::file_size(out), 20u * 1024);
        // A larger target gives a larger file: the quality rose with it.
        const fs::path big = dir_ / (std::string("big-") + name);
        // Going through apply here covers the second command with the same option.
        ASSERT_EQ(Run({"apply", in.string(), big.string(), "rotate:code=1", "--target-size", "40"}).status, 0);
        EXPECT_LE(fs::file_size(big), 40u * 1024);
        // If the file for 20 KB had already been at the highest quality, doubling the target would
        // not make it grow.
        EXPECT_GT(fs::file_size(big), fs::file_size(out));
    }
}

TEST_F(CliTargetSize, ATargetNoQualityReachesWarnsAndWritesTheLowest)
{
    const fs::path in = Photo();
    const fs::path out = dir_ / "out.jpg";
    const CliResult r = Run({"convert", in.string(), out.string(), "--target-size", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Rounds up to whole KB as the warning must: 1025 bytes give 2048 / 1024 = 2, and 2048 bytes
    // give 3071 / 1024, also 2.
    const std::size_t kb = (fs::file_size(out) + 1023) / 1024;
    // Makes sure the picture really misses 1 KB at the lowest quality; otherwise no warning would
    // be due.
    EXPECT_GT(fs::file_size(out), 1024u);
    EXPECT_EQ(r.err, "kumirona-cli: " + out.string() + ": even quality 30 gives " + std::to_string(kb) +
                         " KB, above the target\n");
    // The same file as quality 30 gives.
    const fs::path at30 = dir_ / "q30.jpg";
    ASSERT_EQ(Run({"convert", in.string(), at30.string(), "--quality", "30"}).status, 0);
    // Equal bytes show that the search ends at quality 30 and writes that result unchanged. This
    // relies on the encoder giving the same output for the same input.
    EXPECT_EQ(ReadBytes(out), ReadBytes(at30));
}

TEST_F(CliTargetSize, WrongCombinationsAreRefused)
{
    const fs::path in = Photo();
    // In order: a fixed quality beside the target, two formats that take no target, a zero and a
    // word that is no number. The output path must stay third, as the loop reads it from args[2].
    const std::vector<std::vector<std::string>> cases = {
        {"convert", in.string(), (dir_ / "a.jpg").string(), "--target-size", "20", "--quality", "80"},
        {"convert", in.string(), (dir_ / "a.png").string(), "--target-size", "20"},
        {"apply", in.string(), (dir_ / "a.jxl").string(), "rotate:code=1", "--target-size", "20"},
        {"convert", in.string(), (dir_ / "a.jpg").string(), "--target-size", "0"},
        {"convert", in.string(), (dir_ / "a.jpg").string(), "--target-size", "big"},
    };
    for (const auto& args : cases) {
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 2) << args[2] << " " << r.err;
        EXPECT_NE(r.err.find("--target-size"), std::string::npos) << r.err;
        // A refusal has to come before writing. Several cases share a.jpg, so a file left by one
        // would also fail those after it.
        EXPECT_FALSE(fs::exists(args[2]));
    }
}

TEST_F(CliTargetSize, BatchWritesJpegAndWebpResultsToTheSize)
{
    const fs::path in = Photo();
    for (const char* format : {"jpg", "webp"}) {
        SCOPED_TRACE(format);
        // A folder for each format, in which the result keeps the input's stem: in.png becomes
        // out-webp/in.webp.
        const fs::path out = dir_ / (std::string("out-") + format);
        const CliResult r =
            Run({"batch", "convert", in.string(), "--format", format, "--out", out.string(), "--target-size", "20"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const fs::path result = out / (std::string("in.") + format);
        ASSERT_TRUE(fs::exists(result));
        EXPECT_LE(fs::file_size(result), 20u * 1024);
        // The lower bound catches a search that settles for too low a quality; a tiny file would
        // satisfy the upper bound alone.
        EXPECT_GT(fs::file_size(result), 10u * 1024) << "a quality well below the highest that fits";
    }
    // A mode that keeps JPEG results, with a target no quality reaches: written, with the warning.
    const fs::path jpeg = dir_ / "in.jpg";
    ASSERT_EQ(Run({"convert", in.string(), jpeg.string()}).status, 0);
    const fs::path out = dir_ / "out-gamma";
    // No --format is given, so the JPEG input comes out as in.jpg again and the target applies to
    // it.
    const CliResult r = Run({"batch", "gamma", jpeg.string(), "--out", out.string(), "--target-size", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The text is checked up to the size, which is not worked out here.
    EXPECT_NE(r.err.find((out / "in.jpg").string() + ": even quality 30 gives "), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(out / "in.jpg"));

    for (const std::vector<std::string>& args : {std::vector<std::string>{"--format", "png", "--target-size", "20"},
                                                 std::vector<std::string>{"--target-size", "20", "--quality", "80"},
                                                 std::vector<std::string>{"--target-size", "-5"}}) {
        // The common words come first and the options under test are appended, so a refusal can be
        // traced to those options.
        std::vector<std::string> command{"batch", "convert", in.string(), "--out", (dir_ / "refused").string()};
        command.insert(command.end(), args.begin(), args.end());
        const CliResult refused = Run(command);
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_NE(refused.err.find("--target-size"), std::string::npos) << refused.err;
    }
}

} // namespace
