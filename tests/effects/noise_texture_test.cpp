/*
 * Checks the Texture patterns and AddNoise on flat grey pictures, where a byte's change is simply
 * its value less the grey. Fixed patterns are compared pixel by pixel with kPatterns through
 * TableSign, while the random effects are checked by the set or share of changes they produce. The
 * random effects take a seed: the same seed must repeat the bytes and another must alter them. The
 * last test requires equal results on any thread count.
 */
#include <set>

#include <gtest/gtest.h>

#include "effects/noise_texture.h"
#include "tests/effects/effects_support.h"

namespace {

// The pattern tables as drawn, highest residue of the stored row first; "+", "-" or ".".
const std::vector<std::vector<std::string>> kPatterns = {
    {".-.+", "-.+.", ".+.-", "+.-."},                             // diagonal stripes, r mod 4 = 3 .. 0
    {"+.-.", "+.-.", "+.-.", "+.-."},                             // vertical stripes
    {"....", "----", "....", "++++"},                             // horizontal stripes
    {"+++.", "+..-", "+..-", ".---"},                             // small silk
    {"++++.", "+...-", "+...-", "+...-", ".----"},                // large silk
    {".-..+.", "-..+..", "..+..-", ".+.--.", "+..-.+", "..-.++"}, // cloth diagonal, r mod 6 = 5 .. 0
};

int TableSign(int pattern, int x, int r)
{
    const auto& t = kPatterns[static_cast<std::size_t>(pattern)];
    const int period = static_cast<int>(t.size());
    // The tables list the highest residue first, hence the index counted back from period - 1. One
    // period serves both directions, so a new table must be square.
    const char c = t[static_cast<std::size_t>(period - 1 - r % period)][static_cast<std::size_t>(x % period)];
    return c == '+' ? 1 : c == '-' ? -1 : 0;
}

} // namespace

class TexturePattern : public ::testing::TestWithParam<int> {};
TEST_P(TexturePattern, FollowsItsTableByStoredRow)
{
    // Strength 2 moves a marked byte by 10, that is 5 for each unit of strength.
    const int pattern = GetParam();
    // 31 x 23: neither side a multiple of any period, so the phase from the bottom row shows.
    const ImageBlock out = Applied(MakeDib24(31, 23, Gray(100)), [&](TMDIB& d) { Texture(d, pattern, 2, 1); });
    for (int r = 0; r < 23; ++r)
        for (int x = 0; x < 31; ++x)
            ASSERT_EQ(AtRow(out, x, r), Gray(100 + 10 * TableSign(pattern, x, r))) << "x " << x << " r " << r;
}
// Pattern 5 is left out because it skips bytes at random and so cannot match its table exactly;
// the cloth test below covers it.
INSTANTIATE_TEST_SUITE_P(Texture, TexturePattern, ::testing::Values(0, 1, 2, 3, 4));

TEST(Texture, ClothSkipsAboutOneByteInTwentyAndRepeatsForASeed)
{
    const ImageBlock src = MakeDib24(120, 90, Gray(100));
    // The outer lambda fixes the seed and returns the operation, so runs differ in nothing but the
    // seed.
    const auto cloth = [](std::uint64_t seed) { return [seed](TMDIB& d) { Texture(d, 5, 6, seed); }; };
    const ImageBlock out = Applied(src, cloth(42));
    int marked = 0, skipped = 0;
    for (int r = 0; r < 90; ++r)
        for (int x = 0; x < 120; ++x) {
            const int sign = TableSign(5, x, r);
            const Rgb c = AtRow(out, x, r);
            // Bytes are judged singly, since a skip may hit one channel of a pixel and leave the
            // others marked.
            for (int v : {c.r, c.g, c.b}) {
                if (sign == 0) {
                    // Unmarked bytes must stay exact and are kept out of both counts, or they
                    // would swamp the share of skips.
                    ASSERT_EQ(v, 100);
                } else {
                    ASSERT_TRUE(v == 100 || v == 100 + 30 * sign);
                    (v == 100 ? skipped : marked) += 1;
                }
            }
        }
    // 1/20 of the marked bytes expected to stay: 5 % of about 14400.
    EXPECT_GT(skipped, marked / 40);
    // One skip in twenty means about 1 skipped to 19 marked; the limits of 1 to 40 and 1 to 10
    // leave room for chance.
    EXPECT_LT(skipped, marked / 10);
    EXPECT_TRUE(SameBytes(out, Applied(src, cloth(42))));
    EXPECT_FALSE(SameBytes(out, Applied(src, cloth(43))));
}

