// The import plug-in loader on real shared objects: the sample anymap plug-in, and the tests' own
// plug-ins (liar.spi answers whatever its file tells it, anyfile.spi reads every file as one red
// pixel, incomplete.spi has no GetPicture, aliasing.spi puts its header and pixels into one block).
// Folders are made per test, with modes set explicitly.

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/spi_loader.h"
#include "tests/plugins/liar.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

// Both folders come from macros the build has to define. The tests only copy out of them, so a
// test can change modes and names without touching the built plug-ins.
const fs::path kSamplePlugins = KUMIRONA_SAMPLE_PLUGINS;
const fs::path kTestPlugins = KUMIRONA_TEST_PLUGINS;

// A plug-in folder of the test's own: mode 0700, plug-ins copied in with mode 0755.
class PluginFolder {
public:
    // The mode is set here and not left to TempDir, because the loader refuses a folder that
    // others can write, as the 0777 case further down shows.
    PluginFolder() { ::chmod(dir_.path().c_str(), 0700); }
    const fs::path& path() const { return dir_.path(); }
    fs::path operator/(const std::string& name) const { return dir_ / name; }
    // Copies built plug-in `from` (a path) in as `name`.
    fs::path Add(const fs::path& from, const std::string& name) const
    {
        const fs::path to = dir_ / name;
        // A failed copy throws, so a plug-in that was not built ends the test here and not later
        // as a puzzling empty list. The copy also takes over the source's mode, which depends on
        // the build's umask; the chmod after it replaces that with a known one.
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        ::chmod(to.c_str(), 0755);
        // Callers use the returned path to change the copy's mode or to link to it.
        return to;
    }
    fs::path AddSample(const std::string& name = "ifpnm.spi") const { return Add(kSamplePlugins / "ifpnm.spi", name); }
    // `plugin` is given without its extension. An empty `name` keeps the built name:
    // AddTest("liar") makes liar.spi, while AddTest("anyfile", "ANY.SPI") copies anyfile.spi under
    // the other name.
    fs::path AddTest(const std::string& plugin, const std::string& name = "") const
    {
        return Add(kTestPlugins / (plugin + ".spi"), name.empty() ? plugin + ".spi" : name);
    }

private:
    TempDir dir_;
};

// Keeps the loader's own order, so comparing the result with a list checks the order of the
// plug-ins as well as which ones were kept.
std::vector<std::string> Names(const TSpiload& loader)
{
    std::vector<std::string> names;
    for (const TSpi_plugin& p : loader.Plugins()) names.push_back(p.fileName);
    return names;
}

// --- the sample plug-in ----------------------------------------------------------------------

struct AnymapCase {
    // Also becomes the gtest parameter name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::string bytes;
    int width, height;
    // Must hold width * height entries, since the test indexes it as y * width + x. In the 2 x 2
    // case pixel (1, 1) is entry 1 * 2 + 1 = 3, which is {16, 32, 48}.
    std::vector<Rgb> pixels; // row by row from the top
};

class SampleAnymap : public ::testing::TestWithParam<AnymapCase> {};

// Takes each file through the free functions twice, once for the pixels and once for the
// information alone, and expects both to agree on size and depth. The result has 24 bits even for
// bitmaps and greymaps.
TEST_P(SampleAnymap, ReadsAsTwentyFourBits)
{
    const AnymapCase& c = GetParam();
    const PluginFolder plugins;
    plugins.AddSample();
    TempDir dir;
    const fs::path file = dir / "picture.pnm";
    WriteBytes(file, c.bytes);
    // The free functions take no loader argument, so the folder has to be chosen before they are
    // called. Each test that uses them sets its own folder first and does not depend on what an
    // earlier test left.
    UsePluginFolder(plugins.path().string());
    const ImageBlock picture = LoadPictureWithPlugins(file);
    ASSERT_TRUE(picture) << PluginLastError();
    ASSERT_EQ(picture.BitCount(), 24);
    // The size checks are ASSERTs because the loop below runs over the expected size; with a
    // smaller picture it would ask for pixels that do not exist.
    ASSERT_EQ(picture.Width(), c.width);
    ASSERT_EQ(picture.Height(), c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(PixelAt(picture, x, y), c.pixels[static_cast<std::size_t>(y * c.width + x)]) << x << "," << y;

    ImgKitFileInfo info;
    // The format text carries the file name of the plug-in that accepted the picture, so it
    // changes if the plug-in is copied in under another name.
    ASSERT_TRUE(PluginFileInfo(file, info));
    EXPECT_EQ(info.format, "plug-in ifpnm.spi");
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.bitCount, 24);
}

