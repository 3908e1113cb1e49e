#pragma once
// The image window's depth and grey flag, from ImgKitImageInfo's kind.

// bitDepth 1, 4, 8, 16, 24 or 32; gray for a grey palette, or 1 bit.
struct PictureDepth {
    int bitDepth = 0;
    bool gray = false;
};
// Nothing (depth 0) for a kind outside 0..7.
PictureDepth DepthOfKind(int kind);
