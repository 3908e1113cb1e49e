/*
 * Tests the copies kept for recovering unsaved pictures, from the byte format up to a folder
 * shared by several running processes. The format tests encode a patterned block and decode it
 * again, whole or damaged. The folder tests drive a RecoveryStore: copies are written and removed
 * under a serial, Flush makes the result visible on disk, and ClaimLeftovers takes over copies
 * whose owner has ended. Each folder test has its own temporary root, so copies from elsewhere
 * cannot mix in.
 */
#include "services/recovery_store.h"

#include <csignal>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "imagekit/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// A block of the depth with every byte after the header set from its position, so any shifted or
// lost byte shows.
ImageBlock Patterned(int width, int height, int bits)
{
    const int colours = bits <= 8 ? (1 << bits) : 0;
    ImageBlock block = NewDib(width, height, bits, colours);
    auto* p = reinterpret_cast<std::uint8_t*>(block.data());
    // Starts after the header so the block stays readable. As 131 is odd, 256 neighbouring
    // positions get 256 different values: position 40 gives 127, position 41 gives 2.
    for (std::size_t i = sizeof(BitmapInfoHeader); i < block.size(); ++i) p[i] = static_cast<std::uint8_t>(i * 131 + 7);
    return block;
}

bool SameBlock(const ImageBlock& a, const ImageBlock& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// SetUp makes only the root; the store has to create the folder below it, except where a test
// makes that itself.
class RecoveryFolder : public ::testing::Test {
protected:
    void SetUp() override { root_ = kit::MakeTemporaryFolder("recovery-test-"); }
    void TearDown() override { fs::remove_all(root_); }
    fs::path Folder() const { return root_ / "kumirona" / "recovery"; }
    fs::path root_;
};

RecoveryRecord Record(const std::string& path, int zoom)
{
    return RecoveryRecord{path, fs::path(path).filename().string(), zoom, true};
}

} // namespace

TEST(RecoveryCopyFormat, RoundTripIsByteIdenticalForEveryDepth)
{
    for (bool compress : {false, true}) {
        for (int bits : {1, 4, 8, 16, 24, 32}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, compress " << compress);
            // At 24 bits a row of 37 pixels is 111 bytes, padded to 112; at 1 bit it is 5 bytes,
            // padded to 8.
            const ImageBlock block = Patterned(37, 11, bits); // odd width: padded rows
            const RecoveryRecord record{"/home/u/写真/a b.jpg", "a b.jpg", 4, true};
            std::string reason;
            const auto copy = DecodeRecoveryCopy(EncodeRecoveryCopy(record, block, compress), reason);
            ASSERT_TRUE(copy) << reason;
            EXPECT_TRUE(SameBlock(copy->picture, block));
            EXPECT_EQ(copy->record.path, record.path);
            EXPECT_EQ(copy->record.caption, record.caption);
            EXPECT_EQ(copy->record.zoomStep, 4);
            EXPECT_TRUE(copy->record.modified);
        }
    }
}

