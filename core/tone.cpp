#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/TMDIB.h"
#include "base/lut_rows.h"
#include "base/parallel.h"
#include "base/simd.h"
#include "core/tmdib_pvt.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

using tmdib::Clamp255;

namespace {

using Table = ByteTable;

// fn(pixel) for every pixel of every row, rows in parallel, one progress step per row. pixel[0]
// is blue, [1] green, [2] red.
template <typename Fn>
void ForEachPixel(TMDIB& d, Progress& progress, std::int64_t workPerPixel, Fn fn)
{
    if (!tmdib::HasRgbRows(d)) return;
    const int height = d.height, width = d.width;
    ParallelRows(height, workPerPixel * width, progress, [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            std::uint8_t* p = d.MemoryRow(height - 1 - i); // the top row first
            for (std::uint8_t* end = p + 3 * width; p != end; p += 3) fn(p);
        }
    });
}

// fn(entry) for the colour-table entries the tone operations change; entry[0] is blue, [1]
// green, [2] red, as in a pixel.
template <typename Fn>
void ForEachTableEntry(TMDIB& d, Fn fn)
{
    const int n = tmdib::ToneTableEntries(d), step = tmdib::TableEntryBytes(d);
    auto* e = reinterpret_cast<std::uint8_t*>(d.colorTable);
    for (int i = 0; i < n; ++i, e += step) fn(e);
}

template <typename Fn>
void ToneEach(TMDIB& d, Progress& progress, std::int64_t workPerPixel, Fn fn)
{
    if (tmdib::HasColorTable(d)) ForEachTableEntry(d, fn);
    else ForEachPixel(d, progress, workPerPixel, fn);
}

// Operations whose output component depends only on the input component.
bool ApplyTables(TMDIB& d, const Table& blue, const Table& green, const Table& red, Progress& progress)
{
    if (tmdib::HasColorTable(d)) {
        ForEachTableEntry(d, [&](std::uint8_t* e) {
            e[0] = blue[e[0]];
            e[1] = green[e[1]];
            e[2] = red[e[2]];
        });
        return true;
    }
    if (!tmdib::HasRgbRows(d)) return true;
    const int height = d.height, width = d.width;
    const RowTables tables(blue, green, red);
    ParallelRows(height, std::int64_t{width} * 3, progress, [&](int first, int last) {
        for (int i = first; i < last; ++i) tables.Apply24(d.MemoryRow(height - 1 - i), static_cast<std::size_t>(width));
    });
    return true;
}

bool ApplyTable(TMDIB& d, const Table& t, Progress& progress)
{
    return ApplyTables(d, t, t, t, progress);
}

// grey + factor x (c - grey) / 100, clamped; factor is amount + 100.
std::uint8_t AroundGrey(int c, int grey, int factor)
{
    return Clamp255(grey + factor * (c - grey) / 100);
}

// Hue in tenths of a degree, for a colour with minimum m and excess sum s (not 0).
int HueTenths(int red, int green, int blue, int m, int s)
{
    if (green == m) return (red - m) * 1200 / s + 2400;
    if (red == m) return (blue - m) * 1200 / s + 1200;
    return (green - m) * 1200 / s;
}

#if defined(__x86_64__)

// n / d truncated, for 0 <= n < 2^24 and 1 <= d <= 510 (excess x 1200 by the excess sum): the float
// quotient is exact when n / d is an integer and otherwise off by less than (n / d) x 2^-24 < 1 / d,
// less than its distance to the next integer either way.
__attribute__((target("avx2"))) inline __m256i Quotient(__m256i n, __m256 d)
{
    return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), d));
}

// n / 1200 for 0 <= n <= 612000 (s x tenths): (n / 16) / 75, and y x 55925 >> 22 is y / 75 + y x 71 /
// (75 x 2^22) truncated (55925 x 75 = 2^22 + 71), the exact quotient while y x 71 < 2^22, so for
// every y = n / 16 <= 38250.
__attribute__((target("avx2"))) inline __m256i By1200(__m256i n)
{
    return _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(n, 4), _mm256_set1_epi32(55925)), 22);
}

