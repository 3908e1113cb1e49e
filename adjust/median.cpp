#include "adjust/median.h"

#include <algorithm>
#include <utility>

#include "core/parallel.h"

namespace {

inline void Order(int& a, int& b)
{
    if (a > b) std::swap(a, b);
}

// The fifth smallest of nine values by a fixed exchange network (the value is the same as any
// other way of finding it).
inline int Median9(int p0, int p1, int p2, int p3, int p4, int p5, int p6, int p7, int p8)
{
    Order(p1, p2); Order(p4, p5); Order(p7, p8);
    Order(p0, p1); Order(p3, p4); Order(p6, p7);
    Order(p1, p2); Order(p4, p5); Order(p7, p8);
    Order(p0, p3); Order(p5, p8); Order(p4, p7);
    Order(p3, p6); Order(p1, p4); Order(p2, p5);
    Order(p4, p7); Order(p4, p2); Order(p6, p4);
    Order(p4, p2);
    return p4;
}

} // namespace

bool MedianFilter(TMDIB& dst, const TMDIB& src, int mode, int threshold, Progress& progress)
{
    if (src.formatCode != 6 || dst.width != src.width || dst.height != src.height) return false;
    const int w = src.width, h = src.height;
    const int limit = threshold * threshold;
    ParallelRows(h, std::int64_t{w} * 60, progress, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            if (y == 0 || y == h - 1 || w < 3) continue;
            const std::uint8_t* up = src.MemoryRow(h - y);
            const std::uint8_t* mid = src.MemoryRow(h - 1 - y);
            const std::uint8_t* down = src.MemoryRow(h - 2 - y);
            std::uint8_t* out = dst.MemoryRow(h - 1 - y);
            for (int x = 1; x < w - 1; ++x) {
                const int i = x * 3;
                if (mode == 1) {
                    bool edge = false;
                    for (int c = 0; c < 3 && !edge; ++c) {
                        const int centre = mid[i + c];
                        const int n[8] = {up[i - 3 + c], up[i + c],   up[i + 3 + c],   mid[i - 3 + c],
                                          mid[i + 3 + c], down[i - 3 + c], down[i + c], down[i + 3 + c]};
                        for (int v : n)
                            if ((v - centre) * (v - centre) > limit) edge = true;
                    }
                    if (edge) continue;
                }
                for (int c = 0; c < 3; ++c) {
                    const int k = i + c;
                    out[k] = static_cast<std::uint8_t>(Median9(up[k - 3], up[k], up[k + 3], mid[k - 3], mid[k],
                                                               mid[k + 3], down[k - 3], down[k], down[k + 3]));
                }
            }
        }
    });
    return true;
}
