/*
 * Brings the thumbnails of one folder up to date and gathers the browser's lists from them.
 * RunThumbnailBuild makes a Builder for a single run, which takes the archive path or the
 * per-image path; both fill items_ in sorted order, let MakeAll make the stale ones and turn
 * items_ into lists with Collect. Workers read items_ and pass finished events through a locked
 * queue to the calling thread, which alone changes items_ and the counters and talks to the
 * observer. DeleteTemporaryThumbnails clears what an earlier build left in the cache folder; a
 * per-image run calls it before listing.
 */
#include "browser/thumbnail_build.h"
#include "base/translate_noop.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "browser/archive.h"
#include "browser/file_ops.h"
#include "browser/folder_listing.h"
#include "base/parallel.h"

namespace fs = std::filesystem;

namespace {

// One image's state through the build. Prepare fills image, thumbnail and fresh; Deliver sets
// handled and status and takes over the path the thumbnail ended up with. An item whose handled is
// still false was not delivered, which is how Collect finds where an aborted build stopped.
struct Item {
    ListedImage image;
    fs::path thumbnail; // at its storage place
    bool fresh = false;
    bool handled = false;
    ThumbnailStatus status = ThumbnailStatus::Fresh;
};

// The images that share one thumbnail name are made in sorted order by one worker, so that the
// one processed later wins, as with a single thread.
std::vector<std::vector<int>> GroupStale(const std::vector<Item>& items)
{
    std::vector<std::vector<int>> tasks;
    // From a thumbnail path to the index of its task. Stale a.jpg, a.png and b.jpg at places 0, 1
    // and 2 give the tasks {0, 1} and {2}, since the first two share one thumbnail name.
    std::map<std::string, std::size_t> byThumbnail;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (items[static_cast<std::size_t>(i)].fresh) continue;
        const std::string key = items[static_cast<std::size_t>(i)].thumbnail.string();
        // emplace leaves an existing entry alone, so tasks.size() becomes an index only for a new
        // key, and the empty task must be added at once to make that index valid.
        auto [it, added] = byThumbnail.emplace(key, tasks.size());
        if (added) tasks.emplace_back();
        tasks[it->second].push_back(i);
    }
    return tasks;
}

// True when file lies directly in folder, compared as normalised text without resolving symlinks.
// The added slash keeps /a/bc/x from matching /a/b, and the last find turns away deeper files such
// as /a/b/c/x.
bool InFolder(const fs::path& file, const fs::path& folder)
{
    if (folder.empty()) return false;
    const std::string f = file.lexically_normal().string();
    std::string d = folder.lexically_normal().string();
    if (!d.empty() && d.back() != '/') d += '/';
    return f.size() > d.size() && f.compare(0, d.size(), d) == 0 && f.find('/', d.size()) == std::string::npos;
}

// Good for one Run, since result_ is moved out at the end. The options and the observer are held
// by reference and must outlive it.
class Builder {
public:
    Builder(const fs::path& folder, const ThumbnailBuildOptions& options, ThumbnailBuildObserver& observer)
        : folder_(folder), options_(options), observer_(observer), archive_(options.thumbSave != 0)
    {
    }

    ThumbnailBuildResult Run(const BrowserLists& previous)
    {
        if (archive_) return RunArchive();
        return RunPerImage(previous);
    }

private:
    // Asked on the calling thread; MakeAll passes the answer on as stop_, which the workers and
    // their decodes look at instead.
    bool Aborted() const { return options_.abort && options_.abort->load(); }

