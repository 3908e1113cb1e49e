#pragma once
// Inside the kit: error reporting, the progress job of one kit call, the codecs' entry points and
// the atomic file write they share.

#include <cstdint>
#include <filesystem>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Progress.h"
#include "imagekit/ImageBlock.h"
#include "imagekit/atomic_file.h"
#include "imagekit/imgkit.h"

namespace kit {

void SetError(std::string reason);

// The reason of a call that ran out of memory; ImgKitOutOfMemory() recognises it.
inline constexpr std::string_view kOutOfMemory = "out of memory";
void SetOutOfMemory();

// False when an allocation of this size must fail (the test limit, see
// ImgKitSetAllocationLimitForTesting); CheckAllocation throws std::bad_alloc then. Working
// buffers the kit makes check first.
bool AllocationAllowed(std::size_t bytes);
inline void CheckAllocation(std::size_t bytes)
{
    if (!AllocationAllowed(bytes)) throw std::bad_alloc();
}

// A zero-filled working buffer of count elements, under the test limit.
template <class T>
std::vector<T> Scratch(std::size_t count)
{
    CheckAllocation(count * sizeof(T));
    return std::vector<T>(count);
}

// True when a decode needing bytes of memory in all fits ImgKitDecodeMemoryLimit(); otherwise
// false with the out-of-memory reason. Called before anything of the picture is allocated.
bool DecodeBudgetAllows(std::uint64_t bytes);
// An encoder's check before it reads a row: a plain 40-byte header of an allowed size, and a block
// holding the colour table and rows that header names. False with the reason (naming format) when not.
bool BlockMatchesHeader(const ImageBlock& image, std::string_view format);
// A colour c under alpha a laid onto white, rounded; a row of RGBA so laid as the block's BGR.
inline std::uint8_t OnWhite(int c, int a)
{
    return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}
void RgbaRowOnWhite(const std::uint8_t* rgba, std::uint8_t* bgr, int width);
// Bytes of a block NewDib makes.
std::uint64_t DibBytes(std::int64_t width, std::int64_t height, int bitCount, int colorCount);

// Inside an ImgKitDamagedFileScope, true: a decoder keeps what it read of a damaged file and calls
// NoteDamaged().
bool DamagedAllowed();
void NoteDamaged();

// Runs the work of one kit call. When memory runs out inside it, also on a worker thread of
// ParallelRows, the call ends with the out-of-memory reason and returns what failed() gives
// (the block it was given, an empty block, false), so the caller keeps its picture.
template <class Work, class Failed>
auto OrOutOfMemory(Work&& work, Failed&& failed) -> decltype(work())
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        SetOutOfMemory();
        return failed();
    }
}

// The progress display of one kit call: silent when caption and text are both empty, otherwise
// Begin on Start, Step per row, End when it goes out of scope. Usable wherever a Progress& is taken.
class KitJob : public Progress {
public:
    KitJob(std::string_view caption, std::string_view text) : caption_(caption), text_(text) {}
    ~KitJob() override;
    KitJob(const KitJob&) = delete;
    KitJob& operator=(const KitJob&) = delete;
    void Start(int maximum);
    void Step(int count = 1) override;

private:
    std::string_view caption_, text_;
    bool started_ = false;
};

using Bytes = std::span<const std::uint8_t>;

// fn(marker, payload) for each marker segment of JPEG bytes before the first scan, in order, until
// fn returns false; a segment whose length runs past the end ends the walk.
template <typename Fn>
void ForEachJpegSegment(Bytes d, Fn fn)
{
    std::size_t pos = 2;
    while (pos + 4 <= d.size()) {
        if (d[pos] != 0xFF) return;
        const std::uint8_t m = d[pos + 1];
        if (m == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) { // markers without a length
            pos += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA) return;
        const std::size_t length = (std::size_t{d[pos + 2]} << 8) | d[pos + 3];
        if (length < 2 || pos + 2 + length > d.size()) return;
        if (!fn(m, d.subspan(pos + 4, length - 2))) return;
        pos += 2 + length;
    }
}

// The ICC profile a JPEG file carries in its APP2 segments; empty when it has none or they are
// incomplete.
std::vector<std::uint8_t> JpegIccProfile(Bytes data);

// Each codec: Probe reads the header only (false: not this format or a bad header, with a reason);
// Decode returns the picture or an empty block with a reason; Encode appends the file to out.
// Decoders check the size against the caps before they allocate any pixel memory.
bool JpegProbe(Bytes data, ImgKitFileInfo& info);
ImageBlock JpegDecode(Bytes data, KitJob& job);
bool JpegEncode(const ImageBlock& image, int quality, std::vector<std::uint8_t>& out, KitJob& job);

bool BmpProbe(Bytes data, ImgKitFileInfo& info);
ImageBlock BmpDecode(Bytes data, KitJob& job);
bool BmpEncode(const ImageBlock& image, std::vector<std::uint8_t>& out, KitJob& job);

bool TiffProbe(Bytes data, ImgKitFileInfo& info);
ImageBlock TiffDecode(Bytes data, KitJob& job);
bool TiffEncode(const ImageBlock& image, std::vector<std::uint8_t>& out, KitJob& job);
// The same, with the density used when the picture's header has none (0: none).
bool TiffEncodeWithDensity(const ImageBlock& image, std::vector<std::uint8_t>& out, KitJob& job,
                           std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter);

bool GifProbe(Bytes data, ImgKitFileInfo& info);
ImageBlock GifDecode(Bytes data, KitJob& job);

bool PngProbe(Bytes data, ImgKitFileInfo& info);
ImageBlock PngDecode(Bytes data, KitJob& job);
bool PngEncode(const ImageBlock& image, std::vector<std::uint8_t>& out, KitJob& job);

