// Scanning through SANE's test backend: the tests point SANE_CONFIG_DIR at a folder of their own
// that enables only the test backend (or nothing, for "no scanner"). The backend's default page
// is 80 x 100 mm of solid black; its feeder is empty after 10 pages.

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "imagekit/imgkit.h"
#include "imagekit/scan.h"
#include "tests/support/dib_builders.h"

extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace {

namespace fs = std::filesystem;

// SANE reads its configuration folder once per process: one folder serves every test of a run.
const TempDir& SaneFolder(const std::string& dllConf)
{
    static TempDir dir;
    static const bool written = [&] {
        WriteBytes(dir / "dll.conf", dllConf);
        WriteBytes(dir / "test.conf", "number_of_devices 2\n");
        return true;
    }();
    (void)written;
    return dir;
}

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static void* const keep = dlopen(KUMIRONA_SANE_BACKENDS "/libsane-test.so.1", RTLD_NOW | RTLD_NODELETE);
        (void)keep;
        setenv("SANE_CONFIG_DIR", SaneFolder("test\n").path().c_str(), 1);
    }
    TempDir dir_;
};

// Cancels once the page has passed a number of bytes.
class CancelAfter : public ScanMonitor {
public:
    CancelAfter(int page, std::int64_t bytes) : page_(page), bytes_(bytes) {}
    void PageStarted(int page) override { current_ = page; }
    bool Progress(std::int64_t done, std::int64_t total) override
    {
        lastTotal = total;
        ++calls;
        return !(current_ == page_ && done >= bytes_);
    }
    int calls = 0;
    std::int64_t lastTotal = 0;

private:
    int page_;
    std::int64_t bytes_;
    int current_ = 0;
};

// Every setting given: the device keeps what the last scan set for the rest of the process.
ScanSettings Full()
{
    ScanSettings s;
    s.source = "Flatbed";
    s.mode = "grey";
    s.resolution = 50;
    s.area = true;
    s.right = 80;
    s.bottom = 100;
    return s;
}

TEST_F(ScanTest, ListsTheTestDevices)
{
    const std::vector<ScanDevice> devices = ImgKitScanDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "test:0");
    EXPECT_EQ(devices[1].name, "test:1");
}

// In a process of its own, whose SANE folder enables nothing. The folder goes before the child
// ends: _Exit runs no destructors. The child runs this test again from the start with our
// environment, so its temporary folders go into one of ours, which shows what it leaves behind.
TEST(ScanNoDevice, NoScannerFound)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* kChild = "KUMIRONA_TEST_SCAN_CHILD";
    std::optional<TempDir> childTemp;
    std::optional<std::string> tmpdir;
    if (!std::getenv(kChild)) {
        childTemp.emplace();
        if (const char* t = std::getenv("TMPDIR")) tmpdir = t;
        setenv("TMPDIR", childTemp->path().c_str(), 1);
        setenv(kChild, "1", 1);
    }
    EXPECT_EXIT(
        {
            bool ok = false;
            {
                TempDir none;
                WriteBytes(none / "dll.conf", "");
                setenv("SANE_CONFIG_DIR", none.path().c_str(), 1);
                ok = ImgKitScanDevices().empty() && !ImgKitScan("", {}, NoScanMonitor()) &&
                     ImgKitLastError() == "no scanner found" && !ImgKitScanCancelled() &&
                     ImgKitScanMulti("", {}, none.path(), "page", NoScanMonitor()) == 0;
            }
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv(kChild);
    if (tmpdir) setenv("TMPDIR", tmpdir->c_str(), 1);
    else unsetenv("TMPDIR");
    ASSERT_TRUE(childTemp);
    EXPECT_TRUE(fs::is_empty(childTemp->path())) << "the child left a folder in " << childTemp->path();
}

TEST_F(ScanTest, UnknownDeviceFails)
{
    EXPECT_FALSE(ImgKitScan("test:9", {}, NoScanMonitor()));
    EXPECT_FALSE(ImgKitLastError().empty());
}

TEST_F(ScanTest, ChoicesOfTheTestDevice)
{
    ScanChoices c;
    ASSERT_TRUE(ImgKitScanChoices("test:0", c));
    EXPECT_EQ(c.sources, (std::vector<std::string>{"Flatbed", "Automatic Document Feeder"}));
    EXPECT_EQ(c.modes, (std::vector<std::string>{"colour", "grey", "lineart"})); // lineart as 1-bit grey
    EXPECT_EQ(c.minResolution, 1);
    EXPECT_EQ(c.maxResolution, 1200);
    EXPECT_EQ(c.maxWidth, 200);
    EXPECT_EQ(c.current.mode, "grey");
    EXPECT_EQ(c.current.right, 80);
    EXPECT_EQ(c.current.bottom, 100);
}

struct ModeCase {
    const char* name;
    const char* mode;
    int resolution;
    int bits;
    int width, height; // 80 x 100 mm at the resolution, cut to whole pixels
};
class ScanModes : public ScanTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ScanModes, OnePageInTheModesDepth)
{
    const ModeCase& c = GetParam();
    ScanSettings s = Full();
    s.mode = c.mode;
    s.resolution = c.resolution;
    CancelAfter never(99, 0);
    const ImageBlock page = ImgKitScan("test:0", s, never);
    ASSERT_TRUE(page) << ImgKitLastError();
    EXPECT_EQ(page.BitCount(), c.bits);
    EXPECT_EQ(page.Width(), c.width);
    EXPECT_EQ(page.Height(), c.height);
    // The page says how large it was: the dots per inch as pixels per metre.
    const int perMeter = static_cast<int>(std::lround(c.resolution / 0.0254));
    EXPECT_EQ(page.Header()->biXPelsPerMeter, perMeter);
    EXPECT_EQ(page.Header()->biYPelsPerMeter, perMeter);
    EXPECT_EQ(PixelAt(page, 3, 3), (Rgb{0, 0, 0})); // solid black
    EXPECT_GT(never.calls, 0);
    EXPECT_GT(never.lastTotal, 0);
}

