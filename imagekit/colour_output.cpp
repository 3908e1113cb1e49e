/*
 * Brings a picture's colours from its ICC profile to sRGB, in a way chosen by depth.
 * ConvertToDisplay does the colour work and takes only four-byte pixels, so colour tables and
 * 32-bit blocks go to it in place, 24-bit rows are widened for it and narrowed again, and 16-bit
 * pictures become 24-bit first. The block is passed in and handed back by value, and a step that
 * fails returns the picture held at that point.
 */
#include "imagekit/colour_output.h"

#include <new>

#include "imagekit/colour_profile.h"
#include "imagekit/imgkit.h"

ImageBlock ConvertPictureToSrgb(ImageBlock picture, const std::vector<std::uint8_t>& icc)
{
    if (!picture || icc.empty() || !ProfileNeedsDisplayConversion(icc)) return picture;
    const int bits = picture.BitCount();
    if (bits <= 8) {
        // A colour table is a row of blue, green, red, unused: the display conversion's own layout.
        const int colours = picture.ColorCount();
        // The table is passed as a picture one row high, so the pixel indices need no change.
        if (colours > 0)
            ConvertToDisplay(icc, reinterpret_cast<std::uint8_t*>(picture.ColorTable()), colours, 1,
                             static_cast<std::ptrdiff_t>(colours) * 4);
        return picture;
    }
    if (bits == 16) {
        ImageBlock full = ImgKitConvertColor(ImgKitCopy(picture, "", ""), 24, 0, 0, "", "");
        // A failed conversion returns the 16-bit copy, which the depth test catches; the original
        // then goes back.
        if (!full || full.BitCount() != 24) return picture;
        picture = std::move(full);
    }
    const int width = picture.Width(), height = picture.Height();
    if (picture.BitCount() == 32) {
        ConvertToDisplay(icc, picture.Bits(), width, height, picture.Stride());
        return picture;
    }
    if (picture.BitCount() != 24) return picture;
    // Rows of three bytes go through a four-byte row and back.
    std::vector<std::uint8_t> row;
    try {
        row.resize(static_cast<std::size_t>(width) * 4);
    } catch (const std::bad_alloc&) {
        return picture;
    }
    for (int r = 0; r < height; ++r) {
        std::uint8_t* p = picture.MemoryRow(r);
        for (int x = 0; x < width; ++x) {
            row[4 * x] = p[3 * x];
            row[4 * x + 1] = p[3 * x + 1];
            row[4 * x + 2] = p[3 * x + 2];
            row[4 * x + 3] = 255;
        }
        if (!ConvertToDisplay(icc, row.data(), width, 1, static_cast<std::ptrdiff_t>(width) * 4)) return picture;
        for (int x = 0; x < width; ++x) {
            p[3 * x] = row[4 * x];
            p[3 * x + 1] = row[4 * x + 1];
            p[3 * x + 2] = row[4 * x + 2];
        }
    }
    return picture;
}
