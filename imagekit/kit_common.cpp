/*
 * Keeps the kit's error reason, its memory limits and the checks a picture block passes before
 * pixel loops walk it. The checks and the copy return false or an empty block on failure and leave
 * a reason through SetError or SetOutOfMemory, which ImgKitLastError gives back. That reason and
 * the damaged-file state belong to one thread, so what a worker thread sets is not seen by the
 * thread that started it. The two memory limits are atomics shared by all threads. A call that
 * succeeds here leaves the old reason standing, so read it only after a failure.
 */
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/Progress.h"
#include "base/translate_noop.h"
#include "base/parallel.h"
#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"

namespace {
thread_local std::string lastError;
int systemPaletteForTesting = 0;
// In bytes; 0 means no limit.
std::atomic<std::size_t> allocationLimit{0};
// In megabytes; 0 means no limit.
std::atomic<int> decodeMemoryLimit{kImgKitDefaultDecodeMemoryLimit};
// allowed is set while a scope is open on this thread; seen records that a decoder kept part of a
// damaged file.
struct DamagedFiles {
    bool allowed = false;
    bool seen = false;
};
thread_local DamagedFiles damagedFiles;
} // namespace

namespace kit {

void SetError(std::string reason)
{
    lastError = std::move(reason);
}

void SetOutOfMemory()
{
    // ImgKitOutOfMemory compares the whole text, so anything added to this reason would make it an
    // ordinary error.
    lastError = kOutOfMemory;
}

bool AllocationAllowed(std::size_t bytes)
{
    const std::size_t limit = allocationLimit.load(std::memory_order_relaxed);
    return limit == 0 || bytes <= limit;
}

bool DecodeBudgetAllows(std::uint64_t bytes)
{
    const int limit = decodeMemoryLimit.load(std::memory_order_relaxed);
    // The limit is widened to 64 bits before the shift to bytes: 4096 MB is 4294967296, too much
    // for 32 bits. A decode of exactly the limit passes.
    if (limit <= 0 || bytes <= (std::uint64_t{static_cast<unsigned>(limit)} << 20)) return true;
    SetOutOfMemory();
    return false;
}

std::uint64_t DibBytes(std::int64_t width, std::int64_t height, int bitCount, int colorCount)
{
    if (width <= 0 || height <= 0) return 0;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes. Three such rows without a colour table make 40 + 48 = 88.
    return 40 + std::uint64_t(colorCount) * 4 + std::uint64_t((width * bitCount + 31) / 32 * 4) * std::uint64_t(height);
}

bool DamagedAllowed()
{
    return damagedFiles.allowed;
}

void NoteDamaged()
{
    damagedFiles.seen = true;
}

KitJob::~KitJob()
{
    if (started_) KitProgress().End();
}

void KitJob::Start(int maximum)
{
    // A second Start is ignored, so the first maximum stays and the one End in the destructor
    // matches one Begin.
    if (started_ || (caption_.empty() && text_.empty())) return;
    started_ = true;
    KitProgress().Begin(caption_, text_, maximum);
}

void KitJob::Step(int count)
{
    if (started_) KitProgress().Step(count);
}

bool UsableBlock(const ImageBlock& image)
{
    // The size is tested before the header is looked at, since a shorter block has no complete
    // header to read.
    if (!image || image.size() < sizeof(BitmapInfoHeader)) {
        SetError("no picture");
        return false;
    }
    const BitmapInfoHeader* h = image.Header();
    const int bits = h->biBitCount;
    if (h->biSize != 40 || h->biCompression != 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        SetError("unsupported picture format");
        return false;
    }
    if (!DibSizeAllowed(h->biWidth, h->biHeight)) {
        SetError("picture size outside the limits");
        return false;
    }
    const int colours = image.ColorCount();
    const std::int64_t need = 40 + std::int64_t{colours} * 4 + DibStride(h->biWidth, bits) * h->biHeight;
    // A table may have up to 2 to the power of bits entries, 16 for 4 bits, and up to 256 at the
    // deeper depths. A block larger than needed passes.
    if (colours > (bits <= 8 ? 1 << bits : 256) || static_cast<std::int64_t>(image.size()) < need) {
        SetError("damaged picture block");
        return false;
    }
    return true;
}

bool IsGrayTable(const RgbQuad* table, int count)
{
    // An empty table counts as grey, so callers must look at the depth as well.
    for (int i = 0; i < count; ++i)
        if (table[i].rgbRed != table[i].rgbGreen || table[i].rgbGreen != table[i].rgbBlue) return false;
    return true;
}

bool BlockMatchesHeader(const ImageBlock& image, std::string_view format)
{
    // The block must be known to have a header here. The depth is not checked, unlike in
    // UsableBlock.
    const BitmapInfoHeader& h = *image.Header();
    if (h.biSize != 40 || h.biCompression != 0 || !DibSizeAllowed(h.biWidth, h.biHeight)) {
        SetError("the picture's header cannot be saved as " + std::string(format));
        return false;
    }
    const std::uint64_t need = 40 + std::uint64_t(image.ColorCount()) * 4 + std::uint64_t(image.Stride()) * h.biHeight;
    if (need > image.size()) {
        SetError("the picture block is smaller than its header says");
        return false;
    }
    return true;
}

void RgbaRowOnWhite(const std::uint8_t* rgba, std::uint8_t* bgr, int width)
{
    for (int x = 0; x < width; ++x, rgba += 4, bgr += 3) {
        // Red comes first in the source and blue first in the result. Black at alpha 128 gives (0
        // + 255 * 127 + 127) / 255 = 127.
        bgr[0] = OnWhite(rgba[2], rgba[3]);
        bgr[1] = OnWhite(rgba[1], rgba[3]);
        bgr[2] = OnWhite(rgba[0], rgba[3]);
    }
}

} // namespace kit

