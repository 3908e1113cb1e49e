// Colour-depth conversions (ImgKitConvertColor) and the grey scale (ImgKitSetGray).
//
// Reduction builds a palette (the fixed Windows colours, or median cut over a 5-bit-per-channel
// histogram), then maps every pixel to its nearest palette entry, directly or with Floyd-Steinberg
// error diffusion. Everything is integer arithmetic, so a picture converts the same on every machine
// and with any number of threads.
//
// Nearest colour is exact (smallest squared RGB distance, the lowest index on a tie). For large
// pictures it goes through a 32 x 32 x 32 grid of cells: each cell keeps the few entries that can be
// nearest to some colour inside it (those within the distance of the entry nearest to the cell's
// centre plus the cell's diagonal), so a pixel compares against one to a handful of entries instead
// of the whole palette, and the answer is still the one a full search gives.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/parallel.h"
#include "base/simd.h"
#include "base/wavefront.h"
#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

struct Colour {
    int r = 0, g = 0, b = 0;
};

constexpr int Clamp255(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

constexpr int Luminance(int r, int g, int b)
{
    return (299 * r + 587 * g + 114 * b + 500) / 1000;
}

// Pixels decoded at a time into a stack buffer; a multiple of 8 so 1-bit output stays byte-aligned.
constexpr int kChunk = 1024;

bool IsPaletteDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8;
}

// Reads picture rows of any depth as blue, green, red bytes.
class SourceRows {
public:
    explicit SourceRows(const ImageBlock& image) : image_(image), bits_(image.BitCount())
    {
        // Indices beyond a short table read as black rather than past the table.
        lut_.fill(RgbQuad{0, 0, 0, 0});
        if (IsPaletteDepth(bits_)) {
            const int n = std::min(image.ColorCount(), 256);
            std::copy(image.ColorTable(), image.ColorTable() + n, lut_.begin());
        }
    }

    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }

    // n pixels from column x0 of picture row y (y from the top).
    void Read(int y, int x0, int n, std::uint8_t* bgr) const
    {
        const std::uint8_t* row = image_.PictureRow(y);
        switch (bits_) {
        case 24: std::memcpy(bgr, row + 3 * x0, static_cast<std::size_t>(3 * n)); return;
        case 32:
            for (int i = 0; i < n; ++i) {
                const std::uint8_t* p = row + 4 * (x0 + i);
                bgr[3 * i] = p[0];
                bgr[3 * i + 1] = p[1];
                bgr[3 * i + 2] = p[2];
            }
            return;
        case 16:
            for (int i = 0; i < n; ++i) {
                const std::uint8_t* p = row + 2 * (x0 + i);
                const int v = p[0] | (p[1] << 8);
                bgr[3 * i] = Expand5(v & 31);
                bgr[3 * i + 1] = Expand5((v >> 5) & 31);
                bgr[3 * i + 2] = Expand5((v >> 10) & 31);
            }
            return;
        default:
            for (int i = 0; i < n; ++i) {
                const RgbQuad& q = lut_[static_cast<std::size_t>(Index(row, x0 + i))];
                bgr[3 * i] = q.rgbBlue;
                bgr[3 * i + 1] = q.rgbGreen;
                bgr[3 * i + 2] = q.rgbRed;
            }
            return;
        }
    }

    // Colour-table index of column x in a palette row.
    int Index(const std::uint8_t* row, int x) const { return kit::GetIndex(row, x, bits_); }

private:
    static std::uint8_t Expand5(int v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }

    const ImageBlock& image_;
    int bits_;
    std::array<RgbQuad, 256> lut_;
};

// Writes index into column x of a zero-filled palette row.
inline void PutIndex(std::uint8_t* row, int x, int bits, int index)
{
    switch (bits) {
    case 8: row[x] = static_cast<std::uint8_t>(index); break;
    case 4: row[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? index : index << 4); break;
    default: row[x >> 3] |= static_cast<std::uint8_t>(index << (7 - (x & 7))); break;
    }
}

// The result block: same size and resolution as the source, with the palette as its table.
ImageBlock NewResult(const ImageBlock& source, int bits, const std::vector<Colour>& palette)
{
    ImageBlock out = NewDib(source.Width(), source.Height(), bits, static_cast<int>(palette.size()));
    if (!out) return out;
    out.Header()->biXPelsPerMeter = source.Header()->biXPelsPerMeter;
    out.Header()->biYPelsPerMeter = source.Header()->biYPelsPerMeter;
    RgbQuad* table = out.ColorTable();
    for (std::size_t i = 0; i < palette.size(); ++i)
        table[i] = {static_cast<std::uint8_t>(palette[i].b), static_cast<std::uint8_t>(palette[i].g),
                    static_cast<std::uint8_t>(palette[i].r), 0};
    return out;
}