// The metadata chunks of a PNG file, made and checked by libpng: iCCP (profile under its label),
// eXIf (a TIFF-structured EXIF block), XMP as the iTXt "XML:com.adobe.xmp", IPTC as the zTXt
// "Raw profile type iptc" (its text already in that form). PngAddMetadata puts them after the
// header of a file PngEncode wrote, in place of any it had; a profile libpng refuses (damaged, or
// of the wrong colour space for the file) is left out and profileRefused set. False, the file as
// it was, when the file is not one PngEncode writes or libpng fails.
struct PngMetadata {
    std::vector<std::uint8_t> icc;
    std::string iccLabel;
    std::vector<std::uint8_t> exif;
    std::string xmp;
    std::string iptcText;
};
bool PngAddMetadata(std::vector<std::uint8_t>& png, const PngMetadata& meta, bool& profileRefused);

bool WebpProbe(Bytes data, ImgKitFileInfo& info);
ImageBlock WebpDecode(Bytes data, KitJob& job);
// quality 0..99 lossy, 100 lossless; any depth is written as full colour.
bool WebpEncode(const ImageBlock& image, int quality, std::vector<std::uint8_t>& out, KitJob& job);

// HEIC and AVIF. applyTransforms: the file's rotation and mirror properties are applied.
bool HeifProbe(Bytes data, ImgKitFileInfo& info);
ImageBlock HeifDecode(Bytes data, KitJob& job, bool applyTransforms);

// Camera raw files through LibRaw (raw_decode.h). LooksLikeRaw: bytes that show a raw format by
// their content alone. RawDecode develops with the current options, turned when upright.
bool LooksLikeRaw(Bytes data);
bool RawProbe(Bytes data, ImgKitFileInfo& info);
ImageBlock RawDecode(Bytes data, KitJob& job, bool upright);
// What LibRaw read of the shooting, for files whose EXIF the metadata library cannot read.
struct RawShooting {
    std::string make, model, lens;
    float exposureSeconds = 0, aperture = 0, iso = 0, focalLength = 0;
    std::int64_t timestamp = 0; // seconds since 1970, 0 when unknown
    int orientation = 1;
};
bool RawShootingInfo(Bytes data, RawShooting& info);
// JPEG XL (a bare codestream or the container). JxlEncode: quality 100 lossless, below it lossy at
// ImgKitJxlDistance(quality), at ImgKitJxlEffort(); a profile (RGB) goes into the codestream.
bool IsJxl(Bytes data);
bool JxlProbe(Bytes data, ImgKitFileInfo& info);
ImageBlock JxlDecode(Bytes data, KitJob& job);
bool JxlEncode(const ImageBlock& image, int quality, const std::vector<std::uint8_t>& icc,
               std::vector<std::uint8_t>& out, KitJob& job);
// A JPEG file carried losslessly, with what libjxl needs to give back the same bytes.
bool JxlFromJpeg(Bytes jpeg, std::vector<std::uint8_t>& out);
enum class JxlJpegResult { Rebuilt, NoJpeg, Failed };
// The JPEG file a JxlFromJpeg file carries, byte for byte; NoJpeg for a file of pixels only.
JxlJpegResult JxlToJpeg(Bytes jxl, std::vector<std::uint8_t>& jpeg);
// Exif (a TIFF structure) and XMP boxes for a file JxlEncode wrote, in place of any it had; the
// file becomes a container. False, the file unchanged, when it is not JPEG XL or its boxes are
// damaged.
bool JxlAddMetadataBoxes(std::vector<std::uint8_t>& file, Bytes exif, std::string_view xmp);

// Reads a picture file the way ImgKitFileLoad does (regular files only, the header sniffed and
// probed before the whole file is read) into data.
// rawName, when given, tells whether the file is taken as camera raw by its name.
bool ReadPictureFile(const std::filesystem::path& file, std::vector<std::uint8_t>& data, bool* rawName = nullptr);
// Decodes bytes of any format the kit reads. heifTransforms as for HeifDecode (and the raw
// file's orientation); rawName: the bytes are a file named as camera raw.
ImageBlock DecodePicture(Bytes data, KitJob& job, bool heifTransforms, bool rawName = false);
// True when the bytes decode as camera raw: they show it, or a raw name with TIFF-like or unknown bytes.
bool DecodesAsRaw(Bytes data, bool rawName);
// True for HEIF/AVIF bytes.
bool IsHeif(Bytes data);

// True for a block the pixel loops can walk safely: our 40-byte header, no compression, a depth the
// kit knows, a size within the caps and enough bytes for the colour table and every row. Sets the
// error when not.
bool UsableBlock(const ImageBlock& image);

// Colour-table index of column x in a row of a 1, 4 or 8-bit picture (left pixel in the high bits).
inline int GetIndex(const std::uint8_t* row, int x, int bits)
{
    if (bits == 8) return row[x];
    if (bits == 4) return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// Stores index v into column x, leaving the row's other pixels as they are.
inline void PutIndex(std::uint8_t* row, int x, int bits, int v)
{
    if (bits == 8) {
        row[x] = static_cast<std::uint8_t>(v);
    } else if (bits == 4) {
        const int shift = (x & 1) ? 0 : 4;
        row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & ~(0x0F << shift)) | ((v & 0x0F) << shift));
    } else {
        const int shift = 7 - (x & 7);
        row[x >> 3] = static_cast<std::uint8_t>((row[x >> 3] & ~(1 << shift)) | ((v & 1) << shift));
    }
}

// True for a colour table whose entries all have red = green = blue.
bool IsGrayTable(const RgbQuad* table, int count);

} // namespace kit
