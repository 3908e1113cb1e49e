// The kit's in-place pixel operations: negative, brightness, RGB offsets, emboss, edge extraction
// and mosaic. Palette pictures change their colour table where a formula depends on one component
// alone; where neighbours mix, their results go back to the nearest table entry.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "base/lut_rows.h"
#include "base/parallel.h"
#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"

namespace {

// 5-bit fields of 16-bit pixels go through the same 8-bit formulas: widened by repeating their top
// bits, narrowed to the nearest 5-bit level (Narrow5(Widen5(c)) == c, so neutral stays neutral).
int Widen5(int c)
{
    return (c << 3) | (c >> 2);
}
int Narrow5(int v)
{
    return (v * 31 + 127) / 255;
}

// Colour-table entries as blue, green, red; indices past the table (a damaged picture) read black.
using Table = std::array<RgbQuad, 256>;
Table FullTable(const ImageBlock& image)
{
    Table t{};
    std::memcpy(t.data(), image.ColorTable(), static_cast<std::size_t>(image.ColorCount()) * 4);
    return t;
}

// Nearest table entry to a colour by squared distance, the lowest index on ties. Lookups are
// remembered in a direct-mapped cache shared by the worker threads: each slot is one 64-bit atomic
// holding colour and index, so a reader sees either nothing or a whole answer, and since every
// answer is exact the cache changes speed only, never results.
class NearestEntry {
public:
    NearestEntry(const Table& table, int count)
        : table_(table), count_(std::max(count, 1)), slots_(new std::atomic<std::uint64_t>[kSlots]())
    {
    }

    int Find(int b, int g, int r)
    {
        const std::uint32_t colour = static_cast<std::uint32_t>(b | (g << 8) | (r << 16));
        std::atomic<std::uint64_t>& slot = slots_[(colour * 2654435761u) >> (32 - kSlotBits)];
        const std::uint64_t seen = slot.load(std::memory_order_relaxed);
        if ((seen >> 8) == (std::uint64_t{1} << 24 | colour)) return static_cast<int>(seen & 0xFF);
        const int index = Search(b, g, r);
        slot.store(std::uint64_t{1} << 32 | std::uint64_t{colour} << 8 | static_cast<std::uint64_t>(index),
                   std::memory_order_relaxed);
        return index;
    }

private:
    static constexpr int kSlotBits = 14;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

    int Search(int b, int g, int r) const
    {
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < count_; ++i) {
            const RgbQuad& q = table_[i];
            const int db = q.rgbBlue - b, dg = q.rgbGreen - g, dr = q.rgbRed - r;
            const int d = db * db + dg * dg + dr * dr;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    }

    const Table& table_;
    int count_;
    std::unique_ptr<std::atomic<std::uint64_t>[]> slots_;
};

using Lut = ByteTable;

// One table per channel (blue, green, red) applied to every pixel, or to the colour table of a
// palette picture. The fourth byte of 32-bit pixels and bit 15 of 16-bit pixels are kept.
void ApplyLuts(ImageBlock& image, const Lut& blue, const Lut& green, const Lut& red, kit::KitJob& job)
{
    const int bits = image.BitCount();
    const int w = image.Width(), h = image.Height();
    job.Start(h);
    if (bits <= 8) {
        RgbQuad* t = image.ColorTable();
        for (int i = 0; i < image.ColorCount(); ++i) {
            t[i].rgbBlue = blue[t[i].rgbBlue];
            t[i].rgbGreen = green[t[i].rgbGreen];
            t[i].rgbRed = red[t[i].rgbRed];
        }
        job.Step(h);
        return;
    }
    std::array<std::uint16_t, 32> b5{}, g5{}, r5{};
    for (int c = 0; c < 32; ++c) {
        b5[c] = static_cast<std::uint16_t>(Narrow5(blue[Widen5(c)]));
        g5[c] = static_cast<std::uint16_t>(Narrow5(green[Widen5(c)]) << 5);
        r5[c] = static_cast<std::uint16_t>(Narrow5(red[Widen5(c)]) << 10);
    }
    const RowTables tables(blue, green, red);
    ParallelRows(h, image.Stride(), job, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            std::uint8_t* p = image.MemoryRow(y);
            if (bits == 16) {
                for (int x = 0; x < w; ++x, p += 2) {
                    const int v = p[0] | (p[1] << 8);
                    const int o = (v & 0x8000) | r5[(v >> 10) & 31] | g5[(v >> 5) & 31] | b5[v & 31];
                    p[0] = static_cast<std::uint8_t>(o);
                    p[1] = static_cast<std::uint8_t>(o >> 8);
                }
            } else if (bits == 32) {
                tables.Apply32(p, static_cast<std::size_t>(w));
            } else {
                tables.Apply24(p, static_cast<std::size_t>(w));
            }
        }
    });
}

