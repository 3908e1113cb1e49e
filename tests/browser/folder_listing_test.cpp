/*
 * Checks which files of a folder count as images, how many are taken and in what order they are
 * shown. A name is first judged by its extension and the list of extra extensions, then the folder
 * scan keeps matching regular files up to a limit, and sorting is a separate later step. The tests
 * therefore sort the result themselves before they compare it with expected names.
 */
#include "browser/folder_listing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

struct NameCase {
    const char* file;
    const char* enableFile;
    bool listed;
};

TEST(FolderListing, ListedNames)
{
    // Letter case and spaces around the entries do not matter, only the last extension counts, and
    // "sam" stays out even when the list names it.
    const NameCase cases[] = {
        {"a.JPG", "", true},         {"a.jpeg", "", true},       {"a.Tif", "", true},
        {"a.TIFF", "", true},        {"a.bmp", "", true},        {"a.gif", "", false},
        {"a.gif", "GIF,PNG", true},  {"a.png", "GIF,PNG", true}, {"a.png", " gif , png ", true},
        {"a.pcx", "GIF,PNG", false}, {"x.sam", "", false},       {"X.SAM", "SAM", false},
        {"noext", "", false},        {"a.jpg.txt", "", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(IsListedImageName(c.enableFile, c.file), c.listed) << c.file << " " << c.enableFile;
}

TEST(FolderListing, OnlyRegularFilesUpToTheLimit)
{
    TempDir dir;
    WriteBytes(dir / "b.jpg", "x");
    WriteBytes(dir / "a.gif", "x");
    WriteBytes(dir / "c.png", "x");
    WriteBytes(dir / "d.sam", "x");
    fs::create_directory(dir / "folder.jpg");
    // A link counts as what it leads to: this one is listed, while the dangling one and the folder
    // named like a picture are not.
    fs::create_symlink(dir / "b.jpg", dir / "link.jpg");
    fs::create_symlink(dir / "nowhere", dir / "dangling.jpg");
    std::vector<ListedImage> images = ListFolderImages(dir.path(), "GIF,PNG");
    SortListedImages(images);
    std::vector<std::string> names;
    for (const ListedImage& i : images) names.push_back(i.path.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"a.gif", "b.jpg", "c.png", "link.jpg"}));
    EXPECT_EQ(ListFolderImages(dir.path(), "").size(), 2u);
}

TEST(FolderListing, CapTakesTheFirstFilesOfTheFolderThenSorts)
{
    TempDir dir;
    for (int i = 0; i < 2500; ++i) WriteBytes(dir / ("p" + std::to_string(i) + ".jpg"), "");
    std::vector<ListedImage> images = ListFolderImages(dir.path(), "");
    ASSERT_EQ(images.size(), kMaxListedImages);
    std::vector<std::string> first;
    for (const auto& e : fs::directory_iterator(dir.path())) first.push_back(e.path().string());
    // Cut before sorting: the limit keeps the files the folder yields first, not the first by
    // name. The folder must stay unchanged between the two readings.
    first.resize(kMaxListedImages);
    SortListedImages(images);
    std::sort(first.begin(), first.end(),
              [](const std::string& a, const std::string& b) { return UpperAscii(a) < UpperAscii(b); });
    for (std::size_t i = 0; i < kMaxListedImages; ++i) ASSERT_EQ(images[i].path.string(), first[i]);
}

TEST(FolderListing, SortUpperCasedBytesStable)
{
    // The second value serves as a label that shows where each entry ended up.
    std::vector<ListedImage> images = {
        {"/f/b.jpg", 1}, {"/f/A.jpg", 2}, {"/f/a.jpg", 3}, {"/f/_.jpg", 4}, {"/f/\xE3\x81\x82.jpg", 5},
        {"/f/Z.jpg", 6}};
    SortListedImages(images);
    std::vector<std::int64_t> order;
    for (const ListedImage& i : images) order.push_back(i.modified);
    // "A" and "a" are equal keys and keep their order; "_" (0x5F) sorts after "Z" (0x5A) and
    // before nothing lower-case since keys are upper-cased; bytes above 0x7F come last.
    EXPECT_EQ(order, (std::vector<std::int64_t>{2, 3, 1, 6, 4, 5}));
}

} // namespace
