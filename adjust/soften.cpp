#include "adjust/soften.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/parallel.h"
#include "base/wavefront.h"
#include "imagekit/imgkit.h"

bool InPlaneSmooth(ImageBlock& dst, const ImageBlock& src, int area, int radius, int shape, int threshold,
                   Progress& progress)
{
    if (!dst || !src || src.BitCount() != 24 || dst.BitCount() != 24 || dst.Width() != src.Width() ||
        dst.Height() != src.Height())
        return false;
    const int w = src.Width(), h = src.Height();
    const int ax = shape == 1 ? 0 : radius; // half width of the window
    const int ay = shape == 2 ? 0 : radius; // half height
    const int limit = threshold * threshold;
    const auto smooth = [&src, &dst, w, h, ax, ay, limit, area](int y, int x0, int x1) {
        // Locals, so the byte stores below cannot be taken to change them.
        const int width = w, height = h, halfWidth = ax, halfHeight = ay, squared = limit, where = area;
        const std::uint8_t* centreRow = src.PictureRow(y);
        std::uint8_t* outRow = dst.PictureRow(y);
        const int top = std::max(0, y - halfHeight), bottom = std::min(height - 1, y + halfHeight);
        std::vector<const std::uint8_t*> rows;
        for (int v = top; v <= bottom; ++v) rows.push_back(dst.PictureRow(v));
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* centre = centreRow + x * 3;
            int sum[3] = {0, 0, 0};
            int weight = 0;
            bool edge = false;
            for (int v = top; v <= bottom; ++v) {
                const std::uint8_t* row = rows[static_cast<std::size_t>(v - top)];
                for (int u = std::max(0, x - halfWidth); u <= std::min(width - 1, x + halfWidth); ++u) {
                    const std::uint8_t* p = row + u * 3;
                    const bool isCentre = u == x && v == y;
                    const bool onCross = u == x || v == y;
                    for (int c = 0; c < 3; ++c) {
                        const int d = p[c] - centre[c];
                        if (d * d > squared) edge = true;
                        sum[c] += isCentre ? p[c] * 2 : onCross ? p[c] : p[c] / 2;
                    }
                    weight += isCentre ? 200 : onCross ? 100 : 50;
                }
            }
            const bool average = where == 0 || (where == 1 && !edge) || (where == 2 && edge);
            std::uint8_t* out = outRow + x * 3;
            for (int c = 0; c < 3; ++c)
                out[c] = average ? static_cast<std::uint8_t>(std::clamp(sum[c] * 100 / weight, 0, 255)) : centre[c];
        }
    };
    const std::int64_t workPerRow = std::int64_t{w} * (2 * ax + 1) * (2 * ay + 1) * 3;
    if (ay == 0) {
        // A row-shaped window reads only its own row: the rows are independent.
        ParallelRows(h, workPerRow, progress, [&](int first, int last) {
            for (int y = first; y < last; ++y) smooth(y, 0, w);
        });
    } else {
        // The window reads the rows above after they are smoothed and the rows below before: a
        // row may smooth column x once the row above has passed x + ax, and rows further up and
        // down are then further ahead or behind.
        WavefrontRows({.rows = h, .width = w, .lag = ax}, workPerRow, progress, smooth);
    }
    return true;
}

void AdjacentAverage(TMDIB& image, int area, int direction, int degree, int threshold, Progress& progress)
{
    for (int pass = 0; pass < degree; ++pass) {
        const bool forward = pass % 2 == 0;
        if (area == 0) {
            if (forward) image.SmoothForward(direction, progress);
            else image.SmoothBackward(direction, progress);
        } else {
            const int mode = area == 1 ? 0 : 1;
            if (forward) image.SelectiveSmoothForward(direction, threshold, mode, progress);
            else image.SelectiveSmoothBackward(direction, threshold, mode, progress);
        }
    }
}

bool SoftenBothDirectionsAllowed(int method, int area)
{
    return !(method == 1 && area > 0);
}

SoftenSettings WithAllowedDirection(SoftenSettings settings)
{
    if (settings.direction == 2 && !SoftenBothDirectionsAllowed(settings.method, settings.area)) settings.direction = 0;
    return settings;
}

ImageBlock Soften(const ImageBlock& picture, const SoftenSettings& settings, Progress& progress)
{
    if (!picture || picture.BitCount() != 24) return {};
    ImageBlock work = ImgKitCopy(picture, "", "");
    if (!work) return {};
    const SoftenSettings& s = settings;
    if (s.method == 1) {
        TMDIB dib(work);
        AdjacentAverage(dib, s.area, s.direction, s.degree, s.threshold, progress);
        progress.Step(s.degree); // each sweep visits every row but one
    } else {
        // The window's directions read as the in-plane window's shapes the other way round.
        ScaledSteps perDegree(progress, std::max(s.degree, 1));
        InPlaneSmooth(work, picture, s.area, s.degree, 2 - s.direction, s.threshold, perDegree);
    }
    return work;
}
