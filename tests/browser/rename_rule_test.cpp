/*
 * Checks how serial renaming builds names and how it treats files already in the folder. The first
 * tests call the naming functions alone: padding, extensions, prefix fields and refused prefixes.
 * The fixture then puts real files in a temporary folder, renames them, and reads the bytes back;
 * each file's text says where it came from, so the content shows which file ended up under which
 * name. The last tests hold plain rename, move and copy to the same rule as the serial run: a name
 * that exists is never replaced.
 */
#include "browser/rename_rule.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <ctime>

#include <exiv2/exiv2.hpp>

#include "browser/file_ops.h"
#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"
#include "tests/support/dib_builders.h"
#include "tests/support/test_exif.h"

namespace fs = std::filesystem;

namespace {

TEST(RenameRule, NumberWidthAndStart)
{
    // The width is a minimum: 1 is padded to 001 at width 3, and 42 to 0042 at width 4.
    EXPECT_EQ(SerialBaseName("ImageFile", 3, 1), "ImageFile001");
    EXPECT_EQ(SerialBaseName("ImageFile", 3, 1000), "ImageFile1000"); // longer numbers in full
    EXPECT_EQ(SerialBaseName("P", 1, 7), "P7");
    EXPECT_EQ(SerialBaseName("P", 4, 42), "P0042");
    EXPECT_EQ(LeadingNumber("998"), 998);
    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    // Text with no leading number gives 0, not an error.
    EXPECT_EQ(LeadingNumber(" 12abc"), 12);
    EXPECT_EQ(LeadingNumber("abc"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
    // Eleven nines do not fit an int, so the result stops at the largest one, 2147483647, instead
    // of wrapping round.
    EXPECT_EQ(LeadingNumber("99999999999"), 2147483647);
    RenameRuleValues rule;
    // An untouched rule already gives a full name: prefix ImageFile, three digits, starting at 1.
    // The photo's extension keeps its capitals.
    EXPECT_EQ(RenamePreview(rule, "/f/IMG_1.JPG"), "ImageFile001.JPG");
    // A slash would turn the prefix into a path to another folder. RenameRuleRefusal answers with
    // the reason as text, and empty text means the rule is accepted.
    rule.prefix = "a/b";
    EXPECT_FALSE(RenameRuleRefusal(rule).empty());
    // Names that would start with a dot are hidden files: refused, while a dot later is fine.
    for (const char* hidden : {".", "..", ".photo"}) {
        rule.prefix = hidden;
        EXPECT_NE(RenameRuleRefusal(rule).find("隠しファイル"), std::string::npos) << hidden;
    }
    // An empty prefix is allowed because the name then starts with the number, so it cannot start
    // with a dot.
    for (const char* fine : {"", "a.", "trip..2024_"}) {
        rule.prefix = fine;
        EXPECT_TRUE(RenameRuleRefusal(rule).empty()) << fine;
    }
}

TEST(RenameRule, ExtensionRules)
{
    EXPECT_EQ(ExtensionOf("/f/IMG_1.JPG"), ".JPG");
    EXPECT_EQ(ExtensionOf("/f/noext"), "");
    // A dot at the very start marks a hidden file and does not begin an extension, so the whole of
    // .hidden counts as the name.
    EXPECT_EQ(ExtensionOf("/f/.hidden"), "");
    EXPECT_EQ(ReplaceExtension("a.txt", ".jpg"), "a.jpg");
    EXPECT_EQ(ReplaceExtension("a", ".jpg"), "a.jpg");
}

// GoogleTest builds a new fixture object for each test, so dir_ is a separate folder every time
// and no test sees another's files.
class SerialRename : public ::testing::Test {
protected:
    // Writes an image whose content is its own name, and beside it a .sam whose content names that
    // image: z.jpg comes with z.sam holding "thumb of z.jpg". Images added to one test need
    // different stems, or they would share one .sam.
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
    // Starting at 998 takes three items across the step from three digits to four: 998, 999, 1000.
    // Numbers follow the order of the list, not of the names, so z.jpg comes first.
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
    // The default rule gives a.jpg the number 001, which is taken, and b.jpg 002. The refused item
    // still uses up its number, so the items after it get the same names as if it had succeeded.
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
    // The extension typed by the user is dropped in favour of the photo's own: holiday.png typed
    // for IMG_1.JPG becomes holiday.JPG, and the thumbnail follows as holiday.sam.
    const RenameOutcome o = RenameOneImage(item, dir_.path(), "holiday.png");
    EXPECT_EQ(o.result, FileOpResult::Done);
    EXPECT_EQ(ReadBytes(dir_ / "holiday.JPG"), "IMG_1.JPG");
    EXPECT_EQ(ReadBytes(dir_ / "holiday.sam"), "thumb of IMG_1.JPG");
    // Empty and dot names name no new file, and those with a slash would lead out of the folder or
    // into another one. Each must fail with the photo still in its place.
    for (const char* bad : {"", ".", "..", "../x", "a/b"}) {
        const RenameOutcome r = RenameOneImage({dir_ / "holiday.JPG", dir_ / "holiday.sam"}, dir_.path(), bad);
        EXPECT_EQ(r.result, FileOpResult::Failed) << bad;
        EXPECT_TRUE(fs::exists(dir_ / "holiday.JPG"));
    }
}

TEST(RenameRule, PrefixFields)
{
    const RenameFields f{"2027-01-04", "153012", "IMG_0042", "Canon EOS R5"};
    struct Case {
        const char* prefix;
        const char* expanded;
    } const cases[] = {
        {"ImageFile", "ImageFile"},
        {"{date}_", "2027-01-04_"},
        {"{date}_{time}_", "2027-01-04_153012_"},
        {"{name}-", "IMG_0042-"},
        {"{camera} {date} ", "Canon EOS R5 2027-01-04 "},
        {"trip{", "trip{"}, // no closing brace: as typed
        {"{date}{date}", "2027-01-042027-01-04"},
        {"}{name", "}{name"},
    };
    // Text outside known fields passes through unchanged, and so does an opening brace that is
    // never closed. A field may appear more than once.
    for (const Case& c : cases) EXPECT_EQ(ExpandPrefix(c.prefix, f), c.expanded) << c.prefix;
    // A hidden old name does not make a hidden new one.
    EXPECT_EQ(ExpandPrefix("{name}", RenameFields{"", "", ".secret", ""}), "_secret");
    // A field with no value expands to nothing, while the text around it stays.
    EXPECT_EQ(ExpandPrefix("{camera}_", RenameFields{}), "_");

    RenameRuleValues rule;
    // Field names are case-sensitive, so {Date} is unknown although {date} is not, and empty
    // braces count as an unknown field. One bad field is enough to refuse the whole prefix.
    for (const char* unknown : {"{size}_", "{date}{Date}", "{}", "a{name}{x}"}) {
        rule.prefix = unknown;
        EXPECT_NE(RenameRuleRefusal(rule).find("は使えません"), std::string::npos) << unknown;
    }
    EXPECT_EQ(UnknownPrefixField("{date}{Date}"), "{Date}");
    for (const char* known : {"{date}_{time}_{name}_{camera}", "no fields", "open{"}) {
        rule.prefix = known;
        EXPECT_TRUE(RenameRuleRefusal(rule).empty()) << known;
    }
}

TEST_F(SerialRename, FieldsFromThePhotoAndTheFile)
{
    PhotoMetadata meta;
    // The capture time in the EXIF data must win over the file's own time, which is simply the
    // moment this test wrote the file.
    meta.exif = MakeExifWithDateTaken("2027:01:04 15:30:12");
    ASSERT_TRUE(SavePictureWithMetadata(dir_ / "IMG_7.jpg", MakeDib24(8, 8), meta, PictureFileFormat::Jpeg, 90,
                                        MetadataPolicy::Keep, "", ""));
    // No EXIF: the file's own time, in local time.
    WriteBytes(dir_ / "scan.bmp", "not really a picture");
    const std::time_t when = 1700000000;
    const struct timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimes((dir_ / "scan.bmp").c_str(), times), 0);
    // The expected text is worked out in local time here instead of being written as a constant,
    // so the test holds in whatever time zone it runs.
    std::tm local{};
    ASSERT_TRUE(::localtime_r(&when, &local));
    char date[16], time[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::strftime(time, sizeof time, "%H%M%S", &local);

    const RenameFields photo = RenameFieldsOf(dir_ / "IMG_7.jpg");
    EXPECT_EQ(photo.date, "2027-01-04");
    EXPECT_EQ(photo.time, "153012");
    EXPECT_EQ(photo.name, "IMG_7");
    const RenameFields scan = RenameFieldsOf(dir_ / "scan.bmp");
    EXPECT_EQ(scan.date, date);
    EXPECT_EQ(scan.time, time);
    EXPECT_EQ(scan.camera, "");

    RenameRuleValues rule;
    rule.prefix = "{date}_{name}_";
    const std::vector<fs::path> images = {dir_ / "IMG_7.jpg", dir_ / "scan.bmp"};
    // The number belongs to the place in the list, not to the prefix: the second image gets 002
    // even though its expanded prefix differs from the first one's.
    EXPECT_EQ(RenamePreviews(rule, images, 5),
              (std::vector<std::string>{"2027-01-04_IMG_7_001.jpg", std::string(date) + "_scan_002.bmp"}));
    EXPECT_EQ(RenamePreview(rule, images[0]), "2027-01-04_IMG_7_001.jpg");
    // A taken name is still never replaced.
    WriteBytes(dir_ / "2027-01-04_IMG_7_001.jpg", "someone else");
    // Empty thumbnail paths stand for images that have none. The run must arrive at the same names
    // the previews showed.
    const auto out = RunSerialRename({{images[0], {}}, {images[1], {}}}, dir_.path(), rule);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].result, FileOpResult::Exists);
    EXPECT_EQ(ReadBytes(dir_ / "2027-01-04_IMG_7_001.jpg"), "someone else");
    EXPECT_TRUE(fs::exists(images[0]));
    EXPECT_EQ(out[1].result, FileOpResult::Done);
    EXPECT_EQ(ReadBytes(dir_ / (std::string(date) + "_scan_002.bmp")), "not really a picture");
}

TEST_F(SerialRename, CameraFieldIsSafeInANameAndKeepsTheDate)
{
    const fs::path photo = dir_ / "DSC_1.jpg";
    ASSERT_TRUE(ImgKitJpegFileSave(photo, MakeDib24(8, 8), "", "", 90));
    // The tags are set through Exiv2 directly, so the test can choose a model name with characters
    // that do not belong in a file name. Nothing reaches the file until writeMetadata.
    auto image = Exiv2::ImageFactory::open(photo.string());
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = std::string("ACME");
    exif["Exif.Image.Model"] = std::string("Zoom/Pro: 2*");
    exif["Exif.Photo.DateTimeOriginal"] = std::string("2026:12:31 23:59:58");
    image->setExifData(exif);
    image->writeMetadata();
    const RenameFields f = RenameFieldsOf(photo);
    // Make and model are joined by a blank, and the slash, colon and asterisk each become an
    // underscore. A slash left in would split the new name into a folder and a file.
    EXPECT_EQ(f.camera, "ACME Zoom_Pro_ 2_");
    EXPECT_EQ(f.date, "2026-12-31");
    EXPECT_EQ(f.time, "235958");
    RenameRuleValues rule;
    rule.prefix = "{camera}-";
    EXPECT_EQ(RenamePreview(rule, photo), "ACME Zoom_Pro_ 2_-001.jpg");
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
    // fs::exists follows links, so it would call this name free because the target is missing. The
    // operations must look at the name itself and report Exists, and the copy must not create the
    // target through the link.
    EXPECT_EQ(RenameNoReplace(dir / "a", dir / "dangling"), FileOpResult::Exists);
    EXPECT_EQ(CopyNoReplace(dir / "a", dir / "dangling"), FileOpResult::Exists);
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(ReadBytes(dir / "b"), "B");
    EXPECT_EQ(CopyNoReplace(dir / "a", dir / "c"), FileOpResult::Done);
    EXPECT_EQ(ReadBytes(dir / "c"), "A");
    EXPECT_EQ(MoveNoReplace(dir / "c", dir / "d"), FileOpResult::Done);
    EXPECT_FALSE(fs::exists(dir / "c"));
    // A missing source is Failed, not Exists: callers can tell a taken name from an operation that
    // could not be done.
    EXPECT_EQ(RenameNoReplace(dir / "missing", dir / "e"), FileOpResult::Failed);
}

TEST(FileOps, TypedNamesAndWriteProbe)
{
    EXPECT_TRUE(TypedNameRefusal("photo.jpg").empty());
    EXPECT_TRUE(TypedNameRefusal("写真 (1).jpg").empty());
    // The last name is built with an explicit length of 3 so that the zero byte stays inside it.
    // Taken as a C string it would end after "a" and look like a good name.
    for (std::string_view bad : {std::string_view(""), std::string_view("."), std::string_view(".."),
                                 std::string_view("a/b"), std::string_view("/abs"), std::string_view("a\0b", 3)})
        EXPECT_FALSE(TypedNameRefusal(bad).empty()) << bad;
    TempDir dir;
    // A user's file may bear a name a write probe might pick. The probe must leave its content
    // alone, and the count of one entry below shows that it leaves nothing of its own behind.
    WriteBytes(dir / "temp.data", "user data");
    EXPECT_TRUE(FolderIsWritable(dir.path()));
    EXPECT_EQ(ReadBytes(dir / "temp.data"), "user data");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(FolderIsWritable(dir / "missing"));
}

} // namespace
