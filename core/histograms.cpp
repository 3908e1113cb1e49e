#include "core/histograms.h"

#include <mutex>

#include "base/parallel.h"

const std::array<std::uint32_t, 256>& Histograms::Channel(int channel) const
{
    switch (channel) {
    case 1: return red;
    case 2: return green;
    case 3: return blue;
    default: return brightness;
    }
}

namespace {

void Count(Histograms& h, int r, int g, int b)
{
    ++h.red[static_cast<std::size_t>(r)];
    ++h.green[static_cast<std::size_t>(g)];
    ++h.blue[static_cast<std::size_t>(b)];
    ++h.brightness[static_cast<std::size_t>((r + g + b) / 3)];
}

// Counts of 24 and 32-bit rows; brightness is counted by R + G + B and divided by 3 once per sum
// when the counts are folded in, not once per pixel.
struct RgbCounts {
    std::array<std::uint32_t, 256> red{}, green{}, blue{};
    std::array<std::uint32_t, 766> sum{};

    void Row(const std::uint8_t* p, int width, int step)
    {
        for (int x = 0; x < width; ++x, p += step) {
            const int b = p[0], g = p[1], r = p[2];
            ++blue[static_cast<std::size_t>(b)];
            ++green[static_cast<std::size_t>(g)];
            ++red[static_cast<std::size_t>(r)];
            ++sum[static_cast<std::size_t>(b + g + r)];
        }
    }

    void AddTo(Histograms& h) const
    {
        for (std::size_t i = 0; i < 256; ++i) {
            h.red[i] += red[i];
            h.green[i] += green[i];
            h.blue[i] += blue[i];
        }
        for (std::size_t s = 0; s < 766; ++s) h.brightness[s / 3] += sum[s];
    }
};

} // namespace

Histograms ComputeHistograms(const ImageBlock& image)
{
    Histograms h;
    if (!image) return h;
    const int w = image.Width(), ht = image.Height(), bits = image.BitCount();
    h.pixelCount = std::int64_t{w} * ht;
    const RgbQuad* table = image.ColorTable();
    const int colors = image.ColorCount();
    std::mutex merging;
    // Counts add up in any order, so rows go in parallel, each block into its own histograms.
    ParallelRows(ht, std::int64_t{w} * 4, NoProgress(), [&](int first, int last) {
        Histograms part;
        if (bits == 24 || bits == 32) {
            RgbCounts counts; // 6 KB on the stack: nothing to allocate, nothing to fail
            for (int r = first; r < last; ++r) counts.Row(image.MemoryRow(r), w, bits / 8);
            counts.AddTo(part);
        }
        for (int r = first; r < last && bits != 24 && bits != 32; ++r) {
            const std::uint8_t* row = image.MemoryRow(r);
            for (int x = 0; x < w; ++x) {
                switch (bits) {
                case 16: {
                    const int v = row[x * 2] | (row[x * 2 + 1] << 8);
                    auto expand = [](int c) { return (c << 3) | (c >> 2); };
                    Count(part, expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31));
                    break;
                }
                default: {
                    int index = bits == 8   ? row[x]
                                : bits == 4 ? ((x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0xF)
                                            : (row[x / 8] >> (7 - x % 8)) & 1;
                    if (index >= colors) index = 0; // an index past a short table reads as the first entry
                    const RgbQuad& q = table[index];
                    Count(part, q.rgbRed, q.rgbGreen, q.rgbBlue);
                }
                }
            }
        }
        const std::lock_guard lock(merging);
        for (std::size_t i = 0; i < 256; ++i) {
            h.red[i] += part.red[i];
            h.green[i] += part.green[i];
            h.blue[i] += part.blue[i];
            h.brightness[i] += part.brightness[i];
        }
    });
    return h;
}
