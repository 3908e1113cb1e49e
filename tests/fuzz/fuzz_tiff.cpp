// Fuzz target: the TIFF reader (our directory pre-check, then libtiff), called directly.

#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::FuzzCodec(data, size, kit::TiffProbe, kit::TiffDecode);
}
