/*
 * Plans and runs batch jobs over image files. The small functions at the top turn a job's raw item
 * numbers and sizes into levels, codes, extensions and new sizes; BatchChain gathers them into
 * operation texts without touching a pixel, and RunBatchChain parses and runs those texts on a
 * loaded picture. RunBatchFile first tries the routes that keep the JPEG data, and only then
 * decodes, runs the chain and saves in the format the output's extension names. Apart from the
 * operation table built once by BatchOperations, no state is kept here between calls. The last
 * functions serve whole lists: repeated outputs, sharing among parts, file lists and progress
 * lines.
 */
#include "browser/batch_rules.h"
#include "base/translate_noop.h"

#include <array>
#include <charconv>
#include <cmath>
#include <set>

#include "adjust/adjust_operations.h"
#include "adjust/resize.h"
#include "browser/browser_operations.h"
#include "browser/rename_rule.h"
#include "core/TMDIB.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_lossless.h"
#include "imagekit/photo_metadata.h"

namespace fs = std::filesystem;

std::optional<BatchMode> BatchModeOf(int number)
{
    // Checked before the cast, so the switch in BatchChain only meets named modes.
    if (number < 0 || number >= kBatchModeCount) return std::nullopt;
    return static_cast<BatchMode>(number);
}

int BatchFieldValue(std::string_view text)
{
    return LeadingNumber(text);
}

std::string ResizeSettingsWarning(const BatchJob& job)
{
    // Only the fields the chosen way uses are checked; a zero left in another field is no reason
    // to warn.
    switch (job.resizeWay) {
    case 0:
        if (job.height <= 0) return QT_TRANSLATE_NOOP("batch_rules", "縦の長さを指定してください");
        break;
    case 1:
        if (job.width < 1) return QT_TRANSLATE_NOOP("batch_rules", "横の長さを指定してください");
        break;
    case 2:
        if (job.height <= 0 || job.width <= 0)
            return QT_TRANSLATE_NOOP("batch_rules", "縦と横の長さを指定してください");
        break;
    case 3:
        if (job.longSide < 1) return QT_TRANSLATE_NOOP("batch_rules", "長辺の寸法を指定してください");
        break;
    case 4:
        if (job.ratio <= 0) return QT_TRANSLATE_NOOP("batch_rules", "寸法比（％）を指定してください");
        break;
    default: return QT_TRANSLATE_NOOP("batch_rules", "大きさの揃え方を選択してください");
    }
    return {};
}

namespace {

int Trunc(double v)
{
    // Converting a double outside int's range is undefined, so such values become 0. The test is
    // written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return static_cast<int>(v);
}

} // namespace

// Sides are truncated, not rounded, so a very flat picture can end with a side of 0: 5000 x 2 with
// a long side of 1000 gives 2 * 1000 / 5000 = 0.4, hence 1000 x 0. BatchChain refuses such a size.
NewSize BatchResizeTarget(const BatchJob& job, int W, int H)
{
    if (W <= 0 || H <= 0) return {};
    const double w = W, h = H;
    switch (job.resizeWay) {
    // The scale is worked out first here, while way 3 multiplies first. Truncation makes the order
    // of the factors matter, so rearranging them can change a side by one pixel.
    case 0: return {Trunc(w * (static_cast<double>(job.height) / h)), job.height};
    case 1: return {job.width, Trunc(h * (static_cast<double>(job.width) / w))};
    case 2: return {job.width, job.height};
    case 3:
        // The long side is the height only when the picture is strictly taller than wide; a square
        // takes the second branch. With longSide 1000, 3000 x 4000 becomes 750 x 1000 and 4000 x
        // 3000 becomes 1000 x 750.
        if (W < H) return {Trunc(w * job.longSide / h), job.longSide};
        return {job.longSide, Trunc(h * job.longSide / w)};
    case 4:
        // The product is formed in 64 bits because a side times a percentage may not fit an int.
        // At 50 percent a width of 4001 gives 200050 / 100 = 2000.
        return {static_cast<int>(std::int64_t{W} * job.ratio / 100),
                static_cast<int>(std::int64_t{H} * job.ratio / 100)};
    default: return {};
    }
}