const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};

// Raw data with zero bytes gets an explicit length, since a bare literal would end at the first
// zero: 2 x 2 pixels of three samples make 12. In P1 and P4 a set bit is black. The padded row
// 0x80 0x40 is 10000000 01000000, so pixels 0 and 9 are black and the last six bits are padding
// that must not show up as pixels.
INSTANTIATE_TEST_SUITE_P(
    Loader, SampleAnymap,
    ::testing::Values(
        AnymapCase{"raw_pixmap",
                   std::string("P6\n2 2\n255\n") + std::string("\xff\0\0\0\xff\0\0\0\xff\x10\x20\x30", 12),
                   2,
                   2,
                   {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {16, 32, 48}}},
        AnymapCase{"plain_pixmap_with_comment",
                   "P3\n# made by hand\n2 1\n255\n255 0 0  1 2 3\n",
                   2,
                   1,
                   {{255, 0, 0}, {1, 2, 3}}},
        AnymapCase{"raw_greymap",
                   std::string("P5 3 1 255\n") + std::string("\x00\x80\xff", 3),
                   3,
                   1,
                   {Gray(0), Gray(128), Gray(255)}},
        // (7 * 255 + 7) / 15 = 119
        AnymapCase{"plain_greymap_maxval_15", "P2\n3 1\n15\n0 7 15\n", 3, 1, {Gray(0), Gray(119), Gray(255)}},
        // 10 pixels a row: two bytes, the first and the last pixel black
        AnymapCase{"raw_bitmap_padded",
                   std::string("P4\n10 2\n") + std::string("\x80\x40\x00\x00", 4),
                   10,
                   2,
                   {kBlack, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kBlack,
                    kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite}},
        AnymapCase{"plain_bitmap_digits_run_together",
                   "P1\n3 2\n101\n010\n",
                   3,
                   2,
                   {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite}},
        // 16-bit samples: (0x8000 * 255 + 32767) / 65535 = 128
        AnymapCase{"sixteen_bit_pixmap",
                   std::string("P6\n1 1\n65535\n") + std::string("\xff\xff\x80\x00\x00\x00", 6),
                   1,
                   1,
                   {{255, 128, 0}}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Loader, SampleRefusesBrokenAnymaps)
{
    const PluginFolder plugins;
    plugins.AddSample();
    UsePluginFolder(plugins.path().string());
    TempDir dir;
    // Each file is wrong in one way. The first needs 2 * 2 * 3 = 12 bytes and has 3; the second
    // would need 30,000,000,000 bytes, more than 32 bits can count; the third has three of its
    // four samples. A width of 0 leaves no pixels, and a maxval of 0 would be the divisor when
    // samples are scaled to 255.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated_raw", "P6\n2 2\n255\n\x01\x02\x03"},
        {"huge_header", "P6\n100000 100000\n255\n\x01\x02\x03"},
        {"plain_short", "P2\n2 2\n255\n1 2 3\n"},
        {"zero_width", "P5\n0 4\n255\n"},
        {"maxval_zero", "P5\n1 1\n0\n\x01"},
    };
    for (const auto& [name, bytes] : cases) {
        const fs::path file = dir / (std::string(name) + ".ppm");
        WriteBytes(file, bytes);
        EXPECT_FALSE(LoadPictureWithPlugins(file)) << name;
        // A refusal must leave a reason behind, but its wording is the plug-in's and loader's
        // business and is not checked here.
        EXPECT_FALSE(PluginLastError().empty()) << name;
    }
}

// --- folders ---------------------------------------------------------------------------------

TEST(Loader, FolderWithOrWithoutTrailingSlashFindsTheSamePlugins)
{
    const PluginFolder plugins;
    plugins.AddSample();
    plugins.AddTest("anyfile", "ANY.SPI"); // the extension in any case
    TSpiload loader;
    loader.LoadPlugins(plugins.path().string());
    EXPECT_EQ(Names(loader), (std::vector<std::string>{"ANY.SPI", "ifpnm.spi"}));
    // Loading again with the same loader replaces the list: were the new plug-ins appended, four
    // names would come back.
    loader.LoadPlugins(plugins.path().string() + "/");
    EXPECT_EQ(Names(loader), (std::vector<std::string>{"ANY.SPI", "ifpnm.spi"}));
}

// The folder holds one good plug-in among entries whose names end in .spi but which cannot serve
// as plug-ins. The good one must still be found, without a word on stderr about the others.
TEST(Loader, StrangeEntriesAreSkippedQuietly)
{
    const PluginFolder plugins;
    plugins.AddSample();
    plugins.AddTest("incomplete"); // accepts everything but cannot decode: never kept
    WriteBytes(plugins / "notes.spi", "not a shared object");
    // The literal is split after \x7f because E is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    WriteBytes(plugins / "elf.spi", "\x7f"
                                    "ELF but nothing more");
    fs::create_directory(plugins / "folder.spi");
    fs::create_symlink("/dev/null", plugins / "null.spi");
    // Reading this to its end would never finish, so the loader has to look at what kind of file
    // it has before it reads.
    fs::create_symlink("/dev/zero", plugins / "zero.spi");
    fs::create_symlink(plugins / "missing", plugins / "dangling.spi");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here; a
    // loader that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo((plugins / "fifo.spi").c_str(), 0600), 0);
    plugins.AddSample("ifpnm.spi.bak"); // not named *.spi

    // The capture spans both loads below, so the missing folder has to be passed over as silently
    // as the strange entries.
    testing::internal::CaptureStderr();
    TSpiload loader;
    loader.LoadPlugins(plugins.path().string());
    EXPECT_EQ(Names(loader), std::vector<std::string>{"ifpnm.spi"});
    // A folder that does not exist also empties the list: the plug-in found by the load before
    // must not linger.
    loader.LoadPlugins((plugins / "no such folder").string());
    EXPECT_TRUE(loader.Plugins().empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Loader, EmptyOrMissingFolderAcceptsNothing)
{
    const PluginFolder empty;
    TempDir dir;
    // A complete one-pixel greymap, so that the refusal below comes from having no plug-ins and
    // not from a bad file.
    WriteBytes(dir / "a.ppm", "P5\n1 1\n255\n\x01");
    TSpiload loader;
    for (const fs::path& folder : {empty.path(), empty / "missing"}) {
        loader.LoadPlugins(folder.string());
        EXPECT_FALSE(loader.FindPluginFor(dir / "a.ppm")) << folder;
        // Decoding after a search that found nothing must fail in an orderly way, with no plug-in
        // to call.
        EXPECT_FALSE(loader.DecodeToBitmap());
    }
}

// Goes through three places where write permission for others counts: the plug-in file, the folder
// a symlink leads into, and the plug-in folder itself. The same loader is used throughout, so the
// later loads also show that earlier plug-ins are dropped.
TEST(Loader, WhatOtherUsersCanWriteIsRefusedOnceOnStderr)
{
    const PluginFolder plugins;
    plugins.AddSample();
    const fs::path open = plugins.AddTest("anyfile", "open.spi");
    // Only the write bit for others is added to 0755; the folder stays at 0700, so the file's own
    // mode is what gets it refused.
    ASSERT_EQ(::chmod(open.c_str(), 0757), 0);

    testing::internal::CaptureStderr();
    TSpiload loader;
    loader.LoadPlugins(plugins.path().string());
    EXPECT_EQ(Names(loader), std::vector<std::string>{"ifpnm.spi"}); // the rest are loaded
    loader.LoadPlugins(plugins.path().string());                     // a reload says nothing new
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(open.string()), std::string::npos) << said;
    // One line break over both loads means one message: the first load reports the file and the
    // reload stays silent.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // A symlink leading into a folder others can write is refused too; one into a safe folder is not.
    const PluginFolder elsewhere, shared;
    fs::create_symlink(elsewhere.AddTest("anyfile"), plugins / "safe_link.spi");
    // The file behind this link has mode 0755 and would pass by itself. The folder is what counts,
    // since whoever can write there can put another file in its place.
    fs::create_symlink(shared.AddTest("anyfile"), plugins / "shared_link.spi");
    ASSERT_EQ(::chmod(shared.path().c_str(), 0777), 0);
    testing::internal::CaptureStderr();
    loader.LoadPlugins(plugins.path().string());
    const std::string linkSaid = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Names(loader), (std::vector<std::string>{"ifpnm.spi", "safe_link.spi"}));
    // The message names the link in the plug-in folder, not the file it leads to.
    EXPECT_NE(linkSaid.find((plugins / "shared_link.spi").string()), std::string::npos) << linkSaid;
    ::chmod(shared.path().c_str(), 0700);

    ASSERT_EQ(::chmod(plugins.path().c_str(), 0777), 0);
    testing::internal::CaptureStderr();
    loader.LoadPlugins(plugins.path().string());
    const std::string folderSaid = testing::internal::GetCapturedStderr();
    // An unfit folder rules out everything in it, including ifpnm.spi, which the load before had
    // accepted.
    EXPECT_TRUE(loader.Plugins().empty());
    EXPECT_NE(folderSaid.find("plug-in folder " + plugins.path().string()), std::string::npos) << folderSaid;
    ::chmod(plugins.path().c_str(), 0700);
}

