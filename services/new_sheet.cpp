/*
 * Builds a plain 24-bit sheet and, as a separate step, covers it with repeats of another picture.
 * Both work on rows of three bytes per pixel, blue first.
 */
#include "services/new_sheet.h"

#include <algorithm>
#include <cstring>

#include "imagekit/imgkit.h"

ImageBlock MakeColourSheet(int width, int height, std::uint32_t colour)
{
    ImageBlock sheet = NewDib(width, height, 24, 0);
    if (!sheet) return sheet;
    // Red is the low byte: 0x00FF8000 gives r 0, g 128, b 255.
    const std::uint8_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = sheet.MemoryRow(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = b;
            row[3 * x + 1] = g;
            row[3 * x + 2] = r;
        }
    }
    return sheet;
}

bool TileSheet(ImageBlock& sheet, const ImageBlock& tile)
{
    if (!sheet || !tile || sheet.BitCount() != 24) return false;
    ImageBlock converted;
    const ImageBlock* source = &tile;
    if (tile.BitCount() != 24) {
        // The conversion is given a copy, so the caller's tile keeps its own depth.
        converted = ImgKitConvertColor(ImgKitCopy(tile, "", ""), 24, 0, 0, "", "");
        if (!converted || converted.BitCount() != 24) return false;
        source = &converted;
    }
    const int sw = sheet.Width(), sh = sheet.Height();
    const int tw = source->Width(), th = source->Height();
    if (tw < 1 || th < 1) return false;
    for (int y = 0; y < sh; ++y) {
        const std::uint8_t* from = source->PictureRow(y % th);
        std::uint8_t* to = sheet.PictureRow(y);
        for (int x = 0; x < sw; x += tw) {
            // The last copy in a row is cut: a 100-pixel tile on a 250-pixel sheet copies 100, 100
            // and 50.
            const int n = std::min(tw, sw - x);
            std::memcpy(to + 3 * x, from, static_cast<std::size_t>(3 * n));
        }
    }
    return true;
}
