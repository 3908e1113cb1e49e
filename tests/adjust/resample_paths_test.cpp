#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "adjust/resize.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "base/parallel.h"
#include "base/simd.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

constexpr SimdLevel kLevels[] = {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2};

// The interpolation pixel by pixel, straight from its rule: position j x (w x 1000 / dw) in
// thousandths, across when there is a pixel to the right, down when there is a row below.
Rgb BilinearAt(const ImageBlock& src, int dw, int dh, int j, int i)
{
    const int w = src.Width(), h = src.Height();
    const std::int64_t x = std::int64_t{j} * (std::int64_t{w} * 1000 / dw);
    const std::int64_t y = std::int64_t{i} * (std::int64_t{h} * 1000 / dh);
    const int u = static_cast<int>(x / 1000), fx = static_cast<int>(x % 1000);
    const int v = static_cast<int>(y / 1000), fy = static_cast<int>(y % 1000);
    const auto channel = [&](int px, int py, int k) {
        const Rgb c = PixelAt(src, px, py);
        return k == 0 ? c.r : k == 1 ? c.g : c.b;
    };
    int out[3];
    for (int k = 0; k < 3; ++k) {
        const int c = channel(u, v, k);
        int r = c;
        if (fx != 0 && u + 1 < w) {
            const int top = c + fx * (channel(u + 1, v, k) - c) / 1000;
            r = top;
            if (fy != 0 && v + 1 < h) {
                const int d = channel(u, v + 1, k);
                const int bottom = d + fx * (channel(u + 1, v + 1, k) - d) / 1000;
                r = top + fy * (bottom - top) / 1000;
            }
        } else if (fy != 0 && v + 1 < h) {
            r = c + fy * (channel(u, v + 1, k) - c) / 1000;
        }
        out[k] = r;
    }
    return {out[0], out[1], out[2]};
}

struct SizeCase {
    int w, h, dw, dh;
};

// Odd sizes, one-pixel results, lines whose bytes end exactly on a four-byte boundary (no padding
// after the last pixel), and more columns than one fetch chunk.
const SizeCase kSizes[] = {{4, 4, 9, 7},    {5, 3, 13, 11},   {8, 2, 1, 5},     {7, 9, 1, 1},
                           {1, 1, 6, 3},    {1, 5, 3, 17},    {12, 1, 40, 1},   {640, 3, 1283, 4},
                           {331, 7, 97, 5}, {16, 16, 16, 16}, {301, 2, 600, 9}, {3, 700, 5, 1401}};

} // namespace

TEST(ResampleBilinearPaths, EveryVectorLevelMatchesThePixelRule)
{
    for (const SizeCase& c : kSizes) {
        const ImageBlock src = MakeRaw(c.w, c.h, 24, NoiseValue);
        for (SimdLevel level : kLevels) {
            const SimdLimitScope limit(level);
            for (int threads : {1, 4}) {
                SetThreadLimit(threads);
                ImageBlock dst = CreateBlankDib(c.dw, c.dh, 3);
                ASSERT_TRUE(ResampleBilinear(dst, src));
                for (int i = 0; i < c.dh; ++i)
                    for (int j = 0; j < c.dw; ++j)
                        ASSERT_EQ(PixelAt(dst, j, i), BilinearAt(src, c.dw, c.dh, j, i))
                            << c.w << "x" << c.h << " to " << c.dw << "x" << c.dh << " at " << j << "," << i << ", "
                            << SimdLevelName(level);
            }
        }
    }
    SetThreadLimit(0);
}

