#include "adjust/sharpen.h"

#include <algorithm>

#include "core/parallel.h"

bool Sharpen(TMDIB& dst, const TMDIB& src, int type, int strength, Progress& progress)
{
    if (type < 0 || type > 2 || src.formatCode != 6 || dst.width != src.width || dst.height != src.height) return false;
    const int w = src.width, h = src.height;
    // Picture row y (0 = top) lives in memory row h - 1 - y.
    ParallelRows(h, std::int64_t{w} * 30, progress, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            if (y == 0 || y == h - 1 || w < 3) continue;
            const std::uint8_t* up = src.MemoryRow(h - y);
            const std::uint8_t* mid = src.MemoryRow(h - 1 - y);
            const std::uint8_t* down = src.MemoryRow(h - 2 - y);
            std::uint8_t* out = dst.MemoryRow(h - 1 - y);
            for (int i = 3; i < (w - 1) * 3; ++i) {
                const int c = mid[i];
                int e;
                switch (type) {
                case 0: e = up[i] + down[i] + mid[i - 3] + mid[i + 3] - 4 * c; break;
                case 1:
                    e = up[i - 3] + up[i] + up[i + 3] + mid[i - 3] + mid[i + 3] + down[i - 3] + down[i] + down[i + 3] -
                        8 * c;
                    break;
                default: e = 2 * (up[i - 3] - 2 * mid[i - 3] + 2 * down[i - 3] - 2 * down[i] + down[i + 3]); break;
                }
                out[i] = static_cast<std::uint8_t>(std::clamp(c - strength * e / 100, 0, 255));
            }
        }
    });
    return true;
}
