#pragma once
// A 32-bit picture with alpha (blue, green, red, alpha; colours not premultiplied) held as a packed
// DIB, bottom-up rows: the frame and bubble templates. The block is owned, or borrowed from
// someone else (Wrap) and then left to its owner. Not copyable or movable: the fields point into
// the block.
//
// Sample reads the picture at thousandths of a pixel, bilinear, with the colours scaled by the
// sample's alpha; Resample replaces the block by a resampled copy (a borrowed block is replaced in
// its owner's handle, so the owner ends up holding the new picture).

#include <cstdint>

#include "imagekit/ImageBlock.h"

class CDIB32 {
public:
    CDIB32() = default;
    CDIB32(const CDIB32&) = delete;
    CDIB32& operator=(const CDIB32&) = delete;
    ~CDIB32() = default; // an owned block goes with the object, a borrowed one stays with its owner

    // A new width x height picture, every pixel opaque black (0, 0, 0, 255). False, with an empty
    // handle, when the size is outside the caps or memory runs out.
    bool CreateBlank(int width, int height);
    // Takes image as the picture without owning it; image must outlive this object.
    void Wrap(ImageBlock& image);
    // Takes image as the picture and owns it.
    void Adopt(ImageBlock image);
    // Reads the block's header into the fields (a 12-byte core header as well).
    void Parse();

    // x, y in thousandths of a pixel from the top-left pixel. Pictures that are not 32-bit give the
    // background colour and leave alpha as it is; outside the picture all four are 0.
    void Sample(int x, int y, int& blue, int& green, int& red, int& alpha) const;
    // 0 done; 1 no memory for the new picture (or a size of 0 or less); the picture is then unchanged.
    int Resample(int newWidth, int newHeight);

    // Pixel (x, y from the top) as blue, green, red, alpha.
    const std::uint8_t* PixelAt(int x, int y) const
    {
        return lastRow - static_cast<std::ptrdiff_t>(y) * stride + 4 * static_cast<std::ptrdiff_t>(x);
    }
    std::uint8_t* PixelAt(int x, int y)
    {
        return lastRow - static_cast<std::ptrdiff_t>(y) * stride + 4 * static_cast<std::ptrdiff_t>(x);
    }
    explicit operator bool() const { return handle && *handle; }

    ImageBlock* handle = nullptr;
    BitmapInfoHeader* header = nullptr;
    std::uint8_t* lastRow = nullptr; // the top row of the picture
    std::uint8_t* bits = nullptr;
    RgbQuad* colorTable = nullptr;
    int width = 0;
    int height = 0;
    int pixelCount = 0;
    int colorTableSize = 0; // bytes
    int bitCount = 0;
    int stride = 0;
    int imageSize = 0;
    bool coreHeader = false;
    bool borrowed = false;
    int backBlue = 0;
    int backGreen = 0;
    int backRed = 0;

private:
    ImageBlock owned_;
};

// The pixel (column j, row i from the top) of the template resampled to newWidth x newHeight, as
// Resample writes it: blue, green, red, alpha into out. For callers that need only part of a large
// resampled picture.
void ResampledPixel(const CDIB32& image, int newWidth, int newHeight, int j, int i, std::uint8_t out[4]);
