/*
 * Exercises the list of recently opened pictures in both places it is kept: the program's own
 * settings and the desktop's shared XBEL file. The pure functions are tested on strings first:
 * adding to a list, converting paths to file URIs, and merging one picture into XBEL text. The
 * DesktopRecent fixture then points the data folder and the settings at a temporary folder and
 * runs the same merge through real files. Merge tests often feed a result back in and look for a
 * count of 2, which shows that the written entry can be found again.
 */
#include "services/recent_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "services/settings_store.h"
#include "tests/support/dib_builders.h"

namespace {

std::string Slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Spit(const std::filesystem::path& file, const std::string& text)
{
    // The temporary stream is closed at the end of this statement, so the text has been handed to
    // the file when the function returns. The parent folder must exist already.
    std::ofstream(file, std::ios::binary) << text;
}

// Another program's list as GLib writes it, with one entry of its own and one for our picture.
const std::string kOtherList = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <!-- 日本語 kept -->
  <bookmark href="file:///home/u/doc%20one.txt" added="2026-01-01T00:00:00Z" modified="2026-01-01T00:00:00Z" visited="2026-01-01T00:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:applications>
          <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2026-01-01T00:00:00Z" count="3"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
  <bookmark href="file:///home/u/%E5%86%99%E7%9C%9F.jpg" added="2026-02-02T00:00:00Z" modified="2026-02-02T00:00:00Z" visited="2026-02-02T00:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="image/jpeg"/>
        <bookmark:applications>
          <bookmark:application name="eog" exec="&apos;eog %u&apos;" modified="2026-02-02T00:00:00Z" count="1"/>
          <bookmark:application name="Kumirona" exec="&apos;kumirona %u&apos;" modified="2026-02-02T00:00:00Z" count="4"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

// As long as the stamps in kOtherList, 20 characters, so replacing them leaves the text's length
// unchanged.
const std::string kStamp = "2027-01-04T12:00:00Z";

TEST(RecentList, NewestFirstWithoutRepeatsAndAtMostTen)
{
    std::vector<std::string> files;
    // Twelve additions, 0 to 11, into a list that holds ten: 0 and 1 drop off the end, leaving 11
    // first and 2 last.
    for (int i = 0; i < 12; ++i) files = WithRecentFile(files, "/p/" + std::to_string(i) + ".jpg");
    ASSERT_EQ(files.size(), 10u);
    EXPECT_EQ(files.front(), "/p/11.jpg");
    EXPECT_EQ(files.back(), "/p/2.jpg");
    // Already in the list, so it moves to the front and pushes no other entry out.
    files = WithRecentFile(files, "/p/5.jpg");
    EXPECT_EQ(files.size(), 10u);
    EXPECT_EQ(files.front(), "/p/5.jpg");
    EXPECT_EQ(std::count(files.begin(), files.end(), "/p/5.jpg"), 1);
}

TEST(RecentList, KeptInTheSettingsAndCleared)
{
    TempDir dir;
    SetSettingsLocation(dir.path().string());
    WriteRecentFiles({"/a.jpg", "/b/写真.png"});
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{"/a.jpg", "/b/写真.png"}));
    // Entries are numbered from File0, so File1 is the second one.
    EXPECT_EQ(PeekSetting("File1", "RecentFiles"), "/b/写真.png");
    ClearRecentFiles();
    EXPECT_TRUE(ReadRecentFiles().empty());
    // The location outlives the test, so it is cleared before the temporary folder goes out of
    // use.
    SetSettingsLocation("");
}

TEST(FileUriTest, EscapesAndReadsBack)
{
    // A space, # and % all have to be escaped: an unescaped # would start a fragment and a bare %
    // would read as an escape.
    const std::string path = "/home/u/写真 #1%.jpg";
    const std::string uri = FileUri(path);
    EXPECT_EQ(uri.find(' '), std::string::npos);
    EXPECT_EQ(uri.find('#'), std::string::npos);
    EXPECT_EQ(PathOfFileUri(uri), path);
    EXPECT_EQ(PathOfFileUri("file:///home/u/%E5%86%99%E7%9C%9F.jpg"), "/home/u/写真.jpg");
    // An empty host and localhost both mean this machine; another scheme gives an empty path.
    EXPECT_EQ(PathOfFileUri("file://localhost/x.jpg"), "/x.jpg");
    EXPECT_EQ(PathOfFileUri("https://example.com/x.jpg"), "");
}

