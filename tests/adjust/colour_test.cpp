/*
 * Pins the colour balance and variation arithmetic to hand-worked numbers, then checks on small
 * grey pictures how a variation value becomes pixels. Clicks feed their result into the next
 * click, while candidates are computed from a value without replacing it.
 */
#include <gtest/gtest.h>

#include "adjust/colour_balance.h"
#include "adjust/variations.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

TEST(ColourBalance, Offsets)
{
    // With the flag set, a channel loses half the sum of the other two: 30 - (0 - 30) / 2 = 45.
    EXPECT_EQ(RgbBalanceOffsets(30, 0, -30, true), (RgbOffsets{45, 0, -45}));
    EXPECT_EQ(RgbBalanceOffsets(30, 0, -30, false), (RgbOffsets{30, 0, -30}));
    // Halves drop toward zero: -5 / 2 gives -2, not -3.
    EXPECT_EQ(RgbBalanceOffsets(5, 0, 0, true), (RgbOffsets{5, -2, -2}));
    EXPECT_EQ(YuvOffsets(10, 0, 0), (RgbOffsets{10, 10, 10}));
    EXPECT_EQ(YuvOffsets(0, 0, 10), (RgbOffsets{11, -5, 0}));
    EXPECT_EQ(YuvOffsets(0, 10, 0), (RgbOffsets{0, -3, 20}));
}

TEST(Variations, ToneClicksAndLimits)
{
    int v = 100;
    v = ToneClick(v, 3, 4);
    v = ToneClick(v, 3, 4);
    EXPECT_EQ(v, 148);
    v = 100;
    // Steps of 24 go 100, 76, 52, then 28, which is held at 30 from there on.
    for (int i = 0; i < 10; ++i) v = ToneClick(v, 3, 1);
    EXPECT_EQ(v, 30);
    v = 290;
    // A step of 20 would reach 310, so the upper limit of 300 applies.
    EXPECT_EQ(ToneClick(v, 5, 3), 300);
    EXPECT_EQ(ToneCandidate(100, 2, 2), 92);
    EXPECT_EQ(ToneCandidate(100, 2, 0), 100);
}

TEST(Variations, ColourClicksAndLimits)
{
    ColourVariation c;
    c = ColourClick(c, 8, 3);
    EXPECT_EQ(c.v, 8);
    EXPECT_EQ(ColourVariationOffsets(c), (RgbOffsets{9, -4, 0}));
    // With the first click this makes seven, 56 unclamped.
    for (int i = 0; i < 6; ++i) c = ColourClick(c, 8, 3);
    EXPECT_EQ(c.v, 50);
    c = ColourClick(c, 8, 2);
    EXPECT_EQ(c.u, -8);
    EXPECT_EQ(ColourCandidate(c, 8, 1).u, 0);
}

TEST(Variations, BrightnessPreviewUsesTheCapButOkTheLimit)
{
    ImageBlock preview = MakeDib24(2, 2, Gray(100));
    ImageBlock applied = MakeDib24(2, 2, Gray(100));
    ImageBlock expectedPreview = MakeDib24(2, 2, Gray(100));
    ImageBlock expectedApplied = MakeDib24(2, 2, Gray(100));
    ApplyToneVariationPreview(preview, ToneVariation::Brightness, 200);
    ApplyToneVariation(applied, ToneVariation::Brightness, 200);
    ImgKitBright(expectedPreview, "", "", 2.5);
    ImgKitBright(expectedApplied, "", "", 1.25);
    EXPECT_TRUE(SamePixels(preview, expectedPreview));
    EXPECT_TRUE(SamePixels(applied, expectedApplied));
    // Guards against both factors saturating to the same pixels, which would hide a mix-up.
    EXPECT_FALSE(SamePixels(preview, applied));
}

TEST(Variations, GammaCandidateBelowTheFloorShowsTheFloor)
{
    ImageBlock low = MakeDib24(2, 2, Gray(100));
    ImageBlock floor = MakeDib24(2, 2, Gray(100));
    // The candidate itself is not clamped; the preview has to do it.
    ApplyToneVariationPreview(low, ToneVariation::Gamma, ToneCandidate(30, 5, 1)); // -10
    ApplyToneVariationPreview(floor, ToneVariation::Gamma, 30);
    EXPECT_TRUE(SamePixels(low, floor));
    EXPECT_EQ(ToneClick(30, 5, 1), 30);
}
