/*
 * Lays one 24-bit picture over another by walking the rectangle they share and mixing each pair of
 * pixels in place. Combine and CombineKeyed both check the formats, then hand ForEachOverlap a
 * small function per pixel, which ends in CombinePixel or, for soft text edges, in a coverage mix
 * of its own. CombineCopy does the same on a fresh copy, so its base stays unchanged.
 */
#include "core/combine.h"

#include <algorithm>

#include "base/parallel.h"
#include "imagekit/imgkit.h"

namespace {

inline std::uint8_t Clamp255(int v)
{
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

bool Is24(const ImageBlock& image)
{
    // The walk steps three bytes per pixel, so other depths must be refused before it starts.
    return image && image.Header()->biSize == 40 && image.BitCount() == 24 && image.Width() > 0 && image.Height() > 0;
}

// The base rows and columns the pasted picture covers, and the walk over them.
template <typename Fn>
void ForEachOverlap(ImageBlock& base, const ImageBlock& pasted, int left, int top, Progress& progress, Fn fn)
{
    const int bw = base.Width(), bh = base.Height(), pw = pasted.Width(), ph = pasted.Height();
    // The overlap is worked out in 64 bits so that left plus the width cannot overflow. With left
    // = -2, a pasted width of 5 and a base width of 10, columns 0 to 2 are covered and reading
    // starts at pasted column 2.
    const std::int64_t x0 = std::max<std::int64_t>(0, left);
    const std::int64_t x1 = std::min<std::int64_t>(bw, std::int64_t{left} + pw);
    ParallelRows(bh, std::int64_t{bw} * 8, progress, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const std::int64_t py = std::int64_t{y} - top;
            // Uncovered rows are skipped inside the loop, so the row count given to ParallelRows
            // stays the full base height.
            if (py < 0 || py >= ph || x0 >= x1) continue;
            std::uint8_t* b = base.PictureRow(y) + x0 * 3;
            const std::uint8_t* p = pasted.PictureRow(static_cast<int>(py)) + (x0 - left) * 3;
            for (std::int64_t x = x0; x < x1; ++x, b += 3, p += 3) fn(b, p);
        }
    });
}

} // namespace

void CombinePixel(int method, int transparency, const std::uint8_t* base, const std::uint8_t* pasted, std::uint8_t* out)
{
    const int P = transparency, Q = 100 - transparency;
    const int baseSum = base[0] + base[1] + base[2], pastedSum = pasted[0] + pasted[1] + pasted[2];
    // Results are gathered here and written after the loop, because out may be the same memory as
    // base.
    int result[3];
    for (int c = 0; c < 3; ++c) {
        const int b = base[c], p = pasted[c];
        int v;
        switch (method) {
        // With P = 30, base 200 and pasted 100 this gives (6000 + 7000) / 100 = 130.
        case 0: v = (P * b + Q * p) / 100; break;
        case 1: v = p + P * b / 100; break;
        case 2: v = p - P * b / 100; break;
        case 3: v = P * b / 100 + (255 - p) * Q / 100; break;
        case 4: v = p * Q / 100 + P * (255 - b) / 100; break;
        // The sums choose one picture for the whole pixel, not channel by channel; a tie takes the
        // pasted one. With P = 50, b = 200, p = 100 and the base brighter, it gives 75 + 100 =
        // 175.
        case 5: v = P * (b + p) / 200 + (baseSum > pastedSum ? b : p) * Q / 100; break;
        case 6: v = P * (b + p) / 200 + (baseSum < pastedSum ? b : p) * Q / 100; break;
        case 7: v = p & (P * b / 100); break;
        case 8: v = p | (P * b / 100); break;
        case 9: v = p ^ (P * b / 100); break;
        default: v = b; break;
        }
        result[c] = v;
    }
    // Adding can pass 255 and subtracting can fall below 0, so values are limited here.
    for (int c = 0; c < 3; ++c) out[c] = Clamp255(result[c]);
}

bool Combine(ImageBlock& base, const ImageBlock& pasted, int left, int top, int method, int transparency,
             Progress& progress)
{
    if (!Is24(base) || !Is24(pasted)) return false;
    ForEachOverlap(base, pasted, left, top, progress,
                   [&](std::uint8_t* b, const std::uint8_t* p) { CombinePixel(method, transparency, b, p, b); });
    return true;
}

bool CombineKeyed(ImageBlock& base, const ImageBlock& pasted, int left, int top, int method, int transparency,
                  bool antiAliased, const TextColours& colours, Progress& progress)
{
    if (!Is24(base) || !Is24(pasted)) return false;
    const std::uint8_t* first = pasted.MemoryRow(0); // the bottom-left pixel
    const std::uint8_t key[3] = {first[0], first[1], first[2]};
    // Blue, green, red, as the pixels are stored.
    const int back[3] = {colours.backBlue, colours.backGreen, colours.backRed};
    const int text[3] = {colours.textBlue, colours.textGreen, colours.textRed};
    const bool blend = antiAliased && method == 0;
    const int P = transparency, Q = 100 - transparency;
    ForEachOverlap(base, pasted, left, top, progress, [&](std::uint8_t* b, const std::uint8_t* p) {
        if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2]) return;
        // A pixel of exactly the text colour is fully covered and needs no estimate.
        if (!blend || (p[0] == text[0] && p[1] == text[1] && p[2] == text[2])) {
            CombinePixel(method, transparency, b, p, b);
            return;
        }
        // Coverage in per cent, averaged over red, green and blue in that order.
        int sum = 0, channels = 0;
        for (int c = 2; c >= 0; --c) {
            if (p[c] == back[c] || text[c] == back[c]) continue;
            // The sum is cut to a whole number after each channel, so the loop order matters. For
            // a grey 64 between background 255 and text 0, each channel adds about 74.9; the sum
            // runs 74, 148, 222 and h becomes 74.
            sum = static_cast<int>(sum + static_cast<double>(p[c] - back[c]) / (text[c] - back[c]) * 100.0);
            ++channels;
        }
        if (channels == 0) return;
        const int h = sum / channels;
        for (int c = 0; c < 3; ++c) {
            const int m = (p[c] * h + (100 - h) * b[c]) / 100;
            // A pixel colour outside the span from background to text gives h below 0 or above
            // 100, so the mix can leave 0..255 and is clamped.
            b[c] = Clamp255((P * b[c] + Q * m) / 100);
        }
    });
    return true;
}

ImageBlock CombineCopy(const ImageBlock& base, const ImageBlock& pasted, int method, int transparency,
                       Progress& progress)
{
    if (!Is24(base) || !Is24(pasted)) return {};
    ImageBlock out = ImgKitCopy(base, "", "");
    // A failed copy skips the mixing and is returned empty.
    if (out) Combine(out, pasted, 0, 0, method, transparency, progress);
    return out;
}
