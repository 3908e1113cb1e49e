/*
 * Checks the spot effects, which leave a circle around the picture's centre alone and change what
 * lies outside it, fading through a ring in between. The ring bounds are tested first as squared
 * distances, and the later tests reuse them to decide which rule a pixel falls under. Expected
 * values come from hand-worked integer arithmetic or from a slow reference smoothing that the fast
 * one must match byte for byte. Rows are memory rows, with the bottom of the picture at row 0, so
 * the reference walks from the highest row down. The remaining tests compare runs across seeds and
 * thread counts.
 */
#include <set>

#include <gtest/gtest.h>

#include "effects/spots.h"
#include "tests/effects/effects_support.h"

namespace {

// The smoothing straight from its rule, neighbour by neighbour on the picture being changed.
void SmoothByTheRule(ImageBlock& image, int s)
{
    const int w = image.Width(), h = image.Height();
    // Top picture row first, then left to right: each result is written back at once, so pixels
    // above and to the left enter later sums already smoothed. Another order gives other bytes.
    for (int r = h - 1; r >= 0; --r)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0, weight = 0;
                // The window is cut at the picture's edges, and the weights are summed along with
                // the values, so an edge pixel is averaged over the neighbours it has.
                for (int rr = std::max(0, r - s); rr <= std::min(h - 1, r + s); ++rr)
                    for (int xx = std::max(0, x - s); xx <= std::min(w - 1, x + s); ++xx) {
                        const int v = image.MemoryRow(rr)[3 * xx + c];
                        if (rr == r && xx == x) sum += 2 * v, weight += 200;
                        else if (rr == r || xx == x) sum += v, weight += 100;
                        else sum += v / 2, weight += 50;
                    }
                // Weights are in hundredths, hence the factor 100. With radius 0 only the pixel
                // itself counts, 2 * v * 100 / 200 = v, and the picture stays as it is.
                image.MemoryRow(r)[3 * x + c] = static_cast<std::uint8_t>(sum * 100 / weight);
            }
}

} // namespace

struct RingCase {
    const char* name;
    int w, h, diameter;
    // Squared radii, compared with a squared distance so that no root is taken.
    std::int64_t inner2, outer2;
    int cx, cy;
};
class SpotRingTable : public ::testing::TestWithParam<RingCase> {};
// The tiny case pins the rounding down: both radii become 0 while the centre still lands on pixel
// 1, 1.
TEST_P(SpotRingTable, Bounds)
{
    const RingCase& c = GetParam();
    const SpotGeometry g = SpotRing(c.w, c.h, c.diameter);
    EXPECT_EQ(g.inner2, c.inner2);
    EXPECT_EQ(g.outer2, c.outer2);
    EXPECT_EQ(g.cx, c.cx);
    EXPECT_EQ(g.cy, c.cy);
}
INSTANTIATE_TEST_SUITE_P(Spots, SpotRingTable,
                         ::testing::Values(RingCase{"square", 16, 16, 5, 25, 64, 8, 8},        // r1 5, r2 8
                                           RingCase{"landscape", 40, 30, 7, 169, 400, 20, 15}, // r1 13, r2 20
                                           RingCase{"tiny", 3, 2, 3, 0, 0, 1, 1}),             // r1 = 3 * 2 / 16 = 0
                         [](const auto& i) { return std::string(i.param.name); });

struct SpotPixel {
    const char* name;
    // A memory row, then the grey level expected in all three channels.
    int x, r, expected;
};
// 16 x 16 grey 100, diameter 5 (inside d <= 25, ring to 64), strength 1: ring (d - 25) * 20 / 39.
class WhiteSpotTable : public ::testing::TestWithParam<SpotPixel> {};
TEST_P(WhiteSpotTable, Pixel)
{
    const ImageBlock out = Applied(MakeDib24(16, 16, Gray(100)), [](TMDIB& d) { WhiteSpot(d, 5, 1); });
    EXPECT_EQ(AtRow(out, GetParam().x, GetParam().r), Gray(GetParam().expected));
}
// With the centre at 8, 8, x = 13 gives d = 25, which still counts as inside, and x = 0 gives d =
// 64, which already takes the full 20. Both limits are inclusive.
INSTANTIATE_TEST_SUITE_P(Spots, WhiteSpotTable,
                         ::testing::Values(SpotPixel{"centre", 8, 8, 100}, SpotPixel{"inner_edge_d25", 13, 8, 100},
                                           SpotPixel{"ring_d36", 14, 8, 105}, // 11 * 20 / 39 = 5
                                           SpotPixel{"ring_d49", 8, 15, 112}, // 24 * 20 / 39 = 12
                                           SpotPixel{"outer_edge_d64", 0, 8, 120}, SpotPixel{"corner", 0, 0, 120}),
                         [](const auto& i) { return std::string(i.param.name); });

