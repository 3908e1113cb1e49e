// Fuzz target: the JPEG XL reader (libjxl with our caps and budget), called directly, then the
// metadata reader and the JPEG rebuild on the same bytes, and the box rewriting of a save.

#include <vector>

#include "imagekit/photo_metadata.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Running out of memory is an answer like any other (the kit's entry points catch it).
    fuzz::FuzzCodec(
        data, size,
        [](kit::Bytes d, ImgKitFileInfo& info) {
            return kit::OrOutOfMemory([&] { return kit::JxlProbe(d, info); }, [] { return false; });
        },
        [](kit::Bytes d, kit::KitJob& job) {
            return kit::OrOutOfMemory([&] { return kit::JxlDecode(d, job); }, [] { return ImageBlock(); });
        });
    const kit::Bytes bytes(data, size);
    kit::OrOutOfMemory(
        [&] {
            (void)ReadPhotoMetadata(data, size);
            std::vector<std::uint8_t> jpeg;
            if (kit::JxlToJpeg(bytes, jpeg) == kit::JxlJpegResult::Rebuilt)
                fuzz::Require(!jpeg.empty(), "a rebuilt JPEG has bytes");
            std::vector<std::uint8_t> file(data, data + size);
            const std::uint8_t exif[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            if (kit::JxlAddMetadataBoxes(file, exif, "<x/>"))
                fuzz::Require(kit::IsJxl(file), "boxes keep a JPEG XL file");
            return 0;
        },
        [] { return 0; });
    return 0;
}
