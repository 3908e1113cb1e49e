// A test plug-in that accepts files beginning with "ALIAS" and answers a good 4 x 3 picture of 24
// bits whose header and pixels share one block, as the file's next bytes say:
//   byte 5: 's' the same pointer for both, 'p' the pixels inside the header's block, 'h' the
//           header inside the pixels' block;
//   byte 6: 'm' the block from malloc, 'h' from the allocator the host offered;
//   byte 7: 'f' GetPicture fails (after handing the pointers back), anything else succeeds.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/susie_plugin.h"

namespace {

SusieAllocate hostAllocate = nullptr;

constexpr std::size_t kHeader = 40, kPixels = 4 * 3 * 3; // rows of 12 bytes, already a multiple of 4

bool ReadMode(const char* file, char mode[3])
{
    std::FILE* f = std::fopen(file, "rb");
    if (!f) return false;
    char bytes[8] = {};
    const bool ok = std::fread(bytes, 1, 8, f) == 8 && std::memcmp(bytes, "ALIAS", 5) == 0;
    std::fclose(f);
    std::memcpy(mode, bytes + 5, 3);
    return ok;
}

void WriteHeader(std::uint8_t* h)
{
    const std::uint32_t biSize = 40;
    const std::int32_t width = 4, height = 3;
    const std::uint16_t planes = 1, bitCount = 24;
    std::memset(h, 0, kHeader);
    std::memcpy(h, &biSize, 4);
    std::memcpy(h + 4, &width, 4);
    std::memcpy(h + 8, &height, 4);
    std::memcpy(h + 12, &planes, 2);
    std::memcpy(h + 14, &bitCount, 2);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void SetHostAllocator(SusieAllocate allocate, SusieRelease)
{
    hostAllocate = allocate;
}

__attribute__((visibility("default"))) int IsSupported(const char*, intptr_t header)
{
    return header != 0 && std::memcmp(reinterpret_cast<const char*>(header), "ALIAS", 5) == 0;
}

__attribute__((visibility("default"))) int GetPicture(const char* buf, long, unsigned int, void** info, void** bits,
                                                      SusieProgressCallback, long)
{
    char mode[3] = {};
    if (!ReadMode(buf, mode)) return SUSIE_READ_ERROR;
    const std::size_t bytes = kHeader + kPixels;
    auto* block = static_cast<std::uint8_t*>(mode[1] == 'h' && hostAllocate ? hostAllocate(bytes) : std::malloc(bytes));
    if (!block) return SUSIE_NO_MEMORY;
    std::memset(block, 0x40, bytes);
    switch (mode[0]) {
    case 'p': // header first, the pixels after it
        WriteHeader(block);
        *info = block;
        *bits = block + kHeader;
        break;
    case 'h': // pixels first, the header after them
        WriteHeader(block + kPixels);
        *bits = block;
        *info = block + kPixels;
        break;
    default: // one pointer for both
        WriteHeader(block);
        *info = *bits = block;
        break;
    }
    return mode[2] == 'f' ? SUSIE_BROKEN_DATA : SUSIE_SUCCESS;
}

} // extern "C"
