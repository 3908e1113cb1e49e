// The vector forms of the 3 x 3 median and of sharpening against their plain loops and against
// values worked out by hand: odd widths (vector tails), pictures one or two pixels across, several
// passes per row, the borders, the edge-keeping threshold, and the operations' work block, which
// starts as a copy of the borders only.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "adjust/median.h"
#include "adjust/sharpen.h"
#include "app/operation_list.h"
#include "core/TMDIB.h"
#include "core/operation.h"
#include "base/simd.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

using Kernel = std::function<bool(TMDIB& dst, const TMDIB& src)>;

std::vector<SimdLevel> Levels()
{
    std::vector<SimdLevel> levels;
    for (int l = 0; l <= static_cast<int>(MachineSimdLevel()); ++l) levels.push_back(static_cast<SimdLevel>(l));
    return levels;
}

// dst starts as a copy of src, or (sentinel) as a copy whose pixel bytes are all 0x5A.
ImageBlock Filtered(ImageBlock& src, SimdLevel level, const Kernel& kernel, bool sentinel = false)
{
    ImageBlock dst = ImgKitCopy(src, "", "");
    if (sentinel)
        for (int y = 0; y < dst.Height(); ++y) std::fill_n(dst.PictureRow(y), dst.Width() * 3, std::uint8_t{0x5A});
    SimdLimitScope limit(level);
    TMDIB d(dst), s(src);
    EXPECT_TRUE(kernel(d, s));
    return dst;
}

// amplitude 255: every byte at random; smaller: a ramp with a little noise, so thresholds split.
ImageBlock Noisy(int w, int h, int amplitude)
{
    return MakeDib24(w, h, [=](int x, int y) {
        const std::uint32_t v = NoiseValue(x, y);
        const int ramp = amplitude == 255 ? 0 : (x * 7 + y * 3) % (256 - amplitude);
        return Rgb{ramp + static_cast<int>(v & 255) % (amplitude + 1),
                   ramp + static_cast<int>((v >> 8) & 255) % (amplitude + 1),
                   ramp + static_cast<int>((v >> 16) & 255) % (amplitude + 1)};
    });
}

// Every vector level gives the plain loop's bytes, the borders stay as in src, and the inner
// pixels do not depend on what dst held before.
void ExpectSameOnEveryLevel(ImageBlock& src, const Kernel& kernel, const std::string& what)
{
    const ImageBlock reference = Filtered(src, SimdLevel::Scalar, kernel);
    const int w = src.Width(), h = src.Height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (y == 0 || y == h - 1 || x == 0 || x == w - 1) {
                ASSERT_EQ(PixelAt(reference, x, y), PixelAt(src, x, y)) << what << " border " << x << "," << y;
            }
        }
    }
    for (SimdLevel level : Levels()) {
        const std::string where = what + " on " + SimdLevelName(level);
        EXPECT_TRUE(SameBytes(Filtered(src, level, kernel), reference)) << where;
        const ImageBlock fresh = Filtered(src, level, kernel, true);
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x)
                ASSERT_EQ(PixelAt(fresh, x, y), PixelAt(reference, x, y)) << where << " inner " << x << "," << y;
    }
}

// Widths from one pixel to several passes of the row loop; odd ones leave vector tails.
constexpr int kWidths[] = {1, 2, 3, 4, 5, 7, 11, 12, 17, 33, 67, 1027, 2053};

} // namespace

TEST(MedianKernel, EveryLevelMatchesThePlainLoop)
{
    struct Setting {
        int mode, threshold;
    };
    const Setting settings[] = {{0, 0},   {0, 72},  {1, 0},   {1, 16},   {1, 40},  {1, 72},
                                {1, 128}, {1, 254}, {1, 255}, {1, 1000}, {1, -40}, {2, 16}};
    for (int w : kWidths)
        for (int h : {1, 2, 3, 4, 7})
            for (int amplitude : {255, 60}) {
                if (w > 100 && h > 4) continue;
                ImageBlock src = Noisy(w, h, amplitude);
                for (const Setting& s : settings)
                    ExpectSameOnEveryLevel(
                        src, [s](TMDIB& d, const TMDIB& x) { return MedianFilter(d, x, s.mode, s.threshold); },
                        std::to_string(w) + "x" + std::to_string(h) + " amplitude " + std::to_string(amplitude) +
                            " mode " + std::to_string(s.mode) + " threshold " + std::to_string(s.threshold));
            }
}

TEST(MedianKernel, EveryPatternOfTwoValues)
{
    // Pattern k (bit b for the b-th pixel of a 3 x 3 block, rows from the top) in columns 3k..3k+2:
    // the centre takes the high value when five or more of the nine are high. Min/max networks
    // that pick right for every pattern of two values pick right for any values.
    ImageBlock src = MakeDib24(3 * 512, 3, [](int x, int y) {
        const int k = x / 3;
        const bool high = ((k >> (y * 3 + x % 3)) & 1) != 0;
        return high ? Rgb{255, 7, 130} : Rgb{0, 200, 129};
    });
    for (SimdLevel level : Levels()) {
        const ImageBlock out = Filtered(src, level, [](TMDIB& d, const TMDIB& s) { return MedianFilter(d, s, 0, 0); });
        for (int k = 0; k < 512; ++k) {
            const bool high = std::popcount(static_cast<unsigned>(k)) >= 5;
            EXPECT_EQ(PixelAt(out, 3 * k + 1, 1), high ? (Rgb{255, 7, 130}) : (Rgb{0, 200, 129}))
                << "pattern " << k << " on " << SimdLevelName(level);
        }
    }
}

