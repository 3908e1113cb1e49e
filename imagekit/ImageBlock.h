#pragma once
// One packed DIB in one owned block: a 40-byte BITMAPINFOHEADER, the colour table (1, 4 and 8 bits),
// then bottom-up rows padded to 4 bytes, 24-bit pixels as blue, green, red. Move-only; copies are
// explicit (ImgKitCopy). The accessors assume a block made by the kit or by NewDib.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

struct BitmapInfoHeader {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

struct RgbQuad {
    std::uint8_t rgbBlue;
    std::uint8_t rgbGreen;
    std::uint8_t rgbRed;
    std::uint8_t rgbReserved;
};
static_assert(sizeof(RgbQuad) == 4);

// Largest picture any part of the program creates or decodes: a side of 65,535 and 150 megapixels.
inline constexpr std::int64_t kMaxPictureSide = 65535;
inline constexpr std::int64_t kMaxPictureArea = 150'000'000;

// Bytes per row: width x bits rounded up to a multiple of 32 bits.
constexpr std::int64_t DibStride(std::int64_t width, int bitCount)
{
    const std::int64_t b = width * bitCount;
    return (b / 32) * 4 + (b % 32 != 0 ? 4 : 0);
}

// Colour-table entries: biClrUsed when not 0, else 2, 16 or 256 for 1, 4 or 8 bits, else 0.
constexpr int DibColorCount(int bitCount, std::uint32_t clrUsed)
{
    if (clrUsed != 0) return static_cast<int>(clrUsed & 0xFFFF);
    return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
}

// True when width x height is within the picture caps (both at least 1).
bool DibSizeAllowed(std::int64_t width, std::int64_t height);

// How a block's bytes go back: unmapped when they are a mapping of their own, else delete[].
struct ImageBlockRelease {
    std::size_t mapped = 0; // bytes of the mapping, 0 for a block from operator new
    void operator()(std::byte* p) const noexcept;
};

class ImageBlock {
public:
    ImageBlock() = default; // the empty handle, "0"
    // Zero-filled; empty when memory runs out. Large blocks are mappings of their own, aligned for
    // transparent huge pages: a freed one of the same size when one is kept (cleared on the thread
    // pool), else fresh zero pages from the kernel. With faultIn (a picture, whose every byte is
    // written soon) the fresh pages are made on the thread pool now, not one by one on first touch.
    static ImageBlock Allocate(std::size_t bytes, bool faultIn = false);
    ImageBlock(ImageBlock&& o) noexcept : bytes_(std::move(o.bytes_)), size_(std::exchange(o.size_, 0)) {}
    ImageBlock& operator=(ImageBlock&& o) noexcept;
    ImageBlock(const ImageBlock&) = delete;
    ImageBlock& operator=(const ImageBlock&) = delete;
    explicit operator bool() const { return bytes_ != nullptr; }

    std::byte* data() { return bytes_.get(); }
    const std::byte* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }

    BitmapInfoHeader* Header() { return reinterpret_cast<BitmapInfoHeader*>(bytes_.get()); }
    const BitmapInfoHeader* Header() const { return reinterpret_cast<const BitmapInfoHeader*>(bytes_.get()); }
    int Width() const { return Header()->biWidth; }
    int Height() const { return Header()->biHeight; }
    int BitCount() const { return Header()->biBitCount; }
    int ColorCount() const { return DibColorCount(BitCount(), Header()->biClrUsed); }
    int Stride() const { return static_cast<int>(DibStride(Width(), BitCount())); }
    RgbQuad* ColorTable() { return reinterpret_cast<RgbQuad*>(bytes_.get() + Header()->biSize); }
    const RgbQuad* ColorTable() const { return reinterpret_cast<const RgbQuad*>(bytes_.get() + Header()->biSize); }
    std::uint8_t* Bits() { return reinterpret_cast<std::uint8_t*>(ColorTable() + ColorCount()); }
    const std::uint8_t* Bits() const { return reinterpret_cast<const std::uint8_t*>(ColorTable() + ColorCount()); }
    // Memory row r (0 is the bottom row of the picture).
    std::uint8_t* MemoryRow(int r) { return Bits() + static_cast<std::ptrdiff_t>(r) * Stride(); }
    const std::uint8_t* MemoryRow(int r) const { return Bits() + static_cast<std::ptrdiff_t>(r) * Stride(); }
    // Picture row y counted from the top.
    std::uint8_t* PictureRow(int y) { return MemoryRow(Height() - 1 - y); }
    const std::uint8_t* PictureRow(int y) const { return MemoryRow(Height() - 1 - y); }

private:
    std::unique_ptr<std::byte[], ImageBlockRelease> bytes_;
    std::size_t size_ = 0;
};

// A new zero-filled block with the header filled in (biSizeImage = stride x height) and room for
// colorCount table entries (biClrUsed = colorCount when it differs from the depth's default).
// Empty, with ImgKitLastError set, when the size is outside the caps or memory runs out.
ImageBlock NewDib(int width, int height, int bitCount, int colorCount);