// Every pair of neighbours (difference -255..255) under every weight 0..999, across a line and down
// a column: the vector division by 1000 must truncate as the plain one does. Two source pixels
// stretched to 2000 give the weights 0, 1, ... 999 along the first half.
TEST(ResampleBilinearPaths, EveryDifferenceAndWeightAgreesWithThePlainLoop)
{
    for (bool across : {true, false}) {
        ImageBlock src = across ? CreateBlankDib(2, 511, 3) : CreateBlankDib(511, 2, 3);
        for (int d = -255; d <= 255; ++d) {
            const int a = d < 0 ? -d : 0, n = d + 255;
            SetPixel24(src, across ? 0 : n, across ? n : 0, Rgb{a, 255 - a, a / 2});
            SetPixel24(src, across ? 1 : n, across ? n : 1, Rgb{a + d, 255 - a - d, (a + d) / 2});
        }
        const int dw = across ? 2000 : 511, dh = across ? 511 : 2000;
        ImageBlock plain = CreateBlankDib(dw, dh, 3);
        {
            const SimdLimitScope limit(SimdLevel::Scalar);
            ASSERT_TRUE(ResampleBilinear(plain, src));
        }
        // 255 + 999 x (0 - 255) / 1000, 0 + 999 x 255 / 1000, 127 + 999 x (0 - 127) / 1000
        EXPECT_EQ(PixelAt(plain, across ? 999 : 0, across ? 0 : 999), (Rgb{1, 254, 1}));
        for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
            const SimdLimitScope limit(level);
            ImageBlock vector = CreateBlankDib(dw, dh, 3);
            ASSERT_TRUE(ResampleBilinear(vector, src));
            EXPECT_TRUE(SameBytes(vector, plain)) << SimdLevelName(level) << (across ? " across" : " down");
        }
    }
}

// Quarter turns of full-byte pixels are done in tiles (3-byte pixels eight by eight in vector
// registers): sizes around the tile and block edges, every pixel against the source pixel it comes
// from, on every vector level.
TEST(RotationTiles, QuarterTurnsAcrossTileEdges)
{
    for (SimdLevel level : kLevels) {
        for (int bits : {8, 16, 24, 32})
            for (auto [w, h] : {std::pair{33, 257}, std::pair{257, 31}, std::pair{65, 300}, std::pair{1, 70},
                                std::pair{70, 1}, std::pair{4, 513}, std::pair{135, 9}, std::pair{9, 135}})
                for (int threads : {1, 3}) {
                    const SimdLimitScope limit(level);
                    SetThreadLimit(threads);
                    const ImageBlock src = MakeRaw(w, h, bits, NoiseValue);
                    for (int mode : {1, 2}) {
                        const ImageBlock out = ImgKitRotation(ImgKitCopy(src, "", ""), "", "", mode);
                        ASSERT_EQ(out.Width(), h);
                        ASSERT_EQ(out.Height(), w);
                        for (int y = 0; y < w; ++y)
                            for (int x = 0; x < h; ++x) {
                                const int sx = mode == 1 ? w - 1 - y : y, sy = mode == 1 ? x : h - 1 - x;
                                ASSERT_EQ(std::memcmp(out.PictureRow(y) + x * (bits / 8),
                                                      src.PictureRow(sy) + sx * (bits / 8), bits / 8),
                                          0)
                                    << bits << " bits " << w << "x" << h << " mode " << mode << " at " << x << "," << y
                                    << ", " << SimdLevelName(level);
                            }
                    }
                }
    }
    SetThreadLimit(0);
}

// Area averaging on every vector level against the plain loops: enlargements (destination columns
// with nothing under them keep what they had), one-pixel results, reductions with more than four
// taps a column, and one whose sums need more than 32 bits on the narrow path.
TEST(ResampleAreaAveragePaths, EveryVectorLevelMatchesThePlainLoops)
{
    const SizeCase sizes[] = {{6, 4, 3, 2},     {7, 5, 3, 2},      {5, 3, 13, 11},  {3, 7, 1, 1},
                              {1, 1, 4, 4},     {40, 9, 1, 3},     {31, 31, 1, 1},  {64, 48, 5, 7},
                              {601, 9, 300, 4}, {13, 600, 7, 301}, {2, 2, 1000, 3}, {300, 2, 37, 2}};
    for (const SizeCase& c : sizes) {
        const ImageBlock src = MakeRaw(c.w, c.h, 24, NoiseValue);
        ImageBlock plain = MakeRaw(c.dw, c.dh, 24, NoiseValue);
        {
            const SimdLimitScope limit(SimdLevel::Scalar);
            SetThreadLimit(1);
            ASSERT_TRUE(ResampleAreaAverage(plain, src));
        }
        for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2})
            for (int threads : {1, 4}) {
                const SimdLimitScope limit(level);
                SetThreadLimit(threads);
                ImageBlock vector = MakeRaw(c.dw, c.dh, 24, NoiseValue);
                ASSERT_TRUE(ResampleAreaAverage(vector, src));
                EXPECT_TRUE(SameBytes(vector, plain)) << c.w << "x" << c.h << " to " << c.dw << "x" << c.dh << ", "
                                                      << SimdLevelName(level) << ", " << threads << " threads";
            }
    }
    SetThreadLimit(0);
}