// The value for the pixel's sector: below 1200 (not second), 1200 to 2399 (inSecond), 2400 on.
__attribute__((target("avx2"))) inline __m256i Choose(__m256i second, __m256i inSecond, __m256i third, __m256i first,
                                                      __m256i middle, __m256i last)
{
    return _mm256_or_si256(_mm256_andnot_si256(second, first),
                           _mm256_or_si256(_mm256_and_si256(inSecond, middle), _mm256_and_si256(third, last)));
}

// RotateHueOfColor on eight pixels at a time in 32-bit lanes, for -360 <= degrees <= 360 (the
// angle then never makes the hue negative before the modulo). A grey (s = 0) has no excess, so it
// divides 0 by 1 and both parts are its minimum, as in RotateHueOfColor. The last pixels, fewer
// than nine, go through RotateHueOfColor.
__attribute__((target("avx2"))) void RotateHueRow(std::uint8_t* p, int width, int degrees)
{
    constexpr char z = -128; // a zero byte
    // Each lane holds four pixels (12 bytes); these pick a channel into the low bytes of dwords.
    const __m256i pickBlue = _mm256_setr_epi8(0, z, z, z, 3, z, z, z, 6, z, z, z, 9, z, z, z, //
                                              0, z, z, z, 3, z, z, z, 6, z, z, z, 9, z, z, z);
    const __m256i pickGreen = _mm256_setr_epi8(1, z, z, z, 4, z, z, z, 7, z, z, z, 10, z, z, z, //
                                               1, z, z, z, 4, z, z, z, 7, z, z, z, 10, z, z, z);
    const __m256i pickRed = _mm256_setr_epi8(2, z, z, z, 5, z, z, z, 8, z, z, z, 11, z, z, z, //
                                             2, z, z, z, 5, z, z, z, 8, z, z, z, 11, z, z, z);
    // And back: dword j's low byte to byte 3j + channel.
    const __m256i putBlue = _mm256_setr_epi8(0, z, z, 4, z, z, 8, z, z, 12, z, z, z, z, z, z, //
                                             0, z, z, 4, z, z, 8, z, z, 12, z, z, z, z, z, z);
    const __m256i putGreen = _mm256_setr_epi8(z, 0, z, z, 4, z, z, 8, z, z, 12, z, z, z, z, z, //
                                              z, 0, z, z, 4, z, z, 8, z, z, 12, z, z, z, z, z);
    const __m256i putRed = _mm256_setr_epi8(z, z, 0, z, z, 4, z, z, 8, z, z, 12, z, z, z, z, //
                                            z, z, 0, z, z, 4, z, z, 8, z, z, 12, z, z, z, z);
    const __m256i turn = _mm256_set1_epi32(10 * degrees + 3600);
    const __m256i c1200 = _mm256_set1_epi32(1200), c2400 = _mm256_set1_epi32(2400);
    const __m256i c3600 = _mm256_set1_epi32(3600), c255 = _mm256_set1_epi32(255), c1 = _mm256_set1_epi32(1);
    int x = 0;
    // A group reads 28 bytes, 4 past its 8 pixels.
    for (; 3 * (x + 8) + 4 <= 3 * width; x += 8, p += 24) {
        const __m256i v =
            _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 12), reinterpret_cast<const __m128i*>(p));
        const __m256i b = _mm256_shuffle_epi8(v, pickBlue), g = _mm256_shuffle_epi8(v, pickGreen),
                      r = _mm256_shuffle_epi8(v, pickRed);
        const __m256i m = _mm256_min_epi32(_mm256_min_epi32(b, g), r);
        const __m256i s =
            _mm256_sub_epi32(_mm256_add_epi32(_mm256_add_epi32(b, g), r), _mm256_add_epi32(_mm256_add_epi32(m, m), m));
        // HueTenths: the channel at the minimum picks the sector, green first, then red.
        const __m256i greenLow = _mm256_cmpeq_epi32(g, m);
        const __m256i redLow = _mm256_andnot_si256(greenLow, _mm256_cmpeq_epi32(r, m));
        const __m256i excess =
            _mm256_blendv_epi8(_mm256_blendv_epi8(_mm256_sub_epi32(g, m), _mm256_sub_epi32(b, m), redLow),
                               _mm256_sub_epi32(r, m), greenLow);
        const __m256i base = _mm256_or_si256(_mm256_and_si256(greenLow, c2400), _mm256_and_si256(redLow, c1200));
        const __m256i q = Quotient(_mm256_mullo_epi32(excess, c1200), _mm256_cvtepi32_ps(_mm256_max_epi32(s, c1)));
        // (hue + 10 x degrees + 3600) % 3600 for a sum below 4 x 3600.
        __m256i h = _mm256_add_epi32(_mm256_add_epi32(q, base), turn);
        for (int i = 0; i < 3; ++i) h = _mm256_sub_epi32(h, _mm256_andnot_si256(_mm256_cmpgt_epi32(c3600, h), c3600));
        // Sector 0 gives red the high part, green the low one and blue the minimum; sectors 1 and
        // 2 move the three roles on by one channel each.
        const __m256i second = _mm256_cmpgt_epi32(h, _mm256_set1_epi32(1199));
        const __m256i third = _mm256_cmpgt_epi32(h, _mm256_set1_epi32(2399));
        const __m256i t =
            _mm256_sub_epi32(_mm256_sub_epi32(h, _mm256_and_si256(second, c1200)), _mm256_and_si256(third, c1200));
        const __m256i high =
            _mm256_min_epi32(_mm256_add_epi32(m, By1200(_mm256_mullo_epi32(s, _mm256_sub_epi32(c1200, t)))), c255);
        const __m256i low = _mm256_min_epi32(_mm256_add_epi32(m, By1200(_mm256_mullo_epi32(s, t))), c255);
        const __m256i inSecond = _mm256_andnot_si256(third, second);
        const __m256i outRed = Choose(second, inSecond, third, high, m, low);
        const __m256i outGreen = Choose(second, inSecond, third, low, high, m);
        const __m256i outBlue = Choose(second, inSecond, third, m, low, high);
        const __m256i out = _mm256_or_si256(
            _mm256_or_si256(_mm256_shuffle_epi8(outBlue, putBlue), _mm256_shuffle_epi8(outGreen, putGreen)),
            _mm256_shuffle_epi8(outRed, putRed));
        // Lane 0 whole, then lane 1's 12 bytes over the 4 lane 0 wrote past its pixels. Nothing is
        // written past the group: the next group's loads would wait on such a store.
        const __m128i upper = _mm256_extracti128_si256(out, 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(out));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 12), upper);
        _mm_storeu_si32(p + 20, _mm_srli_si128(upper, 8));
    }
    for (; x < width; ++x, p += 3) {
        int b = p[0], g = p[1], r = p[2];
        RotateHueOfColor(r, g, b, degrees);
        p[0] = static_cast<std::uint8_t>(b);
        p[1] = static_cast<std::uint8_t>(g);
        p[2] = static_cast<std::uint8_t>(r);
    }
}

