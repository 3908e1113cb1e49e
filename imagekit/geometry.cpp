// Quarter turns and flips, crops and plain scaling. Every depth the kit holds, exact to the bit:
// packed 1- and 4-bit pixels are moved one index at a time or shifted a byte at a time, never
// through a wider format. Results keep the source's colour table and resolution.

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/parallel.h"
#include "base/simd.h"
#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"

namespace {

// An empty picture of the source's depth, colour table and resolution (swapped for a quarter turn).
ImageBlock LikeSource(const ImageBlock& src, int width, int height, bool swapResolution)
{
    ImageBlock out = NewDib(width, height, src.BitCount(), src.ColorCount());
    if (!out) return out;
    std::memcpy(out.ColorTable(), src.ColorTable(), static_cast<std::size_t>(src.ColorCount()) * 4);
    const BitmapInfoHeader* s = src.Header();
    BitmapInfoHeader* d = out.Header();
    d->biXPelsPerMeter = swapResolution ? s->biYPelsPerMeter : s->biXPelsPerMeter;
    d->biYPelsPerMeter = swapResolution ? s->biXPelsPerMeter : s->biYPelsPerMeter;
    d->biClrImportant = s->biClrImportant;
    return out;
}

// Output pixel x of one output row comes from source pixel (x0 + x dx, y0 + x dy), picture
// coordinates from the top-left.
struct Walk {
    int x0, y0, dx, dy;
};

template <int Bytes>
void WalkBytes(const std::uint8_t* p, std::ptrdiff_t delta, std::uint8_t* out, int count)
{
    for (int x = 0; x < count; ++x, p += delta, out += Bytes) std::memcpy(out, p, Bytes);
}

// The output rows of a quarter turn are handed out in bands of this many.
constexpr int kTurnBand = 64;

// Pixels [x0, x1) of output row y of a quarter turn, whole bytes per pixel. Output pixel (x, y)
// is source pixel (w - 1 - y, x) turning left (counter-clockwise), (y, h - 1 - x) turning right,
// picture coordinates from the top-left.
template <int Bytes>
void TurnSpan(const ImageBlock& src, ImageBlock& out, bool left, int y, int x0, int x1)
{
    const int w = src.Width(), h = src.Height(), outW = out.Width();
    // One pixel right in the output is one source line down (turning right) or up (left); lines are
    // stored bottom-up.
    const std::ptrdiff_t delta = left ? -src.Stride() : src.Stride();
    const int column = left ? w - 1 - y : y;
    const std::uint8_t* s = src.PictureRow(left ? x0 : h - 1 - x0) + std::ptrdiff_t{column} * Bytes;
    std::uint8_t* d = out.PictureRow(y) + std::ptrdiff_t{x0} * Bytes;
    int x = x0;
    if constexpr (Bytes == 3) {
        // Four bytes at a time: the fourth is read from the next source pixel of the same line and
        // written over the next output pixel, which is written after it. Not for the last source
        // column, nor for the output row's last pixel.
        if (column < w - 1)
            for (const int wide = std::min(x1, outW - 1); x < wide; ++x, s += delta, d += 3) std::memcpy(d, s, 4);
    }
    for (; x < x1; ++x, s += delta, d += Bytes) std::memcpy(d, s, Bytes);
}

#if defined(__x86_64__)
// Eight by eight 3-byte pixels: lines[i] points at eight pixels of a source line, rows[j] at the
// eight output pixels that source column j of the block becomes (one from each line, in order).
__attribute__((target("avx2"))) void TurnBlock3Avx2(const std::uint8_t* const lines[8], std::uint8_t* const rows[8])
{
    const __m256i spread = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i widen = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5,
                                           -1, 6, 7, 8, -1, 9, 10, 11, -1);
    __m256i r[8];
    for (int i = 0; i < 8; ++i) {
        // 24 bytes, nothing read past them; pixels 4..7 start at byte 12 of the upper half.
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lines[i]));
        const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lines[i] + 16));
        const __m256i bytes = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
        r[i] = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(bytes, spread), widen);
    }
    const __m256i t0 = _mm256_unpacklo_epi32(r[0], r[1]), t1 = _mm256_unpackhi_epi32(r[0], r[1]);
    const __m256i t2 = _mm256_unpacklo_epi32(r[2], r[3]), t3 = _mm256_unpackhi_epi32(r[2], r[3]);
    const __m256i t4 = _mm256_unpacklo_epi32(r[4], r[5]), t5 = _mm256_unpackhi_epi32(r[4], r[5]);
    const __m256i t6 = _mm256_unpacklo_epi32(r[6], r[7]), t7 = _mm256_unpackhi_epi32(r[6], r[7]);
    const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
    const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
    const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
    const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
    const __m256i c[8] = {_mm256_permute2x128_si256(u0, u4, 0x20), _mm256_permute2x128_si256(u1, u5, 0x20),
                          _mm256_permute2x128_si256(u2, u6, 0x20), _mm256_permute2x128_si256(u3, u7, 0x20),
                          _mm256_permute2x128_si256(u0, u4, 0x31), _mm256_permute2x128_si256(u1, u5, 0x31),
                          _mm256_permute2x128_si256(u2, u6, 0x31), _mm256_permute2x128_si256(u3, u7, 0x31)};
    const __m256i narrow = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8,
                                            9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i gather = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    for (int j = 0; j < 8; ++j) {
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(c[j], narrow), gather);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[j]), _mm256_castsi256_si128(packed));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows[j] + 16), _mm256_extracti128_si256(packed, 1));
    }
}
#endif

