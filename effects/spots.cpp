#include "effects/spots.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "base/parallel.h"
#include "base/wavefront.h"
#include "effects/row_random_pvt.h"

SpotGeometry SpotRing(int width, int height, int diameter)
{
    SpotGeometry g;
    const std::int64_t m = std::min(width, height);
    const std::int64_t r1 = diameter * m / 16;
    const std::int64_t r2 = r1 * 16 / 10;
    g.inner2 = r1 * r1;
    g.outer2 = r2 * r2;
    g.cx = width / 2;
    g.cy = height / 2;
    return g;
}

namespace {

// Adds amount(d) to each byte of the pixels outside the circle (clamped at 255), one row at a time;
// amount gets the squared distance and the ring's bounds, and a per-pixel draw where it needs one.
template <class Amount>
void BrightenOutside(TMDIB& picture, int diameter, Progress& progress, Amount amount)
{
    const int w = picture.width;
    const SpotGeometry g = SpotRing(w, picture.height, diameter);
    ParallelRows(picture.height, std::int64_t{w} * 8, progress, [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            const int r = picture.height - 1 - i;
            std::uint8_t* p = picture.MemoryRow(r);
            auto perPixel = amount.ForRow(r);
            for (int x = 0; x < w; ++x, p += 3) {
                const std::int64_t d = g.Distance2(x, r);
                const std::int64_t add = perPixel(d, g);
                if (add == 0) continue;
                for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::min<std::int64_t>(p[c] + add, 255));
            }
        }
    });
}

struct WhiteAmount {
    int strength;
    auto ForRow(int) const
    {
        return [s = strength](std::int64_t d, const SpotGeometry& g) -> std::int64_t {
            if (d <= g.inner2) return 0;
            if (d < g.outer2) return (d - g.inner2) * s * 20 / (g.outer2 - g.inner2);
            return s * 20;
        };
    }
};

struct DustAmount {
    int strength;
    std::uint64_t seed;
    auto ForRow(int r) const
    {
        return
            [s = strength, gen = RowGenerator(seed, r)](std::int64_t d, const SpotGeometry& g) mutable -> std::int64_t {
                const int e = Draw(gen, 2 * s); // every pixel draws, inside the circle too
                if (d <= g.inner2) return 0;
                if (d < g.outer2) return (d - g.inner2) * e * 20 / (g.outer2 - g.inner2);
                return std::int64_t{e} * 20;
            };
    }
};

} // namespace

void WhiteSpot(TMDIB& picture, int diameter, int strength, Progress& progress)
{
    if (picture.formatCode != DibFormat::Rgb24) return;
    BrightenOutside(picture, diameter, progress, WhiteAmount{strength});
}

void DustSpot(TMDIB& picture, int diameter, int strength, std::uint64_t seed, Progress& progress)
{
    if (picture.formatCode != DibFormat::Rgb24 || strength < 1) return;
    BrightenOutside(picture, diameter, progress, DustAmount{strength, seed});
}

namespace {

// One row's window sums of the soft spot's smoothing: per column and channel, over the rows of
// the window, the halved values (every neighbour's share) and what the row and column neighbours
// get on top of that; and along the row, the same over the columns of the window.
struct WindowSums {
    std::vector<int> colHalf, colRest;
    int boxHalf[3] = {}, rowRest[3] = {};
    int ready = 0; // columns whose sums are made
};

} // namespace

