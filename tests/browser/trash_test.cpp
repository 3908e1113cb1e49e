// The freedesktop trash: folders made 0700 where missing (also with no ~/.local/share), the
// .trashinfo with an escaped path and a date, unique names, a file of another file system into its
// volume's own trash (never copied home), and a file that cannot be trashed left where it was.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "browser/trash.h"
#include "tests/browser/browser_support.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

// Uses lstat, so a link reports its own mode and not its target's. A missing path gives 0, which
// fails the permission checks instead of passing unnoticed.
mode_t ModeOf(const fs::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Folders under root/"usb" stand for another file system mounted there.
TrashVolume Simulated(const fs::path& root, const fs::path& folder)
{
    const fs::path usb = fs::canonical(root) / "usb";
    const std::string f = folder.string();
    // The slash in the prefix keeps a sibling such as "usb2" from counting as part of "usb". The
    // home trash lies outside "usb", so it shares device 1 with the ordinary test files.
    if (f == usb.string() || f.starts_with(usb.string() + "/")) return {2, usb};
    return {1, "/"};
}

// Points XDG_DATA_HOME into a temporary folder for the length of each test, so the home trash used
// is never the user's own, and replaces the volume lookup so that one folder can act as a second
// file system without a mount.
class Trash : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resolved once so that expected paths match those built from the canonical root, even if
        // the temporary folder is reached through a link.
        root_ = fs::canonical(dir_.path());
        // The optional keeps "not set" apart from "set but empty", so TearDown can restore either.
        old_ = std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME")) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1); // does not exist yet
    }
    void TearDown() override
    {
        if (old_) ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }
    // Each call builds a new object, so names stay unique across calls only through what is on
    // disk. The lambda holds its own copy of the root and does not depend on the fixture.
    FreedesktopTrash Can() const
    {
        const fs::path root = root_;
        return FreedesktopTrash({}, [root](const fs::path& f) { return Simulated(root, f); });
    }

    TempDir dir_;
    fs::path root_;
    std::optional<std::string> old_;
};

TEST(TrashInfo, PathIsEscapedAndDateIsLocalTime)
{
    // Each byte of the UTF-8 text is escaped on its own: 写 is E5 86 99 and becomes %E5%86%99. The
    // percent sign must be escaped as well, or a name that contains "%20" would decode to
    // something else.
    EXPECT_EQ(PercentEncode("/home/u/写真 100%.jpg"), "/home/u/%E5%86%99%E7%9C%9F%20100%25.jpg");
    EXPECT_EQ(PercentEncode("a-b_c.d~/e\nf#g?"), "a-b_c.d~/e%0Af%23g%3F");
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 4;
    t.tm_hour = 21;
    t.tm_min = 5;
    t.tm_sec = 9;
    // Lets mktime work out daylight saving, so the conversion to a time and back gives 21:05:09 in
    // whatever zone the test runs.
    t.tm_isdst = -1;
    EXPECT_EQ(TrashInfoText("/a%20b", std::mktime(&t)),
              "[Trash Info]\nPath=/a%20b\nDeletionDate=2027-01-04T21:05:09\n");
}

TEST_F(Trash, HomeTrashIsMadeWhereMissingAndNamesStayUnique)
{
    fs::create_directories(root_ / "photos");
    const fs::path home = root_ / "data" / "Trash";
    // The same name is trashed three times, giving "a b.jpg", "a b.2.jpg" and "a b.3.jpg".
    for (int round = 0; round < 3; ++round) {
        WriteBytes(root_ / "photos" / "a b.jpg", "photo " + std::to_string(round));
        const TrashOutcome r = Can().Trash(root_ / "photos" / "a b.jpg");
        ASSERT_TRUE(r.done) << r.reason;
        EXPECT_FALSE(fs::exists(root_ / "photos" / "a b.jpg"));
        EXPECT_EQ(r.trashed.parent_path(), home / "files");
        EXPECT_EQ(ReadBytes(r.trashed), "photo " + std::to_string(round));
        // The info file is named after the name in the trash, while its Path keeps the original
        // one; in the second round "a b.2.jpg.trashinfo" still points to "a b.jpg".
        const std::string info = ReadBytes(home / "info" / (r.trashed.filename().string() + ".trashinfo"));
        EXPECT_NE(info.find("Path=" + PercentEncode((root_ / "photos" / "a b.jpg").string()) + "\n"), std::string::npos)
            << info;
        EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos);
    }
    EXPECT_TRUE(fs::exists(home / "files" / "a b.jpg"));
    EXPECT_TRUE(fs::exists(home / "files" / "a b.2.jpg"));
    EXPECT_TRUE(fs::exists(home / "files" / "a b.3.jpg"));
    for (const fs::path& made : {root_ / "data", home, home / "files", home / "info"})
        EXPECT_EQ(ModeOf(made) & 0777, 0700u) << made;
    EXPECT_EQ(ModeOf(home / "info" / "a b.jpg.trashinfo") & 0777, 0600u);
}

