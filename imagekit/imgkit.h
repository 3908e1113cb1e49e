#pragma once
// The imaging kit: decoding and encoding picture files, copies, depth conversions, plain scaling,
// quarter turns and flips, cropping, and a few pixel operations, all on image blocks.
//
// Ownership is in the types. A call that may "return the block it was given or a new one" takes
// the block by value and returns the one to keep; on failure it returns the block it was given,
// unchanged, so no picture is ever lost. Calls that change a picture in place take it by reference.
// Failures return an empty block or false; ImgKitLastError() tells why (per thread).
//
// Every call takes a caption and a text for the kit's progress display: two empty texts show
// nothing (previews), otherwise the calling thread's kit sink (base/Progress.h) gets Begin/Step/End.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "imagekit/ImageBlock.h"
#include "imagekit/atomic_file.h"

// What ImgKitFileType learns from a file's header. format is "JPEG", "BMP", "TIFF", "GIF", "PNG",
// "WebP", "HEIF" (HEIC and AVIF) or "JPEG XL".
struct ImgKitFileInfo {
    std::string format;
    int width = 0;
    int height = 0;
    int bitCount = 0; // of the block ImgKitFileLoad will return: 1, 4, 8, 16, 24 or 32
};

// What ImgKitImageInfo tells of a block. kind: 0 1-bit, 1 4-bit grey, 2 4-bit colour, 3 8-bit colour,
// 4 8-bit grey, 5 24-bit, 6 16-bit, 7 32-bit. A palette picture is grey when every entry has
// red = green = blue. xDpi and yDpi come from the header's resolution (0 when not stored).
struct ImgKitInfo {
    int width = 0;
    int height = 0;
    int kind = -1;
    int xDpi = 0;
    int yDpi = 0;
};

const std::string& ImgKitLastError();

// True when the last failed kit call of this thread failed because memory ran out. The picture
// it was given is unchanged; the window shows ImgKitOutOfMemoryMessage() (caption "Kumirona"),
// the command line prints "kumirona-cli: FILE: out of memory" (ImgKitLastError()).
bool ImgKitOutOfMemory();
const std::string& ImgKitOutOfMemoryMessage();

// For the program's own operations beside the kit (core/): they report their failures through
// ImgKitLastError too.
void ImgKitSetLastError(std::string reason);
void ImgKitSetOutOfMemory();

// For tests: every picture block and working buffer of the kit larger than bytes fails as if
// memory had run out (0: no limit). Process-wide.
void ImgKitSetAllocationLimitForTesting(std::size_t bytes);

// The most memory one decode may take, in MiB (DecodeMemoryLimit of the settings, 512 unless set;
// 0: no limit). Each decoder adds up from the header what it will allocate (the picture, and the
// coefficients of a progressive JPEG, the working planes of WebP, HEIF and JPEG XL) before
// allocating any of it, and a file above the limit fails as out of memory. Process-wide.
inline constexpr int kImgKitDefaultDecodeMemoryLimit = 512;
void ImgKitSetDecodeMemoryLimit(int megabytes);
int ImgKitDecodeMemoryLimit();

// While one lives on a thread, the decodes of that thread accept a file that is cut short or
// damaged part-way: what decodes is kept and the rest of the picture is grey (JPEG, and PNG that
// is not interlaced; other formats still fail). Damaged() tells whether a decode made use of it.
// Without one, such a file fails as it always has.
class ImgKitDamagedFileScope {
public:
    ImgKitDamagedFileScope();
    ~ImgKitDamagedFileScope();
    ImgKitDamagedFileScope(const ImgKitDamagedFileScope&) = delete;
    ImgKitDamagedFileScope& operator=(const ImgKitDamagedFileScope&) = delete;
    bool Damaged() const;

private:
    bool outer_;
};

// Palette entries of the display: 0 on a true-colour display (always, on this platform), or the
// value a test set with ImgKitSetSystemPaletteForTesting (256 to exercise the 256-colour paths).
int ImgKitSystemPalette();
void ImgKitSetSystemPaletteForTesting(int entries);

// Reads only the header: true for a picture the kit can decode.
bool ImgKitFileType(const std::filesystem::path& file, ImgKitFileInfo& info);
// Every format the kit reads: its name as ImgKitFileType gives it and the MIME types of its files
// (what the desktop entry offers to open).
struct ImgKitReadableFormat {
    std::string_view name;
    std::span<const std::string_view> mimeTypes;
};
std::span<const ImgKitReadableFormat> ImgKitReadableFormats();
// Decodes the whole file. Regular files only (a FIFO or a folder is refused without blocking).
// JPEG, BMP, TIFF (first page), GIF (first frame), PNG, WebP (still), HEIC and AVIF (the primary
// picture, turned as its file says), JPEG XL (first frame, turned as its codestream says). Alpha is laid onto white: the result is
// 24 bits for colour and 8-bit grey palette for grey pictures with alpha dropped.
ImageBlock ImgKitFileLoad(const std::filesystem::path& file, std::string_view caption, std::string_view text);
// ImgKitFileLoad that keeps what a damaged or cut-short file gives (see ImgKitDamagedFileScope);
// damaged tells whether the picture is incomplete.
ImageBlock ImgKitFileLoadDamaged(const std::filesystem::path& file, std::string_view caption, std::string_view text,
                                 bool& damaged);
// The same from bytes in memory.
ImageBlock ImgKitMemoryLoad(const void* data, std::size_t size, std::string_view caption, std::string_view text);

// Saves write a temporary file beside the target and rename it over the target, so a failed save
// leaves any existing file as it was. JPEG: quality 30..100, 24-bit and 8-bit grey-palette pictures.
// BMP: 1, 4, 8 and 24 bits. TIFF: every depth the kit holds. PNG: every depth.
bool ImgKitJpegFileSave(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption,
                        std::string_view text, int quality, int flags = 0);
