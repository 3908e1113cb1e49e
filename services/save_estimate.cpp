#include "services/save_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/dib_create.h"
#include "imagekit/imgkit.h"

namespace {

constexpr int kTiles = 4;       // tiles across and down
constexpr int kBlockAlign = 16; // a JPEG colour block: tiles meet on block edges

// A tile side for n tiles along a length: at most the wanted side, on block edges when there is room.
int TileSide(int length, int wanted)
{
    const int room = length / kTiles;
    int side = std::min(wanted, room);
    if (side >= kBlockAlign) side -= side % kBlockAlign;
    return std::max(1, side);
}

// Copies a w x h block of src at (sx, sy) to dst at (dx, dy), in picture rows (top first).
void CopyBlock(ImageBlock& dst, int dx, int dy, const ImageBlock& src, int sx, int sy, int w, int h, int bytesPerPixel)
{
    for (int y = 0; y < h; ++y)
        std::memcpy(dst.PictureRow(dy + y) + static_cast<std::ptrdiff_t>(dx) * bytesPerPixel,
                    src.PictureRow(sy + y) + static_cast<std::ptrdiff_t>(sx) * bytesPerPixel,
                    static_cast<std::size_t>(w) * static_cast<std::size_t>(bytesPerPixel));
}

std::uint64_t EncodedSize(const ImageBlock& picture, const PhotoMetadata& meta, PictureFileFormat format, int quality,
                          MetadataPolicy policy)
{
    std::vector<std::uint8_t> bytes;
    std::string dropped;
    if (!EncodePictureWithMetadata(picture, meta, format, quality, policy, "", "", bytes, dropped)) return 0;
    return bytes.size();
}

} // namespace

SizeSample MakeSizeSample(const ImageBlock& picture, std::int64_t maxPixels)
{
    SizeSample s;
    if (!picture) return s;
    const int width = picture.Width(), height = std::abs(picture.Height());
    const int bits = picture.BitCount();
    const std::int64_t area = std::int64_t(width) * height;
    if (area <= maxPixels || (bits != 24 && bits != 32) || picture.Height() < 0) {
        s.picture = ImgKitCopy(picture, "", "");
        return s;
    }
    const int wanted = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(maxPixels))) / kTiles);
    const int tw = TileSide(width, wanted), th = TileSide(height, wanted);
    ImageBlock mosaic = CreateBlankDib(tw * kTiles, th * kTiles, bits == 24 ? 3 : 4);
    if (!mosaic) return s;
    mosaic.Header()->biXPelsPerMeter = picture.Header()->biXPelsPerMeter;
    mosaic.Header()->biYPelsPerMeter = picture.Header()->biYPelsPerMeter;
    for (int row = 0; row < kTiles; ++row)
        for (int column = 0; column < kTiles; ++column) {
            // Evenly spread from edge to edge, the first and last tiles touching the borders.
            int x = static_cast<int>(std::int64_t(width - tw) * column / (kTiles - 1));
            int y = static_cast<int>(std::int64_t(height - th) * row / (kTiles - 1));
            x -= x % kBlockAlign;
            y -= y % kBlockAlign;
            CopyBlock(mosaic, column * tw, row * th, picture, x, y, tw, th, bits / 8);
        }
    s.scale = static_cast<double>(area) / (static_cast<double>(tw) * th * kTiles * kTiles);
    s.picture = std::move(mosaic);
    s.whole = false;
    return s;
}

std::uint64_t EstimateFileSize(const SizeSample& sample, const PhotoMetadata& meta, PictureFileFormat format,
                               int quality, MetadataPolicy policy)
{
    if (!sample.picture) return 0;
    const std::uint64_t whole = EncodedSize(sample.picture, meta, format, quality, policy);
    if (sample.whole || whole == 0) return whole;
    // The fixed part: what a picture of one block costs with the same metadata.
    const int w = std::min(kBlockAlign, sample.picture.Width()), h = std::min(kBlockAlign, sample.picture.Height());
    ImageBlock tiny = CreateBlankDib(w, h, sample.picture.BitCount() == 24 ? 3 : 4);
    if (!tiny) return 0;
    CopyBlock(tiny, 0, 0, sample.picture, 0, 0, w, h, sample.picture.BitCount() / 8);
    const std::uint64_t fixed = std::min(EncodedSize(tiny, meta, format, quality, policy), whole);
    return fixed + static_cast<std::uint64_t>(std::llround(static_cast<double>(whole - fixed) * sample.scale));
}