ResizeMethod ChooseResizeMethod(int width, int height, int newWidth, int newHeight)
{
    // Growth is tested first and one growing side is enough: 800 x 600 to 900 x 300 is bilinear
    // although the height shrinks.
    if (newWidth > width || newHeight > height) return ResizeMethod::Bilinear;
    if (newWidth == width && newHeight == height) return ResizeMethod::Copy;
    return ResizeMethod::AreaAverage;
}

ImageBlock ResizeTrueColour(const ImageBlock& source, int newWidth, int newHeight)
{
    // Pictures that are not 24-bit are refused as well, so palette and 16- or 32-bit sources have
    // to be converted beforehand.
    if (!source || source.BitCount() != 24 || !DibSizeAllowed(newWidth, newHeight)) return {};
    switch (ChooseResizeMethod(source.Width(), source.Height(), newWidth, newHeight)) {
    case ResizeMethod::Copy: return ImgKitCopy(source, "", "");
    case ResizeMethod::AreaAverage: {
        ImageBlock out = NewDib(newWidth, newHeight, 24, 0);
        if (out) ResampleAreaAverage(out, source);
        return out;
    }
    case ResizeMethod::Bilinear: {
        ImageBlock out = NewDib(newWidth, newHeight, 24, 0);
        if (out) ResampleBilinear(out, source);
        return out;
    }
    }
    return {};
}

int FourStepLevel(int item)
{
    static constexpr int kLevels[] = {124, 112, 88, 76};
    // 100 is the neutral level: BatchChain subtracts 100 for saturation, brightness and contrast,
    // so an item outside the group yields a step of 0.
    return item >= 0 && item < 4 ? kLevels[item] : 100;
}

int RotationCode(int item)
{
    static constexpr int kCodes[] = {2, 1, 0, 4, 3};
    // An unknown item gets the same code as item 0.
    return item >= 0 && item < 5 ? kCodes[item] : 2;
}

std::string ConversionExtension(int item)
{
    // The order is the numbering of BatchJob::formatItem, and BatchChain tests items 0, 4 and 5 by
    // number, so a reordering here must be matched there.
    static constexpr const char* kExtensions[kConversionFormatCount] = {".jpg", ".bmp",  ".tif",
                                                                        ".png", ".webp", ".jxl"};
    return item >= 0 && item < kConversionFormatCount ? kExtensions[item] : ".jpg";
}

// Opposite colours cancel: with a width of 8, blue alone gives u = 8, and blue with yellow goes to
// 8 and back to 0. The limits of 50 apply after each addition or subtraction, so they only matter
// for widths beyond the usual 16.
ColourVariationStep ColourCorrectionStep(const BatchJob& job)
{
    const int s = job.correctionWidth;
    int u = 0, v = 0;
    if (job.blue) u = std::min(u + s, 50);
    if (job.yellow) u = std::max(u - s, -50);
    if (job.red) v = std::min(v + s, 50);
    if (job.green) v = std::max(v - s, -50);
    return {u, v};
}

ColourShift ColourCorrectionShift(const BatchJob& job)
{
    const auto [u, v] = ColourCorrectionStep(job);
    // Integer arithmetic in thousandths, truncated towards zero. Blue at width 8 (u = 8, v = 0)
    // gives red 0, green -3168 / 1000 = -3 and blue 16232 / 1000 = 16.
    return {1140 * v / 1000, (-396 * u - 581 * v) / 1000, 2029 * u / 1000};
}

fs::path BatchOutputPath(const BatchJob& job, const fs::path& targetFolder, const fs::path& source)
{
    // Only the file name survives, so a/x.jpg and b/x.jpg lead to the same output; RepeatedOutputs
    // finds such clashes.
    const std::string name = source.filename().string();
    if (job.mode == static_cast<int>(BatchMode::Convert))
        return targetFolder / ReplaceExtension(name, ConversionExtension(job.formatItem));
    return targetFolder / name;
}

OutputFormat OutputFormatOf(const fs::path& output)
{
    std::string ext = ExtensionOf(output);
    // Lowered by hand for A to Z only, so the result does not depend on the locale; ".JPG" and
    // ".jpg" are the same format.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == ".jpg" || ext == ".jpeg") return OutputFormat::Jpeg;
    if (ext == ".bmp") return OutputFormat::Bmp;
    if (ext == ".tif" || ext == ".tiff") return OutputFormat::Tiff;
    if (ext == ".png") return OutputFormat::Png;
    if (ext == ".webp") return OutputFormat::Webp;
    if (ext == ".jxl") return OutputFormat::Jxl;
    return OutputFormat::None;
}