void SoftSpotSmooth(TMDIB& picture, int radius, Progress& progress)
{
    if (picture.formatCode != DibFormat::Rgb24 || picture.width <= 0 || picture.height <= 0) return;
    const int w = picture.width, h = picture.height, s = std::max(radius, 0);
    const auto half = [](int v) { return v / 2; };
    const auto rest = [](int v) { return v - v / 2; };
    // Rows from the top (memory row h - 1), each left to right. A row's column sums are the row
    // above's once it has smoothed that column, less the row leaving the window (smoothed) and
    // plus the row entering it (not yet): so a row can go on while the row above is s + 1
    // columns ahead of the last column its window reaches. Each row in flight keeps its sums in
    // a ring of rows.
    const int window = WavefrontWindow();
    const int slots = window + 1;
    std::vector<WindowSums> ring(static_cast<std::size_t>(slots));
    for (WindowSums& sums : ring) {
        sums.colHalf.resize(static_cast<std::size_t>(w) * 3);
        sums.colRest.resize(static_cast<std::size_t>(w) * 3);
    }
    const WavefrontGrid grid{.rows = h, .width = w, .lag = s + 1, .window = window};
    WavefrontRows(grid, std::int64_t{w} * 3 * (2 * s + 4), progress, [&](int i, int x0, int x1) {
        const int cols = w, lines = h, reach = s; // locals: the byte stores cannot be taken to change them
        const int r = lines - 1 - i;
        WindowSums& sums = ring[static_cast<std::size_t>(i % slots)];
        const WindowSums& above = ring[static_cast<std::size_t>((i + slots - 1) % slots)];
        std::uint8_t* row = picture.MemoryRow(r);
        int* colHalf = sums.colHalf.data();
        int* colRest = sums.colRest.data();
        // The running sums along the row in locals for the chunk, which the byte stores cannot
        // be taken to change; kept in the row's sums between chunks.
        int boxHalf[3], rowRest[3];
        std::copy_n(sums.boxHalf, 3, boxHalf);
        std::copy_n(sums.rowRest, 3, rowRest);
        // The column sums as far as this chunk's window reaches.
        const auto prepare = [&](int upTo) {
            for (int j = 3 * sums.ready; j < 3 * upTo; ++j) {
                const std::size_t k = static_cast<std::size_t>(j);
                int ch = 0, cr = 0;
                if (i == 0) {
                    for (int v = lines - 1; v >= std::max(0, lines - 1 - reach); --v) {
                        ch += half(picture.MemoryRow(v)[j]);
                        cr += rest(picture.MemoryRow(v)[j]);
                    }
                } else {
                    ch = above.colHalf[k];
                    cr = above.colRest[k];
                    if (r + 1 + reach <= lines - 1) {
                        ch -= half(picture.MemoryRow(r + 1 + reach)[j]);
                        cr -= rest(picture.MemoryRow(r + 1 + reach)[j]);
                    }
                    if (r - reach >= 0) {
                        ch += half(picture.MemoryRow(r - reach)[j]);
                        cr += rest(picture.MemoryRow(r - reach)[j]);
                    }
                }
                colHalf[k] = ch;
                colRest[k] = cr;
            }
            sums.ready = std::max(sums.ready, upTo);
        };
        if (x0 == 0) {
            sums.ready = 0;
            prepare(std::min(cols, reach + 1));
            for (int c = 0; c < 3; ++c) boxHalf[c] = rowRest[c] = 0;
            for (int x = 0; x <= std::min(cols - 1, reach); ++x)
                for (int c = 0; c < 3; ++c) {
                    boxHalf[c] += colHalf[static_cast<std::size_t>(3 * x + c)];
                    rowRest[c] += rest(row[3 * x + c]);
                }
        }
        prepare(std::min(cols, x1 + reach + 1));
        const int ny = std::min(lines - 1, r + reach) - std::max(0, r - reach) + 1;
        for (int x = x0; x < x1; ++x) {
            const int nx = std::min(cols - 1, x + reach) - std::max(0, x - reach) + 1;
            const int weight = 50 * nx * ny + 50 * (nx + ny - 1) + 100;
            for (int c = 0; c < 3; ++c) {
                const std::size_t j = static_cast<std::size_t>(3 * x + c);
                const int old = row[j];
                // itself twice, row and column once (counted both in the box and the cross), others half
                const int sum = boxHalf[c] + rowRest[c] + colRest[j] - rest(old) + old;
                const int now = std::clamp(sum * 100 / weight, 0, 255);
                row[j] = static_cast<std::uint8_t>(now);
                colHalf[j] += half(now) - half(old);
                colRest[j] += rest(now) - rest(old);
                boxHalf[c] += half(now) - half(old);
                rowRest[c] += rest(now) - rest(old);
            }
            // Slide the window one column to the right.
            const int enter = x + 1 + reach, leave = x - reach;
            for (int c = 0; c < 3; ++c) {
                if (enter < cols) {
                    boxHalf[c] += colHalf[static_cast<std::size_t>(3 * enter + c)];
                    rowRest[c] += rest(row[3 * enter + c]);
                }
                if (leave >= 0) {
                    boxHalf[c] -= colHalf[static_cast<std::size_t>(3 * leave + c)];
                    rowRest[c] -= rest(row[3 * leave + c]);
                }
            }
        }
        std::copy_n(boxHalf, 3, sums.boxHalf);
        std::copy_n(rowRest, 3, sums.rowRest);
    });
}

bool SoftSpot(TMDIB& picture, int diameter, int strength, Progress& progress)
{
    if (picture.formatCode != DibFormat::Rgb24 || picture.width <= 0 || picture.height <= 0) return true;
    const int w = picture.width, h = picture.height;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
    std::vector<std::uint8_t> copy;
    try {
        copy.resize(rowBytes * static_cast<std::size_t>(h));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int r = 0; r < h; ++r)
        std::copy_n(picture.MemoryRow(r), rowBytes, copy.data() + rowBytes * static_cast<std::size_t>(r));
    SoftSpotSmooth(picture, strength, progress);
    const SpotGeometry g = SpotRing(w, h, diameter);
    ParallelRows(h, std::int64_t{w} * 8, progress, [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            const int r = h - 1 - i;
            std::uint8_t* p = picture.MemoryRow(r);
            const std::uint8_t* original = copy.data() + rowBytes * static_cast<std::size_t>(r);
            for (int x = 0; x < w; ++x, p += 3, original += 3) {
                const std::int64_t d = g.Distance2(x, r);
                if (d >= g.outer2) continue; // outside: the smoothed value stays
                if (d <= g.inner2) {
                    std::copy_n(original, 3, p);
                    continue;
                }
                const std::int64_t span = g.outer2 - g.inner2;
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<std::uint8_t>(std::min<std::int64_t>(
                        (d - g.inner2) * p[c] / span + (g.outer2 - d) * original[c] / span, 255));
            }
        }
    });
    return true;
}