// An access ACL as Linux stores it (what setfacl writes): the owner, one named user and the group
// with permissions, the mask, the others.
std::string AccessAcl(unsigned userPerm, std::uint32_t uid, unsigned groupPerm, unsigned maskPerm)
{
    // The value starts with a four-byte version number, low byte first. Five entries of 8 bytes
    // follow, so the whole is 4 + 5 * 8 = 44 bytes.
    std::string acl("\x02\0\0\0", 4);
    // An entry is a 16-bit tag, 16-bit permissions and a 32-bit id, low byte first. Writing single
    // bytes keeps the result independent of the machine's byte order: id 65534 becomes FE FF 00
    // 00.
    const auto entry = [&acl](unsigned tag, unsigned perm, std::uint32_t id) {
        const unsigned char e[8] = {static_cast<unsigned char>(tag),      0,
                                    static_cast<unsigned char>(perm),     0,
                                    static_cast<unsigned char>(id),       static_cast<unsigned char>(id >> 8),
                                    static_cast<unsigned char>(id >> 16), static_cast<unsigned char>(id >> 24)};
        acl.append(reinterpret_cast<const char*>(e), 8);
    };
    // The kernel accepts the entries only in this order. 0xFFFFFFFF fills the id field of entries
    // that name no user.
    entry(0x01, 7, 0xFFFFFFFF); // the owner
    entry(0x02, userPerm, uid);
    entry(0x04, groupPerm, 0xFFFFFFFF);
    // The mask caps the named user and the group: permissions 7 under mask 5 give 7 & 5 = 5, so
    // the write bit has no effect. The owner and the others are not capped.
    entry(0x10, maskPerm, 0xFFFFFFFF);
    entry(0x20, 5, 0xFFFFFFFF); // the others: read and run
    return acl;
}

