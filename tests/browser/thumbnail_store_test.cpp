/*
 * Checks how thumbnails are sized, named, aged, made, written, loaded and cached. The pure rules
 * for size, name and time come first. MakeThumbnailPicture is then run on pictures written into a
 * temporary folder, and the blocks it returns are measured or sampled by pixel. The file tests
 * work on ".sam" files and rely on the contents, not the extension, telling a thumbnail from a
 * user's file. The cache tests change process-wide state, the cache folder setting and
 * XDG_CACHE_HOME, so each puts it back before it ends.
 */
#include "browser/thumbnail_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "imagekit/imgkit.h"
#include "tests/browser/browser_support.h"
#include "tests/support/dib_builders.h"
#include "tests/support/dng_builder.h"

namespace fs = std::filesystem;

namespace {

// The name becomes the suffix of the generated test, so it must be unique in the table and hold
// letters, digits and underscores only.
struct SizeCase {
    const char* name;
    int width, height;
    ThumbSize expected;
};
class ThumbnailSizeTable : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ThumbnailSizeTable, LongerSideBecomesHundred)
{
    // The shorter side is cut, not rounded: 3000x2000 gives 2000 * 100 / 3000 = 66.7, so 66. It
    // never drops to zero: 1x5000 would give 0.02 and is held at 1.
    EXPECT_EQ(ThumbnailFileSize(GetParam().width, GetParam().height), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Thumbnail, ThumbnailSizeTable,
    ::testing::Values(SizeCase{"landscape", 3000, 2000, {100, 66}}, SizeCase{"portrait", 2000, 3000, {66, 100}},
                      SizeCase{"square", 700, 700, {100, 100}}, SizeCase{"small_enlarged", 80, 40, {100, 50}},
                      SizeCase{"one_wide", 1, 500, {1, 100}}, SizeCase{"one_wide_tall", 1, 5000, {1, 100}},
                      SizeCase{"one_high", 5000, 1, {100, 1}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ThumbnailName, LastExtensionReplaced)
{
    EXPECT_EQ(ThumbnailName("/p/IMG_0001.JPG"), "IMG_0001.sam");
    // Only what follows the last dot goes, so "trip.2024" survives; a name without a dot just
    // gains the extension.
    EXPECT_EQ(ThumbnailName("/p/trip.2024.jpeg"), "trip.2024.sam");
    EXPECT_EQ(ThumbnailName("/p/a.jpg"), ThumbnailName("/p/a.bmp")); // shared by both
    EXPECT_EQ(ThumbnailName("/p/noext"), "noext.sam");
    EXPECT_EQ(ThumbnailPathBeside("/p/q/x.tif"), fs::path("/p/q/x.sam"));
    EXPECT_TRUE(HasThumbnailExtension("x.SAM"));
    EXPECT_TRUE(HasThumbnailExtension("x.sam"));
    EXPECT_FALSE(HasThumbnailExtension("x.sama"));
}

TEST(ThumbnailFreshness, DosTimeTwoSecondSteps)
{
    TempDir dir;
    const fs::path thumb = dir / "a.sam";
    // The even second matters: 12:00:10 starts a two-second step, so one second later still
    // compares equal and two seconds later does not.
    const std::time_t image = LocalTime(2023, 6, 1, 12, 0, 10);
    EXPECT_FALSE(ThumbnailIsFresh(thumb, image)); // missing
    WriteBytes(thumb, "x");
    SetModified(thumb, image);
    EXPECT_TRUE(ThumbnailIsFresh(thumb, image));
    EXPECT_TRUE(ThumbnailIsFresh(thumb, image + 1)); // 12:00:11 is in the same two seconds
    EXPECT_FALSE(ThumbnailIsFresh(thumb, image + 2));
    SetModified(thumb, image + 100);
    EXPECT_TRUE(ThumbnailIsFresh(thumb, image));
    // DOS dates begin in 1980, so a time before that has no encoding of its own and must still
    // sort below a time just after the start.
    EXPECT_LT(DosDateTime(LocalTime(1979, 1, 1, 0, 0, 0)), DosDateTime(LocalTime(1980, 1, 1, 0, 0, 2)));
}

TEST(ThumbnailMaker, JpegReducedToExactSize)
{
    TempDir dir;
    WriteJpegPicture(dir / "wide.jpg", 3000, 2000);
    WriteJpegPicture(dir / "narrow.jpg", 1, 5000);
    // Smaller than a thumbnail on both sides, so this one has to be enlarged, from 80x40 to
    // 100x50.
    WriteJpegPicture(dir / "small.jpg", 80, 40);
    const ImageBlock wide = MakeThumbnailPicture(dir / "wide.jpg");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide.BitCount(), 24);
    EXPECT_EQ(ThumbSize(wide.Width(), wide.Height()), (ThumbSize{100, 66}));
    const ImageBlock narrow = MakeThumbnailPicture(dir / "narrow.jpg");
    ASSERT_TRUE(narrow);
    EXPECT_EQ(ThumbSize(narrow.Width(), narrow.Height()), (ThumbSize{1, 100}));
    const ImageBlock small = MakeThumbnailPicture(dir / "small.jpg");
    ASSERT_TRUE(small);
    EXPECT_EQ(ThumbSize(small.Width(), small.Height()), (ThumbSize{100, 50}));
}

// A raw file's thumbnail comes from its embedded preview when that covers the thumbnail (the
// preview's colour differs from the developed picture's), from a half-size decode otherwise.
TEST(ThumbnailMaker, RawFilesUseTheirPreviewWhenLargeEnough)
{
    TempDir dir;
    DngLayout s;
    s.width = 300;
    s.height = 200;
    s.scene = [](int, int) { return Rgb{40, 40, 200}; };
    // 150x100 covers the 100x66 thumbnail, so the reddish preview should be used and not the
    // bluish scene.
    s.previewWidth = 150;
    s.previewHeight = 100;
    s.previewColour = {200, 40, 40};
    ASSERT_TRUE(WriteDng(dir / "with.dng", s));
    // The layout is reused with both colours unchanged. At 60x40 the preview is smaller than
    // 100x66, so the picture must come from the scene.
    s.previewWidth = 60;
    s.previewHeight = 40;
    ASSERT_TRUE(WriteDng(dir / "small.nef", s)); // any raw name: the name, not the bytes, decides
    const ImageBlock fromPreview = MakeThumbnailPicture(dir / "with.dng");
    ASSERT_TRUE(fromPreview);
    EXPECT_EQ(ThumbSize(fromPreview.Width(), fromPreview.Height()), (ThumbSize{100, 66}));
    const Rgb p = PixelAt(fromPreview, 50, 33);
    // Red leads blue by 160 in the preview and trails it by 160 in the scene, so the sign of the
    // difference tells which source was used.
    EXPECT_GT(p.r, p.b + 100) << p;
    const ImageBlock developed = MakeThumbnailPicture(dir / "small.nef");
    ASSERT_TRUE(developed);
    EXPECT_EQ(ThumbSize(developed.Width(), developed.Height()), (ThumbSize{100, 66}));
    const Rgb d = PixelAt(developed, 50, 33);
    EXPECT_GT(d.b, d.r + 60) << d;
}

TEST(ThumbnailMaker, ColoursSurviveTheReducedDecode)
{
    TempDir dir;
    const ImageBlock red = MakeDib24(1600, 1200, Rgb{200, 30, 40});
    ASSERT_TRUE(ImgKitJpegFileSave(dir / "red.jpg", red, "", "", 95, 0));
    const ImageBlock t = MakeThumbnailPicture(dir / "red.jpg");
    ASSERT_TRUE(t);
    // 1600x1200 becomes 100x75, so this is the middle. The tolerance of 6 leaves room for JPEG
    // loss, while swapped red and blue would be off by 160.
    const Rgb c = PixelAt(t, 50, 37);
    EXPECT_NEAR(c.r, 200, 6);
    EXPECT_NEAR(c.g, 30, 6);
    EXPECT_NEAR(c.b, 40, 6);
}

TEST(ThumbnailMaker, OtherDepthsBecomeTwentyFourBits)
{
    TempDir dir;
    for (int bits : {1, 4, 8, 16, 32}) {
        const ImageBlock p = MakeRaw(30, 20, bits, [](int x, int y) { return NoiseValue(x, y); });
        const fs::path file = dir / ("p" + std::to_string(bits) + ".bmp");
        // The TIFF is tried only when the BMP writer refuses the depth; a depth that neither can
        // save is skipped, not failed.
        if (!ImgKitBmpFileSave(file, p, "", "", 0) && !ImgKitTiffFileSave(file.string() + ".tif", p, "", "", 0))
            continue;
        const fs::path written = fs::exists(file) ? file : fs::path(file.string() + ".tif");
        const ImageBlock t = MakeThumbnailPicture(written);
        ASSERT_TRUE(t) << bits;
        EXPECT_EQ(t.BitCount(), 24) << bits;
        EXPECT_EQ(ThumbSize(t.Width(), t.Height()), (ThumbSize{100, 66})) << bits;
        // The same name is written in every round, so from the second one on this also replaces an
        // earlier thumbnail.
        EXPECT_TRUE(WriteThumbnailFile(dir / "t.sam", t, false)) << bits;
    }
}

TEST(ThumbnailMaker, UnreadableFilesAndTheFallback)
{
    TempDir dir;
    // Begins with the bytes of a JPEG, so a look at the start alone would accept it; the decode
    // itself has to fail. The explicit length of 15 is the 4 marker bytes plus 11 characters.
    WriteBytes(dir / "junk.jpg", std::string("\xFF\xD8\xFF\xE0 not really", 15));
    WriteBytes(dir / "empty.bmp", "");
    EXPECT_FALSE(MakeThumbnailPicture(dir / "junk.jpg"));
    EXPECT_FALSE(MakeThumbnailPicture(dir / "empty.bmp"));
    EXPECT_FALSE(MakeThumbnailPicture(dir / "missing.jpg"));
    ::mkfifo((dir / "fifo.jpg").c_str(), 0600); // must not block
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a regression
    // shows up as a hang and not as a failed check.
    EXPECT_FALSE(MakeThumbnailPicture(dir / "fifo.jpg"));
    int asked = 0;
    // The fallback is asked once, after the normal decode fails. Its 40x80 picture is still scaled
    // to 50x100, so a fallback need not return thumbnail size.
    const ImageBlock t = MakeThumbnailPicture(dir / "empty.bmp", [&](const fs::path&) {
        ++asked;
        return MakeDib24(40, 80, Rgb{1, 2, 3});
    });
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(t);
    EXPECT_EQ(ThumbSize(t.Width(), t.Height()), (ThumbSize{50, 100}));
}

TEST(ThumbnailMaker, CancelledDecodeGivesNothing)
{
    TempDir dir;
    WriteJpegPicture(dir / "a.jpg", 1200, 900);
    // Set before the call, so the result does not depend on timing: a readable picture must still
    // give an empty block.
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(MakeThumbnailPicture(dir / "a.jpg", {}, &cancel));
}

TEST(ThumbnailFile, QualityFiftyJpegAndUserFilesKept)
{
    TempDir dir;
    const ImageBlock t = MakeDib24(100, 66, Rgb{10, 20, 30});
    ASSERT_TRUE(WriteThumbnailFile(dir / "a.sam", t, true));
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(dir / "a.sam", info));
    // The format is detected from the contents, since the extension says nothing about JPEG.
    EXPECT_EQ(info.format, "JPEG");
    EXPECT_EQ(info.width, 100);
    EXPECT_TRUE(IsOurThumbnailFile(dir / "a.sam"));
    EXPECT_TRUE(WriteThumbnailFile(dir / "a.sam", t, true)); // ours: replaced

    // A genomics ".sam" text of the user's is neither replaced nor taken for a thumbnail.
    WriteBytes(dir / "reads.sam", "@HD\tVN:1.6\n");
    EXPECT_FALSE(IsOurThumbnailFile(dir / "reads.sam"));
    EXPECT_FALSE(WriteThumbnailFile(dir / "reads.sam", t, true));
    EXPECT_EQ(ReadBytes(dir / "reads.sam"), "@HD\tVN:1.6\n");

    // A symlink planted at the name is replaced, never followed.
    WriteBytes(dir / "victim.txt", "keep");
    fs::create_symlink(dir / "victim.txt", dir / "b.sam");
    EXPECT_TRUE(WriteThumbnailFile(dir / "b.sam", t, false));
    EXPECT_FALSE(fs::is_symlink(dir / "b.sam"));
    EXPECT_EQ(ReadBytes(dir / "victim.txt"), "keep");
}

TEST(ThumbnailFile, LoadOnlySmallJpegs)
{
    TempDir dir;
    ASSERT_TRUE(WriteThumbnailFile(dir / "ok.sam", MakeDib24(100, 50, Rgb{}), false));
    EXPECT_TRUE(LoadThumbnail(dir / "ok.sam"));
    // Saved directly as a valid JPEG, so its width of 1025 is what gets it refused.
    ASSERT_TRUE(ImgKitJpegFileSave(dir / "big.sam", MakeDib24(1025, 4, Rgb{}), "", "", 50, 0));
    EXPECT_FALSE(LoadThumbnail(dir / "big.sam"));
    // Small enough, but not a JPEG: the extension alone does not make a file loadable.
    ASSERT_TRUE(ImgKitBmpFileSave(dir / "bmp.sam", MakeDib24(10, 10, Rgb{}), "", "", 0));
    EXPECT_FALSE(LoadThumbnail(dir / "bmp.sam"));
    EXPECT_FALSE(LoadThumbnail(dir / "missing.sam"));
}

TEST(ThumbnailCache, CreatedPrivateAndEmptiedOfOurFilesOnly)
{
    TempDir dir;
    SetThumbnailCacheFolder(dir / "cache" / "Samples");
    const fs::path cache = ThumbnailCacheFolder();
    // Cleared before the first assertion, because a failing ASSERT leaves the test at once and
    // would pass the setting on to later tests.
    SetThumbnailCacheFolder({});
    ASSERT_FALSE(cache.empty());
    EXPECT_EQ(cache.string().back(), '/');
    struct stat st {};
    ASSERT_EQ(::stat(cache.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    WriteBytes(cache / "a.sam", "1");
    WriteBytes(cache / "B.SAM", "1");
    WriteBytes(cache / ".kumirona-tmp-abc", "1");
    WriteBytes(cache / "notes.txt", "1");
    fs::create_directory(cache / "sub.sam");
    // The three are a.sam, B.SAM and the temporary file. They hold just "1", so emptying goes by
    // name, in either case, and not by contents; a folder with a matching name stays.
    EXPECT_EQ(EmptyThumbnailCache(cache), 3);
    EXPECT_TRUE(fs::exists(cache / "notes.txt"));
    EXPECT_TRUE(fs::exists(cache / "sub.sam"));

    // A symlink in place of the cache folder is not used.
    fs::create_symlink(dir.path(), dir / "linkcache");
    SetThumbnailCacheFolder(dir / "linkcache");
    EXPECT_TRUE(ThumbnailCacheFolder().empty());
    SetThumbnailCacheFolder({});
}

TEST(ThumbnailCache, DefaultIsUnderTheUsersCache)
{
    TempDir dir;
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
    const fs::path cache = ThumbnailCacheFolder();
    if (old) setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
    // Path comparison tells "Samples/" from "Samples", so this checks the trailing slash too.
    EXPECT_EQ(cache, dir.path() / "kumirona" / "Samples/");
    EXPECT_TRUE(fs::is_directory(cache));
}

} // namespace