TEST(MedianKernel, ThresholdKeepsThePixelWhenOneComponentDiffersByMore)
{
    // Pixel (21, 1) of a 40 x 3 picture: red 120 among 100s with 160 at the top left (40 away),
    // green 30 among 0s, blue 10 everywhere. The median is (100, 0, 10).
    ImageBlock src = MakeDib24(40, 3, [](int x, int y) {
        if (x == 21 && y == 1) return Rgb{120, 30, 10};
        if (x == 20 && y == 0) return Rgb{160, 0, 10};
        return Rgb{100, 0, 10};
    });
    struct Case {
        int mode, threshold;
        Rgb expected;
    };
    const Case cases[] = {{0, 0, {100, 0, 10}},    {1, 40, {100, 0, 10}},  {1, 39, {120, 30, 10}},
                          {1, -39, {120, 30, 10}}, {1, 30, {120, 30, 10}}, {1, 29, {120, 30, 10}}};
    for (SimdLevel level : Levels())
        for (const Case& c : cases) {
            const ImageBlock out =
                Filtered(src, level, [c](TMDIB& d, const TMDIB& s) { return MedianFilter(d, s, c.mode, c.threshold); });
            EXPECT_EQ(PixelAt(out, 21, 1), c.expected)
                << "mode " << c.mode << " threshold " << c.threshold << " on " << SimdLevelName(level);
        }
}

TEST(SharpenKernel, EveryLevelMatchesThePlainLoop)
{
    const int strengths[] = {10, 33, 50, 77, 90, 1, 99, 100, 101, 255, 6999, 7000, 7001, 40000, 0, -20};
    for (int w : kWidths)
        for (int h : {1, 2, 3, 5}) {
            if (w > 100 && h > 3) continue;
            ImageBlock src = Noisy(w, h, w % 2 == 0 ? 255 : 40);
            for (int type = 0; type < 3; ++type)
                for (int strength : strengths)
                    ExpectSameOnEveryLevel(
                        src, [=](TMDIB& d, const TMDIB& s) { return Sharpen(d, s, type, strength); },
                        std::to_string(w) + "x" + std::to_string(h) + " type " + std::to_string(type) + " strength " +
                            std::to_string(strength));
        }
}

TEST(SharpenKernel, HandWorkedSpikesInsideAWideRow)
{
    // A spike at (20, 1) of a 45 x 3 grey picture, far from the row's ends.
    struct Case {
        int type, strength, around, centre, expected;
    };
    const Case cases[] = {
        {0, 50, 50, 100, 200},                     // 100 - 50 x (-200) / 100
        {1, 10, 50, 100, 140},                     // 100 - 10 x (-400) / 100
        {0, 33, 50, 51, 52},                       // 51 - trunc(-1.32)
        {0, 33, 50, 49, 48},                       // 49 - trunc(1.32)
        {1, 90, 50, 200, 255},                     // clamped
        {0, 90, 200, 10, 0},                       // clamped
        {1, 90, 0, 255, 255},                      // 255 - 90 x (-2040) / 100, far past the 16-bit product
        {1, 90, 255, 0, 0},    {1, 13, 255, 0, 0}, // 0 - 13 x 2040 / 100 = -265
        {1, 12, 255, 0, 0},                        // -244
        {1, 1, 255, 0, 0},                         // -20
        {1, 1, 0, 255, 255},                       // 255 + 20
        {1, 1, 0, 100, 108},                       // 100 - (-800) / 100
    };
    for (SimdLevel level : Levels())
        for (const Case& c : cases) {
            ImageBlock src =
                MakeDib24(45, 3, [c](int x, int y) { return Gray(x == 20 && y == 1 ? c.centre : c.around); });
            const ImageBlock out =
                Filtered(src, level, [c](TMDIB& d, const TMDIB& s) { return Sharpen(d, s, c.type, c.strength); });
            EXPECT_EQ(PixelAt(out, 20, 1), Gray(c.expected))
                << "type " << c.type << " strength " << c.strength << " on " << SimdLevelName(level);
        }
}

TEST(SharpenKernel, OperationsKeepTheBordersAndTheRowPadding)
{
    // 7 and 601 pixels across leave row padding; it is set to 0xAB, which a save writes out.
    for (int w : {7, 601})
        for (const char* text : {"sharpen", "sharpen:type=2,strength=90", "median", "median:mode=1,threshold=40"}) {
            ImageBlock src = Noisy(w, 5, 255);
            ASSERT_GT(src.Stride(), w * 3);
            for (int r = 0; r < src.Height(); ++r)
                std::fill(src.MemoryRow(r) + w * 3, src.MemoryRow(r) + src.Stride(), std::uint8_t{0xAB});
            ImageBlock expected = ImgKitCopy(src, "", "");
            {
                TMDIB d(expected), s(src);
                const std::string name = text;
                if (name.starts_with("sharpen")) Sharpen(d, s, name == "sharpen" ? 0 : 2, name == "sharpen" ? 50 : 90);
                else MedianFilter(d, s, name == "median" ? 0 : 1, name == "median" ? 72 : 40);
            }
            ParsedOperation op;
            std::string error;
            ASSERT_TRUE(ParseOperation(text, AllOperations(), op, error)) << error;
            ImageBlock picture = ImgKitCopy(src, "", "");
            ASSERT_TRUE(RunOperation(op, picture)) << text;
            EXPECT_TRUE(SameBytes(picture, expected)) << text << " " << w;
        }
}
