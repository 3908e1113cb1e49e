// kumirona-cli thumbs and archive, run as a program on folders the tests make.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "browser/archive.h"
#include "tests/browser/browser_support.h"
#include "tests/support/cli_runner.h"

namespace {

namespace fs = std::filesystem;

// With zero set, the text ends in a zero byte, as the names in the archive do. The dates and times
// have a fixed length and go in without one.
void Append(std::vector<std::uint8_t>& bytes, const std::string& text, bool zero)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    if (zero) bytes.push_back(0);
}

// Lowest byte first, whatever the machine's own order: 1000 is written as E8 03 00 00.
void AppendU32(std::vector<std::uint8_t>& bytes, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Builds a private folder tree for each test, with the photos, a cache home and a temporary folder
// side by side, so that whatever the program leaves behind can be found.
class BrowserCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name into this array, so it cannot be a string literal.
        char pattern[] = "/tmp/browser-cli-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        photos_ = dir_ / "photos";
        fs::create_directories(photos_);
        fs::create_directories(dir_ / "home-cache");
        fs::create_directories(dir_ / "tmp");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program with its own settings, a cache home and a TMPDIR of the test's.
    CliResult Run(const std::vector<std::string>& args)
    {
        // Both variables point into the test's tree. That keeps the user's own cache out of the
        // run and lets the tests check that these folders are empty afterwards.
        const CliEnvironment env{{"XDG_CACHE_HOME=" + (dir_ / "home-cache").string(), "TMPDIR=" + (dir_ / "tmp").string()}, {}};
        return RunCli(KUMIRONA_CLI, dir_ / "settings", args, dir_, env);
    }

    void Photos(int n)
    {
        for (int i = 0; i < n; ++i) WriteJpegPicture(photos_ / ("p" + std::to_string(i) + ".jpg"), 120, 80);
    }

    fs::path dir_, photos_;
};

