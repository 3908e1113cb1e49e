#include "adjust/resize.h"

#include <cmath>
#include <cstdio>

#include "core/parallel.h"

void ResampleBilinear(ImageBlock& destination, const ImageBlock& source, Progress& progress)
{
    if (!destination || !source || destination.BitCount() != 24 || source.BitCount() != 24) return;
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
