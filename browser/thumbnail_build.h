#pragma once
// The thumbnail build of a folder: list and sort its images, bring every thumbnail up to date in
// the chosen storage (beside the images, or packed into the folder's archive through the cache
// folder) and fill the browser's three lists. Stale thumbnails are made on worker threads; every
// callback of the observer runs on the calling thread, so a window can draw from them and let
// its messages run. The lists keep the sorted order whatever order the workers finish in.

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/translate_noop.h"
#include "browser/shared_thumbnails.h"
#include "browser/thumbnail_store.h"
#include "imagekit/ImageBlock.h"

// The browser's parallel lists, one item per listed image in display order.
struct BrowserLists {
    std::vector<std::string> thumbnails; // full path of the thumbnail file
    std::vector<std::string> images;     // full path of the image
    std::vector<std::string> flags;      // "1" selected, "0" not
    std::size_t size() const { return images.size(); }
    void clear()
    {
        thumbnails.clear();
        images.clear();
        flags.clear();
    }
};

enum class ThumbnailStatus {
    Fresh,      // the stored thumbnail is up to date; nothing was decoded
    Made,       // a new thumbnail was written
    NotWritten, // made but it could not be written (the image is still listed)
    Unreadable, // no decoder reads the image; it is not listed
};

struct ThumbnailEvent {
    int sortedIndex = 0; // position among the sorted images (before unreadable ones are dropped)
    int total = 0;
    std::filesystem::path image, thumbnail;
    ThumbnailStatus status = ThumbnailStatus::Fresh;
    ImageBlock picture; // Made and NotWritten: the thumbnail picture, for showing at once
};

class ThumbnailBuildObserver {
public:
    virtual ~ThumbnailBuildObserver() = default;
    // The status-bar text of each step.
    virtual void Status(std::string_view /*text*/) {}
    // One image handled; done counts the images handled so far.
    virtual void ItemDone(ThumbnailEvent& /*event*/, int /*done*/) {}
    // Called at least every 20 ms while the workers run: let window messages run here.
    virtual void Idle() {}
};

struct ThumbnailBuildOptions {
    int thumbSave = 1;                        // 0 beside each image, otherwise the folder's archive
    std::string enableFile;                   // extra extensions
    std::filesystem::path cacheFolder;        // the thumbnail cache folder (empty: none)
    int threads = 0;                          // 0: as many as ThreadLimit() allows
    FallbackDecoder fallback;                 // for files the kit cannot read
    const std::atomic<bool>* abort = nullptr; // looked at between images and inside JPEG decodes
    // Looking only: the folder's stored thumbnails (beside the images or in its archive) are read,
    // the missing and stale ones are made in the cache folder, and nothing in the folder is
    // written, deleted or touched.
    bool cacheOnly = false;
    SharedThumbnailUse shared; // the desktop's thumbnails: read, and written when asked
};

struct ThumbnailBuildResult {
    BrowserLists lists;
    bool noImages = false; // nothing to list (the window shows the step's text and clears the view)
    bool aborted = false;
    bool readOnly = false; // archive storage: the folder could not be written
    bool archived = false; // a new archive was written
    int archiveError = 0;  // a new archive was due but could not be written: errno
    int made = 0;          // thumbnails made (written or not)
    int decoded = 0;       // pictures decoded
};

// The progress text for image i (0-based) of n.
std::string ThumbnailProgressText(int i, int n);

// Runs the whole build on folder. previous: the lists of the last build (per-image storage
// deletes their temporary thumbnails of the cache folder first).
ThumbnailBuildResult RunThumbnailBuild(const std::filesystem::path& folder, const ThumbnailBuildOptions& options,
                                       const BrowserLists& previous, ThumbnailBuildObserver& observer);

// Deletes every listed thumbnail that lies in another folder than its image and inside the cache
// folder (the temporary ones), as when the browser closes. Returns how many went.
int DeleteTemporaryThumbnails(const BrowserLists& lists, const std::filesystem::path& cacheFolder);

inline constexpr std::string_view kBuildDoneText = QT_TRANSLATE_NOOP(
    "thumbnail_build", "ファイルリストまたはサムネイルのダブルクリックでＳｏｒｖａｎｅに読込みまたは全画面表示");
