#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "core/TMDIB.h"
#include "core/parallel.h"
#include "imagekit/imgkit.h"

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

// The weight of a source pixel is column weight x row weight, so the sums are taken a source
// row at a time (columns first) and the rows added with their weights: the same integers as
// summing pixel by pixel.
void Resample(ImageBlock& destination, const ImageBlock& source, Progress& progress)
{
    const int dw = destination.Width(), dh = destination.Height();
    const int sw = source.Width(), sh = source.Height();

    const Taps columns = BuildTaps(dw, sw);
    const Taps rows = BuildTaps(dh, sh);
    const std::uint8_t* sourceBits = source.Bits();
    const std::ptrdiff_t sourceStride = source.Stride();
    std::uint8_t* destinationBits = destination.Bits();
    const std::ptrdiff_t destinationStride = destination.Stride();

    const std::int64_t tapsPerPixel =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(columns.index.size()) / dw) *
        std::max<std::int64_t>(1, static_cast<std::int64_t>(rows.index.size()) / dh);
    ParallelRows(dh, std::int64_t{dw} * 3 * tapsPerPixel, progress, [&](int firstRow, int lastRow) {
        std::vector<std::int64_t> sums(static_cast<std::size_t>(dw) * 3);
        for (int i = firstRow; i < lastRow; ++i) {
            std::fill(sums.begin(), sums.end(), 0);
            for (int rt = rows.start[static_cast<std::size_t>(i)]; rt < rows.start[static_cast<std::size_t>(i) + 1];
                 ++rt) {
                const int v = rows.index[static_cast<std::size_t>(rt)];
                const std::int64_t rowWeight = rows.weight[static_cast<std::size_t>(rt)];
                const std::uint8_t* line = sourceBits + (sh - v - 1) * sourceStride;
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
            std::uint8_t* out = destinationBits + (dh - i - 1) * destinationStride;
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

} // namespace

bool ResampleAreaAverage(ImageBlock& destination, const ImageBlock& source, Progress& progress)
{
    if (!destination || !source || destination.BitCount() != 24 || source.BitCount() != 24) return false;
    const int dw = destination.Width(), dh = destination.Height();
    const int sw = source.Width(), sh = source.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
    try {
        Resample(destination, source, progress);
    } catch (const std::bad_alloc&) { // also from a worker thread
        ImgKitSetOutOfMemory();
        return false;
    }
    return true;
}
