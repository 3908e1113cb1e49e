// kumirona-cli's batch, rename and catalogue commands, run on files the tests write: the results
// are the batch job's own (whatever the thread count), one line per failed file with the others
// still done, existing results kept unless --replace, wrong command lines refused before any file
// is touched, renames that never replace a file, and a full catalogue with the default storage.
// A batch cut into parts (--shard) run side by side, killed and resumed, or under GNU parallel,
// gives exactly the results of one run.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "browser/batch_rules.h"
#include "browser/thumbnail_store.h"
#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"
#include "tests/browser/browser_support.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"
#include "tests/support/test_exif.h"

namespace {

namespace fs = std::filesystem;

// Counts newline characters, so a last line without one would not be counted. The tests use it as
// the number of messages printed, which also catches an extra closing line.
int Lines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Googletest builds a new fixture object for each test, so each one starts with its own temporary
// folder and settings path, and no result of one test can pass for a result of another.
class BatchCli : public ::testing::Test {
protected:
    // Lets a test body write *this / "name" for a path in its folder. It only forms the path;
    // nothing is created.
    fs::path operator/(const std::string& name) const { return dir_ / name; }

    // The settings path is inside the test's folder too, and that folder is also handed to RunCli.
    // Output and exit status come back in the CliResult for the test to judge.
    CliResult Run(const std::vector<std::string>& args)
    {
        return RunCli(KUMIRONA_CLI, dir_ / "settings", args, dir_.path());
    }
    // dir_ is private, so BatchAtScale needs this to hand the folder to RunShell.
    fs::path dir() const { return dir_.path(); }

    // n pictures in folder "in", different in size and content.
    std::vector<std::string> Pictures(int n, const std::string& ext)
    {
        // create_directories accepts a folder that is already there, which matters when a test
        // calls Pictures twice with different extensions.
        fs::create_directories(dir_ / "in");
        std::vector<std::string> files;
        for (int i = 0; i < n; ++i) {
            const fs::path file = dir_ / "in" / ("p" + std::to_string(i) + ext);
            // Picture i is 20 + i wide and 12 + 2i high: p0 is 20 x 12, p1 is 21 x 14. The
            // remainders keep the channels within 20..219, 30..209 and 50..199, so every value
            // fits a byte. Tests below rely on these sizes.
            const ImageBlock picture = MakeDib24(20 + i, 12 + 2 * i, [i](int x, int y) {
                return Rgb{(x * 9 + i * 30) % 200 + 20, (y * 13 + i) % 180 + 30, (x * y + 7 * i) % 150 + 50};
            });
            // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value
            // and so cannot stand in a function that returns one.
            EXPECT_TRUE(ext == ".jpg" ? ImgKitJpegFileSave(file, picture, "", "", 90, 0)
                                      : ImgKitBmpFileSave(file, picture, "", "", 0));
            files.push_back(file.string());
        }
        return files;
    }