TEST(MergeXbel, OurEntryUpdatedAndEverythingElseKeptByteForByte)
{
    std::string out;
    ASSERT_TRUE(MergeRecentXbel(kOtherList, "/home/u/写真.jpg", "image/jpeg", kStamp, out));
    // The other program's entry, the comment and eog's mention of our picture are as they were.
    const std::size_t gedit = kOtherList.find("  <!--");
    // Everything from the XML comment up to our picture's bookmark, which covers the whole gedit
    // entry, must appear in the result as one unbroken piece.
    const std::size_t ours = kOtherList.find("  <bookmark href=\"file:///home/u/%E5");
    EXPECT_NE(out.find(kOtherList.substr(gedit, ours - gedit)), std::string::npos);
    EXPECT_NE(out.find("<bookmark:application name=\"eog\" exec=\"&apos;eog %u&apos;\" "
                       "modified=\"2026-02-02T00:00:00Z\" count=\"1\"/>"),
              std::string::npos);
    // The added time stays at its old value; only modified and visited take the new stamp.
    EXPECT_NE(out.find("added=\"2026-02-02T00:00:00Z\" modified=\"" + kStamp + "\" visited=\"" + kStamp + "\">"),
              std::string::npos);
    EXPECT_NE(out.find("name=\"Kumirona\" exec=\"&apos;kumirona %u&apos;\" modified=\"" + kStamp + "\" count=\"5\"/>"),
              std::string::npos);
    EXPECT_EQ(out.find("count=\"4\""), std::string::npos);
    // Only the times and the count changed.
    EXPECT_EQ(out.size(), kOtherList.size()) << out;
}

TEST(MergeXbel, NewPictureAddedBeforeTheEndOthersKept)
{
    std::string out;
    ASSERT_TRUE(MergeRecentXbel(kOtherList, "/photos/new one.png", "image/png", kStamp, out));
    // The new bookmark goes in just before the closing tag, so the text up to there must equal the
    // old text exactly.
    const std::size_t end = kOtherList.rfind("</xbel>");
    EXPECT_EQ(out.substr(0, end), kOtherList.substr(0, end));
    EXPECT_NE(out.find("<bookmark href=\"file:///photos/new%20one.png\" added=\"" + kStamp + "\""), std::string::npos);
    EXPECT_NE(out.find("<mime:mime-type type=\"image/png\"/>"), std::string::npos);
    EXPECT_NE(out.find("name=\"Kumirona\" exec=\"&apos;kumirona %u&apos;\" modified=\"" + kStamp + "\" count=\"1\"/>"),
              std::string::npos);
    // Our result reads back as a list with our picture in it, counted on.
    std::string again;
    // The second merge must find the entry the first one wrote, raising its count from 1 to 2; a
    // duplicate entry would start at 1 again.
    ASSERT_TRUE(MergeRecentXbel(out, "/photos/new one.png", "image/png", "2027-01-05T00:00:00Z", again)) << out;
    EXPECT_NE(again.find("count=\"2\""), std::string::npos);
}

// The cases supply more and more of the nesting bookmark, info, metadata, applications,
// application, so the merge has to create whatever is absent at each depth.
TEST(MergeXbel, EntriesWithoutOurApplicationGainIt)
{
    struct Case {
        const char* name;
        std::string bookmark;
    };
    const std::string open = "<bookmark href=\"file:///x.jpg\" added=\"2026-01-01T00:00:00Z\"";
    const Case cases[] = {
        {"self-closing", open + "/>"},
        {"empty", open + "></bookmark>"},
        {"info only", open + "><info/></bookmark>"},
        {"other metadata", open + "><info><metadata owner=\"http://else\"/></info></bookmark>"},
        {"no applications", open + "><info><metadata owner=\"http://freedesktop.org\"><mime:mime-type "
                                   "type=\"image/jpeg\"/></metadata></info></bookmark>"},
        {"other application",
         open + "><info><metadata owner=\"http://freedesktop.org\"><bookmark:applications><bookmark:application "
                "name=\"eog\" exec=\"eog\" count=\"2\"/></bookmark:applications></metadata></info></bookmark>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string list = "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\" "
                                 "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
                                 "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">" +
                                 c.bookmark + "</xbel>\n";
        std::string out;
        ASSERT_TRUE(MergeRecentXbel(list, "/x.jpg", "image/jpeg", kStamp, out));
        EXPECT_NE(out.find("name=\"Kumirona\""), std::string::npos) << out;
        EXPECT_NE(out.find("added=\"2026-01-01T00:00:00Z\""), std::string::npos) << out;
        EXPECT_NE(out.find("visited=\"" + kStamp + "\""), std::string::npos) << out;
        // Searching again from one character past the first match proves that there is no second
        // bookmark for the same picture.
        EXPECT_EQ(out.find("<bookmark href", out.find("<bookmark href") + 1), std::string::npos) << out;
        std::string again;
        ASSERT_TRUE(MergeRecentXbel(out, "/x.jpg", "image/jpeg", kStamp, again)) << out;
        EXPECT_NE(again.find("count=\"2\""), std::string::npos) << again;
    }
}

TEST(MergeXbel, PrefixesBoundElsewhereStillReadAndWrittenRight)
{
    // The namespaces under other prefixes: our additions declare their own.
    const std::string list =
        "<xbel version=\"1.0\" xmlns:b=\"http://www.freedesktop.org/standards/desktop-bookmarks\"><bookmark "
        "href=\"file:///x.jpg\"><info><metadata owner=\"http://freedesktop.org\"><b:applications><b:application "
        "name=\"Kumirona\" exec=\"k\" count=\"7\"/></b:applications></metadata></info></bookmark></xbel>";
    std::string out;
    ASSERT_TRUE(MergeRecentXbel(list, "/x.jpg", "image/jpeg", kStamp, out));
    // The existing entry uses the prefix b, so it has to be recognised by its namespace, not by
    // the text "bookmark:"; its count goes from 7 to 8.
    EXPECT_NE(out.find("count=\"8\""), std::string::npos) << out;
    std::string fresh;
    // A picture not in the list yet: the entry is added although the list binds neither the prefix
    // bookmark nor mime, and the merge after it has to read that entry back.
    ASSERT_TRUE(MergeRecentXbel(list, "/y.jpg", "image/jpeg", kStamp, fresh));
    std::string again;
    EXPECT_TRUE(MergeRecentXbel(fresh, "/y.jpg", "image/jpeg", kStamp, again)) << fresh;
    EXPECT_NE(again.find("count=\"2\""), std::string::npos) << again;
}

TEST(MergeXbel, MalformedListsRefused)
{
    // In turn: a tag left open, no XML, a different root element, and a byte that is not valid
    // UTF-8.
    for (const std::string& bad : {std::string("<xbel><bookmark></xbel>"), std::string("not xml at all"),
                                   std::string("<other/>"), std::string("<xbel>\xff</xbel>")}) {
        SCOPED_TRACE(bad);
        // Preset so that a refused merge can be seen to leave the output alone.
        std::string out = "unchanged";
        EXPECT_FALSE(MergeRecentXbel(bad, "/x.jpg", "image/jpeg", kStamp, out));
        EXPECT_EQ(out, "unchanged");
    }
}

// Redirects the desktop's data folder and the settings into one temporary folder, so these tests
// do not touch the user's own lists. TearDown restores the variable and clears the settings
// location.
class DesktopRecent : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string because the pointer getenv returns may not survive the setenv
        // below.
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        setenv("XDG_DATA_HOME", (dir_.path() / "data").c_str(), 1);
        SetSettingsLocation((dir_.path() / "settings").string());
    }
    void TearDown() override
    {
        if (old_) setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        SetSettingsLocation("");
    }
    TempDir dir_;
    // Empty when the variable was not set, which TearDown must tell apart from set to an empty
    // string.
    std::optional<std::string> old_;
};

