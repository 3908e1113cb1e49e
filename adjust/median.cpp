#include "adjust/median.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "base/parallel.h"
#include "base/simd.h"

namespace {

inline void Order(int& a, int& b)
{
    if (a > b) std::swap(a, b);
}

// The fifth smallest of nine values by a fixed exchange network (the value is the same as any
// other way of finding it).
inline int Median9(int p0, int p1, int p2, int p3, int p4, int p5, int p6, int p7, int p8)
{
    Order(p1, p2);
    Order(p4, p5);
    Order(p7, p8);
    Order(p0, p1);
    Order(p3, p4);
    Order(p6, p7);
    Order(p1, p2);
    Order(p4, p5);
    Order(p7, p8);
    Order(p0, p3);
    Order(p5, p8);
    Order(p4, p7);
    Order(p3, p6);
    Order(p1, p4);
    Order(p2, p5);
    Order(p4, p7);
    Order(p4, p2);
    Order(p6, p4);
    Order(p4, p2);
    return p4;
}

// One inner row's inner pixels. up, mid and down are the rows above, at and below; width >= 3.
// edgeLimit: a kept pixel differs from a neighbour by more than this in some component (mode 1),
// or -1 for none (mode 0).
using MedianRowFn = void (*)(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down,
                             std::uint8_t* out, int width, int edgeLimit);

// The plain loop: the reference for the others.
void MedianRowScalar(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out,
                     int width, int edgeLimit)
{
    for (int x = 1; x < width - 1; ++x) {
        const int i = x * 3;
        if (edgeLimit >= 0) {
            bool edge = false;
            for (int c = 0; c < 3 && !edge; ++c) {
                const int centre = mid[i + c];
                const int n[8] = {up[i - 3 + c],  up[i + c],       up[i + 3 + c], mid[i - 3 + c],
                                  mid[i + 3 + c], down[i - 3 + c], down[i + c],   down[i + 3 + c]};
                for (int v : n)
                    if (std::abs(v - centre) > edgeLimit) edge = true;
            }
            if (edge) {
                std::copy(mid + i, mid + i + 3, out + i);
                continue;
            }
        }
        for (int c = 0; c < 3; ++c) {
            const int k = i + c;
            out[k] = static_cast<std::uint8_t>(Median9(up[k - 3], up[k], up[k + 3], mid[k - 3], mid[k], mid[k + 3],
                                                       down[k - 3], down[k], down[k + 3]));
        }
    }
}

#if defined(__x86_64__)

// Output bytes handled in one pass: the sorted columns of a pass stay in the first-level cache.
// A multiple of 3, so every pass starts on a pixel.
constexpr int kChunk = 3 * 1024;

// By value: std::min and std::max return references, and a reference chosen between two array
// elements is a load the vectoriser cannot make.
inline std::uint8_t Min(std::uint8_t a, std::uint8_t b)
{
    return a < b ? a : b;
}

inline std::uint8_t Max(std::uint8_t a, std::uint8_t b)
{
    return a < b ? b : a;
}

// 0xFF where a byte of a pass is the first, middle or last component of its pixel.
constexpr std::array<std::array<std::uint8_t, kChunk>, 3> PixelPlaces()
{
    std::array<std::array<std::uint8_t, kChunk>, 3> place{};
    for (int j = 0; j < kChunk; ++j) place[static_cast<std::size_t>(j % 3)][static_cast<std::size_t>(j)] = 0xFF;
    return place;
}
alignas(64) constexpr std::array<std::array<std::uint8_t, kChunk>, 3> kPixelPlace = PixelPlaces();

inline std::uint8_t Med3(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    return Max(Min(a, b), Min(Max(a, b), c));
}

// The vector forms are these byte loops, compiled once for SSE2 and once for AVX2: every step is a
// byte-wise minimum or maximum over contiguous arrays.
//
// Each column of three (the same byte in the rows above, at and below) is sorted into lo <= md <=
// hi; the median of the nine bytes around byte j is then the median of the largest of the three
// lows, the median of the three middles and the smallest of the three highs at j - 3, j, j + 3.
[[gnu::always_inline]] inline void MedianChunk(const std::uint8_t* __restrict up, const std::uint8_t* __restrict mid,
                                               const std::uint8_t* __restrict down, std::uint8_t* __restrict out, int n,
                                               int edgeLimit)
{
    // Columns from byte -3 to n + 3 of the pass.
    alignas(64) std::uint8_t lo[kChunk + 6], md[kChunk + 6], hi[kChunk + 6];
    const int columns = n + 6;
    for (int j = 0; j < columns; ++j) {
        const std::uint8_t a = up[j - 3], b = mid[j - 3], c = down[j - 3];
        const std::uint8_t l = Min(a, b), h = Max(a, b);
        lo[j] = Min(l, c);
        md[j] = Max(l, Min(h, c));
        hi[j] = Max(h, c);
    }
    for (int j = 0; j < n; ++j) {
        const std::uint8_t low = Max(Max(lo[j], lo[j + 3]), lo[j + 6]);
        const std::uint8_t high = Min(Min(hi[j], hi[j + 3]), hi[j + 6]);
        out[j] = Med3(low, Med3(md[j], md[j + 3], md[j + 6]), high);
    }
    if (edgeLimit < 0) return;
    // The largest difference between each byte and its eight neighbours (two zero bytes either
    // side, read under a zero mask only).
    alignas(64) std::uint8_t spread[kChunk + 4];
    std::uint8_t* sp = spread + 2;
    sp[-2] = sp[-1] = sp[n] = sp[n + 1] = 0;
    for (int j = 0; j < n; ++j) {
        const std::uint8_t c = mid[j];
        const std::uint8_t most = Max(Max(Max(up[j - 3], up[j]), Max(up[j + 3], mid[j - 3])),
                                      Max(Max(mid[j + 3], down[j - 3]), Max(down[j], down[j + 3])));
        const std::uint8_t least = Min(Min(Min(up[j - 3], up[j]), Min(up[j + 3], mid[j - 3])),
                                       Min(Min(mid[j + 3], down[j - 3]), Min(down[j], down[j + 3])));
        sp[j] = Max(static_cast<std::uint8_t>(Max(most, c) - c), static_cast<std::uint8_t>(c - Min(least, c)));
    }
    // A pixel is kept when one of its three components has a spread above the limit: the largest
    // of the three is the window starting at the byte, centred on it or ending at it for the
    // first, middle and last component, picked by the byte's place in its pixel.
    const auto limit = static_cast<std::uint8_t>(edgeLimit);
    const std::uint8_t* first = kPixelPlace[0].data();
    const std::uint8_t* middle = kPixelPlace[1].data();
    const std::uint8_t* last = kPixelPlace[2].data();
    for (int j = 0; j < n; ++j) {
        const std::uint8_t pixel = static_cast<std::uint8_t>((Max(Max(sp[j], sp[j + 1]), sp[j + 2]) & first[j]) |
                                                             (Max(Max(sp[j - 1], sp[j]), sp[j + 1]) & middle[j]) |
                                                             (Max(Max(sp[j - 2], sp[j - 1]), sp[j]) & last[j]));
        const std::uint8_t keep = pixel > limit ? 0xFF : 0;
        out[j] = static_cast<std::uint8_t>((mid[j] & keep) | (out[j] & ~keep));
    }
}

[[gnu::always_inline]] inline void MedianRowChunks(const std::uint8_t* up, const std::uint8_t* mid,
                                                   const std::uint8_t* down, std::uint8_t* out, int width,
                                                   int edgeLimit)
{
    const int end = (width - 1) * 3;
    for (int s = 3; s < end; s += kChunk)
        MedianChunk(up + s, mid + s, down + s, out + s, std::min(kChunk, end - s), edgeLimit);
}

void MedianRowSse2(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out,
                   int width, int edgeLimit)
{
    MedianRowChunks(up, mid, down, out, width, edgeLimit);
}

__attribute__((target("avx2"))) void MedianRowAvx2(const std::uint8_t* up, const std::uint8_t* mid,
                                                   const std::uint8_t* down, std::uint8_t* out, int width,
                                                   int edgeLimit)
{
    MedianRowChunks(up, mid, down, out, width, edgeLimit);
}

#endif

MedianRowFn ChooseRow()
{
#if defined(__x86_64__)
    switch (ActiveSimdLevel()) {
    case SimdLevel::Avx2: return MedianRowAvx2;
    case SimdLevel::Sse2: return MedianRowSse2;
    case SimdLevel::Scalar: break;
    }
#endif
    return MedianRowScalar;
}

} // namespace

bool MedianFilter(TMDIB& dst, const TMDIB& src, int mode, int threshold, Progress& progress)
{
    if (src.formatCode != DibFormat::Rgb24 || dst.width != src.width || dst.height != src.height) return false;
    const int w = src.width, h = src.height;
    // |d| > |threshold| is d * d > threshold * threshold; no byte difference passes 255.
    const int edgeLimit =
        mode == 1 ? static_cast<int>(std::min<std::int64_t>(std::abs(std::int64_t{threshold}), 255)) : -1;
    const MedianRowFn row = ChooseRow();
    ParallelRows(h, std::int64_t{w} * 60, progress, [&dst, &src, w, h, edgeLimit, row](int first, int last) {
        if (w < 3) return;
        for (int y = std::max(first, 1); y < std::min(last, h - 1); ++y)
            row(src.MemoryRow(h - y), src.MemoryRow(h - 1 - y), src.MemoryRow(h - 2 - y), dst.MemoryRow(h - 1 - y), w,
                edgeLimit);
    });
    return true;
}
