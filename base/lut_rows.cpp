#include "base/lut_rows.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "base/simd.h"

// The vector lookups, once for every target Highway compiles (this file is included again for each).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "base/lut_rows.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace lut_rows::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// A 256-entry lookup with byte shuffles within 16-byte blocks, which give 0 where bit 7 of the
// index is set. For the lower half of the table, slice k (entries 16k..16k+15) is used with the
// index x + 112 - 16k (unsigned saturation), its low nibble and bit 7 kept: bit 7 is clear exactly
// when x < 16k + 16, so an x of high nibble h reaches the slices h..7. The slices are stored XORed
// with the next one, so XORing the shuffles of h..7 leaves slice h alone. The upper half works the
// same on x ^ 0x80 (an x below 128 then has bit 7 set in every index).
struct Slices {
    alignas(16) std::uint8_t m[16][16];
};

void MakeSlices(const std::uint8_t* t, Slices& s)
{
    for (int half = 0; half < 2; ++half) {
        for (int k = 0; k < 8; ++k) {
            const std::uint8_t* at = t + 128 * half + 16 * k;
            for (int j = 0; j < 16; ++j)
                s.m[8 * half + k][j] = static_cast<std::uint8_t>(k < 7 ? at[j] ^ at[j + 16] : at[j]);
        }
    }
}

// Bits 4 to 6 of an index: the x86 byte shuffles ignore them, the other targets need them clear.
template <class D, class V>
V Kept(D d, V index)
{
#if HWY_ARCH_X86 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    static_cast<void>(d);
    return index;
#else
    return hn::And(index, hn::Set(d, std::uint8_t{0x8F}));
#endif
}

template <class D>
hn::Vec<D> Lookup(D d, hn::Vec<D> x, const Slices& s)
{
    const auto sixteen = hn::Set(d, std::uint8_t{16});
    const auto offset = hn::Set(d, std::uint8_t{112});
    auto ix = hn::SaturatedAdd(x, offset);
    auto iy = hn::SaturatedAdd(hn::Xor(x, hn::Set(d, std::uint8_t{0x80})), offset);
    auto acc = hn::Xor(hn::TableLookupBytesOr0(hn::LoadDup128(d, s.m[0]), Kept(d, ix)),
                       hn::TableLookupBytesOr0(hn::LoadDup128(d, s.m[8]), Kept(d, iy)));
    for (int k = 1; k < 8; ++k) {
        // Saturated indices stay at 143 or more, so they keep bit 7 after every subtraction.
        ix = hn::Sub(ix, sixteen);
        iy = hn::Sub(iy, sixteen);
        acc = hn::Xor(acc, hn::TableLookupBytesOr0(hn::LoadDup128(d, s.m[k]), Kept(d, ix)));
        acc = hn::Xor(acc, hn::TableLookupBytesOr0(hn::LoadDup128(d, s.m[8 + k]), Kept(d, iy)));
    }
    return acc;
}

// Each returns how many bytes or pixels it did; the plain loop does the rest.
std::size_t Bytes(std::uint8_t* p, std::size_t count, const std::uint8_t* table)
{
    const hn::ScalableTag<std::uint8_t> d;
    const std::size_t n = hn::Lanes(d);
    Slices s;
    MakeSlices(table, s);
    std::size_t i = 0;
    for (; i + n <= count; i += n) hn::StoreU(Lookup(d, hn::LoadU(d, p + i), s), d, p + i);
    return i;
}

std::size_t Pixels24(std::uint8_t* p, std::size_t pixels, const std::uint8_t* blue, const std::uint8_t* green,
                     const std::uint8_t* red)
{
    const hn::ScalableTag<std::uint8_t> d;
    const std::size_t n = hn::Lanes(d);
    Slices s[3];
    MakeSlices(blue, s[0]);
    MakeSlices(green, s[1]);
    MakeSlices(red, s[2]);
    std::size_t i = 0;
    for (; i + n <= pixels; i += n, p += 3 * n) {
        hn::Vec<decltype(d)> b, g, r;
        hn::LoadInterleaved3(d, p, b, g, r);
        hn::StoreInterleaved3(Lookup(d, b, s[0]), Lookup(d, g, s[1]), Lookup(d, r, s[2]), d, p);
    }
    return i;
}

