#include "adjust/sharpen.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/parallel.h"
#include "base/simd.h"

// The vector rows, once for every target Highway compiles (this file is included again for each).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "adjust/sharpen.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace sharpen_rows::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The 16-bit lanes of the SSE2 form below (its comment says why they give the plain loop's
// bytes), a vector of bytes widened at a time. Returns where the caller's plain loop goes on.
template <int Type>
int Rows(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out, int end,
         int strength, int limit)
{
    const hn::ScalableTag<std::int16_t> d16;
    const hn::Rebind<std::uint8_t, decltype(d16)> d8;
    const int n = static_cast<int>(hn::Lanes(d16));
    const auto s = hn::Set(d16, static_cast<std::int16_t>(strength));
    const auto hi = hn::Set(d16, static_cast<std::int16_t>(limit)),
               lo = hn::Set(d16, static_cast<std::int16_t>(-limit));
    const auto m = hn::Set(d16, std::int16_t{5243});
    int i = 3;
    for (; i + n <= end; i += n) {
        const auto at = [&](const std::uint8_t* row, int dx) {
            return hn::PromoteTo(d16, hn::LoadU(d8, row + i + dx));
        };
        const auto c = at(mid, 0);
        hn::Vec<decltype(d16)> e;
        if constexpr (Type == 0) {
            e = hn::Sub(hn::Add(hn::Add(at(up, 0), at(down, 0)), hn::Add(at(mid, -3), at(mid, 3))),
                        hn::ShiftLeft<2>(c));
        } else if constexpr (Type == 1) {
            const auto sum = hn::Add(hn::Add(hn::Add(at(up, -3), at(up, 0)), hn::Add(at(up, 3), at(mid, -3))),
                                     hn::Add(hn::Add(at(mid, 3), at(down, -3)), hn::Add(at(down, 0), at(down, 3))));
            e = hn::Sub(sum, hn::ShiftLeft<3>(c));
        } else { // 2 (ul - 2 l + 2 dl - 2 d + dr)
            const auto twice = hn::ShiftLeft<1>(hn::Sub(at(down, -3), hn::Add(at(mid, -3), at(down, 0))));
            e = hn::ShiftLeft<1>(hn::Add(hn::Add(at(up, -3), at(down, 3)), twice));
        }
        const auto p = hn::Mul(hn::Min(hn::Max(e, lo), hi), s);
        const auto q = hn::Sub(hn::ShiftRight<3>(hn::MulHigh(p, m)), hn::ShiftRight<15>(p));
        hn::StoreU(hn::DemoteTo(d8, hn::Sub(c, q)), d8, out + i);
    }
    return i;
}

int Rows0(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out, int end,
          int strength, int limit)
{
    return Rows<0>(up, mid, down, out, end, strength, limit);
}
int Rows1(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out, int end,
          int strength, int limit)
{
    return Rows<1>(up, mid, down, out, end, strength, limit);
}
int Rows2(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out, int end,
          int strength, int limit)
{
    return Rows<2>(up, mid, down, out, end, strength, limit);
}

} // namespace sharpen_rows::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace sharpen_rows {
HWY_EXPORT(Rows0);
HWY_EXPORT(Rows1);
HWY_EXPORT(Rows2);
} // namespace sharpen_rows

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

// Strengths the 16-bit rows take: strength x limit (below) stays under 32,768.
constexpr int kNarrowStrengthMax = 7000;

// The SSE2 and Highway rows work in 16-bit lanes (strength 1..kNarrowStrengthMax). The edge sum e fits
// (at most 8 x 255 either way for every type); strength x e may not, so e is first held to
// +-limit, limit = ceil(25600 / strength): past it |strength x e / 100| is 256 or more, which
// takes any pixel to 0 or 255 whatever its value, as the held e still does. The quotient by 100
// is the high half of p x 5243 shifted by 3, one up for a negative p: the truncated quotient for
// every 16-bit p (checked over all of them).
inline int NarrowLimit(int strength)
{
    return (25600 + strength - 1) / strength;
}

template <int Type>
void SharpenRowHighway(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out,
                       int end, int strength)
{
    const int limit = NarrowLimit(strength);
    int i;
    if constexpr (Type == 0) i = HWY_DYNAMIC_DISPATCH(sharpen_rows::Rows0)(up, mid, down, out, end, strength, limit);
    else if constexpr (Type == 1)
        i = HWY_DYNAMIC_DISPATCH(sharpen_rows::Rows1)(up, mid, down, out, end, strength, limit);
    else i = HWY_DYNAMIC_DISPATCH(sharpen_rows::Rows2)(up, mid, down, out, end, strength, limit);
    SharpenBytes<Type>(up, mid, down, out, i, end, strength);
}

#if defined(__x86_64__)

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

#endif

template <int Type>
SharpenRowFn ChooseRow(int strength)
{
    if (strength >= 1 && strength <= kNarrowStrengthMax) {
        switch (HighwayKernelPath()) {
        case KernelPath::Highway: return SharpenRowHighway<Type>;
#if defined(__x86_64__)
        case KernelPath::Sse2: return SharpenRowSse2<Type>;
#else
        case KernelPath::Sse2:
#endif
        case KernelPath::Plain: break;
        }
    }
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

#endif // HWY_ONCE
