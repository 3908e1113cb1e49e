/*
 * Checks the helpers that decide whether a file name can be opened, tell a file's size and delete
 * files by pattern. The name check is tested from a table of plain strings, while the other two
 * work on real entries in temporary folders. Both of those deal with regular files alone:
 * FileSizeOf answers -1 for anything else, and DeleteMatchingFiles leaves it in place and out of
 * its count.
 */
#include "services/file_helpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

struct ExtensionCase {
    const char* label;
    // Comma-separated extensions accepted in addition to the built-in ones; an empty list leaves
    // just those.
    const char* extraList;
    const char* fileName;
    bool openable;
};

class FileHelpersExtensionTable : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(FileHelpersExtensionTable, IsOpenableExtension)
{
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(IsOpenableExtension(c.extraList, c.fileName), c.openable);
}

INSTANTIATE_TEST_SUITE_P(
    FileHelpersExtension, FileHelpersExtensionTable,
    ::testing::Values(
        ExtensionCase{"list_png_accepts_PNG", "png", "X.PNG", true},
        ExtensionCase{"list_png_rejects_GIF", "png", "X.GIF", false},
        ExtensionCase{"jpeg_lower", "", "photo.jpeg", true}, ExtensionCase{"jpeg_upper", "", "PHOTO.JPEG", true},
        ExtensionCase{"jpeg_mixed", "", "/home/u/a.JpEg", true}, ExtensionCase{"jpg", "", "a.jpg", true},
        ExtensionCase{"bmp", "", "a.Bmp", true}, ExtensionCase{"tif", "", "a.tif", true},
        ExtensionCase{"tiff", "", "a.TIFF", true}, ExtensionCase{"trimmed_entry_pcx", " png , PCX ", "scan.pcx", true},
        ExtensionCase{"trimmed_entry_png", " png , PCX ", "scan.Png", true},
        ExtensionCase{"entry_with_dot", ".png", "x.png", true},
        ExtensionCase{"only_last_extension", "png", "x.png.gif", false},
        ExtensionCase{"backup_of_jpeg", "", "x.jpg.bak", false}, ExtensionCase{"no_extension", "png", "README", false},
        ExtensionCase{"name_is_an_extension_word", "png", "png", false},
        ExtensionCase{"dot_in_folder_only", "", "/pics.jpg/README", false},
        ExtensionCase{"empty_entries_never_match_bare_dot", "png,, ,", "photo.", false},
        ExtensionCase{"partial_extension", "", "a.jp", false}, ExtensionCase{"longer_extension", "", "a.jpgx", false}),
    [](const auto& row) { return std::string(row.param.label); });

TEST(FileHelpers, FileSizeOfRegularFilesOnly)
{
    TempDir dir;
    WriteBytes(dir / "empty.jpg", "");
    WriteBytes(dir / "five.jpg", "12345");
    fs::create_directory(dir / "folder.jpg");
    fs::create_symlink(dir / "five.jpg", dir / "link.jpg");
    // A symbolic link can be created without its target, which gives a link that leads nowhere.
    fs::create_symlink(dir / "gone.jpg", dir / "dangling.jpg");
    // Opening a FIFO for reading blocks until a writer comes: the size must come from stat alone.
    ASSERT_EQ(mkfifo((dir / "photo.jpg").c_str(), 0600), 0);

    // An empty file has size 0, so -1 stays free to mean that there is no readable regular file.
    EXPECT_EQ(FileSizeOf((dir / "empty.jpg").string()), 0);
    EXPECT_EQ(FileSizeOf((dir / "five.jpg").string()), 5);
    // Links are followed: the 5 is the size of the target, not of the link.
    EXPECT_EQ(FileSizeOf((dir / "link.jpg").string()), 5);
    EXPECT_EQ(FileSizeOf((dir / "missing.jpg").string()), -1);
    EXPECT_EQ(FileSizeOf((dir / "dangling.jpg").string()), -1);
    EXPECT_EQ(FileSizeOf((dir / "folder.jpg").string()), -1);
    EXPECT_EQ(FileSizeOf((dir / "photo.jpg").string()), -1);
    EXPECT_EQ(FileSizeOf(""), -1);
    // The device exists and can be read, but it is not a regular file.
    EXPECT_EQ(FileSizeOf("/dev/null"), -1);
}

TEST(FileHelpers, FileSizeOfUnreadableFile)
{
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempDir dir;
    WriteBytes(dir / "locked.jpg", "abc");
    // A file's size can be asked for without permission to read it, so the -1 expected below needs
    // a check of access as well as the size.
    fs::permissions(dir / "locked.jpg", fs::perms::none);
    EXPECT_EQ(FileSizeOf((dir / "locked.jpg").string()), -1);
}

TEST(FileHelpers, DeleteMatchingFilesRemovesRegularFilesOnly)
{
    // The link's target lives in a second folder, so a deletion that followed the link would show
    // up there.
    TempDir dir, outside;
    WriteBytes(dir / "a.sam", "x");
    WriteBytes(dir / "b.jpg.sam", "x");
    WriteBytes(dir / ".hidden.sam", "x");
    WriteBytes(dir / "c.jpg", "x");
    WriteBytes(dir / "a.sam.bak", "x");
    WriteBytes(dir / "UPPER.SAM", "x");
    fs::create_directory(dir / "folder.sam");
    WriteBytes(dir / "folder.sam/inner.sam", "x");
    WriteBytes(outside / "target.sam", "keep");
    fs::create_symlink(outside / "target.sam", dir / "link.sam");

    // The star also matches a leading dot, unlike in a shell, while case matters and the pattern
    // must cover the whole name. The folder and the link match too but are not regular files,
    // which leaves three.
    EXPECT_EQ(DeleteMatchingFiles((dir / "*.sam").string()), 3);

    for (const char* gone : {"a.sam", "b.jpg.sam", ".hidden.sam"}) EXPECT_FALSE(fs::exists(dir / gone)) << gone;
    for (const char* kept : {"c.jpg", "a.sam.bak", "UPPER.SAM", "folder.sam/inner.sam"})
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
    // is_symlink looks at the link itself; exists would follow it and report on the target.
    EXPECT_TRUE(fs::is_symlink(dir / "link.sam"));
    EXPECT_EQ(ReadBytes(outside / "target.sam"), "keep");
}

TEST(FileHelpers, DeleteMatchingFilesPatternsAndMissingFolders)
{
    TempDir dir;
    for (const char* name : {"x1.sam", "x2.sam", "x10.sam", "y.sam"}) WriteBytes(dir / name, "x");
    // A question mark stands for exactly one character, so x1 and x2 match and x10 does not.
    EXPECT_EQ(DeleteMatchingFiles((dir / "x?.sam").string()), 2);
    EXPECT_TRUE(fs::exists(dir / "x10.sam"));
    EXPECT_EQ(DeleteMatchingFiles((dir / "y.sam").string()), 1);
    EXPECT_EQ(DeleteMatchingFiles((dir / "y.sam").string()), 0);
    // A missing folder counts as nothing deleted, not as an error.
    EXPECT_EQ(DeleteMatchingFiles((dir / "nowhere/*.sam").string()), 0);
    EXPECT_EQ(DeleteMatchingFiles(dir.path().string() + "/"), 0); // no pattern: nothing
    EXPECT_TRUE(fs::exists(dir / "x10.sam"));
}

} // namespace