#endif

} // namespace

bool TMDIB::AdjustContrast(int amount, Progress& progress)
{
    Table t;
    const std::int64_t factor = std::int64_t{amount} + 100;
    for (int v = 0; v < 256; ++v) {
        const std::int64_t r = 128 + (v - 128) * factor / 100;
        t[static_cast<std::size_t>(v)] = Clamp255(static_cast<int>(std::clamp<std::int64_t>(r, -1, 256)));
    }
    return ApplyTable(*this, t, progress);
}

bool TMDIB::AdjustGamma(int gamma100, Progress& progress)
{
    if (gamma100 <= 0) return true; // no curve for a gamma of zero or less
    return ApplyTable(*this, GammaTable(gamma100), progress);
}

bool TMDIB::AdjustSaturation(int amount, Progress& progress)
{
    // (amount + 100) x (c - grey) / 100 for every difference -255..255, computed once.
    const int factor = amount + 100;
    std::array<int, 511> spreadTable;
    for (int diff = -255; diff <= 255; ++diff) spreadTable[static_cast<std::size_t>(diff + 255)] = factor * diff / 100;
    const int* spread = spreadTable.data() + 255;
    ToneEach(*this, progress, 12, [spread](std::uint8_t* p) {
        const int b = p[0], g = p[1], r = p[2];
        const int grey = (b + g + r) / 3;
        p[0] = Clamp255(grey + spread[b - grey]);
        p[1] = Clamp255(grey + spread[g - grey]);
        p[2] = Clamp255(grey + spread[r - grey]);
    });
    return true;
}

