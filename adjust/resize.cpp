#include "adjust/resize.h"
#include "base/translate_noop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/TMDIB.h"
#include "base/parallel.h"
#include "base/simd.h"
#include "imagekit/imgkit.h"

// The vector interpolation, once for every target Highway compiles (this file is included again
// for each).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "adjust/resize.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace resize_rows::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The SSE2 form's 16-bit lanes (its comment says why they give the plain loop's bytes), a vector
// of bytes widened at a time; weights null for the one weight. Returns where the plain loop goes on.
template <bool PerElement>
int LerpLanes(const std::uint8_t* a, const std::uint8_t* b, const std::int16_t* weights, int weight, std::uint8_t* out,
              int n)
{
    const hn::ScalableTag<std::int16_t> d16;
    const hn::RebindToUnsigned<decltype(d16)> du16;
    const hn::Rebind<std::uint8_t, decltype(d16)> d8;
    const int lanes = static_cast<int>(hn::Lanes(d16));
    const auto uniform = hn::Set(du16, static_cast<std::uint16_t>(weight));
    const auto by125 = hn::Set(du16, std::uint16_t{33555});
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        const auto va = hn::PromoteTo(d16, hn::LoadU(d8, a + i));
        const auto d = hn::Sub(hn::PromoteTo(d16, hn::LoadU(d8, b + i)), va);
        auto w = uniform;
        if constexpr (PerElement) w = hn::BitCast(du16, hn::LoadU(d16, weights + i));
        const auto m = hn::BitCast(du16, hn::Abs(d));
        const auto t = hn::Or(hn::ShiftRight<3>(hn::Mul(w, m)), hn::ShiftLeft<13>(hn::MulHigh(w, m)));
        const auto q = hn::BitCast(d16, hn::ShiftRight<6>(hn::MulHigh(t, by125)));
        const auto sign = hn::ShiftRight<15>(d);
        hn::StoreU(hn::DemoteTo(d8, hn::Add(va, hn::Sub(hn::Xor(q, sign), sign))), d8, out + i);
    }
    return i;
}

int LerpEach(const std::uint8_t* a, const std::uint8_t* b, const std::int16_t* weights, std::uint8_t* out, int n)
{
    return LerpLanes<true>(a, b, weights, 0, out, n);
}

int LerpUniform(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* out, int n)
{
    return LerpLanes<false>(a, b, nullptr, weight, out, n);
}

} // namespace resize_rows::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace resize_rows {
HWY_EXPORT(LerpEach);
HWY_EXPORT(LerpUniform);
} // namespace resize_rows

namespace {

// out[i] = a[i] + weight[i] (b[i] - a[i]) / 1000, the division truncating, weights 0..999: one
// step of the interpolation. Every value stays within 0..255.
void LerpScalar(const std::uint8_t* a, const std::uint8_t* b, const std::int16_t* weight, std::uint8_t* out, int n)
{
    for (int i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(a[i] + weight[i] * (b[i] - a[i]) / 1000);
}

void LerpScalar(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* out, int n)
{
    for (int i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(a[i] + weight * (b[i] - a[i]) / 1000);
}

#if defined(__x86_64__)
// The vector forms in 16-bit lanes: with d = b - a and p = weight |d| < 999 x 255 < 2^18,
// p / 1000 = (p / 8) / 125 (both floors), and for t = p / 8 < 2^15, t / 125 = t x 33555 / 2^22
// (33555 x 125 = 2^22 + 71, so the error 71 t / 2^22 stays below 1 while t < 59074); the sign of d
// is put back afterwards, which is the truncating division.
inline __m128i LerpLanes(__m128i a, __m128i b, __m128i weight)
{
    const __m128i d = _mm_sub_epi16(b, a);
    const __m128i m = _mm_max_epi16(d, _mm_sub_epi16(_mm_setzero_si128(), d));
    const __m128i lo = _mm_mullo_epi16(weight, m), hi = _mm_mulhi_epu16(weight, m);
    const __m128i t = _mm_or_si128(_mm_srli_epi16(lo, 3), _mm_slli_epi16(hi, 13));
    const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(static_cast<short>(33555))), 6);
    const __m128i sign = _mm_srai_epi16(d, 15);
    return _mm_add_epi16(a, _mm_sub_epi16(_mm_xor_si128(q, sign), sign));
}

template <bool PerElement>
void LerpSse2(const std::uint8_t* a, const std::uint8_t* b, const std::int16_t* weights, int weight, std::uint8_t* out,
              int n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i uniform = _mm_set1_epi16(static_cast<short>(weight));
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i w0 = uniform, w1 = uniform;
        if constexpr (PerElement) {
            w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i));
            w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i + 8));
        }
        const __m128i r0 = LerpLanes(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero), w0);
        const __m128i r1 = LerpLanes(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero), w1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(r0, r1));
    }
    if constexpr (PerElement) LerpScalar(a + i, b + i, weights + i, out + i, n - i);
    else LerpScalar(a + i, b + i, weight, out + i, n - i);
}