std::size_t Pixels32(std::uint8_t* p, std::size_t pixels, const std::uint8_t* blue, const std::uint8_t* green,
                     const std::uint8_t* red)
{
    const hn::ScalableTag<std::uint8_t> d;
    const std::size_t n = hn::Lanes(d);
    Slices s[3];
    MakeSlices(blue, s[0]);
    MakeSlices(green, s[1]);
    MakeSlices(red, s[2]);
    std::size_t i = 0;
    for (; i + n <= pixels; i += n, p += 4 * n) {
        hn::Vec<decltype(d)> b, g, r, fourth;
        hn::LoadInterleaved4(d, p, b, g, r, fourth);
        hn::StoreInterleaved4(Lookup(d, b, s[0]), Lookup(d, g, s[1]), Lookup(d, r, s[2]), fourth, d, p);
    }
    return i;
}

// One table for the three channels: the whole vector through it, the fourth bytes kept.
std::size_t Pixels32Alike(std::uint8_t* p, std::size_t pixels, const std::uint8_t* table)
{
    const hn::ScalableTag<std::uint8_t> d;
    const hn::Repartition<std::uint32_t, decltype(d)> d32;
    const std::size_t n = hn::Lanes(d) / 4;
    Slices s;
    MakeSlices(table, s);
    const auto fourth = hn::MaskFromVec(hn::BitCast(d, hn::Set(d32, 0xFF000000u)));
    std::size_t i = 0;
    for (; i + n <= pixels; i += n, p += 4 * n) {
        const auto x = hn::LoadU(d, p);
        hn::StoreU(hn::IfThenElse(fourth, x, Lookup(d, x, s)), d, p);
    }
    return i;
}

} // namespace lut_rows::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace lut_rows {
HWY_EXPORT(Bytes);
HWY_EXPORT(Pixels24);
HWY_EXPORT(Pixels32);
HWY_EXPORT(Pixels32Alike);
} // namespace lut_rows

namespace {

// The reference loops.
void ScalarBytes(std::uint8_t* p, std::size_t count, const ByteTable& t)
{
    for (std::uint8_t* end = p + count; p != end; ++p) *p = t[*p];
}

void ScalarPixels(std::uint8_t* p, std::size_t pixels, std::size_t step, const ByteTable& blue, const ByteTable& green,
                  const ByteTable& red)
{
    for (std::size_t i = 0; i < pixels; ++i, p += step) {
        p[0] = blue[p[0]];
        p[1] = green[p[1]];
        p[2] = red[p[2]];
    }
}

// Eight bytes at once: one load and one store per word instead of eight of each. Byte j of the
// word goes through tables[(first + j) % period].
template <std::size_t First, std::size_t Period>
std::uint64_t LookWord(std::uint64_t v, const std::uint8_t* const (&tables)[Period])
{
    std::uint64_t o = 0;
    [&]<std::size_t... J>(std::index_sequence<J...>)
    {
        ((o |= std::uint64_t{tables[(First + J) % Period][(v >> (8 * J)) & 0xFF]} << (8 * J)), ...);
    }
    (std::make_index_sequence<8>{});
    return o;
}

std::uint64_t Load64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

void Store64(std::uint8_t* p, std::uint64_t v)
{
    std::memcpy(p, &v, 8);
}

void WordPixels24(std::uint8_t* p, std::size_t pixels, const ByteTable& blue, const ByteTable& green,
                  const ByteTable& red)
{
    const std::uint8_t* const tables[3] = {blue.data(), green.data(), red.data()};
    std::size_t i = 0;
    for (; i + 8 <= pixels; i += 8, p += 24) {
        const std::uint64_t a = Load64(p), b = Load64(p + 8), c = Load64(p + 16);
        Store64(p, LookWord<0>(a, tables));
        Store64(p + 8, LookWord<8>(b, tables));
        Store64(p + 16, LookWord<16>(c, tables));
    }
    ScalarPixels(p, pixels - i, 3, blue, green, red);
}

// Tables of the form v ^ k: the pixels are XORed with k, a memory-speed loop.
void XorBytes(std::uint8_t* p, std::size_t count, std::uint8_t k)
{
    for (std::size_t i = 0; i < count; ++i) p[i] = static_cast<std::uint8_t>(p[i] ^ k);
}

void XorPixels32(std::uint8_t* p, std::size_t pixels, std::uint32_t k)
{
    for (std::size_t i = 0; i < pixels; ++i, p += 4) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        v ^= k;
        std::memcpy(p, &v, 4);
    }
}

