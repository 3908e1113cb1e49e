#include "cli/operations.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "adjust/auto_correct.h"
#include "adjust/auto_levels.h"
#include "adjust/colour_balance.h"
#include "adjust/colour_depth.h"
#include "adjust/median.h"
#include "adjust/noise.h"
#include "adjust/one_step.h"
#include "adjust/resize.h"
#include "adjust/sharpen.h"
#include "adjust/soften.h"
#include "adjust/variations.h"
#include "app/settings_store.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "imagekit/imgkit.h"

namespace cli {

namespace {

constexpr std::string_view kCaption = "Kumirona";

bool KitFailed(std::string& reason, std::string_view fallback)
{
    reason = ImgKitLastError().empty() ? std::string(fallback) : ImgKitLastError();
    return false;
}

// Kit calls that return the block to keep hand back the one they were given when they fail, so
// success is judged by the shape the result must have.
bool Expect(bool shapeOk, std::string& reason, std::string_view fallback)
{
    return shapeOk || KitFailed(reason, fallback);
}

std::string DepthText(int bits)
{
    return std::to_string(bits) + (bits == 1 ? " bit" : " bits");
}

bool Needs24(const ImageBlock& picture, std::string& reason)
{
    if (picture.BitCount() == 24) return true;
    reason = "needs a 24-bit picture (this one has " + DepthText(picture.BitCount()) +
             "); convert it first with convert-color:bits=24";
    return false;
}

// Tone operations change a colour table in place of pixels; 16 and 32-bit pixels they cannot read.
bool NeedsToneDepth(const ImageBlock& picture, std::string& reason)
{
    const int bits = picture.BitCount();
    if (bits == 1 || bits == 4 || bits == 8 || bits == 24) return true;
    reason = "works on 1, 4, 8 and 24-bit pictures (this one has " + DepthText(bits) +
             "); convert it first with convert-color:bits=24";
    return false;
}

// One of the picture's own operations on the whole picture, with a progress job of one step per row.
template <typename Op>
bool RunOnView(ImageBlock& picture, Progress& progress, std::string_view text, Op op)
{
    progress.Begin(kCaption, text, picture.Height());
    {
        TMDIB view(picture);
        op(view, progress);
    }
    progress.End();
    return true;
}

template <typename Op>
bool Tone(ImageBlock& picture, Progress& progress, std::string_view text, std::string& reason, Op op)
{
    return NeedsToneDepth(picture, reason) && RunOnView(picture, progress, text, op);
}

template <typename Op>
bool Smooth(ImageBlock& picture, Progress& progress, std::string_view text, std::string& reason, Op op)
{
    return Needs24(picture, reason) && RunOnView(picture, progress, text, op);
}

// The window commands that work on 24 bits make a palette, 16 or 32-bit picture full colour first.
bool MadeFullColour(ImageBlock& picture, std::string& reason)
{
    picture = FullColour(std::move(picture), kCaption, "増色処理中");
    return Expect(picture && picture.BitCount() == 24, reason, "conversion to 24 bits failed");
}

// Those that the program offers only from 16 bits refuse palette pictures, and make 16 and
// 32-bit ones full colour.
bool MadeFullColourFrom16(ImageBlock& picture, std::string& reason)
{
    if (picture.BitCount() < 16) {
        reason = "needs a picture of 16 bits or more (this one has " + DepthText(picture.BitCount()) +
                 "); convert it first with full-colour";
        return false;
    }
    return MadeFullColour(picture, reason);
}

// A filter reading the picture and writing its copy, with a progress job of one step per row.
template <typename Op>
bool Filter(ImageBlock& picture, Progress& progress, std::string& reason, Op op)
{
    ImageBlock work = ImgKitCopy(picture, "", "");
    if (!work) return KitFailed(reason, "out of memory");
    progress.Begin(kCaption, "画像処理実行中", picture.Height());
    {
        TMDIB dst(work), src(picture);
        op(dst, src, progress);
    }
    progress.End();
    picture = std::move(work);
    return true;
}

// A new picture made from the old one inside a progress job; an empty result is a failure.
template <typename Op>
bool Replace(ImageBlock& picture, Progress& progress, std::string_view text, int steps, std::string& reason, Op op)
{
    progress.Begin(kCaption, text, steps);
    ImageBlock result = op(progress);
    progress.End();
    if (!result) return KitFailed(reason, "out of memory");
    picture = std::move(result);
    return true;
}

std::string SizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

bool ResizeLimit(int width, int height, std::string& reason)
{
    if (ResizeAllowed(width, height)) return true;
    reason = SizeText(width, height) + " is more than the " + std::to_string(kResizeMaxPixels) +
             " pixels a resize may make";
    return false;
}

// The resize window's OK (method 0 plain, 1 oversampling, 2 bilinear), its limit included.
bool Resize(ImageBlock& picture, int method, int width, int height, Progress& progress, std::string& reason)
{
    if (method != 0 && !MadeFullColourFrom16(picture, reason)) return false;
    if (!ResizeLimit(width, height, reason)) return false;
    if (method != 0) progress.Begin(kCaption, "拡大縮小処理中", ResizeSteps(height));
    picture = ResizePicture(std::move(picture), method, width, height, progress);
    if (method != 0) progress.End();
    return Expect(picture && picture.Width() == width && picture.Height() == height, reason, "resizing failed");
}

bool RunAutoCorrection(ImageBlock& picture, AutoCorrection kind, const OperationArgs& args, Progress& progress,
                       std::string& reason)
{
    if (!MadeFullColour(picture, reason)) return false;
    LoadSettings();
    AutoCorrectionOptions options = AutoCorrectionFromSettings(Settings(), kind);
    if (args.Given("clip")) options.clip = args.Int("clip");
    progress.Begin(kCaption, "画像処理実行中", AutoCorrectionSteps(picture.Height(), kind, options));
    AutoCorrect(picture, kind, options, progress);
    progress.End();
    return true;
}

bool Offsets(ImageBlock& picture, const RgbOffsets& o, std::string& reason)
{
    return ImgKitRGB(picture, kCaption, "色調補正中", o.r, o.g, o.b) || KitFailed(reason, "colour balance failed");
}

// The colour reduction window's depth rules: what it would not let be chosen is refused.
bool Dither(ImageBlock& picture, const OperationArgs& args, std::string& reason)
{
    const int bits = args.Int("bits"), depth = picture.BitCount();
    const int count = bits == 8 ? 0 : bits == 4 ? 1 : 2;
    const DitherChoices allowed = DitherChoicesFor(depth, count, 0, 0);
    if (!allowed.countGroup) {
        reason = "a 1-bit picture has no fewer colours to reduce to";
        return false;
    }
    if (!allowed.countItems[static_cast<std::size_t>(count)]) {
        std::string offered;
        std::size_t item = 0;
        for (int b : {8, 4, 1}) {
            if (!allowed.countItems[item++]) continue;
            if (!offered.empty()) offered += " or ";
            offered += std::to_string(b);
        }
        reason = "cannot reduce a picture of " + DepthText(depth) + " to " + DepthText(bits) + " (bits=" + offered +
                 " can be chosen)";
        return false;
    }
    const DitherCall call = DitherCallFor(count, args.Int("diffuse") ? 0 : 1, args.Int("fixed"));
    picture = ImgKitConvertColor(std::move(picture), call.bits, call.fixedPalette, call.errorDiffusion, kCaption,
                                 "減色処理中");
    return Expect(picture && picture.BitCount() == bits, reason, "colour reduction failed");
}

ParamDef Int(std::string_view key, int low, int high, std::optional<double> fallback = std::nullopt,
              std::vector<int> choices = {})
{
    return {key, ParamType::Int, static_cast<double>(low), static_cast<double>(high), fallback, std::move(choices), {}};
}

// A key that may be left out: the run then takes its value from where whenAbsent says.
ParamDef IntOr(std::string_view key, int low, int high, std::string_view whenAbsent)
{
    return {key, ParamType::Int, static_cast<double>(low), static_cast<double>(high), std::nullopt, {}, whenAbsent};
}

ParamDef Decimal(std::string_view key, double low, double high, std::optional<double> fallback = std::nullopt)
{
    return {key, ParamType::Double, low, high, fallback, {}, {}};
}

const std::vector<ParamDef> kSelectiveParams = {
    Int("direction", 0, 1, 0), Int("threshold", 0, 255, 16), Int("mode", 0, 1, 0)};

} // namespace

const std::vector<OperationDef>& Operations()
{
    static const std::vector<OperationDef> table = {
        {"bright", "brightness curve: positive brightens, negative darkens",
         {Decimal("factor", -2.5, 2.5, 0.25)},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) {
             return ImgKitBright(p, kCaption, "輝度調整中", a.Double("factor")) || KitFailed(r, "brightness failed");
         }},
        {"rgb", "move red, green and blue towards white (positive) or black (negative), in percent",
         {Int("r", -50, 50, 0), Int("g", -50, 50, 0), Int("b", -50, 50, 0)},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) {
             return ImgKitRGB(p, kCaption, "カラーバランス調整中", a.Int("r"), a.Int("g"), a.Int("b")) ||
                    KitFailed(r, "colour balance failed");
         }},
        {"gray", "grey scale: an 8-bit picture with a 256-level grey table",
         {},
         [](ImageBlock& p, const OperationArgs&, Progress&, std::string& r) {
             p = ImgKitSetGray(std::move(p), kCaption, "グレースケール変換中");
             return Expect(p && p.BitCount() == 8, r, "grey scale failed");
         }},
        {"negative", "negative: every colour reversed",
         {},
         [](ImageBlock& p, const OperationArgs&, Progress&, std::string& r) {
             return ImgKitColorReverse(p, kCaption, "ネガポジ反転中") || KitFailed(r, "negative failed");
         }},
        {"rotate", "0 turn by 180 degrees, 1 by 90 to the left, 2 by 90 to the right, 3 flip upside down, 4 mirror",
         {Int("code", 0, 4)},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) {
             const int code = a.Int("code");
             const int width = p.Width(), height = p.Height();
             p = ImgKitRotation(std::move(p), kCaption, "回転反転処理中", code);
             const bool turned = code == 1 || code == 2;
             return Expect(p && p.Width() == (turned ? height : width) && p.Height() == (turned ? width : height), r,
                           "rotation failed");
         }},
        {"size", "plain scaling to width x height pixels",
         {Int("width", 1, 65535), Int("height", 1, 65535)},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) {
             const int width = a.Int("width"), height = a.Int("height");
             p = ImgKitImageSize(std::move(p), kCaption, "サイズ変更中", width, height);
             return Expect(p && p.Width() == width && p.Height() == height, r, "scaling failed");
         }},
        {"cut", "keep the rectangle with the corners (left, top) and (right, bottom), both included",
         {Int("left", 0, 65534), Int("top", 0, 65534), Int("right", 0, 65534), Int("bottom", 0, 65534)},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) {
             const int left = a.Int("left"), top = a.Int("top");
             const int right = std::min(a.Int("right"), p.Width() - 1);
             const int bottom = std::min(a.Int("bottom"), p.Height() - 1);
             if (left > right || top > bottom) {
                 r = "the rectangle lies outside the " + std::to_string(p.Width()) + " x " +
                     std::to_string(p.Height()) + " picture";
                 return false;
             }
             p = ImgKitRectCut(std::move(p), kCaption, "切り抜き中", left, top, a.Int("right"), a.Int("bottom"));
             return Expect(p && p.Width() == right - left + 1 && p.Height() == bottom - top + 1, r, "cropping failed");
         },
         [](const OperationArgs& a, std::string& e) {
             if (a.Int("right") < a.Int("left")) e = "right must not be less than left";
             else if (a.Int("bottom") < a.Int("top")) e = "bottom must not be less than top";
             return e.empty();
         }},
        {"convert-color", "colour depth: fixed 1 uses the standard colours, 0 an optimised palette; diffuse 1 "
                          "spreads the error, 0 takes the nearest colour",
         {Int("bits", 1, 24, std::nullopt, {1, 4, 8, 24}), Int("fixed", 0, 1, 0), Int("diffuse", 0, 1, 1)},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) {
             const int bits = a.Int("bits");
             p = ImgKitConvertColor(std::move(p), bits, a.Int("fixed"), a.Int("diffuse"), kCaption, "減色処理中");
             return Expect(p && p.BitCount() == bits, r, "colour conversion failed");
         }},
        {"mosaic", "blocks of size x size pixels take their average colour",
         {Int("size", 2, 256, 8)},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) {
             return ImgKitMosaic(p, kCaption, "モザイク処理中", a.Int("size")) || KitFailed(r, "mosaic failed");
         }},
        {"emboss", "emboss",
         {},
         [](ImageBlock& p, const OperationArgs&, Progress&, std::string& r) {
             return ImgKitEmboss(p, kCaption, "エンボス処理中") || KitFailed(r, "emboss failed");
         }},
        {"filter", "edge extraction: 3 Roberts, 4 Laplacian",
         {Int("kind", 3, 4, std::nullopt, {3, 4})},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) {
             return ImgKitFilter(p, kCaption, "輪郭抽出中", a.Int("kind")) || KitFailed(r, "edge extraction failed");
         }},
        {"contrast", "contrast about the middle level 128 (-100 makes everything 128)",
         {Int("amount", -100, 100)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return Tone(p, g, "コントラスト調整中", r,
                         [&](TMDIB& d, Progress& q) { d.AdjustContrast(a.Int("amount"), q); });
         }},
        {"gamma", "gamma curve, gamma x 100: above 100 lightens the middle tones",
         {Int("value", 10, 300)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return Tone(p, g, "ガンマ補正中", r, [&](TMDIB& d, Progress& q) { d.AdjustGamma(a.Int("value"), q); });
         }},
        {"saturation", "saturation about each pixel's mean (-100 makes it grey)",
         {Int("amount", -100, 100)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return Tone(p, g, "彩度調整中", r,
                         [&](TMDIB& d, Progress& q) { d.AdjustSaturation(a.Int("amount"), q); });
         }},
        {"levels", "stretch low..high to 0..255; channel 0 all, 1 red, 2 green, 3 blue",
         {Int("low", 0, 255), Int("high", 0, 255), Int("channel", 0, 3, 0)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return Tone(p, g, "レベル補正中", r, [&](TMDIB& d, Progress& q) {
                 d.StretchLevels(a.Int("low"), a.Int("high"), a.Int("channel"), q);
             });
         }},
        {"hue", "rotate every hue by degrees",
         {Int("degrees", -180, 180)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return Tone(p, g, "色相調整中", r, [&](TMDIB& d, Progress& q) { d.RotateHue(a.Int("degrees"), q); });
         }},
        {"emphasize-hue", "keep the hues within width degrees of center (saturation in) and change the "
                          "rest (saturation out); 24 bits",
         {Int("center", -180, 180), Int("width", 1, 180, 30), Int("in", -100, 100, 0), Int("out", -100, 100, -100)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return Smooth(p, g, "特定色相の強調中", r, [&](TMDIB& d, Progress& q) {
                 d.EmphasizeHue(a.Int("center"), a.Int("width"), a.Int("in"), a.Int("out"), q);
             });
         }},
        {"smooth-forward", "recursive averaging from the top: mode 0 horizontal, 1 vertical, 2 both; 24 bits",
         {Int("mode", 0, 2, 2)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return Smooth(p, g, "スムージング中", r,
                           [&](TMDIB& d, Progress& q) { d.SmoothForward(a.Int("mode"), q); });
         }},
        {"smooth-backward", "the same from the bottom and from the right; 24 bits",
         {Int("mode", 0, 2, 2)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return Smooth(p, g, "スムージング中", r,
                           [&](TMDIB& d, Progress& q) { d.SmoothBackward(a.Int("mode"), q); });
         }},
        {"selective-smooth-forward", "average neighbours that differ by less than threshold (mode 0) or by more "
                                     "(mode 1); direction 0 horizontal, 1 vertical; 24 bits",
         kSelectiveParams,
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return Smooth(p, g, "スムージング中", r, [&](TMDIB& d, Progress& q) {
                 d.SelectiveSmoothForward(a.Int("direction"), a.Int("threshold"), a.Int("mode"), q);
             });
         }},
        {"selective-smooth-backward", "the same in the reverse sweep; 24 bits",
         kSelectiveParams,
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return Smooth(p, g, "スムージング中", r, [&](TMDIB& d, Progress& q) {
                 d.SelectiveSmoothBackward(a.Int("direction"), a.Int("threshold"), a.Int("mode"), q);
             });
         }},
        {"area-average", "high-quality resize to width x height by area averaging; 24 bits",
         {Int("width", 1, 65535), Int("height", 1, 65535)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             if (!Needs24(p, r)) return false;
             ImageBlock resized = CreateBlankDib(a.Int("width"), a.Int("height"), 3);
             if (!resized) return KitFailed(r, "cannot make a picture of that size");
             g.Begin(kCaption, "画像縮小中", resized.Height());
             ResampleAreaAverage(resized, p, g);
             g.End();
             p = std::move(resized);
             return true;
         }},
        {"sharpen", "sharpen: type 0 fine, 1 strong (eight neighbours), 2 strong (diagonal weights); makes the "
                    "picture full colour first",
         {Int("type", 0, 2, 0), Int("strength", 10, 90, 50)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return MadeFullColour(p, r) && Filter(p, g, r, [&](TMDIB& d, const TMDIB& s, Progress& q) {
                        Sharpen(d, s, a.Int("type"), a.Int("strength"), q);
                    });
         }},
        {"soften", "soften: area 0 everywhere, 1 away from edges, 2 on edges only; direction 0 horizontal, 1 "
                   "vertical, 2 both; method 0 in-plane smoothing, 1 adjacent-point averaging (which with area 1 "
                   "or 2 turns direction 2 into 0); makes the picture full colour first",
         {Int("area", 0, 2, 0), Int("direction", 0, 2, 2), Int("degree", 1, 4, 1), Int("threshold", 0, 255, 64),
          Int("method", 0, 1, 0)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             if (!MadeFullColour(p, r)) return false;
             const SoftenSettings settings = WithAllowedDirection(
                 {a.Int("area"), a.Int("direction"), a.Int("degree"), a.Int("threshold"), a.Int("method")});
             return Replace(p, g, "画像処理実行中", p.Height() * settings.degree, r,
                            [&](Progress& q) { return Soften(p, settings, q); });
         }},
        {"median", "3 x 3 median: mode 0 everywhere, 1 keeping edges (neighbours more than threshold apart); "
                   "16 bits or more",
         {Int("mode", 0, 1, 0), Int("threshold", 16, 128, 72)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return MadeFullColourFrom16(p, r) && Filter(p, g, r, [&](TMDIB& d, const TMDIB& s, Progress& q) {
                        MedianFilter(d, s, a.Int("mode"), a.Int("threshold"), q);
                    });
         }},
        {"auto1", "automatic brightness and contrast: the brightness levels stretched to 0..255, clip in "
                  "thousandths of the pixels; then the settings' gamma and colour offsets when they are ticked",
         {IntOr("clip", 1, 10, "IppatsuAContrast of the settings")},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return RunAutoCorrection(p, AutoCorrection::BrightnessContrast, a, g, r);
         }},
        {"auto2", "automatic brightness, contrast and colour: red, green and blue each stretched on its own "
                  "levels; otherwise as auto1",
         {IntOr("clip", 1, 10, "IppatsuBContrast of the settings")},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return RunAutoCorrection(p, AutoCorrection::WithColour, a, g, r);
         }},
        {"noise-a", "noise removal A: enlarge twice, median, reduce back; makes the picture full colour first",
         {},
         [](ImageBlock& p, const OperationArgs&, Progress& g, std::string& r) {
             return MadeFullColour(p, r) && Replace(p, g, "画像処理実行中", 5 * p.Height(), r,
                                                    [&](Progress& q) { return NoiseRemovalA(p, q); });
         }},
        {"noise-b", "noise removal B: soften away from edges, both directions, degree 1, threshold 50; 16 bits or more",
         {},
         [](ImageBlock& p, const OperationArgs&, Progress& g, std::string& r) {
             return MadeFullColourFrom16(p, r) &&
                    Replace(p, g, "画像処理実行中", p.Height() * kNoiseRemovalB.degree, r,
                            [&](Progress& q) { return Soften(p, kNoiseRemovalB, q); });
         }},
        {"bilinear", "bilinear interpolation to width x height; 16 bits or more",
         {Int("width", 1, 65535), Int("height", 1, 65535)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             if (!MadeFullColourFrom16(p, r)) return false;
             ImageBlock resized = CreateBlankDib(a.Int("width"), a.Int("height"), 3);
             if (!resized) return KitFailed(r, "cannot make a picture of that size");
             g.Begin(kCaption, "拡大縮小処理中", resized.Height());
             ResampleBilinear(resized, p, g);
             g.End();
             p = std::move(resized);
             return true;
         }},
        {"resize", "resize to width x height: method 0 plain, 1 oversampling (16 bits or more), 2 bilinear (16 bits "
                   "or more); at most 22000000 pixels",
         {Int("method", 0, 2, std::nullopt, {0, 1, 2}), Int("width", 1, 65535), Int("height", 1, 65535)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             return Resize(p, a.Int("method"), a.Int("width"), a.Int("height"), g, r);
         }},
        {"aspect", "aspect correction keeping the width: 54 from a 4:3 to a 5:4 screen (height x 16 / 15), 43 back "
                   "(height x 15 / 16); oversampling above 8 bits",
         {Int("to", 43, 54, std::nullopt, {54, 43})},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             const AspectTarget t = AspectCorrection(p.Width(), p.Height(), p.BitCount(), a.Int("to") == 54);
             if (t.oversampling) return Resize(p, 1, t.width, t.height, g, r);
             p = AspectScalePlain(std::move(p), t.width, t.height);
             return Expect(p && p.Width() == t.width && p.Height() == t.height, r, "scaling failed");
         }},
        {"crop", "keep width x height pixels placed by anchor: 1 top-left, 2 top, 3 top-right, 4 left, 5 centre, "
                 "6 right, 7 bottom-left, 8 bottom, 9 bottom-right",
         {Int("width", 1, 65535), Int("height", 1, 65535), Int("anchor", 1, 9, 5)},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) {
             const int w = a.Int("width"), h = a.Int("height");
             if (w > p.Width() || h > p.Height()) {
                 r = "a " + SizeText(w, h) + " crop does not fit in the " + SizeText(p.Width(), p.Height()) + " picture";
                 return false;
             }
             p = CutCropRect(std::move(p), AnchorCrop(p.Width(), p.Height(), w, h, a.Int("anchor")));
             return Expect(p && p.Width() == w && p.Height() == h, r, "cropping failed");
         }},
        {"rgb-balance", "colour balance in percent towards red, green, blue (negative: cyan, magenta, yellow); keep "
                        "1 keeps the brightness (each loses half of the other two)",
         {Int("r", -50, 50, 0), Int("g", -50, 50, 0), Int("b", -50, 50, 0), Int("keep", 0, 1, 1)},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) {
             return Offsets(p, RgbBalanceOffsets(a.Int("r"), a.Int("g"), a.Int("b"), a.Int("keep") == 1), r);
         }},
        {"yuv", "colour balance in YUV: y brightness, u blueness, v redness, in percent",
         {Int("y", -50, 50, 0), Int("u", -50, 50, 0), Int("v", -50, 50, 0)},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) {
             return Offsets(p, YuvOffsets(a.Int("y"), a.Int("u"), a.Int("v")), r);
         }},
        {"grayscale", "grey scale as the program's command makes it: an 8-bit grey picture; grey and black-and-white "
                      "pictures stay as they are",
         {},
         [](ImageBlock& p, const OperationArgs&, Progress&, std::string& r) {
             ImgKitInfo info;
             if (!ImgKitImageInfo(p, info)) return KitFailed(r, "not a picture");
             const PictureDepth depth = DepthOfKind(info.kind);
             if (!GrayscaleAccepted(depth.bitDepth, depth.gray)) return true;
             p = ImgKitSetGray(std::move(p), kCaption, "ｸﾞﾚｰｽｹｰﾙ化");
             return Expect(p && p.BitCount() == 8, r, "grey scale failed");
         }},
        {"sepia", "sepia: grey, tinted warm (red +30, blue -30), as a full-colour picture",
         {},
         [](ImageBlock& p, const OperationArgs&, Progress& g, std::string& r) {
             g.Begin(kCaption, "画像処理実行中", kSepiaSteps);
             p = Sepia(std::move(p), g);
             g.End();
             return Expect(p && p.BitCount() == 24, r, "sepia failed");
         }},
        {"full-colour", "full colour: a palette, 16 or 32-bit picture as 24 bits",
         {},
         [](ImageBlock& p, const OperationArgs&, Progress&, std::string& r) { return MadeFullColour(p, r); }},
        {"dither", "colour reduction to fewer bits than the picture has, as the reduction window allows; diffuse "
                   "1 spreads the error, 0 takes the nearest colour; fixed 1 the standard colours, 0 an optimised "
                   "palette",
         {Int("bits", 1, 8, std::nullopt, {8, 4, 1}), Int("diffuse", 0, 1, 1), Int("fixed", 0, 1, 0)},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) { return Dither(p, a, r); }},
        {"colour-variation", "the colour variation's offsets: u towards blue (negative: yellow), v towards red "
                             "(negative: green)",
         {Int("u", -50, 50, 0), Int("v", -50, 50, 0)},
         [](ImageBlock& p, const OperationArgs& a, Progress&, std::string& r) {
             return Offsets(p, ColourVariationOffsets({a.Int("u"), a.Int("v")}), r);
         }},
        {"variation", "the tone variation at value (100 unchanged): mode 0 gamma, 1 saturation, 2 brightness, 3 "
                      "contrast (saturation and contrast stop at 200, brightness works within 50..150)",
         {Int("mode", 0, 3), Int("value", 30, 300)},
         [](ImageBlock& p, const OperationArgs& a, Progress& g, std::string& r) {
             const auto mode = static_cast<ToneVariation>(a.Int("mode"));
             // Brightness is the kit's, with the kit's own progress; the others are tone curves.
             const bool brightness = mode == ToneVariation::Brightness;
             if (!brightness && !NeedsToneDepth(p, r)) return false;
             if (!brightness) g.Begin(kCaption, "画像処理実行中", p.Height());
             ApplyToneVariation(p, mode, a.Int("value"), g);
             if (!brightness) g.End();
             return true;
         }},
    };
    return table;
}

