/*
 * Supplies the parts of a two-step JPEG open. LargeJpegSize reads the file and decides whether it
 * qualifies, DecodeReduced makes a quick smaller picture from those bytes, and
 * BackgroundPictureDecode decodes the same bytes in full on its own thread. The worker publishes
 * its result under a mutex with an atomic flag, which the owner polls with Ready, waits for with
 * WaitFor and collects with Take. The remaining functions say which commands may run meanwhile and
 * print timings on request.
 */
#include "app/progressive_open.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "widgets/image_transfer.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_scaled.h"
#include "imagekit/orientation.h"
#include "services/command_state.h"
#include "services/zoom_table.h"

namespace {

bool SwapsSides(int orientation)
{
    // EXIF orientations 5 to 8 include a quarter turn, so a stored 4000 x 3000 picture stands 3000
    // x 4000 when upright.
    return orientation >= 5 && orientation <= 8;
}

std::chrono::steady_clock::time_point& OpenStart()
{
    // Starts at the first call, so an event traced before any "open" still has a time to count
    // from.
    static std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

} // namespace

bool WaitsForPictures(const char* commandName)
{
    // A command without a name, like an unlisted one, waits: a new command is held back until it
    // is added to the list below.
    if (!commandName) return true;
    const std::string_view name(commandName);
    for (int step = 0; step < kZoomSteps; ++step)
        if (name == ZoomItemName(step)) return false;
    static constexpr std::string_view kFree[] = {"N12",
                                                 "O1",
                                                 "ZoomToFit",
                                                 "FileOpenItem",
                                                 "FileCloseItem",
                                                 "mCloseAll",
                                                 "FileExitItem",
                                                 "WindowCascadeItem",
                                                 "WindowTileItem",
                                                 "WindowArrangeItem",
                                                 "WindowMinimizeItem",
                                                 "SpeedButton16",
                                                 "SpeedButton17",
                                                 "mHelp",
                                                 "HelpAboutItem",
                                                 "Image3",
                                                 "mBeginner",
                                                 "N21",
                                                 "C3"};
    for (std::string_view free : kFree)
        if (name == free) return false;
    return true;
}

bool TracingPaint()
{
    // The variable is read once per run, so tracing costs a single test afterwards.
    static const bool on = [] {
        const char* value = std::getenv("KUMIRONA_TRACE_PAINT");
        return value && value[0] == '1';
    }();
    return on;
}

void TracePaint(const char* event)
{
    if (!TracingPaint()) return;
    const auto now = std::chrono::steady_clock::now();
    if (std::string_view(event) == "open") OpenStart() = now;
    const double ms = std::chrono::duration<double, std::milli>(now - OpenStart()).count();
    std::fprintf(stderr, "kumirona-trace %s %.1f\n", event, ms);
    std::fflush(stderr);
}

bool ReducedFirstEnabled()
{
    const char* value = std::getenv("KUMIRONA_REDUCED_FIRST");
    return !(value && value[0] == '0');
}

QSize LargeJpegSize(const std::filesystem::path& file, bool followOrientation, std::vector<std::uint8_t>& bytes,
                    PhotoMetadata& metadata)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::uint8_t head[3] = {};
    // Three bytes are enough to turn away other formats before the whole file is read into memory.
    if (!in.read(reinterpret_cast<char*>(head), 3) || !LooksLikeJpeg(head, 3)) return {};
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size < 3) return {};
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
    int width = 0, height = 0;
    if (!ReadJpegSize(bytes.data(), bytes.size(), width, height)) return {};
    // Multiplied as long long, since the product of two large sides can overflow an int. 2500 x
    // 1600 is exactly 4,000,000 and goes on; 2400 x 1600 is 3,840,000 and opens in one step.
    if (static_cast<long long>(width) * height < kReducedFirstPixels) return {};
    metadata = ReadPhotoMetadata(bytes.data(), bytes.size());
    if (followOrientation && SwapsSides(metadata.orientation)) std::swap(width, height);
    return {width, height};
}

