/*
 * Gives access to a picture that the object either owns or borrows from its caller, and resizes it
 * with bilinear interpolation. CreateBlank, Wrap and Adopt each choose the block and then call
 * Parse, which caches its sizes and pointers; Resample does the same after replacing the block.
 * Sample reads one point in thousandths of a pixel, and ResampledPixel maps a target pixel to such
 * a point.
 */
#include "compose/CDIB32.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/TMDIB.h"
#include "base/parallel.h"

bool CDIB32::CreateBlank(int newWidth, int newHeight)
{
    owned_ = NewDib(newWidth, newHeight, 32, 0);
    handle = &owned_;
    borrowed = false;
    if (owned_) {
        std::uint8_t* p = owned_.Bits();
        const std::size_t count = static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight);
        // Sets alpha to opaque. Rows of 32-bit pixels need no padding, so the whole picture can be
        // walked as one run.
        for (std::size_t k = 0; k < count; ++k) p[4 * k + 3] = 255;
    }
    Parse();
    return static_cast<bool>(owned_);
}

// The block stays the caller's and must outlive its use here; a later Resample replaces the
// caller's block itself.
void CDIB32::Wrap(ImageBlock& image)
{
    owned_ = {};
    handle = &image;
    borrowed = true;
    Parse();
}

void CDIB32::Adopt(ImageBlock image)
{
    owned_ = std::move(image);
    handle = &owned_;
    borrowed = false;
    Parse();
}

void CDIB32::Parse()
{
    // Everything is cleared first, so an empty block leaves null pointers and zero sizes. The
    // cached pointers lead into the block, so this must run again whenever the block is replaced.
    header = nullptr;
    lastRow = bits = nullptr;
    colorTable = nullptr;
    width = height = pixelCount = colorTableSize = bitCount = stride = imageSize = 0;
    coreHeader = false;
    if (!handle || !*handle) return;
    const TMDIB view(*handle);
    header = view.header;
    lastRow = view.topRow;
    bits = view.bits;
    colorTable = view.colorTable;
    width = view.width;
    height = view.height;
    pixelCount = view.pixelCount;
    colorTableSize = view.colorTableSize;
    stride = view.stride;
    imageSize = view.imageSize;
    coreHeader = view.coreHeader;
    if (coreHeader) {
        std::uint16_t count = 0;
        // The core header is shorter and keeps its bit count at byte 10 (after 4 + 2 + 2 + 2
        // bytes), where biBitCount would read the wrong place.
        std::memcpy(&count, reinterpret_cast<const std::uint8_t*>(handle->data()) + 10, sizeof count);
        bitCount = count;
    } else {
        bitCount = header->biBitCount;
    }
}

void CDIB32::Sample(int x, int y, int& blue, int& green, int& red, int& alpha) const
{
    // alpha is left untouched here, so the caller's starting value stands.
    if (bitCount != 32 || !lastRow) {
        blue = backBlue;
        green = backGreen;
        red = backRed;
        return;
    }
    // Compared in 64 bits because the last position times 1000 may exceed int in a very wide
    // picture.
    if (x < 0 || y < 0 || std::int64_t{x} > std::int64_t{width - 1} * 1000 ||
        std::int64_t{y} > std::int64_t{height - 1} * 1000) {
        blue = green = red = alpha = 0;
        return;
    }
    const int px = x / 1000, py = y / 1000, fx = x % 1000, fy = y % 1000;
    const std::uint8_t* a = PixelAt(px, py);
    int v[4];
    if (fx == 0 && fy == 0) {
        for (int k = 0; k < 4; ++k) v[k] = a[k];
    } else {
        // A neighbour is read only when its fraction is not 0, so the last column and row stay inside.
        const std::uint8_t* b = fx != 0 ? a + 4 : a;
        const std::uint8_t* c = fy != 0 ? PixelAt(px, py + 1) : a;
        const std::uint8_t* d = fy != 0 ? (fx != 0 ? c + 4 : c) : b;
        for (int k = 0; k < 4; ++k) {
            // Blends along x in both rows, then along y. With a 100, b 200 and fx 250, top is 125;
            // if bottom is 225 and fy 500, the result is 175.
            const int top = a[k] + fx * (b[k] - a[k]) / 1000;
            const int bottom = c[k] + fx * (d[k] - c[k]) / 1000;
            v[k] = top + fy * (bottom - top) / 1000;
        }
    }
    // Exact positions are scaled like interpolated ones, so a uniform translucent area stays uniform
    // when it is enlarged.
    const int al = v[3];
    if (al >= 255) {
        blue = v[0];
        green = v[1];
        red = v[2];
        alpha = 255;
    } else if (al > 0) {
        // The colour is scaled by its alpha: 200 at alpha 128 gives 100.
        blue = v[0] * al / 255;
        green = v[1] * al / 255;
        red = v[2] * al / 255;
        alpha = al;
    } else {
        blue = green = red = alpha = 0;
    }
}

void ResampledPixel(const CDIB32& image, int newWidth, int newHeight, int j, int i, std::uint8_t out[4])
{
    const std::int64_t maxX = std::int64_t{std::max(image.width - 1, 0)} * 1000;
    const std::int64_t maxY = std::int64_t{std::max(image.height - 1, 0)} * 1000;
    // width * j / newWidth in thousandths, truncated: exact in integers.
    const std::int64_t sx = std::clamp<std::int64_t>(std::int64_t{image.width} * j * 1000 / newWidth, 0, maxX);
    const std::int64_t sy = std::clamp<std::int64_t>(std::int64_t{image.height} * i * 1000 / newHeight, 0, maxY);
    int blue = 0, green = 0, red = 0, alpha = 255;
    image.Sample(static_cast<int>(sx), static_cast<int>(sy), blue, green, red, alpha);
    out[0] = static_cast<std::uint8_t>(std::clamp(blue, 0, 255));
    out[1] = static_cast<std::uint8_t>(std::clamp(green, 0, 255));
    out[2] = static_cast<std::uint8_t>(std::clamp(red, 0, 255));
    out[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
}

int CDIB32::Resample(int newWidth, int newHeight)
{
    if (newWidth <= 0 || newHeight <= 0) return 1;
    ImageBlock result = NewDib(newWidth, newHeight, 32, 0);
    if (!result) return 1;
    std::uint8_t* top = result.PictureRow(0);
    const std::ptrdiff_t resultStride = result.Stride();
    ParallelRows(newHeight, std::int64_t{newWidth} * 64, NoProgress(), [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            // Picture rows run upwards in memory, so row i lies i strides below the top row's
            // address. Each worker writes only its own rows and reads the source, which stays
            // unchanged until all are done.
            std::uint8_t* out = top - i * resultStride;
            for (int j = 0; j < newWidth; ++j, out += 4) ResampledPixel(*this, newWidth, newHeight, j, i, out);
        }
    });
    if (borrowed) *handle = std::move(result);
    else owned_ = std::move(result);
    // The old block is gone, so the cached pointers must be renewed. The earlier returns of 1
    // leave the picture as it was.
    Parse();
    return 0;
}
