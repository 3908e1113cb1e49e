#include "base/lut_rows.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "base/simd.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The reference loops.
void ScalarBytes(std::uint8_t* p, std::size_t count, const ByteTable& t)
{
    for (std::uint8_t* end = p + count; p != end; ++p) *p = t[*p];
}

void ScalarPixels(std::uint8_t* p, std::size_t pixels, std::size_t step, const ByteTable& blue,
                  const ByteTable& green, const ByteTable& red)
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
    [&]<std::size_t... J>(std::index_sequence<J...>) {
        ((o |= std::uint64_t{tables[(First + J) % Period][(v >> (8 * J)) & 0xFF]} << (8 * J)), ...);
    }(std::make_index_sequence<8>{});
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

#if defined(__x86_64__)

// A 256-entry lookup with vpshufb, which looks up 16 entries by the low nibble and gives 0 where
// bit 7 of the index is set. For the lower half of the table, slice k (entries 16k..16k+15) is
// used with the index x + 112 - 16k (unsigned saturation): bit 7 is clear exactly when x < 16k + 16,
// so an x of high nibble h reaches the slices h..7. The slices are stored XORed with the next
// one, so XORing the shuffles of h..7 leaves slice h alone. The upper half works the same on
// x ^ 0x80 (an x below 128 then has bit 7 set in every index).
struct Slices {
    __m256i m[16];
};

__attribute__((target("avx2"))) void MakeSlices(const ByteTable& t, Slices& s)
{
    for (int half = 0; half < 2; ++half) {
        for (int k = 0; k < 8; ++k) {
            const std::uint8_t* at = t.data() + 128 * half + 16 * k;
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            if (k < 7) v = _mm_xor_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16)));
            s.m[8 * half + k] = _mm256_broadcastsi128_si256(v);
        }
    }
}

__attribute__((target("avx2"))) inline __m256i Lookup(__m256i x, const Slices& s)
{
    const __m256i sixteen = _mm256_set1_epi8(16);
    const __m256i y = _mm256_xor_si256(x, _mm256_set1_epi8(static_cast<char>(0x80)));
    __m256i ix = _mm256_adds_epu8(x, _mm256_set1_epi8(112));
    __m256i iy = _mm256_adds_epu8(y, _mm256_set1_epi8(112));
    __m256i acc = _mm256_xor_si256(_mm256_shuffle_epi8(s.m[0], ix), _mm256_shuffle_epi8(s.m[8], iy));
    for (int k = 1; k < 8; ++k) {
        // Saturated indices stay at 143 or more, so they keep bit 7 after every subtraction.
        ix = _mm256_sub_epi8(ix, sixteen);
        iy = _mm256_sub_epi8(iy, sixteen);
        acc = _mm256_xor_si256(acc, _mm256_shuffle_epi8(s.m[k], ix));
        acc = _mm256_xor_si256(acc, _mm256_shuffle_epi8(s.m[8 + k], iy));
    }
    return acc;
}

__attribute__((target("avx2"))) void Avx2Bytes(std::uint8_t* p, std::size_t count, const ByteTable& t)
{
    Slices s;
    MakeSlices(t, s);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        auto* at = reinterpret_cast<__m256i*>(p + i);
        _mm256_storeu_si256(at, Lookup(_mm256_loadu_si256(at), s));
    }
    ScalarBytes(p + i, count - i, t);
}

// Shuffle masks between 48 interleaved bytes (three 16-byte parts) and three 16-byte planes of
// blue, green and red: split[plane][part] gathers a plane's bytes from a part, join[part][plane]
// puts them back.
struct PlaneMasks {
    alignas(16) std::uint8_t split[3][3][16];
    alignas(16) std::uint8_t join[3][3][16];
};

constexpr PlaneMasks MakePlaneMasks()
{
    PlaneMasks m{};
    for (int plane = 0; plane < 3; ++plane) {
        for (int part = 0; part < 3; ++part) {
            for (int j = 0; j < 16; ++j) {
                const int from = 3 * j + plane; // byte of pixel j in the 48
                m.split[plane][part][j] = static_cast<std::uint8_t>(from / 16 == part ? from % 16 : 0x80);
                const int to = 16 * part + j; // byte j of the part
                m.join[part][plane][j] = static_cast<std::uint8_t>(to % 3 == plane ? to / 3 : 0x80);
            }
        }
    }
    return m;
}

