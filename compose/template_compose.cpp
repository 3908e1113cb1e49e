/*
 * Works out template sizes in whole numbers and blends a resampled template over 24-bit pictures.
 * A size from FrameSize or BubbleSize can go, with an offset, to either compose function: one
 * keeps the picture's extent and clips the template, the other takes the template's extent and
 * copies in the picture where they overlap. Both sample and blend pixel by pixel, sharing out rows
 * through ParallelRows, and return a new block that is empty on failure.
 */
#include "compose/template_compose.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/parallel.h"
#include "imagekit/imgkit.h"

namespace {

// Shrinks one side of the w x h box to match tw : th. A 300 x 100 box with a 200 x 100 template
// would need a height of 150, so the height limits and the result is 200 x 100. A template side of
// 0 or less leaves the box as it is and avoids a division by zero.
TemplateSize KeepProportions(std::int64_t w, std::int64_t h, std::int64_t tw, std::int64_t th)
{
    if (tw > 0 && th > 0) {
        if (h < w * th / tw) w = h * tw / th;
        else h = w * th / tw;
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}

// The weights add up to 255, so the result always fits a byte. With canvas 200, template 100 and
// alpha 128 it is (127 * 200 + 100 * 128) / 255 = 149; alpha 0 leaves the canvas alone.
void Blend(std::uint8_t* canvas, const std::uint8_t* t)
{
    const int a = t[3];
    for (int k = 0; k < 3; ++k) canvas[k] = static_cast<std::uint8_t>(((255 - a) * canvas[k] + t[k] * a) / 255);
}

// Shared precondition of both compose functions. The size test matters because truncation can give
// a side of 0: a box side of 1 at s = -50 is 50 * 1 / 100.
bool Usable(const ImageBlock& picture, const CDIB32& image, TemplateSize size)
{
    return picture && picture.BitCount() == 24 && image && size.width > 0 && size.height > 0;
}

} // namespace

TemplateSize FrameSize(int boxWidth, int boxHeight, int s, bool keepAspect, int tw, int th)
{
    const std::int64_t p = s + 100;
    const std::int64_t w = p * boxWidth / 100, h = p * boxHeight / 100;
    if (!keepAspect) return {static_cast<int>(w), static_cast<int>(h)};
    return KeepProportions(w, h, tw, th);
}

// Dividing by 300 takes the percentage and the third in one truncation. A 400 x 300 box at s = 0
// gives 133 x 100, which a square template reduces to 100 x 100.
TemplateSize BubbleSize(int boxWidth, int boxHeight, int s, int tw, int th)
{
    const std::int64_t p = s + 100;
    return KeepProportions(p * boxWidth / 300, p * boxHeight / 300, tw, th);
}

// Truncation is toward zero on both sides: 10 of 300 on a full width of 1000 gives 33, and -10
// gives -33.
int ScaleOffset(int previewOffset, int full, int preview)
{
    if (preview <= 0) return 0;
    return static_cast<int>(std::int64_t{previewOffset} * full / preview);
}

ImageBlock MakeDragThumbnail(const CDIB32& image)
{
    if (!image || image.bitCount != 32) return {};
    ImageBlock marker = NewDib(image.width, image.height, 24, 0);
    if (!marker) return {};
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.PixelAt(0, y);
        std::uint8_t* out = marker.PictureRow(y);
        for (int x = 0; x < image.width; ++x, in += 4, out += 3) {
            if (in[3] < 128) continue; // black: the marker's transparent colour
            // Raising 0 to 1 keeps the template's own opaque black, now (1, 1, 1), apart from the
            // transparent (0, 0, 0).
            for (int k = 0; k < 3; ++k) out[k] = std::max<std::uint8_t>(in[k], 1);
        }
    }
    std::memset(marker.MemoryRow(0), 0, 3); // the key colour is read from the bottom-left pixel
    return marker;
}

ImageBlock MakeTemplateThumbnail(const CDIB32& image)
{
    constexpr int kSide = 150, kBox = 140;
    if (!image) return {};
    ImageBlock ground = NewDib(kSide, kSide, 24, 0);
    if (!ground) return {};
    for (int y = 0; y < kSide; ++y) {
        std::uint8_t* row = ground.PictureRow(y);
        for (int x = 0; x < kSide; ++x, row += 3) {
            row[0] = 232;
            row[1] = 226;
            row[2] = 222;
        }
    }
    TemplateSize size = KeepProportions(kBox, kBox, image.width, image.height);
    // A 1000 x 5 template fits as 140 x 0, which the compose step would refuse, so it becomes 140
    // x 1.
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    return ComposeOnPicture(ground, image, size, (kSide - size.width) / 2, (kSide - size.height) / 2);
}

ImageBlock ComposeOnPicture(const ImageBlock& picture, const CDIB32& image, TemplateSize size, int x, int y)
{
    if (!Usable(picture, image, size)) return {};
    ImageBlock canvas = ImgKitCopy(picture, "", "");
    if (!canvas) return {};
    const int w = canvas.Width(), h = canvas.Height();
    // Only the covered part is resampled: a frame may be far larger than the picture.
    const std::int64_t left = std::max<std::int64_t>(0, x),
                       right = std::min<std::int64_t>(w, std::int64_t{x} + size.width);
    const std::int64_t top = std::max<std::int64_t>(0, y),
                       bottom = std::min<std::int64_t>(h, std::int64_t{y} + size.height);
    // No overlap is not a failure: the caller gets the plain copy.
    if (left >= right || top >= bottom) return canvas;
    ParallelRows(static_cast<int>(bottom - top), (right - left) * 64, NoProgress(), [&](int first, int last) {
        for (int r = first; r < last; ++r) {
            const int py = static_cast<int>(top) + r;
            std::uint8_t* out = canvas.PictureRow(py) + 3 * left;
            for (std::int64_t px = left; px < right; ++px, out += 3) {
                std::uint8_t t[4];
                // Coordinates are relative to the template's corner, so with x = -20 the first
                // canvas column samples template column 20.
                ResampledPixel(image, size.width, size.height, static_cast<int>(px - x), py - y, t);
                Blend(out, t);
            }
        }
    });
    return canvas;
}

ImageBlock ComposeOnFrameCanvas(const ImageBlock& picture, const CDIB32& image, TemplateSize size, int x, int y)
{
    if (!Usable(picture, image, size)) return {};
    ImageBlock canvas = NewDib(size.width, size.height, 24, 0);
    if (!canvas) return {};
    const int w = picture.Width(), h = picture.Height();
    ParallelRows(size.height, std::int64_t{size.width} * 64, NoProgress(), [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            const std::int64_t py = std::int64_t{y} + i;
            std::uint8_t* out = canvas.PictureRow(i);
            // Rows above or below the picture have no source and stay black under the template.
            // Columns are tested the same way: with x = -5, picture column 0 lands in canvas
            // column 5.
            const std::uint8_t* in = py >= 0 && py < h ? picture.PictureRow(static_cast<int>(py)) : nullptr;
            for (int j = 0; j < size.width; ++j, out += 3) {
                const std::int64_t px = std::int64_t{x} + j;
                if (in && px >= 0 && px < w) std::memcpy(out, in + 3 * px, 3);
                std::uint8_t t[4];
                ResampledPixel(image, size.width, size.height, j, i, t);
                Blend(out, t);
            }
        }
    });
    return canvas;
}