INSTANTIATE_TEST_SUITE_P(Test, ScanModes,
                         ::testing::Values(ModeCase{"grey", "grey", 50, 8, 157, 196},
                                           ModeCase{"colour", "colour", 100, 24, 314, 393},
                                           ModeCase{"lineart", "lineart", 100, 1, 314, 393}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ScanTest, AreaIsScanned)
{
    ScanSettings s = Full();
    s.resolution = 100;
    s.left = 20;
    s.right = 0; // corners in any order
    s.top = 0;
    s.bottom = 10;
    const ImageBlock page = ImgKitScan("test:0", s, NoScanMonitor());
    ASSERT_TRUE(page) << ImgKitLastError();
    EXPECT_NEAR(page.Width(), 79, 1);
    EXPECT_NEAR(page.Height(), 39, 1);
}

TEST_F(ScanTest, BatchFromTheFeeder)
{
    ScanSettings s = Full();
    s.source = "Automatic Document Feeder";
    s.pages = 3;
    EXPECT_EQ(ImgKitScanMulti("test:0", s, dir_.path(), "page", NoScanMonitor()), 3);
    for (int i = 0; i < 3; ++i) {
        ImgKitFileInfo info;
        EXPECT_TRUE(ImgKitFileType(ScanPageFile(dir_.path(), "page", i), info)) << i;
        EXPECT_EQ(info.width, 157);
    }
    EXPECT_FALSE(fs::exists(ScanPageFile(dir_.path(), "page", 3)));
    EXPECT_EQ(ScanPageFile(dir_.path(), "page", 2).filename(), "page.002");

    s.pages = 0; // until the feeder is empty
    EXPECT_EQ(ImgKitScanMulti("test:0", s, dir_.path(), "all", NoScanMonitor()), 10);
}

TEST_F(ScanTest, BatchFromAFlatbedIsOnePage)
{
    const ScanSettings s = Full();
    EXPECT_EQ(ImgKitScanMulti("test:0", s, dir_.path(), "page", NoScanMonitor()), 1);
}

// SANE's backends stop their reader thread on a cancel with an asynchronous pthread_cancel, which
// could end it while it held the C library's loader locks (the kit now loads the unwinder first,
// see scan.cpp); whatever needs those locks next then waits for ever. The cancel cases run in a
// process of their own with a time limit, so that a hang costs seconds and fails one case with a
// message instead of stopping the whole run. A case takes well under a second.
enum class ChildEnd { Passed, Failed, Hung };

ChildEnd RunInChild(const std::function<void()>& body, std::chrono::seconds limit)
{
    std::fflush(stdout); // nothing buffered is written twice
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed: " << std::strerror(errno);
        return ChildEnd::Failed;
    }
    if (child == 0) {
        body();
        const bool failed = ::testing::Test::HasFailure(); // the failures were printed as they came
        if (__lsan_do_leak_check) __lsan_do_leak_check();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(failed ? 1 : 0); // no exit handlers: they may need a lock left held
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done < 0 && errno != EINTR) {
            ADD_FAILURE() << "waitpid failed: " << std::strerror(errno);
            return ChildEnd::Failed;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
            return ChildEnd::Hung;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Passed : ChildEnd::Failed;
}

// No second try after a hang: the hang came by chance, and a retry would hide its return.
void RunCancelCase(const std::function<void()>& body)
{
    constexpr std::chrono::seconds kLimit{10};
    switch (RunInChild(body, kLimit)) {
    case ChildEnd::Passed: break;
    case ChildEnd::Failed: ADD_FAILURE() << "the cancel case failed in its own process (its messages are above)"; break;
    case ChildEnd::Hung:
        ADD_FAILURE() << "the scanner backend hung on cancel (stopped after " << kLimit.count() << " s)";
        break;
    }
}

TEST_F(ScanTest, CancelMidScan)
{
    RunCancelCase([this] {
        ScanSettings s = Full();
        s.mode = "colour";
        s.resolution = 100; // 315 x 393 x 3 bytes: many reads
        CancelAfter cancel(0, 1);
        EXPECT_FALSE(ImgKitScan("test:0", s, cancel));
        EXPECT_TRUE(ImgKitScanCancelled());
        EXPECT_EQ(cancel.calls, 1);

        // A batch cancelled on its second page keeps the first.
        s.source = "Automatic Document Feeder";
        s.pages = 3;
        CancelAfter second(1, 1);
        EXPECT_EQ(ImgKitScanMulti("test:0", s, dir_.path(), "page", second), 1);
        EXPECT_TRUE(ImgKitScanCancelled());
        EXPECT_FALSE(fs::exists(ScanPageFile(dir_.path(), "page", 1)));

        // The device is usable again afterwards.
        s.pages = 0;
        EXPECT_TRUE(ImgKitScan("test:0", s, NoScanMonitor()));
        EXPECT_FALSE(ImgKitScanCancelled());
    });
}

} // namespace

// SANE's test backend loses its transfer buffer when a scan is cancelled (its reader thread is
// stopped without freeing it). The tests keep the backend loaded after sane_exit, so that the
// leak check can name it, and leave out only its leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libsane-test.so\n";
}

// The cancel cases run in children of their own; this process ends normally, so the SANE folder
// of the run (a static TempDir) is removed.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
