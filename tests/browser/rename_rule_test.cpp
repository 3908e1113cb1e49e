#include "browser/rename_rule.h"

#include <gtest/gtest.h>

#include "browser/file_ops.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

TEST(RenameRule, NumberWidthAndStart)
{
    EXPECT_EQ(SerialBaseName("ImageFile", 3, 1), "ImageFile001");
    EXPECT_EQ(SerialBaseName("ImageFile", 3, 1000), "ImageFile1000"); // longer numbers in full
    EXPECT_EQ(SerialBaseName("P", 1, 7), "P7");
    EXPECT_EQ(SerialBaseName("P", 4, 42), "P0042");
    EXPECT_EQ(LeadingNumber("998"), 998);
    EXPECT_EQ(LeadingNumber(" 12abc"), 12);
    EXPECT_EQ(LeadingNumber("abc"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
    EXPECT_EQ(LeadingNumber("99999999999"), 2147483647);
    RenameRuleValues rule;
    EXPECT_EQ(RenamePreview(rule, "/f/IMG_1.JPG"), "ImageFile001.JPG");
    rule.prefix = "a/b";
    EXPECT_FALSE(RenameRuleRefusal(rule).empty());
    // Names that would start with a dot are hidden files: refused, while a dot later is fine.
    for (const char* hidden : {".", "..", ".photo"}) {
        rule.prefix = hidden;
        EXPECT_NE(RenameRuleRefusal(rule).find("隠しファイル"), std::string::npos) << hidden;
    }
    for (const char* fine : {"", "a.", "trip..2024_"}) {
        rule.prefix = fine;
        EXPECT_TRUE(RenameRuleRefusal(rule).empty()) << fine;
    }
}

TEST(RenameRule, ExtensionRules)
{
    EXPECT_EQ(ExtensionOf("/f/IMG_1.JPG"), ".JPG");
    EXPECT_EQ(ExtensionOf("/f/noext"), "");
    EXPECT_EQ(ExtensionOf("/f/.hidden"), "");
    EXPECT_EQ(ReplaceExtension("a.txt", ".jpg"), "a.jpg");
    EXPECT_EQ(ReplaceExtension("a", ".jpg"), "a.jpg");
}

class SerialRename : public ::testing::Test {
protected:
    RenameItem Add(const std::string& image)
    {
        WriteBytes(dir_ / image, image);
        const fs::path thumb = dir_ / ReplaceExtension(image, ".sam");
        WriteBytes(thumb, "thumb of " + image);
        return {dir_ / image, thumb};
    }
    TempDir dir_;
};

TEST_F(SerialRename, ThreeImagesWithTheirThumbnails)
{
    std::vector<RenameItem> items = {Add("z.jpg"), Add("y.JPG"), Add("x.tif")};
    RenameRuleValues rule;
    rule.startText = "998";
    const auto out = RunSerialRename(items, dir_.path(), rule);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(ReadBytes(dir_ / "ImageFile998.jpg"), "z.jpg");
    EXPECT_EQ(ReadBytes(dir_ / "ImageFile999.JPG"), "y.JPG");
    EXPECT_EQ(ReadBytes(dir_ / "ImageFile1000.tif"), "x.tif");
    EXPECT_EQ(ReadBytes(dir_ / "ImageFile1000.sam"), "thumb of x.tif");
    for (const auto& o : out) EXPECT_TRUE(o.thumbnailFollowed);
}

TEST_F(SerialRename, TakenNameIsSkippedNothingLost)
{
    std::vector<RenameItem> items = {Add("a.jpg"), Add("b.jpg")};
    WriteBytes(dir_ / "ImageFile001.jpg", "someone else");
    const auto out = RunSerialRename(items, dir_.path(), RenameRuleValues{});
    EXPECT_EQ(out[0].result, FileOpResult::Exists);
    EXPECT_EQ(out[1].result, FileOpResult::Done);
    EXPECT_EQ(ReadBytes(dir_ / "ImageFile001.jpg"), "someone else");
    EXPECT_EQ(ReadBytes(dir_ / "a.jpg"), "a.jpg");
    EXPECT_EQ(ReadBytes(dir_ / "a.sam"), "thumb of a.jpg");
    EXPECT_EQ(ReadBytes(dir_ / "ImageFile002.jpg"), "b.jpg");
}

TEST_F(SerialRename, OneImageByTypedName)
{
    const RenameItem item = Add("IMG_1.JPG");
    const RenameOutcome o = RenameOneImage(item, dir_.path(), "holiday.png");
    EXPECT_EQ(o.result, FileOpResult::Done);
    EXPECT_EQ(ReadBytes(dir_ / "holiday.JPG"), "IMG_1.JPG");
    EXPECT_EQ(ReadBytes(dir_ / "holiday.sam"), "thumb of IMG_1.JPG");
    for (const char* bad : {"", ".", "..", "../x", "a/b"}) {
        const RenameOutcome r = RenameOneImage({dir_ / "holiday.JPG", dir_ / "holiday.sam"}, dir_.path(), bad);
        EXPECT_EQ(r.result, FileOpResult::Failed) << bad;
        EXPECT_TRUE(fs::exists(dir_ / "holiday.JPG"));
    }
}

TEST(FileOps, NoReplaceRenameMoveCopy)
{
    TempDir dir;
    WriteBytes(dir / "a", "A");
    WriteBytes(dir / "b", "B");
    EXPECT_EQ(RenameNoReplace(dir / "a", dir / "b"), FileOpResult::Exists);
    EXPECT_EQ(MoveNoReplace(dir / "a", dir / "b"), FileOpResult::Exists);
    EXPECT_EQ(CopyNoReplace(dir / "a", dir / "b"), FileOpResult::Exists);
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    EXPECT_EQ(RenameNoReplace(dir / "a", dir / "dangling"), FileOpResult::Exists);
    EXPECT_EQ(CopyNoReplace(dir / "a", dir / "dangling"), FileOpResult::Exists);
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(ReadBytes(dir / "b"), "B");
    EXPECT_EQ(CopyNoReplace(dir / "a", dir / "c"), FileOpResult::Done);
    EXPECT_EQ(ReadBytes(dir / "c"), "A");
    EXPECT_EQ(MoveNoReplace(dir / "c", dir / "d"), FileOpResult::Done);
    EXPECT_FALSE(fs::exists(dir / "c"));
    EXPECT_EQ(RenameNoReplace(dir / "missing", dir / "e"), FileOpResult::Failed);
}

TEST(FileOps, TypedNamesAndWriteProbe)
{
    EXPECT_TRUE(TypedNameRefusal("photo.jpg").empty());
    EXPECT_TRUE(TypedNameRefusal("写真 (1).jpg").empty());
    for (std::string_view bad : {std::string_view(""), std::string_view("."), std::string_view(".."),
                                 std::string_view("a/b"), std::string_view("/abs"), std::string_view("a\0b", 3)})
        EXPECT_FALSE(TypedNameRefusal(bad).empty()) << bad;
    TempDir dir;
    WriteBytes(dir / "temp.data", "user data");
    EXPECT_TRUE(FolderIsWritable(dir.path()));
    EXPECT_EQ(ReadBytes(dir / "temp.data"), "user data");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(FolderIsWritable(dir / "missing"));
}

} // namespace
