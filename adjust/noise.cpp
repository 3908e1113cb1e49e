/*
 * Takes the median at double size, where its 3 x 3 window spans only about one and a half source
 * pixels each way, then averages back down.
 */
#include "adjust/noise.h"

#include "adjust/median.h"
#include "adjust/resize.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "imagekit/imgkit.h"

ImageBlock NoiseRemovalA(const ImageBlock& image, Progress& progress)
{
    if (!image || image.BitCount() != 24) return {};
    const int w = image.Width(), h = image.Height();
    ImageBlock enlarged = CreateBlankDib(w * 2, h * 2, 3);
    if (!enlarged) return {};
    ResampleBilinear(enlarged, image, progress); // 2 h steps
    // The median leaves the outermost rows and columns unwritten, so its destination must start as
    // a copy, not a blank picture.
    ImageBlock filtered = ImgKitCopy(enlarged, "", "");
    if (!filtered) return {};
    {
        TMDIB dst(filtered), src(enlarged);
        MedianFilter(dst, src, 0, 0, progress); // 2 h steps
    }
    ImgKitMemFree(enlarged);
    ImageBlock reduced = CreateBlankDib(w, h, 3);
    if (!reduced) return {};
    ResampleAreaAverage(reduced, filtered, progress); // h steps
    return reduced;
}
