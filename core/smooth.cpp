#include <cstdint>

#include "core/TMDIB.h"
#include "core/tmdib_pvt.h"

// The sweeps work in place and in the order given (forward: top row first, left to right;
// backward: bottom row first, right to left), one row after another on the calling thread.

bool TMDIB::SmoothForward(int mode, Progress& progress)
{
    if (!tmdib::HasRgbRows(*this) || mode < 0 || mode > 2) return true;
    const int n = (width - 1) * 3; // bytes of columns 0 .. width - 2
    for (int r = height - 1; r >= 1; --r) {
        std::uint8_t* p = MemoryRow(r);
        const std::uint8_t* lower = MemoryRow(r - 1);
        switch (mode) {
        case 0:
            for (int k = 0; k < n; ++k) p[k] = static_cast<std::uint8_t>((p[k] + p[k + 3]) / 2);
            break;
        case 1:
            for (int k = 0; k < n; ++k) p[k] = static_cast<std::uint8_t>((p[k] + lower[k]) / 2);
            break;
        default:
            for (int k = 0; k < n; ++k)
                p[k] = static_cast<std::uint8_t>((p[k] + p[k + 3] + lower[k] + lower[k + 3]) / 4);
            break;
        }
        progress.Step();
    }
    return true;
}

bool TMDIB::SmoothBackward(int mode, Progress& progress)
{
    if (!tmdib::HasRgbRows(*this) || mode < 0 || mode > 2) return true;
    const int end = 6; // columns 0 and 1 stay
    for (int r = 0; r <= height - 2; ++r) {
        std::uint8_t* p = MemoryRow(r);
        const std::uint8_t* upper = MemoryRow(r + 1);
        switch (mode) {
        case 0:
            for (int k = width * 3 - 1; k >= end; --k) p[k] = static_cast<std::uint8_t>((p[k] + p[k - 3]) / 2);
            break;
        case 1:
            for (int k = width * 3 - 1; k >= end; --k) p[k] = static_cast<std::uint8_t>((p[k] + upper[k]) / 2);
            break;
        default:
            for (int k = width * 3 - 1; k >= end; --k)
                p[k] = static_cast<std::uint8_t>((p[k] + p[k - 3] + upper[k] + upper[k - 3]) / 4);
            break;
        }
        progress.Step();
    }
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
    for (int r = height - 1; r >= 1; --r) {
        std::uint8_t* row = MemoryRow(r);
        const std::uint8_t* lower = MemoryRow(r - 1);
        for (int x = 0; x <= width - 2; ++x) {
            std::uint8_t* p = row + 3 * x;
            SmoothPair(p, direction == 0 ? p + 3 : lower + 3 * x, t, mode);
        }
        progress.Step();
    }
    return true;
}

bool TMDIB::SelectiveSmoothBackward(int direction, int threshold, int mode, Progress& progress)
{
    if (!SelectiveArgsValid(*this, direction, mode)) return true;
    const std::int64_t t = std::int64_t{threshold} * threshold;
    for (int r = 0; r <= height - 2; ++r) {
        std::uint8_t* row = MemoryRow(r);
        const std::uint8_t* upper = MemoryRow(r + 1);
        for (int x = width - 1; x >= 2; --x) {
            std::uint8_t* p = row + 3 * x;
            SmoothPair(p, direction == 0 ? p - 3 : upper + 3 * x, t, mode);
        }
        progress.Step();
    }
    return true;
}
