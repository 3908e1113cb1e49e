// Fuzz target: the WebP reader (libwebp's demuxer and decoder with our caps, animation's first
// frame, alpha laid onto white), called directly, then the metadata reader on the same bytes.

#include "imagekit/photo_metadata.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzCodec(
        data, size,
        [](kit::Bytes d, ImgKitFileInfo& info) {
            return kit::OrOutOfMemory([&] { return kit::WebpProbe(d, info); }, [] { return false; });
        },
        [](kit::Bytes d, kit::KitJob& job) {
            return kit::OrOutOfMemory([&] { return kit::WebpDecode(d, job); }, [] { return ImageBlock(); });
        });
    kit::OrOutOfMemory(
        [&] {
            (void)ReadPhotoMetadata(data, size);
            return 0;
        },
        [] { return 0; });
    return 0;
}