bool ImgKitBmpFileSave(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption,
                       std::string_view text, int flags = 0);
bool ImgKitTiffFileSave(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption,
                        std::string_view text, int flags = 0);
bool ImgKitPngFileSave(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption,
                       std::string_view text, int flags = 0);
// WebP: quality 0..99 lossy, 100 lossless; any depth is written as full colour; at most 16383 a side.
bool ImgKitWebpFileSave(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption,
                        std::string_view text, int quality, int flags = 0);

// JPEG XL: quality 100 lossless, below it lossy at ImgKitJxlDistance(quality); at most 65535 a side.
bool ImgKitJxlFileSave(const std::filesystem::path& file, const ImageBlock& image, std::string_view caption,
                       std::string_view text, int quality, int flags = 0);
// The Butteraugli distance libjxl is given for a quality, as cjxl maps it: 0 (lossless) at 100,
// 0.1 + (100 - quality) * 0.09 from 99 down to 30, 6.4 + 2.5^((30 - quality) / 5) / 6.25 below,
// at most 15 (the largest libjxl 0.7 takes).
double ImgKitJxlDistance(int quality);
// The effort of every JPEG XL save of the process, 1 (fastest) to 9 (smallest): JxlEffort of the
// settings, 7 unless set.
inline constexpr int kImgKitDefaultJxlEffort = 7;
void ImgKitSetJxlEffort(int effort);
int ImgKitJxlEffort();
// A JPEG file saved as JPEG XL without decoding it (libjxl's lossless JPEG transcoding): its
// metadata stays as it was, and ImgKitJxlFileToJpeg gives back the identical file. links as for
// SavePictureWithMetadata.
bool ImgKitJpegFileToJxl(const std::filesystem::path& jpeg, const std::filesystem::path& jxl,
                         kit::LinkAtTarget links = kit::LinkAtTarget::Replace);
// The JPEG file a JPEG XL file carries: 1 written, 0 the file holds only pixels (nothing
// written, no error), -1 failed.
int ImgKitJxlFileToJpeg(const std::filesystem::path& jxl, const std::filesystem::path& jpeg);

// How every JPEG save of the process encodes: optimised Huffman tables (a few percent smaller, about
// three times slower to write) and progressive scans. Both off unless the settings or the command
// line turn them on; the pixels a file decodes to are the same either way.
struct ImgKitJpegEncoding {
    bool optimizeCoding = false;
    bool progressive = false;
};
void ImgKitSetJpegEncoding(ImgKitJpegEncoding encoding);
ImgKitJpegEncoding ImgKitCurrentJpegEncoding();

bool ImgKitImageInfo(const ImageBlock& image, ImgKitInfo& info);
ImageBlock ImgKitCopy(const ImageBlock& image, std::string_view caption, std::string_view text);
void ImgKitMemFree(ImageBlock& image) noexcept;

// To 24 bits from any depth (fixedPalette and errorDiffusion ignored); to 8, 4 or 1 bits with the
// fixed Windows standard colours (fixedPalette 1) or an optimised palette (0), by Floyd-Steinberg
// error diffusion (errorDiffusion 1) or the nearest colour (0). 1 bit is black and white.
ImageBlock ImgKitConvertColor(ImageBlock image, int bits, int fixedPalette, int errorDiffusion,
                              std::string_view caption, std::string_view text);
// Plain scaling to width x height (nearest pixel when enlarging or for palette pictures, box
// average when reducing 16, 24 and 32 bits).
ImageBlock ImgKitImageSize(ImageBlock image, std::string_view caption, std::string_view text, int width, int height);
// 0 180 degrees, 1 90 degrees to the left, 2 90 degrees to the right, 3 upside down, 4 left-right mirror.
ImageBlock ImgKitRotation(ImageBlock image, std::string_view caption, std::string_view text, int mode);
// The rectangle with inclusive corners, clipped to the picture; refused when nothing is left.
ImageBlock ImgKitRectCut(ImageBlock image, std::string_view caption, std::string_view text, int left, int top,
                         int right, int bottom);
// An 8-bit picture with a 256-level grey table (luminance 0.299 R + 0.587 G + 0.114 B).
ImageBlock ImgKitSetGray(ImageBlock image, std::string_view caption, std::string_view text);

// In place.
bool ImgKitColorReverse(ImageBlock& image, std::string_view caption, std::string_view text);
bool ImgKitEmboss(ImageBlock& image, std::string_view caption, std::string_view text);
// The edge extractions, by the kit's filter codes (the command line's kind=3 and kind=4).
enum class ImgKitEdgeFilter { Roberts = 3, Laplacian = 4 };
bool ImgKitFilter(ImageBlock& image, std::string_view caption, std::string_view text, ImgKitEdgeFilter kind);
// Blocks of size x size pixels take their average colour (palette pictures: the nearest table colour).
bool ImgKitMosaic(ImageBlock& image, std::string_view caption, std::string_view text, int size);
// factor -2.5..2.5 with k = 2^|factor|: brightening maps x = v / 255 to 1 - (1 - x)^k, darkening
// to x^k; 0 changes nothing, black and white stay where they are.
bool ImgKitBright(ImageBlock& image, std::string_view caption, std::string_view text, double factor);
// Offsets -50..50 per channel, in percent of the room left: a positive offset moves a component
// that far towards 255, a negative one towards 0 (black and white stay where they are).
bool ImgKitRGB(ImageBlock& image, std::string_view caption, std::string_view text, int r, int g, int b);
