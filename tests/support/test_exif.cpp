/*
 * Writes a TIFF-structured block front to back, so the fixed offsets 8, 26 and 44 hold only while
 * each directory has one entry: 2 bytes of count, 12 of entry and 4 of next-directory link make
 * 18.
 */
#include "tests/support/test_exif.h"

std::vector<std::uint8_t> MakeExifWithDateTaken(const std::string& dateTime, bool bigEndian)
{
    std::vector<std::uint8_t> b;
    // Low byte first unless bigEndian: 0x8769 goes out as 69 87, otherwise as 87 69.
    auto u16 = [&](unsigned v) {
        if (bigEndian) b.push_back(static_cast<std::uint8_t>(v >> 8)), b.push_back(static_cast<std::uint8_t>(v));
        else b.push_back(static_cast<std::uint8_t>(v)), b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
        if (bigEndian) u16(v >> 16), u16(v & 0xFFFF);
        else u16(v & 0xFFFF), u16(v >> 16);
    };
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    u16(42);
    u32(8);
    // IFD0 at 8: one entry, the EXIF pointer to 26.
    u16(1);
    u16(0x8769), u16(4), u32(1), u32(26);
    u32(0);
    // EXIF directory at 26: DateTimeOriginal, ASCII, its text (with the NUL) at 44.
    const std::uint32_t count = static_cast<std::uint32_t>(dateTime.size() + 1);
    u16(1);
    u16(0x9003), u16(2), u32(count), u32(44);
    u32(0);
    for (char c : dateTime) b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(0);
    return b;
}