    // Takes the first list by value and appends to that copy, so the caller's list of files stays
    // as it was. Nested calls put the mode before the files and the options after them.
    static std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

private:
    TempDir dir_;
};

// The same bytes as the batch job run directly, by mode number or name, on one thread or four
// (with the least memory for the files in flight).
TEST_F(BatchCli, ResultsAreTheBatchJobsWhateverTheThreads)
{
    // The extension becomes part of the output folder's name, so the .jpg round gets folders of
    // its own, apart from those of the .bmp round.
    for (const char* ext : {".bmp", ".jpg"}) {
        const std::vector<std::string> files = Pictures(6, ext);
        const std::string one = (*this / (std::string("one") + ext)).string();
        const std::string four = (*this / (std::string("four") + ext)).string();
        // This run and the next ask for the same job in different spellings: 9 or contrast,
        // --level with a separate value or with an equals sign, --threads after the command or
        // before it. Equal bytes therefore also show that the spellings agree.
        CliResult r = Run(Join({"batch", "9"}, Join(files, {"--out", one, "--threads", "1", "--level", "++"})));
        ASSERT_EQ(r.status, 0) << r.err;
        r = Run(Join({"--threads", "4", "batch", "contrast"},
                     Join(files, {"--out", four, "--level=++", "--memory", "16"})));
        ASSERT_EQ(r.status, 0) << r.err;
        // The reference for both runs: mode 9 is contrast, and levelItem 0 is what the command
        // line calls ++.
        BatchJob job;
        job.mode = 9;
        job.levelItem = 0;
        for (const std::string& f : files) {
            const fs::path name = fs::path(f).filename();
            // The prefix goes in front of the name so that the extension stays, since the output
            // format is chosen by it.
            const fs::path direct = *this / ("direct" + name.string());
            ASSERT_EQ(RunBatchImage(job, f, direct), BatchImageResult::Written);
            EXPECT_EQ(ReadBytes(fs::path(one) / name), ReadBytes(direct)) << f;
            EXPECT_EQ(ReadBytes(fs::path(four) / name), ReadBytes(direct)) << f;
        }
    }
}

TEST_F(BatchCli, ModeOptionsNamedAfterThePanels)
{
    const std::vector<std::string> files = Pictures(2, ".bmp");
    CliResult r =
        Run(Join({"batch", "resize"}, Join(files, {"--out", (*this / "small").string(), "--long-side", "10"})));
    ASSERT_EQ(r.status, 0) << r.err;
    ImgKitFileInfo info;
    // The long side goes from 21 to 10, so the height is 14 x 10 / 21 = 6.67, cut to 6 and not
    // rounded to 7.
    ASSERT_TRUE(ImgKitFileType(*this / "small" / "p1.bmp", info)); // 21 x 14
    EXPECT_EQ(info.width, 10);
    EXPECT_EQ(info.height, 6);
    r = Run(Join({"batch", "convert"}, Join(files, {"--out", (*this / "tif").string(), "--format", "tif"})));
    ASSERT_EQ(r.status, 0) << r.err;
    // Conversion keeps the stem and changes the extension, so p0.bmp is found as p0.tif.
    EXPECT_TRUE(fs::exists(*this / "tif" / "p0.tif") && fs::exists(*this / "tif" / "p1.tif"));
    for (const char* format : {"png", "webp"}) {
        r = Run(Join({"batch", "convert"}, Join(files, {"--out", (*this / format).string(), "--format", format})));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(ImgKitFileType(*this / format / (std::string("p1.") + format), info)) << format;
        EXPECT_EQ(info.width, 21);
    }
    // p0 is 20 x 12, so after a quarter turn the width must read 12 and the height 20.
    r = Run({"batch", "rotate", files[0], "--out", (*this / "turned").string(), "--rotation", "ccw"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(ImgKitFileType(*this / "turned" / "p0.bmp", info));
    EXPECT_EQ(info.width, 12);
    EXPECT_EQ(info.height, 20);
    // "赤み" at 16 on a flat grey 100: red +18 %, green -9 % (100 + 155 x 18 / 100, 100 - 9).
    ASSERT_TRUE(ImgKitBmpFileSave(*this / "grey.bmp", MakeDib24(4, 4, Rgb{100, 100, 100}), "", "", 0));
    r = Run(
        {"batch", "5", (*this / "grey.bmp").string(), "--out", (*this / "col").string(), "--red", "--amount", "16"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The red gain is 155 x 18 / 100 = 27.9, cut to 27, which makes 127. Green falls to 91 and
    // blue stays at 100.
    EXPECT_EQ(PixelAt(ImgKitFileLoad(*this / "col" / "grey.bmp", "", ""), 1, 1), (Rgb{127, 91, 100}));
}

TEST_F(BatchCli, FailedFilesAreOneLineEachTheOthersDone)
{
    std::vector<std::string> files = Pictures(3, ".bmp");
    WriteBytes(*this / "in" / "junk.bmp", "not a picture");
    // The unreadable file goes in second place, so that good files stand both before and after it.
    // A run that stopped at the first failure would leave fewer than three results.
    files.insert(files.begin() + 1, (*this / "in" / "junk.bmp").string());
    const fs::path out = *this / "out";
    const CliResult r = Run(Join({"batch", "auto2"}, Join(files, {"--out", out.string()})));
    // Exit status 1 means that the command ran but some file failed; a refused command line gives
    // 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("junk.bmp"), std::string::npos);
    // Three results from four sources: the failed file leaves nothing behind in the output folder.
    EXPECT_EQ(FileCount(out), 3);
}

TEST_F(BatchCli, ExistingResultsAreKeptUnlessReplace)
{
    const std::vector<std::string> files = Pictures(2, ".bmp");
    const fs::path out = *this / "out";
    fs::create_directory(out);
    // Four bytes that are no picture, under the name p0.bmp's result would take. They show at once
    // whether the file was kept, and loading p0.bmp as a picture at the end proves that --replace
    // really wrote it.
    WriteBytes(out / "p0.bmp", "mine");
    CliResult r = Run(Join({"batch", "gamma"}, Join(files, {"--out", out.string()})));
    EXPECT_EQ(r.status, 0) << r.err; // a kept result is not a failure
    EXPECT_NE(r.err.find("--replace"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("1 of 2 results existed already and were kept"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(out / "p0.bmp"), "mine");
    EXPECT_TRUE(ImgKitFileLoad(out / "p1.bmp", "", ""));
    // Kept for the rerun below, where p1.bmp is an existing result in its turn and must come
    // through with the same bytes.
    const std::string p1 = ReadBytes(out / "p1.bmp");
    // A rerun over done work: everything kept, exit 0, and it says so.
    r = Run(Join({"batch", "gamma"}, Join(files, {"--out", out.string()})));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("2 of 2 results existed already and were kept"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(out / "p1.bmp"), p1);
    r = Run(Join({"batch", "gamma"}, Join(files, {"--out", out.string(), "--replace"})));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ImgKitFileLoad(out / "p0.bmp", "", ""));
}

// A result whose photo metadata cannot be written is still written; the line says why, the closing
// line counts such files, and the run has not failed.
TEST_F(BatchCli, MetadataThatCannotBeWrittenIsReportedAndCounted)
{
    // One ordinary picture beside the one with oversized metadata, so that the closing count has
    // to tell them apart: 1 of 2.
    std::vector<std::string> files = Pictures(1, ".bmp");
    ASSERT_TRUE(WriteTiffWithOversizedXmp(*this / "in" / "tags.tif"));
    files.push_back((*this / "in" / "tags.tif").string());
    const CliResult r = Run(Join({"batch", "convert"}, Join(files, {"--out", (*this / "out").string()})));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ImgKitFileLoad(*this / "out" / "tags.jpg", "", ""));
    // The line names the source first and then the result. No --format was given, so the result is
    // a .jpg.
    const std::string line = "kumirona-cli: " + files[1] + ": " + (*this / "out" / "tags.jpg").string() +
                             " written without its photo metadata: cannot write it: ";
    const std::size_t at = r.err.find(line);
    ASSERT_NE(at, std::string::npos) << r.err;
    // The expected text ends just before the reason. A newline directly after it would mean that
    // the reason was empty.
    EXPECT_NE(r.err[at + line.size()], '\n') << "no reason given: " << r.err;
    EXPECT_NE(r.err.find("kumirona-cli: 1 of 2 results were written without their photo metadata\n"), std::string::npos)
        << r.err;
}

// Thousands of files failing at once on many threads: each one its own line, none lost or doubled.
TEST_F(BatchCli, EveryFailureOfManyThreadsIsReported)
{
    constexpr int kFiles = 3000;
    fs::create_directory(*this / "bad");
    // The options come before the files here, so that the loop can simply append the paths to the
    // end of the command.
    std::vector<std::string> args = {"batch", "gamma", "--threads", "16", "--out", (*this / "out").string()};
    for (int i = 0; i < kFiles; ++i) {
        const fs::path file = *this / "bad" / (std::to_string(i) + ".bmp");
        // Only the two letters a BMP file starts with, and nothing of the header that must follow,
        // so each file fails as soon as it is read.
        WriteBytes(file, "BM");
        args.push_back(file.string());
    }
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 1);
    // Exactly one line per file also means that no summary line is added to stderr.
    EXPECT_EQ(Lines(r.err), kFiles);
    std::vector<int> seen(kFiles, 0);
    std::size_t at = 0;
    const std::string prefix = "kumirona-cli: " + (*this / "bad").string() + "/";
    // Finds each reported path and reads the number after the folder: std::stoi stops at the dot,
    // so 17.bmp counts for 17. The search goes on from behind the prefix, otherwise it would find
    // the same place for ever.
    while ((at = r.err.find(prefix, at)) != std::string::npos) {
        at += prefix.size();
        const int i = std::stoi(r.err.substr(at));
        ASSERT_TRUE(i >= 0 && i < kFiles);
        ++seen[static_cast<std::size_t>(i)];
    }
    // Counts the files seen exactly once. A lost line leaves a 0 and a doubled one a 2, and either
    // makes the count fall short of 3000, even when the two cancel out in the number of lines.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kFiles);
    EXPECT_EQ(FileCount(*this / "out"), 0);
}

// A result that cannot be written (a folder in its place, or a read-only output folder): one line
// for it, nothing there replaced or lost, the sources untouched.
TEST_F(BatchCli, UnwritableResultsFailCleanly)
{
    const std::vector<std::string> files = Pictures(2, ".bmp");
    const std::string source0 = ReadBytes(files[0]);
    const fs::path out = *this / "out";
    // A folder that is not empty stands where p0's result should go. A file cannot be renamed over
    // it, and clearing it away would lose its content.
    fs::create_directories(out / "p0.bmp" / "inside");
    // With --replace the existing p0.bmp is not just kept and passed over, so the command really
    // has to try to write there and fail.
    CliResult r = Run(Join({"batch", "saturation"}, Join(files, {"--out", out.string(), "--replace"})));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_TRUE(fs::is_directory(out / "p0.bmp" / "inside"));
    EXPECT_TRUE(fs::exists(out / "p1.bmp"));
    EXPECT_EQ(ReadBytes(files[0]), source0);
    // The folder p0.bmp and the new p1.bmp, and nothing more: the failed attempt leaves no
    // temporary file.
    EXPECT_EQ(FileCount(out), 2);

    r = Run({"batch", "bright", files[0], "--out", (fs::path(files[1]) / "sub").string()});
    EXPECT_EQ(r.status, 1); // the output folder cannot be made inside a file
    EXPECT_EQ(ReadBytes(files[0]), source0);
}

TEST_F(BatchCli, WrongCommandLinesTouchNothing)
{
    const std::vector<std::string> files = Pictures(1, ".bmp");
    const std::string out = (*this / "out").string();
    // Many of these lie just beyond what other tests accept: mode 10 after 9, --amount 17 after
    // 16, --memory 15 below 16, part 4 of 4 when parts count from 0. Others lack something needed,
    // such as the files, --out or a size, or combine options that exclude each other, such as
    // --resume with --replace.
    const std::vector<std::vector<std::string>> cases = {
        {"batch", "sharpen", files[0], "--out", out},
        {"batch", "10", files[0], "--out", out},
        {"batch", "auto1", files[0]},
        {"batch", "auto1", "--out", out},
        {"batch", "gamma", files[0], "--out", out, "--height", "3"},
        {"batch", "resize", files[0], "--out", out},
        {"batch", "resize", files[0], "--out", out, "--fit", "both", "--height", "5"},
        {"batch", "convert", files[0], "--out", out, "--format", "gif"},
        {"batch", "contrast", files[0], "--out", out, "--level", "+++"},
        {"batch", "colour", files[0], "--out", out, "--amount", "17"},
        {"rename", files[0], "--prefix", "a/b"},
        {"rename", files[0], "--digits", "5"},
        {"batch", "gamma", files[0], "--out", out, "--shard", "4/4"},
        {"batch", "gamma", files[0], "--out", out, "--shard", "1"},
        {"batch", "gamma", files[0], "--out", out, "--shard", "-1/2"},
        {"batch", "gamma", files[0], "--out", out, "--shard", "0/0"},
        {"batch", "gamma", files[0], "--out", out, "--progress", "text"},
        {"batch", "gamma", files[0], "--out", out, "--resume", "--replace"},
        {"batch", "gamma", "--out", out, "--files-from", ""},
        {"batch", "gamma", files[0], "--out", out, "--memory", "15"},
        {"batch", "gamma", files[0], "--out", out, "--memory", "lots"},
        {"catalogue"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c);
        // Status 2 is kept for command lines that are refused, so a script can tell them from a
        // run in which files failed, which gives 1.
        EXPECT_EQ(r.status, 2) << c[0] << " " << c[1] << ": " << r.err;
    }
    // Checked after all the cases: not even the output folder may have been made by a command that
    // was refused.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(fs::exists(files[0]));
    const CliResult help = Run({"--help"});
    EXPECT_NE(help.out.find("batch MODE FILE... --out DIR"), std::string::npos);
    EXPECT_NE(help.out.find("--format jpg|bmp|tif"), std::string::npos);
}

TEST_F(BatchCli, RenameToASeries)
{
    fs::create_directory(*this / "r");
    // Each file holds its own name as content, so after the renames ReadBytes tells which source
    // ended up under which name.
    for (const char* name : {"x.jpg", "y.JPG", "z.bmp"}) WriteBytes(*this / "r" / name, name);
    // y.JPG holds only text here, so the thumbnail y.sam that belongs to it is made from a real
    // JPEG under another name.
    WriteJpegPicture(*this / "r" / "y.tmp", 40, 30);
    ASSERT_TRUE(WriteThumbnailFile(*this / "r" / "y.sam", MakeThumbnailPicture(*this / "r" / "y.tmp"), false));
    const std::vector<std::string> files = {(*this / "r" / "x.jpg").string(), (*this / "r" / "y.JPG").string(),
                                            (*this / "r" / "z.bmp").string()};
    // The series runs 98, 99, 100. --digits 2 is the least width and not a limit, so the third
    // file becomes Trip100.bmp.
    CliResult r =
        Run(Join({"rename"}, Join(files, {"--prefix", "Trip", "--start", "98", "--digits", "2", "--dry-run"})));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out), 3);
    EXPECT_NE(r.out.find("Trip100.bmp"), std::string::npos);
    EXPECT_TRUE(fs::exists(*this / "r" / "x.jpg")); // nothing renamed

    // Takes the very name y.JPG is due to get as number 99, the extension's capitals included.
    WriteBytes(*this / "r" / "Trip99.JPG", "taken");
    r = Run(Join({"rename"}, Join(files, {"--prefix", "Trip", "--start", "98", "--digits", "2"})));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_EQ(ReadBytes(*this / "r" / "Trip98.jpg"), "x.jpg");
    EXPECT_EQ(ReadBytes(*this / "r" / "Trip99.JPG"), "taken");
    EXPECT_EQ(ReadBytes(*this / "r" / "y.JPG"), "y.JPG");
    EXPECT_TRUE(fs::exists(*this / "r" / "y.sam")); // its thumbnail stays with it
    // z.bmp keeps number 100 although 99 failed: the numbers follow the place in the list, and one
    // refused file does not shift those after it.
    EXPECT_EQ(ReadBytes(*this / "r" / "Trip100.bmp"), "z.bmp");
}

TEST_F(BatchCli, RenameWithFieldsFromThePhoto)
{
    fs::create_directory(*this / "f");
    PhotoMetadata meta;
    // The only source for {date} and {time} below. The expected names write the date with hyphens
    // and the time without its colons.
    meta.exif = MakeExifWithDateTaken("2027:01:04 09:05:07");
    const fs::path photo = *this / "f" / "IMG_3.jpg";
    ASSERT_TRUE(SavePictureWithMetadata(photo, MakeDib24(8, 8), meta, PictureFileFormat::Jpeg, 90, MetadataPolicy::Keep,
                                        "", ""));
    // An unknown field counts as a wrong command line, status 2, and the message names it, so a
    // typing error does not end up in file names.
    CliResult r = Run({"rename", photo.string(), "--prefix", "{x}_"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown field {x}"), std::string::npos) << r.err;
    r = Run({"rename", photo.string(), "--prefix", "{date}_{time}_{name}_", "--digits", "1", "--dry-run"});
    EXPECT_EQ(r.status, 0) << r.err;
    // {name} is the old stem IMG_3, and the last 1 is the series number, which starts at 1 when
    // --start is not given.
    EXPECT_EQ(r.out, photo.string() + " -> " + (*this / "f" / "2027-01-04_090507_IMG_3_1.jpg").string() + "\n");
    EXPECT_TRUE(fs::exists(photo));
    r = Run({"rename", photo.string(), "--prefix", "{date}_", "--digits", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(*this / "f" / "2027-01-04_1.jpg"));
    EXPECT_FALSE(fs::exists(photo));
}

// With the default storage (the folder's archive), the catalogue takes the thumbnails the build
// unpacked, so every picture is in it.
TEST_F(BatchCli, CatalogueOfAFolder)
{
    fs::create_directory(*this / "album");
    // The names are chosen for what the page must deal with: an extension in capitals, an
    // ampersand and a space.
    WriteJpegPicture(*this / "album" / "IMG_1.JPG", 64, 48);
    WriteJpegPicture(*this / "album" / "a&b.jpg", 48, 64);
    WriteJpegPicture(*this / "album" / "c d.jpg", 30, 30);
    const fs::path site = *this / "site";
    fs::create_directory(site);
    CliResult r = Run({"catalogue", (*this / "album").string(), "--out", site.string(), "--name", "trip.txt", "--title",
                       "Trip & Co", "--columns", "2", "--links-by-name"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The page is trip.html although trip.txt was asked for: the extension given is replaced, and
    // where none is given, as with new below, .html is added. The path printed is that of the file
    // really written.
    EXPECT_EQ(r.out, (site / "trip.html").string() + "\n");
    for (const char* t : {"thumb_IMG_1.jpg", "thumb_a&b.jpg", "thumb_c d.jpg"}) EXPECT_TRUE(fs::exists(site / t)) << t;
    const std::string page = ReadBytes(site / "trip.html");
    // The same character is written in two ways: &amp; in the page's text, but %26 in a link,
    // where the name has to work as a URL. A space in a name becomes %20.
    EXPECT_NE(page.find("<strong>Trip &amp; Co</strong>"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"a%26b.jpg\">"), std::string::npos);
    EXPECT_NE(page.find("src=\"thumb_c%20d.jpg\""), std::string::npos);
    // As many carriage returns as newlines, since the page is written with CR LF line ends.
    EXPECT_EQ(static_cast<int>(std::count(page.begin(), page.end(), '\r')), Lines(page));

    r = Run({"catalogue", (*this / "album").string(), "--out", site.string(), "--name", "new", "--size", "20"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(site / "new.html"));
}

TEST(BatchShards, HashListAndProgressLines)
{
    // FNV-1a 64 as published: the parts are the same on every machine.
    EXPECT_EQ(BatchPathHash(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(BatchPathHash("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(BatchPathHash("foobar"), 0x85944171f73967e8ull);
    // The part is the hash modulo the number of parts, so it depends on the path's bytes alone and
    // not on the order or length of the list.
    EXPECT_EQ(BatchShardOf("foobar", 7), static_cast<int>(0x85944171f73967e8ull % 7));
    EXPECT_EQ(BatchShardOf("foobar", 1), 0);

    // The third text needs an explicit length, because a string built from a plain literal would
    // end at the first NUL. Its 14 bytes are 7 for the first name, a NUL, 5 for the second and a
    // closing NUL, which adds no empty name. Blank lines add none either.
    const std::vector<std::pair<std::string, std::vector<std::string>>> lists = {
        {"a.jpg\nb c.jpg\n\nd.jpg", {"a.jpg", "b c.jpg", "d.jpg"}},
        {"a\r\n", {"a\r"}},                                              // a CR may be part of a name
        {std::string("x\ny.jpg\0z.jpg\0\0", 14), {"x\ny.jpg", "z.jpg"}}, // a NUL anywhere: NUL-separated
        {"", {}},
    };
    for (const auto& [text, names] : lists) EXPECT_EQ(SplitBatchFileList(text), names) << text;

    int k = -1, n = -1;
    EXPECT_TRUE(ParseBatchShard("0/1", k, n));
    EXPECT_TRUE(ParseBatchShard("99/100", k, n));
    EXPECT_EQ(k, 99);
    EXPECT_EQ(n, 100);
    // Signs, spaces, missing numbers and trailing characters are refused, as is a part number
    // equal to the count. 0/1000001 fails only because of its number of parts.
    for (const char* wrong : {"1/1", "100/100", "-1/4", "+1/4", "1/", "/4", "1/4x", "1 /4", "0/1000001", "1"})
        EXPECT_FALSE(ParseBatchShard(wrong, k, n)) << wrong;

    EXPECT_EQ(BatchProgressJson("写真/a \"b\"\\c\t.jpg", "done", 1.23456),
              "{\"name\":\"写真/a \\\"b\\\"\\\\c\\u0009.jpg\",\"result\":\"done\",\"seconds\":1.235}\n");
    // Not UTF-8 (a Latin-1 byte, an overlong slash, a surrogate, a cut-off sequence): every byte in hex.
    const std::vector<std::pair<std::string, std::string>> raw = {
        {"a\xe9", "61e9"}, {"\xc0\xaf", "c0af"}, {"\xed\xa0\x80", "eda080"}, {"x\xe5\x86", "78e586"}};
    // The key changes to name_bytes, so a reader cannot take the hex for a name. The whole name is
    // in hex, plain letters included: the x before the cut-off sequence appears as 78.
    for (const auto& [name, hex] : raw)
        EXPECT_EQ(BatchProgressJson(name, "failed", 0),
                  "{\"name_bytes\":\"" + hex + "\",\"result\":\"failed\",\"seconds\":0.000}\n");
}

// Names and results of --progress json lines (valid UTF-8 names only).
std::map<std::string, std::string> ProgressResults(const std::string& text, int& lines)
{
    std::map<std::string, std::string> results;
    lines = 0;
    std::size_t at = 0;
    while ((at = text.find("{\"name\":\"", at)) != std::string::npos) {
        // 9 is the length of the opening text searched for, and 12 below is that of the text
        // between name and result. Names are returned as they stand in the JSON, without undoing
        // escapes, so this suits only paths that need none.
        at += 9;
        const std::size_t end = text.find("\",\"result\":\"", at);
        const std::size_t resultEnd = text.find('"', end + 12);
        results[text.substr(at, end - at)] = text.substr(end + 12, resultEnd - end - 12);
        // The map holds a name once even if it was reported twice. The separate count of lines
        // lets a caller notice such a double.
        ++lines;
    }
    return results;
}

class BatchAtScale : public BatchCli {
protected:
    // n pictures in "in", listed one a line in "list.txt"; one with a name another one's result
    // would take (in/sub/p0.bmp), which every part must fail as one run does.
    std::vector<std::string> Listed(int n)
    {
        std::vector<std::string> files = Pictures(n, ".bmp");
        fs::create_directories(*this / "in" / "sub");
        // A copy of p1's picture under p0's name. Were it allowed to take the result p0.bmp, the
        // bytes there would change and the comparison with the single run would show it. It needs
        // n to be at least 2.
        fs::copy_file(files[1], *this / "in" / "sub" / "p0.bmp");
        files.push_back((*this / "in" / "sub" / "p0.bmp").string());
        std::string list;
        for (const std::string& f : files) list += f + "\n";
        WriteBytes(*this / "list.txt", list);
        return files;
    }
    // The start of a command for RunShell, with the same settings path as Run uses. Both paths are
    // quoted, because the text goes through a shell.
    std::string Cli() const
    {
        return ShellQuote(KUMIRONA_CLI) + " --settings " + ShellQuote((*this / "settings").string());
    }

    // Every result of one run is in `other` with the same bytes, and nothing else is there.
    void ExpectSameResults(const fs::path& one, const fs::path& other)
    {
        // Comparing the sets of names first catches extra files in either folder, temporary ones
        // included, which the comparison of bytes below would not.
        std::set<std::string> a, b;
        for (const auto& e : fs::directory_iterator(one)) a.insert(e.path().filename().string());
        for (const auto& e : fs::directory_iterator(other)) b.insert(e.path().filename().string());
        EXPECT_EQ(a, b);
        for (const std::string& name : a) EXPECT_EQ(ReadBytes(one / name), ReadBytes(other / name)) << name;
    }
};

TEST_F(BatchAtScale, FourShardsSideBySideGiveOneRunsResults)
{
    const std::vector<std::string> files = Listed(12);
    const std::string list = (*this / "list.txt").string();
    CliResult r = Run({"batch", "contrast", "--files-from", list, "--out", (*this / "one").string()});
    EXPECT_EQ(r.status, 1); // the clash
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    // Thirteen sources, but twelve results, because two of the sources share one result name. This
    // folder is the measure for the parts.
    ASSERT_EQ(FileCount(*this / "one"), 12);

    // Each part reads the whole list from its standard input and picks its own files. The two
    // files that clash may fall to different parts, so a part that looked only at its own files
    // could miss the clash. The timeout keeps a part that hangs from blocking the test.
    std::string command;
    for (int k = 0; k < 4; ++k)
        command += "timeout 120 " + Cli() + " batch contrast --files-from - --shard " + std::to_string(k) +
                   "/4 --progress json --out " + ShellQuote((*this / "four").string()) + " < " + ShellQuote(list) +
                   " > " + ShellQuote((*this / ("part" + std::to_string(k))).string()) + " 2>&1 &\n";
    // The shell's wait without operands returns 0 whatever became of the background jobs. The
    // status therefore says nothing about the parts, and their progress lines are checked instead.
    r = RunShell(command + "wait", dir());
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectSameResults(*this / "one", *this / "four");
    // Each file in exactly one part's lines; the clash failed there, the others done.
    std::map<std::string, int> seen;
    for (int k = 0; k < 4; ++k) {
        int lines = 0;
        for (const auto& [name, result] : ProgressResults(ReadBytes(*this / ("part" + std::to_string(k))), lines)) {
            ++seen[name];
            // The clashing file is the last one in the list, and it alone may be reported as
            // failed, whichever part it falls to.
            EXPECT_EQ(result, name == files.back() ? "failed" : "done") << name;
            EXPECT_EQ(BatchShardOf(name, 4), k) << name;
        }
    }
    EXPECT_EQ(seen.size(), files.size());
    for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;
}

// Killed once its first file is done, then resumed: every file once, none half-written, no
// temporary file left, the bytes of an uninterrupted run; the resumed run is silent about the
// results it found.
TEST_F(BatchAtScale, KilledShardResumedFinishesCleanly)
{
    constexpr int kFiles = 30;
    std::vector<std::string> files;
    fs::create_directories(*this / "big");
    std::string list;
    for (int i = 0; i < kFiles; ++i) {
        const fs::path file = *this / "big" / ("b" + std::to_string(i) + ".jpg");
        // The widths run from 640 to 669, so at a width of 300 the heights shrink from 225 to 215
        // and results of different files cannot easily be mistaken for each other.
        WriteJpegPicture(file, 640 + i, 480);
        files.push_back(file.string());
        // Ends each path with a NUL, so this test also covers the NUL-separated form of
        // --files-from.
        list += file.string() + '\0';
    }
    WriteBytes(*this / "list0", list);
    const std::string list0 = (*this / "list0").string();
    CliResult r = Run({"batch", "resize", "--files-from", list0, "--width", "300", "--out", (*this / "one").string()});
    ASSERT_EQ(r.status, 0) << r.err;

    const std::string progress = ShellQuote((*this / "killed.json").string());
    // Runs the batch on one thread in the background and waits until the progress file has
    // content, at most 6000 pauses of 0.01 s. kill -9 leaves the command no chance to clean up.
    // There is no timeout in front, because $! would then be its process and the batch itself
    // would live on. The final exit 0 hides the status of the killed job.
    r = RunShell(Cli() + " --threads 1 batch resize --width 300 --progress json --files-from " + ShellQuote(list0) +
                     " --out " + ShellQuote((*this / "out").string()) + " > " + progress +
                     " 2>/dev/null &\n"
                     "pid=$!; n=0\n"
                     "while [ ! -s " +
                     progress +
                     " ] && [ $n -lt 6000 ]; do sleep 0.01; n=$((n+1)); done\n"
                     "kill -9 $pid; wait $pid; exit 0",
                 dir());
    ASSERT_EQ(r.status, 0) << r.err;
    int killedLines = 0;
    const auto before = ProgressResults(ReadBytes(*this / "killed.json"), killedLines);
    // Without at least one finished file the resumed run would have nothing to find, and the test
    // would prove nothing about resuming.
    ASSERT_GE(killedLines, 1);

    r = Run({"batch", "resize", "--files-from", list0, "--width", "300", "--out", (*this / "out").string(), "--resume",
             "--progress", "json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("kumirona-cli:"), std::string::npos) << r.err;
    int lines = 0;
    const auto after = ProgressResults(r.out, lines);
    EXPECT_EQ(lines, kFiles);
    for (const std::string& f : files) {
        ASSERT_TRUE(after.count(f)) << f;
        // What the killed run had reported must now be found as existed, and the rest must be done
        // afresh.
        EXPECT_EQ(after.at(f), before.count(f) ? "existed" : "done") << f;
    }
    for (const auto& e : fs::directory_iterator(*this / "out"))
        EXPECT_EQ(e.path().filename().string().find(".kumirona-"), std::string::npos) << e.path();
    // Equal bytes throughout also show that the results written before the kill were whole, since
    // the resumed run kept them as they were.
    ExpectSameResults(*this / "one", *this / "out");
}

// The recipe of docs/batch-at-scale.md with two local workers (":" is this machine).
TEST_F(BatchAtScale, GnuParallelRunsTheRecipe)
{
    // The shell's command -v fails when there is no such program; the test is then skipped, not
    // failed.
    if (RunShell("command -v parallel", dir()).status != 0)
        GTEST_SKIP() << "GNU parallel is not installed (Debian package parallel)";
    Listed(10);
    const std::string list = (*this / "list.txt").string();
    CliResult r = Run({"batch", "gamma", "--files-from", list, "--out", (*this / "one").string()});
    EXPECT_EQ(r.status, 1);
    // 2/: allows two jobs at once on this machine, and {} becomes 0 to 3 in turn. With --halt
    // never the part that fails does not stop the others. GNU parallel's exit status is the number
    // of failed jobs, so 1 means exactly one part.
    r = RunShell("timeout 120 parallel --will-cite --sshlogin 2/: --halt never " + Cli() +
                     " batch gamma --files-from " + ShellQuote(list) + " --shard {}/4 --resume --progress json --out " +
                     ShellQuote((*this / "par").string()) + " ::: 0 1 2 3",
                 dir());
    EXPECT_EQ(r.status, 1) << r.err; // one part failed: the clash
    int lines = 0;
    EXPECT_EQ(ProgressResults(r.out, lines).size(), 11u);
    // Ten pictures and the clashing file. As many lines as different names means that no file was
    // handled by two parts.
    EXPECT_EQ(lines, 11);
    ExpectSameResults(*this / "one", *this / "par");
}

} // namespace
