// kumirona-cli batch --replace over result names that are symlinks planted in the output folder:
// each link is replaced by the new picture, the files the links point to stay as they were.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagekit/imgkit.h"
#include "tests/browser/browser_support.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

TEST(BatchReplaceLinks, PlantedLinksAreReplacedAndTheirTargetsKept)
{
    TempDir dir;
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "out");
    fs::create_directories(dir / "outside");
    std::vector<std::string> args = {"batch", "gamma"};
    for (const char* name : {"a.jpg", "b.jpg"}) {
        WriteJpegPicture(dir / "in" / name, 30, 20);
        args.push_back((dir / "in" / name).string());
    }
    WriteBytes(dir / "outside" / "precious", "keep");
    fs::create_symlink(dir / "outside" / "precious", dir / "out" / "a.jpg");
    fs::create_symlink(dir / "outside" / "nowhere", dir / "out" / "b.jpg"); // dangling
    for (const char* a : {"--out", "", "--replace", "--threads", "2"}) args.push_back(a);
    args[args.size() - 4] = (dir / "out").string();

    const CliResult r = RunCli(KUMIRONA_CLI, dir / "settings", args, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir / "outside" / "precious"), "keep");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "outside" / "nowhere")));
    for (const char* name : {"a.jpg", "b.jpg"}) {
        EXPECT_FALSE(fs::is_symlink(dir / "out" / name)) << name;
        ImgKitFileInfo info;
        EXPECT_TRUE(ImgKitFileType(dir / "out" / name, info)) << name;
    }
}

} // namespace
