#pragma once
// Resizing rules and the bilinear resampling of the resize window and the crop window.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/Progress.h"
#include "imagekit/ImageBlock.h"

// Fills the already-sized 24-bit destination from the 24-bit source by linear interpolation in
// thousandths of a source pixel (destination pixel 0 sits on source pixel 0); steps progress once
// per destination row. False, with the destination untouched, when either is not 24 bits.
bool ResampleBilinear(ImageBlock& destination, const ImageBlock& source, Progress& progress = NoProgress());

// The same interpolation a band of destination rows at a time, for a picture that streams: a
// destination row reads two source rows at most.
class BilinearRows {
public:
    BilinearRows(int sourceWidth, int sourceHeight, int width, int height);
    // The source rows [first, second) that destination rows [first, last) read.
    std::pair<int, int> Needs(int first, int last) const;
    // Destination rows first .. first + destination.Height() - 1 into destination (24 bits, the full
    // width), as ResampleBilinear gives them, from source, a 24-bit block of full-width source rows
    // whose row 0 is source row sourceFirst and which holds every row Needs names.
    bool Make(ImageBlock& destination, int first, const ImageBlock& source, int sourceFirst,
              Progress& progress = NoProgress()) const;

private:
    int sw_, sh_, dw_, dh_;
    std::vector<int> first_, last_;
};

// The largest picture the resize window makes.
inline constexpr std::int64_t kResizeMaxPixels = 22'000'000;
inline bool ResizeAllowed(int width, int height)
{
    return std::int64_t{width} * height <= kResizeMaxPixels;
}

// The resize window's OK to width x height (both above 0 and allowed): method 0 plain kit scaling,
// 1 area-averaging oversampling and 2 bilinear interpolation, these two on 24-bit pictures only.
// Returns the resized picture, or the one it was given when the size is refused or a step fails.
// Progress of methods 1 and 2: ResizeSteps in all (10 after a copy, 10 after the destination is
// made, then one per destination row); method 0 reports through the kit's own progress.
ImageBlock ResizePicture(ImageBlock picture, int method, int width, int height, Progress& progress = NoProgress());
inline int ResizeSteps(int height)
{
    return height + 20;
}

// The resize window's field rules with the ratio kept (w0 x h0 the picture's size).
int HeightForWidth(int width, int w0, int h0);
int WidthForHeight(int height, int w0, int h0);
// width x 100 / w0 as the percentage field shows it (up to 15 significant digits, "97.65625").
std::string PercentText(int width, int w0);
int SideForPercent(double percent, int side0);

// 4:3 to 5:4 (height x 16 / 15) and back (height x 15 / 16).
inline int AspectHeight54(int height)
{
    return height * 16 / 15;
}
inline int AspectHeight43(int height)
{
    return height * 15 / 16;
}

// An aspect correction keeps the width. Pictures of more than 8 bits go through the resize
// window's oversampling (method 1, with its limit); palette pictures are scaled plainly by
// AspectScalePlain.
struct AspectTarget {
    int width = 0, height = 0;
    bool oversampling = false;
};
AspectTarget AspectCorrection(int width, int height, int bitDepth, bool to54);
ImageBlock AspectScalePlain(ImageBlock picture, int width, int height);

// The crop rectangle's corner for an anchor 1..9 (1 top-left, 2 top-centre, ... 9 bottom-right)
// of a w x h rectangle in a W x H picture.
struct CropRect {
    int x = 0, y = 0, w = 0, h = 0;
};
CropRect AnchorCrop(int pictureWidth, int pictureHeight, int w, int h, int anchor);
// The rectangle with its top-left corner moved back to origin + a multiple of step (forward to
// the origin when it lies before it), its size kept as far as the picture allows: a JPEG crop
// whose corner is on the block grid is saved without encoding again.
CropRect SnapCropCorner(const CropRect& r, int pictureWidth, int pictureHeight, int originX, int originY, int stepX,
                        int stepY);

// The crop window's OK: the rectangle r cut out of the picture (the picture itself when the kit
// refuses).
ImageBlock CutCropRect(ImageBlock picture, const CropRect& r);
