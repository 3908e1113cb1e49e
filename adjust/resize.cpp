#include "adjust/resize.h"

#include <cmath>
#include <cstdio>

#include "core/TMDIB.h"
#include "core/parallel.h"
#include "imagekit/imgkit.h"

bool ResampleBilinear(ImageBlock& destination, const ImageBlock& source, Progress& progress)
{
    if (!destination || !source || destination.BitCount() != 24 || source.BitCount() != 24) return false;
    const int w = source.Width(), h = source.Height();
    const int dw = destination.Width(), dh = destination.Height();
    const int sx = static_cast<int>(std::int64_t{w} * 1000 / dw);
    const int sy = static_cast<int>(std::int64_t{h} * 1000 / dh);
    ParallelRows(dh, std::int64_t{dw} * 12, progress, [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            const std::int64_t y = std::int64_t{i} * sy;
            const int v = static_cast<int>(y / 1000), fy = static_cast<int>(y % 1000);
            const std::uint8_t* row = source.PictureRow(v);
            const std::uint8_t* next = v + 1 < h ? source.PictureRow(v + 1) : row;
            std::uint8_t* out = destination.PictureRow(i);
            for (int j = 0; j < dw; ++j) {
                const std::int64_t x = std::int64_t{j} * sx;
                const int u = static_cast<int>(x / 1000), fx = static_cast<int>(x % 1000);
                const std::uint8_t* c = row + u * 3;
                const std::uint8_t* d = next + u * 3;
                for (int k = 0; k < 3; ++k) {
                    int r;
                    if (fx == 0 && fy == 0) {
                        r = c[k];
                    } else if (fx != 0 && u + 1 < w) {
                        const int top = c[k] + fx * (c[k + 3] - c[k]) / 1000;
                        if (fy != 0 && v + 1 < h) {
                            const int bottom = d[k] + fx * (d[k + 3] - d[k]) / 1000;
                            r = top + fy * (bottom - top) / 1000;
                        } else {
                            r = top;
                        }
                    } else if (v + 1 < h) {
                        r = c[k] + fy * (d[k] - c[k]) / 1000;
                    } else {
                        r = c[k];
                    }
                    out[j * 3 + k] = static_cast<std::uint8_t>(r);
                }
            }
        }
    });
    return true;
}

int HeightForWidth(int width, int w0, int h0)
{
    return static_cast<int>(std::trunc(width * (static_cast<double>(h0) / w0) + 0.5));
}

int WidthForHeight(int height, int w0, int h0)
{
    return static_cast<int>(std::trunc(height * (static_cast<double>(w0) / h0) + 0.5));
}

std::string PercentText(int width, int w0)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", width * 100.0 / w0);
    return text;
}

int SideForPercent(double percent, int side0)
{
    return static_cast<int>(std::trunc(percent * side0 * 0.01 + 0.5));
}

CropRect AnchorCrop(int pictureWidth, int pictureHeight, int w, int h, int anchor)
{
    const int column = (anchor - 1) % 3, row = (anchor - 1) / 3;
    CropRect r{0, 0, w, h};
    r.x = column == 0 ? 0 : column == 1 ? (pictureWidth - w) / 2 : pictureWidth - w;
    r.y = row == 0 ? 0 : row == 1 ? (pictureHeight - h) / 2 : pictureHeight - h;
    return r;
}

ImageBlock ResizePicture(ImageBlock picture, int method, int width, int height, Progress& progress)
{
    if (!picture || width <= 0 || height <= 0 || !ResizeAllowed(width, height)) return picture;
    if (method == 0) return ImgKitImageSize(std::move(picture), "Kumirona", "拡大縮小処理中", width, height);
    if (picture.BitCount() != 24) return picture;
    ImageBlock copy = ImgKitCopy(picture, "", "");
    if (!copy) return picture;
    progress.Step(10);
    // The scaled copy only provides a destination of the right size and kind.
    ImageBlock destination = ImgKitImageSize(std::move(copy), "", "", width, height);
    if (!destination || destination.Width() != width || destination.Height() != height) return picture;
    progress.Step(10);
    if (method == 2) ResampleBilinear(destination, picture, progress);
    else ResampleAreaAverage(destination, picture, progress);
    return destination;
}

AspectTarget AspectCorrection(int width, int height, int bitDepth, bool to54)
{
    return {width, to54 ? AspectHeight54(height) : AspectHeight43(height), bitDepth > 8};
}

ImageBlock AspectScalePlain(ImageBlock picture, int width, int height)
{
    return ImgKitImageSize(std::move(picture), "Kumirona", "解像度補正処理中", width, height);
}

ImageBlock CutCropRect(ImageBlock picture, const CropRect& r)
{
    return ImgKitRectCut(std::move(picture), "Kumirona", "切取処理中", r.x, r.y, r.x + r.w - 1, r.y + r.h - 1);
}