// ---- fixed palettes ----

const Colour kVga[16] = {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
                         {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
                         {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

std::vector<Colour> FixedPalette(int bits)
{
    if (bits == 1) return {{0, 0, 0}, {255, 255, 255}};
    if (bits == 4) return {std::begin(kVga), std::end(kVga)};
    // The 20 static system colours in the system palette's order (its first ten, then its last ten),
    // the 6 x 6 x 6 cube, and 20 greys between the cube's levels to fill the table.
    std::vector<Colour> p = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                             {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
                             {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
                             {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) p.push_back({51 * r, 51 * g, 51 * b});
    for (int i = 1; i <= 20; ++i) p.push_back({255 * i / 21, 255 * i / 21, 255 * i / 21});
    return p;
}

// ---- optimised palette: histogram and median cut ----

constexpr int kBins = 32 * 32 * 32;

constexpr int BinOf(int r, int g, int b)
{
    return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}

constexpr std::uint32_t Pack(int r, int g, int b)
{
    return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

struct Histogram {
    std::vector<std::uint32_t> count = std::vector<std::uint32_t>(kBins);
    std::vector<std::uint64_t> sum = std::vector<std::uint64_t>(3 * kBins); // exact r, g, b per bin
    std::vector<std::uint32_t> first = std::vector<std::uint32_t>(kBins);   // packed colour + 1
    bool mixed = false; // some bin holds two different exact colours
};

Histogram BuildHistogram(const SourceRows& src)
{
    Histogram h;
    std::uint8_t bgr[3 * kChunk];
    for (int y = 0; y < src.Height(); ++y) {
        for (int x0 = 0; x0 < src.Width(); x0 += kChunk) {
            const int n = std::min(kChunk, src.Width() - x0);
            src.Read(y, x0, n, bgr);
            for (int i = 0; i < n; ++i) {
                const int b = bgr[3 * i], g = bgr[3 * i + 1], r = bgr[3 * i + 2];
                const std::size_t bin = static_cast<std::size_t>(BinOf(r, g, b));
                const std::uint32_t packed = Pack(r, g, b) + 1;
                if (h.count[bin]++ == 0) h.first[bin] = packed;
                else if (h.first[bin] != packed) h.mixed = true;
                h.sum[3 * bin] += static_cast<std::uint64_t>(r);
                h.sum[3 * bin + 1] += static_cast<std::uint64_t>(g);
                h.sum[3 * bin + 2] += static_cast<std::uint64_t>(b);
            }
        }
    }
    return h;
}

// The picture's distinct colours, sorted by packed value, when there are at most limit of them;
// empty otherwise.
std::vector<std::uint32_t> FewColours(const SourceRows& src, const Histogram& h, int limit)
{
    std::vector<std::uint32_t> colours;
    int occupied = 0;
    for (int bin = 0; bin < kBins; ++bin) occupied += h.count[static_cast<std::size_t>(bin)] != 0;
    if (occupied > limit) return {};
    if (!h.mixed) {
        for (int bin = 0; bin < kBins; ++bin)
            if (h.count[static_cast<std::size_t>(bin)] != 0)
                colours.push_back(h.first[static_cast<std::size_t>(bin)] - 1);
    } else {
        // Two colours share a bin: count exactly with one bit per 24-bit colour, stopping early.
        std::vector<std::uint64_t> seen(1 << 18);
        std::uint8_t bgr[3 * kChunk];
        for (int y = 0; y < src.Height(); ++y) {
            for (int x0 = 0; x0 < src.Width(); x0 += kChunk) {
                const int n = std::min(kChunk, src.Width() - x0);
                src.Read(y, x0, n, bgr);
                for (int i = 0; i < n; ++i) {
                    const std::uint32_t c = Pack(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i]);
                    std::uint64_t& word = seen[c >> 6];
                    const std::uint64_t bit = std::uint64_t{1} << (c & 63);
                    if (word & bit) continue;
                    word |= bit;
                    colours.push_back(c);
                    if (static_cast<int>(colours.size()) > limit) return {};
                }
            }
        }
    }
    std::sort(colours.begin(), colours.end());
    return colours;
}

// A box of the 5-bit colour cube (channel 0 red, 1 green, 2 blue), shrunk to its occupied bins.
struct Box {
    int lo[3] = {0, 0, 0}, hi[3] = {31, 31, 31};
    std::int64_t count = 0;
    std::int64_t error = 0; // squared deviation from the box mean, in bin units x 16
    int axis = 0;           // the channel with the most spread
    std::uint64_t exact[3] = {0, 0, 0};
};

template <typename Fn>
void ForEachBin(const Box& box, Fn&& fn)
{
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b) fn(r, g, b, (r << 10) | (g << 5) | b);
}

// Fills count, exact sums, the tight bounds, the error and the split axis of a box.
void Measure(Box& box, const Histogram& h)
{
    std::int64_t count = 0, sum[3] = {0, 0, 0};
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    std::uint64_t exact[3] = {0, 0, 0};
    ForEachBin(box, [&](int r, int g, int b, int bin) {
        const std::int64_t n = h.count[static_cast<std::size_t>(bin)];
        if (n == 0) return;
        const int v[3] = {r, g, b};
        count += n;
        for (int c = 0; c < 3; ++c) {
            sum[c] += n * v[c];
            lo[c] = std::min(lo[c], v[c]);
            hi[c] = std::max(hi[c], v[c]);
            exact[c] += h.sum[3 * static_cast<std::size_t>(bin) + static_cast<std::size_t>(c)];
        }
    });
    box.count = count;
    std::copy(std::begin(lo), std::end(lo), box.lo);
    std::copy(std::begin(hi), std::end(hi), box.hi);
    std::copy(std::begin(exact), std::end(exact), box.exact);
    // Second pass about the mean, in sixteenths of a bin, so the sums stay well inside 64 bits.
    std::int64_t mean[3], spread[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) mean[c] = (sum[c] * 16 + count / 2) / count;
    ForEachBin(box, [&](int r, int g, int b, int bin) {
        const std::int64_t n = h.count[static_cast<std::size_t>(bin)];
        if (n == 0) return;
        const int v[3] = {r, g, b};
        for (int c = 0; c < 3; ++c) {
            const std::int64_t d = v[c] * 16 - mean[c];
            spread[c] += n * d * d;
        }
    });
    box.error = spread[0] + spread[1] + spread[2];
    box.axis = 1; // green first on a tie: the eye is most sensitive to it
    for (int c : {0, 2})
        if (spread[c] > spread[box.axis]) box.axis = c;
}

// Splits a box at the median of its population along its axis; both halves keep pixels.
std::pair<Box, Box> Split(const Box& box, const Histogram& h)
{
    const int axis = box.axis;
    std::int64_t along[32] = {};
    ForEachBin(box, [&](int r, int g, int b, int bin) {
        const int v[3] = {r, g, b};
        along[v[axis]] += h.count[static_cast<std::size_t>(bin)];
    });
    int cut = box.lo[axis];
    std::int64_t below = along[cut];
    while (cut < box.hi[axis] - 1 && below * 2 < box.count) below += along[++cut];
    Box low = box, high = box;
    low.hi[axis] = cut;
    high.lo[axis] = cut + 1;
    Measure(low, h);
    Measure(high, h);
    return {low, high};
}

std::vector<Colour> MedianCut(const Histogram& h, int entries)
{
    std::vector<Box> boxes(1);
    Measure(boxes[0], h);
    while (static_cast<int>(boxes.size()) < entries) {
        // The box that strays most from its mean colour; a box of one bin has no error.
        std::size_t worst = 0;
        for (std::size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i].error > boxes[worst].error) worst = i;
        if (boxes[worst].error == 0) break;
        auto [low, high] = Split(boxes[worst], h);
        boxes[worst] = low;
        boxes.push_back(high);
    }
    std::vector<Colour> palette;
    palette.reserve(boxes.size());
    for (const Box& box : boxes) {
        const std::uint64_t n = static_cast<std::uint64_t>(box.count);
        palette.push_back({static_cast<int>((box.exact[0] + n / 2) / n), static_cast<int>((box.exact[1] + n / 2) / n),
                           static_cast<int>((box.exact[2] + n / 2) / n)});
    }
    return palette;
}

// ---- nearest colour ----

class Matcher {
public:
    Matcher(const std::vector<Colour>& palette, bool useCells) : palette_(palette)
    {
        all_.resize(palette.size());
        for (std::size_t i = 0; i < all_.size(); ++i) all_[i] = static_cast<std::uint8_t>(i);
        if (useCells) BuildCells();
    }

    int Nearest(int r, int g, int b) const
    {
        if (cellStart_.empty()) return Search(all_.data(), static_cast<int>(all_.size()), r, g, b);
        const std::size_t cell = static_cast<std::size_t>(BinOf(r, g, b));
        const std::uint32_t first = cellStart_[cell], last = cellStart_[cell + 1];
        if (last - first == 1) return candidates_[first];
        return Search(candidates_.data() + first, static_cast<int>(last - first), r, g, b);
    }

private:
    // Smallest squared distance, lowest index on a tie (indices come in ascending order).
    int Search(const std::uint8_t* indices, int n, int r, int g, int b) const
    {
        int best = indices[0];
        int bestDistance = Distance(palette_[static_cast<std::size_t>(best)], r, g, b);
        for (int i = 1; i < n && bestDistance != 0; ++i) {
            const int d = Distance(palette_[indices[i]], r, g, b);
            if (d < bestDistance) {
                bestDistance = d;
                best = indices[i];
            }
        }
        return best;
    }

    static int Distance(const Colour& c, int r, int g, int b)
    {
        return (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
    }

    // Works in doubled units so the cell centres (8 k + 3.5) are integers. Any colour in a cell is
    // within 7 doubled units per channel of the centre, so within sqrt(147) < 12.2 of it; an entry
    // can be nearest to such a colour only if it lies within the best centre distance plus twice
    // that, which 25 covers.
    void BuildCells()
    {
        cellStart_.resize(kBins + 1);
        std::vector<int> distance(palette_.size());
        for (int cell = 0; cell < kBins; ++cell) {
            const int cr = 16 * (cell >> 10) + 7, cg = 16 * ((cell >> 5) & 31) + 7, cb = 16 * (cell & 31) + 7;
            int best = std::numeric_limits<int>::max();
            for (std::size_t i = 0; i < palette_.size(); ++i) {
                const int dr = 2 * palette_[i].r - cr, dg = 2 * palette_[i].g - cg, db = 2 * palette_[i].b - cb;
                distance[i] = dr * dr + dg * dg + db * db;
                best = std::min(best, distance[i]);
            }
            // Ceiling of the square root, made exact in integers after the floating-point guess.
            int root = static_cast<int>(std::sqrt(static_cast<double>(best)));
            while (root * root < best) ++root;
            while (root > 0 && (root - 1) * (root - 1) >= best) --root;
            const int bound = (root + 25) * (root + 25);
            cellStart_[static_cast<std::size_t>(cell)] = static_cast<std::uint32_t>(candidates_.size());
            for (std::size_t i = 0; i < palette_.size(); ++i)
                if (distance[i] <= bound) candidates_.push_back(static_cast<std::uint8_t>(i));
        }
        cellStart_[kBins] = static_cast<std::uint32_t>(candidates_.size());
    }

    const std::vector<Colour>& palette_;
    std::vector<std::uint8_t> all_;
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint8_t> candidates_;
};

// Below this many pixels a full search costs less than building the cells.
constexpr std::int64_t kCellPixels = 65536;

// ---- the conversions ----

ImageBlock ToTrueColour(const SourceRows& src, const ImageBlock& image, Progress& progress)
{
    ImageBlock out = NewResult(image, 24, {});
    if (!out) return out;
    ParallelRows(src.Height(), std::int64_t{src.Width()} * 3, progress, [&](int first, int last) {
        for (int y = first; y < last; ++y) src.Read(y, 0, src.Width(), out.PictureRow(y));
    });
    return out;
}

// Same colour table, indices repacked for the new depth.
ImageBlock Reindex(const SourceRows& src, const ImageBlock& image, int bits, Progress& progress)
{
    std::vector<Colour> table;
    for (int i = 0; i < image.ColorCount(); ++i) {
        const RgbQuad& q = image.ColorTable()[i];
        table.push_back({q.rgbRed, q.rgbGreen, q.rgbBlue});
    }
    ImageBlock out = NewResult(image, bits, table);
    if (!out) return out;
    const int count = image.ColorCount();
    ParallelRows(src.Height(), src.Width(), progress, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const std::uint8_t* in = image.PictureRow(y);
            std::uint8_t* row = out.PictureRow(y);
            for (int x = 0; x < src.Width(); ++x) {
                const int index = src.Index(in, x);
                PutIndex(row, x, bits, index < count ? index : 0); // a stray index must not spill over
            }
        }
    });
    return out;
}

// Every pixel of a zero-filled palette result from the colour of its source pixel: indexOf(red,
// green, blue) gives the entry. Rows are independent, so they run in parallel.
template <typename IndexOf>
void MapToIndices(const SourceRows& src, ImageBlock& out, int bits, int workPerPixel, Progress& progress,
                  const IndexOf& indexOf)
{
    ParallelRows(src.Height(), std::int64_t{src.Width()} * workPerPixel, progress, [&](int first, int last) {
        std::uint8_t bgr[3 * kChunk];
        for (int y = first; y < last; ++y) {
            std::uint8_t* row = out.PictureRow(y);
            for (int x0 = 0; x0 < src.Width(); x0 += kChunk) {
                const int n = std::min(kChunk, src.Width() - x0);
                src.Read(y, x0, n, bgr);
                for (int i = 0; i < n; ++i)
                    PutIndex(row, x0 + i, bits, indexOf(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i]));
            }
        }
    });
}

// Every pixel's colour is in the sorted table: look it up exactly.
void MapExact(const SourceRows& src, const std::vector<std::uint32_t>& sorted, ImageBlock& out, int bits,
              Progress& progress)
{
    MapToIndices(src, out, bits, 8, progress, [&](int r, int g, int b) {
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), Pack(r, g, b));
        return static_cast<int>(at - sorted.begin());
    });
}

