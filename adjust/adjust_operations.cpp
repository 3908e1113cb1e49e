/*
 * Declares the tone, colour, filter and size operations as one table of named entries, each with
 * its parameters and a run function that changes an ImageBlock. Runs follow a few patterns: OnView
 * works in place through a TMDIB, Filter and InnerFilter write a second block that takes the
 * picture's place on success, and Replace takes over a finished result. Kit calls that consume the
 * picture are followed by ExpectShape, because the old block is gone by then. The small row
 * functions give the length of the progress, and AdjustOperations builds the table once and hands
 * out a view of it.
 */
#include "adjust/adjust_operations.h"
#include "base/translate_noop.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "adjust/auto_correct.h"
#include "adjust/colour_balance.h"
#include "adjust/colour_depth.h"
#include "adjust/median.h"
#include "adjust/noise.h"
#include "adjust/one_step.h"
#include "adjust/red_eye.h"
#include "adjust/resize.h"
#include "adjust/sharpen.h"
#include "adjust/soften.h"
#include "adjust/variations.h"
#include "services/settings_store.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "base/parallel.h"
#include "imagekit/imgkit.h"

namespace {

constexpr std::string_view kCaption = "Kumirona";
// QT_TRANSLATE_NOOP only marks the text for the translation tools; the constant itself holds the
// untranslated source text.
constexpr std::string_view kProcessing = QT_TRANSLATE_NOOP("Kit", "画像処理実行中");

// One progress step for each row of the picture as it stands before the run.
int PictureRows(const ImageBlock& picture, const OperationArgs&)
{
    return picture.Height();
}

// Tone curves change the colour table of a palette picture, with no rows to count.
int ToneRows(const ImageBlock& picture, const OperationArgs&)
{
    return picture.BitCount() <= 8 ? 0 : picture.Height();
}

// The smoothing sweeps visit every row but the first (or the last) one.
int SweepRows(const ImageBlock& picture, const OperationArgs&)
{
    // A picture of 600 rows makes 599 steps, and one of a single row none.
    return picture.Height() - 1;
}

// For resizes that count the rows they make: the length comes from the requested height, not from
// the picture's own.
int HeightKey(const ImageBlock&, const OperationArgs& args)
{
    return args.Int("height");
}

// Puts a refusal by a TMDIB operation down to the colour depth, so an 8-bit picture gives "cannot
// process a picture of 8 bits". Use it only where the depth is the likely cause.
OperationResult ViewResult(bool ok, const ImageBlock& picture)
{
    return ok ? OperationDone()
              : OperationFailed("cannot process a picture of " + std::to_string(picture.BitCount()) + " bits");
}

// One of TMDIB's own operations on the whole picture, in place.
template <typename Op>
OperationResult OnView(ImageBlock& picture, Op op)
{
    bool ok = false;
    {
        // The view lives only inside these braces, so it has ended before picture is read for the
        // result.
        TMDIB view(picture);
        ok = op(view);
    }
    return ViewResult(ok, picture);
}

// op(dst over work, src over picture); on success work becomes the picture.
template <typename Op>
OperationResult FilterInto(ImageBlock& picture, ImageBlock work, Op op)
{
    bool ok = false;
    {
        // Both views must end before the move below replaces the block that src looks at. op is to
        // write through dst only; then a refusal leaves picture as it was.
        TMDIB dst(work), src(picture);
        ok = op(dst, src);
    }
    if (!ok) return ViewResult(ok, picture);
    picture = std::move(work);
    return OperationDone();
}

// A filter reading the picture and writing its copy.
template <typename Op>
OperationResult Filter(ImageBlock& picture, Op op)
{
    // The whole copy means op may skip pixels: what it does not write keeps the picture's own
    // value.
    ImageBlock work = ImgKitCopy(picture, "", "");
    if (!work) return KitFailure("out of memory");
    return FilterInto(picture, std::move(work), op);
}

// A 24-bit filter that writes every byte of every pixel off the outermost rows and columns: the
// work block starts as a copy of the header, the outermost rows, each row's first and last pixel
// and its padding, so the inner pixels are not copied only to be overwritten. Other depths (which
// the filters refuse) take Filter's whole copy.
template <typename Op>
OperationResult InnerFilter(ImageBlock& picture, Op op)
{
    // The byte arithmetic below assumes three bytes a pixel and at least one pixel; without a
    // first pixel, width - 1 would wrap round as an unsigned number.
    if (picture.BitCount() != 24 || picture.Width() < 1 || picture.Height() < 1) return Filter(picture, op);
    const std::uint8_t* from = picture.Bits();
    // Bytes in front of the pixel rows. With a 40-byte header and no colour table head is 40; a
    // 24-bit picture of 5 x 4 has a stride of 16, so its rows end at tail = 40 + 4 * 16 = 104.
    const auto head = static_cast<std::size_t>(from - reinterpret_cast<const std::uint8_t*>(picture.data()));
    const int h = picture.Height();
    const std::size_t stride = static_cast<std::size_t>(picture.Stride());
    const std::size_t tail = head + stride * static_cast<std::size_t>(h);
    // A block shorter than its header and rows would be read past its end by the copies below, so
    // it takes the other path.
    if (tail > picture.size()) return Filter(picture, op);
    // From here on the inner pixels are not filled in by this function. An op that leaves one
    // unwritten would show whatever the new block holds there, not the old pixel.
    ImageBlock work = ImageBlock::Allocate(picture.size());
    if (!work) return OperationFailed("out of memory");
    std::memcpy(work.data(), picture.data(), head);
    // At a width of 5 this is 12, and stride - last = 16 - 12 = 4 bytes cover the last pixel's
    // three bytes and one byte of padding.
    const std::size_t last = (static_cast<std::size_t>(picture.Width()) - 1) * 3; // the last pixel's first byte
    // Carries over any bytes behind the rows; when the rows end the block this copies nothing.
    std::memcpy(work.data() + tail, picture.data() + tail, picture.size() - tail);
    // In parallel: the new block's pages are faulted in on the threads that touch them.
    std::uint8_t* to = work.Bits();
    // Each call gets the rows from first up to but not including end and writes only those, so the
    // threads need no lock. This copy reports no progress, because the steps announced for the
    // operation belong to the filter itself.
    ParallelRows(h, static_cast<std::int64_t>(stride), NoProgress(), [=](int first, int end) {
        for (int r = first; r < end; ++r) {
            const std::size_t at = static_cast<std::size_t>(r) * stride;
            // The first and last rows are border from end to end, so they are copied whole,
            // padding included.
            if (r == 0 || r == h - 1) {
                std::memcpy(to + at, from + at, stride);
            } else {
                // In a picture one pixel wide, last is 0 and the second copy covers the same pixel
                // again, which does no harm.
                std::memcpy(to + at, from + at, 3);
                std::memcpy(to + at + last, from + at + last, stride - last);
            }
        }
    });
    return FilterInto(picture, std::move(work), op);
}

// A new picture made from the old one; an empty result is a failure.
OperationResult Replace(ImageBlock& picture, ImageBlock result)
{
    // The test comes before the move, so a failed operation leaves the old picture in place.
    if (!result) return KitFailure("out of memory");
    picture = std::move(result);
    return OperationDone();
}

std::string SizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// The resize window's OK (method 0 plain, 1 oversampling, 2 bilinear), its limit included; the
// two high-quality methods are offered from 16 bits and work on full colour.
OperationResult Resize(ImageBlock& picture, int method, int width, int height, Progress& progress)
{
    // Method 0 scales the picture at its own depth; the other two calculate with 24-bit pixels.
    // The depth is tested before the conversion, so a picture that is refused here has not been
    // changed.
    if (method != 0) {
        if (!kFullColourDepths.Has(picture.BitCount()))
            return OperationFailed(DepthRefusal(kFullColourDepths, true, picture.BitCount()));
        // The picture is moved into the conversion and does not survive a failure, hence the test
        // for an empty block as well as for the depth.
        picture = FullColour(std::move(picture), kCaption, QT_TRANSLATE_NOOP("Kit", "増色処理中"));
        if (!picture || picture.BitCount() != 24) return KitFailure("conversion to 24 bits failed");
    }
    if (!ResizeAllowed(width, height))
        return OperationFailed(SizeText(width, height) + " is more than the " + std::to_string(kResizeMaxPixels) +
                               " pixels a resize may make");
    // ResizeSteps fixes the length from the new height. Begin and End are both tied to method != 0
    // and must stay a pair, and End comes before the result is judged, so the progress is closed
    // for a failed resize too.
    if (method != 0) progress.Begin(kCaption, QT_TRANSLATE_NOOP("Kit", "拡大縮小処理中"), ResizeSteps(height));
    picture = ResizePicture(std::move(picture), method, width, height, progress);
    if (method != 0) progress.End();
    return ExpectShape(picture && picture.Width() == width && picture.Height() == height, "resizing failed");
}

// A resize band by band with a resampler of rows (AreaAverageRows, BilinearRows), on a 24-bit
// picture only: the blocks are made as the run makes its destination.
template <typename Rows>
JpegResizeWork RowsResize(const OperationArgs& args, const ImageBlock& decoded, int height)
{
    // The target size comes from the arguments, while height is the source height, passed on its
    // own; of decoded only the width and the depth are used.
    const int width = args.Int("width"), rows = args.Int("height");
    // An empty work description, without functions, says that this resize cannot be done in bands.
    if (decoded.BitCount() != 24) return {};
    // Shared because the needs and make functions below outlive this call; both hold the same
    // resampler, which is const and so not changed by either.
    const auto resampler = std::make_shared<const Rows>(decoded.Width(), height, width, rows);
    // Compiled for AreaAverageRows only, so BilinearRows does not have to offer CoversEveryRow.
    if constexpr (std::is_same_v<Rows, AreaAverageRows>)
        if (!resampler->CoversEveryRow()) return {};
    // needs tells which source rows a range of new rows depends on, newRows makes a block for n
    // new rows at the target width, and make fills such a block from a window of source rows.
    // first and windowFirst say where the block and the window start in their full pictures.
    return {.width = width,
            .height = rows,
            .needs = [resampler](int first, int last) { return resampler->Needs(first, last); },
            .newRows = [width](int n) { return CreateBlankDib(width, n, 3); },
            .make = [resampler](ImageBlock& out, int first, const ImageBlock& window,
                                int windowFirst) { return resampler->Make(out, first, window, windowFirst); }};
}

OperationResult RunAutoCorrection(ImageBlock& picture, AutoCorrection kind, const OperationArgs& args,
                                  Progress& progress)
{
    // The settings are loaded on each run, so the options follow what is stored now. A clip
    // argument then replaces that one option: with clip=10 the rest still comes from the settings.
    LoadSettings();
    AutoCorrectionOptions options = AutoCorrectionFromSettings(Settings(), kind);
    if (args.Given("clip")) options.clip = args.Int("clip");
    // The number of steps depends on the options, so this has to follow the clip override.
    progress.Begin(kCaption, kProcessing, AutoCorrectionSteps(picture.Height(), kind, options));
    const bool ok = AutoCorrect(picture, kind, options, progress);
    progress.End();
    return ViewResult(ok, picture);
}

// Shared last step of rgb-balance, yuv and colour-variation, which differ only in how they arrive
// at the three offsets.
OperationResult Offsets(ImageBlock& picture, const RgbOffsets& o)
{
    return ApplyRgbOffsets(picture, o) ? OperationDone() : KitFailure("colour balance failed");
}

std::string DepthText(int bits)
{
    return std::to_string(bits) + (bits == 1 ? " bit" : " bits");
}

// The colour reduction window's depth rules: what it would not let be chosen is refused.
OperationResult Dither(ImageBlock& picture, const OperationArgs& args)
{
    const int bits = args.Int("bits"), depth = picture.BitCount();
    // The window's item number for the depth: 8, 4 and 1 bits are items 0, 1 and 2. The loop below
    // lists the depths in the same order.
    const int count = bits == 8 ? 0 : bits == 4 ? 1 : 2;
    const DitherChoices allowed = DitherChoicesFor(depth, count, 0, 0);
    if (!allowed.countGroup) return OperationFailed("a 1-bit picture has no fewer colours to reduce to");
    if (!allowed.countItems[static_cast<std::size_t>(count)]) {
        std::string offered;
        std::size_t item = 0;
        for (int b : {8, 4, 1}) {
            // item moves on for refused entries as well, which keeps it in step with b. If items 1
            // and 2 are allowed, the message ends in "bits=4 or 1 can be chosen".
            if (!allowed.countItems[item++]) continue;
            if (!offered.empty()) offered += " or ";
            offered += std::to_string(b);
        }
        return OperationFailed("cannot reduce a picture of " + DepthText(depth) + " to " + DepthText(bits) +
                               " (bits=" + offered + " can be chosen)");
    }
    // The second argument counts the other way round from the parameter: diffuse=1 becomes 0 and
    // diffuse=0 becomes 1.
    const DitherCall call = DitherCallFor(count, args.Int("diffuse") ? 0 : 1, args.Int("fixed"));
    picture = ImgKitConvertColor(std::move(picture), call.bits, call.fixedPalette, call.errorDiffusion, kCaption,
                                 QT_TRANSLATE_NOOP("Kit", "減色処理中"));
    // The old picture was moved into the call, so success is judged by what came back: a block
    // that exists and has the requested depth.
    return ExpectShape(picture && picture.BitCount() == bits, "colour reduction failed");
}

// One declaration for the forward and the backward sweep, so that the two take the same ranges and
// defaults.
std::vector<ParamDecl> SelectiveParams()
{
    return {param::Int("direction", 0, 1, 0), param::Int("threshold", 0, 255, 16), param::Int("mode", 0, 1, 0)};
}

// The row reach, the step count and the run of soften all read their arguments through this
// function, so they agree after the direction has been adjusted. The values in braces follow the
// field order of SoftenSettings: area, direction, degree, threshold, method.
SoftenSettings SoftenArgs(const OperationArgs& a)
{
    return WithAllowedDirection(
        {a.Int("area"), a.Int("direction"), a.Int("degree"), a.Int("threshold"), a.Int("method")});
}

// A 3 x 3 neighbourhood, or a sweep whose rows read the next row as it was.
int OneRow(const OperationArgs&)
{
    return 1;
}

// Adjacent-point averaging sweeps degree times, each reading one row further; the in-plane
// window reads the rows it smoothed above, unless it is a row.
int SoftenReach(const OperationArgs& a)
{
    const SoftenSettings s = SoftenArgs(a);
    // degree=3 with method=1 therefore reaches 3 rows.
    if (s.method == 1) return s.degree;
    // A horizontal window stays inside its row, so the reach is 0. Otherwise a row depends on
    // smoothed rows above it, which depend on those above them; no fixed count of rows covers
    // that, and -1 is returned instead.
    return s.direction == 0 ? 0 : -1;
}

std::vector<Operation> MakeTable()
{
    using param::Choice;
    using param::Decimal;
    using param::Int;
    using param::IntOr;
    // Designated initialisers must follow the order in which Operation declares its members, and
    // what an entry leaves out keeps its default. An entry with progressText and steps does not
    // call Begin in its run; Resize and RunAutoCorrection, whose entries have neither, call Begin
    // and End themselves.
    return {
        {.name = "bright",
         .help = "brightness curve: positive brightens, negative darkens",
         .params = {Decimal("factor", -2.5, 2.5, 0.25).FirstInWindow(0).SliderStep(0.05)},
         .rowLocal = true,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 // Works on the block in place. An omitted factor is 0.25, while the window starts
                 // at 0.
                 return ImgKitBright(p, kCaption, QT_TRANSLATE_NOOP("Kit", "輝度調整中"), a.Double("factor"))
                            ? OperationDone()
                            : KitFailure("brightness failed");
             },
         .examples = {"factor=0.6", "factor=-1.5"}},
        {.name = "rgb",
         .help = "move red, green and blue towards white (positive) or black (negative), in percent",
         .params = {Int("r", -50, 50, 0), Int("g", -50, 50, 0), Int("b", -50, 50, 0)},
         .rowLocal = true,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 // The three percentages go to the kit as they are; the YUV and balance entries
                 // further down derive theirs first and pass through Offsets.
                 return ImgKitRGB(p, kCaption, QT_TRANSLATE_NOOP("Kit", "カラーバランス調整中"), a.Int("r"), a.Int("g"),
                                  a.Int("b"))
                            ? OperationDone()
                            : KitFailure("colour balance failed");
             },
         .examples = {"r=10,g=-20,b=50"}},
        {.name = "gray",
         .help = "grey scale: an 8-bit picture with a 256-level grey table",
         .rowLocal = true,
         .run =
             [](ImageBlock& p, const OperationArgs&, Progress&) {
                 // Converts whatever it is given; the grayscale entry below first asks whether
                 // there is anything to convert.
                 p = ImgKitSetGray(std::move(p), kCaption, QT_TRANSLATE_NOOP("Kit", "グレースケール変換中"));
                 return ExpectShape(p && p.BitCount() == 8, "grey scale failed");
             }},
        {.name = "negative",
         .help = "negative: every colour reversed",
         .rowLocal = true,
         .run =
             [](ImageBlock& p, const OperationArgs&, Progress&) {
                 return ImgKitColorReverse(p, kCaption, QT_TRANSLATE_NOOP("Kit", "ネガポジ反転中"))
                            ? OperationDone()
                            : KitFailure("negative failed");
             }},
        {.name = "rotate",
         .help = "0 turn by 180 degrees, 1 by 90 to the left, 2 by 90 to the right, 3 flip upside down, 4 mirror",
         .params = {Int("code", 0, 4)},
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 const int code = a.Int("code");
                 // Read before the move, since p no longer holds the picture afterwards.
                 const int width = p.Width(), height = p.Height();
                 p = ImgKitRotation(std::move(p), kCaption, QT_TRANSLATE_NOOP("Kit", "回転反転処理中"), code);
                 // Quarter turns exchange the sides: 400 x 300 with code=1 has to come back as 300
                 // x 400, while codes 0, 3 and 4 keep the size.
                 const bool turned = code == 1 || code == 2;
                 return ExpectShape(p && p.Width() == (turned ? height : width) &&
                                        p.Height() == (turned ? width : height),
                                    "rotation failed");
             },
         .examples = {"code=1", "code=0", "code=2", "code=3", "code=4"}},
        {.name = "size",
         .help = "plain scaling to width x height pixels",
         .params = {Int("width", 1, 65535), Int("height", 1, 65535)},
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 const int width = a.Int("width"), height = a.Int("height");
                 p = ImgKitImageSize(std::move(p), kCaption, QT_TRANSLATE_NOOP("Kit", "サイズ変更中"), width, height);
                 return ExpectShape(p && p.Width() == width && p.Height() == height, "scaling failed");
             },
         .examples = {"width=397,height=301", "width=1500,height=1100"}},
        {.name = "cut",
         .help = "keep the rectangle with the corners (left, top) and (right, bottom), both included",
         .params = {Int("left", 0, 65534), Int("top", 0, 65534), Int("right", 0, 65534), Int("bottom", 0, 65534)},
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 const int left = a.Int("left"), top = a.Int("top");
                 // Corners beyond the picture are allowed and count as its last column or row. For
                 // left=1,top=2,right=700,bottom=500 on 640 x 480 these become 639 and 479, so the
                 // result must measure 639 x 478.
                 const int right = std::min(a.Int("right"), p.Width() - 1);
                 const int bottom = std::min(a.Int("bottom"), p.Height() - 1);
                 // After that limit, this catches a rectangle that starts outside: left=700 in a
                 // picture 640 wide is greater than 639.
                 if (left > right || top > bottom)
                     return OperationFailed("the rectangle lies outside the " + std::to_string(p.Width()) + " x " +
                                            std::to_string(p.Height()) + " picture");
                 // The kit receives the corners as given; the limited ones serve the tests before
                 // and after the call.
                 p = ImgKitRectCut(std::move(p), kCaption, QT_TRANSLATE_NOOP("Kit", "切り抜き中"), left, top,
                                   a.Int("right"), a.Int("bottom"));
                 return ExpectShape(p && p.Width() == right - left + 1 && p.Height() == bottom - top + 1,
                                    "cropping failed");
             },
         .check = [](const OperationArgs& a) -> std::string {
             // Looks at the arguments alone, so it can refuse without a picture. Equal corners
             // pass, as both are included and make one column or row.
             if (a.Int("right") < a.Int("left")) return "right must not be less than left";
             if (a.Int("bottom") < a.Int("top")) return "bottom must not be less than top";
             return {};
         },
         .examples = {"left=1,top=2,right=700,bottom=500"}},
        {.name = "convert-color",
         .help = "colour depth: fixed 1 uses the standard colours, 0 an optimised palette; diffuse 1 spreads the "
                 "error, 0 takes the nearest colour",
         .params = {Choice("bits", {1, 4, 8, 24}), Int("fixed", 0, 1, 0), Int("diffuse", 0, 1, 1)},
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 const int bits = a.Int("bits");
                 // Takes any of the four depths for any picture, including more bits than it has;
                 // the dither entry is the one that applies the reduction window's rules.
                 p = ImgKitConvertColor(std::move(p), bits, a.Int("fixed"), a.Int("diffuse"), kCaption,
                                        QT_TRANSLATE_NOOP("Kit", "減色処理中"));
                 return ExpectShape(p && p.BitCount() == bits, "colour conversion failed");
             },
         .examples = {"bits=8", "bits=1", "bits=4,fixed=1,diffuse=0", "bits=24"}},
        {.name = "mosaic",
         .help = "blocks of size x size pixels take their average colour",
         .params = {Int("size", 2, 256, 8).InWindow(2, 16, 4)},
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 return ImgKitMosaic(p, kCaption, QT_TRANSLATE_NOOP("Kit", "モザイク処理中"), a.Int("size"))
                            ? OperationDone()
                            : KitFailure("mosaic failed");
             },
         .examples = {"", "size=7"}},
        {.name = "emboss",
         .help = "emboss",
         .rowReach = OneRow,
         .run =
             [](ImageBlock& p, const OperationArgs&, Progress&) {
                 return ImgKitEmboss(p, kCaption, QT_TRANSLATE_NOOP("Kit", "エンボス処理中"))
                            ? OperationDone()
                            : KitFailure("emboss failed");
             }},
        {.name = "filter",
         .help = "edge extraction: 3 Roberts, 4 Laplacian",
         .params = {Choice("kind", {3, 4})},
         .rowReach = OneRow,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 // Choice admits 3 and 4 only, so the cast cannot produce another kind.
                 const auto kind = static_cast<ImgKitEdgeFilter>(a.Int("kind"));
                 return ImgKitFilter(p, kCaption, QT_TRANSLATE_NOOP("Kit", "輪郭抽出中"), kind)
                            ? OperationDone()
                            : KitFailure("edge extraction failed");
             },
         .examples = {"kind=3", "kind=4"}},
        {.name = "contrast",
         .help = "contrast about the middle level 128 (-100 makes everything 128)",
         .params = {Int("amount", -100, 100).FirstInWindow(0)},
         .depths = kToneDepths,
         .rowLocal = true,
         .progressText = QT_TRANSLATE_NOOP("Kit", "コントラスト調整中"),
         .steps = ToneRows,
         .run = [](ImageBlock& p, const OperationArgs& a,
                   Progress& g) { return OnView(p, [&](TMDIB& d) { return d.AdjustContrast(a.Int("amount"), g); }); },
         .examples = {"amount=37"}},
        {.name = "gamma",
         .help = "gamma curve, gamma x 100: above 100 lightens the middle tones",
         .params = {Int("value", 10, 300).FirstInWindow(100)},
         .depths = kToneDepths,
         .rowLocal = true,
         .progressText = QT_TRANSLATE_NOOP("Kit", "ガンマ補正中"),
         .steps = ToneRows,
         .run = [](ImageBlock& p, const OperationArgs& a,
                   Progress& g) { return OnView(p, [&](TMDIB& d) { return d.AdjustGamma(a.Int("value"), g); }); },
         .examples = {"value=77"}},
        {.name = "saturation",
         .help = "saturation about each pixel's mean (-100 makes it grey)",
         .params = {Int("amount", -100, 100).FirstInWindow(0)},
         .depths = kToneDepths,
         .rowLocal = true,
         .progressText = QT_TRANSLATE_NOOP("Kit", "彩度調整中"),
         .steps = ToneRows,
         .run = [](ImageBlock& p, const OperationArgs& a,
                   Progress& g) { return OnView(p, [&](TMDIB& d) { return d.AdjustSaturation(a.Int("amount"), g); }); },
         .examples = {"amount=-45"}},
        {.name = "levels",
         .help = "stretch low..high to 0..255; channel 0 all, 1 red, 2 green, 3 blue",
         .params = {Int("low", 0, 255), Int("high", 0, 255), Int("channel", 0, 3, 0)},
         .depths = kToneDepths,
         .rowLocal = true,
         .progressText = QT_TRANSLATE_NOOP("Kit", "レベル補正中"),
         .steps = ToneRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // The lambda holds a and g by reference, which is fine because OnView calls it
                 // before returning. The same goes for the other OnView entries.
                 return OnView(
                     p, [&](TMDIB& d) { return d.StretchLevels(a.Int("low"), a.Int("high"), a.Int("channel"), g); });
             },
         .examples = {"low=20,high=230", "low=20,high=230,channel=1"}},
        {.name = "hue",
         .help = "rotate every hue by degrees",
         .params = {Int("degrees", -180, 180).FirstInWindow(0)},
         .depths = kToneDepths,
         .rowLocal = true,
         .progressText = QT_TRANSLATE_NOOP("Kit", "色相調整中"),
         .steps = ToneRows,
         .run = [](ImageBlock& p, const OperationArgs& a,
                   Progress& g) { return OnView(p, [&](TMDIB& d) { return d.RotateHue(a.Int("degrees"), g); }); },
         .examples = {"degrees=-133"}},
        {.name = "emphasize-hue",
         .help = "keep the hues within width degrees of center (saturation in) and change the rest (saturation "
                 "out); 24 bits",
         .params = {Int("center", -180, 180).FirstInWindow(0), Int("width", 1, 180, 30).InWindow(10, 120, 65),
                    Int("in", -100, 100, 0), Int("out", -100, 100, -100)},
         .depths = k24Bits,
         .rowLocal = true,
         .progressText = QT_TRANSLATE_NOOP("Kit", "特定色相の強調中"),
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 return OnView(p, [&](TMDIB& d) {
                     // in applies to the hues inside the range and out to the others:
                     // center=30,width=50 takes hues from -20 to 80 as inside.
                     return d.EmphasizeHue(a.Int("center"), a.Int("width"), a.Int("in"), a.Int("out"), g);
                 });
             },
         .examples = {"center=30,width=50,in=40,out=-60"}},
        {.name = "smooth-forward",
         .help = "recursive averaging from the top: mode 0 horizontal, 1 vertical, 2 both; 24 bits",
         .params = {Int("mode", 0, 2, 2)},
         .depths = k24Bits,
         .rowReach = OneRow,
         .progressText = QT_TRANSLATE_NOOP("Kit", "スムージング中"),
         .steps = SweepRows,
         .run = [](ImageBlock& p, const OperationArgs& a,
                   Progress& g) { return OnView(p, [&](TMDIB& d) { return d.SmoothForward(a.Int("mode"), g); }); }},
        {.name = "smooth-backward",
         .help = "the same from the bottom and from the right; 24 bits",
         .params = {Int("mode", 0, 2, 2)},
         .depths = k24Bits,
         .rowReach = OneRow,
         .progressText = QT_TRANSLATE_NOOP("Kit", "スムージング中"),
         .steps = SweepRows,
         .run = [](ImageBlock& p, const OperationArgs& a,
                   Progress& g) { return OnView(p, [&](TMDIB& d) { return d.SmoothBackward(a.Int("mode"), g); }); }},
        {.name = "selective-smooth-forward",
         .help = "average neighbours that differ by less than threshold (mode 0) or by more (mode 1); direction 0 "
                 "horizontal, 1 vertical; 24 bits",
         .params = SelectiveParams(),
         .depths = k24Bits,
         .rowReach = OneRow,
         .progressText = QT_TRANSLATE_NOOP("Kit", "スムージング中"),
         .steps = SweepRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 return OnView(p, [&](TMDIB& d) {
                     // direction and mode are both 0 or 1, so exchanging them would compile and
                     // pass the range checks; keep this order here and in the backward sweep.
                     return d.SelectiveSmoothForward(a.Int("direction"), a.Int("threshold"), a.Int("mode"), g);
                 });
             }},
        {.name = "selective-smooth-backward",
         .help = "the same in the reverse sweep; 24 bits",
         .params = SelectiveParams(),
         .depths = k24Bits,
         .rowReach = OneRow,
         .progressText = QT_TRANSLATE_NOOP("Kit", "スムージング中"),
         .steps = SweepRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 return OnView(p, [&](TMDIB& d) {
                     return d.SelectiveSmoothBackward(a.Int("direction"), a.Int("threshold"), a.Int("mode"), g);
                 });
             }},
        {.name = "area-average",
         .help = "high-quality resize to width x height by area averaging; 24 bits",
         .params = {Int("width", 1, 65535), Int("height", 1, 65535)},
         .depths = k24Bits,
         .rowResize = RowsResize<AreaAverageRows>,
         .progressText = QT_TRANSLATE_NOOP("Kit", "画像縮小中"),
         .steps = HeightKey,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // The parameters alone would allow 65535 x 65535, about 12.9 GB at 24 bits, so
                 // the allocation has to be tested. p is replaced only after the resampling has
                 // read it.
                 ImageBlock resized = CreateBlankDib(a.Int("width"), a.Int("height"), 3);
                 if (!resized) return KitFailure("cannot make a picture of that size");
                 ResampleAreaAverage(resized, p, g);
                 p = std::move(resized);
                 return OperationDone();
             },
         .examples = {"width=500,height=400", "width=800,height=600", "width=1900,height=1300"}},
        {.name = "sharpen",
         .help = "sharpen: type 0 fine, 1 strong (eight neighbours), 2 strong (diagonal weights); makes the "
                 "picture full colour first",
         .params = {Int("type", 0, 2, 0), Int("strength", 10, 90, 50)},
         .fullColourFirst = true,
         .rowReach = OneRow,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // fullColourFirst asks for 24 bits before the run, which is the depth
                 // InnerFilter's shorter copy is made for. The outermost pixels lack some of their
                 // eight neighbours and keep the picture's values.
                 return InnerFilter(
                     p, [&](TMDIB& d, const TMDIB& s) { return Sharpen(d, s, a.Int("type"), a.Int("strength"), g); });
             },
         .examples = {"", "type=1,strength=70", "type=2,strength=90"}},
        {.name = "soften",
         .help = "soften: area 0 everywhere, 1 away from edges, 2 on edges only; direction 0 horizontal, 1 "
                 "vertical, 2 both; method 0 in-plane smoothing, 1 adjacent-point averaging (which with area 1 or 2 "
                 "turns direction 2 into 0); makes the picture full colour first",
         .params = {Int("area", 0, 2, 0), Int("direction", 0, 2, 2), Int("degree", 1, 4, 1),
                    Int("threshold", 0, 255, 64), Int("method", 0, 1, 0)},
         .fullColourFirst = true,
         .rowReach = SoftenReach,
         .progressText = kProcessing,
         .steps = [](const ImageBlock& p, const OperationArgs& a) { return p.Height() * SoftenArgs(a).degree; },
         .run = [](ImageBlock& p, const OperationArgs& a,
                   Progress& g) { return Replace(p, Soften(p, SoftenArgs(a), g)); },
         .examples = {"", "area=1,degree=2", "area=2,direction=1,degree=3,method=1"}},
        {.name = "median",
         .help = "3 x 3 median: mode 0 everywhere, 1 keeping edges (neighbours more than threshold apart); 16 bits "
                 "or more",
         .params = {Int("mode", 0, 1, 0), Int("threshold", 16, 128, 72)},
         .depths = kFullColourDepths,
         .fullColourFirst = true,
         .rowReach = OneRow,
         .progressText = kProcessing,
         .steps = PictureRows,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 return InnerFilter(p, [&](TMDIB& d, const TMDIB& s) {
                     // InnerFilter's block starts without the inner pixels, so a pixel that mode 1
                     // decides to keep must still be written to d.
                     return MedianFilter(d, s, a.Int("mode"), a.Int("threshold"), g);
                 });
             },
         .examples = {"", "mode=1,threshold=40"}},
        {.name = "red-eye",
         .help = "red-eye correction inside the rectangle x, y, width x height: pixels whose red is at least 40 and "
                 "more than 1.5 times the mean of green and blue take that mean as their red, softly at the "
                 "rectangle's border and for the barely red; makes the picture full colour first",
         .params = {Int("x", 0, 65535), Int("y", 0, 65535), Int("width", 1, 65535), Int("height", 1, 65535)},
         .fullColourFirst = true,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 const RedEyeRect rect{a.Int("x"), a.Int("y"), a.Int("width"), a.Int("height")};
                 // A false return is reported as a rectangle that misses the picture, using the
                 // size p has after the conversion to full colour.
                 if (CorrectRedEye(p, rect)) return OperationDone();
                 return OperationFailed("the rectangle lies outside the " + SizeText(p.Width(), p.Height()) +
                                        " picture");
             },
         .examples = {"x=2,y=2,width=8,height=6"}},
        {.name = "auto1",
         .help = "automatic brightness and contrast: the brightness levels stretched to 0..255, clip in thousandths "
                 "of the pixels; then the settings' gamma and colour offsets when they are ticked",
         .params = {IntOr("clip", 1, 10, "IppatsuAContrast of the settings")},
         .fullColourFirst = true,
         .run = [](ImageBlock& p, const OperationArgs& a,
                   Progress& g) { return RunAutoCorrection(p, AutoCorrection::BrightnessContrast, a, g); },
         .examples = {"", "clip=10"}},
        {.name = "auto2",
         .help = "automatic brightness, contrast and colour: red, green and blue each stretched on its own levels; "
                 "otherwise as auto1",
         .params = {IntOr("clip", 1, 10, "IppatsuBContrast of the settings")},
         .fullColourFirst = true,
         .run = [](ImageBlock& p, const OperationArgs& a,
                   Progress& g) { return RunAutoCorrection(p, AutoCorrection::WithColour, a, g); },
         .examples = {"", "clip=1"}},
        {.name = "noise-a",
         .help = "noise removal A: enlarge twice, median, reduce back; makes the picture full colour first",
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = [](const ImageBlock& p, const OperationArgs&) { return 5 * p.Height(); },
         .run = [](ImageBlock& p, const OperationArgs&, Progress& g) { return Replace(p, NoiseRemovalA(p, g)); }},
        {.name = "noise-b",
         .help = "noise removal B: soften away from edges, both directions, degree 1, threshold 50; 16 bits or more",
         .depths = kFullColourDepths,
         .fullColourFirst = true,
         .progressText = kProcessing,
         .steps = [](const ImageBlock& p, const OperationArgs&) { return p.Height() * kNoiseRemovalB.degree; },
         .run = [](ImageBlock& p, const OperationArgs&,
                   Progress& g) { return Replace(p, Soften(p, kNoiseRemovalB, g)); }},
        {.name = "bilinear",
         .help = "bilinear interpolation to width x height; 16 bits or more",
         .params = {Int("width", 1, 65535), Int("height", 1, 65535)},
         .depths = kFullColourDepths,
         .fullColourFirst = true,
         .rowResize = RowsResize<BilinearRows>,
         .progressText = QT_TRANSLATE_NOOP("Kit", "拡大縮小処理中"),
         .steps = HeightKey,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 ImageBlock resized = CreateBlankDib(a.Int("width"), a.Int("height"), 3);
                 if (!resized) return KitFailure("cannot make a picture of that size");
                 // Unlike the area average, this resampler reports whether it worked. On a refusal
                 // p is untouched and its depth goes into the message.
                 if (!ResampleBilinear(resized, p, g)) return ViewResult(false, p);
                 p = std::move(resized);
                 return OperationDone();
             },
         .examples = {"width=500,height=400", "width=1300,height=900"}},
        {.name = "resize",
         .help = "resize to width x height: method 0 plain, 1 oversampling (16 bits or more), 2 bilinear (16 bits "
                 "or more); at most 22000000 pixels",
         .params = {Choice("method", {0, 1, 2}), Int("width", 1, 65535), Int("height", 1, 65535)},
         .run = [](ImageBlock& p, const OperationArgs& a,
                   Progress& g) { return Resize(p, a.Int("method"), a.Int("width"), a.Int("height"), g); },
         .examples = {"method=1,width=500,height=400", "method=0,width=300,height=200",
                      "method=2,width=1000,height=700"}},
        {.name = "aspect",
         .help = "aspect correction keeping the width: 54 from a 4:3 to a 5:4 screen (height x 16 / 15), 43 back "
                 "(height x 15 / 16); oversampling above 8 bits",
         .params = {Choice("to", {54, 43})},
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 // Only the height changes: to=54 makes 1280 x 960 into 1280 x 1024, and to=43
                 // takes 1024 rows back to 960.
                 const AspectTarget t = AspectCorrection(p.Width(), p.Height(), p.BitCount(), a.Int("to") == 54);
                 // Goes through Resize with method 1, and so also gets its depth rule, its pixel
                 // limit and its own progress. The plain path only has its resulting size checked.
                 if (t.oversampling) return Resize(p, 1, t.width, t.height, g);
                 p = AspectScalePlain(std::move(p), t.width, t.height);
                 return ExpectShape(p && p.Width() == t.width && p.Height() == t.height, "scaling failed");
             },
         .examples = {"to=54", "to=43"}},
        {.name = "crop",
         .help = "keep width x height pixels placed by anchor: 1 top-left, 2 top, 3 top-right, 4 left, 5 centre, 6 "
                 "right, 7 bottom-left, 8 bottom, 9 bottom-right",
         .params = {Int("width", 1, 65535), Int("height", 1, 65535), Int("anchor", 1, 9, 5)},
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 const int w = a.Int("width"), h = a.Int("height");
                 // A crop larger than the picture is refused, where cut would limit its corners.
                 // Equal sizes pass.
                 if (w > p.Width() || h > p.Height())
                     return OperationFailed("a " + SizeText(w, h) + " crop does not fit in the " +
                                            SizeText(p.Width(), p.Height()) + " picture");
                 // The rectangle first: the picture is moved into the call, in whichever order the
                 // compiler takes the arguments (found by fuzzing a clang build).
                 const auto rect = AnchorCrop(p.Width(), p.Height(), w, h, a.Int("anchor"));
                 p = CutCropRect(std::move(p), rect);
                 return ExpectShape(p && p.Width() == w && p.Height() == h, "cropping failed");
             },
         .examples = {"width=5,height=4", "width=10,height=7,anchor=9"}},
        {.name = "rgb-balance",
         .help = "colour balance in percent towards red, green, blue (negative: cyan, magenta, yellow); keep 1 keeps "
                 "the brightness (each loses half of the other two)",
         .params = {Int("r", -50, 50, 0), Int("g", -50, 50, 0), Int("b", -50, 50, 0), Int("keep", 0, 1, 1)},
         .rowLocal = true,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 // keep arrives as 0 or 1 and is turned into the yes or no that RgbBalanceOffsets
                 // takes.
                 return Offsets(p, RgbBalanceOffsets(a.Int("r"), a.Int("g"), a.Int("b"), a.Int("keep") == 1));
             },
         .examples = {"r=30,b=-30", "r=-50,g=50,keep=0"}},
        {.name = "yuv",
         .help = "colour balance in YUV: y brightness, u blueness, v redness, in percent",
         .params = {Int("y", -50, 50, 0), Int("u", -50, 50, 0), Int("v", -50, 50, 0)},
         .rowLocal = true,
         .run = [](ImageBlock& p, const OperationArgs& a,
                   Progress&) { return Offsets(p, YuvOffsets(a.Int("y"), a.Int("u"), a.Int("v"))); },
         .examples = {"y=10,u=-20,v=30"}},
        {.name = "grayscale",
         .help = "grey scale as the program's command makes it: an 8-bit grey picture; grey and black-and-white "
                 "pictures stay as they are",
         .rowLocal = true,
         .run =
             [](ImageBlock& p, const OperationArgs&, Progress&) {
                 ImgKitInfo info;
                 if (!ImgKitImageInfo(p, info)) return KitFailure("not a picture");
                 const PictureDepth depth = DepthOfKind(info.kind);
                 // A picture that needs no conversion counts as done, not as a failure, and stays
                 // at its own depth, which need not be 8 bits.
                 if (!GrayscaleAccepted(depth.bitDepth, depth.gray)) return OperationDone();
                 p = ImgKitSetGray(std::move(p), kCaption, QT_TRANSLATE_NOOP("Kit", "ｸﾞﾚｰｽｹｰﾙ化"));
                 return ExpectShape(p && p.BitCount() == 8, "grey scale failed");
             }},
        {.name = "sepia",
         .help = "sepia: grey, tinted warm (red +30, blue -30), as a full-colour picture",
         .rowLocal = true,
         .progressText = kProcessing,
         .steps = [](const ImageBlock&, const OperationArgs&) { return kSepiaSteps; },
         .run =
             [](ImageBlock& p, const OperationArgs&, Progress& g) {
                 // Sepia consumes the picture, so an empty or wrong block is caught by the depth
                 // test below. Its progress length is the fixed kSepiaSteps, whatever the size of
                 // the picture.
                 p = Sepia(std::move(p), g);
                 return ExpectShape(p && p.BitCount() == 24, "sepia failed");
             }},
        // The conversion the declaration asks for is the whole operation.
        {.name = "full-colour",
         .help = "full colour: a palette, 16 or 32-bit picture as 24 bits",
         .fullColourFirst = true,
         .run = [](ImageBlock&, const OperationArgs&, Progress&) { return OperationDone(); }},
        {.name = "dither",
         .help = "colour reduction to fewer bits than the picture has, as the reduction window allows; diffuse 1 "
                 "spreads the error, 0 takes the nearest colour; fixed 1 the standard colours, 0 an optimised palette",
         .params = {Choice("bits", {8, 4, 1}), Int("diffuse", 0, 1, 1), Int("fixed", 0, 1, 0)},
         .run = [](ImageBlock& p, const OperationArgs& a, Progress&) { return Dither(p, a); },
         .examples = {"bits=8", "bits=4,diffuse=0,fixed=1", "bits=1"}},
        {.name = "colour-variation",
         .help = "the colour variation's offsets: u towards blue (negative: yellow), v towards red (negative: green)",
         .params = {Int("u", -50, 50, 0), Int("v", -50, 50, 0)},
         .rowLocal = true,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 // The inner braces fill the variation's value in the order u, v.
                 return Offsets(p, ColourVariationOffsets({a.Int("u"), a.Int("v")}));
             },
         .examples = {"u=-8,v=16"}},
        // Brightness is the kit's, with the kit's own progress; the others are tone curves.
        {.name = "variation",
         .help = "the tone variation at value (100 unchanged): mode 0 gamma, 1 saturation, 2 brightness, 3 contrast "
                 "(saturation and contrast stop at 200, brightness works within 50..150)",
         .params = {Int("mode", 0, 3), Int("value", 30, 300)},
         .rowLocal = true,
         .progressText = kProcessing,
         .steps =
             [](const ImageBlock& p, const OperationArgs& a) {
                 // Brightness announces no steps; the other modes count rows above 8 bits and none
                 // for a palette picture.
                 return static_cast<ToneVariation>(a.Int("mode")) == ToneVariation::Brightness ? 0 : ToneRows(p, a);
             },
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress& g) {
                 const auto mode = static_cast<ToneVariation>(a.Int("mode"));
                 // Tested here and not declared as the entry's depths, because the limit does not
                 // hold for brightness, which shares the entry. ApplyToneVariation's own outcome
                 // is not looked at below, so an unsuitable depth has to be refused before it.
                 if (mode != ToneVariation::Brightness && !kToneDepths.Has(p.BitCount()))
                     return OperationFailed(DepthRefusal(kToneDepths, false, p.BitCount()));
                 ApplyToneVariation(p, mode, a.Int("value"), g);
                 return OperationDone();
             },
         .examples = {"mode=0,value=148", "mode=1,value=300", "mode=2,value=200", "mode=3,value=50"}},
    };
}

} // namespace

std::span<const Operation> AdjustOperations()
{
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // for its callers. Being const, the table cannot grow and move its entries; with a local that
    // is not static the span would dangle.
    static const std::vector<Operation> table = MakeTable();
    return table;
}