TEST_F(Trash, ALeftoverInFilesIsNeverOverwritten)
{
    const fs::path home = root_ / "data" / "Trash";
    fs::create_directories(home / "files");
    // The name is free in "info" but taken in "files", so checking "info" alone would let the move
    // overwrite this file.
    WriteBytes(home / "files" / "x.jpg", "an older trashed file whose info was lost");
    WriteBytes(root_ / "x.jpg", "new");
    const TrashOutcome r = Can().Trash(root_ / "x.jpg");
    ASSERT_TRUE(r.done) << r.reason;
    EXPECT_EQ(r.trashed.filename(), "x.2.jpg");
    EXPECT_EQ(ReadBytes(home / "files" / "x.jpg"), "an older trashed file whose info was lost");
    // An info file left from the first attempt at the name would tie the older file to the new
    // one's path.
    EXPECT_FALSE(fs::exists(home / "info" / "x.jpg.trashinfo"));
}

TEST_F(Trash, ALinkIsTrashedAsTheLink)
{
    WriteBytes(root_ / "real.jpg", "real");
    // The target is absolute, so the link still resolves after it has moved.
    fs::create_symlink(root_ / "real.jpg", root_ / "link.jpg");
    const TrashOutcome r = Can().Trash(root_ / "link.jpg");
    ASSERT_TRUE(r.done) << r.reason;
    EXPECT_TRUE(fs::is_symlink(r.trashed));
    EXPECT_EQ(ReadBytes(root_ / "real.jpg"), "real");
}

TEST_F(Trash, AnotherFileSystemUsesItsOwnTrash)
{
    const fs::path usb = root_ / "usb";
    const std::string uid = std::to_string(::geteuid());
    fs::create_directories(usb / "DCIM");

    // No .Trash of the administrator: .Trash-$uid, made 0700, the path relative to the volume.
    WriteBytes(usb / "DCIM" / "p 1.jpg", "one");
    TrashOutcome r = Can().Trash(usb / "DCIM" / "p 1.jpg");
    ASSERT_TRUE(r.done) << r.reason;
    const fs::path own = usb / (".Trash-" + uid);
    EXPECT_EQ(r.trashed, own / "files" / "p 1.jpg");
    EXPECT_EQ(ModeOf(own) & 0777, 0700u);
    // The volume's top is stripped from the path, so the entry stays valid when the volume is
    // mounted somewhere else.
    EXPECT_NE(ReadBytes(own / "info" / "p 1.jpg.trashinfo").find("\nPath=DCIM/p%201.jpg\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "data" / "Trash" / "files" / "p 1.jpg")); // nothing went home

    // A .Trash without the sticky bit is not trusted; with it, .Trash/$uid is used.
    fs::create_directory(usb / ".Trash");
    // This is mode 0777, which lacks the sticky bit, so the file goes to the .Trash-$uid folder
    // made above.
    fs::permissions(usb / ".Trash", fs::perms::all);
    WriteBytes(usb / "p2.jpg", "two");
    r = Can().Trash(usb / "p2.jpg");
    ASSERT_TRUE(r.done) << r.reason;
    EXPECT_EQ(r.trashed, own / "files" / "p2.jpg");
    ASSERT_EQ(::chmod((usb / ".Trash").c_str(), 01777), 0);
    WriteBytes(usb / "p3.jpg", "three");
    r = Can().Trash(usb / "p3.jpg");
    ASSERT_TRUE(r.done) << r.reason;
    // The shared .Trash now takes precedence although .Trash-$uid still exists.
    EXPECT_EQ(r.trashed, usb / ".Trash" / uid / "files" / "p3.jpg");
    EXPECT_NE(ReadBytes(usb / ".Trash" / uid / "info" / "p3.jpg.trashinfo").find("\nPath=p3.jpg\n"), std::string::npos);
}

TEST_F(Trash, AFileThatCannotBeTrashedStaysWithAReason)
{
    const fs::path usb = root_ / "usb";
    fs::create_directories(usb);
    // A symlink planted as the volume's trash is refused, and the photo is not copied home.
    fs::create_directories(root_ / "elsewhere");
    fs::create_symlink(root_ / "elsewhere", usb / (".Trash-" + std::to_string(::geteuid())));
    WriteBytes(usb / "keep.jpg", "keep");
    TrashOutcome r = Can().Trash(usb / "keep.jpg");
    EXPECT_FALSE(r.done);
    EXPECT_NE(r.reason.find("ごみ箱"), std::string::npos) << r.reason;
    EXPECT_EQ(ReadBytes(usb / "keep.jpg"), "keep");
    // Nothing may be created through the link, not even the "files" and "info" folders.
    EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
    EXPECT_FALSE(fs::exists(root_ / "data" / "Trash" / "files" / "keep.jpg"));

    // A missing file, and a home trash that cannot be made (a file stands at its name).
    r = Can().Trash(root_ / "missing.jpg");
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.reason.empty());
    // A plain file here stops "data/Trash" from being created. This needs the two calls before to
    // have left no "data" folder behind.
    WriteBytes(root_ / "data", "not a folder");
    WriteBytes(root_ / "photo.jpg", "photo");
    r = Can().Trash(root_ / "photo.jpg");
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.reason.empty());
    EXPECT_EQ(ReadBytes(root_ / "photo.jpg"), "photo");
}