void MapNearest(const SourceRows& src, const Matcher& matcher, ImageBlock& out, int bits, Progress& progress)
{
    MapToIndices(src, out, bits, 8, progress, [&](int r, int g, int b) { return matcher.Nearest(r, g, b); });
}

void ThresholdMono(const SourceRows& src, ImageBlock& out, Progress& progress)
{
    MapToIndices(src, out, 1, 4, progress, [](int r, int g, int b) { return Luminance(r, g, b) >= 128 ? 1 : 0; });
}

// Columns per wavefront chunk: a grey pixel costs a few operations, so its chunks are wider to keep
// the hand-over between rows small beside the work.
template <int channels>
constexpr int kDiffuseColumns = channels == 1 ? 8 * kWavefrontChunk : kWavefrontChunk;

// Floyd-Steinberg over `channels` values per pixel (1: luminance, 3: blue, green, red), rows top to
// bottom, each left to right. Carried errors are kept in sixteenths so no share of them is lost.
// choose(values) returns the entry for the clamped values and puts the entry's own values in place.
// Pixel x takes its last share from pixel x + 1 of the row above and carries into the cell that
// pixel x + 2 above also adds to, so each row follows the one above it two pixels behind; every
// row in flight keeps its carried errors in a ring of rows.
template <int channels, typename Choose>
void Diffuse(const SourceRows& src, ImageBlock& out, int bits, Progress& progress, Choose&& choose)
{
    const int w = src.Width();
    const std::size_t rowSize = static_cast<std::size_t>((w + 2) * channels);
    const int window = WavefrontWindow();
    const int ring = window + 1;
    std::vector<int> errors(rowSize * static_cast<std::size_t>(ring)); // row y's at slot y % ring; row 0's zero
    const WavefrontGrid grid{
        .rows = src.Height(), .width = w, .lag = 2, .chunk = kDiffuseColumns<channels>, .window = window};
    WavefrontRows(grid, std::int64_t{w} * (channels == 1 ? 4 : 32), progress, [&](int y, int x0, int x1) {
        int* current = &errors[rowSize * static_cast<std::size_t>(y % ring)];
        int* next = &errors[rowSize * static_cast<std::size_t>((y + 1) % ring)];
        if (x0 == 0) std::fill(next, next + rowSize, 0);
        std::uint8_t bgr[3 * kDiffuseColumns<channels>];
        src.Read(y, x0, x1 - x0, bgr);
        std::uint8_t* row = out.PictureRow(y);
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = &bgr[3 * (x - x0)];
            int wanted[3];
            if constexpr (channels == 1) {
                wanted[0] = Luminance(p[2], p[1], p[0]);
            } else {
                wanted[0] = p[0];
                wanted[1] = p[1];
                wanted[2] = p[2];
            }
            int got[channels];
            for (int c = 0; c < channels; ++c)
                got[c] = wanted[c] = Clamp255(wanted[c] + ((current[(x + 1) * channels + c] + 8) >> 4));
            PutIndex(row, x, bits, choose(got));
            for (int c = 0; c < channels; ++c) {
                const int e = wanted[c] - got[c];
                current[(x + 2) * channels + c] += 7 * e;
                next[x * channels + c] += 3 * e;
                next[(x + 1) * channels + c] += 5 * e;
                next[(x + 2) * channels + c] += e;
            }
        }
    });
}

