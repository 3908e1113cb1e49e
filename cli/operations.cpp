/*
 * Turns file names and option texts into formats and numbers, and writes finished pictures to
 * disk. Both ways of saving go through PrepareForWriting first, which may replace the caller's
 * picture with a 24-bit one and picks the kit's file kind; one then saves at a given quality, the
 * other encodes towards a size and writes the bytes itself. TryLosslessJpegTranscode works from
 * file to file without a decoded picture, so it comes before either of them. The parsers and
 * writers report failure as false with a text, whereas the transcode has a separate failed flag.
 */
#include "cli/operations.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "adjust/auto_levels.h"
#include "core/operation.h"
#include "imagekit/imgkit.h"

namespace cli {

namespace {

constexpr std::string_view kCaption = "Kumirona";

// The result is false in every case, so a caller can fill reason and fail in one expression. The
// kit's last error wins; fallback is used only when that is empty.
bool KitFailed(std::string& reason, std::string_view fallback)
{
    reason = ImgKitLastError().empty() ? std::string(fallback) : ImgKitLastError();
    return false;
}

} // namespace

std::optional<OutputFormat> OutputFormatOf(const std::filesystem::path& file)
{
    // extension() gives just the last part with its dot, so "a.b.JPG" ends up as ".jpg"; a name
    // without an extension gives an empty string and falls through to nullopt.
    std::string ext = file.extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char may hold for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe") return OutputFormat::Jpeg;
    if (ext == ".bmp") return OutputFormat::Bmp;
    if (ext == ".tif" || ext == ".tiff") return OutputFormat::Tiff;
    if (ext == ".png") return OutputFormat::Png;
    if (ext == ".webp") return OutputFormat::Webp;
    if (ext == ".jxl") return OutputFormat::Jxl;
    return std::nullopt;
}

namespace {

// A whole-number option of the command line within low..high.
bool ParseOptionInt(std::string_view option, std::string_view text, int low, int high, int& out, std::string& error)
{
    const std::string range = " (" + std::to_string(low) + ".." + std::to_string(high) + ")";
    // Reading into a double lets the range be tested before the narrowing to int; out is written
    // only after both tests pass. For --quality 20 the message ends in "20 is out of range
    // (30..100)".
    double value = 0;
    if (!ParseNumberText(text, ParamType::Int, value)) {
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
    // Names and histograms are matched by index alone, so this order must stay that of
    // Histograms::Channel.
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

bool TryLosslessJpegTranscode(const std::filesystem::path& in, const std::filesystem::path& out, OutputFormat format,
                              MetadataPolicy policy, bool& failed, std::string& reason)
{
    // The return value and failed are read together: true without failed means out is done, true
    // with failed means stop and show reason, false means go on with the ordinary conversion.
    failed = false;
    if (policy != MetadataPolicy::Keep || (format != OutputFormat::Jxl && format != OutputFormat::Jpeg)) return false;
    ImgKitFileInfo info;
    if (!ImgKitFileType(in, info)) return false; // the ordinary way tells why
    if (format == OutputFormat::Jxl && info.format == "JPEG") {
        // A JPEG libjxl cannot carry is written from its pixels instead.
        return ImgKitJpegFileToJxl(in, out);
    }
    if (format == OutputFormat::Jpeg && info.format == "JPEG XL") {
        // Above 0 the JPEG is rebuilt, 0 hands over to the ordinary way, and below 0 is an error
        // that still returns true, which keeps the caller from writing the file from pixels.
        const int result = ImgKitJxlFileToJpeg(in, out);
        failed = result < 0;
        if (failed) KitFailed(reason, "the JPEG file could not be rebuilt");
        return result != 0;
    }
    return false;
}

bool WritePicture(const std::filesystem::path& file, ImageBlock& picture, OutputFormat format, int quality,
                  std::string& reason)
{
    return WritePicture(file, picture, format, quality, PhotoMetadata{}, MetadataPolicy::StripAll, reason);
}

namespace {

// Converts what the chosen writer refuses to 24 bits; the kit's kind of file for the format.
bool PrepareForWriting(ImageBlock& picture, OutputFormat format, PictureFileFormat& kind, std::string& reason)
{
    const int bits = picture.BitCount();
    // TIFF and PNG have no branch below, so they keep the picture's own depth; BMP keeps whatever
    // is not 16 or 32 bits.
    bool toFullColour = false;
    if (format == OutputFormat::Jpeg) {
        ImgKitInfo info;
        // If the kit cannot describe the picture, it does not count as grey and is converted
        // unless it already has 24 bits.
        const bool gray8 = ImgKitImageInfo(picture, info) && info.kind == 4;
        toFullColour = bits != 24 && !gray8;
    } else if (format == OutputFormat::Bmp) {
        toFullColour = bits == 16 || bits == 32;
    } else if (format == OutputFormat::Webp || format == OutputFormat::Jxl) {
        toFullColour = bits != 24;
    }
    if (toFullColour) {
        // The picture is moved into the conversion, so after a failure the caller no longer holds
        // the original.
        picture = ImgKitConvertColor(std::move(picture), 24, 0, 0, kCaption, "フルカラー変換中");
        if (!picture || picture.BitCount() != 24) return KitFailed(reason, "conversion to 24 bits failed");
    }
    // A new OutputFormat needs its own case: without one, kind would keep the Jpeg that the
    // callers start it with.
    switch (format) {
    case OutputFormat::Jpeg: kind = PictureFileFormat::Jpeg; break;
    case OutputFormat::Bmp: kind = PictureFileFormat::Bmp; break;
    case OutputFormat::Tiff: kind = PictureFileFormat::Tiff; break;
    case OutputFormat::Png: kind = PictureFileFormat::Png; break;
    case OutputFormat::Webp: kind = PictureFileFormat::Webp; break;
    case OutputFormat::Jxl: kind = PictureFileFormat::Jxl; break;
    }
    return true;
}

constexpr std::string_view kSaving = "画像保存中";

} // namespace

bool WritePicture(const std::filesystem::path& file, ImageBlock& picture, OutputFormat format, int quality,
                  const PhotoMetadata& meta, MetadataPolicy policy, std::string& reason)
{
    PictureFileFormat kind = PictureFileFormat::Jpeg;
    if (!PrepareForWriting(picture, format, kind, reason)) return false;
    const bool saved = SavePictureWithMetadata(file, picture, meta, kind, quality, policy, kCaption, kSaving);
    return saved || KitFailed(reason, "the picture could not be saved");
}

bool ParseTargetSize(std::string_view text, int& kilobytes, std::string& error)
{
    return ParseOptionInt("--target-size", text, 1, kMaxTargetSizeKb, kilobytes, error);
}

bool WritePictureToSize(const std::filesystem::path& file, ImageBlock& picture, OutputFormat format, int kilobytes,
                        const PhotoMetadata& meta, MetadataPolicy policy, TargetSizeWritten& written,
                        std::string& reason)
{
    PictureFileFormat kind = PictureFileFormat::Jpeg;
    if (!PrepareForWriting(picture, format, kind, reason)) return false;
    // The limit is passed in bytes, so 500 becomes 512000.
    const TargetSizeResult r =
        EncodeForTargetSize(picture, meta, kind, std::uint64_t(kilobytes) * 1024, policy, kCaption, kSaving);
    if (!r.encoded) return KitFailed(reason, "the picture could not be saved");
    if (!kit::WriteFileAtomically(file, r.bytes)) return KitFailed(reason, "the picture could not be saved");
    // Set only after the file has been written. A file above the limit still returns true, and
    // fits alone tells the caller.
    written = {.quality = r.quality, .fits = r.fits, .bytes = r.bytes.size()};
    return true;
}

} // namespace cli