    std::vector<ListedImage> ListAndSort(std::string_view searchText)
    {
        observer_.Status(searchText);
        std::vector<ListedImage> images = ListFolderImages(folder_, options_.enableFile);
        observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "画像をソートします"));
        SortListedImages(images);
        return images;
    }

    // Here the cache folder is the working copy: emptied, filled from the folder's archive,
    // completed with the stale thumbnails and packed again. The order matters, as emptying after
    // the unpacking would throw the stored thumbnails away and Prepare could find nothing fresh.
    ThumbnailBuildResult RunArchive()
    {
        const fs::path& cache = options_.cacheFolder;
        observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "サムネイル保存フォルダをクリアします"));
        EmptyThumbnailCache(cache);
        // With cacheOnly the folder is not tested and readOnly stays false. Either case turns
        // writes off, and then no thumbnail beside an image is unlinked and no archive is written.
        result_.readOnly = !options_.cacheOnly && !FolderIsWritable(folder_);
        const bool writes = !options_.cacheOnly && !result_.readOnly;
        // The images are listed here already so that only their own thumbnails are cleared.
        std::vector<ListedImage> images = ListFolderImages(folder_, options_.enableFile);
        observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "画像フォルダのサムネイルをクリアします"));
        if (writes) {
            for (const ListedImage& i : images) {
                const fs::path beside = ThumbnailPathBeside(i.path);
                // A symlink, or a file of this name that is not a JPEG of thumbnail size, fails
                // the test and stays.
                if (IsOurThumbnailFile(beside)) ::unlink(beside.c_str());
            }
        }
        observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "アーカイブの存在を調査します"));
        const fs::path archivePath = folder_ / kArchiveName;
        std::error_code ec;
        // Looks at the name itself: a symlink whose target is gone still counts as present, where
        // fs::exists on the plain path would follow it and say no.
        const bool hadArchive = fs::exists(fs::symlink_status(archivePath, ec));
        if (hadArchive && !cache.empty()) {
            observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "サムネイルを解凍します"));
            ReadThumbnailArchive(archivePath, cache, true);
        }
        observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "フォルダ内の画像を検索します"));
        observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "画像をソートします"));
        SortListedImages(images);
        if (images.empty()) {
            observer_.Status(
                QT_TRANSLATE_NOOP("thumbnail_build", "このフォルダには表示できる画像が見つかりませんでした"));
            result_.noImages = true;
            // A member is not moved by a plain return, so without std::move the result would be
            // copied.
            return std::move(result_);
        }
        observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "更新する必要のあるサムネイルをチェックします"));
        Prepare(images, [&](const ListedImage& i) { return ThumbnailPathIn(cache, i.path); });
        observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "サムネイルを作成します"));
        MakeAll();
        Collect();
        // With an archive present and nothing made, the old one is left as it is. A folder without
        // one gets its first archive even if made is 0.
        if (writes && (!hadArchive || result_.made > 0)) {
            observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "サムネイルをアーカイブします"));
            result_.archived = WriteThumbnailArchive(archivePath, cache) == 0;
            // errno has to be read straight after the write, before another call changes it. EIO
            // stands in for 0, so archiveError is non-zero whenever a due archive failed.
            if (!result_.archived) result_.archiveError = errno != 0 ? errno : EIO;
        }
        observer_.Status(kBuildDoneText);
        return std::move(result_);
    }

    // Here thumbnails belong beside their images, and the cache folder takes those that cannot go
    // there, or with cacheOnly all new ones. The previous build's temporary files go first, before
    // the new run looks into the cache folder.
    ThumbnailBuildResult RunPerImage(const BrowserLists& previous)
    {
        observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "サムネイルをクリアします"));
        DeleteTemporaryThumbnails(previous, options_.cacheFolder);
        std::vector<ListedImage> images = ListAndSort(QT_TRANSLATE_NOOP("thumbnail_build", "画像を検索します"));
        if (images.empty()) {
            observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "表示できる画像はありません"));
            result_.noImages = true;
            return std::move(result_);
        }
        observer_.Status(QT_TRANSLATE_NOOP("thumbnail_build", "更新の必要のあるサムネイルを調査します"));
        Prepare(
            images, [](const ListedImage& i) { return ThumbnailPathBeside(i.path); }, true);
        if (options_.cacheOnly) {
            // A thumbnail that is not fresh beside its image is looked for, and else made, in the
            // cache folder.
            for (Item& item : items_) {
                // A fresh thumbnail keeps its path beside the image, so the finished lists may mix
                // both places.
                if (item.fresh) continue;
                if (options_.cacheFolder.empty()) {
                    item.thumbnail.clear(); // made for showing only
                    continue;
                }
                item.thumbnail = ThumbnailPathIn(options_.cacheFolder, item.image.path);
                item.fresh = ThumbnailIsFresh(item.thumbnail, item.image.modified);
            }
        }
        MakeAll();
        Collect();
        observer_.Status(kBuildDoneText);
        return std::move(result_);
    }

    // beside: per-image storage, where the files are not ours alone: an empty or placeholder
    // file is made again (as the archive reader never unpacks one), and a time still to come is
    // set to now (as the archive reader does).
    template <class PathFn>
    void Prepare(std::vector<ListedImage>& images, PathFn thumbnailOf, bool beside = false)
    {
        items_.resize(images.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            // The entry is moved out of images, so from here on the path must come from items_[i].
            items_[i].image = std::move(images[i]);
            items_[i].thumbnail = thumbnailOf(items_[i].image);
            // Must come before the freshness test: a thumbnail dated in the future would pass as
            // fresh even after the image had changed again. Left out with cacheOnly, which may not
            // touch the folder's files.
            if (beside && !options_.cacheOnly) ClampThumbnailTime(items_[i].thumbnail);
            items_[i].fresh = ThumbnailIsFresh(items_[i].thumbnail, items_[i].image.modified) &&
                              !(beside && IsEmptyOrPlaceholderFile(items_[i].thumbnail));
        }
    }

    // Makes one stale thumbnail on a worker thread.
    void MakeOne(int index, ThumbnailEvent& e)
    {
        // Reads its item and changes only e; the item itself is updated later by Deliver on the
        // calling thread. stop_ goes along as the cancel flag, so an abort can end a decode early
        // with an empty picture.
        const Item& item = items_[static_cast<std::size_t>(index)];
        e.picture = MakeThumbnailPictureShared(item.image.path, options_.shared, options_.fallback, &stop_);
        if (!e.picture) {
            e.status = ThumbnailStatus::Unreadable;
            return;
        }
        // Both cases write to the cache folder, so keepUserFiles is false. Without a cache folder
        // the status is NotWritten, but the event still carries the picture and the image is still
        // listed.
        if (archive_ || options_.cacheOnly) {
            const bool ok = !options_.cacheFolder.empty() && WriteThumbnailFile(e.thumbnail, e.picture, false);
            e.status = ok ? ThumbnailStatus::Made : ThumbnailStatus::NotWritten;
            return;
        }
        if (WriteThumbnailFile(e.thumbnail, e.picture, true)) {
            e.status = ThumbnailStatus::Made;
            return;
        }
        // The image's folder cannot take it (read-only, or a file of the user's has the name).
        e.thumbnail = ThumbnailPathIn(options_.cacheFolder, item.image.path);
        // The event now has the cache path, and Deliver copies it into the item, so the lists name
        // this file and not the one beside the image.
        const bool ok = !options_.cacheFolder.empty() && WriteThumbnailFile(e.thumbnail, e.picture, false);
        e.status = ok ? ThumbnailStatus::Made : ThumbnailStatus::NotWritten;
    }

    // Runs on the calling thread only, so the counters need no lock. One fresh, two made and one
    // unreadable image give decoded 3, made 2 and done_ 4.
    void Deliver(ThumbnailEvent& e)
    {
        Item& item = items_[static_cast<std::size_t>(e.sortedIndex)];
        item.handled = true;
        item.status = e.status;
        item.thumbnail = e.thumbnail;
        if (e.status != ThumbnailStatus::Fresh) ++result_.decoded;
        if (e.status == ThumbnailStatus::Made || e.status == ThumbnailStatus::NotWritten) ++result_.made;
        ++done_;
        observer_.ItemDone(e, done_);
    }

    // Copies the paths, so the event can move between threads. Its status starts as Fresh, which
    // lets MakeAll deliver fresh items without setting it.
    ThumbnailEvent EventFor(int index)
    {
        ThumbnailEvent e;
        e.sortedIndex = index;
        e.total = static_cast<int>(items_.size());
        e.image = items_[static_cast<std::size_t>(index)].image.path;
        e.thumbnail = items_[static_cast<std::size_t>(index)].thumbnail;
        return e;
    }

    void MakeAll()
    {
        // Fresh thumbnails cost nothing: they are handed over at once, in order.
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
            if (!items_[static_cast<std::size_t>(i)].fresh) continue;
            if (Aborted()) break;
            ThumbnailEvent e = EventFor(i);
            Deliver(e);
            observer_.Idle();
        }
        if (Aborted()) {
            result_.aborted = true;
            return;
        }
        const std::vector<std::vector<int>> tasks = GroupStale(items_);
        if (tasks.empty()) return;
        int threads = options_.threads > 0 ? options_.threads : ThreadLimit();
        // No more threads than tasks: 8 threads for 3 tasks become 3. std::clamp needs an upper
        // bound of at least 1, which the return on empty tasks ensures.
        threads = std::clamp(threads, 1, static_cast<int>(tasks.size()));

        std::atomic<std::size_t> next{0};
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<ThumbnailEvent> finished;
        // Workers that have not finished, changed under mutex. A worker lowers it after its last
        // push, so running at 0 means that nothing more will be queued.
        int running = threads;
        auto worker = [&] {
            for (;;) {
                // Hands each task to exactly one worker, which keeps images with the same
                // thumbnail name in order.
                const std::size_t t = next.fetch_add(1);
                if (t >= tasks.size()) break;
                for (int index : tasks[t]) {
                    // Leaves this task only; the outer loop goes on taking tasks and drops each
                    // one here until none are left.
                    if (stop_.load()) break;
                    ThumbnailEvent e = EventFor(index);
                    MakeOne(index, e);
                    if (stop_.load() && e.status == ThumbnailStatus::Unreadable) break; // cut off, not handled
                    std::lock_guard lock(mutex);
                    finished.push_back(std::move(e));
                    ready.notify_one();
                }
            }
            std::lock_guard lock(mutex);
            --running;
            ready.notify_one();
        };
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i) pool.emplace_back(worker);
        for (;;) {
            std::deque<ThumbnailEvent> batch;
            bool allDone = false;
            {
                std::unique_lock lock(mutex);
                // The timeout keeps Idle running while the workers are busy with long decodes.
                ready.wait_for(lock, std::chrono::milliseconds(20), [&] { return !finished.empty() || running == 0; });
                // Taken under the lock but delivered without it, so a slow observer does not hold
                // up the workers.
                batch.swap(finished);
                allDone = running == 0;
            }
            // Once the abort is asked for, nothing more is handed over, however much the
            // workers finished meanwhile.
            for (ThumbnailEvent& e : batch) {
                if (Aborted()) break;
                Deliver(e);
            }
            observer_.Idle();
            if (Aborted()) stop_.store(true);
            if (allDone) {
                std::lock_guard lock(mutex);
                if (finished.empty()) break;
            }
        }
        // The workers use this function's local queue, mutex and tasks, so they must have ended
        // before it returns; destroying an unjoined std::thread would also end the program.
        for (std::thread& t : pool) t.join();
        if (stop_.load()) result_.aborted = true;
    }

    // The lists: the images handled before the first one that was not (all, unless aborted),
    // without the unreadable ones.
    void Collect()
    {
        for (const Item& item : items_) {
            // Workers finish out of order, so an abort can leave gaps: with items 0, 1 and 3
            // handled, the lists stop after 1.
            if (!item.handled) break;
            if (item.status == ThumbnailStatus::Unreadable) continue;
            result_.lists.thumbnails.push_back(item.thumbnail.string());
            result_.lists.images.push_back(item.image.path.string());
            result_.lists.flags.emplace_back("0");
        }
    }

    const fs::path folder_;
    const ThumbnailBuildOptions& options_;
    ThumbnailBuildObserver& observer_;
    const bool archive_;
    std::vector<Item> items_;
    // Set by the calling thread, read by the workers; once true it stays true.
    std::atomic<bool> stop_{false};
    int done_ = 0;
    ThumbnailBuildResult result_;
};

} // namespace

