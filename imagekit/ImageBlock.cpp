/*
 * Makes the zero-filled blocks that hold packed DIBs. NewDib checks the size and table count, adds
 * up the bytes, gets them through Allocate and then writes the header, from which the block's
 * accessors find the table and rows. A failure gives an empty block, so test it before calling
 * Header().
 */
#include "imagekit/ImageBlock.h"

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

ImageBlock ImageBlock::Allocate(std::size_t bytes)
{
    ImageBlock block;
    if (!kit::AllocationAllowed(bytes)) return block;
    block.bytes_.reset(new (std::nothrow) std::byte[bytes]());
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
    // Summed in 64 bits: 5 x 2 at 24 bits has a 16-byte stride and takes 40 + 0 + 32 = 72 bytes.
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
    // 0 stands for the depth's default table: at 8 bits, 256 entries store 0 and 16 entries store
    // 16, and ColorCount() gets the same count back from either.
    h->biClrUsed = colorCount == DibColorCount(bitCount, 0) ? 0 : static_cast<std::uint32_t>(colorCount);
    return block;
}