// Output rows [first, last) of a quarter turn. A tile of kTurnBand rows by kTilePixels pixels reads
// as many source lines, a few cache lines of each; its output rows are written along their bytes.
// With AVX2, 3-byte pixels go eight by eight through a register transpose.
template <int Bytes>
void TurnTiles(const ImageBlock& src, ImageBlock& out, bool left, int first, int last, SimdLevel level)
{
    constexpr int kTilePixels = 64;
    const int w = src.Width(), h = src.Height(), outW = out.Width();
    for (int y0 = first; y0 < last; y0 += kTurnBand) {
        const int y1 = std::min(last, y0 + kTurnBand);
        for (int x0 = 0; x0 < outW; x0 += kTilePixels) {
            const int x1 = std::min(outW, x0 + kTilePixels);
            // The next tile's source bytes are asked for now: each line gives only a few cache
            // lines, too few for the hardware to see a stream.
            const std::ptrdiff_t firstByte = std::ptrdiff_t{left ? w - y1 : y0} * Bytes;
            const std::ptrdiff_t lastByte = std::ptrdiff_t{left ? w - 1 - y0 : y1 - 1} * Bytes + Bytes - 1;
            for (int x = x1; x < std::min(outW, x1 + kTilePixels); ++x) {
                const std::uint8_t* line = src.PictureRow(left ? x : h - 1 - x);
                for (std::ptrdiff_t b = firstByte; b < lastByte + 64; b += 64)
                    __builtin_prefetch(line + std::min(b, lastByte));
            }
            int y = y0;
#if defined(__x86_64__)
            if (Bytes == 3 && level == SimdLevel::Avx2) {
                for (; y + 8 <= y1; y += 8) {
                    // Source columns [column, column + 8) become output rows y..y + 7.
                    const int column = left ? w - 8 - y : y;
                    int x = x0;
                    for (; x + 8 <= x1; x += 8) {
                        const std::uint8_t* lines[8];
                        std::uint8_t* rows[8];
                        for (int i = 0; i < 8; ++i) {
                            lines[i] = src.PictureRow(left ? x + i : h - 1 - x - i) + std::ptrdiff_t{column} * 3;
                            rows[i] = out.PictureRow(left ? y + 7 - i : y + i) + std::ptrdiff_t{x} * 3;
                        }
                        TurnBlock3Avx2(lines, rows);
                    }
                    for (int k = 0; k < 8; ++k) TurnSpan<Bytes>(src, out, left, y + k, x, x1);
                }
            }
#endif
            (void)level;
            for (; y < y1; ++y) TurnSpan<Bytes>(src, out, left, y, x0, x1);
        }
    }
}

