// The kernels written once with Highway, on every target this machine runs, against the plain
// loop: the sharpening rows, the bilinear interpolation and the byte tables. Widths leave every
// tail of every vector size (and odd row paddings), values include whole 0 and 255 regions, and
// the fallback target (SCALAR or EMU128) stands for the CPUs where the SSE2 forms run instead.

#include <gtest/gtest.h>

#include <hwy/highway.h>
#include <hwy/targets.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "adjust/resize.h"
#include "adjust/sharpen.h"
#include "base/lut_rows.h"
#include "base/simd.h"
#include "core/dib_create.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

const int kWidths[] = {1, 2, 3, 7, 15, 16, 17, 31, 33, 64, 65, 1001};

// Every target Highway compiled that the CPU runs, each made the only one while the scope lives.
class TargetScope {
public:
    explicit TargetScope(std::int64_t target) { SetKernelTargetsForTest(target); }
    ~TargetScope() { SetKernelTargetsForTest(0); }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;
};

std::vector<std::int64_t> Targets()
{
    std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
    return targets;
}

// Noise, with a band of 0 and one of 255 (the clamps and the widest differences), and a
// checkerboard of both extremes in the last rows.
Rgb Value(int x, int y, int width)
{
    if (y >= 6) return (x + y) % 2 ? Gray(255) : Gray(0);
    if (x < width / 4) return Gray(0);
    if (x >= 3 * width / 4) return Gray(255);
    const std::uint32_t n = NoiseValue(x, y);
    return {static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF), static_cast<int>((n >> 16) & 0xFF)};
}

ImageBlock Picture(int width, int height)
{
    return MakeDib24(width, height, [width](int x, int y) { return Value(x, y, width); });
}

ImageBlock Sharpened(ImageBlock& src, int type, int strength)
{
    ImageBlock dst = ImgKitCopy(src, "", "");
    TMDIB d(dst), s(src);
    EXPECT_TRUE(Sharpen(d, s, type, strength));
    return dst;
}

TEST(VectorTargets, MachineRunsAVectorTarget)
{
    ASSERT_FALSE(Targets().empty());
    std::string names;
    for (const std::int64_t t : Targets()) names += std::string(" ") + hwy::TargetName(t);
    RecordProperty("targets", names);
#if defined(__x86_64__)
    EXPECT_EQ(HighwayKernelPath(), __builtin_cpu_supports("ssse3") ? KernelPath::Highway : KernelPath::Sse2) << names;
#endif
}

TEST(VectorTargets, SharpenMatchesThePlainLoop)
{
    for (const int width : kWidths) {
        ImageBlock src = Picture(width, 9);
        for (const int type : {0, 1, 2}) {
            for (const int strength : {1, 10, 50, 90, 7000}) {
                ImageBlock plain;
                {
                    const SimdLimitScope limit(SimdLevel::Scalar);
                    plain = Sharpened(src, type, strength);
                }
                for (const std::int64_t target : Targets()) {
                    const TargetScope scope(target);
                    ASSERT_TRUE(SameBytes(Sharpened(src, type, strength), plain))
                        << hwy::TargetName(target) << " width " << width << " type " << type << " strength "
                        << strength;
                }
            }
        }
    }
}

TEST(VectorTargets, BilinearMatchesThePlainLoop)
{
    struct Size {
        int width, height;
    };
    for (const int width : kWidths) {
        const ImageBlock src = Picture(width, 8);
        // Enlargements (the interpolating paths), a reduction and odd factors.
        for (const Size out :
             {Size{2 * width, 16}, Size{2 * width + 1, 11}, Size{(width + 1) / 2, 5}, Size{3 * width + 7, 23}}) {
            ImageBlock plain = CreateBlankDib(out.width, out.height, 3);
            {
                const SimdLimitScope limit(SimdLevel::Scalar);
                ASSERT_TRUE(ResampleBilinear(plain, src));
            }
            for (const std::int64_t target : Targets()) {
                const TargetScope scope(target);
                ImageBlock vector = CreateBlankDib(out.width, out.height, 3);
                ASSERT_TRUE(ResampleBilinear(vector, src));
                ASSERT_TRUE(SameBytes(vector, plain))
                    << hwy::TargetName(target) << " " << width << " to " << out.width << " x " << out.height;
            }
        }
    }
}

ByteTable Random(std::uint32_t seed)
{
    std::mt19937 random(seed);
    ByteTable t;
    for (auto& v : t) v = static_cast<std::uint8_t>(random());
    return t;
}

TEST(VectorTargets, TablesMatchThePlainLoop)
{
    const ByteTable a = Random(1), b = Random(2), c = Random(3);
    ByteTable extremes; // only 0 and 255 out, switching at every slice boundary
    for (int v = 0; v < 256; ++v)
        extremes[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v / 16 % 2 ? 255 : 0);
    const RowTables distinct(a, b, c), alike(a, a, a), steps(extremes, a, extremes);
    std::vector<std::size_t> counts(std::begin(kWidths), std::end(kWidths));
    counts.push_back(1031);
    for (const std::size_t pixels : counts) {
        for (const std::size_t start : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
            std::vector<std::uint8_t> in(start + 4 * pixels);
            for (std::size_t i = 0; i < in.size(); ++i)
                in[i] = static_cast<std::uint8_t>(i % 97 == 0 ? 255 : i % 89 == 0 ? 0 : i * 7 + i / 3);
            const auto run = [&](std::vector<std::uint8_t> row, int kind, const RowTables& tables) {
                if (kind == 0) TableBytes(row.data() + start, 4 * pixels, a);
                else if (kind == 3) tables.Apply24(row.data() + start, pixels);
                else tables.Apply32(row.data() + start, pixels);
                return row;
            };
            for (const int kind : {0, 3, 4}) {
                for (const RowTables* tables : {&distinct, &alike, &steps}) {
                    std::vector<std::uint8_t> plain;
                    {
                        const SimdLimitScope limit(SimdLevel::Scalar);
                        plain = run(in, kind, *tables);
                    }
                    for (const std::int64_t target : Targets()) {
                        const TargetScope scope(target);
                        ASSERT_EQ(run(in, kind, *tables), plain) << hwy::TargetName(target) << " kind " << kind
                                                                 << " pixels " << pixels << " start " << start;
                    }
                }
            }
        }
    }
}

} // namespace
