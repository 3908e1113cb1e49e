/*
 * Carries one image through a batch job and holds the arithmetic of its modes. RunBatchImage loads
 * the source, passes the picture to ApplyBatchJob, which switches on the job mode, and then picks
 * a writer from the output's extension. An empty ImageBlock is the failure signal between these
 * steps and is turned into a BatchImageResult only at the end. The rule functions depend only on
 * their arguments, so the settings can be checked and the output paths worked out before any image
 * is opened.
 */
#include "browser/batch_rules.h"

#include <array>
#include <cmath>
#include <set>

#include "adjust/resize.h"
#include "browser/rename_rule.h"
#include "core/TMDIB.h"
#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"

namespace fs = std::filesystem;

int BatchFieldValue(std::string_view text)
{
    return LeadingNumber(text);
}

std::string ResizeSettingsWarning(const BatchJob& job)
{
    // Only the fields used by the chosen way are checked, so leftover values in the others do no
    // harm. An unknown way also yields a warning.
    switch (job.resizeWay) {
    case 0:
        if (job.height <= 0) return "縦の長さを指定してください";
        break;
    case 1:
        if (job.width < 1) return "横の長さを指定してください";
        break;
    case 2:
        if (job.height <= 0 || job.width <= 0) return "縦と横の長さを指定してください";
        break;
    case 3:
        if (job.longSide < 1) return "長辺の寸法を指定してください";
        break;
    case 4:
        if (job.ratio <= 0) return "寸法比（％）を指定してください";
        break;
    default:
        return "大きさの揃え方を選択してください";
    }
    return {};
}

namespace {

int Trunc(double v)
{
    // Converting a double outside int's range is undefined behaviour, so such values give 0. The
    // negated test also catches NaN, for which both comparisons are false.
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return static_cast<int>(v);
}

} // namespace

NewSize BatchResizeTarget(const BatchJob& job, int W, int H)
{
    // Guards the divisions by W and H below.
    if (W <= 0 || H <= 0) return {};
    const double w = W, h = H;
    // Fractions are cut, not rounded. For a 3000 x 2000 picture, way 0 with height 500 gives 750 x
    // 500, and way 3 with a long side of 1000 gives 1000 x 666. A very narrow picture can come out
    // with a side of 0, which Resize rejects.
    switch (job.resizeWay) {
    case 0: return {Trunc(w * (static_cast<double>(job.height) / h)), job.height};
    case 1: return {job.width, Trunc(h * (static_cast<double>(job.width) / w))};
    case 2: return {job.width, job.height};
    case 3:
        if (W < H) return {Trunc(w * job.longSide / h), job.longSide};
        return {job.longSide, Trunc(h * job.longSide / w)};
    case 4:
        // The product is formed in 64 bits before the division: 301 pixels at 50 % give 15050 /
        // 100 = 150.
        return {static_cast<int>(std::int64_t{W} * job.ratio / 100), static_cast<int>(std::int64_t{H} * job.ratio / 100)};
    default: return {};
    }
}

ResizeMethod ChooseResizeMethod(int width, int height, int newWidth, int newHeight)
{
    // Growth is tested first, so a mixed change such as 800 x 600 to 900 x 300 is interpolated as
    // well.
    if (newWidth > width || newHeight > height) return ResizeMethod::Bilinear;
    if (newWidth == width && newHeight == height) return ResizeMethod::Copy;
    return ResizeMethod::AreaAverage;
}

