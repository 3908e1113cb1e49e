// The smoothing sweeps on pictures large enough to be shared among threads: every written value
// comes from the values as they were before the sweep, whatever the thread count.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/TMDIB.h"
#include "tests/core/core_support.h"
#include "tests/support/dib_builders.h"

namespace {

constexpr int kW = 1000, kH = 500; // 1.5 million bytes a sweep: split among the threads

// Neighbours differ by up to about 60 levels, so a threshold of 40 keeps some pairs and not others.
ImageBlock Picture()
{
    // The pattern reaches at most 159 and the noise at most 60, so a component never exceeds 219
    // and fits a byte without wrapping.
    return MakeDib24(kW, kH, [](int x, int y) {
        const std::uint32_t n = NoiseValue(x, y);
        const int base = (x / 4 + y / 3) % 160;
        return Rgb{base + static_cast<int>(n % 61), base + static_cast<int>((n >> 8) % 61),
                   base + static_cast<int>((n >> 16) % 61)};
    });
}

// Reads single bytes of a block through a TMDIB attached to it, so the block must outlive this
// object.
struct Bytes {
    explicit Bytes(ImageBlock& b) : d(b) {}
    // Byte c of the pixel x of memory row r.
    int operator()(int r, int x, int c) const { return d.MemoryRow(r)[3 * x + c]; }
    TMDIB d;
};

using Expected = std::function<int(const Bytes& o, int r, int x, int c)>; // -1: unchanged

// Tells whether a selective sweep has to average the pixel (r, x) with (nr, nx). Mode 0 wants each
// component closer than t, mode 1 at least one farther away. With t = 40, differences of 10, 40
// and 5 satisfy neither mode, since 40 x 40 is neither below nor above 1600.
bool Alike(const Bytes& o, int r, int x, int nr, int nx, int t, int mode)
{
    bool below = true, above = false;
    for (int c = 0; c < 3; ++c) {
        const int d = o(r, x, c) - o(nr, nx, c);
        below = below && d * d < t * t;
        above = above || d * d > t * t;
    }
    return mode == 0 ? below : above;
}

struct SweepCase {
    const char* name;
    std::function<void(TMDIB&, Progress&)> run;
    Expected expected;
};

// Memory row 0 is the bottom of the picture, so the neighbour below is r - 1. Row 0 stays even in
// mode 0, which needs no row below it.
SweepCase Forward(const char* name, int mode)
{
    return {name, [mode](TMDIB& d, Progress& p) { d.SmoothForward(mode, p); },
            [mode](const Bytes& o, int r, int x, int c) {
                if (r == 0 || x == kW - 1) return -1;
                if (mode == 0) return (o(r, x, c) + o(r, x + 1, c)) / 2;
                if (mode == 1) return (o(r, x, c) + o(r - 1, x, c)) / 2;
                return (o(r, x, c) + o(r, x + 1, c) + o(r - 1, x, c) + o(r - 1, x + 1, c)) / 4;
            }};
}

// The neighbours are x - 1 and, one row up in the picture, r + 1. Column 1 stays although it has a
// left neighbour.
SweepCase Backward(const char* name, int mode)
{
    return {name, [mode](TMDIB& d, Progress& p) { d.SmoothBackward(mode, p); },
            [mode](const Bytes& o, int r, int x, int c) {
                if (r == kH - 1 || x < 2) return -1;
                if (mode == 0) return (o(r, x, c) + o(r, x - 1, c)) / 2;
                if (mode == 1) return (o(r, x, c) + o(r + 1, x, c)) / 2;
                return (o(r, x, c) + o(r, x - 1, c) + o(r + 1, x, c) + o(r + 1, x - 1, c)) / 4;
            }};
}

SweepCase Selective(const char* name, bool forward, int direction, int mode)
{
    constexpr int t = 40;
    return {name,
            [=](TMDIB& d, Progress& p) {
                if (forward) d.SelectiveSmoothForward(direction, t, mode, p);
                else d.SelectiveSmoothBackward(direction, t, mode, p);
            },
            [=](const Bytes& o, int r, int x, int c) {
                // This test comes first because it also keeps nr and nx inside the picture for the
                // reads that follow.
                if (forward ? (r == 0 || x == kW - 1) : (r == kH - 1 || x < 2)) return -1;
                const int step = forward ? 1 : -1;
                // Memory rows run upwards, so the row step has the opposite sign: forward looks at
                // x + 1 or r - 1, backward at x - 1 or r + 1.
                const int nr = direction == 0 ? r : r - step, nx = direction == 0 ? x + step : x;
                if (!Alike(o, r, x, nr, nx, t, mode)) return -1;
                return (o(r, x, c) + o(nr, nx, c)) / 2;
            }};
}

class SweepRows : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepRows, EveryValueFromTheUntouchedNeighboursOnAnyThreadCount)
{
    const SweepCase& s = GetParam();
    ImageBlock original = Picture();
    // Stays attached to the original, while each run below sweeps a fresh copy, so the expected
    // values come from unswept pixels for each thread count.
    const Bytes o(original);
    int changed = 0; // values the sweep is to change: none would prove nothing
    for (int r = 0; r < kH; ++r)
        for (int x = 0; x < kW; ++x) changed += s.expected(o, r, x, 0) >= 0;
    EXPECT_GT(changed, kW * kH / 20);
    // The border alone keeps the count below the total: a plain forward sweep covers 499 x 999 =
    // 498,501 of the 500,000 pixels.
    EXPECT_LT(changed, kW * kH);
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        ThreadLimitScope limit(threads);
        ImageBlock work = CopyBlock(original);
        CountingProgress progress;
        {
            TMDIB d(work);
            s.run(d, progress);
        }
        // One step for each visited row, so sharing the rows among threads may neither lose a step
        // nor count one twice.
        EXPECT_EQ(progress.steps, kH - 1);
        const Bytes got(work);
        int wrong = 0;
        for (int r = 0; r < kH; ++r)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int e = s.expected(o, r, x, c);
                    // A negative e stands for the old byte, so the border and the pairs left alone
                    // are checked too. The counter sits behind the comparison and goes up on a
                    // mismatch, but just the first three are reported, which keeps a broken sweep
                    // from printing up to 1.5 million lines.
                    if (got(r, x, c) != (e < 0 ? o(r, x, c) : e) && ++wrong <= 3)
                        ADD_FAILURE() << "memory row " << r << ", x " << x << ", byte " << c;
                }
        EXPECT_EQ(wrong, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Smooth, SweepRows,
                         ::testing::Values(Forward("forward_across", 0), Forward("forward_down", 1),
                                           Forward("forward_both", 2), Backward("backward_across", 0),
                                           Backward("backward_up", 1), Backward("backward_both", 2),
                                           Selective("selective_forward_across_alike", true, 0, 0),
                                           Selective("selective_forward_down_unlike", true, 1, 1),
                                           Selective("selective_forward_down_alike", true, 1, 0),
                                           Selective("selective_backward_across_unlike", false, 0, 1),
                                           Selective("selective_backward_up_alike", false, 1, 0),
                                           Selective("selective_backward_up_unlike", false, 1, 1)),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
