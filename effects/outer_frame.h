#pragma once
// A solid border around a 24-bit picture: a new picture larger by the given widths, the old
// picture at (left, top) from the top-left and every other pixel in the colour (0x00BBGGRR).
// Negative widths cut the picture instead. Progress: one step per row of the new picture; rows in
// parallel.

#include <cstdint>

#include "base/Progress.h"
#include "imagekit/ImageBlock.h"

struct FrameWidths {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// The size of the framed picture; false when it would be smaller than 1 x 1 or beyond the
// picture caps (the sizes are still set, for display).
bool OuterFrameSize(int width, int height, const FrameWidths& widths, std::int64_t& newWidth, std::int64_t& newHeight);

// The framed picture, or an empty block (ImgKitLastError set) when the source is not 24 bits, the
// size is not allowed or memory ran out.
ImageBlock OuterFrame(const ImageBlock& picture, const FrameWidths& widths, std::uint32_t colour,
                      Progress& progress = NoProgress());
