#include "imagekit/ImageBlock.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "base/parallel.h"
#include "imagekit/kit_pvt.h"

bool DibSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPictureArea;
}

ImageBlock& ImageBlock::operator=(ImageBlock&& o) noexcept
{
    bytes_ = std::move(o.bytes_);
    size_ = std::exchange(o.size_, 0);
    return *this;
}

namespace {

// From this size on a block is its own mapping: below it, malloc's pools are quicker. Under
// AddressSanitizer every block comes from operator new, so overruns past a picture are still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLargeBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
#endif
constexpr std::size_t kMappedFrom = std::size_t{1} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Fresh anonymous pages are zero by the kernel's guarantee, so no old memory can show through.
// The mapping is one huge page longer than asked, and the start is moved to a huge-page boundary.
std::byte* MapZeroed(std::size_t bytes, std::size_t& mapped)
{
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    const std::size_t length = rounded + kHugePage;
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto* base = static_cast<std::byte*>(p);
    const auto address = reinterpret_cast<std::uintptr_t>(base);
    const std::size_t head = (kHugePage - address % kHugePage) % kHugePage;
    if (head != 0) munmap(base, head);
    const std::size_t tail = length - head - rounded;
    if (tail != 0) munmap(base + head + rounded, tail);
    madvise(base + head, rounded, MADV_HUGEPAGE); // advice only: a refusal changes nothing
    mapped = rounded;
    return base + head;
}

// Freed mappings kept for the next block of the same size (rounded to huge pages), so previews,
// bands and other blocks made again and again reuse their pages instead of having the kernel zero
// fresh ones each time. A kept block stays resident while it waits, so the pool holds a few and at
// most kKeptBytes: whole photographs are given back (a command then holds no more than before).
class BlockPool {
public:
    static BlockPool& Instance()
    {
        static BlockPool* pool = new BlockPool; // never destroyed: blocks may be freed at exit
        return *pool;
    }

    // A kept mapping of exactly `mapped` bytes, or null. On a miss the kept blocks are given back
    // to the kernel first, so that keeping them never raises the peak: a fresh block is mapped
    // only where the kept ones would not have served.
    std::byte* Take(std::size_t mapped)
    {
        std::vector<Kept> drop;
        {
            const std::lock_guard lock(mutex_);
            const auto it =
                std::find_if(kept_.begin(), kept_.end(), [mapped](const Kept& k) { return k.mapped == mapped; });
            if (it != kept_.end()) {
                std::byte* p = it->p;
                bytes_ -= it->mapped;
                kept_.erase(it);
                return p;
            }
            drop.swap(kept_);
            bytes_ = 0;
        }
        for (const Kept& k : drop) munmap(k.p, k.mapped);
        return nullptr;
    }

    // Keeps the mapping, or false when the pool is full (the caller unmaps it).
    bool Keep(std::byte* p, std::size_t mapped) noexcept
    {
        const std::lock_guard lock(mutex_);
        if (kept_.size() >= kMaxBlocks || bytes_ + mapped > kKeptBytes) return false;
        try {
            kept_.push_back({p, mapped});
        } catch (...) {
            return false;
        }
        bytes_ += mapped;
        return true;
    }

private:
    static constexpr std::size_t kMaxBlocks = 8;
    struct Kept {
        std::byte* p;
        std::size_t mapped;
    };
    static constexpr std::size_t kKeptBytes = std::size_t{16} << 20;
    std::mutex mutex_;
    std::vector<Kept> kept_;
    std::size_t bytes_ = 0;
};

// Writes zeros over [p, p + bytes) on the thread pool, a huge page per row: a kept block is
// cleared, and a fresh one has its pages made (and zeroed by the kernel) on every core at once
// instead of one at a time on the thread that happens to touch them first.
void ZeroOnThreads(std::byte* p, std::size_t bytes, bool fresh)
{
    const int rows = static_cast<int>((bytes + kHugePage - 1) / kHugePage);
    ParallelRows(rows, static_cast<std::int64_t>(kHugePage / (fresh ? 4 : 1)), NoProgress(),
                 [p, bytes, fresh](int first, int last) {
                     for (int r = first; r < last; ++r) {
                         const std::size_t begin = std::size_t(r) * kHugePage;
                         const std::size_t end = std::min(bytes, begin + kHugePage);
                         if (!fresh) {
                             std::memset(p + begin, 0, end - begin);
                             continue;
                         }
                         // Fresh pages are zero already: one write a page makes it.
                         for (std::size_t at = begin; at < end; at += 4096)
                             reinterpret_cast<volatile std::uint8_t*>(p)[at] = 0;
                     }
                 });
}

} // namespace

void ImageBlockRelease::operator()(std::byte* p) const noexcept
{
    if (mapped != 0) {
        if (!BlockPool::Instance().Keep(p, mapped)) munmap(p, mapped);
    } else {
        delete[] p;
    }
}

ImageBlock ImageBlock::Allocate(std::size_t bytes, bool faultIn)
{
    ImageBlock block;
    if (!kit::AllocationAllowed(bytes)) return block;
    if (kMapLargeBlocks && bytes >= kMappedFrom) {
        std::size_t mapped = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        std::byte* p = BlockPool::Instance().Take(mapped);
        const bool fresh = p == nullptr;
        if (fresh) p = MapZeroed(bytes, mapped);
        if (!p) return block;
        block.bytes_ = std::unique_ptr<std::byte[], ImageBlockRelease>(p, ImageBlockRelease{mapped});
        if (!fresh || faultIn) {
            try {
                ZeroOnThreads(p, bytes, fresh); // past bytes the block is never read
            } catch (...) {                     // the pool's threads could not start: zero it here
                if (!fresh) std::memset(p, 0, bytes);
            }
        }
    } else {
        block.bytes_.reset(new (std::nothrow) std::byte[bytes]());
    }
    if (block.bytes_) block.size_ = bytes;
    return block;
}

ImageBlock NewDib(int width, int height, int bitCount, int colorCount)
{
    if (!DibSizeAllowed(width, height)) {
        kit::SetError("picture size " + std::to_string(width) + " x " + std::to_string(height) +
                      " is outside the limits");
        return {};
    }
    if (bitCount <= 8 && colorCount == 0) colorCount = DibColorCount(bitCount, 0);
    if (colorCount < 0 || colorCount > (bitCount <= 8 ? 1 << bitCount : 256)) {
        kit::SetError("bad colour-table size");
        return {};
    }
    const std::int64_t stride = DibStride(width, bitCount);
    const std::int64_t bytes = 40 + std::int64_t{colorCount} * 4 + stride * height;
    ImageBlock block = ImageBlock::Allocate(static_cast<std::size_t>(bytes), true);
    if (!block) {
        kit::SetOutOfMemory();
        return {};
    }
    BitmapInfoHeader* h = block.Header();
    h->biSize = 40;
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = static_cast<std::uint16_t>(bitCount);
    h->biCompression = 0;
    h->biSizeImage = static_cast<std::uint32_t>(stride * height);
    h->biClrUsed = colorCount == DibColorCount(bitCount, 0) ? 0 : static_cast<std::uint32_t>(colorCount);
    return block;
}
