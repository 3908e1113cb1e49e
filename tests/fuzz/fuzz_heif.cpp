// Fuzz target: the HEIC/AVIF reader (libheif with our caps and the size reader of our own that
// runs before it), called directly with and without the file's transforms, then the metadata
// reader on the same bytes. Turned pictures swap the probe's sides, so the probe is compared with
// the transformed decode only through the area.

#include "imagekit/photo_metadata.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzCodec(
        data, size,
        [](kit::Bytes d, ImgKitFileInfo& info) {
            return kit::OrOutOfMemory([&] { return kit::HeifProbe(d, info); }, [] { return false; });
        },
        [](kit::Bytes d, kit::KitJob& job) {
            return kit::OrOutOfMemory([&] { return kit::HeifDecode(d, job, false); }, [] { return ImageBlock(); });
        });
    const kit::Bytes bytes(data, size);
    ImgKitFileInfo info;
    const bool probed = kit::OrOutOfMemory([&] { return kit::HeifProbe(bytes, info); }, [] { return false; });
    if (probed && std::int64_t{info.width} * info.height > fuzz::kCheckArea) return 0;
    kit::SetError("");
    ImageBlock turned;
    {
        kit::KitJob job("", "");
        turned = kit::OrOutOfMemory([&] { return kit::HeifDecode(bytes, job, true); }, [] { return ImageBlock(); });
    }
    if (turned) {
        fuzz::CheckBlock(turned);
        fuzz::Require(probed, "the picture decodes but its header probe refuses it");
    } else {
        fuzz::Require(!ImgKitLastError().empty(), "refused without a reason");
    }
    kit::OrOutOfMemory(
        [&] {
            (void)ReadPhotoMetadata(data, size);
            return 0;
        },
        [] { return 0; });
    return 0;
}
