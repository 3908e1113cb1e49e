#pragma once
// Thumbnail files: a baseline JPEG at quality 50 whose longer side is 100 pixels, named after its
// image with the extension ".sam", stored beside the image or in the user's thumbnail cache
// folder. Their freshness rule, the cache folder, and the making of one thumbnail.
//
// Thumbnails are made from files anyone may have put in a folder: every limit of the kit's
// decoders holds, and a thumbnail file is only shown when it is a JPEG of at most 1024 a side.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "imagekit/ImageBlock.h"

inline constexpr int kThumbnailSide = 100;
inline constexpr int kThumbnailQuality = 50;
inline constexpr int kShownThumbnailMaxSide = 1024;
inline constexpr std::uintmax_t kThumbnailMaxBytes = 1u << 20;
inline constexpr std::string_view kThumbnailExtension = ".sam";

struct ThumbSize {
    int width = 0;
    int height = 0;
    bool operator==(const ThumbSize&) const = default;
};

// The longer side becomes 100, the other side x 100 / longer side (truncated, at least 1).
ThumbSize ThumbnailFileSize(int width, int height);

// IMG_0001.JPG gives IMG_0001.sam (only the last extension is replaced; a name without one gets
// ".sam" added). Works on the file name part only.
std::string ThumbnailName(const std::filesystem::path& image);
std::filesystem::path ThumbnailPathBeside(const std::filesystem::path& image);
std::filesystem::path ThumbnailPathIn(const std::filesystem::path& folder, const std::filesystem::path& image);
// True for a name ending in ".sam" in any case.
bool HasThumbnailExtension(std::string_view fileName);

// Date and time packed as the DOS file time: 2-second steps in local time, 1980..2107.
std::uint32_t DosDateTime(std::int64_t secondsSinceEpoch);
// A thumbnail is fresh when it exists and its DOS time is not earlier than its image's.
bool ThumbnailIsFresh(const std::filesystem::path& thumbnail, std::int64_t imageModified);

// The thumbnail cache folder, with a trailing "/": the one set by SetThumbnailCacheFolder, else
// "Samples/" in the user's cache folder ($XDG_CACHE_HOME or ~/.cache, under "kumirona"), created
// when missing with mode 0700. Empty when it cannot be created or is not a folder of ours (then
// no thumbnail is written there).
std::filesystem::path ThumbnailCacheFolder();
// Another cache folder (the command-line tool uses a private temporary one); empty: the default.
void SetThumbnailCacheFolder(const std::filesystem::path& folder);
// Removes every "*.sam" file of the cache folder and the leftovers of interrupted writes.
// Regular files only; returns how many went.
int EmptyThumbnailCache(const std::filesystem::path& cacheFolder);

// A private thumbnail folder for one run of the command-line tool: "runs/<kind>-XXXXXX" in the
// user's cache folder (beside "Samples"), removed with everything in it when destroyed. The run
// holds a lock on it while it lives; making one first removes the folders of runs that hold no
// lock any more (killed ones), so nothing piles up.
class PrivateThumbnailFolder {
public:
    explicit PrivateThumbnailFolder(std::string_view kind);
    ~PrivateThumbnailFolder();
    PrivateThumbnailFolder(const PrivateThumbnailFolder&) = delete;
    PrivateThumbnailFolder& operator=(const PrivateThumbnailFolder&) = delete;
    // Empty when it could not be made.
    const std::filesystem::path& Folder() const { return folder_; }
    // The folder the runs live in (for messages and tests).
    static std::filesystem::path RunsFolder();

private:
    std::filesystem::path folder_;
    int lock_ = -1;
};

// True for a file that is empty or holds only spaces (the archive writer's placeholder): not a
// thumbnail, to be made again.
bool IsEmptyOrPlaceholderFile(const std::filesystem::path& file);

// Per-image storage: a thumbnail of ours whose modification time is still to come is set to now,
// as the archive does, so that a later change of its image makes it stale.
void ClampThumbnailTime(const std::filesystem::path& thumbnail);

// True for a regular file that is a JPEG of at most 100 x 100: a thumbnail of ours, which the
// browser may replace or delete. Anything else named ".sam" belongs to the user.
bool IsOurThumbnailFile(const std::filesystem::path& file);

// A decoder for files the kit cannot read (the plug-ins); empty block when it cannot either.
using FallbackDecoder = std::function<ImageBlock(const std::filesystem::path& file)>;

// Whether thumbnails are turned upright by the orientation their camera recorded (the
// FollowOrientation setting; on until set).
void SetThumbnailsFollowOrientation(bool follow);
bool ThumbnailsFollowOrientation();

// The thumbnail picture of an image: 24 bits at ThumbnailFileSize. JPEG files are decoded at a
// reduced DCT size first. Empty when no decoder reads the file or cancel was set.
ImageBlock MakeThumbnailPicture(const std::filesystem::path& image, const FallbackDecoder& fallback = {},
                                const std::atomic<bool>* cancel = nullptr);
// The same with another size rule (the catalogue's thumbnails).
using ReducedSizeRule = std::function<ThumbSize(int width, int height)>;
// A second picture made from the same decode: by the first rule whose size the decoded picture
// covers on both sides (sRGB as well); empty when none does. width and height: the image's
// size, upright.
struct ExtraReduction {
    std::vector<ReducedSizeRule> rules;
    ImageBlock picture;
    int rule = -1;
    int width = 0, height = 0;
};
ImageBlock MakeReducedPicture(const std::filesystem::path& image, const ReducedSizeRule& sizeOf,
                              const FallbackDecoder& fallback = {}, const std::atomic<bool>* cancel = nullptr,
                              ExtraReduction* extra = nullptr);
// Writes the thumbnail picture as JPEG quality 50 to file, atomically. With keepUserFiles an
// existing file that is not one of our thumbnails (nor empty or a placeholder) is left alone and
// false returned.
bool WriteThumbnailFile(const std::filesystem::path& file, const ImageBlock& thumbnail, bool keepUserFiles);

// Loads a thumbnail file for showing: empty unless it is a regular JPEG file of at most 1 MiB and
// at most 1024 pixels a side.
ImageBlock LoadThumbnail(const std::filesystem::path& file);

// The file's bytes when it is a regular file of at most maxBytes (never blocks on a FIFO).
bool ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::vector<std::uint8_t>& bytes);
