#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "core/TMDIB.h"
#include "base/parallel.h"
#include "base/simd.h"
#include "imagekit/imgkit.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The source columns (or rows) under each destination column (or row), with their weights in
// percent. Covered positions outside the source and positions of weight 0 add nothing and are
// left out; total is the sum of the weights kept.
struct Taps {
    std::vector<int> start; // taps of destination j: [start[j], start[j + 1])
    std::vector<int> index;
    std::vector<int> weight;
    std::vector<std::int64_t> total;
};

Taps BuildTaps(int destinationSize, int sourceSize)
{
    Taps taps;
    taps.start.reserve(static_cast<std::size_t>(destinationSize) + 1);
    taps.total.reserve(static_cast<std::size_t>(destinationSize));
    const int step = static_cast<int>(std::int64_t{sourceSize} * 1000 / destinationSize);
    const int half = step / 2;
    for (int j = 0; j < destinationSize; ++j) {
        taps.start.push_back(static_cast<int>(taps.index.size()));
        const int centre = j * step;
        const int lowEdge = centre - half + 500;  // truncating division and a remainder with the
        const int highEdge = centre + half - 500; // dividend's sign, as the weights need
        const int first = lowEdge / 1000;
        const int last = highEdge / 1000 + (highEdge % 1000 != 0 ? 1 : 0);
        std::int64_t total = 0;
        for (int u = first; u <= last; ++u) {
            const int w = u == first ? 100 - (lowEdge % 1000) / 10 : u == last ? (highEdge % 1000) / 10 : 100;
            if (u < 0 || u >= sourceSize || w == 0) continue;
            taps.index.push_back(u);
            taps.weight.push_back(w);
            total += w;
        }
        taps.total.push_back(total);
    }
    taps.start.push_back(static_cast<int>(taps.index.size()));
    return taps;
}

std::uint8_t ClampQuotient(std::int64_t sum, std::int64_t total)
{
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(sum / total, 0, 255));
}

// Which destination rows a call makes and where its pictures' rows lie: destination row i is row
// i - destinationFirst of the destination block, source row v row v - sourceFirst of the source
// block; the taps are those of the whole pictures' sizes.
struct Frame {
    int dw, dh, sw, sh;
    int destinationFirst, rows, sourceFirst;
};

// The weight of a source pixel is column weight x row weight, so the sums are taken a source
// row at a time (columns first) and the rows added with their weights: the same integers as
// summing pixel by pixel.
void Resample(ImageBlock& destination, const ImageBlock& source, const Taps& columns, const Taps& rows, const Frame& f,
              Progress& progress)
{
    const int dw = f.dw, dh = f.dh;

    const std::int64_t tapsPerPixel = std::max<std::int64_t>(1, static_cast<std::int64_t>(columns.index.size()) / dw) *
                                      std::max<std::int64_t>(1, static_cast<std::int64_t>(rows.index.size()) / dh);
    ParallelRows(f.rows, std::int64_t{dw} * 3 * tapsPerPixel, progress, [&](int firstRow, int lastRow) {
        std::vector<std::int64_t> sums(static_cast<std::size_t>(dw) * 3);
        for (int i = f.destinationFirst + firstRow; i < f.destinationFirst + lastRow; ++i) {
            std::fill(sums.begin(), sums.end(), 0);
            for (int rt = rows.start[static_cast<std::size_t>(i)]; rt < rows.start[static_cast<std::size_t>(i) + 1];
                 ++rt) {
                const int v = rows.index[static_cast<std::size_t>(rt)];
                const std::int64_t rowWeight = rows.weight[static_cast<std::size_t>(rt)];
                const std::uint8_t* line = source.PictureRow(v - f.sourceFirst);
                std::int64_t* s = sums.data();
                for (int j = 0; j < dw; ++j, s += 3) {
                    std::int64_t b = 0, g = 0, r = 0;
                    for (int ct = columns.start[static_cast<std::size_t>(j)];
                         ct < columns.start[static_cast<std::size_t>(j) + 1]; ++ct) {
                        const std::uint8_t* p = line + 3 * columns.index[static_cast<std::size_t>(ct)];
                        const int w = columns.weight[static_cast<std::size_t>(ct)];
                        b += w * p[0];
                        g += w * p[1];
                        r += w * p[2];
                    }
                    s[0] += rowWeight * b;
                    s[1] += rowWeight * g;
                    s[2] += rowWeight * r;
                }
            }
            const std::int64_t rowTotal = rows.total[static_cast<std::size_t>(i)];
            std::uint8_t* out = destination.PictureRow(i - f.destinationFirst);
            const std::int64_t* s = sums.data();
            for (int j = 0; j < dw; ++j, s += 3, out += 3) {
                const std::int64_t total = columns.total[static_cast<std::size_t>(j)] * rowTotal;
                if (total == 0) continue; // nothing covered: the pixel keeps what it had
                out[0] = ClampQuotient(s[0], total);
                out[1] = ClampQuotient(s[1], total);
                out[2] = ClampQuotient(s[2], total);
            }
        }
    });
}

