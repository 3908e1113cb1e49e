#pragma once
// Offsets of the RGB and YUV colour-balance windows, in the scale ImgKitRGB takes (-50..50).

class ImageBlock;

struct RgbOffsets {
    int r = 0, g = 0, b = 0;
    bool operator==(const RgbOffsets&) const = default;
};

// keepLuminance: each channel loses half of the other two, so the overall brightness stays.
RgbOffsets RgbBalanceOffsets(int r, int g, int b, bool keepLuminance);
// Y brightness, U blueness, V redness, converted as YUV to RGB in thousandths.
RgbOffsets YuvOffsets(int y, int u, int v);

// The offsets laid on the picture by the kit, in place, under the kit's progress ("色調補正中");
// quiet: without it (previews, applies the user does not watch). False when the kit failed.
bool ApplyRgbOffsets(ImageBlock& picture, const RgbOffsets& o, bool quiet = false);
