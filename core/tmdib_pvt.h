#pragma once
// Inside core: the small rules the TMDIB operations share.

#include <cstdint>

#include "core/TMDIB.h"

namespace tmdib {

inline std::uint8_t Clamp255(int v)
{
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

inline bool HasColorTable(const TMDIB& d)
{
    return d.formatCode == DibFormat::Index1 || d.formatCode == DibFormat::Index4 || d.formatCode == DibFormat::Index8;
}

// Rows of three-byte pixels: every picture without a colour table is walked as 24 bits, as long
// as width x 3 bytes fit in a row (a 16-bit picture would run past the end of the block).
inline bool HasRgbRows(const TMDIB& d)
{
    return !HasColorTable(d) && d.width > 0 && d.height > 0 && static_cast<std::int64_t>(d.width) * 3 <= d.stride;
}

// Bytes per colour-table entry: RGBQUAD, or RGBTRIPLE under a 12-byte core header.
inline int TableEntryBytes(const TMDIB& d)
{
    return d.coreHeader ? 3 : 4;
}

// Colour-table entries the tone operations change: the table's count, at most 2, 16 or 256.
inline int ToneTableEntries(const TMDIB& d)
{
    const int limit = d.formatCode == DibFormat::Index1 ? 2 : d.formatCode == DibFormat::Index4 ? 16 : 256;
    const int count = d.colorTableSize / TableEntryBytes(d);
    return count < limit ? count : limit;
}

} // namespace tmdib
