/*
 * Builds the framed picture in a new block, row by row: colour up to the old picture, the copied
 * old pixels, then colour to the end. OuterFrameSize settles the size before anything is
 * allocated, and the source is only read.
 */
#include "effects/outer_frame.h"

#include <algorithm>

#include "base/parallel.h"
#include "imagekit/imgkit.h"

bool OuterFrameSize(int width, int height, const FrameWidths& widths, std::int64_t& newWidth, std::int64_t& newHeight)
{
    // Widened to 64 bits before adding, so large widths cannot overflow an int.
    newWidth = std::int64_t{width} + widths.left + widths.right;
    newHeight = std::int64_t{height} + widths.top + widths.bottom;
    return newWidth >= 1 && newHeight >= 1 && DibSizeAllowed(newWidth, newHeight);
}

ImageBlock OuterFrame(const ImageBlock& picture, const FrameWidths& widths, std::uint32_t colour, Progress& progress)
{
    if (!picture || picture.BitCount() != 24) {
        ImgKitSetLastError("the outer frame needs a 24-bit picture");
        return {};
    }
    const int w = picture.Width(), h = picture.Height();
    std::int64_t nw = 0, nh = 0;
    if (!OuterFrameSize(w, h, widths, nw, nh)) {
        ImgKitSetLastError("the framed picture would be empty or too large");
        return {};
    }
    ImageBlock framed = NewDib(static_cast<int>(nw), static_cast<int>(nh), 24, 0);
    if (!framed) return framed;
    const std::uint8_t bgr[3] = {static_cast<std::uint8_t>((colour >> 16) & 255),
                                 static_cast<std::uint8_t>((colour >> 8) & 255),
                                 static_cast<std::uint8_t>(colour & 255)};
    const int newWidth = static_cast<int>(nw);
    // Columns of the new picture that the old one covers.
    const int firstX = std::clamp(widths.left, 0, newWidth), lastX = std::clamp(widths.left + w, 0, newWidth);
    ParallelRows(static_cast<int>(nh), nw * 3, progress, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            std::uint8_t* out = framed.PictureRow(y);
            const int oldY = y - widths.top;
            const bool inside = oldY >= 0 && oldY < h && firstX < lastX;
            // A row without old pixels sets both limits to newWidth: the first fill then covers
            // the whole row and the last one does nothing.
            const int copyFrom = inside ? firstX : newWidth, copyTo = inside ? lastX : newWidth;
            for (int x = 0; x < copyFrom; ++x) std::copy_n(bgr, 3, out + 3 * x);
            // Subtracting widths.left turns a new column into an old one. With left -10, right 5
            // and w 100 the new width is 95: old columns 10 to 99 land on 0 to 89, and 90 to 94
            // get the colour.
            if (inside)
                std::copy_n(picture.PictureRow(oldY) + 3 * (copyFrom - widths.left), 3 * (copyTo - copyFrom),
                            out + 3 * copyFrom);
            for (int x = copyTo; x < newWidth; ++x) std::copy_n(bgr, 3, out + 3 * x);
        }
    });
    return framed;
}
