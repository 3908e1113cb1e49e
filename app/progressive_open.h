#pragma once
// Opening a large JPEG in two steps: a reduced decode (libjpeg's 1/2, 1/4 or 1/8 DCT scale, just
// large enough for the zoom the window opens at) is painted first, while the full picture is
// decoded on a worker thread and swapped in when it is ready. Until then the window's picture
// block stays empty and the window's size, zoom and layout follow the full picture's size from
// the header; the shell makes every command that reads a picture wait for the full one.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <QImage>
#include <QSize>

#include "imagekit/ImageBlock.h"
#include "imagekit/photo_metadata.h"

// What the full decode gave: the picture (empty on failure), its metadata, and the reasons the
// ordinary open reports.
struct FullPictureResult {
    ImageBlock picture;
    PhotoMetadata metadata;
    bool damaged = false;     // read with the damaged-file rule: what the file held, the rest grey
    bool outOfMemory = false; // beyond the decode memory budget
    ImageBlock thumbnail;     // the whole picture at the preview's thumbnail size, made on the worker too
};

// The reduced picture to paint first, ready for the picture control; null when the file does not
// take the two-step open (too small, not a JPEG, unreadable at the reduced scale: the caller then
// opens it as always).
struct ReducedPicture {
    QImage image;   // upright and in display colours, as the full picture will be shown
    QSize fullSize; // the full picture's size once turned upright
};

// Pictures below this many pixels open in one step: the full decode is quick enough.
constexpr long long kReducedFirstPixels = 4'000'000;

// The oriented full size of a JPEG file at least kReducedFirstPixels large, from its header and
// EXIF; an empty size for any other file. bytes receives the file's contents for the decodes.
QSize LargeJpegSize(const std::filesystem::path& file, bool followOrientation, std::vector<std::uint8_t>& bytes,
                    PhotoMetadata& metadata);

// True when a reduced DCT scale (1/2 at least) still covers `shown` device pixels of a picture
// of fullSize (both upright).
bool ReducedScaleCovers(QSize fullSize, QSize shown);

// Decodes at the smallest DCT scale that still covers `shown` device pixels (the picture's
// displayed size); null image when that scale is the full one or the decode fails.
ReducedPicture DecodeReduced(const std::vector<std::uint8_t>& bytes, const PhotoMetadata& metadata,
                             bool followOrientation, QSize fullSize, QSize shown);

// The full decode on a worker thread. done is called on the worker when the result is ready (it
// must only post to the main thread). The destructor cancels the wait and joins the thread.
class BackgroundPictureDecode {
public:
    BackgroundPictureDecode(std::shared_ptr<const std::vector<std::uint8_t>> bytes, bool followOrientation,
                            std::function<void()> done);
    ~BackgroundPictureDecode();
    BackgroundPictureDecode(const BackgroundPictureDecode&) = delete;
    BackgroundPictureDecode& operator=(const BackgroundPictureDecode&) = delete;

    bool Ready() const { return ready_.load(std::memory_order_acquire); }
    // Waits at most milliseconds for the result; true when it is ready.
    bool WaitFor(int milliseconds);
    // Joins the worker and hands over the result (once).
    FullPictureResult Take();

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    FullPictureResult result_;
    std::atomic<bool> ready_{false};
    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::thread worker_;
};

// False for the commands that never read a picture (zoom, window arrangement, open and close,
// help, the screens and tool bars): they run while a window's full picture is still decoding.
bool WaitsForPictures(const char* commandName);

// Timestamps of the open on stderr when KUMIRONA_TRACE_PAINT=1, for bench/first-paint.sh:
// "open", "first-paint", "full-paint", in milliseconds since the open began.
bool TracingPaint();
void TracePaint(const char* event);
// The two-step open is on unless KUMIRONA_REDUCED_FIRST=0 (the benchmark's one-step baseline).
bool ReducedFirstEnabled();
