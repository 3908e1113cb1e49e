#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/TMDIB.h"
#include "base/parallel.h"
#include "core/tmdib_pvt.h"

// The sweeps work in place in the order given (forward: top row first, left to right; backward:
// bottom row first, right to left). Every value they write is worked out from values the sweep
// has not written yet (the neighbour ahead in the row, the row the sweep comes to next), so the
// order only matters where a row reads the next one. The rows then go in strips, each strip on
// one thread in the sweep's order; the last row of a strip reads the first row of the next strip
// from a copy made before any row changed.

namespace {

constexpr int kStrips = 64; // enough to share out among the threads, few rows to copy

// Runs the height - 1 rows of a sweep; kernel(p, next) smooths the row at p, reading the row the
// sweep comes to after it (still as it was) at next. forward: from the top (memory row height - 1)
// down to memory row 1, each reading the row below; else from memory row 0 up to height - 2, each
// reading the row above.
template <typename Kernel>
void Sweep(const TMDIB& d, bool forward, bool readsNextRow, Progress& progress, const Kernel& kernel)
{
    const int count = d.height - 1;
    if (count <= 0) return;
    const auto rowOf = [&](int i) { return forward ? d.height - 1 - i : i; };
    const auto nextOf = [&](int i) { return forward ? d.height - 2 - i : i + 1; };
    const int perStrip = (count + kStrips - 1) / kStrips;
    const int strips = (count + perStrip - 1) / perStrip;
    const std::size_t rowBytes = static_cast<std::size_t>(d.width) * 3;
    std::vector<std::uint8_t> firstRows; // strip s's first row at s x rowBytes, s >= 1
    if (readsNextRow) {
        firstRows.resize(rowBytes * static_cast<std::size_t>(strips));
        for (int s = 1; s < strips; ++s)
            std::memcpy(&firstRows[rowBytes * static_cast<std::size_t>(s)], d.MemoryRow(rowOf(s * perStrip)), rowBytes);
    }
    BandSteps steps(progress, perStrip, count);
    ParallelRows(strips, std::int64_t{perStrip} * d.width * 3, steps, [&](int first, int last) {
        for (int s = first; s < last; ++s) {
            const int end = std::min(count, (s + 1) * perStrip);
            for (int i = s * perStrip; i < end; ++i) {
                const bool copied = readsNextRow && i + 1 == end && end < count;
                kernel(d.MemoryRow(rowOf(i)),
                       copied ? &firstRows[rowBytes * static_cast<std::size_t>(s + 1)] : d.MemoryRow(nextOf(i)));
            }
        }
    });
}

} // namespace

bool TMDIB::SmoothForward(int mode, Progress& progress)
{
    if (!tmdib::HasRgbRows(*this) || mode < 0 || mode > 2) return true;
    const int n = (width - 1) * 3; // bytes of columns 0 .. width - 2
    Sweep(*this, true, mode != 0, progress, [n, mode](std::uint8_t* p, const std::uint8_t* lower) {
        const int bytes = n; // a local: the byte stores cannot be taken to change it
        switch (mode) {
        case 0:
            for (int k = 0; k < bytes; ++k) p[k] = static_cast<std::uint8_t>((p[k] + p[k + 3]) / 2);
            break;
        case 1:
            for (int k = 0; k < bytes; ++k) p[k] = static_cast<std::uint8_t>((p[k] + lower[k]) / 2);
            break;
        default:
            for (int k = 0; k < bytes; ++k)
                p[k] = static_cast<std::uint8_t>((p[k] + p[k + 3] + lower[k] + lower[k + 3]) / 4);
            break;
        }
    });
    return true;
}

bool TMDIB::SmoothBackward(int mode, Progress& progress)
{
    if (!tmdib::HasRgbRows(*this) || mode < 0 || mode > 2) return true;
    const int top = width * 3 - 1;
    Sweep(*this, false, mode != 0, progress, [top, mode](std::uint8_t* p, const std::uint8_t* upper) {
        const int from = top;  // a local: the byte stores cannot be taken to change it
        constexpr int end = 6; // columns 0 and 1 stay
        switch (mode) {
        case 0:
            for (int k = from; k >= end; --k) p[k] = static_cast<std::uint8_t>((p[k] + p[k - 3]) / 2);
            break;
        case 1:
            for (int k = from; k >= end; --k) p[k] = static_cast<std::uint8_t>((p[k] + upper[k]) / 2);
            break;
        default:
            for (int k = from; k >= end; --k)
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
    const auto smooth = [t, last, direction, mode](std::uint8_t* row, const std::uint8_t* lower) {
        // Locals: the byte stores cannot be taken to change them.
        const std::int64_t squared = t;
        const int end = last, which = mode;
        const bool across = direction == 0;
        for (int x = 0; x <= end; ++x) {
            std::uint8_t* p = row + 3 * x;
            SmoothPair(p, across ? p + 3 : lower + 3 * x, squared, which);
        }
    };
    Sweep(*this, true, direction == 1, progress, smooth);
    return true;
}

bool TMDIB::SelectiveSmoothBackward(int direction, int threshold, int mode, Progress& progress)
{
    if (!SelectiveArgsValid(*this, direction, mode)) return true;
    const std::int64_t t = std::int64_t{threshold} * threshold;
    const int first = width - 1;
    const auto smooth = [t, first, direction, mode](std::uint8_t* row, const std::uint8_t* upper) {
        // Locals: the byte stores cannot be taken to change them.
        const std::int64_t squared = t;
        const int from = first, which = mode;
        const bool across = direction == 0;
        for (int x = from; x >= 2; --x) {
            std::uint8_t* p = row + 3 * x;
            SmoothPair(p, across ? p - 3 : upper + 3 * x, squared, which);
        }
    };
    Sweep(*this, false, direction == 1, progress, smooth);
    return true;
}
