/*
 * Declares the distortion and painting operations as table rows with parameters, ranges, step
 * counts, run routines and examples. A run lambda reads its arguments, calls a routine that
 * returns a new image, and gives that to Replace, which puts it into the caller's picture or
 * reports the failure. The step count is worked out apart from the run, so a change to one must be
 * matched in the other. The paint row also has a check across parameters, because its limits
 * depend on the style.
 */
#include "effects/distort_operations.h"
#include "base/translate_noop.h"

#include <string>
#include <vector>

#include "effects/distort.h"
#include "effects/painting.h"
#include "effects/rotate_crop.h"

namespace {

constexpr std::string_view kProcessing = QT_TRANSLATE_NOOP("Kit", "画像処理実行中");

// Progress length for ripple, swirl and glass: a 640 x 480 picture announces 480 steps whatever
// the arguments.
int PictureRows(const ImageBlock& picture, const OperationArgs&)
{
    return picture.Height();
}

// Shared end of the run lambdas. The new image arrives by value and is moved in only when it is
// valid, so a failed run leaves the caller's picture as it was, and the lambdas need no failure
// branch of their own.
OperationResult Replace(ImageBlock& picture, ImageBlock result)
{
    if (!result) return KitFailure("out of memory");
    picture = std::move(result);
    return OperationDone();
}

// Starts from the style's own settings and overwrites only those given, because the IntOr
// parameters have no single number to fall back on. With style=3,palette=8 the palette becomes 8,
// while brush, black, relief and edges keep the values for style 3.
PaintSettings PaintArgs(const OperationArgs& a)
{
    const int style = a.Int("style");
    PaintSettings s = DefaultPaintSettings(style);
    if (a.Given("brush")) s.brush = a.Int("brush");
    if (a.Given("palette")) s.palette = a.Int("palette");
    if (a.Given("black")) s.black = a.Int("black");
    if (a.Given("relief")) s.relief = a.Int("relief");
    if (a.Given("edges")) s.edges = a.Int("edges");
    // pen has a declared default of 0, so it is read without asking Given first.
    s.pen = a.Int("pen");
    return s;
}

// Refuses combinations that the single ranges let through, and returns the message for the first
// one found. For example, palette=12 lies within the declared 0..20 and passes with style 1, but
// is refused with style 3.
std::string PaintCheck(const OperationArgs& a)
{
    const int style = a.Int("style");
    const bool fine = style == 3 || style == 7 || style == 8;
    // Only the upper end is tested, as the declared range already starts at 0. A palette not given
    // is skipped, since the style then supplies it.
    if (fine && a.Given("palette") && a.Int("palette") > 10) return "palette: styles 3, 7 and 8 take 0..10";
    // The declared range is 1..20, so both ends are narrowed: 2 and 8 are refused, 3 and 7 pass.
    if (fine && a.Given("black") && (a.Int("black") < 3 || a.Int("black") > 7))
        return "black: styles 3, 7 and 8 take 3..7";
    return {};
}

} // namespace

