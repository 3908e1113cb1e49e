/*
 * Computes one brightness change per pixel from its squared distance to the centre and adds it to
 * all three bytes, working in squares throughout so that no root is needed.
 */
#include "effects/lighting.h"

#include <algorithm>
#include <cstdint>

#include "base/parallel.h"

void Lighting(TMDIB& picture, int lightKind, int x, int y, int area, Progress& progress)
{
    if (picture.formatCode != DibFormat::Rgb24 || (lightKind != 0 && lightKind != 1) || picture.width <= 0 ||
        picture.height <= 0)
        return;
    const std::int64_t w = picture.width, h = picture.height;
    // area scales the squared radius: 300 x 400 at area 100 gives 62500, a radius of 250.
    const std::int64_t radius2 = ((w * w + h * h) * area / 100) / 4;
    if (radius2 <= 0) {
        // Nothing is drawn, but the progress still gets its step for each row.
        progress.Step(picture.height);
        return;
    }
    const std::int64_t cx = w * x / 100, cy = h * y / 100;
    ParallelRows(picture.height, w * 12, progress, [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            const int r = picture.height - 1 - i;
            std::uint8_t* p = picture.MemoryRow(r);
            const std::int64_t dy2 = (r - cy) * (r - cy);
            for (std::int64_t px = 0; px < w; ++px, p += 3) {
                const std::int64_t d = (px - cx) * (px - cx) + dy2;
                std::int64_t delta;
                // At d = radius2 the spotlight takes off 128.
                if (lightKind == 0) delta = -(d * 128 / radius2);
                else if (2 * d > radius2) delta = ((2 * d - radius2) * 510 / w) / h;
                else continue;
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(p[c] + delta, 0, 255));
            }
        }
    });
}