// The sums of one destination row by source column: sums[b] (+)= weight x line[b].
void AccumulateLinePlain(const std::uint8_t* line, std::uint32_t weight, std::uint32_t* sums, int n, bool first)
{
    if (first)
        for (int b = 0; b < n; ++b) sums[b] = weight * line[b];
    else
        for (int b = 0; b < n; ++b) sums[b] += weight * line[b];
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void AccumulateLineAvx2(const std::uint8_t* line, std::uint32_t weight,
                                                        std::uint32_t* sums, int n, bool first)
{
    if (first)
        for (int b = 0; b < n; ++b) sums[b] = weight * line[b];
    else
        for (int b = 0; b < n; ++b) sums[b] += weight * line[b];
}
#endif

// out[b] = sums[b] / (columnTotals[b] x rowTotal), every total above 0; see ResampleNarrow for why
// the quotient in double is the integer one. Sums below 2^31, totals below 2^32.
void DivideLinePlain(const std::uint32_t* sums, const double* columnTotals, double rowTotal, std::uint8_t* out, int n)
{
    for (int b = 0; b < n; ++b)
        out[b] =
            static_cast<std::uint8_t>(std::min(255.0, static_cast<double>(sums[b]) / (columnTotals[b] * rowTotal)));
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) inline __m128i DivideQuarter(const std::uint32_t* sums, const double* columnTotals,
                                                             __m256d rowTotal)
{
    const __m256d sum = _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums)));
    const __m256d total = _mm256_mul_pd(_mm256_loadu_pd(columnTotals), rowTotal);
    return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_div_pd(sum, total), _mm256_set1_pd(255.0)));
}

__attribute__((target("avx2"))) void DivideLineAvx2(const std::uint32_t* sums, const double* columnTotals,
                                                    double rowTotal, std::uint8_t* out, int n)
{
    const __m256d row = _mm256_set1_pd(rowTotal);
    int b = 0;
    for (; b + 16 <= n; b += 16) {
        const __m128i low = _mm_packs_epi32(DivideQuarter(sums + b, columnTotals + b, row),
                                            DivideQuarter(sums + b + 4, columnTotals + b + 4, row));
        const __m128i high = _mm_packs_epi32(DivideQuarter(sums + b + 8, columnTotals + b + 8, row),
                                             DivideQuarter(sums + b + 12, columnTotals + b + 12, row));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b), _mm_packus_epi16(low, high));
    }
    DivideLinePlain(sums + b, columnTotals + b, rowTotal, out + b, n - b);
}
#endif

// out[j] = the column taps of destination column j over the row sums, each channel.
template <int Taps>
void AcrossColumns(const std::uint32_t* sums, const int* index, const std::uint32_t* weight, std::uint32_t* out, int dw)
{
    for (int j = 0; j < dw; ++j, index += Taps, weight += Taps, out += 3) {
        std::uint32_t b = 0, g = 0, r = 0;
        for (int t = 0; t < Taps; ++t) {
            const std::uint32_t* p = sums + index[t];
            b += weight[t] * p[0];
            g += weight[t] * p[1];
            r += weight[t] * p[2];
        }
        out[0] = b;
        out[1] = g;
        out[2] = r;
    }
}

void AcrossColumns(const std::uint32_t* sums, const Taps& columns, std::uint32_t* out, int dw)
{
    for (std::size_t j = 0; j < static_cast<std::size_t>(dw); ++j, out += 3) {
        std::uint32_t b = 0, g = 0, r = 0;
        for (int ct = columns.start[j]; ct < columns.start[j + 1]; ++ct) {
            const std::uint32_t* p = sums + std::ptrdiff_t{columns.index[static_cast<std::size_t>(ct)]} * 3;
            const auto w = static_cast<std::uint32_t>(columns.weight[static_cast<std::size_t>(ct)]);
            b += w * p[0];
            g += w * p[1];
            r += w * p[2];
        }
        out[0] = b;
        out[1] = g;
        out[2] = r;
    }
}

// Whether ResampleNarrow may take the picture: no weight below 0 (an enlargement's edge taps can
// be), so every sum lies between 0 and 255 x its total, and the largest total fits 31 bits.
bool NarrowSumsFit(const Taps& columns, const Taps& rows)
{
    const auto noneBelowZero = [](const Taps& taps) {
        return std::all_of(taps.weight.begin(), taps.weight.end(), [](int w) { return w >= 0; });
    };
    if (!noneBelowZero(columns) || !noneBelowZero(rows)) return false;
    const std::int64_t mostColumns = *std::max_element(columns.total.begin(), columns.total.end());
    const std::int64_t mostRows = *std::max_element(rows.total.begin(), rows.total.end());
    return mostColumns <= INT32_MAX / 255 && mostRows <= INT32_MAX / 255 &&
           mostColumns * mostRows * 255 <= std::int64_t{INT32_MAX};
}