bool TMDIB::StretchLevels(int low, int high, int channel, Progress& progress)
{
    const Table stretched = LevelsTable(low, high);
    const Table same = IdentityTable();
    const bool all = channel == 0;
    return ApplyTables(*this, all || channel == 3 ? stretched : same, all || channel == 2 ? stretched : same,
                       all || channel == 1 ? stretched : same, progress);
}

void RotateHueOfColor(int& red, int& green, int& blue, int degrees)
{
    const int m = std::min({red, green, blue});
    const int s = (red - m) + (green - m) + (blue - m);
    if (s == 0) {
        red = green = blue = m;
        return;
    }
    const int h = (HueTenths(red, green, blue, m, s) + 10 * degrees + 3600) % 3600;
    auto part = [&](int tenths) { return std::min(m + s * tenths / 1200, 255); };
    if (h < 1200) {
        red = part(1200 - h);
        green = part(h);
        blue = m;
    } else if (h < 2400) {
        green = part(2400 - h);
        blue = part(h - 1200);
        red = m;
    } else {
        blue = part(3600 - h);
        red = part(h - 2400);
        green = m;
    }
}

bool TMDIB::RotateHue(int degrees, Progress& progress)
{
    if (degrees == 0) return true;
#if defined(__x86_64__)
    if (!tmdib::HasColorTable(*this) && degrees >= -360 && degrees <= 360 && ActiveSimdLevel() == SimdLevel::Avx2) {
        if (!tmdib::HasRgbRows(*this)) return true;
        ParallelRows(height, std::int64_t{40} * width, progress, [&](int first, int last) {
            for (int i = first; i < last; ++i) RotateHueRow(MemoryRow(height - 1 - i), width, degrees);
        });
        return true;
    }
#endif
    ToneEach(*this, progress, 40, [degrees](std::uint8_t* p) {
        int b = p[0], g = p[1], r = p[2];
        RotateHueOfColor(r, g, b, degrees);
        p[0] = Clamp255(b);
        p[1] = Clamp255(g);
        p[2] = Clamp255(r);
    });
    return true;
}

bool TMDIB::EmphasizeHue(int centre, int bandWidth, int satIn, int satOut, Progress& progress)
{
    const int inFactor = satIn + 100, outFactor = satOut + 100;
    const int lo = centre - bandWidth, hi = centre + bandWidth;
    ForEachPixel(*this, progress, 40, [&](std::uint8_t* p) {
        const int b = p[0], g = p[1], r = p[2];
        const int m = std::min({r, g, b});
        const int s = (r - m) + (g - m) + (b - m);
        if (s == 0) return;
        const int grey = (r + g + b) / 3;
        const int outB = AroundGrey(b, grey, outFactor), outG = AroundGrey(g, grey, outFactor),
                  outR = AroundGrey(r, grey, outFactor);
        const int h = HueTenths(r, g, b, m, s) / 10;
        int hue = 0;
        bool inBand = false;
        // A band of no width holds no hue (and would divide by zero below).
        if (bandWidth > 0) {
            for (const int candidate : {h, h + 360, h - 360}) {
                if (lo <= candidate && candidate <= hi) {
                    hue = candidate;
                    inBand = true;
                    break;
                }
            }
        }
        if (!inBand) {
            p[0] = static_cast<std::uint8_t>(outB);
            p[1] = static_cast<std::uint8_t>(outG);
            p[2] = static_cast<std::uint8_t>(outR);
            return;
        }
        const int d = std::abs(hue - centre), w = bandWidth - d;
        auto mix = [&](int inside, int outside) { return Clamp255(inside * w / bandWidth + outside * d / bandWidth); };
        p[0] = mix(AroundGrey(b, grey, inFactor), outB);
        p[1] = mix(AroundGrey(g, grey, inFactor), outG);
        p[2] = mix(AroundGrey(r, grey, inFactor), outR);
    });
    return true;
}