TEST_F(DesktopRecent, NoteWritesBothListsAndANewFileIsPrivate)
{
    const std::filesystem::path file = DesktopRecentFile();
    EXPECT_EQ(file, dir_.path() / "data" / "recently-used.xbel");
    // The data folder does not exist yet, so the first call has to create it along with the file.
    NoteRecentFile("/photos/a.jpg");
    NoteRecentFile("/photos/b.png");
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{"/photos/b.png", "/photos/a.jpg"}));
    const std::string text = Slurp(file);
    EXPECT_NE(text.find("file:///photos/a.jpg"), std::string::npos);
    EXPECT_NE(text.find("<mime:mime-type type=\"image/png\"/>"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DesktopRecent, AnotherProgramsEntrySurvivesAndTheModeIsKept)
{
    const std::filesystem::path file = DesktopRecentFile();
    std::filesystem::create_directories(file.parent_path());
    Spit(file, kOtherList);
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(NoteDesktopRecentFile(file, "/home/u/写真.jpg", "image/jpeg", 1800000000), DesktopRecentResult::Written);
    const std::string text = Slurp(file);
    EXPECT_NE(text.find("gedit %u"), std::string::npos);
    EXPECT_NE(text.find("count=\"5\""), std::string::npos);
    // XbelStamp turns the same count of seconds into the text expected here: 1800000000 is
    // 2027-01-15T08:00:00Z.
    EXPECT_NE(text.find("modified=\"" + XbelStamp(1800000000) + "\" count=\"5\""), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // 0640 differs from the 0600 a new file gets, so a replacement that lost the old mode would
    // show.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(DesktopRecent, MalformedFileLeftUntouched)
{
    const std::filesystem::path file = DesktopRecentFile();
    std::filesystem::create_directories(file.parent_path());
    // Half the text has lost at least the closing xbel tag, so it is not well-formed.
    const std::string broken = kOtherList.substr(0, kOtherList.size() / 2);
    Spit(file, broken);
    EXPECT_EQ(NoteDesktopRecentFile(file, "/photos/a.jpg", "image/jpeg", 1800000000), DesktopRecentResult::Malformed);
    EXPECT_EQ(Slurp(file), broken);
    // The program's own list is still kept.
    NoteRecentFile("/photos/a.jpg");
    EXPECT_EQ(ReadRecentFiles(), std::vector<std::string>{"/photos/a.jpg"});
    EXPECT_EQ(Slurp(file), broken);
}

TEST(RecentStamp, IsUtcIso8601)
{
    EXPECT_EQ(XbelStamp(0), "1970-01-01T00:00:00Z");
}

} // namespace
