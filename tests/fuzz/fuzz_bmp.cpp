// Fuzz target: our own BMP reader, called directly.

#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::FuzzCodec(data, size, kit::BmpProbe, kit::BmpDecode);
}