void WalkRow(const ImageBlock& src, const Walk& w, std::uint8_t* out, int count)
{
    const int bits = src.BitCount();
    const std::ptrdiff_t stride = src.Stride();
    const std::uint8_t* bitsPtr = src.Bits();
    const int height = src.Height();
    if (bits < 8) {
        for (int x = 0; x < count; ++x) {
            const int sx = w.x0 + x * w.dx, sy = w.y0 + x * w.dy;
            kit::PutIndex(out, x, bits, kit::GetIndex(bitsPtr + (height - 1 - sy) * stride, sx, bits));
        }
        return;
    }
    const int bpp = bits / 8;
    const std::uint8_t* p = bitsPtr + (height - 1 - w.y0) * stride + std::ptrdiff_t{w.x0} * bpp;
    // One step right in the output moves dx pixels across and dy picture rows down (rows are
    // stored bottom-up, so down is minus one stride).
    const std::ptrdiff_t delta = std::ptrdiff_t{w.dx} * bpp - std::ptrdiff_t{w.dy} * stride;
    switch (bpp) {
    case 1: WalkBytes<1>(p, delta, out, count); break;
    case 2: WalkBytes<2>(p, delta, out, count); break;
    case 3: WalkBytes<3>(p, delta, out, count); break;
    default: WalkBytes<4>(p, delta, out, count); break;
    }
}

// Copies bitCount bits starting bitOffset bits into src to the start of dst; the unused low bits
// of the last byte are cleared. src holds srcBytes bytes, and nothing beyond them is read.
void CopyBits(const std::uint8_t* src, std::int64_t bitOffset, std::int64_t bitCount, std::int64_t srcBytes,
              std::uint8_t* dst)
{
    const std::int64_t first = bitOffset / 8;
    const int shift = static_cast<int>(bitOffset % 8);
    const std::int64_t bytes = (bitCount + 7) / 8;
    if (shift == 0) {
        std::memcpy(dst, src + first, static_cast<std::size_t>(bytes));
    } else {
        for (std::int64_t k = 0; k < bytes; ++k) {
            int v = src[first + k] << shift;
            if (first + k + 1 < srcBytes) v |= src[first + k + 1] >> (8 - shift);
            dst[k] = static_cast<std::uint8_t>(v);
        }
    }
    if (bitCount % 8 != 0) dst[bytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - bitCount % 8));
}

// Source range [first, last) behind each output position along one axis. Averaging a reduction
// takes every source pixel the output pixel covers; otherwise the one whose centre is nearest,
// source = (2 j + 1) src / (2 dst) in exact integers.
struct Span {
    int first, last;
};
std::vector<Span> Spans(int src, int dst, bool average)
{
    std::vector<Span> spans(static_cast<std::size_t>(dst));
    for (int j = 0; j < dst; ++j) {
        Span& s = spans[j];
        if (average && dst < src) {
            s.first = static_cast<int>(std::int64_t{j} * src / dst);
            s.last = static_cast<int>(((std::int64_t{j} + 1) * src + dst - 1) / dst);
        } else {
            s.first = static_cast<int>((2 * std::int64_t{j} + 1) * src / (2 * std::int64_t{dst}));
            s.last = s.first + 1;
        }
    }
    return spans;
}

ImageBlock ScaleNearest(const ImageBlock& src, ImageBlock out, kit::KitJob& job)
{
    const int bits = src.BitCount();
    const int dstW = out.Width(), dstH = out.Height();
    const std::vector<Span> xs = Spans(src.Width(), dstW, false);
    const std::vector<Span> ys = Spans(src.Height(), dstH, false);
    const int bpp = bits / 8;
    ParallelRows(dstH, out.Stride(), job, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const std::uint8_t* s = src.PictureRow(ys[y].first);
            std::uint8_t* d = out.PictureRow(y);
            if (bits < 8) {
                for (int x = 0; x < dstW; ++x) kit::PutIndex(d, x, bits, kit::GetIndex(s, xs[x].first, bits));
            } else {
                for (int x = 0; x < dstW; ++x, d += bpp)
                    std::memcpy(d, s + std::ptrdiff_t{xs[x].first} * bpp, static_cast<std::size_t>(bpp));
            }
        }
    });
    return out;
}