// A copy of the picture as samples, top row first, clamped reads at the border.
struct Plane {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> samples;
    const std::uint8_t* Row(int y) const
    {
        y = std::clamp(y, 0, height - 1);
        return samples.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * channels;
    }
    std::uint8_t* Row(int y) { return const_cast<std::uint8_t*>(std::as_const(*this).Row(y)); }
};

// Blue, green, red of every pixel (palette pictures through their table, 16 bits widened), or,
// with grey set, one grey level per pixel from palette pictures.
Plane MakePlane(const ImageBlock& image, const Table& table, bool grey)
{
    const int bits = image.BitCount();
    Plane plane;
    plane.width = image.Width();
    plane.height = image.Height();
    plane.channels = grey ? 1 : 3;
    plane.samples = kit::Scratch<std::uint8_t>(static_cast<std::size_t>(plane.width) * plane.height * plane.channels);
    std::array<std::uint8_t, 256> levels{};
    if (grey) {
        for (std::size_t i = 0; i < 256; ++i) {
            const RgbQuad& q = table[i];
            levels[i] =
                q.rgbRed == q.rgbGreen && q.rgbGreen == q.rgbBlue
                    ? q.rgbRed
                    : static_cast<std::uint8_t>((299 * q.rgbRed + 587 * q.rgbGreen + 114 * q.rgbBlue + 500) / 1000);
        }
    }
    ParallelRows(plane.height, std::int64_t{plane.width} * plane.channels, NoProgress(), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const std::uint8_t* s = image.PictureRow(y);
            std::uint8_t* d = plane.Row(y);
            for (int x = 0; x < plane.width; ++x) {
                if (bits <= 8) {
                    const int i = kit::GetIndex(s, x, bits);
                    if (grey) {
                        *d++ = levels[i];
                    } else {
                        const RgbQuad& q = table[i];
                        *d++ = q.rgbBlue;
                        *d++ = q.rgbGreen;
                        *d++ = q.rgbRed;
                    }
                } else if (bits == 16) {
                    const int v = s[x * 2] | (s[x * 2 + 1] << 8);
                    *d++ = static_cast<std::uint8_t>(Widen5(v & 31));
                    *d++ = static_cast<std::uint8_t>(Widen5((v >> 5) & 31));
                    *d++ = static_cast<std::uint8_t>(Widen5((v >> 10) & 31));
                } else {
                    const std::uint8_t* p = s + static_cast<std::ptrdiff_t>(x) * (bits / 8);
                    *d++ = p[0];
                    *d++ = p[1];
                    *d++ = p[2];
                }
            }
        }
    });
    return plane;
}

// Runs kernel(up, mid, down, left, centre, right) -> 0..255 for every sample of plane and stores
// the results into image: palette pictures take the nearest table entry (to grey for a grey plane).
// Nothing is allocated once the rows start changing, so running out of memory leaves the picture
// as it was.
template <class Kernel>
void RunKernel(ImageBlock& image, const Plane& plane, const Table& table, Kernel kernel, kit::KitJob& job)
{
    const int bits = image.BitCount();
    const int w = plane.width, ch = plane.channels;
    NearestEntry nearest(table, image.ColorCount());
    std::array<std::uint8_t, 256> nearestGrey{};
    if (bits <= 8 && ch == 1)
        for (int v = 0; v < 256; ++v) nearestGrey[v] = static_cast<std::uint8_t>(nearest.Find(v, v, v));

    job.Start(plane.height);
    ParallelRows(plane.height, std::int64_t{w} * ch * 9, job, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const std::uint8_t* up = plane.Row(y - 1);
            const std::uint8_t* mid = plane.Row(y);
            const std::uint8_t* down = plane.Row(y + 1);
            std::uint8_t* d = image.PictureRow(y);
            for (int x = 0; x < w; ++x) {
                const std::size_t l = static_cast<std::size_t>(std::max(x - 1, 0)) * ch;
                const std::size_t c = static_cast<std::size_t>(x) * ch;
                const std::size_t r = static_cast<std::size_t>(std::min(x + 1, w - 1)) * ch;
                std::uint8_t o[3] = {0, 0, 0};
                for (int k = 0; k < ch; ++k)
                    o[k] = static_cast<std::uint8_t>(std::clamp(kernel(up + k, mid + k, down + k, l, c, r), 0, 255));
                if (bits <= 8) {
                    kit::PutIndex(d, x, bits, ch == 1 ? nearestGrey[o[0]] : nearest.Find(o[0], o[1], o[2]));
                } else if (bits == 16) {
                    std::uint8_t* p = d + x * 2;
                    const int v =
                        ((p[0] | (p[1] << 8)) & 0x8000) | Narrow5(o[2]) << 10 | Narrow5(o[1]) << 5 | Narrow5(o[0]);
                    p[0] = static_cast<std::uint8_t>(v);
                    p[1] = static_cast<std::uint8_t>(v >> 8);
                } else {
                    std::uint8_t* p = d + static_cast<std::ptrdiff_t>(x) * (bits / 8);
                    p[0] = o[0];
                    p[1] = o[1];
                    p[2] = o[2];
                }
            }
        }
    });
}