std::string ThumbnailProgressText(int i, int n)
{
    return "サムネイル作成／読込中：全" + std::to_string(n) + " のうち " + std::to_string(i + 1) +
           " を処理中・・・しばらくお待ちください";
}

ThumbnailBuildResult RunThumbnailBuild(const fs::path& folder, const ThumbnailBuildOptions& options,
                                       const BrowserLists& previous, ThumbnailBuildObserver& observer)
{
    Builder builder(folder, options, observer);
    return builder.Run(previous);
}

int DeleteTemporaryThumbnails(const BrowserLists& lists, const fs::path& cacheFolder)
{
    int removed = 0;
    // Only complete pairs are looked at, should the two lists differ in length.
    const std::size_t n = std::min(lists.thumbnails.size(), lists.images.size());
    for (std::size_t i = 0; i < n; ++i) {
        const fs::path thumb = lists.thumbnails[i];
        if (thumb.parent_path() == fs::path(lists.images[i]).parent_path()) continue;
        // A listed path is deleted only as a thumbnail name directly in the cache folder. With an
        // empty cacheFolder InFolder is false, so nothing goes.
        if (!InFolder(thumb, cacheFolder) || !HasThumbnailExtension(thumb.filename().string())) continue;
        if (::unlink(thumb.c_str()) == 0) ++removed;
    }
    return removed;
}