TEST(Loader, WhatAnAclLetsAnotherUserWriteIsRefused)
{
    constexpr std::uint32_t kNobody = 65534;
    struct AclCase {
        const char* name;
        bool onFolder;
        std::string acl;
        bool loaded;
    };
    // With an ACL present, the group bits of the file mode show the mask. The last case therefore
    // looks writable by the group although only the running user gains anything, so judging by the
    // mode alone would refuse it wrongly.
    const AclCase cases[] = {
        {"user_may_write_file", false, AccessAcl(7, kNobody, 5, 7), false}, // setfacl -m u:nobody:rwx
        {"user_may_write_folder", true, AccessAcl(7, kNobody, 5, 7), false},
        {"user_may_only_read", false, AccessAcl(5, kNobody, 5, 5), true},
        {"write_masked_off", false, AccessAcl(7, kNobody, 5, 5), true}, // setfacl -m m::rx
        {"own_user_may_write", false, AccessAcl(7, ::geteuid(), 5, 7), true},
    };
    for (const AclCase& c : cases) {
        const PluginFolder plugins;
        plugins.AddSample();
        const fs::path target = c.onFolder ? plugins.path() : plugins / "ifpnm.spi";
        // The ACL is set after the copy because a later chmod would rewrite its mask. The skip
        // leaves the whole test, not just this case, and comes before the capture starts so that
        // none is left open.
        if (::setxattr(target.c_str(), "system.posix_acl_access", c.acl.data(), c.acl.size(), 0) != 0)
            GTEST_SKIP() << "the file system keeps no ACLs: " << std::strerror(errno);
        testing::internal::CaptureStderr();
        TSpiload loader;
        loader.LoadPlugins(plugins.path().string());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loader.Plugins().size(), c.loaded ? 1u : 0u) << c.name;
        // Checked both ways: the message must appear when the plug-in is refused and must be
        // absent when it is loaded.
        EXPECT_EQ(said.find(target.string() + " can be written by other users") != std::string::npos, !c.loaded)
            << c.name << ": " << said;
    }
}

