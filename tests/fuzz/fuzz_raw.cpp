// Fuzz target: camera raw bytes through LibRaw as the kit calls it (its limits set, its failures
// caught), and the reduced decode of thumbnails with its embedded previews.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "imagekit/raw_decode.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// The file the reduced loads read (they read through LibRaw's stream API, not from memory).
const std::string& InputFile()
{
    static const std::string file = "/tmp/kumirona-fuzz-raw-" + std::to_string(::getpid()) + ".dng";
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ImgKitSetDecodeMemoryLimit(64); // a hostile header must not make LibRaw allocate much
    fuzz::FuzzCodec(data, size, kit::RawProbe,
                    [](kit::Bytes bytes, kit::KitJob& job) { return kit::RawDecode(bytes, job, true); });
    if (ImageBlock reduced = DecodeRawReduced(data, size, 64, 64, true)) fuzz::CheckBlock(reduced);
    if (std::FILE* f = std::fopen(InputFile().c_str(), "wb")) {
        const bool written = std::fwrite(data, 1, size, f) == size;
        std::fclose(f);
        int width = 0, height = 0;
        if (written)
            if (ImageBlock shown = LoadRawReduced(
                    InputFile(),
                    [](int, int) {
                        return std::pair{32, 32};
                    },
                    true, width, height))
                fuzz::CheckBlock(shown);
        std::remove(InputFile().c_str());
    }
    return 0;
}
