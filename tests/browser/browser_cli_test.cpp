// kumirona-cli thumbs and archive, run as a program on folders the tests make.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "browser/archive.h"
#include "imagekit/atomic_file.h"
#include "tests/browser/browser_support.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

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

class BrowserCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = kit::MakeTemporaryFolder("browser-cli-");
        ASSERT_FALSE(dir_.empty());
        photos_ = dir_ / "photos";
        fs::create_directories(photos_);
        fs::create_directories(dir_ / "home-cache");
        fs::create_directories(dir_ / "tmp");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program with its own settings, a cache home and a TMPDIR of the test's.
    CliResult Run(const std::vector<std::string>& args)
    {
        const CliEnvironment env{
            {"XDG_CACHE_HOME=" + (dir_ / "home-cache").string(), "TMPDIR=" + (dir_ / "tmp").string()}, {}};
        return RunCli(KUMIRONA_CLI, dir_ / "settings", args, dir_, env);
    }

    void Photos(int n)
    {
        for (int i = 0; i < n; ++i) WriteJpegPicture(photos_ / ("p" + std::to_string(i) + ".jpg"), 120, 80);
    }

    // The work folders in the cache folder's "runs" (its lock file aside).
    std::vector<std::string> RunFolders() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_ / "home-cache" / "kumirona" / "runs", ec))
            if (e.path().filename() != ".lock") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The program under a file-size limit of blocks of 512 bytes.
    CliResult RunLimited(int blocks, const std::vector<std::string>& args)
    {
        return RunThroughShell("ulimit -f " + std::to_string(blocks), args);
    }

    // The program started by /bin/sh after the shell command first.
    CliResult RunThroughShell(const std::string& first, const std::vector<std::string>& args)
    {
        std::string command = first + " && XDG_CACHE_HOME=" + ShellQuote((dir_ / "home-cache").string()) +
                              " TMPDIR=" + ShellQuote((dir_ / "tmp").string()) + " exec " + ShellQuote(KUMIRONA_CLI) +
                              " --settings " + ShellQuote((dir_ / "settings").string());
        for (const std::string& a : args) command += " " + ShellQuote(a);
        return RunShell(command, dir_);
    }

    fs::path dir_, photos_;
};