TEST_F(BrowserCli, ThumbsIntoTheArchiveWithAPrivateCache)
{
    Photos(3);
    // It has a picture's extension but cannot be decoded. The summary below still says 3 images,
    // and the run still ends with status 0.
    std::ofstream(photos_ / "broken.jpg") << "not a picture";
    const CliResult r = Run({"thumbs", photos_.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("3 images, 3 thumbnails made, archive written"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(photos_ / kArchiveName));
    // With the archive as storage, no thumbnail file is left beside its picture.
    EXPECT_FALSE(fs::exists(photos_ / "p0.sam"));
    // Neither the user's cache folder nor a leftover temporary folder.
    EXPECT_TRUE(fs::is_empty(dir_ / "home-cache"));
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));

    // Everything fresh now: nothing made, the archive left as it was.
    const CliResult again = Run({"thumbs", photos_.string(), "--store=archive"});
    EXPECT_EQ(again.status, 0);
    // The newline straight after "made" matters: it shows that ", archive written" is missing, so
    // the archive was not written again.
    EXPECT_NE(again.out.find("3 images, 0 thumbnails made\n"), std::string::npos) << again.out;

    const CliResult list = Run({"archive", "list", (photos_ / kArchiveName).string()});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("p1.sam\t"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\tok\n"), std::string::npos);
    // The broken picture has no entry, so the count matches the three thumbnails.
    EXPECT_NE(list.out.find("3 entries"), std::string::npos);

    const fs::path out = dir_ / "unpacked";
    fs::create_directories(out);
    const CliResult extract = Run({"archive", "extract", (photos_ / kArchiveName).string(), out.string()});
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_TRUE(fs::exists(out / "p0.sam") && fs::exists(out / "p2.sam"));
    // A second extraction keeps the files that are there.
    const CliResult twice = Run({"archive", "extract", (photos_ / kArchiveName).string(), out.string()});
    // Keeping an existing file is a normal outcome here and gives status 0, unlike in the batch
    // command, where it gives 1.
    EXPECT_EQ(twice.status, 0);
    EXPECT_NE(twice.out.find("exists, kept"), std::string::npos);
}

// The opposite of the default storage: .sam files beside the pictures and no archive.
TEST_F(BrowserCli, ThumbsBesideTheImages)
{
    Photos(2);
    const CliResult r = Run({"thumbs", photos_.string(), "--store", "image"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(photos_ / "p0.sam") && fs::exists(photos_ / "p1.sam"));
    EXPECT_FALSE(fs::exists(photos_ / kArchiveName));
}

TEST_F(BrowserCli, ArchiveOfHostileEntriesIsReadSafely)
{
    // One good entry, one that climbs out of the folder, then one cut short.
    std::vector<std::uint8_t> bytes;
    // The archive starts with its number of entries. It counts the incomplete one too, so the
    // reader expects a third entry and runs out of data inside it.
    AppendU32(bytes, 3);
    // Four marker bytes and ten characters make 14 bytes, the size that appears in the output
    // lines below.
    const std::string jpeg = "\xff\xd8\xff\xe0 thumbnail";
    // An entry is a zero-ended name, ten characters of date, eight of time, a 32-bit length and
    // then that many bytes of data.
    for (const std::string name : {"good.sam", "../evil.sam"}) {
        Append(bytes, name, true);
        Append(bytes, "2024/05/06", false);
        Append(bytes, "12:34:56", false);
        AppendU32(bytes, static_cast<std::uint32_t>(jpeg.size()));
        Append(bytes, jpeg, false);
    }
    Append(bytes, "short.sam", true);
    Append(bytes, "2024/05/06", false);
    Append(bytes, "12:34:56", false);
    // Promises 1000 bytes where three follow and the file ends.
    AppendU32(bytes, 1000);
    Append(bytes, "abc", false);
    const fs::path archive = dir_ / "hostile.MXA";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    // Two levels deep, so that "../evil.sam" would land in x, still inside the test's tree, where
    // its absence can be checked.
    const fs::path out = dir_ / "x" / "y";
    fs::create_directories(out);
    const CliResult r = Run({"archive", "extract", archive.string(), out.string()});
    // Damage makes the whole run end with 1, but the good entry before it is still written.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("good.sam\t2024/05/06 12:34:56\t14\twritten"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("../evil.sam\t2024/05/06 12:34:56\t14\tunsafe name, skipped"), std::string::npos);
    EXPECT_NE(r.err.find("cut short"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(out / "good.sam"));
    EXPECT_FALSE(fs::exists(dir_ / "x" / "evil.sam"));
    // An incomplete entry must not leave a partial file.
    EXPECT_FALSE(fs::exists(out / "short.sam"));
}

TEST_F(BrowserCli, WrongCommandLinesAndMissingFiles)
{
    // Status 2 stands for a command line that is wrong in itself, 1 for one that is well formed
    // but names something that is not there. The message needs to be just a part of the error
    // text.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // This path is never created. When it is given both as archive and as output folder, extract
    // reports the folder.
    const std::string missing = (dir_ / "missing").string();
    const Case cases[] = {
        {{"thumbs"}, 2, "thumbs needs one DIR"},
        {{"thumbs", "a", "b"}, 2, "thumbs needs one DIR"},
        {{"thumbs", "a", "--store", "zip"}, 2, "--store is archive or image"},
        {{"info", "a", "--store", "image"}, 2, "--store is for thumbs"},
        {{"archive"}, 2, "archive needs list or extract"},
        {{"archive", "pack", "a"}, 2, "archive needs list or extract"},
        {{"archive", "list"}, 2, "archive list needs FILE.MXA"},
        {{"archive", "extract", "a.MXA"}, 2, "archive extract needs FILE.MXA and DIR"},
        {{"thumbs", missing}, 1, "not a folder"},
        {{"archive", "list", missing}, 1, "cannot be opened"},
        {{"archive", "extract", missing, missing}, 1, "not a folder"},
    };
    for (const Case& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.front() << " " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

} // namespace