bool ColorReverse(ImageBlock& image, std::string_view caption, std::string_view text)
{
    if (!kit::UsableBlock(image)) return false;
    Lut invert;
    for (int v = 0; v < 256; ++v) invert[v] = static_cast<std::uint8_t>(255 - v);
    kit::KitJob job(caption, text);
    ApplyLuts(image, invert, invert, invert, job);
    return true;
}

bool Bright(ImageBlock& image, std::string_view caption, std::string_view text, double factor)
{
    if (!kit::UsableBlock(image)) return false;
    if (std::isnan(factor)) {
        kit::SetError("brightness factor is not a number");
        return false;
    }
    // Brightening lifts the shadows along 1 - (1 - x)^k and darkening lowers the highlights along
    // x^k: both curves have a finite slope at black, so no dark noise is blown up into speckles,
    // and neither clips white or black.
    const double f = std::clamp(factor, -2.5, 2.5);
    const double k = std::exp2(std::abs(f));
    Lut lut;
    for (int v = 0; v < 256; ++v) {
        const double x = v / 255.0;
        const double y = f >= 0 ? 1.0 - std::pow(1.0 - x, k) : std::pow(x, k);
        lut[v] = static_cast<std::uint8_t>(std::lround(255.0 * y));
    }
    kit::KitJob job(caption, text);
    ApplyLuts(image, lut, lut, lut, job);
    return true;
}

bool RGB(ImageBlock& image, std::string_view caption, std::string_view text, int r, int g, int b)
{
    if (!kit::UsableBlock(image)) return false;
    auto make = [](int p) {
        p = std::clamp(p, -50, 50);
        Lut lut;
        for (int v = 0; v < 256; ++v)
            lut[v] = static_cast<std::uint8_t>(p > 0 ? v + (255 - v) * p / 100 : v + v * p / 100);
        return lut;
    };
    kit::KitJob job(caption, text);
    ApplyLuts(image, make(b), make(g), make(r), job);
    return true;
}

bool Emboss(ImageBlock& image, std::string_view caption, std::string_view text)
{
    if (!kit::UsableBlock(image)) return false;
    const int bits = image.BitCount();
    if (bits != 4 && bits != 8 && bits != 24) {
        kit::SetError("emboss works on 4, 8 and 24-bit pictures");
        return false;
    }
    const Table table = FullTable(image);
    const Plane plane = MakePlane(image, table, bits <= 8);
    kit::KitJob job(caption, text);
    RunKernel(
        image, plane, table,
        [](const std::uint8_t* up, const std::uint8_t*, const std::uint8_t* down, std::size_t l, std::size_t,
           std::size_t r) { return 128 + down[r] - up[l]; },
        job);
    return true;
}

bool Filter(ImageBlock& image, std::string_view caption, std::string_view text, ImgKitEdgeFilter kind)
{
    if (!kit::UsableBlock(image)) return false;
    if (kind != ImgKitEdgeFilter::Roberts && kind != ImgKitEdgeFilter::Laplacian) {
        kit::SetError("unknown filter kind " + std::to_string(static_cast<int>(kind)));
        return false;
    }
    const Table table = FullTable(image);
    const Plane plane = MakePlane(image, table, false);
    kit::KitJob job(caption, text);
    if (kind == ImgKitEdgeFilter::Roberts) {
        RunKernel(
            image, plane, table,
            [](const std::uint8_t*, const std::uint8_t* mid, const std::uint8_t* down, std::size_t, std::size_t c,
               std::size_t r) { return std::abs(mid[c] - down[r]) + std::abs(mid[r] - down[c]); },
            job);
    } else {
        RunKernel(
            image, plane, table,
            [](const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::size_t l, std::size_t c,
               std::size_t r) {
                const int around = up[l] + up[c] + up[r] + mid[l] + mid[r] + down[l] + down[c] + down[r];
                return std::abs(8 * mid[c] - around);
            },
            job);
    }
    return true;
}