const OperationDef* FindOperation(std::string_view name)
{
    for (const OperationDef& op : Operations())
        if (op.name == name) return &op;
    return nullptr;
}

namespace {

std::size_t ParamIndex(const OperationDef& operation, std::string_view key)
{
    for (std::size_t i = 0; i < operation.params.size(); ++i)
        if (operation.params[i].key == key) return i;
    return operation.params.size();
}

std::string FormatNumber(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string RangeText(const ParamDef& p)
{
    if (!p.choices.empty()) {
        std::string text;
        for (int c : p.choices) {
            if (!text.empty()) text += '|';
            text += std::to_string(c);
        }
        return text;
    }
    return FormatNumber(p.low) + ".." + FormatNumber(p.high);
}

std::string KeysText(const OperationDef& operation)
{
    std::string text;
    for (const ParamDef& p : operation.params) {
        if (!text.empty()) text += ", ";
        text += p.key;
    }
    return text;
}

// A whole number or a decimal, the whole text and nothing else (a leading "+" is allowed).
bool ParseNumber(std::string_view text, ParamType type, double& value)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    }
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (type == ParamType::Int) {
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(first, last, v);
        if (ec == std::errc::result_out_of_range && end == last) {
            value = text.front() == '-' ? -1e300 : 1e300; // far outside every range
            return true;
        }
        if (ec != std::errc() || end != last) return false;
        value = static_cast<double>(v);
        return true;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
    if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool ParseValue(const OperationDef& operation, const ParamDef& p, std::string_view text, double& value,
                std::string& error)
{
    const std::string where = std::string(operation.name) + ": " + std::string(p.key) + ": ";
    if (text.empty()) {
        error = where + "missing value (" + RangeText(p) + ")";
        return false;
    }
    if (!ParseNumber(text, p.type, value)) {
        double asDecimal = 0;
        const bool decimal = p.type == ParamType::Int && ParseNumber(text, ParamType::Double, asDecimal);
        error = where + "\"" + std::string(text) + "\" is not " + (decimal ? "a whole number" : "a number") +
                " (" + RangeText(p) + ")";
        return false;
    }
    if (!p.choices.empty() &&
        std::find(p.choices.begin(), p.choices.end(), static_cast<int>(value)) == p.choices.end()) {
        error = where + std::string(text) + " is not one of " + RangeText(p);
        return false;
    }
    if (value < p.low || value > p.high) {
        error = where + std::string(text) + " is out of range (" + RangeText(p) + ")";
        return false;
    }
    return true;
}

} // namespace

int OperationArgs::Int(std::string_view key) const
{
    return static_cast<int>(Double(key));
}

bool OperationArgs::Given(std::string_view key) const
{
    const std::size_t i = ParamIndex(*operation_, key);
    assert(i < given_.size());
    return given_[i];
}

double OperationArgs::Double(std::string_view key) const
{
    const std::size_t i = ParamIndex(*operation_, key);
    assert(i < values_.size());
    return values_[i];
}

bool ParseOperation(std::string_view text, ParsedOperation& out, std::string& error)
{
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    const OperationDef* operation = FindOperation(name);
    if (!operation) {
        error = "unknown operation \"" + std::string(name) + "\" (kumirona-cli --help lists them)";
        return false;
    }
    const std::string prefix = std::string(operation->name) + ": ";
    std::vector<double> values(operation->params.size());
    std::vector<bool> given(operation->params.size(), false);
    if (colon != std::string_view::npos) {
        std::string_view rest = text.substr(colon + 1);
        if (operation->params.empty()) {
            error = prefix + "takes no parameters";
            return false;
        }
        if (rest.empty()) {
            error = prefix + "nothing after \":\" (keys: " + KeysText(*operation) + ")";
            return false;
        }
        while (true) {
            const std::size_t comma = rest.find(',');
            const std::string_view item = rest.substr(0, comma);
            const std::size_t equals = item.find('=');
            const std::string_view key = item.substr(0, equals);
            const std::size_t i = ParamIndex(*operation, key);
            if (key.empty()) {
                error = prefix + "\"" + std::string(item) + "\" is not key=value (keys: " + KeysText(*operation) + ")";
                return false;
            }
            if (i == operation->params.size()) {
                error = prefix + "unknown key \"" + std::string(key) + "\" (keys: " + KeysText(*operation) + ")";
                return false;
            }
            if (given[i]) {
                error = prefix + std::string(key) + ": given twice";
                return false;
            }
            const std::string_view value = equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
            if (!ParseValue(*operation, operation->params[i], value, values[i], error)) return false;
            given[i] = true;
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
    }
    for (std::size_t i = 0; i < operation->params.size(); ++i) {
        if (given[i]) continue;
        const ParamDef& p = operation->params[i];
        if (!p.whenAbsent.empty()) continue;
        if (!p.defaultValue) {
            error = prefix + "missing " + std::string(p.key) + "=VALUE (" + RangeText(p) + ")";
            return false;
        }
        values[i] = *p.defaultValue;
    }
    OperationArgs args(operation, std::move(values), std::move(given));
    std::string problem;
    if (operation->check && !operation->check(args, problem)) {
        error = prefix + problem;
        return false;
    }
    out.operation = operation;
    out.args = std::move(args);
    return true;
}

bool RunOperation(const ParsedOperation& op, ImageBlock& picture, Progress& progress, std::string& reason)
{
    if (op.operation->run(picture, op.args, progress, reason)) return true;
    reason = std::string(op.operation->name) + ": " + reason;
    return false;
}

std::string OperationsHelp()
{
    std::size_t width = 0;
    for (const OperationDef& op : Operations()) width = std::max(width, op.name.size());
    std::string text;
    for (const OperationDef& op : Operations()) {
        text += "  " + std::string(op.name) + std::string(width + 2 - op.name.size(), ' ') + std::string(op.help) + "\n";
        if (op.params.empty()) continue;
        text += std::string(width + 4, ' ');
        for (std::size_t i = 0; i < op.params.size(); ++i) {
            const ParamDef& p = op.params[i];
            if (i) text += "  ";
            text += std::string(p.key) + "=" + RangeText(p);
            if (p.type == ParamType::Double) text += " (decimal)";
            if (!p.whenAbsent.empty()) {
                text += " [";
                text += p.whenAbsent;
                text += "]";
            } else {
                text += p.defaultValue ? " [" + FormatNumber(*p.defaultValue) + "]" : " (required)";
            }
        }
        text += "\n";
    }
    return text;
}

std::optional<OutputFormat> OutputFormatOf(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe") return OutputFormat::Jpeg;
    if (ext == ".bmp") return OutputFormat::Bmp;
    if (ext == ".tif" || ext == ".tiff") return OutputFormat::Tiff;
    if (ext == ".png") return OutputFormat::Png;
    return std::nullopt;
}

namespace {

// A whole-number option of the command line within low..high.
bool ParseOptionInt(std::string_view option, std::string_view text, int low, int high, int& out, std::string& error)
{
    const std::string range = " (" + std::to_string(low) + ".." + std::to_string(high) + ")";
    double value = 0;
    if (!ParseNumber(text, ParamType::Int, value)) {
        error = std::string(option) + ": \"" + std::string(text) + "\" is not a whole number" + range;
        return false;
    }
    if (value < low || value > high) {
        error = std::string(option) + ": " + std::string(text) + " is out of range" + range;
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

} // namespace

bool ParseQuality(std::string_view text, int& quality, std::string& error)
{
    return ParseOptionInt("--quality", text, 30, 100, quality, error);
}

bool ParseClip(std::string_view text, int& clip, std::string& error)
{
    return ParseOptionInt("--clip", text, 0, 499, clip, error);
}

std::string LevelsReport(const ImageBlock& picture, int clip)
{
    static constexpr std::string_view kNames[] = {"brightness", "red", "green", "blue"};
    const Histograms histograms = ComputeHistograms(picture);
    std::string text;
    for (int channel = 0; channel < 4; ++channel) {
        const Levels levels = DetectLevels(histograms.Channel(channel), histograms.pixelCount, clip);
        text += kNames[channel];
        text += " low=";
        text += std::to_string(levels.low);
        text += " high=";
        text += std::to_string(levels.high);
        text += '\n';
    }
    return text;
}

bool WritePicture(const std::filesystem::path& file, ImageBlock& picture, OutputFormat format, int quality,
                  std::string& reason)
{
    const int bits = picture.BitCount();
    bool toFullColour = false;
    if (format == OutputFormat::Jpeg) {
        ImgKitInfo info;
        const bool gray8 = ImgKitImageInfo(picture, info) && info.kind == 4;
        toFullColour = bits != 24 && !gray8;
    } else if (format == OutputFormat::Bmp) {
        toFullColour = bits == 16 || bits == 32;
    }
    if (toFullColour) {
        picture = ImgKitConvertColor(std::move(picture), 24, 0, 0, kCaption, "フルカラー変換中");
        if (!picture || picture.BitCount() != 24) return KitFailed(reason, "conversion to 24 bits failed");
    }
    constexpr std::string_view kSaving = "画像保存中";
    bool saved = false;
    switch (format) {
    case OutputFormat::Jpeg: saved = ImgKitJpegFileSave(file, picture, kCaption, kSaving, quality, 0); break;
    case OutputFormat::Bmp: saved = ImgKitBmpFileSave(file, picture, kCaption, kSaving, 0); break;
    case OutputFormat::Tiff: saved = ImgKitTiffFileSave(file, picture, kCaption, kSaving, 0); break;
    case OutputFormat::Png: saved = ImgKitPngFileSave(file, picture, kCaption, kSaving, 0); break;
    }
    return saved || KitFailed(reason, "the picture could not be saved");
}

} // namespace cli