// The same integers as Resample, summed down the source rows first (into one 32-bit sum per source
// byte), then across the column taps; the order of the additions does not change an exact sum.
// The quotient is taken in double: for 0 <= sum, total < 2^53 with sum + total < 2^53 the rounded
// quotient never reaches the next integer (its error is below (q + 1) / 2^53 <= 1 / total, the
// least distance from a fraction sum / total to an integer), so truncating it gives sum / total.
void ResampleNarrow(ImageBlock& destination, const ImageBlock& source, const Taps& columns, const Taps& rows,
                    const Frame& f, SimdLevel level, Progress& progress)
{
    const int dw = f.dw, dh = f.dh;
    const int sw = f.sw;
    const std::ptrdiff_t lineBytes = std::ptrdiff_t{sw} * 3;
    const std::int64_t tapsPerPixel =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(rows.index.size()) / dh) * 3 +
        std::max<std::int64_t>(1, static_cast<std::int64_t>(columns.index.size()) / dw) * 3;
    // The column totals byte by byte, for the division.
    std::vector<double> columnTotals(static_cast<std::size_t>(dw) * 3);
    bool everyColumnCovered = true;
    for (int j = 0; j < dw; ++j) {
        const std::int64_t total = columns.total[static_cast<std::size_t>(j)];
        everyColumnCovered = everyColumnCovered && total != 0;
        for (int k = 0; k < 3; ++k)
            columnTotals[static_cast<std::size_t>(j) * 3 + static_cast<std::size_t>(k)] = static_cast<double>(total);
    }
    // With up to four taps a column, every column gets as many as the most (of weight 0 past its
    // own), so the loop over them has a fixed length; the indexes are source byte offsets.
    int padded = 0;
    for (std::size_t j = 0; j < static_cast<std::size_t>(dw); ++j)
        padded = std::max(padded, columns.start[j + 1] - columns.start[j]);
    padded = padded <= 4 ? std::max(padded, 2) : 0;
    std::vector<int> paddedIndex(static_cast<std::size_t>(dw) * static_cast<std::size_t>(padded), 0);
    std::vector<std::uint32_t> paddedWeight(paddedIndex.size(), 0);
    for (std::size_t j = 0; j < static_cast<std::size_t>(dw) && padded != 0; ++j)
        for (int ct = columns.start[j]; ct < columns.start[j + 1]; ++ct) {
            const std::size_t at =
                j * static_cast<std::size_t>(padded) + static_cast<std::size_t>(ct - columns.start[j]);
            paddedIndex[at] = columns.index[static_cast<std::size_t>(ct)] * 3;
            paddedWeight[at] = static_cast<std::uint32_t>(columns.weight[static_cast<std::size_t>(ct)]);
        }
    ParallelRows(f.rows, std::int64_t{dw} * 3 * tapsPerPixel, progress, [&](int firstRow, int lastRow) {
        std::vector<std::uint32_t> sums(static_cast<std::size_t>(lineBytes));
        std::vector<std::uint32_t> columnSums(static_cast<std::size_t>(dw) * 3);
        for (int i = f.destinationFirst + firstRow; i < f.destinationFirst + lastRow; ++i) {
            const int rt0 = rows.start[static_cast<std::size_t>(i)];
            const int rt1 = rows.start[static_cast<std::size_t>(i) + 1];
            if (rt0 == rt1) continue; // nothing covered: the row keeps what it had
            for (int rt = rt0; rt < rt1; ++rt) {
                const std::uint8_t* line = source.PictureRow(rows.index[static_cast<std::size_t>(rt)] - f.sourceFirst);
                const auto weight = static_cast<std::uint32_t>(rows.weight[static_cast<std::size_t>(rt)]);
#if defined(__x86_64__)
                if (level == SimdLevel::Avx2) {
                    AccumulateLineAvx2(line, weight, sums.data(), static_cast<int>(lineBytes), rt == rt0);
                    continue;
                }
#endif
                AccumulateLinePlain(line, weight, sums.data(), static_cast<int>(lineBytes), rt == rt0);
            }
            const std::int64_t rowTotal = rows.total[static_cast<std::size_t>(i)];
            const int* tapIndex = paddedIndex.data();
            const std::uint32_t* tapWeight = paddedWeight.data();
            switch (padded) {
            case 2: AcrossColumns<2>(sums.data(), tapIndex, tapWeight, columnSums.data(), dw); break;
            case 3: AcrossColumns<3>(sums.data(), tapIndex, tapWeight, columnSums.data(), dw); break;
            case 4: AcrossColumns<4>(sums.data(), tapIndex, tapWeight, columnSums.data(), dw); break;
            default: AcrossColumns(sums.data(), columns, columnSums.data(), dw); break;
            }
            std::uint8_t* out = destination.PictureRow(i - f.destinationFirst);
            if (!everyColumnCovered) {
                // A column with nothing under it keeps what it had.
                for (int j = 0; j < dw; ++j)
                    if (columns.total[static_cast<std::size_t>(j)] != 0)
                        DivideLinePlain(columnSums.data() + std::ptrdiff_t{j} * 3,
                                        columnTotals.data() + std::ptrdiff_t{j} * 3, static_cast<double>(rowTotal),
                                        out + std::ptrdiff_t{j} * 3, 3);
                continue;
            }
#if defined(__x86_64__)
            if (level == SimdLevel::Avx2) {
                DivideLineAvx2(columnSums.data(), columnTotals.data(), static_cast<double>(rowTotal), out, dw * 3);
                continue;
            }
#endif
            DivideLinePlain(columnSums.data(), columnTotals.data(), static_cast<double>(rowTotal), out, dw * 3);
        }
    });
}

} // namespace