// Only the half scale is tested, as the smaller scales cover less. A side of 4001 halves to 2001,
// so 2001 shown pixels are covered and 2002 are not.
bool ReducedScaleCovers(QSize fullSize, QSize shown)
{
    // libjpeg rounds a scaled side up.
    return (fullSize.width() + 1) / 2 >= shown.width() && (fullSize.height() + 1) / 2 >= shown.height();
}

ReducedPicture DecodeReduced(const std::vector<std::uint8_t>& bytes, const PhotoMetadata& metadata,
                             bool followOrientation, QSize fullSize, QSize shown)
{
    const int orientation = followOrientation ? metadata.orientation : 1;
    // The sizes asked of the decoder are the stored picture's.
    if (!ReducedScaleCovers(fullSize, shown)) return {};
    // shown is measured upright while the decoder works on the stored picture, so a quarter turn
    // swaps the sides: 600 x 800 shown asks for 800 x 600.
    QSize need = shown;
    if (SwapsSides(orientation)) need.transpose();
    ScaledJpeg scaled = DecodeJpegScaled(bytes.data(), bytes.size(), need.width(), need.height());
    if (!scaled.image) return {};
    // At the full scale the second decode would repeat the first; the one-step open is quicker.
    if (scaled.image.Width() >= scaled.fullWidth && scaled.image.Height() >= scaled.fullHeight) return {};
    bool ok = true;
    ImageBlock upright = ApplyOrientation(std::move(scaled.image), orientation, ok);
    if (!ok) return {};
    ReducedPicture reduced;
    if (!CopyToImage(upright, reduced.image)) return {};
    ShowInSrgb(reduced.image, metadata.icc);
    reduced.fullSize = fullSize;
    return reduced;
}

BackgroundPictureDecode::BackgroundPictureDecode(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                 bool followOrientation, std::function<void()> done)
    : bytes_(std::move(bytes))
{
    // The thread starts in the constructor's body, when the mutex, flag and condition it uses
    // already exist. It holds this, so the object must stay in place until the join.
    worker_ = std::thread([this, followOrientation, done = std::move(done)] {
        FullPictureResult result;
        {
            // The same rule as the one-step open: a file damaged part-way shows what it holds.
            ImgKitDamagedFileScope damagedScope;
            result.picture =
                LoadPictureWithMetadata(bytes_->data(), bytes_->size(), result.metadata, followOrientation, "", "");
            result.damaged = result.picture && damagedScope.Damaged();
            result.outOfMemory = !result.picture && ImgKitOutOfMemory();
        }
        // The window's preview of the whole picture, which would cost the main thread as much
        // again as painting the picture.
        if (result.picture) {
            // The preview is made from a copy, which leaves the full picture as it was for the
            // window.
            const PreviewSize size = ThumbnailSize(result.picture.Width(), result.picture.Height());
            result.thumbnail = ImgKitImageSize(ImgKitCopy(result.picture, "", ""), "", "", size.width, size.height);
        }
        TracePaint("full-decoded");
        {
            // The result is stored before the flag is raised, so whoever sees Ready finds it
            // complete. Raising the flag under the mutex also keeps WaitFor from missing the
            // notification between its test and its sleep. The worker gives up its share of the
            // file's bytes here, as nothing reads them again.
            std::lock_guard lock(mutex_);
            result_ = std::move(result);
            bytes_.reset();
            ready_.store(true, std::memory_order_release);
        }
        readyChanged_.notify_all();
        // Called outside the lock, so done may use Ready. It must not call Take or destroy this
        // object, because both join the thread it runs on.
        if (done) done();
    });
}

BackgroundPictureDecode::~BackgroundPictureDecode()
{
    // The kit decode has no cancel point; a window closed meanwhile waits for the rest of it,
    // which is a fraction of a second at the sizes that come here.
    if (worker_.joinable()) worker_.join();
}

bool BackgroundPictureDecode::WaitFor(int milliseconds)
{
    std::unique_lock lock(mutex_);
    // The predicate returns at once when the result is already there and ignores spurious
    // wake-ups; after a timeout the answer is the flag's last state.
    return readyChanged_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return Ready(); });
}

FullPictureResult BackgroundPictureDecode::Take()
{
    // Blocks until the worker has finished, done included, if the result is not ready yet. The
    // result is moved out, so a second call has no picture to give.
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    return std::move(result_);
}
