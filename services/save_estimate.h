#pragma once
// The size a picture's file will have at a quality, told before saving. A picture of at most
// kSizeSamplePixels is encoded whole (the size is exact); a larger one is represented by a mosaic
// of tiles taken evenly across it at full resolution, so the sample has the picture's own detail
// per pixel, and the estimate is the mosaic's size scaled by the area ratio, with the file's
// fixed part (headers, tables, metadata) counted once. 24 and 32-bit pictures are sampled; other
// depths are encoded whole. Nothing here shows progress: it runs off the UI thread.

#include <cstdint>

#include "imagekit/ImageBlock.h"
#include "imagekit/photo_metadata.h"

inline constexpr std::int64_t kSizeSamplePixels = 1024 * 1024;

struct SizeSample {
    ImageBlock picture; // the mosaic, or a copy of the whole picture
    double scale = 1.0; // picture area / sample area
    bool whole = true;  // the sample is the picture: the size is exact
};

// The sample of picture for the estimates (an empty picture when memory ran out).
SizeSample MakeSizeSample(const ImageBlock& picture, std::int64_t maxPixels = kSizeSamplePixels);

// The estimated file size in bytes at quality, metadata included; 0 when an encode failed.
std::uint64_t EstimateFileSize(const SizeSample& sample, const PhotoMetadata& meta, PictureFileFormat format,
                               int quality, MetadataPolicy policy);