TEST(Texture, ClampsBothWays)
{
    // In the vertical stripes column 0 is "+" and column 2 is "-", so strength 6 would give 250 +
    // 30 = 280 and 5 - 30 = -25 without the clamp.
    const ImageBlock bright = Applied(MakeDib24(8, 8, Gray(250)), [](TMDIB& d) { Texture(d, 1, 6, 0); });
    const ImageBlock dark = Applied(MakeDib24(8, 8, Gray(5)), [](TMDIB& d) { Texture(d, 1, 6, 0); });
    EXPECT_EQ(AtRow(bright, 0, 0), Gray(255));
    EXPECT_EQ(AtRow(dark, 2, 0), Gray(0));
}

TEST(Texture, TheTopRowsPhaseDependsOnTheHeight)
{
    // Horizontal stripes: the top row of a 4-row picture is r = 3 (no change), of a 5-row one r = 4 (+).
    EXPECT_EQ(PixelAt(Applied(MakeDib24(4, 4, Gray(100)), [](TMDIB& d) { Texture(d, 2, 2, 0); }), 0, 0), Gray(100));
    // PixelAt counts rows from the top and AtRow from the bottom, so the top row is r = height -
    // 1; here 4 % 4 = 0 starts the pattern again.
    EXPECT_EQ(PixelAt(Applied(MakeDib24(4, 5, Gray(100)), [](TMDIB& d) { Texture(d, 2, 2, 0); }), 0, 0), Gray(110));
}

struct NoiseCase {
    const char* name;
    int kind, strength;
    std::set<int> changes; // every change a byte may get
    bool perPixel;         // the three bytes of a pixel change alike
};
class NoiseTable : public ::testing::TestWithParam<NoiseCase> {};
TEST_P(NoiseTable, ChangesAreTheDrawnOnes)
{
    const NoiseCase& c = GetParam();
    // Grey 128 leaves room for the largest change in the table, -50, so no clamp can hide or merge
    // values.
    const ImageBlock out =
        Applied(MakeDib24(100, 80, Gray(128)), [&](TMDIB& d) { AddNoise(d, c.kind, c.strength, 5); });
    std::set<int> seen;
    for (int r = 0; r < 80; ++r)
        for (int x = 0; x < 100; ++x) {
            const Rgb p = AtRow(out, x, r);
            if (c.perPixel) {
                ASSERT_TRUE(p.r == p.g && p.g == p.b);
            }
            for (int v : {p.r, p.g, p.b}) seen.insert(v - 128);
        }
    // The sets must be equal: a value outside the table fails, and so does a listed value that
    // never turns up in the 8000 pixels. The fixed seed makes the outcome repeatable.
    EXPECT_EQ(seen, c.changes);
}
INSTANTIATE_TEST_SUITE_P(
    Noise, NoiseTable,
    ::testing::Values(
        NoiseCase{
            "random", 0, 3, {-30, -27, -24, -21, -18, -15, -12, -9, -6, -3, 0, 3, 6, 9, 12, 15, 18, 21, 24, 27}, false},
        NoiseCase{"brightness", 1, 2, {-10, -8, -6, -4, -2, 0, 2, 4, 6, 8}, true},
        NoiseCase{"white", 2, 4, {0, 10, 20, 30}, true}, // c < 4: + 10c
        NoiseCase{"black", 3, 6, {0, -10, -20, -30, -40, -50}, true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Noise, ClampsAndRepeatsForASeed)
{
    // Kind 2 only adds, so a white picture must stay at 255 instead of wrapping round to a dark
    // value.
    const ImageBlock white = Applied(MakeDib24(50, 50, Gray(255)), [](TMDIB& d) { AddNoise(d, 2, 6, 1); });
    EXPECT_EQ(AtRow(white, 3, 3), Gray(255));
    const ImageBlock src = Busy(90, 70);
    for (int kind = 0; kind < 4; ++kind) {
        const auto noise = [kind](std::uint64_t seed) { return [=](TMDIB& d) { AddNoise(d, kind, 4, seed); }; };
        EXPECT_TRUE(SameBytes(Applied(src, noise(3)), Applied(src, noise(3))));
        EXPECT_FALSE(SameBytes(Applied(src, noise(3)), Applied(src, noise(4))));
    }
}

// Random draws must not depend on how the work is divided among threads, or one seed would give
// different pictures on different machines.
TEST(NoiseTexture, SameOnAnyThreadCount)
{
    for (int kind = 0; kind < 4; ++kind) ExpectSameOnAnyThreadCount([kind](TMDIB& d) { AddNoise(d, kind, 6, 77); });
    ExpectSameOnAnyThreadCount([](TMDIB& d) { Texture(d, 5, 6, 77); });
    ExpectSameOnAnyThreadCount([](TMDIB& d) { Texture(d, 3, 6, 77); });
}
