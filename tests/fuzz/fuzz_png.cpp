// Fuzz target: the PNG reader (libpng with our limits and row placement), called directly. Most
// mutations break a chunk's CRC and stop libpng at once, so each input is also decoded with every
// chunk's CRC made right again, the way OSS-Fuzz's libpng target ignores CRCs to get further.

#include <array>
#include <vector>

#include "tests/fuzz/fuzz_check.h"

namespace {

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The chunks after the signature with their CRCs recomputed; false when nothing changed.
bool FixCrcs(std::vector<std::uint8_t>& b)
{
    bool changed = false;
    std::size_t at = 8;
    while (b.size() - at >= 12) {
        const std::uint32_t length = (std::uint32_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
        if (length > b.size() - at - 12) break;
        const std::size_t crcAt = at + 8 + length;
        const std::uint32_t crc = Crc32(&b[at + 4], length + 4);
        for (int i = 0; i < 4; ++i) {
            const auto v = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
            changed = changed || b[crcAt + i] != v;
            b[crcAt + i] = v;
        }
        at = crcAt + 4;
    }
    return changed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzCodec(data, size, kit::PngProbe, kit::PngDecode);
    if (size < 8) return 0;
    std::vector<std::uint8_t> fixed(data, data + size);
    if (FixCrcs(fixed)) fuzz::FuzzCodec(fixed.data(), fixed.size(), kit::PngProbe, kit::PngDecode);
    return 0;
}
