#pragma once
// A photo's shooting information carried beside its picture: EXIF, IPTC and XMP, the colour
// profile, and the orientation the camera recorded. Loaded with the picture, kept through edits,
// written back by every save that can hold it (JPEG, TIFF, PNG, WebP, JPEG XL), with the changes an edit
// implies: the pixel size, orientation 1, no stale EXIF thumbnail, the software tag.
//
// Metadata never stops a picture from opening: a block that is broken (loops, huge counts,
// offsets past its end) or that the metadata library refuses is dropped with one line on stderr.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "imagekit/ImageBlock.h"
#include "imagekit/atomic_file.h"

struct PhotoMetadata {
    std::vector<std::uint8_t> exif; // TIFF structure ("II*\0" or "MM\0*"), checked when read
    std::vector<std::uint8_t> iptc; // IPTC-IIM data sets
    std::string xmp;                // XMP packet
    // The extended XMP packet of a JPEG (the part that did not fit its segment), whole, and the
    // GUID the main packet names it by (xmpNote:HasExtendedXMP); empty when there is none.
    std::string xmpExtended, xmpExtendedGuid;
    std::vector<std::uint8_t> icc; // ICC colour profile
    int orientation = 1;           // 1..8 as stored in the file; 1 once the picture is upright
    bool Empty() const { return exif.empty() && iptc.empty() && xmp.empty() && icc.empty(); }
};

// What a save does with the metadata.
enum class MetadataPolicy { Keep, StripGps, StripAll };

// The main EXIF fields, for listings; empty texts when absent.
struct PhotoSummary {
    int orientation = 1;
    std::string dateTaken, camera, lens, exposure, profileDescription;
};

// Finds the metadata blocks of an encoded picture (JPEG, TIFF, PNG, WebP; HEIF/AVIF and JPEG XL
// through their decoders) without decoding it. Broken blocks are dropped with a note on stderr.
PhotoMetadata ReadPhotoMetadata(const void* data, std::size_t size);
// The same from a file, read as the loader reads it (regular files, the header sniffed first).
PhotoMetadata ReadPhotoMetadata(const std::filesystem::path& file);

// Checks a TIFF-structured EXIF block: header, every directory (IFD0 chain, EXIF, GPS, interop)
// inside the block, entry counts and value extents inside the block, no directory visited twice.
// False with a reason when any of it fails.
bool CheckExifBlock(const std::uint8_t* data, std::size_t size, std::string& reason);

// The orientation tag of an EXIF block (1 when absent or out of 1..8).
int ExifOrientation(const std::vector<std::uint8_t>& exif);

// The picture and its metadata from a file; the picture is turned upright when applyOrientation
// (and meta.orientation is 1 then). Empty block on failure, with ImgKitLastError.
// The one call for the image window, the browser, the full-screen view, batch and the CLI.
ImageBlock LoadPictureWithMetadata(const std::filesystem::path& file, PhotoMetadata& meta, bool applyOrientation,
                                   std::string_view caption, std::string_view text);
ImageBlock LoadPictureWithMetadata(const void* data, std::size_t size, PhotoMetadata& meta, bool applyOrientation,
                                   std::string_view caption, std::string_view text);

enum class PictureFileFormat { Jpeg, Bmp, Tiff, Png, Webp, Jxl };

// Saves the picture in the format with the metadata updated for it (policy decides what is kept).
// quality: JPEG 30..100; WebP and JPEG XL 30..99 lossy, 100 lossless. BMP carries no metadata.
// JPEG XL keeps EXIF and XMP in boxes (IPTC joins the XMP) and the profile in its codestream. The write is
// atomic like every kit save; links says what a symlink at file means (the editor's own save
// follows it, every generated file replaces it).
bool SavePictureWithMetadata(const std::filesystem::path& file, const ImageBlock& picture, const PhotoMetadata& meta,
                             PictureFileFormat format, int quality, MetadataPolicy policy, std::string_view caption,
                             std::string_view text, kit::LinkAtTarget links = kit::LinkAtTarget::Replace);
// The same, telling why the metadata was left out of a saved file (empty when it was written, or
// there was none to write).
bool SavePictureWithMetadata(const std::filesystem::path& file, const ImageBlock& picture, const PhotoMetadata& meta,
                             PictureFileFormat format, int quality, MetadataPolicy policy, std::string_view caption,
                             std::string_view text, std::string& metadataDropped,
                             kit::LinkAtTarget links = kit::LinkAtTarget::Replace);

// The density SavePictureWithMetadata writes for a picture of density x, y: its own, else the one
// of the EXIF block kept.
void DensityForSave(const PhotoMetadata& meta, MetadataPolicy policy, std::int32_t& x, std::int32_t& y);

// The file SavePictureWithMetadata would write, in memory (metadataDropped as there).
bool EncodePictureWithMetadata(const ImageBlock& picture, const PhotoMetadata& meta, PictureFileFormat format,
                               int quality, MetadataPolicy policy, std::string_view caption, std::string_view text,
                               std::vector<std::uint8_t>& bytes, std::string& metadataDropped);

// Saving to a size: the highest quality (30..100 for JPEG, 30..99 lossy for WebP) whose whole file,
// metadata included, is at most targetBytes, found by a binary search on encodes in memory. bytes
// is that file, ready to be written. When even quality 30 is larger, fits is false and bytes is
// the file at 30. encoded is false (ImgKitLastError) when an encode failed or the format is
// neither JPEG nor WebP.
inline constexpr int kTargetSizeLowestQuality = 30;
struct TargetSizeResult {
    bool encoded = false;
    bool fits = false;
    int quality = 0;
    std::vector<std::uint8_t> bytes;
    std::string metadataDropped;
};
TargetSizeResult EncodeForTargetSize(const ImageBlock& picture, const PhotoMetadata& meta, PictureFileFormat format,
                                     std::uint64_t targetBytes, MetadataPolicy policy, std::string_view caption,
                                     std::string_view text);

// Adds the metadata to encoded bytes of one of our own encoders (JPEG, TIFF, PNG, WebP; JPEG XL
// all but the profile, which its encoder is given). The
// EXIF is updated for a width x height upright picture saved now, with the picture's density
// (pixels per metre; 0 keeps the EXIF's), and fitted to the format. False (bytes unchanged)
// when it fails.
bool EmbedPhotoMetadata(std::vector<std::uint8_t>& encoded, PictureFileFormat format, const PhotoMetadata& meta,
                        int width, int height, MetadataPolicy policy, std::int32_t xPelsPerMeter = 0,
                        std::int32_t yPelsPerMeter = 0);

PhotoSummary SummarisePhoto(const PhotoMetadata& meta);
