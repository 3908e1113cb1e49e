// The in-plane soften on pictures large enough to be shared among threads: it reads what it has
// already written, so its rows follow each other, and the result is the same on any thread count.

#include <gtest/gtest.h>

#include <string>

#include "adjust/soften.h"
#include "tests/core/core_support.h"
#include "tests/support/dib_builders.h"

namespace {

struct SoftenCase {
    const char* name;
    int area, radius, shape, threshold;
};

class SoftenRows : public ::testing::TestWithParam<SoftenCase> {};

TEST_P(SoftenRows, SameOnOneThreadAndOnMany)
{
    const SoftenCase& s = GetParam();
    // Smooth areas and edges: some windows hold an edge, some do not.
    const ImageBlock src = MakeDib24(600, 200, [](int x, int y) {
        const std::uint32_t n = NoiseValue(x / 8, y / 8);
        return Rgb{static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF), (x + y) % 256};
    });
    ImageBlock reference;
    for (int threads : {1, 2, 8}) {
        ThreadLimitScope limit(threads);
        ImageBlock dst = CopyBlock(src);
        CountingProgress progress;
        ASSERT_TRUE(InPlaneSmooth(dst, src, s.area, s.radius, s.shape, s.threshold, progress));
        EXPECT_EQ(progress.steps, 200);
        if (threads == 1) {
            EXPECT_FALSE(SameBytes(dst, src));
            reference = std::move(dst);
        } else {
            EXPECT_TRUE(SameBytes(dst, reference)) << threads << " threads";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Soften, SoftenRows,
                         ::testing::Values(SoftenCase{"square_everywhere", 0, 1, 0, 64},
                                           SoftenCase{"square_away_from_edges_radius4", 1, 4, 0, 40},
                                           SoftenCase{"square_on_edges", 2, 2, 0, 40},
                                           SoftenCase{"column_everywhere", 0, 3, 1, 64},
                                           SoftenCase{"column_on_edges", 2, 1, 1, 30},
                                           SoftenCase{"row_everywhere", 0, 2, 2, 64}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