#endif

void Lerp(KernelPath path, const std::uint8_t* a, const std::uint8_t* b, const std::int16_t* weights, std::uint8_t* out,
          int n)
{
    int i = 0;
    if (path == KernelPath::Highway) i = HWY_DYNAMIC_DISPATCH(resize_rows::LerpEach)(a, b, weights, out, n);
#if defined(__x86_64__)
    else if (path == KernelPath::Sse2) return LerpSse2<true>(a, b, weights, 0, out, n);
#endif
    LerpScalar(a + i, b + i, weights + i, out + i, n - i);
}

void Lerp(KernelPath path, const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* out, int n)
{
    int i = 0;
    if (path == KernelPath::Highway) i = HWY_DYNAMIC_DISPATCH(resize_rows::LerpUniform)(a, b, weight, out, n);
#if defined(__x86_64__)
    else if (path == KernelPath::Sse2) return LerpSse2<false>(a, b, nullptr, weight, out, n);
#endif
    LerpScalar(a + i, b + i, weight, out + i, n - i);
}

// Where each destination column (or row) falls on the source: position i x step in thousandths,
// the pixel at or left of it and the one after it (the same pixel at the far edge), and the
// fraction, 0 at the far edge, where the interpolation keeps the pixel itself.
struct Axis {
    std::vector<int> index, next;
    std::vector<std::int16_t> fraction;
};

Axis BuildAxis(int destinationSize, int sourceSize)
{
    Axis axis;
    const int step = static_cast<int>(std::int64_t{sourceSize} * 1000 / destinationSize);
    axis.index.resize(static_cast<std::size_t>(destinationSize));
    axis.next.resize(static_cast<std::size_t>(destinationSize));
    axis.fraction.resize(static_cast<std::size_t>(destinationSize));
    for (int i = 0; i < destinationSize; ++i) {
        const std::int64_t position = std::int64_t{i} * step;
        const int u = static_cast<int>(position / 1000), f = static_cast<int>(position % 1000);
        const bool inside = u + 1 < sourceSize;
        axis.index[static_cast<std::size_t>(i)] = u;
        axis.next[static_cast<std::size_t>(i)] = inside ? u + 1 : u;
        axis.fraction[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(inside ? f : 0);
    }
    return axis;
}

// Destination rows first .. first + rows - 1 (row i in destination row i - first) of a w x h source
// made dw x dh, source row v lying in row v - sourceFirst of source.
struct BilinearFrame {
    int w, h, dw, dh;
    int first, rows, sourceFirst;
};

void Bilinear(ImageBlock& destination, const ImageBlock& source, const BilinearFrame& f, Progress& progress);

} // namespace

bool ResampleBilinear(ImageBlock& destination, const ImageBlock& source, Progress& progress)
{
    if (!destination || !source || destination.BitCount() != 24 || source.BitCount() != 24) return false;
    try {
        Bilinear(
            destination, source,
            {source.Width(), source.Height(), destination.Width(), destination.Height(), 0, destination.Height(), 0},
            progress);
    } catch (const std::bad_alloc&) { // also from a worker thread
        ImgKitSetOutOfMemory();
        return false;
    }
    return true;
}