TEST(Loader, TheFirstPluginInNameOrderThatAcceptsDecodes)
{
    TempDir dir;
    const fs::path file = dir / "a.ppm";
    // The pixel is black and anyfile.spi answers red, so the colour tells which plug-in decoded
    // the file.
    WriteBytes(file, std::string("P6\n1 1\n255\n") + std::string("\x00\x00\x00", 3));
    // a.spi sorts before ifpnm.spi, so the red answer wins; z.spi sorts after it, so the sample
    // reads the real black pixel.
    for (const auto& [name, expected] : {std::pair{"a.spi", Rgb{255, 0, 0}}, std::pair{"z.spi", Rgb{0, 0, 0}}}) {
        const PluginFolder plugins;
        plugins.AddSample();
        plugins.AddTest("anyfile", name);
        TSpiload loader;
        loader.LoadPlugins(plugins.path().string());
        // The order matters: the search picks the plug-in, decoding uses that choice, and the
        // bitmap can be read until it is released.
        ASSERT_TRUE(loader.FindPluginFor(file));
        ASSERT_TRUE(loader.DecodeToBitmap()) << loader.LastError();
        EXPECT_EQ(PixelAt(loader.Bitmap(), 0, 0), expected) << name;
        loader.ReleaseBitmap();
        EXPECT_FALSE(loader.Bitmap());
    }
}

// --- lying plug-ins --------------------------------------------------------------------------

// An honest answer: a 4 x 3 picture of depth bits, every byte `fill`.
LiarAnswer Honest(int bits = 24, std::uint8_t fill = 0x40)
{
    LiarAnswer a;
    a.infoWidth = a.biWidth = 4;
    a.infoHeight = a.biHeight = 3;
    a.biBitCount = static_cast<std::uint16_t>(bits);
    // A palette has 2, 16 or 256 entries for 1, 4 or 8 bits; deeper pictures have none.
    const std::uint32_t entries = bits <= 8 ? 1u << bits : 0;
    // The header takes 40 bytes and each palette entry 4, so 8 bits need 40 + 256 * 4 = 1064. At
    // 24 bits a row is 4 * 3 = 12 bytes and the three rows below come to 36. The blocks are
    // exactly as large as needed, so taking one byte away makes them too small.
    a.infoBytes = 40 + entries * 4;
    a.bitsBytes = static_cast<std::uint32_t>(DibStride(4, bits) * 3);
    a.fill = fill;
    return a;
}

// Writes the struct's raw memory after the mark "LIAR". The plug-in must therefore be built with
// the same LiarAnswer layout as this test, and the struct may hold plain values only, no pointers.
fs::path LiarFile(const TempDir& dir, const std::string& name, const LiarAnswer& answer)
{
    const fs::path file = dir / (name + ".lie");
    std::string bytes = "LIAR";
    bytes.append(reinterpret_cast<const char*>(&answer), sizeof answer);
    WriteBytes(file, bytes);
    return file;
}

TEST(Loader, HonestAnswersOfEveryDepthAreTaken)
{
    const PluginFolder plugins;
    plugins.AddTest("liar");
    UsePluginFolder(plugins.path().string());
    TempDir dir;
    // Every byte 0x40: each palette entry is (64, 64, 64), so every index shows grey 64, as do
    // the true-colour depths.
    for (const int bits : {1, 4, 8, 24, 32}) {
        const ImageBlock picture = LoadPictureWithPlugins(LiarFile(dir, "honest" + std::to_string(bits), Honest(bits)));
        ASSERT_TRUE(picture) << bits << ": " << PluginLastError();
        EXPECT_EQ(picture.BitCount(), 24);
        EXPECT_EQ(picture.Width(), 4);
        EXPECT_EQ(picture.Height(), 3);
        // The far corner is checked because it is reached only if the width, the height and the
        // row length are all right.
        EXPECT_EQ(PixelAt(picture, 3, 2), Gray(64)) << bits;
    }
}

