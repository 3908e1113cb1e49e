#pragma once
// Byte tables applied to rows of pixels in place: one table for every byte, or one table per
// channel of interleaved blue, green, red pixels (three bytes, or four with the fourth kept).
// RowTables looks at its tables once (all three alike, a plain XOR such as the negative) and picks
// the kernel; every kernel gives the bytes of the plain loop, which runs at SimdLevel::Scalar.

#include <array>
#include <cstddef>
#include <cstdint>

using ByteTable = std::array<std::uint8_t, 256>;

ByteTable IdentityTable();
// The levels stretch, low to 0 and high to 255: scale x v + offset in doubles (scale 255 / (high -
// low), offset -low x scale), truncated and clamped; the identity when high <= low, high <= 0 or
// low < 0.
ByteTable LevelsTable(int low, int high);
// 255 x (v / 255)^(100 / gamma100), truncated and clamped; gamma100 above 0.
ByteTable GammaTable(int gamma100);
// table then next: next[table[v]].
ByteTable Compose(const ByteTable& table, const ByteTable& next);

// Every byte of bytes[0, count) through table.
void TableBytes(std::uint8_t* bytes, std::size_t count, const ByteTable& table);

class RowTables {
public:
    // The tables are copied.
    RowTables(const ByteTable& blue, const ByteTable& green, const ByteTable& red);

    // pixels three-byte pixels: byte 0 through blue, 1 through green, 2 through red.
    void Apply24(std::uint8_t* row, std::size_t pixels) const;
    // pixels four-byte pixels: the first three bytes as in Apply24, the fourth kept.
    void Apply32(std::uint8_t* row, std::size_t pixels) const;

private:
    ByteTable blue_, green_, red_;
    bool alike_ = false;   // all three tables equal
    bool xorOnly_ = false; // each table is v ^ its first entry
};
