// Fuzz target: finding and checking the shooting information of a file (JPEG segments, PNG chunks,
// WebP chunks, TIFF directories, HEIF boxes), then writing it back into a small picture of each
// format that carries it. Also the EXIF check on the raw input, as an APP1 block would give it, the
// photo information of what was found, and the JPEG quality estimate of the input.

#include <cmath>

#include "imagekit/imgkit.h"
#include "imagekit/photo_info.h"
#include "imagekit/photo_metadata.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string reason;
    if (CheckExifBlock(data, size, reason)) (void)ExifOrientation({data, data + size});
    const PhotoMetadata meta = ReadPhotoMetadata(data, size);
    fuzz::Require(meta.orientation >= 1 && meta.orientation <= 8, "orientation out of range");
    const int quality = EstimateJpegQuality(data, size);
    fuzz::Require(quality >= 0 && quality <= 100, "quality estimate out of range");
    if (meta.Empty()) return 0;
    (void)SummarisePhoto(meta);
    PhotoInfo info;
    AddMetadataFacts(info, meta);
    fuzz::Require(!info.rating || (*info.rating >= -1 && *info.rating <= 5), "rating out of range");
    fuzz::Require(!info.gps || (std::abs(info.gps->latitude) <= 90 && std::abs(info.gps->longitude) <= 180),
                  "position out of range");
    (void)PhotoInfoRows(info);
    const ImageBlock picture = NewDib(4, 3, 24, 0);
    for (PictureFileFormat format :
         {PictureFileFormat::Jpeg, PictureFileFormat::Png, PictureFileFormat::Webp, PictureFileFormat::Tiff}) {
        std::vector<std::uint8_t> bytes;
        kit::KitJob job("", "");
        const bool encoded = format == PictureFileFormat::Jpeg   ? kit::JpegEncode(picture, 90, bytes, job)
                             : format == PictureFileFormat::Png  ? kit::PngEncode(picture, bytes, job)
                             : format == PictureFileFormat::Webp ? kit::WebpEncode(picture, 100, bytes, job)
                                                                 : kit::TiffEncode(picture, bytes, job);
        fuzz::Require(encoded, "a small picture could not be encoded");
        const std::vector<std::uint8_t> before = bytes;
        if (!EmbedPhotoMetadata(bytes, format, meta, 4, 3, MetadataPolicy::StripGps))
            fuzz::Require(bytes == before, "a failed embedding changed the bytes");
        fuzz::Require(static_cast<bool>(ImgKitMemoryLoad(bytes.data(), bytes.size(), "", "")),
                      "the picture with its metadata does not load");
    }
    return 0;
}
