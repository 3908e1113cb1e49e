/*
 * Runs the smoothing sweeps of TMDIB on tiny pictures and compares every pixel with expected
 * numbers. A grid of grey levels becomes a 24-bit picture, a sweep changes that picture in place
 * through a TMDIB, and the picture is read back into a grid. Each sweep is wrapped with its
 * parameters in a function object, so the same helpers and loops can run all of them. Further
 * tests cover separate colour components, pictures too small to smooth, progress steps and palette
 * pictures.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/TMDIB.h"
#include "tests/core/core_support.h"
#include "tests/support/dib_builders.h"

namespace {

using Grid = std::vector<std::vector<int>>; // grey levels, rows from the top
using Op = std::function<void(TMDIB&, Progress&)>;

// The width comes from the first row, so the grid must have at least one row and all its rows the
// same length.
ImageBlock FromGrid(const Grid& g)
{
    return MakeDib24(static_cast<int>(g[0].size()), static_cast<int>(g.size()),
                     [&](int x, int y) { return Gray(g[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]); });
}

Grid ToGrid(const ImageBlock& b)
{
    Grid g(static_cast<std::size_t>(b.Height()), std::vector<int>(static_cast<std::size_t>(b.Width())));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const Rgb c = PixelAt(b, x, y);
            // Only red is kept in the grid, so a sweep that treated the components differently
            // would go unnoticed without this check. ASSERT_TRUE cannot be used in a function that
            // returns a value.
            EXPECT_TRUE(c.r == c.g && c.g == c.b) << "not grey at " << x << ", " << y;
            g[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c.r;
        }
    return g;
}

Grid Smoothed(const Grid& in, const Op& op)
{
    ImageBlock b = FromGrid(in);
    {
        // The TMDIB works directly on the memory of b, so b holds the result afterwards.
        TMDIB d(b);
        op(d, NoProgress());
    }
    return ToGrid(b);
}

Op Forward(int mode)
{
    // The mode is captured by value, because the function object outlives this call.
    return [mode](TMDIB& d, Progress& p) { d.SmoothForward(mode, p); };
}
Op Backward(int mode)
{
    return [mode](TMDIB& d, Progress& p) { d.SmoothBackward(mode, p); };
}
Op SelectiveForward(int direction, int threshold, int mode)
{
    return [=](TMDIB& d, Progress& p) { d.SelectiveSmoothForward(direction, threshold, mode, p); };
}
Op SelectiveBackward(int direction, int threshold, int mode)
{
    return [=](TMDIB& d, Progress& p) { d.SelectiveSmoothBackward(direction, threshold, mode, p); };
}

const Grid kThreeByThree = {{11, 20, 30}, {40, 51, 60}, {70, 80, 91}};
const Grid kFourByTwo = {{10, 21, 30, 41}, {50, 61, 70, 83}};
// With threshold 5 to the right, 10 and 14 differ by 4, squared 16, which is below 25: mode 0
// averages them to 12. 14 and 30 differ by 16, squared 256: mode 1 averages them to 22. The pair
// 30 and 31 is alike too, but its mean 30.5 truncates to 30, so that pixel looks untouched.
const Grid kSelective = {{10, 14, 30, 31}, {10, 12, 90, 33}};

struct SweepCase {
    const char* name;
    // Points at one of the grids above, which live as long as the program; the expected grid is
    // held by value.
    const Grid* in;
    Op op;
    Grid out;
};
// GoogleTest calls this to show the parameter in its messages; without it the struct would appear
// as a dump of its bytes.
void PrintTo(const SweepCase& c, std::ostream* os)
{
    *os << c.name;
}

class SmoothSweep : public ::testing::TestWithParam<SweepCase> {};

// Means truncate. Forward mode 0 turns 11 and its right neighbour 20 into 15, mode 1 turns 11 and
// the 40 below into 25, and mode 2 takes (11 + 20 + 40 + 51) / 4 = 30. Backward mode 2 starts from
// the bottom right: (91 + 80 + 60 + 51) / 4 = 70.
TEST_P(SmoothSweep, HandWorked)
{
    const SweepCase& c = GetParam();
    EXPECT_EQ(Smoothed(*c.in, c.op), c.out);
}

// Forward: the top row first, left to right; the bottom row and the last column stay.
// Backward: the bottom row first, right to left; the top row and columns 0 and 1 stay.
// A sweep in the wrong direction would read neighbours it had already changed.
INSTANTIATE_TEST_SUITE_P(
    Smooth, SmoothSweep,
    ::testing::Values(
        SweepCase{"forward_3x3_right", &kThreeByThree, Forward(0), {{15, 25, 30}, {45, 55, 60}, {70, 80, 91}}},
        SweepCase{"forward_3x3_below", &kThreeByThree, Forward(1), {{25, 35, 30}, {55, 65, 60}, {70, 80, 91}}},
        SweepCase{"forward_3x3_four", &kThreeByThree, Forward(2), {{30, 40, 30}, {60, 70, 60}, {70, 80, 91}}},
        SweepCase{"forward_4x2_right", &kFourByTwo, Forward(0), {{15, 25, 35, 41}, {50, 61, 70, 83}}},
        SweepCase{"forward_4x2_below", &kFourByTwo, Forward(1), {{30, 41, 50, 41}, {50, 61, 70, 83}}},
        SweepCase{"forward_4x2_four", &kFourByTwo, Forward(2), {{35, 45, 56, 41}, {50, 61, 70, 83}}},
        SweepCase{"backward_3x3_left", &kThreeByThree, Backward(0), {{11, 20, 30}, {40, 51, 55}, {70, 80, 85}}},
        SweepCase{"backward_3x3_above", &kThreeByThree, Backward(1), {{11, 20, 30}, {40, 51, 45}, {70, 80, 75}}},
        SweepCase{"backward_3x3_four", &kThreeByThree, Backward(2), {{11, 20, 30}, {40, 51, 40}, {70, 80, 70}}},
        SweepCase{"backward_4x2_left", &kFourByTwo, Backward(0), {{10, 21, 30, 41}, {50, 61, 65, 76}}},
        SweepCase{"backward_4x2_above", &kFourByTwo, Backward(1), {{10, 21, 30, 41}, {50, 61, 50, 62}}},
        SweepCase{"backward_4x2_four", &kFourByTwo, Backward(2), {{10, 21, 30, 41}, {50, 61, 45, 56}}},
        SweepCase{"forward_mode_3_nothing", &kThreeByThree, Forward(3), kThreeByThree},
        SweepCase{"backward_mode_minus_1_nothing", &kThreeByThree, Backward(-1), kThreeByThree},
        // Threshold 5: squared differences below 25 are "alike", above 25 "unlike".
        SweepCase{"selective_forward_right_flat",
                  &kSelective,
                  SelectiveForward(0, 5, 0),
                  {{12, 14, 30, 31}, {10, 12, 90, 33}}},
        SweepCase{"selective_forward_right_edges",
                  &kSelective,
                  SelectiveForward(0, 5, 1),
                  {{10, 22, 30, 31}, {10, 12, 90, 33}}},
        // Threshold 4: a squared difference of exactly 16 is neither below nor above.
        SweepCase{"selective_forward_right_flat_at_threshold",
                  &kSelective,
                  SelectiveForward(0, 4, 0),
                  {{10, 14, 30, 31}, {10, 12, 90, 33}}},
        SweepCase{"selective_forward_below_flat",
                  &kSelective,
                  SelectiveForward(1, 5, 0),
                  {{10, 13, 30, 31}, {10, 12, 90, 33}}},
        SweepCase{"selective_forward_below_edges",
                  &kSelective,
                  SelectiveForward(1, 5, 1),
                  {{10, 14, 60, 31}, {10, 12, 90, 33}}},
        SweepCase{"selective_backward_left_flat", &kSelective, SelectiveBackward(0, 5, 0), kSelective},
        SweepCase{"selective_backward_left_edges",
                  &kSelective,
                  SelectiveBackward(0, 5, 1),
                  {{10, 14, 30, 31}, {10, 12, 51, 61}}},
        SweepCase{"selective_backward_above_flat",
                  &kSelective,
                  SelectiveBackward(1, 5, 0),
                  {{10, 14, 30, 31}, {10, 12, 90, 32}}},
        SweepCase{"selective_backward_above_edges",
                  &kSelective,
                  SelectiveBackward(1, 5, 1),
                  {{10, 14, 30, 31}, {10, 12, 60, 33}}},
        SweepCase{"selective_direction_2_nothing", &kSelective, SelectiveForward(2, 5, 1), kSelective},
        SweepCase{"selective_mode_2_nothing", &kSelective, SelectiveBackward(0, 5, 2), kSelective}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(SmoothComponents, EachComponentOnItsOwn)
{
    ImageBlock b = MakeDib24(2, 2, [](int x, int y) {
        return y == 0 ? (x == 0 ? Rgb{10, 100, 201} : Rgb{21, 0, 255}) : Rgb{0, 0, 0};
    });
    {
        TMDIB d(b);
        d.SmoothForward(0);
    }
    // Red (10 + 21) / 2 = 15, green (100 + 0) / 2 = 50, blue (201 + 255) / 2 = 228.
    EXPECT_EQ(PixelAt(b, 0, 0), (Rgb{15, 50, 228}));
}

TEST(SmoothComponents, SelectiveTestsEveryComponent)
{
    // Red and green alike, blue far apart.
    auto make = [] {
        return MakeDib24(2, 2, [](int x, int y) {
            return y == 0 ? (x == 0 ? Rgb{10, 10, 10} : Rgb{12, 12, 100}) : Rgb{0, 0, 0};
        });
    };
    ImageBlock flat = make(), edges = make();
    {
        TMDIB f(flat), e(edges);
        f.SelectiveSmoothForward(0, 5, 0);
        e.SelectiveSmoothForward(0, 5, 1);
    }
    // Mode 0 needs all three components alike, so the blue difference of 90 keeps the pixel as it
    // was. For mode 1 one unlike component is enough, and then all three are averaged, red and
    // green included: (10 + 12) / 2 = 11 and (10 + 100) / 2 = 55.
    EXPECT_EQ(PixelAt(flat, 0, 0), (Rgb{10, 10, 10}));
    EXPECT_EQ(PixelAt(edges, 0, 0), (Rgb{11, 11, 55}));
}

std::vector<std::pair<const char*, Op>> AllSweeps()
{
    // The selective sweeps use mode 1 with threshold 3, so they act on large differences, such as
    // those between the neighbours in the grids of the next test.
    std::vector<std::pair<const char*, Op>> ops = {{"forward_0", Forward(0)},
                                                   {"forward_1", Forward(1)},
                                                   {"forward_2", Forward(2)},
                                                   {"backward_0", Backward(0)},
                                                   {"backward_1", Backward(1)},
                                                   {"backward_2", Backward(2)},
                                                   {"selective_forward_0", SelectiveForward(0, 3, 1)},
                                                   {"selective_forward_1", SelectiveForward(1, 3, 1)},
                                                   {"selective_backward_0", SelectiveBackward(0, 3, 1)},
                                                   {"selective_backward_1", SelectiveBackward(1, 3, 1)}};
    return ops;
}

TEST(SmoothShapes, OnePixelWideOrOneRowUnchanged)
{
    // Neighbouring levels lie far apart, so any pixel a sweep did visit would change. None is
    // visited: a single column is the last column for the forward sweeps and column 0 for the
    // backward ones, and a single row is both the top and the bottom row.
    const Grid column = {{10}, {200}, {30}, {255}};
    const Grid row = {{10, 200, 30, 255}};
    for (const auto& [name, op] : AllSweeps()) {
        EXPECT_EQ(Smoothed(column, op), column) << name;
        EXPECT_EQ(Smoothed(row, op), row) << name;
    }
}

TEST(SmoothShapes, OneStepPerVisitedRow)
{
    for (const auto& [name, op] : AllSweeps()) {
        ImageBlock b = MakeDib24(5, 6, Rgb{1, 2, 3});
        CountingProgress progress;
        {
            TMDIB d(b);
            op(d, progress);
        }
        // Six rows less the one a sweep leaves alone, the bottom row going forward and the top row
        // going backward. The picture is one flat colour, so a row counts even when no pixel in it
        // changes.
        EXPECT_EQ(progress.steps, 5) << name;
    }
}

TEST(SmoothShapes, PalettePicturesUntouched)
{
    ImageBlock grey = MakeDib8Gray(6, 3, [](int x, int y) { return x * 40 + y; });
    const ImageBlock before = CopyBlock(grey);
    // The same picture goes through all the sweeps without being rebuilt, so a change made by one
    // would also be reported for those after it.
    for (const auto& [name, op] : AllSweeps()) {
        {
            TMDIB d(grey);
            op(d, NoProgress());
        }
        EXPECT_TRUE(SameBytes(grey, before)) << name;
    }
}

} // namespace