ImageBlock Reduce(const SourceRows& src, const ImageBlock& image, int bits, bool fixedPalette, bool diffusion,
                  Progress& progress)
{
    if (bits == 1) {
        ImageBlock out = NewResult(image, 1, FixedPalette(1));
        if (!out) return out;
        if (diffusion)
            Diffuse<1>(src, out, 1, progress, [](int* v) {
                const int white = v[0] >= 128;
                v[0] = white ? 255 : 0;
                return white;
            });
        else ThresholdMono(src, out, progress);
        return out;
    }

    const int entries = 1 << bits;
    std::vector<Colour> palette;
    if (fixedPalette) {
        palette = FixedPalette(bits);
    } else {
        const Histogram histogram = BuildHistogram(src);
        const std::vector<std::uint32_t> few = FewColours(src, histogram, entries);
        if (!few.empty()) {
            // No more colours than the table holds: keep them exactly, whatever the method.
            for (std::uint32_t c : few)
                palette.push_back(
                    {static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)});
            ImageBlock out = NewResult(image, bits, palette);
            if (out) MapExact(src, few, out, bits, progress);
            return out;
        }
        palette = MedianCut(histogram, entries);
    }

    ImageBlock out = NewResult(image, bits, palette);
    if (!out) return out;
    const Matcher matcher(palette, std::int64_t{src.Width()} * src.Height() > kCellPixels && palette.size() > 8);
    if (diffusion)
        Diffuse<3>(src, out, bits, progress, [&](int* v) {
            const int index = matcher.Nearest(v[2], v[1], v[0]);
            const Colour& c = palette[static_cast<std::size_t>(index)];
            v[0] = c.b;
            v[1] = c.g;
            v[2] = c.r;
            return index;
        });
    else MapNearest(src, matcher, out, bits, progress);
    return out;
}

} // namespace