constexpr PlaneMasks kPlaneMasks = MakePlaneMasks();

__attribute__((target("avx2"))) inline __m256i Mask(const std::uint8_t (&m)[16])
{
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(m)));
}

__attribute__((target("avx2"))) inline __m256i Load2(const std::uint8_t* low, const std::uint8_t* high)
{
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high), reinterpret_cast<const __m128i*>(low));
}

__attribute__((target("avx2"))) inline void Store2(std::uint8_t* low, std::uint8_t* high, __m256i v)
{
    _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(high), reinterpret_cast<__m128i*>(low), v);
}

// 32 pixels (96 bytes) at a time: each 128-bit lane takes 48 bytes, splits them into planes, looks
// every plane up in its own table and interleaves the results again.
__attribute__((target("avx2"))) void Avx2Pixels24(std::uint8_t* p, std::size_t pixels, const ByteTable& blue,
                                                  const ByteTable& green, const ByteTable& red)
{
    Slices s[3];
    MakeSlices(blue, s[0]);
    MakeSlices(green, s[1]);
    MakeSlices(red, s[2]);
    std::size_t i = 0;
    for (; i + 32 <= pixels; i += 32, p += 96) {
        const __m256i in[3] = {Load2(p, p + 48), Load2(p + 16, p + 64), Load2(p + 32, p + 80)};
        __m256i plane[3];
        for (int c = 0; c < 3; ++c) {
            const __m256i v = _mm256_or_si256(
                _mm256_or_si256(_mm256_shuffle_epi8(in[0], Mask(kPlaneMasks.split[c][0])),
                                _mm256_shuffle_epi8(in[1], Mask(kPlaneMasks.split[c][1]))),
                _mm256_shuffle_epi8(in[2], Mask(kPlaneMasks.split[c][2])));
            plane[c] = Lookup(v, s[c]);
        }
        for (int part = 0; part < 3; ++part) {
            const __m256i v = _mm256_or_si256(
                _mm256_or_si256(_mm256_shuffle_epi8(plane[0], Mask(kPlaneMasks.join[part][0])),
                                _mm256_shuffle_epi8(plane[1], Mask(kPlaneMasks.join[part][1]))),
                _mm256_shuffle_epi8(plane[2], Mask(kPlaneMasks.join[part][2])));
            Store2(p + 16 * part, p + 48 + 16 * part, v);
        }
    }
    ScalarPixels(p, pixels - i, 3, blue, green, red);
}

// Four-byte pixels with one table for the three channels: eight pixels at a time, the whole vector
// through the table, the fourth bytes taken from the input.
__attribute__((target("avx2"))) void Avx2Pixels32Alike(std::uint8_t* p, std::size_t pixels, const ByteTable& table)
{
    Slices s;
    MakeSlices(table, s);
    const __m256i fourthBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 8 <= pixels; i += 8, p += 32) {
        auto* at = reinterpret_cast<__m256i*>(p);
        const __m256i x = _mm256_loadu_si256(at);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(Lookup(x, s), x, fourthBytes));
    }
    ScalarPixels(p, pixels - i, 4, table, table, table);
}

