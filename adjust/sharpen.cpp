#include "adjust/sharpen.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/parallel.h"
#include "base/simd.h"

namespace {

// Bytes [begin, end) of one inner row: the type is a template argument and the rows are plain
// locals, so the loop has no branch and no reload and the compiler vectorises it.
template <int Type>
[[gnu::always_inline]] inline void SharpenBytes(const std::uint8_t* __restrict up, const std::uint8_t* __restrict mid,
                                                const std::uint8_t* __restrict down, std::uint8_t* __restrict out,
                                                int begin, int end, int strength)
{
    for (int i = begin; i < end; ++i) {
        const int c = mid[i];
        int e;
        if constexpr (Type == 0) {
            e = up[i] + down[i] + mid[i - 3] + mid[i + 3] - 4 * c;
        } else if constexpr (Type == 1) {
            e = up[i - 3] + up[i] + up[i + 3] + mid[i - 3] + mid[i + 3] + down[i - 3] + down[i] + down[i + 3] - 8 * c;
        } else {
            e = 2 * (up[i - 3] - 2 * mid[i - 3] + 2 * down[i - 3] - 2 * down[i] + down[i + 3]);
        }
        out[i] = static_cast<std::uint8_t>(std::clamp(c - strength * e / 100, 0, 255));
    }
}

using SharpenRowFn = void (*)(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down,
                              std::uint8_t* out, int end, int strength);

// The plain loop: the reference for the others.
template <int Type>
void SharpenRowPlain(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out,
                     int end, int strength)
{
    SharpenBytes<Type>(up, mid, down, out, 3, end, strength);
}

#if defined(__x86_64__)

// Strengths the 16-bit rows take: strength x limit (below) stays under 32,768.
constexpr int kNarrowStrengthMax = 7000;

// The vector rows work in 16-bit lanes (strength 1..kNarrowStrengthMax). The edge sum e fits
// (at most 8 x 255 either way for every type); strength x e may not, so e is first held to
// +-limit, limit = ceil(25600 / strength): past it |strength x e / 100| is 256 or more, which
// takes any pixel to 0 or 255 whatever its value, as the held e still does. The quotient by 100
// is the high half of p x 5243 shifted by 3, one up for a negative p: the truncated quotient for
// every 16-bit p (checked over all of them).
inline int NarrowLimit(int strength)
{
    return (25600 + strength - 1) / strength;
}

inline __m128i EdgeSum16(int type, __m128i ul, __m128i u, __m128i ur, __m128i l, __m128i c, __m128i r, __m128i dl,
                         __m128i d, __m128i dr)
{
    if (type == 0) return _mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(u, d), _mm_add_epi16(l, r)), _mm_slli_epi16(c, 2));
    if (type == 1) {
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(ul, u), _mm_add_epi16(ur, l)),
                                          _mm_add_epi16(_mm_add_epi16(r, dl), _mm_add_epi16(d, dr)));
        return _mm_sub_epi16(sum, _mm_slli_epi16(c, 3));
    }
    // 2 (ul - 2 l + 2 dl - 2 d + dr)
    const __m128i twice = _mm_slli_epi16(_mm_sub_epi16(dl, _mm_add_epi16(l, d)), 1);
    return _mm_slli_epi16(_mm_add_epi16(_mm_add_epi16(ul, dr), twice), 1);
}

template <int Type>
void SharpenRowSse2(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out,
                    int end, int strength)
{
    const int limit = NarrowLimit(strength);
    const __m128i zero = _mm_setzero_si128(), s = _mm_set1_epi16(static_cast<short>(strength));
    const __m128i hi = _mm_set1_epi16(static_cast<short>(limit)), lo = _mm_set1_epi16(static_cast<short>(-limit));
    const __m128i m = _mm_set1_epi16(5243);
    const auto half = [&](__m128i ul, __m128i u, __m128i ur, __m128i l, __m128i c, __m128i r, __m128i dl, __m128i d,
                          __m128i dr) {
        const __m128i e = _mm_min_epi16(_mm_max_epi16(EdgeSum16(Type, ul, u, ur, l, c, r, dl, d, dr), lo), hi);
        const __m128i p = _mm_mullo_epi16(e, s);
        const __m128i q = _mm_sub_epi16(_mm_srai_epi16(_mm_mulhi_epi16(p, m), 3), _mm_srai_epi16(p, 15));
        return _mm_sub_epi16(c, q);
    };
    int i = 3;
    for (; i + 16 <= end; i += 16) {
        const auto at = [i](const std::uint8_t* row, int dx) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + dx));
        };
        const __m128i ul = at(up, -3), u = at(up, 0), ur = at(up, 3), l = at(mid, -3), c = at(mid, 0), r = at(mid, 3),
                      dl = at(down, -3), d = at(down, 0), dr = at(down, 3);
        const __m128i low = half(_mm_unpacklo_epi8(ul, zero), _mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(ur, zero),
                                 _mm_unpacklo_epi8(l, zero), _mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(r, zero),
                                 _mm_unpacklo_epi8(dl, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(dr, zero));
        const __m128i high = half(_mm_unpackhi_epi8(ul, zero), _mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(ur, zero),
                                  _mm_unpackhi_epi8(l, zero), _mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(r, zero),
                                  _mm_unpackhi_epi8(dl, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(dr, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    SharpenBytes<Type>(up, mid, down, out, i, end, strength);
}

__attribute__((target("avx2"))) inline __m256i EdgeSum16(int type, __m256i ul, __m256i u, __m256i ur, __m256i l,
                                                         __m256i c, __m256i r, __m256i dl, __m256i d, __m256i dr)
{
    if (type == 0)
        return _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(u, d), _mm256_add_epi16(l, r)), _mm256_slli_epi16(c, 2));
    if (type == 1) {
        const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(_mm256_add_epi16(ul, u), _mm256_add_epi16(ur, l)),
                                             _mm256_add_epi16(_mm256_add_epi16(r, dl), _mm256_add_epi16(d, dr)));
        return _mm256_sub_epi16(sum, _mm256_slli_epi16(c, 3));
    }
    const __m256i twice = _mm256_slli_epi16(_mm256_sub_epi16(dl, _mm256_add_epi16(l, d)), 1);
    return _mm256_slli_epi16(_mm256_add_epi16(_mm256_add_epi16(ul, dr), twice), 1);
}