ImageBlock ImgKitConvertColor(ImageBlock image, int bits, int fixedPalette, int errorDiffusion,
                              std::string_view caption, std::string_view text)
{
    if (!kit::UsableBlock(image)) return image;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        kit::SetError("unsupported target depth " + std::to_string(bits));
        return image;
    }
    const int sourceBits = image.BitCount();
    // A palette picture whose table fits the new depth keeps every colour: only its indices move.
    const bool fits = IsPaletteDepth(sourceBits) && bits != 24 && image.ColorCount() <= (1 << bits);
    if ((bits == 24 && sourceBits == 24) || (fits && bits == sourceBits)) return image;

    try {
        kit::KitJob job(caption, text);
        job.Start(image.Height());
        const SourceRows src(image);
        ImageBlock out = bits == 24 ? ToTrueColour(src, image, job)
                         : fits     ? Reindex(src, image, bits, job)
                                    : Reduce(src, image, bits, fixedPalette != 0, errorDiffusion != 0, job);
        if (out) return out;
    } catch (const std::bad_alloc&) {
        kit::SetOutOfMemory();
    }
    return image;
}

namespace {

// Grey levels of n blue, green, red pixels.
void GreyRow(const std::uint8_t* bgr, std::uint8_t* grey, int n)
{
    for (int i = 0; i < n; ++i)
        grey[i] = static_cast<std::uint8_t>(Luminance(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i]));
}