// The corner lies beyond the ring and takes the full lift, which must stop at 255 and not wrap
// round to a dark value.
TEST(Spots, WhiteSpotClampsAt255)
{
    const ImageBlock out = Applied(MakeDib24(16, 16, Gray(200)), [](TMDIB& d) { WhiteSpot(d, 5, 5); });
    EXPECT_EQ(AtRow(out, 0, 0), Gray(255));
}

TEST(Spots, DustSpotAddsADrawnMultipleOfTwentyPerPixel)
{
    // strength 2: e in 0..3, outside + 20e, the three bytes of a pixel alike.
    const ImageBlock src = MakeDib24(40, 40, Rgb{10, 20, 30});
    const ImageBlock out = Applied(src, [](TMDIB& d) { DustSpot(d, 3, 2, 99); });
    const SpotGeometry g = SpotRing(40, 40, 3);
    std::set<int> seen;
    for (int r = 0; r < 40; ++r)
        for (int x = 0; x < 40; ++x) {
            const Rgb c = AtRow(out, x, r);
            const std::int64_t d = g.Distance2(x, r);
            if (d <= g.inner2) {
                EXPECT_EQ(c, (Rgb{10, 20, 30}));
            } else if (d >= g.outer2) {
                // The red channel gives the step, and comparing the whole pixel then proves that
                // green and blue moved by the same amount. The largest step, 60, takes blue to 90,
                // so no clamping hides a difference.
                const int add = c.r - 10;
                EXPECT_EQ(c, (Rgb{10 + add, 20 + add, 30 + add}));
                EXPECT_EQ(add % 20, 0);
                seen.insert(add / 20);
            }
        }
    // Comparing the whole set fails both when a multiple is never drawn and when one beyond 3
    // turns up.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(Spots, DustSpotRepeatsForASeedAndOnAnyThreadCount)
{
    const ImageBlock src = Busy(200, 150);
    // The seed is captured by value because the returned closure runs after this call's parameter
    // is gone.
    const auto dust = [](std::uint64_t seed) { return [seed](TMDIB& d) { DustSpot(d, 4, 5, seed); }; };
    EXPECT_TRUE(SameBytes(Applied(src, dust(7)), Applied(src, dust(7))));
    EXPECT_FALSE(SameBytes(Applied(src, dust(7)), Applied(src, dust(8))));
    // This seed does not fit in 32 bits.
    ExpectSameOnAnyThreadCount(dust(12345678901234ull));
}

TEST(Spots, SmoothingOfOneRowFeedsItsResultsOn)
{
    // Radius 1 on [0, 90, 180]: 90 * 100 / 300 = 30; (30 + 180 + 180) * 100 / 400 = 97;
    // (97 + 360) * 100 / 300 = 152.
    ImageBlock image = MakeDib24(3, 1, [](int x, int) { return Gray(90 * x); });
    {
        // The inner scope ends the wrapper's life before the picture's pixels are read.
        TMDIB d(image);
        SoftSpotSmooth(d, 1);
    }
    EXPECT_EQ(AtRow(image, 0, 0), Gray(30));
    EXPECT_EQ(AtRow(image, 1, 0), Gray(97));
    EXPECT_EQ(AtRow(image, 2, 0), Gray(152));
}

TEST(Spots, SmoothingHalvesTheDiagonalNeighbours)
{
    // 2 x 2, top row [101, 0], bottom row [0, 51]; every weight sum is 450.
    // top left: (202 + 0 + 0 + 51/2) * 100 / 450 = 50; top right: (0 + 50 + 51 + 0) -> 22;
    // bottom left: (0 + 51 + 50 + 22/2) -> 24; bottom right: (102 + 24 + 22 + 50/2) -> 38.
    ImageBlock image =
        MakeDib24(2, 2, [](int x, int y) { return Gray(y == 0 ? (x == 0 ? 101 : 0) : (x == 0 ? 0 : 51)); });
    {
        TMDIB d(image);
        SoftSpotSmooth(d, 1);
    }
    // Memory row 1 is the top row here, so the expected values follow the order of the sums above:
    // top pair first, then the bottom pair.
    EXPECT_EQ(AtRow(image, 0, 1), Gray(50));
    EXPECT_EQ(AtRow(image, 1, 1), Gray(22));
    EXPECT_EQ(AtRow(image, 0, 0), Gray(24));
    EXPECT_EQ(AtRow(image, 1, 0), Gray(38));
}

TEST(Spots, SmoothingAgreesWithTheRuleOnAnySize)
{
    // Sizes of one column or one row cut the window on both sides, and radius 5 on 3 x 3 covers
    // the whole picture from each pixel.
    for (const auto& [w, h] : {std::pair{1, 7}, {7, 1}, {3, 3}, {13, 9}, {40, 23}, {700, 90}})
        for (int s = 0; s <= 5; ++s) {
            ImageBlock fast = Busy(w, h);
            ImageBlock slow = Busy(w, h);
            {
                TMDIB d(fast);
                SoftSpotSmooth(d, s);
            }
            SmoothByTheRule(slow, s);
            EXPECT_TRUE(SameBytes(fast, slow)) << w << " x " << h << " radius " << s;
        }
}

// The loss comes from halving: the top left pixel sums 510 + 255 + 255 + 127 = 1147, and 114700 /
// 450 is 254.
TEST(Spots, SoftSpotOnWhite)
{
    // White smooths to 254 everywhere (the pixels above and to the left are already 254);
    // inside the circle the original stays; ring d = 36: 11 * 254 / 39 + 28 * 255 / 39 = 71 + 183.
    ImageBlock out = MakeDib24(16, 16, Gray(255));
    {
        TMDIB d(out);
        EXPECT_TRUE(SoftSpot(d, 5, 1));
    }
    EXPECT_EQ(AtRow(out, 8, 8), Gray(255));
    EXPECT_EQ(AtRow(out, 14, 8), Gray(254));
    EXPECT_EQ(AtRow(out, 0, 0), Gray(254));
    EXPECT_EQ(AtRow(out, 15, 15), Gray(254));
}

TEST(Spots, SoftSpotBlendsTheRingFromBothPictures)
{
    const ImageBlock src = Busy(32, 32);
    const ImageBlock out = Applied(src, [](TMDIB& d) { SoftSpot(d, 5, 2); });
    // The reference smooths in place, so it needs its own copy; the source must stay intact for
    // the blend.
    ImageBlock smooth = ImgKitCopy(src, "", "");
    SmoothByTheRule(smooth, 2);
    const SpotGeometry g = SpotRing(32, 32, 5); // inner 100, outer 256
    // The points have d = 0, 100, 121, 512 and 241: centre, inner edge, ring, outside, ring again.
    for (const auto& [x, r] : {std::pair{16, 16}, {16, 26}, {27, 16}, {0, 0}, {31, 20}}) {
        const std::int64_t d = g.Distance2(x, r);
        const Rgb o = AtRow(src, x, r), s = AtRow(smooth, x, r);
        const auto mix = [&](int sv, int ov) {
            if (d <= g.inner2) return ov;
            if (d >= g.outer2) return sv;
            const std::int64_t span = g.outer2 - g.inner2;
            // Each product is divided on its own before adding, as the effect rounds. At d = 121
            // this is 21 * sv / 156 + 135 * ov / 156.
            return static_cast<int>(
                std::min<std::int64_t>((d - g.inner2) * sv / span + (g.outer2 - d) * ov / span, 255));
        };
        EXPECT_EQ(AtRow(out, x, r), (Rgb{mix(s.r, o.r), mix(s.g, o.g), mix(s.b, o.b)})) << x << "," << r;
    }
}

TEST(Spots, SameOnAnyThreadCount)
{
    ExpectSameOnAnyThreadCount([](TMDIB& d) { WhiteSpot(d, 7, 5); });
    // The smoothing feeds earlier results into later pixels, so work shared among threads must
    // still respect that order to give equal bytes.
    ExpectSameOnAnyThreadCount([](TMDIB& d) { SoftSpot(d, 3, 2); });
}
