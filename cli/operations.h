#pragma once
// The writing of `kumirona-cli`'s results and its options other than the operations. The
// operations themselves are declared in their tool folders (app/operation_list.h lists them);
// the command line parses and runs them through those declarations.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "imagekit/ImageBlock.h"
#include "imagekit/photo_metadata.h"

namespace cli {

enum class OutputFormat { Jpeg, Bmp, Tiff, Png, Webp, Jxl };
// From the extension, without regard to case; nothing for an extension the tool does not write.
std::optional<OutputFormat> OutputFormatOf(const std::filesystem::path& file);

// A JPEG quality given on the command line: a whole number 30..100.
bool ParseQuality(std::string_view text, int& quality, std::string& error);

// The clip amount of the histogram command, in thousandths of the pixels at each end: 0..499.
bool ParseClip(std::string_view text, int& clip, std::string& error);
inline constexpr int kDefaultClip = 3;

// One line per histogram (brightness, red, green, blue): "NAME low=L high=H", the automatic levels
// at clip thousandths.
std::string LevelsReport(const ImageBlock& picture, int clip);

// Converts what the chosen writer refuses (JPEG: anything but 24 bits and 8-bit grey; BMP: 16 and
// 32 bits) to 24 bits, then saves. quality is used for JPEG only.
bool WritePicture(const std::filesystem::path& file, ImageBlock& picture, OutputFormat format, int quality,
                  std::string& reason);
// convert without operations between JPEG and JPEG XL, losslessly: a JPEG file written as .jxl is
// carried with libjxl's JPEG reconstruction (metadata as it was, nothing decoded), and such a
// .jxl written as JPEG gives back that very file (the codestream keeps the EXIF orientation, so
// the picture opens upright). Taken only when the metadata is kept whole;
// false (nothing written, no reason) when it does not apply and the ordinary way must be taken.
bool TryLosslessJpegTranscode(const std::filesystem::path& in, const std::filesystem::path& out, OutputFormat format,
                              MetadataPolicy policy, bool& failed, std::string& reason);
// The same with the shooting information and colour profile of the input (see imagekit/photo_metadata.h).
bool WritePicture(const std::filesystem::path& file, ImageBlock& picture, OutputFormat format, int quality,
                  const PhotoMetadata& meta, MetadataPolicy policy, std::string& reason);

// --target-size KB (1 KB = 1024 bytes): a whole number 1..kMaxTargetSizeKb.
inline constexpr int kMaxTargetSizeKb = 1000000;
bool ParseTargetSize(std::string_view text, int& kilobytes, std::string& error);
// What a save to a size chose: the quality, whether the file fits, its size in bytes.
struct TargetSizeWritten {
    int quality = 0;
    bool fits = false;
    std::size_t bytes = 0;
};
// Writes a JPEG or WebP at the highest quality whose file is at most kilobytes (see
// EncodeForTargetSize); when even the lowest quality is larger, that file is written and
// written.fits is false, for the caller to warn.
bool WritePictureToSize(const std::filesystem::path& file, ImageBlock& picture, OutputFormat format, int kilobytes,
                        const PhotoMetadata& meta, MetadataPolicy policy, TargetSizeWritten& written,
                        std::string& reason);

} // namespace cli