namespace {

void ResampleFrame(ImageBlock& destination, const ImageBlock& source, const Frame& f, Progress& progress)
{
    const Taps columns = BuildTaps(f.dw, f.sw), rows = BuildTaps(f.dh, f.sh);
    const SimdLevel level = ActiveSimdLevel();
    if (level != SimdLevel::Scalar && NarrowSumsFit(columns, rows))
        ResampleNarrow(destination, source, columns, rows, f, level, progress);
    else Resample(destination, source, columns, rows, f, progress);
}

} // namespace

bool ResampleAreaAverage(ImageBlock& destination, const ImageBlock& source, Progress& progress)
{
    if (!destination || !source || destination.BitCount() != 24 || source.BitCount() != 24) return false;
    const int dw = destination.Width(), dh = destination.Height();
    const int sw = source.Width(), sh = source.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
    try {
        ResampleFrame(destination, source, {dw, dh, sw, sh, 0, dh, 0}, progress);
    } catch (const std::bad_alloc&) { // also from a worker thread
        ImgKitSetOutOfMemory();
        return false;
    }
    return true;
}

AreaAverageRows::AreaAverageRows(int sourceWidth, int sourceHeight, int width, int height)
    : sw_(sourceWidth), sh_(sourceHeight), dw_(width), dh_(height)
{
    if (sw_ <= 0 || sh_ <= 0 || dw_ <= 0 || dh_ <= 0) return;
    const Taps rows = BuildTaps(dh_, sh_);
    first_.resize(static_cast<std::size_t>(dh_));
    last_.resize(static_cast<std::size_t>(dh_));
    coversEveryRow_ = true;
    for (std::size_t i = 0; i < static_cast<std::size_t>(dh_); ++i) {
        const int t0 = rows.start[i], t1 = rows.start[i + 1];
        coversEveryRow_ = coversEveryRow_ && t0 < t1 && rows.total[i] != 0;
        first_[i] = t0 < t1 ? *std::min_element(rows.index.begin() + t0, rows.index.begin() + t1) : 0;
        last_[i] = t0 < t1 ? *std::max_element(rows.index.begin() + t0, rows.index.begin() + t1) + 1 : 0;
    }
}

std::pair<int, int> AreaAverageRows::Needs(int first, int last) const
{
    int low = sh_, high = 0;
    for (int i = first; i < last; ++i) {
        low = std::min(low, first_[static_cast<std::size_t>(i)]);
        high = std::max(high, last_[static_cast<std::size_t>(i)]);
    }
    return {std::min(low, high), high};
}

bool AreaAverageRows::Make(ImageBlock& destination, int first, const ImageBlock& source, int sourceFirst,
                           Progress& progress) const
{
    if (!coversEveryRow_ || !destination || !source || destination.BitCount() != 24 || source.BitCount() != 24 ||
        destination.Width() != dw_ || source.Width() != sw_ || first < 0 || first + destination.Height() > dh_)
        return false;
    const auto [low, high] = Needs(first, first + destination.Height());
    if (low < sourceFirst || high > sourceFirst + source.Height()) return false;
    try {
        ResampleFrame(destination, source, {dw_, dh_, sw_, sh_, first, destination.Height(), sourceFirst}, progress);
    } catch (const std::bad_alloc&) {
        ImgKitSetOutOfMemory();
        return false;
    }
    return true;
}
