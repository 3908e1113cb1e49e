#include "core/histograms.h"

#include <mutex>

#include "core/parallel.h"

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

// Counts of 24 and 32-bit rows. Neighbouring pixels often share a value, so the pixels alternate
// between two sets of counts and an increment seldom waits for the one before it; brightness is
// counted by R + G + B and divided by 3 once per sum when the counts are folded in.
struct RgbCounts {
    std::array<std::uint32_t, 256> red[2]{}, green[2]{}, blue[2]{};
    std::array<std::uint32_t, 766> sum[2]{};

    void Row(const std::uint8_t* p, int width, int step)
    {
        int x = 0;
        for (; x + 2 <= width; x += 2, p += 2 * step) {
            const int b0 = p[0], g0 = p[1], r0 = p[2];
            const int b1 = p[step], g1 = p[step + 1], r1 = p[step + 2];
            ++blue[0][static_cast<std::size_t>(b0)];
            ++green[0][static_cast<std::size_t>(g0)];
            ++red[0][static_cast<std::size_t>(r0)];
            ++sum[0][static_cast<std::size_t>(b0 + g0 + r0)];
            ++blue[1][static_cast<std::size_t>(b1)];
            ++green[1][static_cast<std::size_t>(g1)];
            ++red[1][static_cast<std::size_t>(r1)];
            ++sum[1][static_cast<std::size_t>(b1 + g1 + r1)];
        }
        if (x < width) {
            ++blue[0][p[0]];
            ++green[0][p[1]];
            ++red[0][p[2]];
            ++sum[0][static_cast<std::size_t>(p[0] + p[1] + p[2])];
        }
    }

    void AddTo(Histograms& h) const
    {
        for (std::size_t i = 0; i < 256; ++i) {
            h.red[i] += red[0][i] + red[1][i];
            h.green[i] += green[0][i] + green[1][i];
            h.blue[i] += blue[0][i] + blue[1][i];
        }
        for (std::size_t s = 0; s < 766; ++s) h.brightness[s / 3] += sum[0][s] + sum[1][s];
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
            RgbCounts counts; // 12 KB on the stack: nothing to allocate, nothing to fail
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