TEST_F(BrowserCli, ThumbsIntoTheArchiveWithAPrivateCache)
{
    Photos(3);
    std::ofstream(photos_ / "broken.jpg") << "not a picture";
    const CliResult r = Run({"thumbs", photos_.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("3 images, 3 thumbnails made, archive written"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(photos_ / kArchiveName));
    EXPECT_FALSE(fs::exists(photos_ / "p0.sam"));
    // No work folder left, in the cache folder (where it lived) or the temporary directory.
    EXPECT_EQ(RunFolders(), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));

    // Everything fresh now: nothing made, the archive left as it was.
    const CliResult again = Run({"thumbs", photos_.string(), "--store=archive"});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("3 images, 0 thumbnails made\n"), std::string::npos) << again.out;

    const CliResult list = Run({"archive", "list", (photos_ / kArchiveName).string()});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("p1.sam\t"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\tok\n"), std::string::npos);
    EXPECT_NE(list.out.find("3 entries"), std::string::npos);

    const fs::path out = dir_ / "unpacked";
    fs::create_directories(out);
    const CliResult extract = Run({"archive", "extract", (photos_ / kArchiveName).string(), out.string()});
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_TRUE(fs::exists(out / "p0.sam") && fs::exists(out / "p2.sam"));
    // A second extraction keeps the files that are there.
    const CliResult twice = Run({"archive", "extract", (photos_ / kArchiveName).string(), out.string()});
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
    AppendU32(bytes, 3);
    const std::string jpeg = "\xff\xd8\xff\xe0 thumbnail";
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
    AppendU32(bytes, 1000);
    Append(bytes, "abc", false);
    const fs::path archive = dir_ / "hostile.MXA";
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const fs::path out = dir_ / "x" / "y";
    fs::create_directories(out);
    const CliResult r = Run({"archive", "extract", archive.string(), out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("good.sam\t2024/05/06 12:34:56\t14\twritten"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("../evil.sam\t2024/05/06 12:34:56\t14\tunsafe name, skipped"), std::string::npos);
    EXPECT_NE(r.err.find("cut short"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(out / "good.sam"));
    EXPECT_FALSE(fs::exists(dir_ / "x" / "evil.sam"));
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

// A store that fails (here a file-size limit, as a full disk would) is reported and exits 1; what
// could not be kept is not counted as made.
TEST_F(BrowserCli, ThumbsReportsAStoreThatFailed)
{
    Photos(12);
    const CliResult archive = RunLimited(16, {"thumbs", photos_.string()});
    EXPECT_EQ(archive.status, 1) << archive.err;
    EXPECT_NE(archive.err.find(kArchiveName + std::string(": archive not written: File too large")), std::string::npos)
        << archive.err;
    EXPECT_EQ(archive.out.find("archive written"), std::string::npos) << archive.out;
    EXPECT_FALSE(fs::exists(photos_ / kArchiveName));
    EXPECT_EQ(FileCount(photos_), 12); // no temporary file left beside the photos

    const CliResult beside = RunLimited(1, {"thumbs", photos_.string(), "--store", "image"});
    EXPECT_EQ(beside.status, 1);
    // (The limit cuts the messages too, so only the first is sure to be whole.)
    EXPECT_NE(beside.err.find(".jpg: thumbnail not written\n"), std::string::npos) << beside.err;
    EXPECT_NE(beside.out.find("12 images, 0 thumbnails made"), std::string::npos) << beside.out;
    EXPECT_EQ(FileCount(photos_), 12);
}

// Work folders of killed runs are cleared by the next run; one whose run still holds its lock
// stays.
TEST_F(BrowserCli, ThumbsClearsTheWorkFoldersOfKilledRuns)
{
    Photos(1);
    const fs::path runs = dir_ / "home-cache" / "kumirona" / "runs";
    fs::create_directories(runs / "thumbs-killed1" / "sub");
    std::ofstream(runs / "thumbs-killed1" / "sub" / "a.sam") << "x";
    fs::create_directories(runs / "catalogue-killed2");
    fs::create_directories(runs / "thumbs-running");
    const int held = ::open((runs / "thumbs-running").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const CliResult r = Run({"thumbs", photos_.string()});
    ::close(held);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(RunFolders(), std::vector<std::string>{"thumbs-running"});
}

// thumbs lists what the browser lists: the extra extensions of the settings count.
TEST_F(BrowserCli, ThumbsHonoursTheExtraExtensions)
{
    Photos(1);
    WriteJpegPicture(photos_ / "extra.jpe", 40, 30);
    fs::create_directories(dir_ / "settings" / "Ostrel");
    std::ofstream(dir_ / "settings" / "Ostrel" / "Pelvarin.ini") << "[Browser]\nEnableFile=jpe\n";
    const CliResult r = Run({"thumbs", photos_.string(), "--store", "image"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("2 images, 2 thumbnails made"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(photos_ / "extra.sam"));
}

// A file that is not an archive is an error, whatever its first bytes say.
TEST_F(BrowserCli, ArchiveListOfAFileThatIsNoArchiveFails)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<std::uint8_t> random(4096);
    std::uint32_t x = 12345;
    for (std::uint8_t& b : random) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    random[3] = 0x80; // a negative count
    std::vector<std::uint8_t> trailing;
    AppendU32(trailing, 0);
    Append(trailing, "rest", false);
    const Case cases[] = {
        {"random", random, "the entry count is not possible"},
        {"trailing", trailing, "bytes follow the last entry"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir_ / c.name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        const CliResult r = Run({"archive", "list", file.string()});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// A catalogue in its default folder, the photo folder: its pictures are named in a hidden list,
// so neither thumbs (the browser's listing) nor the next catalogue takes them for photos, and the
// next catalogue replaces them instead of adding thumb_thumb_ ones.
TEST_F(BrowserCli, CatalogueInThePhotoFolderIsNotListedAsPhotos)
{
    Photos(3);
    WriteJpegPicture(photos_ / "thumb_mine.jpg", 50, 40); // a photo of the user's with such a name
    CliResult r = Run({"catalogue", photos_.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(photos_ / ".kumirona-catalogue"));
    EXPECT_TRUE(fs::exists(photos_ / "thumb_p0.jpg") && fs::exists(photos_ / "thumb_thumb_mine.jpg"));
    r = Run({"catalogue", photos_.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(photos_ / "thumb_thumb_p0.jpg"));
    EXPECT_FALSE(fs::exists(photos_ / "thumb_thumb_thumb_mine.jpg"));
    r = Run({"thumbs", photos_.string()});
    EXPECT_NE(r.out.find("4 images"), std::string::npos) << r.out;
    const std::string page = ReadBytes(photos_ / "index.html");
    std::size_t images = 0;
    for (std::size_t at = page.find("<img "); at != std::string::npos; at = page.find("<img ", at + 1)) ++images;
    EXPECT_EQ(images, 4u);
    // In name order: p0, p1, p2, thumb_mine.
    EXPECT_LT(page.find(">p0.jpg<"), page.find(">p1.jpg<"));
    EXPECT_LT(page.find(">p2.jpg<"), page.find(">thumb_mine.jpg<"));

    // A catalogue picture the user changed is theirs from then on.
    WriteJpegPicture(photos_ / "thumb_p1.jpg", 30, 30);
    r = Run({"thumbs", photos_.string()});
    EXPECT_NE(r.out.find("5 images"), std::string::npos) << r.out;
}

// --out is made when missing; links from a relative folder lead to the images from the page.
TEST_F(BrowserCli, CatalogueMakesItsFolderAndLinksFromThePage)
{
    Photos(1);
    const CliResult r = RunThroughShell("cd " + ShellQuote(dir_.string()),
                                        {"catalogue", "photos", "--out", "site/new/deep", "--links"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = ReadBytes(dir_ / "site" / "new" / "deep" / "index.html");
    EXPECT_NE(page.find("<a href=\"" + (photos_ / "p0.jpg").string() + "\">"), std::string::npos) << page;
    EXPECT_TRUE(fs::exists(dir_ / "site" / "new" / "deep" / "thumb_p0.jpg"));

    std::ofstream(dir_ / "file") << "x";
    const CliResult blocked = Run({"catalogue", photos_.string(), "--out", (dir_ / "file" / "sub").string()});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("cannot be made"), std::string::npos) << blocked.err;
}

} // namespace
