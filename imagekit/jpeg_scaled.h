#pragma once
// JPEG decoding at a reduced size for thumbnails: libjpeg-turbo's DCT scaling decodes at 1/2, 1/4
// or 1/8 for a fraction of the work of a full decode. The result is always 24 bits (grey and CMYK
// files are turned into blue, green, red). The kit's decoder limits hold: the full picture size
// must be within the caps, at most 100 scans, and a file cut short is an error. Also the plain
// in-memory JPEG encoder, so that a caller can place the bytes itself.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imagekit/ImageBlock.h"

struct ScaledJpeg {
    ImageBlock image;  // 24 bits; empty on failure (ImgKitLastError tells why)
    int fullWidth = 0; // the size of the picture stored in the file
    int fullHeight = 0;
};

// Decodes at the smallest of the sizes 1/1, 1/2, 1/4, 1/8 whose width is at least minWidth and
// whose height is at least minHeight. cancel, when given, is looked at once per band of rows; a
// cancelled decode returns an empty block.
ScaledJpeg DecodeJpegScaled(const std::uint8_t* data, std::size_t size, int minWidth, int minHeight,
                            const std::atomic<bool>* cancel = nullptr);

// Reads only the header: the full size of the picture (false, with a reason, for a bad header or
// a size outside the caps).
bool ReadJpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

// True when the bytes start like a JPEG file (FF D8 FF).
bool LooksLikeJpeg(const std::uint8_t* data, std::size_t size);

// The kit's JPEG writer into memory (quality 30..100; 24-bit or 8-bit grey-palette pictures).
bool EncodeJpeg(const ImageBlock& image, int quality, std::vector<std::uint8_t>& out);