#if defined(__x86_64__)

// 299 R + 587 G + 114 B + 500 of eight pixels (24 bytes from p; 28 are read) as 32-bit sums, lane 0
// holding pixels 0-3 and lane 1 pixels 4-7: each pixel's bytes become the 16-bit pairs (B, G)
// and (R, 1), which madd multiplies by (114, 587) and (299, 500) and adds.
__attribute__((target("avx2"))) inline __m256i LuminanceSums(const std::uint8_t* p)
{
    const __m256i v =
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 12), reinterpret_cast<const __m128i*>(p));
    constexpr char z = -128;                                                               // a zero byte
    const __m256i first = _mm256_setr_epi8(0, z, 1, z, 2, z, z, z, 3, z, 4, z, 5, z, z, z, //
                                           0, z, 1, z, 2, z, z, z, 3, z, 4, z, 5, z, z, z);
    const __m256i second = _mm256_setr_epi8(6, z, 7, z, 8, z, z, z, 9, z, 10, z, 11, z, z, z, //
                                            6, z, 7, z, 8, z, z, z, 9, z, 10, z, 11, z, z, z);
    const __m256i one = _mm256_set1_epi64x(std::int64_t{1} << 48);
    const __m256i weights = _mm256_set1_epi64x(std::int64_t{500} << 48 | std::int64_t{299} << 32 | 587 << 16 | 114);
    const __m256i a = _mm256_madd_epi16(_mm256_or_si256(_mm256_shuffle_epi8(v, first), one), weights);
    const __m256i b = _mm256_madd_epi16(_mm256_or_si256(_mm256_shuffle_epi8(v, second), one), weights);
    return _mm256_hadd_epi32(a, b);
}

