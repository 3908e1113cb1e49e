// A test plug-in that accepts every file and reads each as one red pixel. It has no
// GetPictureInfo, which an import plug-in may leave out.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "services/susie_plugin.h"

extern "C" {

__attribute__((visibility("default"))) int IsSupported(const char*, intptr_t)
{
    return 1;
}

__attribute__((visibility("default"))) int GetPicture(const char*, long, unsigned int, void** info, void** bits,
                                                      SusieProgressCallback, long)
{
    const std::uint32_t biSize = 40;
    const std::int32_t side = 1;
    const std::uint16_t planes = 1, bitCount = 24;
    auto* header = static_cast<std::uint8_t*>(std::calloc(1, 40));
    auto* pixel = static_cast<std::uint8_t*>(std::calloc(1, 4));
    if (!header || !pixel) {
        std::free(header);
        std::free(pixel);
        return SUSIE_NO_MEMORY;
    }
    std::memcpy(header, &biSize, 4);
    std::memcpy(header + 4, &side, 4);
    std::memcpy(header + 8, &side, 4);
    std::memcpy(header + 12, &planes, 2);
    std::memcpy(header + 14, &bitCount, 2);
    pixel[2] = 255; // blue, green, red
    *info = header;
    *bits = pixel;
    return SUSIE_SUCCESS;
}

} // extern "C"