TEST_F(Trash, ReadOnlyFolderKeepsTheFileAndItsInfoIsRemoved)
{
    fs::create_directories(root_ / "ro");
    WriteBytes(root_ / "ro" / "a.jpg", "a");
    // The file stays readable, but taking an entry out of a folder needs write permission on that
    // folder, so the move into the trash fails.
    ASSERT_EQ(::chmod((root_ / "ro").c_str(), 0555), 0);
    {
        PermissionsApply permissions;
        const TrashOutcome r = Can().Trash(root_ / "ro" / "a.jpg");
        EXPECT_FALSE(r.done);
        EXPECT_FALSE(r.reason.empty());
    }
    ::chmod((root_ / "ro").c_str(), 0755);
    EXPECT_EQ(ReadBytes(root_ / "ro" / "a.jpg"), "a");
    // is_empty throws for a missing path, so this also shows that the info folder was made. An
    // entry left in it would describe a file that never reached the trash.
    EXPECT_TRUE(fs::is_empty(root_ / "data" / "Trash" / "info"));
}

TEST(TrashPlaces, HomeTrashFollowsXdgDataHome)
{
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // A copy, since the pointer from getenv may not survive the setenv calls below.
    const std::string saved = oldData ? oldData : "";
    ::setenv("XDG_DATA_HOME", "/tmp/somewhere", 1);
    EXPECT_EQ(HomeTrashFolder(), fs::path("/tmp/somewhere/Trash"));
    ::setenv("XDG_DATA_HOME", "relative/path", 1); // invalid: ignored
    const char* home = std::getenv("HOME");
    // Without an absolute HOME there is no known fallback to compare with, so the check is
    // skipped.
    if (home && home[0] == '/') {
        EXPECT_EQ(HomeTrashFolder(), fs::path(home) / ".local/share/Trash");
    }
    if (oldData) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    // The real volume of a folder: a top that holds it on the same device.
    const TrashVolume v = VolumeOfFolder("/tmp");
    EXPECT_FALSE(v.topdir.empty());
    // rfind with position 0 can match only at the start, so 0 means that the top is a prefix of
    // the folder; both "/" and "/tmp" satisfy it.
    EXPECT_EQ(fs::path("/tmp").string().rfind(v.topdir.string(), 0), 0u);
}

} // namespace
