#include "browser/thumbnail_build.h"

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

#include "browser/archive.h"
#include "browser/file_ops.h"
#include "imagekit/imgkit.h"
#include "tests/browser/browser_support.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

// The members have no lock, so this relies on callbacks coming one at a time although the builds
// here use three threads.
class Recorder : public ThumbnailBuildObserver {
public:
    void Status(std::string_view text) override { statuses.emplace_back(text); }
    void ItemDone(ThumbnailEvent& e, int done) override
    {
        events.push_back(e.status);
        lastDone = done;
        // A test that sets abortAfter must also set abort, which is dereferenced here. From then
        // on each finished item sets the flag again, which does no harm.
        if (abortAfter > 0 && done >= abortAfter) abort->store(true);
    }
    std::vector<std::string> statuses;
    std::vector<ThumbnailStatus> events;
    int lastDone = 0;
    int abortAfter = 0;
    // Not owned; it points to the same flag that is passed to Build.
    std::atomic<bool>* abort = nullptr;
};

class ThumbnailBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = dir_ / "photos";
        cache_ = dir_ / "cache/";
        fs::create_directories(folder_);
        fs::create_directories(cache_);
        // Images are dated well in the past so that thumbnails made during the test are newer and
        // count as fresh.
        old_ = LocalTime(2020, 5, 6, 7, 8, 10);
    }
    // Always writes JPEG data, whatever the extension of name, and backdates the file.
    void AddJpeg(const std::string& name, int w = 300, int h = 200)
    {
        WriteJpegPicture(folder_ / name, w, h);
        SetModified(folder_ / name, old_);
    }
    // Runs one build with three threads. thumbSave 1 selects archive storage and 0 per-image
    // storage; without a recorder the callbacks go to a throwaway one.
    ThumbnailBuildResult Build(int thumbSave, Recorder* recorder = nullptr, const BrowserLists& previous = {},
                               std::atomic<bool>* abort = nullptr, std::string enableFile = "")
    {
        ThumbnailBuildOptions o;
        o.thumbSave = thumbSave;
        o.cacheFolder = cache_;
        o.enableFile = std::move(enableFile);
        o.threads = 3;
        o.abort = abort;
        Recorder local;
        return RunThumbnailBuild(folder_, o, previous, recorder ? *recorder : local);
    }
    TempDir dir_;
    fs::path folder_, cache_;
    std::time_t old_ = 0;
};