// Four-byte pixels with a table per channel: 32 pixels at a time. Each lane's four pixels are
// sorted into dwords of blue, green, red and fourth bytes, and a 4 x 4 transpose of dwords over
// the four vectors gives one vector per channel; after the lookups the same steps run backwards.
__attribute__((target("avx2"))) void Avx2Pixels32(std::uint8_t* p, std::size_t pixels, const ByteTable& blue,
                                                  const ByteTable& green, const ByteTable& red)
{
    Slices s[3];
    MakeSlices(blue, s[0]);
    MakeSlices(green, s[1]);
    MakeSlices(red, s[2]);
    const __m256i sort = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, //
                                          0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    // The sort is a 4 x 4 byte transpose, so it is its own inverse.
    std::size_t i = 0;
    for (; i + 32 <= pixels; i += 32, p += 128) {
        auto* at = reinterpret_cast<__m256i*>(p);
        __m256i v[4];
        for (int k = 0; k < 4; ++k) v[k] = _mm256_shuffle_epi8(_mm256_loadu_si256(at + k), sort);
        const __m256i t0 = _mm256_unpacklo_epi32(v[0], v[1]), t1 = _mm256_unpackhi_epi32(v[0], v[1]);
        const __m256i t2 = _mm256_unpacklo_epi32(v[2], v[3]), t3 = _mm256_unpackhi_epi32(v[2], v[3]);
        const __m256i b = Lookup(_mm256_unpacklo_epi64(t0, t2), s[0]);
        const __m256i g = Lookup(_mm256_unpackhi_epi64(t0, t2), s[1]);
        const __m256i r = Lookup(_mm256_unpacklo_epi64(t1, t3), s[2]);
        const __m256i fourth = _mm256_unpackhi_epi64(t1, t3);
        const __m256i u0 = _mm256_unpacklo_epi32(b, g), u1 = _mm256_unpackhi_epi32(b, g);
        const __m256i u2 = _mm256_unpacklo_epi32(r, fourth), u3 = _mm256_unpackhi_epi32(r, fourth);
        _mm256_storeu_si256(at, _mm256_shuffle_epi8(_mm256_unpacklo_epi64(u0, u2), sort));
        _mm256_storeu_si256(at + 1, _mm256_shuffle_epi8(_mm256_unpackhi_epi64(u0, u2), sort));
        _mm256_storeu_si256(at + 2, _mm256_shuffle_epi8(_mm256_unpacklo_epi64(u1, u3), sort));
        _mm256_storeu_si256(at + 3, _mm256_shuffle_epi8(_mm256_unpackhi_epi64(u1, u3), sort));
    }
    ScalarPixels(p, pixels - i, 4, blue, green, red);
}

#endif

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
    switch (ActiveSimdLevel()) {
    // Words gain nothing over the plain loop for one table, so SSE2 keeps it.
    case SimdLevel::Scalar:
    case SimdLevel::Sse2: ScalarBytes(bytes, count, table); return;
    case SimdLevel::Avx2:
#if defined(__x86_64__)
        Avx2Bytes(bytes, count, table);
#else
        ScalarBytes(bytes, count, table);
#endif
        return;
    }
}

RowTables::RowTables(const ByteTable& blue, const ByteTable& green, const ByteTable& red)
    : blue_(blue), green_(green), red_(red)
{
    alike_ = blue == green && green == red;
    xorOnly_ = IsXor(blue) && IsXor(green) && IsXor(red);
}

void RowTables::Apply24(std::uint8_t* row, std::size_t pixels) const
{
    const SimdLevel level = ActiveSimdLevel();
    if (level == SimdLevel::Scalar) {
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
#if defined(__x86_64__)
    if (level == SimdLevel::Avx2) {
        Avx2Pixels24(row, pixels, blue_, green_, red_);
        return;
    }
#endif
    WordPixels24(row, pixels, blue_, green_, red_);
}

void RowTables::Apply32(std::uint8_t* row, std::size_t pixels) const
{
    const SimdLevel level = ActiveSimdLevel();
    if (level == SimdLevel::Scalar) {
        ScalarPixels(row, pixels, 4, blue_, green_, red_);
        return;
    }
    if (xorOnly_) {
        const std::uint32_t k = std::uint32_t{blue_[0]} | std::uint32_t{green_[0]} << 8 | std::uint32_t{red_[0]} << 16;
        if (k != 0) XorPixels32(row, pixels, k);
        return;
    }
#if defined(__x86_64__)
    if (level == SimdLevel::Avx2) {
        if (alike_)
            Avx2Pixels32Alike(row, pixels, blue_);
        else
            Avx2Pixels32(row, pixels, blue_, green_, red_);
        return;
    }
#endif
    // Words lose to the plain loop on four-byte pixels.
    ScalarPixels(row, pixels, 4, blue_, green_, red_);
}
