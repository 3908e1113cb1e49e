// Saves under faults: the file-size limit, kill -9 at any moment, a read-only target and the
// leftovers of programs that died mid-save. The original stays byte-identical or the new file is
// complete, and no temporary file outlives the next save.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

// Each test puts a target file in its own temporary folder, makes a save fail, die or meet
// leftovers, then checks the bytes of the target and the folder's full list of names. Saves that
// may be killed run in a forked child, and the parent reaps it before it looks at the folder.
// Names returns a sorted set, so the order in which the directory is read does not matter, and
// hidden temporary files show up in it too.
std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().native());
    return names;
}

TEST(SaveFaults, FileSizeLimitFailsTheSaveInsteadOfKillingIt)
{
    TempDir dir;
    const fs::path target = dir / "photo.bmp";
    WriteBytes(target, "the original bytes");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Default SIGXFSZ handling, as a program that never thought of it has.
        std::signal(SIGXFSZ, SIG_DFL);
        // The picture needs 400 rows of 1200 bytes, 480000 in all, so the save must hit the 65536
        // limit. The limit is set after the fork and binds only the child.
        rlimit low{65536, 65536};
        if (::setrlimit(RLIMIT_FSIZE, &low) != 0) ::_exit(3);
        // _exit skips destructors, so the child does not delete the folder the parent still
        // checks. Exit codes: 0 the expected error, 1 the save succeeded, 2 another error, 3 the
        // limit could not be set.
        const bool saved = ImgKitBmpFileSave(target, MakeDib24(400, 400, Gray(9)), "", "");
        ::_exit(saved ? 1 : ImgKitLastError().find("too large") != std::string::npos ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(target), "the original bytes");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"photo.bmp"});
}

TEST(SaveFaults, KillAtAnyMomentLeavesTheOldOrTheNewFileAndNothingElse)
{
    TempDir dir;
    const fs::path target = dir / "photo.bmp";
    // Two different greys give two different files, so the bytes show which save a round ended on.
    const ImageBlock a = MakeDib24(1200, 900, Gray(10));
    const ImageBlock b = MakeDib24(1200, 900, Gray(20));
    ASSERT_TRUE(ImgKitBmpFileSave(dir / "a.ref", a, "", ""));
    ASSERT_TRUE(ImgKitBmpFileSave(dir / "b.ref", b, "", ""));
    const std::string bytesA = ReadBytes(dir / "a.ref");
    const std::string bytesB = ReadBytes(dir / "b.ref");
    // The references must go before the rounds start, since the name count below allows only the
    // target and one leftover.
    fs::remove(dir / "a.ref");
    fs::remove(dir / "b.ref");
    WriteBytes(target, "the original bytes");
    ::chmod(target.c_str(), 0640);

    // The kill comes after 1 ms in round 0 and 48.5 ms in round 19. The target carries over from
    // round to round, and so does a leftover: the limit of two names holds only if later saves
    // clear earlier ones.
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) ImgKitBmpFileSave(target, i % 2 ? b : a, "", "");
        }
        ::usleep(static_cast<useconds_t>(1000 + round * 2500));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = ReadBytes(target);
        EXPECT_TRUE(now == "the original bytes" || now == bytesA || now == bytesB) << "round " << round;
        struct stat st {};
        ::stat(target.c_str(), &st);
        // A replaced file must keep the 0640 set on the original; the mask drops the file type
        // bits.
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        // A kill between naming the new file and the rename leaves at most one name behind.
        EXPECT_LE(Names(dir.path()).size(), 2u);
    }
    ASSERT_TRUE(ImgKitBmpFileSave(target, a, "", "")) << ImgKitLastError();
    EXPECT_EQ(ReadBytes(target), bytesA);
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"photo.bmp"});
}

TEST(SaveFaults, ReadOnlyTargetIsRefused)
{
    TempDir dir;
    const fs::path target = dir / "keep.jpg";
    WriteBytes(target, "protected");
    ::chmod(target.c_str(), 0444);
    // Replacing a file by rename needs write permission on the folder, not on the file, so mode
    // 0444 alone would not stop such a save.
    EXPECT_FALSE(ImgKitJpegFileSave(target, MakeDib24(4, 4, Gray(1)), "", "", 90, 0));
    EXPECT_NE(ImgKitLastError().find("read-only"), std::string::npos) << ImgKitLastError();
    EXPECT_EQ(ReadBytes(target), "protected");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"keep.jpg"});
}

TEST(SaveFaults, NextSaveRemovesOnlyLeftoversOfDeadPrograms)
{
    TempDir dir;
    // The child ends at once and is reaped, which leaves a pid with no process behind it;
    // unreaped, it would still exist as a zombie.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = ".photo.bmp.kumirona-" + std::to_string(gone) + "-aB3xYz.tmp";
    const std::string otherTarget = ".x.tif.kumirona-" + std::to_string(gone) + "-qqqqqq.tmp";
    const std::string live = ".photo.bmp.kumirona-1-aB3xYz.tmp"; // pid 1 always runs
    const std::string mine = ".photo.bmp.kumirona-" + std::to_string(::getpid()) + "-aaaaaa.tmp";
    const std::string users = "notes.kumirona-" + std::to_string(gone) + "-aB3xYz.tmp";  // no leading dot
    const std::string near = ".photo.bmp.kumirona-" + std::to_string(gone) + "-aB3.tmp"; // not our shape
    for (const std::string& name : {dead, otherTarget, live, mine, users, near}) WriteBytes(dir / name, "x");
    // A directory with a fitting name and a dead pid must stay as well.
    fs::create_directory(dir / (".d.kumirona-" + std::to_string(gone) + "-abcdef.tmp"));

    ASSERT_TRUE(ImgKitBmpFileSave(dir / "photo.bmp", MakeDib24(2, 2, Gray(3)), "", "")) << ImgKitLastError();
    // Only dead and otherTarget are gone: a leftover is removed even when it belongs to a
    // different target in the same folder.
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"photo.bmp", live, mine, users, near,
                                                        ".d.kumirona-" + std::to_string(gone) + "-abcdef.tmp"}));
}

} // namespace