TEST(RecoveryCopyFormat, DamagedBytesAreRefused)
{
    const ImageBlock block = Patterned(20, 6, 24);
    const auto good = EncodeRecoveryCopy(Record("/p/x.png", 2), block, true);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"magic only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8)});
    cases.push_back({"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 9)});
    auto flipped = good;
    flipped[flipped.size() / 2] ^= 0x40;
    cases.push_back({"one bit changed", flipped});
    auto badMagic = good;
    badMagic[0] = 'X';
    cases.push_back({"other magic", badMagic});
    // A block whose header lies about its size, with a correct checksum: the header check catches it.
    ImageBlock lying = Patterned(20, 6, 24);
    // The header now claims 600 rows over data for 6; decoding by it would run far past the block.
    lying.Header()->biHeight = 600;
    cases.push_back({"header larger than block", EncodeRecoveryCopy(Record("/p/x.png", 2), lying, false)});
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(DecodeRecoveryCopy(c.bytes, reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}

TEST(RecoveryFolderPlace, FollowsXdgStateHome)
{
    const char* old = std::getenv("XDG_STATE_HOME");
    // Copied before setenv runs, since that may invalidate the pointer; old itself is used later
    // only to tell set from unset.
    const std::string saved = old ? old : "";
    setenv("XDG_STATE_HOME", "/tmp/state-x", 1);
    EXPECT_EQ(DefaultRecoveryFolder(), fs::path("/tmp/state-x/kumirona/recovery"));
    setenv("XDG_STATE_HOME", "relative", 1); // invalid, so the home default
    EXPECT_EQ(DefaultRecoveryFolder().filename(), "recovery");
    EXPECT_NE(DefaultRecoveryFolder().string().find("/.local/state/kumirona/"), std::string::npos);
    if (old) setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else unsetenv("XDG_STATE_HOME");
}

TEST_F(RecoveryFolder, WritesReplaceAndRemovalsFollowInOrder)
{
    RecoveryStore store(Folder());
    ASSERT_TRUE(store.Ready());
    EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    const int serial = store.NewSerial();
    store.Write(serial, Record("/p/a.bmp", 2), Patterned(8, 8, 8));
    // The same serial again, with another size, depth and zoom, so the file read back tells which
    // write came last.
    store.Write(serial, Record("/p/a.bmp", 3), Patterned(9, 9, 24));
    store.Flush();
    std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(store.FileFor(serial), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string reason;
    const auto copy = DecodeRecoveryCopy(bytes, reason);
    ASSERT_TRUE(copy) << reason;
    EXPECT_EQ(copy->record.zoomStep, 3);
    EXPECT_TRUE(SameBlock(copy->picture, Patterned(9, 9, 24)));
    store.Write(serial, Record("/p/a.bmp", 2), Patterned(8, 8, 8));
    // Removal straight after a write, with no Flush between: were the order lost, the write would
    // bring the file back.
    store.Remove(serial);
    store.Flush();
    EXPECT_FALSE(fs::exists(store.FileFor(serial)));
}

// A child process writes copies and dies by SIGKILL (or waits, alive); the parent's store claims
// exactly the dead one's copies.
TEST_F(RecoveryFolder, ClaimsOnlyCopiesWhoseOwnerIsGone)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Starts a child that writes two copies, and returns once the child has reported them written
    // through the pipe.
    auto spawn = [&](bool die) {
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(30); // never outlives a stuck test
            {
                RecoveryStore store(Folder());
                for (int i = 0; i < 2; ++i)
                    store.Write(store.NewSerial(),
                                Record("/p/" + std::to_string(getpid()) + "-" + std::to_string(i), i),
                                Patterned(10 + i, 5, 24));
                store.Flush();
                (void)!write(ready[1], "x", 1);
                if (die) raise(SIGKILL);
                // Keeps the store object, and with it the child's hold on its copies, alive until
                // the parent kills the process.
                pause();
            }
            // _exit leaves without running the exit handlers or flushing the buffers inherited
            // from the test process.
            _exit(0);
        }
        char c;
        // Blocks until the byte arrives, which the child sends after Flush, so both copies exist
        // before the parent goes on.
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        return pid;
    };
    const pid_t dead = spawn(true);
    const pid_t alive = spawn(false);
    int status = 0;
    // Reaping the child makes sure that it has ended before the claim; WIFSIGNALED then confirms
    // that it died by a signal, without running the store's destructor.
    waitpid(dead, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::vector<std::string> failures;
    std::vector<LeftoverCopy> found;
    {
        RecoveryStore store(Folder());
        found = store.ClaimLeftovers(failures);
        EXPECT_TRUE(failures.empty());
        ASSERT_EQ(found.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(found[static_cast<std::size_t>(i)].copy.record.path,
                      "/p/" + std::to_string(dead) + "-" + std::to_string(i));
            EXPECT_TRUE(SameBlock(found[static_cast<std::size_t>(i)].copy.picture, Patterned(10 + i, 5, 24)));
            // Now ours, under our name: a second claimer finds nothing of them.
            EXPECT_TRUE(fs::exists(store.FileFor(found[static_cast<std::size_t>(i)].serial)));
        }
        // The claimed copies moved to the new owner's names, and the dead process's lock file went
        // with them.
        EXPECT_FALSE(fs::exists(Folder() / (std::to_string(dead) + "-1.kmr")));
        EXPECT_FALSE(fs::exists(Folder() / (std::to_string(dead) + ".lock")));
    }
    // The running program's two copies were never touched.
    int left = 0;
    // Lock files are named with a dot after the process id, so the prefix with a dash counts
    // copies only.
    for (const auto& entry : fs::directory_iterator(Folder()))
        if (entry.path().filename().string().starts_with(std::to_string(alive) + "-")) ++left;
    EXPECT_EQ(left, 2);
    kill(alive, SIGKILL);
    waitpid(alive, &status, 0);
    RecoveryStore later(Folder());
    EXPECT_EQ(later.ClaimLeftovers(failures).size(), 2u);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(RecoveryFolder, DamagedCopyIsSetAsideWithAMessage)
{
    fs::create_directories(Folder());
    const auto good = EncodeRecoveryCopy(Record("/p/good.png", 2), Patterned(6, 6, 8), true);
    auto bad = good;
    bad[bad.size() - 20] ^= 1;
    // Named as a process would name its copies, number 999999 with no lock file beside them, so
    // the store takes the owner for gone.
    ASSERT_TRUE(kit::WriteFileAtomically(Folder() / "999999-1.kmr", good));
    ASSERT_TRUE(kit::WriteFileAtomically(Folder() / "999999-2.kmr", bad));
    std::vector<std::string> failures;
    RecoveryStore store(Folder());
    const auto found = store.ClaimLeftovers(failures);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].copy.record.path, "/p/good.png");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("999999-2.kmr"), std::string::npos);
    // Set aside under a new name, so the next claim does not meet it again and the bytes remain.
    EXPECT_TRUE(fs::exists(Folder() / "999999-2.kmr.damaged"));
    // Asked again, nothing more is offered.
    failures.clear();
    EXPECT_TRUE(store.ClaimLeftovers(failures).empty());
    EXPECT_TRUE(failures.empty());
}