struct LieCase {
    const char* name;
    // Changes an answer that is otherwise honest, so that the check under test is the one with
    // something to object to. A plain function pointer is enough because the lambdas capture
    // nothing.
    void (*lie)(LiarAnswer&);
    const char* reason; // part of PluginLastError(): the check that must catch the lie
};

class Lies : public ::testing::TestWithParam<LieCase> {};

TEST_P(Lies, AreRefusedByTheirOwnCheck)
{
    const PluginFolder plugins;
    plugins.AddTest("liar");
    UsePluginFolder(plugins.path().string());
    TempDir dir;
    LiarAnswer answer = Honest();
    GetParam().lie(answer);
    const ImageBlock picture = LoadPictureWithPlugins(LiarFile(dir, GetParam().name, answer));
    EXPECT_FALSE(picture);
    // A bare refusal would not be enough: some other check might have caught the lie and hidden
    // that the intended one no longer works.
    EXPECT_NE(PluginLastError().find(GetParam().reason), std::string::npos) << PluginLastError();
}

// Sizes are chosen so that no other check steps in first. The 40 x 30 picture needs 120 * 30 =
// 3600 bytes and gets 4000, leaving only the mismatch with the announced 4 x 3. The 8-bit table
// needs 40 + 1024 = 1064 bytes and the block has 140, while the pixels have plenty. The 300
// colours do fit their block, but 4 bits can address only 16. Half of the 36 pixel bytes, or a
// stated image size of 12, is too little.
INSTANTIATE_TEST_SUITE_P(
    Loader, Lies,
    ::testing::Values(
        LieCase{"zero_by_zero", [](LiarAnswer& a) { a.infoWidth = a.infoHeight = a.biWidth = a.biHeight = 0; },
                "announced a picture of 0 x 0"},
        LieCase{"zero_only_in_the_picture", [](LiarAnswer& a) { a.biWidth = a.biHeight = 0; },
                "returned a picture of 0 x 0"},
        LieCase{"huge", [](LiarAnswer& a) { a.infoWidth = a.infoHeight = a.biWidth = a.biHeight = 100000; },
                "announced a picture of 100000 x 100000"},
        LieCase{"huge_only_in_the_picture", [](LiarAnswer& a) { a.biWidth = a.biHeight = 100000; },
                "returned a picture of 100000 x 100000"},
        LieCase{"negative_height", [](LiarAnswer& a) { a.biHeight = -3; }, "returned a picture of 4 x -3"},
        LieCase{"fewer_bytes_than_promised", [](LiarAnswer& a) { a.bitsBytes /= 2; }, "fewer bytes"},
        LieCase{"size_image_short", [](LiarAnswer& a) { a.biSizeImage = 12; }, "fewer bytes"},
        LieCase{"bigger_than_announced", [](LiarAnswer& a) { a.biWidth = 40, a.biHeight = 30, a.bitsBytes = 4000; },
                "does not have the size it announced"},
        LieCase{"no_pixel_block", [](LiarAnswer& a) { a.bitsBytes = 0; }, "returned no picture"},
        LieCase{"no_header_block", [](LiarAnswer& a) { a.infoBytes = 0; }, "returned no picture"},
        LieCase{"header_block_too_small", [](LiarAnswer& a) { a.infoBytes = 20; }, "returned no picture"},
        LieCase{"header_size_beyond_block", [](LiarAnswer& a) { a.biSize = 400; }, "header is damaged"},
        LieCase{"header_size_too_small", [](LiarAnswer& a) { a.biSize = 12; }, "header is damaged"},
        LieCase{"colour_table_beyond_block",
                [](LiarAnswer& a) { a.biBitCount = 8, a.bitsBytes = 16 * 3, a.infoBytes = 140; }, "colour table"},
        LieCase{"too_many_colours", [](LiarAnswer& a) { a.biBitCount = 4, a.biClrUsed = 300, a.infoBytes = 40 + 1200; },
                "colour table"},
        LieCase{"odd_depth", [](LiarAnswer& a) { a.biBitCount = 7; }, "unsupported kind"},
        LieCase{"compressed", [](LiarAnswer& a) { a.biCompression = 1; }, "unsupported kind"},
        LieCase{"picture_call_fails", [](LiarAnswer& a) { a.pictureResult = SUSIE_BROKEN_DATA; },
                "cannot read the file (3)"},
        LieCase{"info_call_fails", [](LiarAnswer& a) { a.infoResult = SUSIE_UNKNOWN_FORMAT; },
                "cannot read the file (2)"}),
    [](const auto& i) { return std::string(i.param.name); });

