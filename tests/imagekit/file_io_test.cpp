/*
 * Exercises loading, probing and saving on real files, with a TempDir for each test. Probing and
 * loading go by a file's content, and a refusal leaves its reason in the last-error text, which
 * stays set between calls. Saving is held to all or nothing: after a failure the tests compare the
 * target's bytes, its mode and the folder's listing with what was there before. Some tests change
 * settings of the whole process (umask, file-size limit, signal handler) and put them back before
 * they check the result.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"
#include "imagekit/photo_metadata.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

// The smallest GIF: 1 x 1, two colours, pixel 0.
const std::string kGif{"GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                       "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
                       35};

// A set, because directory_iterator gives entries in no fixed order. Links are listed under their
// own names and not followed, so a dangling link still counts; a temporary file left behind by a
// save shows as an extra name.
std::set<std::string> Names(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The mask drops the file-type bits and keeps the permission, set-id and sticky bits. The struct
// starts zeroed, so if stat fails the result is 0, which matches none of the modes expected here.
// stat follows links.
mode_t ModeOf(const fs::path& file)
{
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 07777;
}

// The values stay within a byte (at most 200 and 180) and no two pixels are equal, so a picture
// that comes back flipped or shifted fails SamePixels.
ImageBlock Picture()
{
    return MakeDib24(6, 4, [](int x, int y) { return Rgb{x * 40, y * 60, 100}; });
}

// Each name carries an extension that belongs to another format, so a reader that went by the name
// would pick the wrong decoder.
TEST(FileIoDispatch, ByContentWhateverTheName)
{
    TempDir dir;
    const ImageBlock picture = Picture();
    struct Case {
        const char* format;
        const char* name;
        // The lambdas hold the picture by reference, so it has to outlive the table of cases.
        std::function<bool(const fs::path&)> write;
        int width, height;
    };
    const std::vector<Case> cases{
        {"BMP", "photo.jpg", [&](const fs::path& f) { return ImgKitBmpFileSave(f, picture, "", ""); }, 6, 4},
        {"TIFF", "photo.bmp", [&](const fs::path& f) { return ImgKitTiffFileSave(f, picture, "", ""); }, 6, 4},
        // quality 5 is taken as 30, not refused
        {"JPEG", "photo.tif", [&](const fs::path& f) { return ImgKitJpegFileSave(f, picture, "", "", 5); }, 6, 4},
        {"PNG", "photo.gif", [&](const fs::path& f) { return ImgKitPngFileSave(f, picture, "", ""); }, 6, 4},
        {"GIF", "photo.png",
         [&](const fs::path& f) {
             WriteBytes(f, kGif);
             return true;
         },
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const fs::path file = dir / c.name;
        ASSERT_TRUE(c.write(file)) << ImgKitLastError();
        ImgKitFileInfo info;
        ASSERT_TRUE(ImgKitFileType(file, info)) << ImgKitLastError();
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        const ImageBlock loaded = ImgKitFileLoad(file, "", "");
        ASSERT_TRUE(loaded) << ImgKitLastError();
        EXPECT_EQ(loaded.Width(), c.width);
        EXPECT_EQ(loaded.Height(), c.height);
        EXPECT_EQ(loaded.BitCount(), info.bitCount); // the header tells what the decoder gives
    }
    // photo.jpg holds the BMP, which stores pixels without loss, so an exact comparison is
    // possible; the JPEG case could not be held to it.
    EXPECT_TRUE(SamePixels(ImgKitFileLoad(dir / "photo.jpg", "", ""), picture));
}

TEST(FileIoType, FindsATiffDirectoryBeyondTheFirst64KiB)
{
    TempDir dir;
    // The seed is fixed, so every run writes the same file. The pixels alone take 200 x 150 x 3 =
    // 90,000 bytes, above the 65,536 that the size check below asks for.
    std::uint32_t seed = 1; // noise, so LZW cannot shrink the strips below 64 KiB
    const ImageBlock noise = MakeDib24(200, 150, [&](int, int) {
        seed = seed * 1103515245 + 12345;
        return Rgb{static_cast<int>(seed >> 24), static_cast<int>((seed >> 16) & 255),
                   static_cast<int>((seed >> 8) & 255)};
    });
    ASSERT_TRUE(ImgKitTiffFileSave(dir / "big.tif", noise, "", ""));
    ASSERT_GT(fs::file_size(dir / "big.tif"), 64u * 1024);
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(dir / "big.tif", info)) << ImgKitLastError();
    EXPECT_EQ(info.format, "TIFF");
    EXPECT_EQ(info.width, 200);
    EXPECT_EQ(info.height, 150);
    EXPECT_EQ(info.bitCount, 24);
}

TEST(FileIoLoad, RefusesWhatIsNotARegularPictureFileWithoutBlocking)
{
    TempDir dir;
    WriteBytes(dir / "empty.jpg", "");
    WriteBytes(dir / "text.jpg", "just some words, not a picture");
    fs::create_directory(dir / "folder.jpg");
    ASSERT_EQ(::mkfifo((dir / "fifo.jpg").c_str(), 0600), 0); // opening it for reading would block
    // This device yields bytes without end, so a loader that read to the end of the file would not
    // come back.
    fs::create_symlink("/dev/zero", dir / "device.jpg");
    for (const char* name : {"empty.jpg", "text.jpg", "folder.jpg", "fifo.jpg", "device.jpg", "missing.jpg"}) {
        SCOPED_TRACE(name);
        // Clears the message of the call before, so that a non-empty text afterwards proves this
        // call gave a reason. The same is done again before the load.
        kit::SetError("");
        ImgKitFileInfo info;
        EXPECT_FALSE(ImgKitFileType(dir / name, info));
        EXPECT_FALSE(ImgKitLastError().empty());
        kit::SetError("");
        EXPECT_FALSE(ImgKitFileLoad(dir / name, "", ""));
        EXPECT_FALSE(ImgKitLastError().empty());
    }
    EXPECT_FALSE(ImgKitMemoryLoad(nullptr, 0, "", ""));
}

TEST(FileIoSave, FailedSaveLeavesTheTargetAsItWas)
{
    TempDir dir;
    const fs::path target = dir / "keep.bmp";
    WriteBytes(target, "the original bytes");
    ::chmod(target.c_str(), 0640);
    // The depth is what gets this save refused; the picture itself is a valid block.
    const ImageBlock sixteen = NewDib(4, 4, 16, 0); // BMP saves take 1, 4, 8 and 24 bits only
    EXPECT_FALSE(ImgKitBmpFileSave(target, sixteen, "", ""));
    EXPECT_FALSE(ImgKitLastError().empty());
    EXPECT_EQ(ReadBytes(target), "the original bytes");
    EXPECT_EQ(ModeOf(target), 0640u);
    // The listing shows that the refused save left no temporary file beside the target.
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"keep.bmp"});

    // A missing parent folder is an error and is not created on the way.
    EXPECT_FALSE(ImgKitBmpFileSave(dir / "no such folder" / "x.bmp", Picture(), "", ""));
    EXPECT_FALSE(ImgKitLastError().empty());
    EXPECT_FALSE(fs::exists(dir / "no such folder"));

    // A folder in the target's place must make the save fail and must still be a folder
    // afterwards.
    fs::create_directory(dir / "folder.bmp");
    EXPECT_FALSE(ImgKitBmpFileSave(dir / "folder.bmp", Picture(), "", ""));
    EXPECT_TRUE(fs::is_directory(dir / "folder.bmp"));
}

// Mode 0604 is one that a new file would hardly get from a usual umask (022 gives 0644, 077 gives
// 0600), so finding it afterwards shows it was carried over from the old file.
TEST(FileIoSave, ReplacingKeepsTheModeAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const fs::path target = dir / "photo.tif";
    WriteBytes(target, "old");
    ::chmod(target.c_str(), 0604);
    ASSERT_TRUE(ImgKitTiffFileSave(target, Picture(), "", "")) << ImgKitLastError();
    EXPECT_EQ(ModeOf(target), 0604u);
    EXPECT_TRUE(SamePixels(ImgKitFileLoad(target, "", ""), Picture()));
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"photo.tif"});
}

TEST(FileIoSave, NewFileTakesTheUmask)
{
    TempDir dir;
    // The umask belongs to the whole process, so it is put back before the ASSERT, which would
    // leave the function on failure. 0666 without the bits of 027 is the 0640 expected below.
    const mode_t old = ::umask(027);
    const bool saved = ImgKitBmpFileSave(dir / "new.bmp", Picture(), "", "");
    ::umask(old);
    ASSERT_TRUE(saved) << ImgKitLastError();
    EXPECT_EQ(ModeOf(dir / "new.bmp"), 0640u);
}

// The editor's save over the user's own link (generated files replace the link instead).
TEST(FileIoSave, SymlinkedTargetReplacesTheFileItPointsTo)
{
    TempDir dir;
    // Goes through SavePictureWithMetadata because that call takes the choice of what to do with a
    // link; Follow is the behaviour under test.
    const auto save = [](const fs::path& file) {
        return SavePictureWithMetadata(file, Picture(), PhotoMetadata{}, PictureFileFormat::Bmp, 0,
                                       MetadataPolicy::Keep, "", "", kit::LinkAtTarget::Follow);
    };
    WriteBytes(dir / "real.bmp", "old");
    // The link's text is relative, so it is resolved from the link's own folder and not from the
    // working directory.
    fs::create_symlink("real.bmp", dir / "link.bmp");
    ASSERT_TRUE(save(dir / "link.bmp")) << ImgKitLastError();
    EXPECT_TRUE(fs::is_symlink(dir / "link.bmp"));
    EXPECT_TRUE(SamePixels(ImgKitFileLoad(dir / "real.bmp", "", ""), Picture()));

    // With nothing at the far end the save is refused; it neither creates nowhere.bmp nor replaces
    // the link, which the listing still shows.
    fs::create_symlink("nowhere.bmp", dir / "dangling.bmp");
    EXPECT_FALSE(save(dir / "dangling.bmp"));
    EXPECT_FALSE(fs::exists(dir / "nowhere.bmp"));
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"real.bmp", "link.bmp", "dangling.bmp"}));
}

TEST(FileIoSave, WriteErrorMidwayKeepsTheOriginal)
{
    TempDir dir;
    const fs::path target = dir / "photo.bmp";
    WriteBytes(target, "the original bytes");
    const std::vector<std::uint8_t> bytes(100000, 0x55);

    // A file-size limit makes the write fail partway, as a full disk would.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The soft limit cannot be set above the hard one, so with a hard limit below 4096 the test
    // could not set up its case.
    if (old.rlim_max != RLIM_INFINITY && old.rlim_max < 4096) GTEST_SKIP() << "file-size limit already low";
    rlimit low = old;
    // Lowers just the soft limit, which the process may raise again without special rights. The
    // first 4096 of the 100,000 bytes fit, so the failure comes after writing has begun.
    low.rlim_cur = 4096;
    // By default this signal ends the process when the limit is hit. Ignored, it lets the write
    // return an error, which the code under test can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    // The result is kept in a variable so that limit and handler are restored before any check
    // runs or prints.
    const bool written = kit::WriteFileAtomically(target, bytes);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    // Matches the system's text for EFBIG, so the failure is known to come from the limit and not
    // from something earlier.
    EXPECT_NE(ImgKitLastError().find("too large"), std::string::npos) << ImgKitLastError();
    EXPECT_EQ(ReadBytes(target), "the original bytes");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"photo.bmp"});
}

TEST(FileIoFolder, TemporaryFoldersAreNewPrivateAndWhereAsked)
{
    TempDir dir;
    // Two calls with the same prefix and parent must give two folders.
    const fs::path a = kit::MakeTemporaryFolder("run-", dir.path());
    const fs::path b = kit::MakeTemporaryFolder("run-", dir.path());
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), dir.path());
    // The four characters of the prefix and six more that tell the folders apart.
    EXPECT_EQ(a.filename().string().size(), 10u);
    EXPECT_TRUE(a.filename().string().starts_with("run-"));
    // Exactly 0700: the owner may do everything, group and others nothing.
    EXPECT_EQ(fs::status(a).permissions(), fs::perms::owner_all);
    // Failure is told by an empty path, so callers have to test for it before they use the result.
    EXPECT_TRUE(kit::MakeTemporaryFolder("run-", dir / "missing").empty());
    const fs::path inTemp = kit::MakeTemporaryFolder("kumirona-test-run-");
    EXPECT_EQ(inTemp.parent_path(), fs::temp_directory_path());
    // This folder lies outside the TempDir, so the test removes it itself; fs::remove takes it
    // because it is empty.
    fs::remove(inTemp);
}

} // namespace
