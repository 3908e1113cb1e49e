#include "adjust/sharpen.h"

#include <algorithm>
#include <cstdint>

#include "core/parallel.h"

namespace {

// One inner row, bytes [3, 3 (w - 1)): the type is a template argument and the rows are plain
// locals, so the loop has no branch and no reload and the compiler vectorises it.
template <int Type>
void SharpenRow(const std::uint8_t* __restrict up, const std::uint8_t* __restrict mid,
                const std::uint8_t* __restrict down, std::uint8_t* __restrict out, int end, int strength)
{
    for (int i = 3; i < end; ++i) {
        const int c = mid[i];
        int e;
        if constexpr (Type == 0) {
            e = up[i] + down[i] + mid[i - 3] + mid[i + 3] - 4 * c;
        } else if constexpr (Type == 1) {
            e = up[i - 3] + up[i] + up[i + 3] + mid[i - 3] + mid[i + 3] + down[i - 3] + down[i] + down[i + 3] - 8 * c;
        } else {
            e = 2 * (up[i - 3] - 2 * mid[i - 3] + 2 * down[i - 3] - 2 * down[i] + down[i + 3]);
        }
        out[i] = static_cast<std::uint8_t>(std::clamp(c - strength * e / 100, 0, 255));
    }
}

template <int Type>
void SharpenRows(TMDIB& dst, const TMDIB& src, int strength, Progress& progress)
{
    const int w = src.width, h = src.height;
    const int end = (w - 1) * 3; // no inner byte when the picture is narrower than 3
    // Picture row y (0 = top) lives in memory row h - 1 - y; the top and bottom rows stay.
    ParallelRows(h, std::int64_t{w} * 30, progress, [&dst, &src, h, end, strength](int first, int last) {
        for (int y = std::max(first, 1); y < std::min(last, h - 1); ++y)
            SharpenRow<Type>(src.MemoryRow(h - y), src.MemoryRow(h - 1 - y), src.MemoryRow(h - 2 - y),
                             dst.MemoryRow(h - 1 - y), end, strength);
    });
}

} // namespace

bool Sharpen(TMDIB& dst, const TMDIB& src, int type, int strength, Progress& progress)
{
    if (type < 0 || type > 2 || src.formatCode != 6 || dst.width != src.width || dst.height != src.height) return false;
    switch (type) {
    case 0: SharpenRows<0>(dst, src, strength, progress); break;
    case 1: SharpenRows<1>(dst, src, strength, progress); break;
    default: SharpenRows<2>(dst, src, strength, progress); break;
    }
    return true;
}