// --- blocks the host measures ------------------------------------------------------------------

TEST(Loader, BlocksFromTheHostAllocatorAreMeasuredExactly)
{
    const PluginFolder plugins;
    plugins.AddTest("liar");
    UsePluginFolder(plugins.path().string());
    TempDir dir;
    for (const int bits : {1, 8, 24}) {
        LiarAnswer honest = Honest(bits);
        // The answer stays the same; only the source of the blocks changes, so the loader can look
        // up the size that was asked for.
        honest.hostAllocator = 1;
        const ImageBlock picture = LoadPictureWithPlugins(LiarFile(dir, "host" + std::to_string(bits), honest));
        ASSERT_TRUE(picture) << bits << ": " << PluginLastError();
        EXPECT_EQ(PixelAt(picture, 3, 2), Gray(64)) << bits;
    }
    // One byte short of what the header needs: the allocator's spare bytes would hide it from
    // malloc_usable_size, the recorded size does not.
    LiarAnswer pixelsShort = Honest(24);
    pixelsShort.hostAllocator = 1;
    // 35 bytes where three rows of 12 need 36.
    --pixelsShort.bitsBytes;
    EXPECT_FALSE(LoadPictureWithPlugins(LiarFile(dir, "pixels_short", pixelsShort)));
    EXPECT_NE(PluginLastError().find("fewer bytes"), std::string::npos) << PluginLastError();
    LiarAnswer tableShort = Honest(8);
    tableShort.hostAllocator = 1;
    // 1063 bytes where the header and 256 colours need 1064, so the last palette entry is cut off.
    --tableShort.infoBytes;
    EXPECT_FALSE(LoadPictureWithPlugins(LiarFile(dir, "table_short", tableShort)));
    EXPECT_NE(PluginLastError().find("colour table"), std::string::npos) << PluginLastError();
}

TEST(Loader, TheSamplePluginTakesTheHostAllocator)
{
    const PluginFolder plugins;
    plugins.AddSample();
    TSpiload loader;
    loader.LoadPlugins(plugins.path().string());
    ASSERT_EQ(loader.Plugins().size(), 1u);
    // The plug-in has to export this function to be handed the allocator. The ASSERT above guards
    // the index, and the loader must still be alive here because the module handle is its own.
    EXPECT_NE(::dlsym(loader.Plugins()[0].module, "SetHostAllocator"), nullptr);
}

// One block handed back as both the header and the pixels, or one inside the other: refused, and
// freed once (ASan sees a second free or a free of the inner pointer, LeakSanitizer a block left).
TEST(Loader, HeaderAndPixelsSharingOneBlockAreRefusedAndFreedOnce)
{
    const PluginFolder plugins;
    plugins.AddTest("aliasing");
    UsePluginFolder(plugins.path().string());
    TempDir dir;
    // Twelve files, one for each combination. The three letters follow "ALIAS" in the file and
    // tell the plug-in what to do; their position counts, since h occurs in both the first and the
    // second place.
    for (const char* shape : {"s", "p", "h"})
        for (const char* from : {"m", "h"})
            for (const char* result : {"k", "f"}) {
                const std::string mode = std::string(shape) + from + result;
                const fs::path file = dir / (mode + ".alias");
                WriteBytes(file, "ALIAS" + mode);
                EXPECT_FALSE(LoadPictureWithPlugins(file)) << mode;
                const std::string reason = PluginLastError();
                // When the plug-in itself reports failure, that is the reason given, even though
                // it also handed back shared blocks. Otherwise the sharing is the reason, and
                // either of the two wordings will do.
                if (*result == 'f')
                    EXPECT_NE(reason.find("cannot read the file (3)"), std::string::npos) << mode << ": " << reason;
                else
                    EXPECT_TRUE(reason.find("share one block") != std::string::npos ||
                                reason.find("one block for both") != std::string::npos)
                        << mode << ": " << reason;
            }
}

} // namespace
