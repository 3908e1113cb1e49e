/*
 * Declares the lighting window's effects and the outer frame as operations with ranges, defaults,
 * step counts and run lambdas. Most lambdas lay a 24-bit view over the picture and let the routine
 * change the pixels in place. The soft spot does the same but must also report a failure, and the
 * outer frame builds a new picture and moves it in. The rows ask for full colour first, and the
 * in-place lambdas still test the depth before touching a pixel. Small helpers turn the arguments
 * into the colour, seed and border widths that the routines take.
 */
#include "effects/effects_operations.h"
#include "base/translate_noop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/TMDIB.h"
#include "effects/frames.h"
#include "effects/lighting.h"
#include "effects/noise_texture.h"
#include "effects/outer_frame.h"
#include "effects/spots.h"

namespace {

constexpr std::string_view kProcessing = QT_TRANSLATE_NOOP("Kit", "画像処理実行中");

// One step per row, the same figure EffectProgressSteps gives for the kinds other than the soft
// spot.
int PictureRows(const ImageBlock& picture, const OperationArgs&)
{
    return picture.Height();
}

// The routines work in place on 24-bit pixels (every declaration makes the picture full colour first).
template <typename Op>
OperationResult InPlace(ImageBlock& picture, Op op)
{
    // Comes before the view is made, so a picture of another depth is refused with its pixels
    // unchanged.
    if (picture.BitCount() != 24) return OperationFailed("needs a 24-bit picture");
    // The routine writes through this view and nothing is copied back afterwards, so the view has
    // to share the picture's pixels.
    TMDIB view(picture);
    // Whatever op returns is dropped and success is reported, so a routine that can fail must not
    // be run through here.
    op(view);
    return OperationDone();
}

std::uint32_t ColourOf(const OperationArgs& a)
{
    return static_cast<std::uint32_t>(a.Colour("colour"));
}

// The cast does not fail on a negative number but wraps modulo 2^64: -1 would become the largest
// 64-bit value.
std::uint64_t SeedOf(const OperationArgs& a)
{
    return static_cast<std::uint64_t>(a.Int("seed"));
}

// Used by both the step count and the run of the outer frame, so the two work from the same
// widths. width=3 gives 3 on all four sides; without it, top=10,right=30 gives 10, 0, 0, 30, since
// the sides default to 0.
FrameWidths WidthsOf(const OperationArgs& a)
{
    if (a.Given("width")) {
        const int n = a.Int("width");
        return {n, n, n, n};
    }
    // The order top, bottom, left, right must match the fields of FrameWidths; a swap would
    // compile without complaint.
    return {a.Int("top"), a.Int("bottom"), a.Int("left"), a.Int("right")};
}

// Makes the rows once for EffectsOperations. Parameters that several rows share come from the
// small lambdas at the top, so their ranges are changed in one place.
std::vector<Operation> MakeTable()
{
    using param::Colour;
    using param::Int;
    using param::Seed;
    // Returns a fresh parameter on each call, so a row can chain its own FirstInWindow without
    // altering the other rows. The unit differs by row: percent of the width, half-percents, or
    // percent of the half sides.
    const auto border = [] { return Int("border", 1, 11, 6); };
    // With diameter 5 on a 640 x 480 picture the radius is 5 x 480 / 16 = 150 pixels; the range
    // 3..7 spans 90 to 210.
    const auto diameter = [] {
        return Int("diameter", 3, 7, 5, "the spot's size: its radius is diameter/16 of the shorter side");
    };
    // One range for the three spots, though its meaning differs: the soft spot takes it as a blur
    // radius in pixels, the other two as an amount of brightening.
    const auto spotStrength = [] { return Int("strength", 1, 5, 3); };
    // Bounds each border width in both directions, as negative widths cut, and also caps the outer
    // frame's step count.
    const int kSideCap = 65535;
    return {
        {.name = "lighting",
         .help = "lighting: kind 0 a spotlight darkening away from the centre, 1 a wrap-around light brightening "
                 "outside the lit circle; x, y the centre in percent (y from the bottom), area the lit radius",
         .params = {Int("kind", 0, 1, 0), Int("x", 0, 100, 50), Int("y", 0, 100, 50), Int("area", 10, 100, 50)},
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // The inner lambda refers to a and g, which is fine because InPlace calls it
                 // before returning.
                 return InPlace(
                     p, [&](TMDIB& d) { Lighting(d, a.Int("kind"), a.Int("x"), a.Int("y"), a.Int("area"), g); });
             },
         .examples = {"kind=1,x=10,y=90,area=100", "kind=0,x=0,y=0,area=10"}},
        {.name = "fade-frame",
         .help = "fade-out frame: a band of border percent of the width fading from the colour into the picture",
         .params = {Colour("colour", 0).FirstInWindow(0xFFFFFF), border().FirstInWindow(5)},
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // border counts whole percents here: 6 on a picture 1000 pixels wide is a band of
                 // 60 pixels.
                 return InPlace(p, [&](TMDIB& d) { FadeOutFrame(d, a.Int("border"), ColourOf(a), g); });
             },
         .examples = {"colour=ffffff,border=11"}},
        {.name = "translucent-frame",
         .help = "translucent rectangular frame of border half-percents of the width; transparency 10 shows the "
                 "picture alone, 0 the colour alone; 16 bits or more",
         .params = {Colour("colour", 0), border(), Int("transparency", 0, 10, 5)},
         .depths = kFullColourDepths,
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // border counts half-percents here: 3 on a picture 1000 pixels wide is 15 pixels.
                 return InPlace(
                     p, [&](TMDIB& d) { TranslucentFrame(d, a.Int("border"), a.Int("transparency"), ColourOf(a), g); });
             },
         .examples = {"colour=#336699,border=3,transparency=2"}},
        {.name = "wave-frame",
         .help = "wave frame: a solid band of border half-percents of the width with a waving inner edge of "
                 "wavelength + 1; 16 bits or more",
         .params = {Colour("colour", 0).FirstInWindow(0xFFFFFF), border().FirstInWindow(5),
                    Int("wavelength", 0, 10, 5)},
         .depths = kFullColourDepths,
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // The same shift as in RunEffect, needed so that both paths draw the same wave:
                 // wavelength=0 runs with 1 and wavelength=10 with 11.
                 return InPlace(
                     p, [&](TMDIB& d) { WaveFrame(d, a.Int("border"), a.Int("wavelength") + 1, ColourOf(a), g); });
             },
         .examples = {"colour=ff0000,border=11,wavelength=0"}},
        {.name = "dust-spot",
         .help = "dust spot: random brightening outside a central circle; 16 bits or more",
         .params = {diameter(), spotStrength(), Seed()},
         .depths = kFullColourDepths,
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // The seed comes from the arguments and none is drawn here, so the arguments
                 // describe the run completely.
                 return InPlace(p, [&](TMDIB& d) { DustSpot(d, a.Int("diameter"), a.Int("strength"), SeedOf(a), g); });
             },
         .examples = {"diameter=3,strength=5,seed=7"}},
        {.name = "soft-spot",
         .help = "soft spot: soft focus outside a central circle, strength the blur radius in pixels",
         .params = {diameter(), spotStrength()},
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = [](const ImageBlock& p, const OperationArgs&) { return 2 * p.Height(); },
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // Written out rather than sent through InPlace, which would drop the result of
                 // SoftSpot. A change to the depth test or the view there has to be repeated here.
                 if (p.BitCount() != 24) return OperationFailed("needs a 24-bit picture");
                 TMDIB view(p);
                 // A false result becomes the out of memory failure. The steps of this row are
                 // twice the height, 960 for 480 rows.
                 return SoftSpot(view, a.Int("diameter"), a.Int("strength"), g) ? OperationDone()
                                                                                : OperationFailed("out of memory");
             },
         .examples = {"diameter=7,strength=2"}},
        {.name = "white-spot",
         .help = "white spot: brightening outside a central circle, rising across a ring",
         .params = {diameter(), spotStrength()},
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 return InPlace(p, [&](TMDIB& d) { WhiteSpot(d, a.Int("diameter"), a.Int("strength"), g); });
             },
         .examples = {"diameter=3,strength=5"}},
        {.name = "add-noise",
         .help = "noise: kind 0 random per byte, 1 brightness per pixel, 2 white, 3 black; 16 bits or more",
         .params = {Int("kind", 0, 3, 0), Int("strength", 2, 6, 3).FirstInWindow(4), Seed()},
         .depths = kFullColourDepths,
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // kind selects the sort of noise and comes before strength; two ints in the wrong
                 // order would still compile.
                 return InPlace(p, [&](TMDIB& d) { AddNoise(d, a.Int("kind"), a.Int("strength"), SeedOf(a), g); });
             },
         .examples = {"kind=1,strength=6,seed=3", "kind=3,strength=2"}},
        {.name = "texture",
         .help = "texture: pattern 0 diagonal, 1 vertical, 2 horizontal stripes, 3 small silk, 4 large silk, "
                 "5 cloth diagonal (random); strength x 5 is added or taken away; 16 bits or more",
         .params = {Int("pattern", 0, 5, 0), Int("strength", 2, 6, 3).FirstInWindow(4), Seed()},
         .depths = kFullColourDepths,
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // strength 3 shifts a value by 15, strength 6 by 30. The seed is passed for every
                 // pattern but matters only to pattern 5, the random one.
                 return InPlace(p, [&](TMDIB& d) { Texture(d, a.Int("pattern"), a.Int("strength"), SeedOf(a), g); });
             },
         .examples = {"pattern=5,strength=6,seed=11", "pattern=3"}},
        {.name = "frame-3d",
         .help = "3-D frame: a bevel of border pixels, light top and left, dark bottom and right; strength 5 makes "
                 "both grey 160; 16 bits or more",
         .params = {Int("border", 1, 11, 6).FirstInWindow(2), Int("strength", 0, 10, 5).FirstInWindow(8)},
         .depths = kFullColourDepths,
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // border is in pixels here, so 11 is the same bevel on a small and a large
                 // picture.
                 return InPlace(p, [&](TMDIB& d) { ThreeDFrame(d, a.Int("border"), a.Int("strength"), g); });
             },
         .examples = {"border=11,strength=0"}},
        {.name = "ellipse-frame",
         .help = "translucent ellipse frame: everything outside an ellipse of (100 - border) percent of the half "
                 "sides mixed with the colour; 16 bits or more",
         .params = {Colour("colour", 0).FirstInWindow(0xFFFFFF), border().FirstInWindow(5),
                    Int("transparency", 0, 10, 5)},
         .depths = kFullColourDepths,
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // With border=6 on a 640 x 480 picture the ellipse has 94 percent of the half
                 // sides 320 and 240, about 301 and 226 pixels; what lies outside is mixed with
                 // the colour.
                 return InPlace(
                     p, [&](TMDIB& d) { EllipseFrame(d, a.Int("border"), a.Int("transparency"), ColourOf(a), g); });
             },
         .examples = {"colour=00ff00,border=11,transparency=0"}},
        {.name = "outer-frame",
         .help = "outer frame: the picture enlarged by a border in the colour, width on all sides or top, bottom, "
                 "left and right each (negative widths cut)",
         .params = {Colour("colour", 0xFFFFFF), Int("width", -kSideCap, kSideCap, 0),
                    Int("top", -kSideCap, kSideCap, 0), Int("bottom", -kSideCap, kSideCap, 0),
                    Int("left", -kSideCap, kSideCap, 0), Int("right", -kSideCap, kSideCap, 0)},
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps =
             [](const ImageBlock& p, const OperationArgs& a) {
                 const FrameWidths w = WidthsOf(a);
                 // The framed picture's height, added in 64 bits so that the sum cannot overflow
                 // an int. 480 rows with top=10 give 490 steps; top=-300,bottom=-300 gives -120,
                 // which the clamp raises to 1. The clamp only keeps the count usable, while the
                 // run decides whether the size is allowed.
                 return static_cast<int>(
                     std::clamp<std::int64_t>(std::int64_t{p.Height()} + w.top + w.bottom, 1, kSideCap));
             },
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 const FrameWidths w = WidthsOf(a);
                 std::int64_t width = 0, height = 0;
                 // The size is tested before any memory is asked for. width and height are filled
                 // by the call and must be set on refusal too, as the message prints them.
                 if (!OuterFrameSize(p.Width(), p.Height(), w, width, height))
                     return OperationFailed("the framed picture would be " + std::to_string(width) + " x " +
                                            std::to_string(height) + " pixels");
                 ImageBlock framed = OuterFrame(p, w, static_cast<std::uint32_t>(a.Colour("colour")), g);
                 if (!framed) return KitFailure("out of memory");
                 // Reached only after the size and memory tests, so either failure leaves p as it
                 // was.
                 p = std::move(framed);
                 return OperationDone();
             },
         .check = [](const OperationArgs& a) -> std::string {
             // Without this test WidthsOf would take width and silently ignore the sides. Given
             // asks whether an argument is present, not what it holds, so width=0,top=10 is
             // refused as well.
             if (a.Given("width") && (a.Given("top") || a.Given("bottom") || a.Given("left") || a.Given("right")))
                 return "give width, or top, bottom, left and right, not both";
             return {};
         },
         .examples = {"colour=000000,width=3", "top=10,bottom=0,left=0,right=30"}},
    };
}

} // namespace

std::span<const Operation> EffectsOperations()
{
    // Made on the first call and kept to the end of the program, because the returned span only
    // points into this vector.
    static const std::vector<Operation> table = MakeTable();
    return table;
}
