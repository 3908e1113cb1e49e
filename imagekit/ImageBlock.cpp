#include "imagekit/ImageBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>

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

} // namespace

void ImageBlockRelease::operator()(std::byte* p) const noexcept
{
    if (mapped != 0) munmap(p, mapped);
    else delete[] p;
}

ImageBlock ImageBlock::Allocate(std::size_t bytes)
{
    ImageBlock block;
    if (!kit::AllocationAllowed(bytes)) return block;
    if (kMapLargeBlocks && bytes >= kMappedFrom) {
        std::size_t mapped = 0;
        std::byte* p = MapZeroed(bytes, mapped);
        if (!p) return block;
        block.bytes_ = std::unique_ptr<std::byte[], ImageBlockRelease>(p, ImageBlockRelease{mapped});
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
    ImageBlock block = ImageBlock::Allocate(static_cast<std::size_t>(bytes));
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
