#include <algorithm>
#include <cstdint>

#include "core/TMDIB.h"
#include "core/parallel.h"
#include "core/tmdib_pvt.h"
#include "core/wavefront.h"

// The sweeps work in place in the order given (forward: top row first, left to right; backward:
// bottom row first, right to left). Every value they write is worked out from values the sweep
// has not written yet (the neighbour ahead in the row, the row the sweep comes to next), so the
// order only matters where a row reads the next one: that row may be overwritten only behind the
// row reading it. Rows reading only themselves run in parallel freely.

namespace {

// Runs rows 0 .. count - 1 of a sweep, in the sweep's order of columns (0 first); row(i, c0, c1)
// does the columns [c0, c1) of the i-th row of the sweep.
template <typename Row>
void Sweep(int count, int width, bool readsNextRow, Progress& progress, const Row& row)
{
    const std::int64_t workPerRow = std::int64_t{width} * 3;
    if (!readsNextRow) {
        ParallelRows(count, workPerRow, progress, [&](int first, int last) {
            for (int i = first; i < last; ++i) row(i, 0, width);
        });
        return;
    }
    // Row i's column c was read by row i - 1 at its columns c - 1 and c.
    WavefrontRows({.rows = count, .width = width, .lag = 0}, workPerRow, progress, row);
}

} // namespace

bool TMDIB::SmoothForward(int mode, Progress& progress)
{
    if (!tmdib::HasRgbRows(*this) || mode < 0 || mode > 2) return true;
    const int n = (width - 1) * 3; // bytes of columns 0 .. width - 2
    Sweep(height - 1, width, mode != 0, progress, [this, n, mode](int i, int x0, int x1) {
        const int r = height - 1 - i;
        std::uint8_t* p = MemoryRow(r);
        const std::uint8_t* lower = MemoryRow(r - 1);
        const int begin = 3 * x0, end = std::min(n, 3 * x1);
        switch (mode) {
        case 0:
            for (int k = begin; k < end; ++k) p[k] = static_cast<std::uint8_t>((p[k] + p[k + 3]) / 2);
            break;
        case 1:
            for (int k = begin; k < end; ++k) p[k] = static_cast<std::uint8_t>((p[k] + lower[k]) / 2);
            break;
        default:
            for (int k = begin; k < end; ++k)
                p[k] = static_cast<std::uint8_t>((p[k] + p[k + 3] + lower[k] + lower[k + 3]) / 4);
            break;
        }
    });
    return true;
}

bool TMDIB::SmoothBackward(int mode, Progress& progress)
{
    if (!tmdib::HasRgbRows(*this) || mode < 0 || mode > 2) return true;
    const int w = width;
    Sweep(height - 1, w, mode != 0, progress, [this, w, mode](int r, int c0, int c1) {
        std::uint8_t* p = MemoryRow(r);
        const std::uint8_t* upper = MemoryRow(r + 1);
        // Columns from the right: c0 is column w - 1 - c0; columns 0 and 1 stay.
        const int first = 3 * (w - c0) - 1, stop = std::max(6, 3 * (w - c1));
        switch (mode) {
        case 0:
            for (int k = first; k >= stop; --k) p[k] = static_cast<std::uint8_t>((p[k] + p[k - 3]) / 2);
            break;
        case 1:
            for (int k = first; k >= stop; --k) p[k] = static_cast<std::uint8_t>((p[k] + upper[k]) / 2);
            break;
        default:
            for (int k = first; k >= stop; --k)
                p[k] = static_cast<std::uint8_t>((p[k] + p[k - 3] + upper[k] + upper[k - 3]) / 4);
            break;
        }
    });
    return true;
}

namespace {

// P becomes (P + N) / 2 when the neighbours are alike (mode 0: every squared difference below t)
// or unlike (mode 1: any squared difference above t).
void SmoothPair(std::uint8_t* p, const std::uint8_t* n, std::int64_t t, int mode)
{
    const int db = p[0] - n[0], dg = p[1] - n[1], dr = p[2] - n[2];
    const std::int64_t sb = db * db, sg = dg * dg, sr = dr * dr;
    const bool apply = mode == 0 ? (sb < t && sg < t && sr < t) : (sb > t || sg > t || sr > t);
    if (!apply) return;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] + n[c]) / 2);
}

bool SelectiveArgsValid(const TMDIB& d, int direction, int mode)
{
    return tmdib::HasRgbRows(d) && (direction == 0 || direction == 1) && (mode == 0 || mode == 1);
}

} // namespace

bool TMDIB::SelectiveSmoothForward(int direction, int threshold, int mode, Progress& progress)
{
    if (!SelectiveArgsValid(*this, direction, mode)) return true;
    const std::int64_t t = std::int64_t{threshold} * threshold;
    const int last = width - 2;
    Sweep(height - 1, width, direction == 1, progress, [this, t, last, direction, mode](int i, int x0, int x1) {
        const int r = height - 1 - i;
        std::uint8_t* row = MemoryRow(r);
        const std::uint8_t* lower = MemoryRow(r - 1);
        const int end = std::min(last, x1 - 1);
        const bool across = direction == 0;
        const std::int64_t squared = t; // locals: the byte stores cannot be taken to change them
        const int which = mode;
        for (int x = x0; x <= end; ++x) {
            std::uint8_t* p = row + 3 * x;
            SmoothPair(p, across ? p + 3 : lower + 3 * x, squared, which);
        }
    });
    return true;
}

bool TMDIB::SelectiveSmoothBackward(int direction, int threshold, int mode, Progress& progress)
{
    if (!SelectiveArgsValid(*this, direction, mode)) return true;
    const std::int64_t t = std::int64_t{threshold} * threshold;
    const int w = width;
    Sweep(height - 1, w, direction == 1, progress, [this, t, w, direction, mode](int r, int c0, int c1) {
        std::uint8_t* row = MemoryRow(r);
        const std::uint8_t* upper = MemoryRow(r + 1);
        const int stop = std::max(2, w - c1);
        const bool across = direction == 0;
        const std::int64_t squared = t; // locals: the byte stores cannot be taken to change them
        const int which = mode;
        for (int x = w - 1 - c0; x >= stop; --x) {
            std::uint8_t* p = row + 3 * x;
            SmoothPair(p, across ? p - 3 : upper + 3 * x, squared, which);
        }
    });
    return true;
}