TEST_F(ThumbnailBuild, ArchiveStorageSecondBuildDecodesNothing)
{
    AddJpeg("b.jpg");
    AddJpeg("A.JPG", 200, 300);
    AddJpeg("c.jpeg");
    WriteBytes(folder_ / "notes.txt", "x");
    WriteBytes(folder_ / "broken.jpg", "not a picture");
    Recorder r;
    const ThumbnailBuildResult first = Build(1, &r);
    // Attempts are counted, so the three pictures and broken.jpg give 4, while notes.txt is never
    // listed as an image.
    EXPECT_EQ(first.decoded, 4);
    EXPECT_EQ(first.made, 3);
    EXPECT_TRUE(first.archived);
    ASSERT_EQ(first.lists.size(), 3u); // the unreadable file is not listed
    // Sorting ignores case, so A.JPG comes before b.jpg.
    EXPECT_EQ(first.lists.images[0], (folder_ / "A.JPG").string());
    EXPECT_EQ(first.lists.images[1], (folder_ / "b.jpg").string());
    EXPECT_EQ(first.lists.thumbnails[1], (cache_ / "b.sam").string());
    EXPECT_EQ(first.lists.flags, (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_TRUE(fs::exists(folder_ / kArchiveName));
    // With archive storage the single thumbnails live in the cache and none is left beside the
    // images.
    EXPECT_FALSE(fs::exists(folder_ / "b.sam"));
    EXPECT_EQ(r.statuses.front(), "サムネイル保存フォルダをクリアします");
    EXPECT_EQ(r.statuses.back(), kBuildDoneText);
    EXPECT_NE(std::find(r.statuses.begin(), r.statuses.end(), "サムネイルをアーカイブします"), r.statuses.end());

    // Kept to prove byte for byte that a build with nothing new does not rewrite the archive.
    const std::string archive = ReadBytes(folder_ / kArchiveName);
    const ThumbnailBuildResult second = Build(1);
    EXPECT_EQ(second.decoded, 1); // only the broken file is tried again
    EXPECT_EQ(second.made, 0);
    EXPECT_FALSE(second.archived); // nothing new: the archive is left as it was
    EXPECT_EQ(ReadBytes(folder_ / kArchiveName), archive);
    EXPECT_EQ(second.lists.images, first.lists.images);
    EXPECT_TRUE(IsOurThumbnailFile(cache_ / "A.sam")); // unpacked from the archive

    // An image newer than its thumbnail makes it again.
    SetModified(folder_ / "b.jpg", std::time(nullptr) + 100);
    const ThumbnailBuildResult third = Build(1);
    // Only b.jpg is made again; the others still come from the archive.
    EXPECT_EQ(third.made, 1);
    EXPECT_TRUE(third.archived);
}

TEST_F(ThumbnailBuild, ArchiveBuildDeletesOnlyOurThumbnailsOfListedImages)
{
    AddJpeg("a.jpg");
    ASSERT_TRUE(WriteThumbnailFile(folder_ / "a.sam", MakeDib24(100, 66, Rgb{}), false));     // a per-image one
    WriteBytes(folder_ / "reads.sam", "@HD\tVN:1.6\n");                                       // a user's file
    ASSERT_TRUE(WriteThumbnailFile(folder_ / "orphan.sam", MakeDib24(10, 10, Rgb{}), false)); // no image
    Build(1);
    EXPECT_FALSE(fs::exists(folder_ / "a.sam"));
    EXPECT_TRUE(fs::exists(folder_ / "reads.sam"));
    EXPECT_TRUE(fs::exists(folder_ / "orphan.sam"));
}

TEST_F(ThumbnailBuild, DamagedArchiveIsRebuiltComplete)
{
    AddJpeg("a.jpg");
    AddJpeg("b.jpg");
    Build(1);
    std::string archive = ReadBytes(folder_ / kArchiveName);
    // The first entry stays whole. As a build starts by clearing the cache, that entry can only
    // come from the damaged archive, so just one thumbnail is made.
    WriteBytes(folder_ / kArchiveName, archive.substr(0, archive.size() - 10)); // last entry cut short
    const ThumbnailBuildResult again = Build(1);
    EXPECT_EQ(again.made, 1);
    EXPECT_TRUE(again.archived);
    std::vector<ArchiveEntry> entries;
    EXPECT_EQ(ReadThumbnailArchive(folder_ / kArchiveName, {}, false, &entries), kArchiveOk);
    // The new archive holds the recovered entry as well as the remade one.
    EXPECT_EQ(entries.size(), 2u);
}

TEST_F(ThumbnailBuild, PerImageStorageAndFreshnessAcrossModes)
{
    AddJpeg("a.jpg");
    AddJpeg("a.bmp"); // not a BMP, but a.sam is shared: the later one in order (a.jpg) wins
    const ThumbnailBuildResult first = Build(0);
    EXPECT_TRUE(IsOurThumbnailFile(folder_ / "a.sam"));
    ASSERT_EQ(first.lists.size(), 2u);
    // Both images list the same file, because a thumbnail is named by the stem alone.
    EXPECT_EQ(first.lists.thumbnails[0], (folder_ / "a.sam").string());
    EXPECT_EQ(first.lists.thumbnails[1], (folder_ / "a.sam").string());
    // The shared file is newer than both images, so neither is decoded.
    EXPECT_EQ(Build(0).decoded, 0);
    // Archive storage checks the cache, not the thumbnail beside the image, and removes that one.
    const ThumbnailBuildResult archived = Build(1);
    EXPECT_EQ(archived.made, 2);
    EXPECT_FALSE(fs::exists(folder_ / "a.sam"));
    // Back to per-image: the archive is left in place and ignored.
    const ThumbnailBuildResult back = Build(0);
    // The archive build removed a.sam, so both images need their thumbnail again.
    EXPECT_EQ(back.made, 2);
    EXPECT_TRUE(fs::exists(folder_ / kArchiveName));
}

// Per-image storage makes again what the archive reader would never unpack (an empty or
// placeholder file), and sets a thumbnail time still to come to now, so a later change of the
// image is seen.
TEST_F(ThumbnailBuild, PerImageRemakesEmptyAndPlaceholderFilesAndClampsTimesToCome)
{
    AddJpeg("empty.jpg");
    AddJpeg("spaces.jpg");
    AddJpeg("future.jpg");
    WriteBytes(folder_ / "empty.sam", "");
    WriteBytes(folder_ / "spaces.sam", std::string(700, ' '));
    for (const char* name : {"empty.sam", "spaces.sam"}) SetModified(folder_ / name, old_ + 100);
    ASSERT_TRUE(WriteThumbnailFile(folder_ / "future.sam", MakeThumbnailPicture(folder_ / "future.jpg"), false));
    const std::time_t later = LocalTime(2099, 1, 1, 0, 0, 0);
    SetModified(folder_ / "future.sam", later);
    const ThumbnailBuildResult r = Build(0);
    EXPECT_EQ(r.made, 2);
    EXPECT_TRUE(IsOurThumbnailFile(folder_ / "empty.sam"));
    EXPECT_TRUE(IsOurThumbnailFile(folder_ / "spaces.sam"));
    EXPECT_LE(ModifiedOf(folder_ / "future.sam"), std::time(nullptr));
    // Touched after that, the image makes its thumbnail stale.
    SetModified(folder_ / "future.jpg", std::time(nullptr) + 4);
    EXPECT_EQ(Build(0).made, 1);
    // A file of the user's under such a name keeps its time.
    WriteBytes(folder_ / "user.sam", "reads");
    SetModified(folder_ / "user.sam", later);
    ClampThumbnailTime(folder_ / "user.sam");
    EXPECT_EQ(ModifiedOf(folder_ / "user.sam"), later);
}

TEST_F(ThumbnailBuild, ReadOnlyFolderReadsTheArchiveAndNeverWrites)
{
    AddJpeg("a.jpg");
    AddJpeg("b.jpg");
    Build(1);
    // Added after the archive was written, so it is the one image without a stored thumbnail.
    AddJpeg("c.jpg");
    const std::string archive = ReadBytes(folder_ / kArchiveName);
    PermissionsApply apply;
    ::chmod(folder_.c_str(), 0555);
    const ThumbnailBuildResult r = Build(1);
    // Counted before write access returns: three images and the archive make the 4 expected below.
    const int countAfter = FileCount(folder_);
    ::chmod(folder_.c_str(), 0755);
    EXPECT_TRUE(r.readOnly);
    EXPECT_EQ(r.made, 1); // c.jpg, in the cache for this visit only
    EXPECT_FALSE(r.archived);
    EXPECT_EQ(r.lists.size(), 3u);
    EXPECT_EQ(r.lists.thumbnails[2], (cache_ / "c.sam").string());
    EXPECT_EQ(ReadBytes(folder_ / kArchiveName), archive);
    EXPECT_EQ(countAfter, 4);

    // Per-image storage in a read-only folder writes to the cache instead.
    ::chmod(folder_.c_str(), 0555);
    const ThumbnailBuildResult p = Build(0);
    ::chmod(folder_.c_str(), 0755);
    ASSERT_EQ(p.lists.size(), 3u);
    // Every thumbnail fell back to the cache, since none could be written beside its image.
    EXPECT_EQ(p.lists.thumbnails[0], (cache_ / "a.sam").string());
    // The next per-image build removes those temporary thumbnails of the cache first.
    EmptyThumbnailCache(cache_);
    ASSERT_TRUE(WriteThumbnailFile(cache_ / "a.sam", MakeDib24(5, 5, Rgb{}), false));
    // The lists name three cached thumbnails, but the cache was emptied and only a.sam put back,
    // so one is deleted.
    EXPECT_EQ(DeleteTemporaryThumbnails(p.lists, cache_), 1);
}

// What a folder holds: every file's name, size and modification time.
std::map<std::string, std::pair<std::uintmax_t, std::time_t>> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, std::time_t>> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = {e.file_size(), ModifiedOf(e.path())};
    return files;
}

// The look of a folder chosen in the browser: stored thumbnails are used, the missing and stale
// ones are made in the cache, and the folder is left exactly as it was, in both storages.
TEST_F(ThumbnailBuild, CacheOnlyReadsTheFolderAndWritesOnlyTheCache)
{
    AddJpeg("a.jpg");
    AddJpeg("b.jpg");
    Build(1);
    AddJpeg("c.jpg");                                                                     // not archived yet
    ASSERT_TRUE(WriteThumbnailFile(folder_ / "a.sam", MakeDib24(100, 66, Rgb{}), false)); // a normal build deletes it
    const auto before = Snapshot(folder_);
    ThumbnailBuildOptions o;
    o.thumbSave = 1;
    o.cacheFolder = cache_;
    o.threads = 2;
    o.cacheOnly = true;
    Recorder r;
    const ThumbnailBuildResult archived = RunThumbnailBuild(folder_, o, {}, r);
    EXPECT_EQ(Snapshot(folder_), before);
    EXPECT_FALSE(archived.archived);
    EXPECT_FALSE(archived.readOnly);
    EXPECT_EQ(archived.made, 1);
    ASSERT_EQ(archived.lists.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(fs::path(archived.lists.thumbnails[i]).parent_path(), cache_.parent_path());
    EXPECT_TRUE(IsOurThumbnailFile(cache_ / "c.sam"));

    // Per-image storage: a fresh thumbnail beside its image is used where it is; a missing one, a
    // stale one and an empty one are made in the cache; a time still to come is left alone.
    fs::remove(folder_ / kArchiveName);
    AddJpeg("d.jpg");
    AddJpeg("e.jpg");
    ASSERT_TRUE(WriteThumbnailFile(folder_ / "b.sam", MakeThumbnailPicture(folder_ / "b.jpg"), false));
    SetModified(folder_ / "b.sam", LocalTime(2099, 1, 1, 0, 0, 0));
    ASSERT_TRUE(WriteThumbnailFile(folder_ / "c.sam", MakeThumbnailPicture(folder_ / "c.jpg"), false));
    SetModified(folder_ / "c.sam", old_ - 100); // older than its image
    WriteBytes(folder_ / "d.sam", "");
    SetModified(folder_ / "d.sam", old_ + 100);
    EmptyThumbnailCache(cache_);
    const auto perImageBefore = Snapshot(folder_);
    o.thumbSave = 0;
    const ThumbnailBuildResult beside = RunThumbnailBuild(folder_, o, {}, r);
    EXPECT_EQ(Snapshot(folder_), perImageBefore);
    EXPECT_EQ(beside.made, 3); // c, d, e
    ASSERT_EQ(beside.lists.size(), 5u);
    EXPECT_EQ(beside.lists.thumbnails[0], (folder_ / "a.sam").string());
    EXPECT_EQ(beside.lists.thumbnails[1], (folder_ / "b.sam").string());
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_EQ(fs::path(beside.lists.thumbnails[i]).parent_path(), cache_.parent_path());
    // Looked at again, the cache's thumbnails are fresh.
    EXPECT_EQ(RunThumbnailBuild(folder_, o, {}, r).decoded, 0);
    // The build the user asks for writes beside the images as before, and then removes the
    // temporary ones of the cache.
    const ThumbnailBuildResult written = Build(0, nullptr, beside.lists);
    EXPECT_EQ(written.made, 3);
    EXPECT_TRUE(IsOurThumbnailFile(folder_ / "e.sam"));
    EXPECT_FALSE(fs::exists(cache_ / "e.sam"));
}

TEST_F(ThumbnailBuild, NoImages)
{
    // A thumbnail file alone does not count as an image. Each storage mode ends with its own
    // message.
    WriteBytes(folder_ / "x.sam", "");
    Recorder r;
    const ThumbnailBuildResult a = Build(1, &r);
    EXPECT_TRUE(a.noImages);
    EXPECT_EQ(r.statuses.back(), "このフォルダには表示できる画像が見つかりませんでした");
    Recorder q;
    EXPECT_TRUE(Build(0, &q).noImages);
    EXPECT_EQ(q.statuses.back(), "表示できる画像はありません");
}

TEST_F(ThumbnailBuild, AbortListsOnlyTheImagesHandledAndStillArchives)
{
    // Numbers from 10 to 21 all have two digits, so the sorted order equals the order of creation.
    for (int i = 0; i < 12; ++i) AddJpeg("p" + std::to_string(10 + i) + ".jpg");
    std::atomic<bool> abort{false};
    Recorder r;
    r.abort = &abort;
    r.abortAfter = 2;
    const ThumbnailBuildResult res = Build(1, &r, {}, &abort);
    EXPECT_TRUE(res.aborted);
    // Other threads may finish an item after the flag is raised, so only bounds are checked: at
    // least 2 made and fewer than 12 listed.
    EXPECT_LT(res.lists.size(), 12u);
    EXPECT_GE(res.made, 2);
    EXPECT_TRUE(res.archived);
    // The listed images must be an unbroken run from the first one, without gaps left by items the
    // threads did not reach.
    for (std::size_t i = 0; i < res.lists.size(); ++i)
        EXPECT_EQ(res.lists.images[i], (folder_ / ("p" + std::to_string(10 + i) + ".jpg")).string());
}

TEST_F(ThumbnailBuild, ListingFollowsEnableFile)
{
    AddJpeg("a.jpg");
    ASSERT_TRUE(ImgKitPngFileSave(folder_ / "b.png", MakeDib24(20, 10, Rgb{}), "", "", 0));
    // PNG is not among the built-in extensions, so b.png appears only once the list enables it.
    EXPECT_EQ(Build(1).lists.size(), 1u);
    EXPECT_EQ(Build(1, nullptr, {}, nullptr, "GIF,PNG").lists.size(), 2u);
}

TEST(ThumbnailProgress, Text)
{
    EXPECT_EQ(ThumbnailProgressText(0, 12),
              "サムネイル作成／読込中：全12 のうち 1 を処理中・・・しばらくお待ちください");
}

} // namespace