LevelPair SearchLevels(const std::uint32_t* histogram, std::int64_t n, int clip)
{
    // With n = 1000 and clip = 3 the marks are 3 and 997: low is the level holding the 4th pixel,
    // high a later level where the sum reaches 998. An empty histogram never exceeds its marks of
    // 0 and leaves both at -1.
    LevelPair p;
    const double lowMark = static_cast<double>(n) * clip * 0.001;
    const double highMark = static_cast<double>(n) * (1000 - clip) * 0.001;
    std::int64_t sum = 0;
    for (int level = 0; level < 256; ++level) {
        sum += histogram[level];
        if (p.low < 0) {
            if (static_cast<double>(sum) > lowMark) p.low = level;
        } else if (p.high < 0 && static_cast<double>(sum) > highMark) {
            p.high = level;
        }
    }
    return p;
}

namespace {

struct Histogram4 {
    std::array<std::uint32_t, 256> grey{}, red{}, green{}, blue{};
    // Counts the pixels really added, not width times height, because the marks in SearchLevels
    // are shares of this number.
    std::int64_t n = 0;
};

Histogram4 Count(ImageBlock& image)
{
    Histogram4 h;
    const int w = image.Width(), ht = image.Height();
    auto add = [&](int r, int g, int b) {
        // The mean of three bytes is at most 765 / 3 = 255, so it always fits the 256 bins.
        ++h.grey[static_cast<std::size_t>((b + g + r) / 3)];
        ++h.red[static_cast<std::size_t>(r)];
        ++h.green[static_cast<std::size_t>(g)];
        ++h.blue[static_cast<std::size_t>(b)];
        ++h.n;
    };
    // 24-bit rows are read directly, stored blue first. Other depths go through TMDIB one pixel at
    // a time, and a pixel whose colour cannot be read is left out of the bins and of n alike.
    if (image.BitCount() == 24) {
        for (int y = 0; y < ht; ++y) {
            const std::uint8_t* p = image.PictureRow(y);
            for (int x = 0; x < w; ++x, p += 3) add(p[2], p[1], p[0]);
        }
    } else {
        TMDIB view(image);
        const std::int64_t total = std::int64_t{w} * ht;
        for (std::int64_t k = 0; k < total; ++k) {
            int r = 0, g = 0, b = 0;
            if (view.GetPixelColor(static_cast<int>(k), r, g, b)) add(r, g, b);
        }
    }
    return h;
}

// The shortest decimal that reads back as exactly v, so a step gets the value the mode computed.
std::string Decimal(double v)
{
    char text[64];
    // Fixed notation keeps an exponent out of the operation text. Should the digits not fit the
    // buffer, the step gets "0".
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

std::string SizeStep(std::string_view operation, NewSize size)
{
    // Gives for example "area-average:width=800,height=600".
    return std::string(operation) + ":width=" + std::to_string(size.width) + ",height=" + std::to_string(size.height);
}

} // namespace

BatchLevels SearchBatchLevels(ImageBlock& picture, int clip)
{
    // One pass fills all four histograms, so the four searches share the same n and the same
    // marks.
    const Histogram4 h = Count(picture);
    return {SearchLevels(h.grey.data(), h.n, clip), SearchLevels(h.red.data(), h.n, clip),
            SearchLevels(h.green.data(), h.n, clip), SearchLevels(h.blue.data(), h.n, clip)};
}

std::span<const Operation* const> BatchOperations()
{
    // Built on the first call and kept for the whole run, so the returned span stays valid. It
    // holds pointers into the two tables, which must therefore live as long.
    static const std::vector<const Operation*> all = [] {
        std::vector<const Operation*> operations;
        for (std::span<const Operation> table : {AdjustOperations(), BrowserOperations()})
            for (const Operation& op : table) operations.push_back(&op);
        return operations;
    }();
    return all;
}

// Needs only the picture's size and depth, not its pixels, which lets CarriedAsJpeg ask for the
// chain before anything is decoded. On false, steps may already hold "full-colour", so callers
// must look at the result first.
bool BatchChain(const BatchJob& job, int width, int height, int bits, std::vector<std::string>& steps,
                std::string& reason)
{
    steps.clear();
    const std::optional<BatchMode> mode = BatchModeOf(job.mode);
    if (!mode) {
        reason = "there is no batch mode " + std::to_string(job.mode);
        return false;
    }
    const bool palette = bits <= 8;
    // JPEG, WebP and JPEG XL hold full colour only; the editor converts before such a save too.
    const bool fullColourFormat =
        *mode == BatchMode::Convert && (job.formatItem == 0 || job.formatItem == 4 || job.formatItem == 5);
    // This step must come first, since the finer resize steps are meant for full colour. An 8-bit
    // picture converted to WebP gets it, while the same picture converted to PNG keeps its palette
    // and an empty chain.
    if (bits == 16 || bits == 32 || (palette && fullColourFormat)) steps.emplace_back("full-colour");
    const int level = FourStepLevel(job.levelItem);
    switch (*mode) {
    case BatchMode::AutoLevels: steps.push_back("batch-levels:clip=" + std::to_string(job.autoClipA)); break;
    case BatchMode::AutoColourLevels:
        steps.push_back("batch-colour-levels:clip=" + std::to_string(job.autoClipB));
        break;
    case BatchMode::Rotate: steps.push_back("rotate:code=" + std::to_string(RotationCode(job.rotationItem))); break;
    case BatchMode::Resize: {
        const NewSize s = BatchResizeTarget(job, width, height);
        // Catches sides truncated to 0, an unknown resize way (0 x 0) and sizes beyond the caps
        // before any step runs.
        if (s.width <= 0 || s.height <= 0 || !DibSizeAllowed(s.width, s.height)) {
            reason = "cannot be resized to " + std::to_string(s.width) + " x " + std::to_string(s.height);
            return false;
        }
        // Palette pictures are scaled plainly; full colour by the finer methods.
        if (palette) {
            steps.push_back(SizeStep("size", s));
            break;
        }
        switch (ChooseResizeMethod(width, height, s.width, s.height)) {
        // The same size needs no step, so the chain may stay empty and the picture is simply saved
        // again.
        case ResizeMethod::Copy: break;
        case ResizeMethod::AreaAverage: steps.push_back(SizeStep("area-average", s)); break;
        case ResizeMethod::Bilinear: steps.push_back(SizeStep("bilinear", s)); break;
        }
        break;
    }
    // No step of its own: the format changes when RunBatchFile saves by the output's extension.
    case BatchMode::Convert: break;
    case BatchMode::Colour: {
        const ColourVariationStep c = ColourCorrectionStep(job);
        steps.push_back("colour-variation:u=" + std::to_string(c.u) + ",v=" + std::to_string(c.v));
        break;
    }
    // Gamma takes the level itself, the three modes below its distance from 100: items 0 to 3 give
    // 24, 12, -12 and -24.
    case BatchMode::Gamma: steps.push_back("gamma:value=" + std::to_string(level)); break;
    case BatchMode::Saturation: steps.push_back("saturation:amount=" + std::to_string(level - 100)); break;
    // Item 0 gives 24 * 0.5 * 0.05, about 0.6, and item 3 about -0.6.
    case BatchMode::Brightness: steps.push_back("bright:factor=" + Decimal((level - 100) * 0.5 * 0.05)); break;
    case BatchMode::Contrast: steps.push_back("contrast:amount=" + std::to_string(level - 100)); break;
    }
    return true;
}

OperationResult RunBatchChain(const BatchJob& job, ImageBlock& picture)
{
    ImgKitInfo info;
    if (!picture || !ImgKitImageInfo(picture, info)) return OperationFailed("not a picture");
    std::vector<std::string> texts;
    std::string reason;
    if (!BatchChain(job, picture.Width(), picture.Height(), picture.BitCount(), texts, reason))
        return OperationFailed(reason);
    // Every text is parsed before the first operation runs, so a text that cannot be parsed leaves
    // the picture untouched.
    std::vector<ParsedOperation> chain(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!ParseOperation(texts[i], BatchOperations(), chain[i], reason)) return OperationFailed(reason);
    return RunOperations(chain, picture);
}

ImageBlock ApplyBatchJob(const BatchJob& job, ImageBlock picture)
{
    if (!RunBatchChain(job, picture)) return {};
    return picture;
}

bool BatchWrites(const BatchJob& job, OutputFormat format)
{
    switch (format) {
    case OutputFormat::Jpeg:
    case OutputFormat::Bmp:
    case OutputFormat::Tiff: return true;
    case OutputFormat::Png:
    case OutputFormat::Webp:
    case OutputFormat::Jxl: return job.mode == static_cast<int>(BatchMode::Convert);
    case OutputFormat::None: return false;
    }
    return false;
}

namespace {

std::string WithKitReason(std::string what)
{
    const std::string& kit = ImgKitLastError();
    return kit.empty() ? what : what + ": " + kit;
}

// A JPEG converted to JPEG XL with no step on the way (upright by its orientation, every tag kept)
// is carried losslessly, and such a JPEG XL converted back to JPEG gives the same JPEG file again.
// 1 written, 0 not taken (the ordinary way then runs and tells why it fails), -1 failed.
int CarriedAsJpeg(const BatchJob& job, const fs::path& source, const fs::path& output)
{
    const OutputFormat format = OutputFormatOf(output);
    // Each condition rules out a job that asks for more than a carry: dropped tags, an ignored
    // orientation or a file size to meet all need the ordinary way.
    if (job.mode != static_cast<int>(BatchMode::Convert) ||
        (format != OutputFormat::Jxl && format != OutputFormat::Jpeg) || job.metadataPolicy != MetadataPolicy::Keep ||
        !job.followOrientation || job.targetSizeKb > 0)
        return 0;
    ImgKitFileInfo info;
    if (!ImgKitFileType(source, info)) return 0;
    // The kit call's own result is passed on with the meanings given above; this is the only path
    // that can report -1.
    if (format == OutputFormat::Jpeg) return info.format == "JPEG XL" ? ImgKitJxlFileToJpeg(source, output) : 0;
    if (info.format != "JPEG") return 0;
    std::vector<std::string> steps;
    std::string reason;
    // An empty chain means that no pixel has to change. A depth of 8 bits or less would bring in
    // "full-colour" for this format and so send the file the ordinary way.
    if (!BatchChain(job, info.width, info.height, info.bitCount, steps, reason) || !steps.empty()) return 0;
    return ImgKitJpegFileToJxl(source, output) ? 1 : 0;
}

} // namespace

BatchOutcome RunBatchFile(const BatchJob& job, const fs::path& source, const fs::path& output,
                          const FallbackDecoder& fallback)
{
    BatchOutcome outcome;
    // Any answer but 0 is final. A failed rebuild is reported instead of being replaced by a newly
    // encoded JPEG.
    if (const int carried = CarriedAsJpeg(job, source, output); carried != 0) {
        outcome.result = carried > 0 ? BatchImageResult::Written : BatchImageResult::WriteFailed;
        if (carried < 0) outcome.reason = WithKitReason(output.string() + ": the JPEG file could not be rebuilt");
        return outcome;
    }
    if (job.losslessJpeg && job.mode == static_cast<int>(BatchMode::Rotate) &&
        OutputFormatOf(output) == OutputFormat::Jpeg) {
        const JpegTransformResult r =
            TurnJpegFile(source, output, TurnOfRotationMode(RotationCode(job.rotationItem)), job.followOrientation,
                         job.losslessTrim ? JpegPartialBlocks::Trim : JpegPartialBlocks::Refuse, job.metadataPolicy);
        if (r.done) {
            outcome.result = BatchImageResult::Written;
            outcome.trimmed = r.trimmed;
            return outcome;
        }
        if (r.writeFailed) {
            outcome.result = BatchImageResult::WriteFailed;
            outcome.reason = output.string() + " cannot be written";
            return outcome;
        }
        // A source that is not a JPEG goes the ordinary way without remark; only a JPEG that could
        // not be turned on its blocks leaves its reason.
        if (!r.notJpeg) outcome.fellBack = r.reason;
    }
    PhotoMetadata meta;
    ImageBlock picture = LoadPictureWithMetadata(source, meta, job.followOrientation, "", "");
    if (!picture && job.mode == static_cast<int>(BatchMode::Convert) && fallback) {
        // Cleared so that nothing the failed load may have gathered is saved with the fallback's
        // picture.
        meta = {};
        picture = fallback(source);
        // A failed conversion leaves the picture empty, and the check below then reports the
        // source as unreadable.
        if (picture && picture.BitCount() != 24) picture = ImgKitConvertColor(std::move(picture), 24, 0, 0, "", "");
    }
    if (!picture) {
        outcome.result = BatchImageResult::Unreadable;
        outcome.reason = WithKitReason("cannot be read");
        return outcome;
    }
    // A step that failed leaves a picture that is not the job's result: nothing is written.
    if (const OperationResult done = RunBatchChain(job, picture); !done) {
        outcome.result = BatchImageResult::NotWritten;
        outcome.reason = "cannot be processed: " + done.reason;
        return outcome;
    }
    PictureFileFormat format = PictureFileFormat::Jpeg;
    int quality = 0;
    // A format the job may not write is treated like an unknown extension: a gamma job with a
    // ".png" output ends here, after its processing.
    switch (BatchWrites(job, OutputFormatOf(output)) ? OutputFormatOf(output) : OutputFormat::None) {
    case OutputFormat::Jpeg: format = PictureFileFormat::Jpeg, quality = job.jpegQuality; break;
    case OutputFormat::Bmp: format = PictureFileFormat::Bmp; break;
    case OutputFormat::Tiff: format = PictureFileFormat::Tiff; break;
    case OutputFormat::Png: format = PictureFileFormat::Png; break;
    case OutputFormat::Webp: format = PictureFileFormat::Webp, quality = job.jpegQuality; break;
    case OutputFormat::Jxl: format = PictureFileFormat::Jxl, quality = job.jpegQuality; break;
    case OutputFormat::None:
        outcome.result = BatchImageResult::NotWritten;
        outcome.noWriter = true;
        outcome.reason =
            "its format cannot be written (batch convert writes jpg, bmp, tif, png, webp or jxl, the other "
            "modes jpg, bmp or tif)";
        return outcome;
    }
    // The results keep the shooting information and the profile, as the image window's saves do.
    if (job.targetSizeKb > 0 && (format == PictureFileFormat::Jpeg || format == PictureFileFormat::Webp)) {
        // Widened before the multiplication: 2097152 KB times 1024 is already one more than an int
        // can hold.
        const TargetSizeResult r = EncodeForTargetSize(picture, meta, format, std::uint64_t(job.targetSizeKb) * 1024,
                                                       job.metadataPolicy, "", "");
        if (!r.encoded || !kit::WriteFileAtomically(output, r.bytes)) {
            outcome.result = BatchImageResult::WriteFailed;
            outcome.reason = WithKitReason(output.string() + " cannot be written");
            return outcome;
        }
        outcome.metadataDropped = r.metadataDropped;
        // A result above the target is still written and only noted. The size is rounded up, so
        // 204801 bytes read as 201 KB and not as the 200 KB that was asked for.
        if (!r.fits)
            outcome.aboveTarget = "even quality " + std::to_string(r.quality) + " gives " +
                                  std::to_string((r.bytes.size() + 1023) / 1024) + " KB, above the target";
        outcome.result = BatchImageResult::Written;
        return outcome;
    }
    if (!SavePictureWithMetadata(output, picture, meta, format, quality, job.metadataPolicy, "", "",
                                 outcome.metadataDropped)) {
        outcome.result = BatchImageResult::WriteFailed;
        outcome.reason = WithKitReason(output.string() + " cannot be written");
        // The record keeps this text for written files only, so whatever the failed save put there
        // is removed.
        outcome.metadataDropped.clear();
        return outcome;
    }
    outcome.result = BatchImageResult::Written;
    return outcome;
}

BatchImageResult RunBatchImage(const BatchJob& job, const fs::path& source, const fs::path& output,
                               const FallbackDecoder& fallback)
{
    return RunBatchFile(job, source, output, fallback).result;
}

std::vector<bool> RepeatedOutputs(const std::vector<fs::path>& outputs)
{
    std::vector<bool> repeated(outputs.size(), false);
    std::set<fs::path> seen;
    // The first of several equal paths stays false and the later ones become true. Normalising
    // makes out/./a.jpg equal to out/a.jpg, but it works on the text alone: links on the disk are
    // not followed.
    for (std::size_t i = 0; i < outputs.size(); ++i) repeated[i] = !seen.insert(outputs[i].lexically_normal()).second;
    return repeated;
}

std::uint64_t BatchPathHash(std::string_view path)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : path) {
        // The cast matters where char is signed: a byte above 0x7f would otherwise be
        // sign-extended, alter the high bits and give another part on another platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

int BatchShardOf(std::string_view path, int parts)
{
    // The early 0 also avoids a remainder by zero and a negative count turning into a huge
    // unsigned one.
    return parts <= 1 ? 0 : static_cast<int>(BatchPathHash(path) % static_cast<std::uint64_t>(parts));
}

bool ParseBatchShard(std::string_view text, int& part, int& parts)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    const auto whole = [](std::string_view digits, int& value) {
        // Seven digits are enough for the largest allowed N, 1000000, and always fit an int.
        if (digits.empty() || digits.size() > 7) return false;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The number must use up its whole half, so "1/4x" and "1/2/3" are refused.
        return ec == std::errc() && end == digits.data() + digits.size() && value >= 0;
    };
    int k = 0, n = 0;
    if (!whole(text.substr(0, slash), k) || !whole(text.substr(slash + 1), n) || n < 1 || n > 1000000 || k >= n)
        return false;
    // Set only once everything has been checked, so the caller's values survive a refused text.
    // "0/4" and "3/4" pass, "4/4" does not.
    part = k;
    parts = n;
    return true;
}

