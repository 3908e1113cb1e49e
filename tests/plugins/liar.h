#pragma once
// The answers of the test plug-in liar.spi, stored in the picture file after the four bytes "LIAR",
// so that one plug-in can tell every lie a test wants. Shared by the plug-in and the tests.

#include <cstdint>

struct LiarAnswer {
    std::int32_t infoResult = 0;                // what GetPictureInfo returns
    std::int32_t infoWidth = 0, infoHeight = 0; // the size GetPictureInfo announces
    std::int32_t pictureResult = 0;             // what GetPicture returns
    std::uint32_t infoBytes = 0;                // malloc'd size of the header block (0: none)
    std::uint32_t bitsBytes = 0;                // malloc'd size of the pixel block (0: none)
    // The header written at the start of the header block (as much of it as fits).
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0, biHeight = 0;
    std::uint16_t biPlanes = 1, biBitCount = 24;
    std::uint32_t biCompression = 0, biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0, biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0, biClrImportant = 0;
    std::uint8_t fill = 0;          // every other byte of both blocks (colour table and pixels)
    std::uint8_t hostAllocator = 0; // 1: both blocks come from the allocator the host offered
};