bool Mosaic(ImageBlock& image, std::string_view caption, std::string_view text, int size)
{
    if (!kit::UsableBlock(image)) return false;
    size = std::clamp(size, 2, 256);
    const int bits = image.BitCount();
    const int w = image.Width(), h = image.Height();
    const int bands = (h + size - 1) / size;
    const Table table = FullTable(image);
    NearestEntry nearest(table, image.ColorCount());
    // 16-bit blocks average their 5-bit fields, 32-bit blocks all four bytes, the rest blue,
    // green and red (palette pictures: of their table colours).
    const int channels = bits == 32 ? 4 : 3;

    kit::KitJob job(caption, text);
    job.Start(h);
    BandSteps progress(job, size, h);
    ParallelRows(bands, std::int64_t{w} * size * channels * 2, progress, [&](int first, int last) {
        for (int band = first; band < last; ++band) {
            const int y0 = band * size, y1 = std::min(h, y0 + size);
            for (int x0 = 0; x0 < w; x0 += size) {
                const int x1 = std::min(w, x0 + size);
                int sum[4] = {0, 0, 0, 0};
                for (int y = y0; y < y1; ++y) {
                    const std::uint8_t* s = image.PictureRow(y);
                    for (int x = x0; x < x1; ++x) {
                        if (bits <= 8) {
                            const RgbQuad& q = table[kit::GetIndex(s, x, bits)];
                            sum[0] += q.rgbBlue;
                            sum[1] += q.rgbGreen;
                            sum[2] += q.rgbRed;
                        } else if (bits == 16) {
                            const int v = s[x * 2] | (s[x * 2 + 1] << 8);
                            sum[0] += v & 31;
                            sum[1] += (v >> 5) & 31;
                            sum[2] += (v >> 10) & 31;
                        } else {
                            const std::uint8_t* p = s + static_cast<std::ptrdiff_t>(x) * (bits / 8);
                            for (int k = 0; k < channels; ++k) sum[k] += p[k];
                        }
                    }
                }
                const int n = (x1 - x0) * (y1 - y0);
                std::uint8_t avg[4];
                for (int k = 0; k < channels; ++k) avg[k] = static_cast<std::uint8_t>(sum[k] / n);
                const int index = bits <= 8 ? nearest.Find(avg[0], avg[1], avg[2]) : 0;
                const int packed = avg[0] | avg[1] << 5 | avg[2] << 10;
                for (int y = y0; y < y1; ++y) {
                    std::uint8_t* d = image.PictureRow(y);
                    for (int x = x0; x < x1; ++x) {
                        if (bits <= 8) {
                            kit::PutIndex(d, x, bits, index);
                        } else if (bits == 16) {
                            std::uint8_t* p = d + x * 2;
                            const int v = ((p[0] | (p[1] << 8)) & 0x8000) | packed;
                            p[0] = static_cast<std::uint8_t>(v);
                            p[1] = static_cast<std::uint8_t>(v >> 8);
                        } else {
                            std::memcpy(d + static_cast<std::ptrdiff_t>(x) * (bits / 8), avg,
                                        static_cast<std::size_t>(channels));
                        }
                    }
                }
            }
        }
    });
    return true;
}

} // namespace

// Running out of memory (also on a worker thread) fails the call and leaves the picture as it was:
// every operation allocates before it changes a row.

bool ImgKitColorReverse(ImageBlock& image, std::string_view caption, std::string_view text)
{
    return kit::OrOutOfMemory([&] { return ColorReverse(image, caption, text); }, [] { return false; });
}

bool ImgKitBright(ImageBlock& image, std::string_view caption, std::string_view text, double factor)
{
    return kit::OrOutOfMemory([&] { return Bright(image, caption, text, factor); }, [] { return false; });
}

bool ImgKitRGB(ImageBlock& image, std::string_view caption, std::string_view text, int r, int g, int b)
{
    return kit::OrOutOfMemory([&] { return RGB(image, caption, text, r, g, b); }, [] { return false; });
}

bool ImgKitEmboss(ImageBlock& image, std::string_view caption, std::string_view text)
{
    return kit::OrOutOfMemory([&] { return Emboss(image, caption, text); }, [] { return false; });
}

bool ImgKitFilter(ImageBlock& image, std::string_view caption, std::string_view text, ImgKitEdgeFilter kind)
{
    return kit::OrOutOfMemory([&] { return Filter(image, caption, text, kind); }, [] { return false; });
}

bool ImgKitMosaic(ImageBlock& image, std::string_view caption, std::string_view text, int size)
{
    return kit::OrOutOfMemory([&] { return Mosaic(image, caption, text, size); }, [] { return false; });
}
