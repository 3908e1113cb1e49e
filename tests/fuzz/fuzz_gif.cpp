// Fuzz target: the GIF reader (our record walk, then giflib line by line), called directly.

#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::FuzzCodec(data, size, kit::GifProbe, kit::GifDecode);
}
