#pragma once
// The batch job: the rules of the ten job modes (settings checks, new sizes, output names, levels
// and colour shifts), each mode as a short chain of declared operations, and the per-image
// operation that loads, runs the chain and writes one image. The batch window, the browser's quick
// retouch and `kumirona-cli batch` all run images through RunBatchFile.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "browser/thumbnail_store.h"
#include "core/operation.h"
#include "imagekit/ImageBlock.h"
#include "imagekit/photo_metadata.h"

// The job modes, numbered as the batch window and the command line number them.
enum class BatchMode {
    AutoLevels = 0,       // batch-levels
    AutoColourLevels = 1, // batch-colour-levels
    Rotate = 2,
    Resize = 3,
    Convert = 4, // file-format conversion
    Colour = 5,  // colour correction
    Gamma = 6,
    Saturation = 7,
    Brightness = 8,
    Contrast = 9,
};
inline constexpr int kBatchModeCount = 10;
// Nothing for a number outside 0..9.
std::optional<BatchMode> BatchModeOf(int number);

struct BatchJob {
    int mode = 0;                                       // a BatchMode's number, 0..9
    int rotationItem = 0;                               // mode 2: RadioGroup1
    int resizeWay = 0;                                  // mode 3: RadioGroup2
    int height = 0, width = 0, longSide = 0, ratio = 0; // mode 3: Edit1..Edit4 as read
    int formatItem = 0;                                 // mode 4: 0 JPEG, 1 BMP, 2 TIFF, 3 PNG, 4 WebP, 5 JPEG XL
    bool blue = false, yellow = false, red = false, green = false; // mode 5
    int correctionWidth = 8;                                       // mode 5: 1..16
    int levelItem = 1;                                             // modes 6..9: item of the four-step group (-1: none)
    int autoClipA = 3;                                             // IppatsuAContrast, per mille
    int autoClipB = 4;                                             // IppatsuBContrast
    int jpegQuality = 90; // for ".jpg", ".webp" and ".jxl" outputs (as the editor saves WebP)
    int targetSizeKb = 0; // above 0: ".jpg" and ".webp" at the highest quality whose file fits (KB of 1024 bytes)
    bool followOrientation = true;                        // FollowOrientation: sources opened upright
    MetadataPolicy metadataPolicy = MetadataPolicy::Keep; // StripMetadataOnSave / StripGpsOnSave
    bool losslessJpeg = false;                            // JpegLossless: mode 2 turns a JPEG into a JPEG on its blocks
    bool losslessTrim = false; // JpegLosslessTrim: partial edge blocks trimmed, else the ordinary way
};

// A field as the batch window reads it: the number at the start of the text, 0 without digits.
int BatchFieldValue(std::string_view text);

// The resize settings' warning for the chosen way, or empty when they can be used.
std::string ResizeSettingsWarning(const BatchJob& job);

struct NewSize {
    int width = 0, height = 0;
    bool operator==(const NewSize&) const = default;
};
// The new size of a W x H picture for mode 3.
NewSize BatchResizeTarget(const BatchJob& job, int width, int height);

enum class ResizeMethod { Copy, AreaAverage, Bilinear };
// Bilinear interpolation whenever a side grows, area averaging when no side grows and one
// shrinks, a plain copy at the same size.
ResizeMethod ChooseResizeMethod(int width, int height, int newWidth, int newHeight);
// A 24-bit picture resized to the new size by the chosen method; empty when the size is outside
// the caps.
ImageBlock ResizeTrueColour(const ImageBlock& source, int newWidth, int newHeight);

// 124, 112, 88, 76 for items 0..3, else 100.
int FourStepLevel(int item);
// ImgKitRotation's code for RadioGroup1's item.
int RotationCode(int item);
// ".jpg", ".bmp", ".tif", ".png", ".webp" or ".jxl" for RadioGroup3's item (".jpg" for another).
std::string ConversionExtension(int item);
inline constexpr int kConversionFormatCount = 6;

struct ColourShift {
    int red = 0, green = 0, blue = 0;
    bool operator==(const ColourShift&) const = default;
};
ColourShift ColourCorrectionShift(const BatchJob& job);
// The colour variation's u (towards blue) and v (towards red) that give those shifts.
struct ColourVariationStep {
    int u = 0, v = 0;
};
ColourVariationStep ColourCorrectionStep(const BatchJob& job);

// Where the result of source goes: folder + its file name (mode 4: with the new extension).
std::filesystem::path BatchOutputPath(const BatchJob& job, const std::filesystem::path& targetFolder,
                                      const std::filesystem::path& source);