// 32 pixels at a time. A sum s is at most 255500, and s / 1000 = (s / 8) / 125, where s / 8 fits
// 16 bits and (s / 8) x 33555 >> 22 is its exact quotient by 125 (checked for every sum in the
// tests).
__attribute__((target("avx2"))) void Avx2GreyRow(const std::uint8_t* bgr, std::uint8_t* grey, int n)
{
    const __m256i by125 = _mm256_set1_epi16(static_cast<short>(33555));
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int i = 0;
    for (; 3 * (i + 32) + 4 <= 3 * n; i += 32) { // the last group reads 4 bytes past its pixels
        const std::uint8_t* p = bgr + 3 * i;
        const __m256i s0 = _mm256_srli_epi32(LuminanceSums(p), 3);
        const __m256i s1 = _mm256_srli_epi32(LuminanceSums(p + 24), 3);
        const __m256i s2 = _mm256_srli_epi32(LuminanceSums(p + 48), 3);
        const __m256i s3 = _mm256_srli_epi32(LuminanceSums(p + 72), 3);
        // Packing works lane by lane: lane 0 ends with pixels 0-3, 8-11, 16-19, 24-27, lane 1 with
        // the groups of four between them, and the permutation puts the groups in order.
        const __m256i w01 = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_packus_epi32(s0, s1), by125), 6);
        const __m256i w23 = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_packus_epi32(s2, s3), by125), 6);
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(w01, w23), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(grey + i), bytes);
    }
    GreyRow(bgr + 3 * i, grey + i, n - i);
}

#endif

void GreyRowFast(const std::uint8_t* bgr, std::uint8_t* grey, int n)
{
#if defined(__x86_64__)
    if (ActiveSimdLevel() == SimdLevel::Avx2) {
        Avx2GreyRow(bgr, grey, n);
        return;
    }
#endif
    GreyRow(bgr, grey, n);
}

} // namespace

ImageBlock ImgKitSetGray(ImageBlock image, std::string_view caption, std::string_view text)
{
    if (!kit::UsableBlock(image)) return image;
    try {
        std::vector<Colour> ramp(256);
        for (int i = 0; i < 256; ++i) ramp[static_cast<std::size_t>(i)] = {i, i, i};
        ImageBlock out = NewResult(image, 8, ramp);
        if (!out) return image;
        kit::KitJob job(caption, text);
        job.Start(image.Height());
        const SourceRows src(image);
        // 24-bit rows are read where they are; other depths go through a chunk of blue, green, red.
        const bool direct = image.BitCount() == 24;
        ParallelRows(src.Height(), std::int64_t{src.Width()} * 4, job, [&](int first, int last) {
            std::uint8_t bgr[3 * kChunk];
            for (int y = first; y < last; ++y) {
                std::uint8_t* row = out.PictureRow(y);
                if (direct) {
                    GreyRowFast(image.PictureRow(y), row, src.Width());
                    continue;
                }
                for (int x0 = 0; x0 < src.Width(); x0 += kChunk) {
                    const int n = std::min(kChunk, src.Width() - x0);
                    src.Read(y, x0, n, bgr);
                    GreyRowFast(bgr, row + x0, n);
                }
            }
        });
        return out;
    } catch (const std::bad_alloc&) {
        kit::SetOutOfMemory();
    }
    return image;
}