// Box average for 16 (each 5-bit field), 24 and 32 bits (every byte). Per output row the covered
// source rows are summed into column totals first, so each source pixel is read about once.
ImageBlock ScaleAverage(const ImageBlock& src, ImageBlock out, kit::KitJob& job)
{
    const int bits = src.BitCount();
    const int channels = bits == 32 ? 4 : 3;
    const int srcW = src.Width();
    const int dstW = out.Width(), dstH = out.Height();
    const std::vector<Span> xs = Spans(srcW, dstW, true);
    const std::vector<Span> ys = Spans(src.Height(), dstH, true);
    ParallelRows(dstH, std::int64_t{srcW} * channels * (src.Height() / dstH + 1), job, [&](int first, int last) {
        std::vector<std::uint32_t> columns = kit::Scratch<std::uint32_t>(static_cast<std::size_t>(srcW) * channels);
        for (int y = first; y < last; ++y) {
            const Span ySpan = ys[y];
            std::fill(columns.begin(), columns.end(), 0u);
            for (int v = ySpan.first; v < ySpan.last; ++v) {
                const std::uint8_t* s = src.PictureRow(v);
                std::uint32_t* c = columns.data();
                if (bits == 16) {
                    for (int u = 0; u < srcW; ++u, s += 2, c += 3) {
                        const int p = s[0] | (s[1] << 8);
                        c[0] += p & 31;
                        c[1] += (p >> 5) & 31;
                        c[2] += (p >> 10) & 31;
                    }
                } else {
                    for (int i = 0; i < srcW * channels; ++i) c[i] += s[i];
                }
            }
            std::uint8_t* d = out.PictureRow(y);
            for (int x = 0; x < dstW; ++x) {
                const Span xSpan = xs[x];
                const std::int64_t n = std::int64_t{xSpan.last - xSpan.first} * (ySpan.last - ySpan.first);
                std::int64_t sum[4] = {0, 0, 0, 0};
                for (int u = xSpan.first; u < xSpan.last; ++u)
                    for (int k = 0; k < channels; ++k) sum[k] += columns[static_cast<std::size_t>(u) * channels + k];
                if (bits == 16) {
                    const int p = static_cast<int>(sum[0] / n) | static_cast<int>(sum[1] / n) << 5 |
                                  static_cast<int>(sum[2] / n) << 10;
                    d[x * 2] = static_cast<std::uint8_t>(p);
                    d[x * 2 + 1] = static_cast<std::uint8_t>(p >> 8);
                } else {
                    for (int k = 0; k < channels; ++k) d[x * channels + k] = static_cast<std::uint8_t>(sum[k] / n);
                }
            }
        }
    });
    return out;
}

