// One-bit error diffusion on pictures wide and tall enough to be shared among threads, against a
// plain Floyd-Steinberg walk: errors in sixteenths, rounded (e + 8) >> 4, 7/16 to the right and
// 3, 5 and 1/16 to the row below.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "imagekit/imgkit.h"
#include "tests/core/core_support.h"
#include "tests/support/dib_builders.h"

namespace {

std::vector<int> PlainDiffusion(int w, int h, int (*grey)(int, int))
{
    std::vector<int> white(static_cast<std::size_t>(w) * h);
    std::vector<int> current(static_cast<std::size_t>(w) + 2), next(current.size());
    for (int y = 0; y < h; ++y) {
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(x);
            const int wanted = std::clamp(grey(x, y) + ((current[i + 1] + 8) >> 4), 0, 255);
            const int bit = wanted >= 128;
            white[static_cast<std::size_t>(y) * w + i] = bit;
            const int e = wanted - (bit ? 255 : 0);
            current[i + 2] += 7 * e;
            next[i] += 3 * e;
            next[i + 1] += 5 * e;
            next[i + 2] += e;
        }
        std::swap(current, next);
    }
    return white;
}

int Grey(int x, int y)
{
    return (x * 3 + y * 5 + static_cast<int>(NoiseValue(x, y) % 40)) % 256;
}

TEST(Diffusion, OneBitFollowsThePlainWalkOnAnyThreadCount)
{
    constexpr int w = 4200, h = 70; // several column chunks and more rows than are ever in flight
    const std::vector<int> expected = PlainDiffusion(w, h, Grey);
    const ImageBlock src = MakeDib24(w, h, [](int x, int y) { return Gray(Grey(x, y)); });
    for (int threads : {1, 8}) {
        ThreadLimitScope limit(threads);
        ImageBlock out = ImgKitConvertColor(CopyBlock(src), 1, 0, 1, "", "");
        ASSERT_EQ(out.BitCount(), 1);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (IndexAt(out, x, y) != expected[static_cast<std::size_t>(y) * w + x] && ++wrong <= 3)
                    ADD_FAILURE() << threads << " threads: " << x << ", " << y;
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