enum class OutputFormat { Jpeg, Bmp, Tiff, Png, Webp, Jxl, None };
OutputFormat OutputFormatOf(const std::filesystem::path& output);
// Whether the job writes results of that format: JPEG, BMP and TIFF always, PNG, WebP and JPEG XL only as
// the conversion's targets (the other modes pass such results over, as they always have).
bool BatchWrites(const BatchJob& job, OutputFormat format);

// The automatic level search of modes 0 and 1 over one histogram: low is the first level whose
// running sum exceeds n x clip / 1000, high the first later one past n x (1000 - clip) / 1000;
// both -1 when never reached.
struct LevelPair {
    int low = -1, high = -1;
    bool operator==(const LevelPair&) const = default;
};
LevelPair SearchLevels(const std::uint32_t* histogram, std::int64_t n, int clip);
// The search over a picture's grey ((blue + green + red) / 3), red, green and blue histograms.
struct BatchLevels {
    LevelPair grey, red, green, blue;
};
BatchLevels SearchBatchLevels(ImageBlock& picture, int clip);

// The operations the chains are made of: the adjust folder's and this folder's own.
std::span<const Operation* const> BatchOperations();

// The chain of one job for a loaded picture of width x height and bits, as operation texts run in
// order ("full-colour", "rotate:code=2"): 16- and 32-bit pictures are made full colour first (and
// palette pictures too for a JPEG or WebP conversion), then the mode's step, none when the
// picture stays as it is. False with the reason when the job cannot be run on such a picture.
bool BatchChain(const BatchJob& job, int width, int height, int bits, std::vector<std::string>& steps,
                std::string& reason);
// The chain run on the picture, which is left as the failed step left it.
OperationResult RunBatchChain(const BatchJob& job, ImageBlock& picture);

enum class BatchImageResult {
    Written,
    Unreadable,  // no decoder reads the source
    NotWritten,  // processing failed, or the output's extension has no writer
    WriteFailed, // processed, but the file could not be written (whatever was there is kept)
};

// For each output, true when an earlier one of the list has the same path (the later file would
// replace the earlier result, so a run leaves it out).
std::vector<bool> RepeatedOutputs(const std::vector<std::filesystem::path>& outputs);

// What became of one image, each image its own record.
struct BatchOutcome {
    BatchImageResult result = BatchImageResult::NotWritten;
    std::string reason;          // why, when not Written ("cannot be read: ...", "rotate: ...")
    std::string metadataDropped; // Written without its shooting information, for this reason
    bool noWriter = false;       // NotWritten because the job writes no file of the output's format
    std::string fellBack;        // mode 2 with losslessJpeg: why the JPEG was decoded and encoded after all
    bool trimmed = false;        // turned without loss, its partial edge blocks trimmed
    std::string aboveTarget;     // Written at the lowest quality, still above targetSizeKb: says so
};

// Loads source, runs the job's chain and writes output (by its extension; others are processed
// and not written). A failed step writes nothing. Only mode 4 uses the fallback decoder.
BatchOutcome RunBatchFile(const BatchJob& job, const std::filesystem::path& source, const std::filesystem::path& output,
                          const FallbackDecoder& fallback = {});
BatchImageResult RunBatchImage(const BatchJob& job, const std::filesystem::path& source,
                               const std::filesystem::path& output, const FallbackDecoder& fallback = {});
// The same on a picture already loaded (the tests use it); returns the processed picture, or an
// empty block when a step failed.
ImageBlock ApplyBatchJob(const BatchJob& job, ImageBlock picture);

// --- batches shared out over many processes or machines ---------------------------------------

// FNV-1a 64 of the path's bytes exactly as given (no normalising): the same part on every
// machine and in every run, whatever the order of the list.
std::uint64_t BatchPathHash(std::string_view path);
// The part, 0 to parts - 1, a file belongs to when a list is split into parts (parts >= 1).
int BatchShardOf(std::string_view path, int parts);
// "K/N" with 0 <= K < N and N from 1 to 1000000; false for anything else.
bool ParseBatchShard(std::string_view text, int& part, int& parts);
// A list of file names: NUL-separated when it holds a NUL byte, else one a line (a CR before the
// newline is kept: it may be part of a name). Empty entries are left out.
std::vector<std::string> SplitBatchFileList(std::string_view text);
// One line of --progress json, newline included: {"name":"...","result":"...","seconds":0.123}.
// A name that is not valid UTF-8 goes as "name_bytes", its bytes in lower-case hex, instead of
// "name", so that no byte is lost or replaced.
std::string BatchProgressJson(std::string_view name, std::string_view result, double seconds);
