// Fuzz target: camera raw bytes through LibRaw as the kit calls it (its limits set, its failures
// caught), and the reduced decode of thumbnails with its embedded previews.

#include "imagekit/raw_decode.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ImgKitSetDecodeMemoryLimit(64); // a hostile header must not make LibRaw allocate much
    fuzz::FuzzCodec(data, size, kit::RawProbe,
                    [](kit::Bytes bytes, kit::KitJob& job) { return kit::RawDecode(bytes, job, true); });
    if (ImageBlock reduced = DecodeRawReduced(data, size, 64, 64, true)) fuzz::CheckBlock(reduced);
    return 0;
}