const std::string& ImgKitLastError()
{
    return lastError;
}

bool ImgKitOutOfMemory()
{
    return lastError == kit::kOutOfMemory;
}

const std::string& ImgKitOutOfMemoryMessage()
{
    static const std::string message =
        QT_TRANSLATE_NOOP("Kit", "メモリが不足しているため、処理できませんでした。画像は変更されていません。");
    return message;
}

void ImgKitSetLastError(std::string reason)
{
    kit::SetError(std::move(reason));
}

void ImgKitSetOutOfMemory()
{
    kit::SetOutOfMemory();
}

void ImgKitSetAllocationLimitForTesting(std::size_t bytes)
{
    allocationLimit = bytes;
}

void ImgKitSetDecodeMemoryLimit(int megabytes)
{
    // A negative limit becomes 0, which lifts the limit.
    decodeMemoryLimit = std::max(megabytes, 0);
}

int ImgKitDecodeMemoryLimit()
{
    return decodeMemoryLimit.load(std::memory_order_relaxed);
}

// Only the outermost scope on a thread sets and clears the state; a nested one shares it, so its
// Damaged() also reports damage noted before it opened.
ImgKitDamagedFileScope::ImgKitDamagedFileScope() : outer_(!damagedFiles.allowed)
{
    if (outer_) damagedFiles = {true, false};
}

ImgKitDamagedFileScope::~ImgKitDamagedFileScope()
{
    if (outer_) damagedFiles = {};
}

bool ImgKitDamagedFileScope::Damaged() const
{
    return damagedFiles.seen;
}

int ImgKitSystemPalette()
{
    return systemPaletteForTesting;
}

void ImgKitSetSystemPaletteForTesting(int entries)
{
    systemPaletteForTesting = entries;
}

bool ImgKitImageInfo(const ImageBlock& image, ImgKitInfo& info)
{
    if (!image || image.size() < 40) {
        kit::SetError("no picture");
        return false;
    }
    const BitmapInfoHeader* h = image.Header();
    info.width = h->biWidth;
    info.height = h->biHeight;
    // Pixels per metre to dots per inch, rounded: 11811 gives (2999994 + 5000) / 10000 = 300. The
    // product is 64-bit because a large density would overflow an int.
    info.xDpi = static_cast<int>((static_cast<std::int64_t>(h->biXPelsPerMeter) * 254 + 5000) / 10000);
    info.yDpi = static_cast<int>((static_cast<std::int64_t>(h->biYPelsPerMeter) * 254 + 5000) / 10000);
    const bool gray = kit::IsGrayTable(image.ColorTable(), image.ColorCount());
    // Grey and colour are numbered in opposite order at the two depths: 1 and 2 for 4 bits, 4 and
    // 3 for 8 bits.
    switch (h->biBitCount) {
    case 1: info.kind = 0; break;
    case 4: info.kind = gray ? 1 : 2; break;
    case 8: info.kind = gray ? 4 : 3; break;
    case 24: info.kind = 5; break;
    case 16: info.kind = 6; break;
    case 32: info.kind = 7; break;
    default:
        kit::SetError("unsupported bit depth");
        info.kind = -1;
        return false;
    }
    return true;
}

ImageBlock ImgKitCopy(const ImageBlock& image, std::string_view, std::string_view)
{
    if (!image) {
        kit::SetError("no picture");
        return {};
    }
    ImageBlock copy = ImageBlock::Allocate(image.size());
    if (!copy) {
        kit::SetOutOfMemory();
        return {};
    }
    // In slices on every thread: a single thread copies at a fraction of the memory's speed, and
    // the new block's pages are faulted in where they are written.
    constexpr std::size_t kSlice = std::size_t{1} << 20;
    const std::size_t size = image.size();
    // Rounded up, so 2500000 bytes make 3 slices; the min below ends the last one at the block's
    // end instead of at 3145728.
    const int slices = static_cast<int>((size + kSlice - 1) / kSlice);
    const std::byte* from = image.data();
    std::byte* to = copy.data();
    ParallelRows(slices, static_cast<std::int64_t>(kSlice), NoProgress(), [=](int first, int last) {
        const std::size_t begin = static_cast<std::size_t>(first) * kSlice;
        const std::size_t end = std::min(size, static_cast<std::size_t>(last) * kSlice);
        std::memcpy(to + begin, from + begin, end - begin);
    });
    return copy;
}

void ImgKitMemFree(ImageBlock& image) noexcept
{
    image = {};
}