std::span<const Operation> DistortOperations()
{
    using namespace param;
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // for callers that hold on to it.
    static const std::vector<Operation> operations = {
        {.name = "ripple",
         .help = "ripple: turns the picture about a centre (x, y in per cent) by a small angle that oscillates "
                 "with the squared distance; background for points from outside",
         .params = {Colour("background", 0x000000), Int("strength", 5, 15, 10), Int("frequency", 10, 20, 15),
                    Int("x", 0, 100, 50), Int("y", 0, 100, 50)},
         .depths = kFullColourDepths,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 return Replace(p, RippleMap(p, static_cast<std::uint32_t>(a.Colour("background")), a.Int("strength"),
                                             a.Int("frequency"), a.Int("x"), a.Int("y"), g));
             },
         .examples = {"", "background=#FF8000,strength=15,frequency=10,x=0,y=0"}},
        {.name = "swirl",
         .help = "swirl: turns the picture about a centre by an angle growing with the squared distance; "
                 "direction 0 clockwise, 1 anticlockwise",
         .params = {Colour("background", 0x000000), Int("amount", 0, 100, 5), Choice("direction", {0, 1}, 0),
                    Int("x", 0, 100, 50), Int("y", 0, 100, 50)},
         .depths = kFullColourDepths,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 return Replace(p, SwirlMap(p, static_cast<std::uint32_t>(a.Colour("background")), a.Int("amount"),
                                            a.Int("direction"), a.Int("x"), a.Int("y"), g));
             },
         .examples = {"", "amount=60,direction=1,x=20,y=80"}},
        {.name = "glass",
         .help = "glass: frosted glass; direction 0 columns move, 1 rows move, 2 both",
         .params = {Colour("background", 0x000000), Int("depth", 10, 100, 50), Int("width", 10, 100, 50),
                    Choice("direction", {0, 1, 2}, 0)},
         .depths = kFullColourDepths,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 return Replace(p, GlassMap(p, static_cast<std::uint32_t>(a.Colour("background")), a.Int("depth"),
                                            a.Int("width"), a.Int("direction"), g));
             },
         .examples = {"", "depth=100,width=10,direction=2"}},
        {.name = "rotate-angle",
         .help = "rotate-angle: turns the picture clockwise by angle degrees; the canvas grows to hold it "
                 "(0, 90, -90 and 180 are exact); autocrop 1 then cuts it to the largest upright rectangle "
                 "with no background in it",
         .params = {Colour("background", 0x000000), Decimal("angle", -180.0, 180.0, 0.0),
                    Choice("autocrop", {0, 1}, 0)},
         .depths = kFullColourDepths,
         .progressText = kProcessing,
         .steps =
             [](const ImageBlock& p, const OperationArgs& a) {
                 // Counts the rows of the grown canvas, not of the source: a 640 x 480 picture
                 // turned by 90 degrees gives 640 steps. autocrop does not change the count.
                 return RotateAngleSize(p.Width(), p.Height(), a.Double("angle")).height;
             },
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 const auto background = static_cast<std::uint32_t>(a.Colour("background"));
                 // Turning and cutting happen in one call, so the uncut canvas never reaches p.
                 if (a.Int("autocrop") == 1) return Replace(p, RotateAngleCropped(p, background, a.Double("angle"), g));
                 return Replace(p, RotateAngleMap(p, background, a.Double("angle"), g));
             },
         .examples = {"", "angle=12.3", "angle=90", "angle=-180", "angle=-4.5,autocrop=1"}},
        {.name = "paint",
         .help = "paint: painting styles 1..8 and 9 (line drawing); brush 筆使い (1, 4-6), palette 色使い (1-8: "
                 "0..20, styles 3, 7, 8: 0..10), black 黒ベタの強さ (1, 4-6: 1..20; 3, 7, 8: 3..7), relief 凹凸 "
                 "(4-8), edges 輪郭抽出 (9), pen 0 colour, 1 black",
         .params = {Int("style", 1, 9, 1), IntOr("brush", 4, 7, "the style's design value"),
                    IntOr("palette", 0, 20, "the style's design value"),
                    IntOr("black", 1, 20, "the style's design value"), IntOr("relief", 5, 10, "the design value 7"),
                    IntOr("edges", 6, 10, "the design value 8"), Choice("pen", {0, 1}, 0)},
         .progressText = kProcessing,
         .steps = [](const ImageBlock&, const OperationArgs& a) { return PaintStepCount(a.Int("style")); },
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // The callback ignores the number it is given and counts each call as one step.
                 // It holds g by reference, which is valid as long as it is used only during this
                 // call.
                 ImageBlock result = PaintPicture(p, a.Int("style"), PaintArgs(a), [&](int) { g.Step(); });
                 // PaintStepCount has to include this extra step. It is left out on failure, and
                 // must come before the move below, which gives result away.
                 if (result) g.Step(); // the last step: the result delivered
                 return Replace(p, std::move(result));
             },
         .check = PaintCheck,
         .examples = {"", "style=3,palette=8,black=4,pen=1", "style=9,edges=10", "style=6,brush=4,relief=10"}},
    };
    return operations;
}