namespace {

// Each destination byte is top + fy (bottom - top) / 1000 with top and bottom the two source rows
// interpolated across, c + fx (c' - c) / 1000; a fraction of 0 (or the far edge) leaves the value
// as it is, so one formula serves every case. The rows interpolated across depend on the source
// row only: each thread keeps the last two and reuses them for the destination rows they serve.
void Bilinear(ImageBlock& destination, const ImageBlock& source, const BilinearFrame& f, Progress& progress)
{
    const int w = f.w, h = f.h;
    const int dw = f.dw, dh = f.dh;
    const Axis columns = BuildAxis(dw, w), rows = BuildAxis(dh, h);
    const int lineBytes = dw * 3;
    // The source offsets of both neighbours of each destination pixel, and the weight byte by byte.
    std::vector<int> near(static_cast<std::size_t>(dw)), far(static_cast<std::size_t>(dw));
    std::vector<std::int16_t> weights(static_cast<std::size_t>(lineBytes));
    for (int j = 0; j < dw; ++j) {
        near[static_cast<std::size_t>(j)] = columns.index[static_cast<std::size_t>(j)] * 3;
        far[static_cast<std::size_t>(j)] = columns.next[static_cast<std::size_t>(j)] * 3;
        for (int k = 0; k < 3; ++k)
            weights[static_cast<std::size_t>(j) * 3 + static_cast<std::size_t>(k)] =
                columns.fraction[static_cast<std::size_t>(j)];
    }
    // Pixels before this one may be fetched four bytes at a time: both neighbours have a pixel
    // after them in their source line (the offsets only grow along the line).
    const int wide = static_cast<int>(std::lower_bound(far.begin(), far.end(), (w - 1) * 3) - far.begin());
    const KernelPath path = HighwayKernelPath();
    // Each thread's two lines live through the whole call: on one thread the rows come one at a
    // time, and a destination row reuses the lines of the one before.
    struct Line {
        int row = -1;
        std::vector<std::uint8_t> bytes;
    };
    std::mutex linesMutex;
    std::map<std::thread::id, std::array<Line, 2>> threadLines;
    ParallelRows(f.rows, std::int64_t{dw} * 12, progress, [&](int first, int last) {
        std::array<Line, 2>* mine = nullptr;
        {
            const std::lock_guard lock(linesMutex);
            mine = &threadLines[std::this_thread::get_id()];
        }
        std::array<Line, 2>& lines = *mine;
        for (Line& l : lines)
            if (l.bytes.empty()) l.bytes.resize(static_cast<std::size_t>(lineBytes));
        constexpr int kChunk = 256; // pixels
        std::uint8_t left[kChunk * 3 + 1], right[kChunk * 3 + 1];
        // Source row v interpolated across, computed into the line not holding `keep`.
        const auto across = [&](int v, int keep) -> const std::uint8_t* {
            for (Line& l : lines)
                if (l.row == v) return l.bytes.data();
            Line& l = lines[0].row == keep ? lines[1] : lines[0];
            const std::uint8_t* row = source.PictureRow(v - f.sourceFirst);
            std::uint8_t* out = l.bytes.data();
            if (path == KernelPath::Plain) {
                for (int j = 0; j < dw; ++j)
                    for (int k = 0; k < 3; ++k) {
                        const int c = row[near[static_cast<std::size_t>(j)] + k];
                        const int b = j * 3 + k;
                        const int d = row[far[static_cast<std::size_t>(j)] + k];
                        out[b] = static_cast<std::uint8_t>(c + weights[static_cast<std::size_t>(b)] * (d - c) / 1000);
                    }
            } else {
                for (int j0 = 0; j0 < dw; j0 += kChunk) {
                    const int n = std::min(kChunk, dw - j0);
                    const int* nj = near.data() + j0;
                    const int* fj = far.data() + j0;
                    // The fourth byte of each fetch lands on the next pixel, fetched after it.
                    const int fast = std::clamp(wide - j0, 0, n);
                    int j = 0;
                    for (; j < fast; ++j) {
                        std::memcpy(left + j * 3, row + nj[j], 4);
                        std::memcpy(right + j * 3, row + fj[j], 4);
                    }
                    for (; j < n; ++j) {
                        std::memcpy(left + j * 3, row + nj[j], 3);
                        std::memcpy(right + j * 3, row + fj[j], 3);
                    }
                    Lerp(path, left, right, weights.data() + std::ptrdiff_t{j0} * 3, out + std::ptrdiff_t{j0} * 3,
                         n * 3);
                }
            }
            l.row = v;
            return l.bytes.data();
        };
        for (int i = f.first + first; i < f.first + last; ++i) {
            const int v = rows.index[static_cast<std::size_t>(i)], v1 = rows.next[static_cast<std::size_t>(i)];
            const int fy = rows.fraction[static_cast<std::size_t>(i)];
            const std::uint8_t* top = across(v, v1);
            std::uint8_t* out = destination.PictureRow(i - f.first);
            if (fy == 0) {
                std::memcpy(out, top, static_cast<std::size_t>(lineBytes));
                continue;
            }
            const std::uint8_t* bottom = across(v1, v);
            Lerp(path, top, bottom, fy, out, lineBytes);
        }
    });
}

} // namespace

BilinearRows::BilinearRows(int sourceWidth, int sourceHeight, int width, int height)
    : sw_(sourceWidth), sh_(sourceHeight), dw_(width), dh_(height)
{
    if (sw_ <= 0 || sh_ <= 0 || dw_ <= 0 || dh_ <= 0) return;
    const Axis rows = BuildAxis(dh_, sh_);
    first_ = rows.index;
    last_ = rows.next;
}

std::pair<int, int> BilinearRows::Needs(int first, int last) const
{
    if (first >= last) return {0, 0};
    // Both neighbours only grow down the picture.
    return {first_[static_cast<std::size_t>(first)], last_[static_cast<std::size_t>(last) - 1] + 1};
}

