#include "cli/operations.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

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

ParamSpec Int(std::string_view key, int low, int high, std::optional<double> def = std::nullopt,
              std::vector<int> choices = {})
{
    return {key, ParamType::Int, static_cast<double>(low), static_cast<double>(high), def, std::move(choices)};
}

ParamSpec Decimal(std::string_view key, double low, double high, std::optional<double> def = std::nullopt)
{
    return {key, ParamType::Double, low, high, def, {}};
}

const std::vector<ParamSpec> kSelectiveParams = {
    Int("direction", 0, 1, 0), Int("threshold", 0, 255, 16), Int("mode", 0, 1, 0)};

} // namespace

const std::vector<OperationSpec>& Operations()
{
    static const std::vector<OperationSpec> table = {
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
    };
    return table;
}

const OperationSpec* FindOperation(std::string_view name)
{
    for (const OperationSpec& op : Operations())
        if (op.name == name) return &op;
    return nullptr;
}

namespace {

std::size_t ParamIndex(const OperationSpec& spec, std::string_view key)
{
    for (std::size_t i = 0; i < spec.params.size(); ++i)
        if (spec.params[i].key == key) return i;
    return spec.params.size();
}

std::string FormatNumber(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string RangeText(const ParamSpec& p)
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

std::string KeysText(const OperationSpec& spec)
{
    std::string text;
    for (const ParamSpec& p : spec.params) {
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

bool ParseValue(const OperationSpec& spec, const ParamSpec& p, std::string_view text, double& value,
                std::string& error)
{
    const std::string where = std::string(spec.name) + ": " + std::string(p.key) + ": ";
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

double OperationArgs::Double(std::string_view key) const
{
    const std::size_t i = ParamIndex(*spec_, key);
    assert(i < values_.size());
    return values_[i];
}

bool ParseOperation(std::string_view text, ParsedOperation& out, std::string& error)
{
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    const OperationSpec* spec = FindOperation(name);
    if (!spec) {
        error = "unknown operation \"" + std::string(name) + "\" (kumirona-cli --help lists them)";
        return false;
    }
    const std::string prefix = std::string(spec->name) + ": ";
    std::vector<double> values(spec->params.size());
    std::vector<bool> given(spec->params.size(), false);
    if (colon != std::string_view::npos) {
        std::string_view rest = text.substr(colon + 1);
        if (spec->params.empty()) {
            error = prefix + "takes no parameters";
            return false;
        }
        if (rest.empty()) {
            error = prefix + "nothing after \":\" (keys: " + KeysText(*spec) + ")";
            return false;
        }
        while (true) {
            const std::size_t comma = rest.find(',');
            const std::string_view item = rest.substr(0, comma);
            const std::size_t equals = item.find('=');
            const std::string_view key = item.substr(0, equals);
            const std::size_t i = ParamIndex(*spec, key);
            if (key.empty()) {
                error = prefix + "\"" + std::string(item) + "\" is not key=value (keys: " + KeysText(*spec) + ")";
                return false;
            }
            if (i == spec->params.size()) {
                error = prefix + "unknown key \"" + std::string(key) + "\" (keys: " + KeysText(*spec) + ")";
                return false;
            }
            if (given[i]) {
                error = prefix + std::string(key) + ": given twice";
                return false;
            }
            const std::string_view value = equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
            if (!ParseValue(*spec, spec->params[i], value, values[i], error)) return false;
            given[i] = true;
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
    }
    for (std::size_t i = 0; i < spec->params.size(); ++i) {
        if (given[i]) continue;
        const ParamSpec& p = spec->params[i];
        if (!p.defaultValue) {
            error = prefix + "missing " + std::string(p.key) + "=VALUE (" + RangeText(p) + ")";
            return false;
        }
        values[i] = *p.defaultValue;
    }
    OperationArgs args(spec, std::move(values));
    std::string problem;
    if (spec->check && !spec->check(args, problem)) {
        error = prefix + problem;
        return false;
    }
    out.spec = spec;
    out.args = std::move(args);
    return true;
}

bool RunOperation(const ParsedOperation& op, ImageBlock& picture, Progress& progress, std::string& reason)
{
    if (op.spec->run(picture, op.args, progress, reason)) return true;
    reason = std::string(op.spec->name) + ": " + reason;
    return false;
}

std::string OperationsHelp()
{
    std::size_t width = 0;
    for (const OperationSpec& op : Operations()) width = std::max(width, op.name.size());
    std::string text;
    for (const OperationSpec& op : Operations()) {
        text += "  " + std::string(op.name) + std::string(width + 2 - op.name.size(), ' ') + std::string(op.help) + "\n";
        if (op.params.empty()) continue;
        text += std::string(width + 4, ' ');
        for (std::size_t i = 0; i < op.params.size(); ++i) {
            const ParamSpec& p = op.params[i];
            if (i) text += "  ";
            text += std::string(p.key) + "=" + RangeText(p);
            if (p.type == ParamType::Double) text += " (decimal)";
            text += p.defaultValue ? " [" + FormatNumber(*p.defaultValue) + "]" : " (required)";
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

bool ParseQuality(std::string_view text, int& quality, std::string& error)
{
    static const ParamSpec kQuality = Int("quality", 30, 100);
    double value = 0;
    if (!ParseNumber(text, ParamType::Int, value)) {
        error = "--quality: \"" + std::string(text) + "\" is not a whole number (30..100)";
        return false;
    }
    if (value < kQuality.low || value > kQuality.high) {
        error = "--quality: " + std::string(text) + " is out of range (30..100)";
        return false;
    }
    quality = static_cast<int>(value);
    return true;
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