ImageBlock ResizeTrueColour(const ImageBlock& source, int newWidth, int newHeight)
{
    if (!source || source.BitCount() != 24 || !DibSizeAllowed(newWidth, newHeight)) return {};
    switch (ChooseResizeMethod(source.Width(), source.Height(), newWidth, newHeight)) {
    case ResizeMethod::Copy: return ImgKitCopy(source, "", "");
    case ResizeMethod::AreaAverage: {
        ImageBlock out = NewDib(newWidth, newHeight, 24, 0);
        // The resampler takes its target size from the block it fills; if that block could not be
        // allocated, the empty one is returned as the failure.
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
    // 100 is the neutral level: ApplyBatchJob subtracts it for saturation, brightness and
    // contrast, so an item of -1 leads to a change of 0.
    return item >= 0 && item < 4 ? kLevels[item] : 100;
}

int RotationCode(int item)
{
    static constexpr int kCodes[] = {2, 1, 0, 4, 3};
    return item >= 0 && item < 5 ? kCodes[item] : 2;
}

std::string ConversionExtension(int item)
{
    return item == 1 ? ".bmp" : item == 2 ? ".tif" : ".jpg";
}

ColourShift ColourCorrectionShift(const BatchJob& job)
{
    const int s = job.correctionWidth;
    int u = 0, v = 0;
    // Opposite colours share an axis and cancel out: blue and yellow together bring u back to 0.
    // With width 8, blue alone gives u = 8 and the shift (0, -3, 16), red alone gives v = 8 and
    // (9, -4, 0). Integer division cuts towards zero.
    if (job.blue) u = std::min(u + s, 50);
    if (job.yellow) u = std::max(u - s, -50);
    if (job.red) v = std::min(v + s, 50);
    if (job.green) v = std::max(v - s, -50);
    return {1140 * v / 1000, (-396 * u - 581 * v) / 1000, 2029 * u / 1000};
}

fs::path BatchOutputPath(const BatchJob& job, const fs::path& targetFolder, const fs::path& source)
{
    const std::string name = source.filename().string();
    // Only mode 4 changes the extension. In the other modes the source's own extension decides,
    // through OutputFormatOf, which writer is used.
    if (job.mode == 4) return targetFolder / ReplaceExtension(name, ConversionExtension(job.formatItem));
    return targetFolder / name;
}

OutputFormat OutputFormatOf(const fs::path& output)
{
    std::string ext = ExtensionOf(output);
    // Folds ASCII letters only, independent of the locale, so ".JPG" and ".jpg" select the same
    // writer.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == ".jpg" || ext == ".jpeg") return OutputFormat::Jpeg;
    if (ext == ".bmp") return OutputFormat::Bmp;
    if (ext == ".tif" || ext == ".tiff") return OutputFormat::Tiff;
    return OutputFormat::None;
}

LevelPair SearchLevels(const std::uint32_t* histogram, std::int64_t n, int clip)
{
    LevelPair p;
    // With n = 1500 and clip 3 the marks are 4.5 and 1495.5: low is the level where the fifth
    // pixel is reached, high the one where the 1496th is. With n = 0 neither mark is passed and
    // both stay -1.
    const double lowMark = static_cast<double>(n) * clip * 0.001;
    const double highMark = static_cast<double>(n) * (1000 - clip) * 0.001;
    std::int64_t sum = 0;
    for (int level = 0; level < 256; ++level) {
        sum += histogram[level];
        if (p.low < 0) {
            // The else-if below keeps high from being set at the same level as low. If every pixel
            // has level 120, low is 120 and high becomes 121, because the running sum is still
            // past the mark there.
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
    std::int64_t n = 0;
};

Histogram4 Count(ImageBlock& image)
{
    Histogram4 h;
    const int w = image.Width(), ht = image.Height();
    auto add = [&](int r, int g, int b) {
        // Grey is the plain integer mean of the channels: 10, 20 and 31 give 61 / 3 = 20.
        ++h.grey[static_cast<std::size_t>((b + g + r) / 3)];
        ++h.red[static_cast<std::size_t>(r)];
        ++h.green[static_cast<std::size_t>(g)];
        ++h.blue[static_cast<std::size_t>(b)];
        ++h.n;
    };
    // Rows of 24-bit pictures are read directly, with the bytes in blue, green, red order. Other
    // depths go through GetPixelColor by running pixel index; pixels it refuses are left out of n
    // too, so the clip marks fit what was counted.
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

ImageBlock Resize(const BatchJob& job, ImageBlock picture)
{
    const NewSize s = BatchResizeTarget(job, picture.Width(), picture.Height());
    if (s.width <= 0 || s.height <= 0 || !DibSizeAllowed(s.width, s.height)) return {};
    if (picture.BitCount() == 24) return ResizeTrueColour(picture, s.width, s.height);
    // Works on a copy because ImgKitImageSize takes over the block it is given. A result of any
    // other size than requested counts as a failure.
    ImageBlock copy = ImgKitCopy(picture, "", "");
    if (!copy) return {};
    ImageBlock resized = ImgKitImageSize(std::move(copy), "", "", s.width, s.height);
    if (!resized || resized.Width() != s.width || resized.Height() != s.height) return {};
    return resized;
}

} // namespace

ImageBlock ApplyBatchJob(const BatchJob& job, ImageBlock picture)
{
    if (!picture) return {};
    ImgKitInfo info;
    if (!ImgKitImageInfo(picture, info)) return {};
    // Kinds above 5 are brought to 24 bits for every mode. JPEG conversion also needs this for
    // kinds below 5, whereas kind 3 going to BMP or TIFF in mode 4 keeps its format.
    if (info.kind > 5 || (job.mode == 4 && job.formatItem == 0 && info.kind < 5)) {
        picture = ImgKitConvertColor(std::move(picture), 24, 0, 0, "", "");
        if (!picture || picture.BitCount() != 24) return {};
    }
    const int level = FourStepLevel(job.levelItem);
    switch (job.mode) {
    case 0: {
        const Histogram4 h = Count(picture);
        const LevelPair p = SearchLevels(h.grey.data(), h.n, job.autoClipA);
        TMDIB(picture).StretchLevels(p.low, p.high, 0);
        break;
    }
    case 1: {
        // All three histograms are taken before the first stretch, and each channel then gets its
        // own pair of levels. The last argument of StretchLevels selects the channel: 1 red, 2
        // green, 3 blue, and 0 in mode 0.
        const Histogram4 h = Count(picture);
        const LevelPair r = SearchLevels(h.red.data(), h.n, job.autoClipB);
        const LevelPair g = SearchLevels(h.green.data(), h.n, job.autoClipB);
        const LevelPair b = SearchLevels(h.blue.data(), h.n, job.autoClipB);
        TMDIB view(picture);
        view.StretchLevels(r.low, r.high, 1);
        view.StretchLevels(g.low, g.high, 2);
        view.StretchLevels(b.low, b.high, 3);
        break;
    }
    case 2: {
        ImageBlock turned = ImgKitRotation(std::move(picture), "", "", RotationCode(job.rotationItem));
        picture = std::move(turned);
        break;
    }
    case 3: picture = Resize(job, std::move(picture)); break;
    // Nothing to process: the conversion happens when the file is written in the format of its new
    // extension.
    case 4: break;
    case 5: {
        const ColourShift s = ColourCorrectionShift(job);
        ImgKitRGB(picture, "", "", s.red, s.green, s.blue);
        break;
    }
    case 6: TMDIB(picture).AdjustGamma(level); break;
    case 7: TMDIB(picture).AdjustSaturation(level - 100); break;
    // Levels 124, 112, 88 and 76 become 0.6, 0.3, -0.3 and -0.6.
    case 8: ImgKitBright(picture, "", "", (level - 100) * 0.5 * 0.05); break;
    case 9: TMDIB(picture).AdjustContrast(level - 100); break;
    default: return {};
    }
    return picture;
}

BatchImageResult RunBatchImage(const BatchJob& job, const fs::path& source, const fs::path& output,
                               const FallbackDecoder& fallback)
{
    PhotoMetadata meta;
    ImageBlock picture = LoadPictureWithMetadata(source, meta, job.followOrientation, "", "");
    if (!picture && job.mode == 4 && fallback) {
        // Drops whatever the failed load may have left, so it is not written into the result of
        // the fallback decoder.
        meta = {};
        picture = fallback(source);
        if (picture && picture.BitCount() != 24) picture = ImgKitConvertColor(std::move(picture), 24, 0, 0, "", "");
    }
    if (!picture) return BatchImageResult::Unreadable;
    picture = ApplyBatchJob(job, std::move(picture));
    if (!picture) return BatchImageResult::NotWritten;
    // The results keep the shooting information and the profile, as the image window's saves do.
    const MetadataPolicy policy = job.metadataPolicy;
    bool ok = false;
    switch (OutputFormatOf(output)) {
    case OutputFormat::Jpeg:
        ok = SavePictureWithMetadata(output, picture, meta, PictureFileFormat::Jpeg, job.jpegQuality, policy, "", "");
        break;
    case OutputFormat::Bmp:
        ok = SavePictureWithMetadata(output, picture, meta, PictureFileFormat::Bmp, 0, policy, "", "");
        break;
    case OutputFormat::Tiff:
        ok = SavePictureWithMetadata(output, picture, meta, PictureFileFormat::Tiff, 0, policy, "", "");
        break;
    case OutputFormat::None: break;
    }
    // Tested before ok, which is still false here, so that an extension without a writer is
    // reported as NotWritten and not as WriteFailed.
    if (OutputFormatOf(output) == OutputFormat::None) return BatchImageResult::NotWritten;
    return ok ? BatchImageResult::Written : BatchImageResult::WriteFailed;
}

std::vector<bool> RepeatedOutputs(const std::vector<fs::path>& outputs)
{
    std::vector<bool> repeated(outputs.size(), false);
    std::set<fs::path> seen;
    for (std::size_t i = 0; i < outputs.size(); ++i)
        repeated[i] = !seen.insert(outputs[i].lexically_normal()).second;
    return repeated;
}