std::vector<std::string> SplitBatchFileList(std::string_view text)
{
    // A single NUL anywhere decides for the whole list, and newlines then count as parts of names.
    const char separator = text.find('\0') != std::string_view::npos ? '\0' : '\n';
    std::vector<std::string> names;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        // Without a further separator the length is npos, which takes the rest, so a last name
        // needs no separator after it.
        const std::string_view name = text.substr(0, end);
        if (!name.empty()) names.emplace_back(name);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return names;
}

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int more = 0;
        // The allowed range of the first continuation byte, narrowed for four lead bytes: after e0
        // and f0 to shut out overlong forms, after ed the surrogates, after f4 anything above
        // U+10FFFF. ED A0 80 fails because a0 is above 9f.
        unsigned lo = 0x80, hi = 0xbf;
        if (b < 0x80) more = 0;
        else if (b >= 0xc2 && b <= 0xdf) more = 1;
        else if (b == 0xe0) more = 2, lo = 0xa0;
        else if (b == 0xed) more = 2, hi = 0x9f;
        else if (b >= 0xe1 && b <= 0xef) more = 2;
        else if (b == 0xf0) more = 3, lo = 0x90;
        else if (b >= 0xf1 && b <= 0xf3) more = 3;
        else if (b == 0xf4) more = 3, hi = 0x8f;
        else return false;
        // The last byte of the sequence must lie inside the text: E3 81 at the very end needs
        // index 2 of 2 bytes and is refused before it is read.
        if (i + static_cast<std::size_t>(more) >= s.size() && more > 0) return false;
        for (int k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xbf)) return false;
        }
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// Bytes from 0x80 up are copied as they are, so the text must already be valid UTF-8 for the line
// to be valid JSON.
void AppendJsonString(std::string& out, std::string_view s)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            out += "\\u00";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

std::string BatchProgressJson(std::string_view name, std::string_view result, double seconds)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line = "{";
    if (IsUtf8(name)) {
        line += "\"name\":";
        AppendJsonString(line, name);
    } else {
        // The bytes 61 ff go out as "61ff".
        line += "\"name_bytes\":\"";
        for (const char c : name) {
            line += kHex[static_cast<unsigned char>(c) >> 4];
            line += kHex[static_cast<unsigned char>(c) & 15];
        }
        line += '"';
    }
    line += ",\"result\":";
    // Unlike the name, the result is not checked for UTF-8, so callers have to pass text that is.
    AppendJsonString(line, result);
    // to_chars: a decimal point whatever the locale.
    char number[32];
    const auto written =
        std::to_chars(number, number + sizeof number, seconds < 0 ? 0.0 : seconds, std::chars_format::fixed, 3);
    line += ",\"seconds\":";
    line.append(number, written.ptr);
    line += "}\n";
    return line;
}