bool BilinearRows::Make(ImageBlock& destination, int first, const ImageBlock& source, int sourceFirst,
                        Progress& progress) const
{
    if (first_.empty() || !destination || !source || destination.BitCount() != 24 || source.BitCount() != 24 ||
        destination.Width() != dw_ || source.Width() != sw_ || first < 0 || first + destination.Height() > dh_)
        return false;
    const auto [low, high] = Needs(first, first + destination.Height());
    if (low < sourceFirst || high > sourceFirst + source.Height()) return false;
    try {
        Bilinear(destination, source, {sw_, sh_, dw_, dh_, first, destination.Height(), sourceFirst}, progress);
    } catch (const std::bad_alloc&) {
        ImgKitSetOutOfMemory();
        return false;
    }
    return true;
}

int HeightForWidth(int width, int w0, int h0)
{
    return static_cast<int>(std::trunc(width * (static_cast<double>(h0) / w0) + 0.5));
}

int WidthForHeight(int height, int w0, int h0)
{
    return static_cast<int>(std::trunc(height * (static_cast<double>(w0) / h0) + 0.5));
}

std::string PercentText(int width, int w0)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", width * 100.0 / w0);
    return text;
}

int SideForPercent(double percent, int side0)
{
    return static_cast<int>(std::trunc(percent * side0 * 0.01 + 0.5));
}

CropRect AnchorCrop(int pictureWidth, int pictureHeight, int w, int h, int anchor)
{
    const int column = (anchor - 1) % 3, row = (anchor - 1) / 3;
    CropRect r{0, 0, w, h};
    r.x = column == 0 ? 0 : column == 1 ? (pictureWidth - w) / 2 : pictureWidth - w;
    r.y = row == 0 ? 0 : row == 1 ? (pictureHeight - h) / 2 : pictureHeight - h;
    return r;
}

CropRect SnapCropCorner(const CropRect& r, int pictureWidth, int pictureHeight, int originX, int originY, int stepX,
                        int stepY)
{
    const auto snap = [](int at, int origin, int step) {
        if (step <= 1) return at;
        return at <= origin ? origin : origin + (at - origin) / step * step;
    };
    CropRect out = r;
    out.x = snap(r.x, originX, stepX);
    out.y = snap(r.y, originY, stepY);
    out.w = std::min(r.w, pictureWidth - out.x);
    out.h = std::min(r.h, pictureHeight - out.y);
    return out;
}

ImageBlock ResizePicture(ImageBlock picture, int method, int width, int height, Progress& progress)
{
    if (!picture || width <= 0 || height <= 0 || !ResizeAllowed(width, height)) return picture;
    if (method == 0)
        return ImgKitImageSize(std::move(picture), "Kumirona", QT_TRANSLATE_NOOP("Kit", "拡大縮小処理中"), width,
                               height);
    if (picture.BitCount() != 24) return picture;
    ImageBlock destination;
    if (method != 2 || (width == picture.Width() && height == picture.Height())) {
        ImageBlock copy = ImgKitCopy(picture, "", "");
        if (!copy) return picture;
        progress.Step(10);
        // The scaled copy provides a destination of the right size and kind; area averaging keeps
        // some of its pixels (the last ones of an enlargement).
        destination = ImgKitImageSize(std::move(copy), "", "", width, height);
        if (!destination || destination.Width() != width || destination.Height() != height) return picture;
    } else {
        // A blank picture like the kit's scaled ones (the source's colour table, resolution and
        // important colours): the interpolation writes every pixel.
        destination = NewDib(width, height, 24, picture.ColorCount());
        if (!destination) return picture;
        std::memcpy(destination.ColorTable(), picture.ColorTable(), static_cast<std::size_t>(picture.ColorCount()) * 4);
        destination.Header()->biXPelsPerMeter = picture.Header()->biXPelsPerMeter;
        destination.Header()->biYPelsPerMeter = picture.Header()->biYPelsPerMeter;
        destination.Header()->biClrImportant = picture.Header()->biClrImportant;
        progress.Step(10);
    }
    progress.Step(10);
    if (method == 2) ResampleBilinear(destination, picture, progress);
    else ResampleAreaAverage(destination, picture, progress);
    return destination;
}

AspectTarget AspectCorrection(int width, int height, int bitDepth, bool to54)
{
    return {width, to54 ? AspectHeight54(height) : AspectHeight43(height), bitDepth > 8};
}

ImageBlock AspectScalePlain(ImageBlock picture, int width, int height)
{
    return ImgKitImageSize(std::move(picture), "Kumirona", QT_TRANSLATE_NOOP("Kit", "解像度補正処理中"), width, height);
}

ImageBlock CutCropRect(ImageBlock picture, const CropRect& r)
{
    return ImgKitRectCut(std::move(picture), "Kumirona", QT_TRANSLATE_NOOP("Kit", "切取処理中"), r.x, r.y,
                         r.x + r.w - 1, r.y + r.h - 1);
}

#endif // HWY_ONCE