bool IsXor(const ByteTable& t)
{
    for (int v = 0; v < 256; ++v)
        if (t[static_cast<std::size_t>(v)] != (v ^ t[0])) return false;
    return true;
}

// A double result truncated toward zero and clamped; clamping first keeps the conversion defined
// and gives the same integer.
std::uint8_t TruncClamp(double v)
{
    if (!(v > 0.0)) return 0;
    if (v >= 255.0) return 255;
    return static_cast<std::uint8_t>(static_cast<int>(v));
}

} // namespace

ByteTable IdentityTable()
{
    ByteTable t;
    for (int v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
    return t;
}

ByteTable LevelsTable(int low, int high)
{
    double scale = 1.0, offset = 0.0;
    if (!(std::int64_t{high} - low <= 0 || high <= 0 || low < 0)) {
        scale = 255.0 / (high - low);
        offset = -low * scale;
    }
    ByteTable t;
    for (int v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = TruncClamp(offset + scale * v);
    return t;
}

ByteTable GammaTable(int gamma100)
{
    const double e = 100.0 / gamma100;
    const double k = 255.0 / std::pow(255.0, e);
    ByteTable t;
    for (int v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = TruncClamp(std::pow(static_cast<double>(v), e) * k);
    return t;
}

ByteTable Compose(const ByteTable& table, const ByteTable& next)
{
    ByteTable t;
    for (std::size_t v = 0; v < 256; ++v) t[v] = next[table[v]];
    return t;
}

void TableBytes(std::uint8_t* bytes, std::size_t count, const ByteTable& table)
{
    std::size_t done = 0;
    // Words gain nothing over the plain loop for one table, so SSE2 keeps it; 16-byte shuffles
    // lose to both.
    if (HighwayKernelPath(true) == KernelPath::Highway)
        done = HWY_DYNAMIC_DISPATCH(lut_rows::Bytes)(bytes, count, table.data());
    ScalarBytes(bytes + done, count - done, table);
}

RowTables::RowTables(const ByteTable& blue, const ByteTable& green, const ByteTable& red)
    : blue_(blue), green_(green), red_(red)
{
    alike_ = blue == green && green == red;
    xorOnly_ = IsXor(blue) && IsXor(green) && IsXor(red);
}

void RowTables::Apply24(std::uint8_t* row, std::size_t pixels) const
{
    const KernelPath path = HighwayKernelPath(true);
    if (path == KernelPath::Plain) {
        ScalarPixels(row, pixels, 3, blue_, green_, red_);
        return;
    }
    if (alike_) {
        if (xorOnly_) {
            if (blue_[0] != 0) XorBytes(row, 3 * pixels, blue_[0]);
            return;
        }
        TableBytes(row, 3 * pixels, blue_);
        return;
    }
    if (path == KernelPath::Highway) {
        const std::size_t done =
            HWY_DYNAMIC_DISPATCH(lut_rows::Pixels24)(row, pixels, blue_.data(), green_.data(), red_.data());
        ScalarPixels(row + 3 * done, pixels - done, 3, blue_, green_, red_);
        return;
    }
    WordPixels24(row, pixels, blue_, green_, red_);
}

void RowTables::Apply32(std::uint8_t* row, std::size_t pixels) const
{
    const KernelPath path = HighwayKernelPath(true);
    if (path == KernelPath::Plain) {
        ScalarPixels(row, pixels, 4, blue_, green_, red_);
        return;
    }
    if (xorOnly_) {
        const std::uint32_t k = std::uint32_t{blue_[0]} | std::uint32_t{green_[0]} << 8 | std::uint32_t{red_[0]} << 16;
        if (k != 0) XorPixels32(row, pixels, k);
        return;
    }
    std::size_t done = 0;
    // Words lose to the plain loop on four-byte pixels, so SSE2 keeps it.
    if (path == KernelPath::Highway)
        done = alike_ ? HWY_DYNAMIC_DISPATCH(lut_rows::Pixels32Alike)(row, pixels, blue_.data())
                      : HWY_DYNAMIC_DISPATCH(lut_rows::Pixels32)(row, pixels, blue_.data(), green_.data(), red_.data());
    ScalarPixels(row + 4 * done, pixels - done, 4, blue_, green_, red_);
}

#endif // HWY_ONCE