template <int Type>
__attribute__((target("avx2"))) void SharpenRowAvx2(const std::uint8_t* up, const std::uint8_t* mid,
                                                    const std::uint8_t* down, std::uint8_t* out, int end,
                                                    int strength)
{
    const int limit = NarrowLimit(strength);
    const __m256i zero = _mm256_setzero_si256(), s = _mm256_set1_epi16(static_cast<short>(strength));
    const __m256i hi = _mm256_set1_epi16(static_cast<short>(limit)), lo = _mm256_set1_epi16(static_cast<short>(-limit));
    const __m256i m = _mm256_set1_epi16(5243);
    // Unpacking and packing stay inside each 128-bit lane, so the bytes come back in order.
    int i = 3;
    for (; i + 32 <= end; i += 32) {
        const auto at = [i](const std::uint8_t* row, int dx) __attribute__((target("avx2"))) {
            return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i + dx));
        };
        const __m256i ul = at(up, -3), u = at(up, 0), ur = at(up, 3), l = at(mid, -3), c = at(mid, 0), r = at(mid, 3),
                      dl = at(down, -3), d = at(down, 0), dr = at(down, 3);
        __m256i v[2];
        for (int k = 0; k < 2; ++k) {
            const auto w = [k, zero](__m256i x) __attribute__((target("avx2"))) {
                return k == 0 ? _mm256_unpacklo_epi8(x, zero) : _mm256_unpackhi_epi8(x, zero);
            };
            const __m256i cw = w(c);
            const __m256i e = _mm256_min_epi16(
                _mm256_max_epi16(EdgeSum16(Type, w(ul), w(u), w(ur), w(l), cw, w(r), w(dl), w(d), w(dr)), lo), hi);
            const __m256i p = _mm256_mullo_epi16(e, s);
            const __m256i q = _mm256_sub_epi16(_mm256_srai_epi16(_mm256_mulhi_epi16(p, m), 3), _mm256_srai_epi16(p, 15));
            v[k] = _mm256_sub_epi16(cw, q);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(v[0], v[1]));
    }
    SharpenBytes<Type>(up, mid, down, out, i, end, strength);
}

#endif

template <int Type>
SharpenRowFn ChooseRow(int strength)
{
#if defined(__x86_64__)
    if (strength >= 1 && strength <= kNarrowStrengthMax) {
        switch (ActiveSimdLevel()) {
        case SimdLevel::Avx2: return SharpenRowAvx2<Type>;
        case SimdLevel::Sse2: return SharpenRowSse2<Type>;
        case SimdLevel::Scalar: break;
        }
    }
#endif
    return SharpenRowPlain<Type>;
}

void SharpenRows(TMDIB& dst, const TMDIB& src, SharpenRowFn row, int strength, Progress& progress)
{
    const int w = src.width, h = src.height;
    const int end = (w - 1) * 3; // no inner byte when the picture is narrower than 3
    // Picture row y (0 = top) lives in memory row h - 1 - y; the top and bottom rows stay.
    ParallelRows(h, std::int64_t{w} * 30, progress, [&dst, &src, row, h, end, strength](int first, int last) {
        for (int y = std::max(first, 1); y < std::min(last, h - 1); ++y)
            row(src.MemoryRow(h - y), src.MemoryRow(h - 1 - y), src.MemoryRow(h - 2 - y), dst.MemoryRow(h - 1 - y), end,
                strength);
    });
}

} // namespace

bool Sharpen(TMDIB& dst, const TMDIB& src, int type, int strength, Progress& progress)
{
    if (type < 0 || type > 2 || src.formatCode != DibFormat::Rgb24 || dst.width != src.width ||
        dst.height != src.height)
        return false;
    const SharpenRowFn row = type == 0   ? ChooseRow<0>(strength)
                             : type == 1 ? ChooseRow<1>(strength)
                                         : ChooseRow<2>(strength);
    SharpenRows(dst, src, row, strength, progress);
    return true;
}