ImageBlock Rotation(ImageBlock& image, std::string_view caption, std::string_view text, int mode)
{
    if (!kit::UsableBlock(image)) return std::move(image);
    if (mode < 0 || mode > 4) {
        kit::SetError("unknown rotation mode " + std::to_string(mode));
        return std::move(image);
    }
    const int w = image.Width(), h = image.Height();
    const bool turn = mode == 1 || mode == 2;
    const int outW = turn ? h : w, outH = turn ? w : h;
    ImageBlock out = LikeSource(image, outW, outH, turn);
    if (!out) return std::move(image);

    kit::KitJob job(caption, text);
    job.Start(outH);
    const ImageBlock& src = image;
    // A quarter turn reads the source down its columns: done in tiles of kTurnBand output rows by
    // 64 output pixels, each tile reading its source lines along the rows, so both sides stay in
    // the cache and in the address translation buffers. The rows are handed out in whole bands: a
    // band of one row would walk a source column across thousands of pages.
    if (turn && src.BitCount() >= 8) {
        const int bpp = src.BitCount() / 8;
        const int bands = (outH + kTurnBand - 1) / kTurnBand;
        BandSteps bandProgress(job, kTurnBand, outH);
        const SimdLevel level = ActiveSimdLevel();
        ParallelRows(bands, out.Stride() * kTurnBand, bandProgress, [&](int firstBand, int lastBand) {
            const int first = firstBand * kTurnBand, last = std::min(outH, lastBand * kTurnBand);
            switch (bpp) {
            case 1: TurnTiles<1>(src, out, mode == 1, first, last, level); break;
            case 2: TurnTiles<2>(src, out, mode == 1, first, last, level); break;
            case 3: TurnTiles<3>(src, out, mode == 1, first, last, level); break;
            default: TurnTiles<4>(src, out, mode == 1, first, last, level); break;
            }
        });
        return out;
    }
    ParallelRows(outH, out.Stride(), job, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            std::uint8_t* d = out.PictureRow(y);
            switch (mode) {
            case 0: WalkRow(src, {w - 1, h - 1 - y, -1, 0}, d, outW); break;
            case 1: WalkRow(src, {w - 1 - y, 0, 0, 1}, d, outW); break; // counter-clockwise
            case 2: WalkRow(src, {y, h - 1, 0, -1}, d, outW); break;    // clockwise
            case 3: std::memcpy(d, src.PictureRow(h - 1 - y), static_cast<std::size_t>(out.Stride())); break;
            default: WalkRow(src, {w - 1, y, -1, 0}, d, outW); break;
            }
        }
    });
    return out;
}

ImageBlock RectCut(ImageBlock& image, std::string_view caption, std::string_view text, int left, int top, int right,
                   int bottom)
{
    if (!kit::UsableBlock(image)) return std::move(image);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.Width() - 1);
    bottom = std::min(bottom, image.Height() - 1);
    if (left > right || top > bottom) {
        kit::SetError("the rectangle leaves nothing of the picture");
        return std::move(image);
    }
    const int outW = right - left + 1, outH = bottom - top + 1;
    ImageBlock out = LikeSource(image, outW, outH, false);
    if (!out) return std::move(image);

    kit::KitJob job(caption, text);
    job.Start(outH);
    const int bits = image.BitCount();
    const ImageBlock& src = image;
    ParallelRows(outH, out.Stride(), job, [&](int first, int last) {
        for (int y = first; y < last; ++y)
            CopyBits(src.PictureRow(top + y), std::int64_t{left} * bits, std::int64_t{outW} * bits, src.Stride(),
                     out.PictureRow(y));
    });
    return out;
}

ImageBlock ImageSize(ImageBlock& image, std::string_view caption, std::string_view text, int width, int height)
{
    if (!kit::UsableBlock(image)) return std::move(image);
    if (!DibSizeAllowed(width, height)) {
        kit::SetError("picture size " + std::to_string(width) + " x " + std::to_string(height) +
                      " is outside the limits");
        return std::move(image);
    }
    if (width == image.Width() && height == image.Height()) return std::move(image);
    ImageBlock out = LikeSource(image, width, height, false);
    if (!out) return std::move(image);

    kit::KitJob job(caption, text);
    job.Start(height);
    const bool average = image.BitCount() >= 16 && (width < image.Width() || height < image.Height());
    return average ? ScaleAverage(image, std::move(out), job) : ScaleNearest(image, std::move(out), job);
}

} // namespace

// Running out of memory (also on a worker thread) fails the call, which returns the picture it
// was given.

ImageBlock ImgKitRotation(ImageBlock image, std::string_view caption, std::string_view text, int mode)
{
    return kit::OrOutOfMemory([&] { return Rotation(image, caption, text, mode); }, [&] { return std::move(image); });
}

ImageBlock ImgKitRectCut(ImageBlock image, std::string_view caption, std::string_view text, int left, int top,
                         int right, int bottom)
{
    return kit::OrOutOfMemory([&] { return RectCut(image, caption, text, left, top, right, bottom); },
                              [&] { return std::move(image); });
}

ImageBlock ImgKitImageSize(ImageBlock image, std::string_view caption, std::string_view text, int width, int height)
{
    return kit::OrOutOfMemory([&] { return ImageSize(image, caption, text, width, height); },
                              [&] { return std::move(image); });
}
