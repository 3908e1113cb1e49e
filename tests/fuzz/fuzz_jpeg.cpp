// Fuzz target: the JPEG reader (libjpeg-turbo with our scan limit), called directly.

#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::FuzzCodec(data, size, kit::JpegProbe, kit::JpegDecode);
}
