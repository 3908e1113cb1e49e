#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/TMDIB.h"
#include "core/lut_rows.h"
#include "core/parallel.h"
#include "core/tmdib_pvt.h"

using tmdib::Clamp255;

namespace {

using Table = ByteTable;

// fn(pixel) for every pixel of every row, rows in parallel, one progress step per row. pixel[0]
// is blue, [1] green, [2] red.
template <typename Fn>
void ForEachPixel(TMDIB& d, Progress& progress, std::int64_t workPerPixel, Fn fn)
{
    if (!tmdib::HasRgbRows(d)) return;
    const int height = d.height, width = d.width;
    ParallelRows(height, workPerPixel * width, progress, [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            std::uint8_t* p = d.MemoryRow(height - 1 - i); // the top row first
            for (std::uint8_t* end = p + 3 * width; p != end; p += 3) fn(p);
        }
    });
}

// fn(entry) for the colour-table entries the tone operations change; entry[0] is blue, [1]
// green, [2] red, as in a pixel.
template <typename Fn>
void ForEachTableEntry(TMDIB& d, Fn fn)
{
    const int n = tmdib::ToneTableEntries(d), step = tmdib::TableEntryBytes(d);
    auto* e = reinterpret_cast<std::uint8_t*>(d.colorTable);
    for (int i = 0; i < n; ++i, e += step) fn(e);
}

template <typename Fn>
void ToneEach(TMDIB& d, Progress& progress, std::int64_t workPerPixel, Fn fn)
{
    if (tmdib::HasColorTable(d))
        ForEachTableEntry(d, fn);
    else
        ForEachPixel(d, progress, workPerPixel, fn);
}

// Operations whose output component depends only on the input component.
bool ApplyTables(TMDIB& d, const Table& blue, const Table& green, const Table& red, Progress& progress)
{
    if (tmdib::HasColorTable(d)) {
        ForEachTableEntry(d, [&](std::uint8_t* e) {
            e[0] = blue[e[0]];
            e[1] = green[e[1]];
            e[2] = red[e[2]];
        });
        return true;
    }
    if (!tmdib::HasRgbRows(d)) return true;
    const int height = d.height, width = d.width;
    const RowTables tables(blue, green, red);
    ParallelRows(height, std::int64_t{width} * 3, progress, [&](int first, int last) {
        for (int i = first; i < last; ++i) tables.Apply24(d.MemoryRow(height - 1 - i), static_cast<std::size_t>(width));
    });
    return true;
}

bool ApplyTable(TMDIB& d, const Table& t, Progress& progress)
{
    return ApplyTables(d, t, t, t, progress);
}

// grey + factor x (c - grey) / 100, clamped; factor is amount + 100.
std::uint8_t AroundGrey(int c, int grey, int factor)
{
    return Clamp255(grey + factor * (c - grey) / 100);
}

// Hue in tenths of a degree, for a colour with minimum m and excess sum s (not 0).
int HueTenths(int red, int green, int blue, int m, int s)
{
    if (green == m) return (red - m) * 1200 / s + 2400;
    if (red == m) return (blue - m) * 1200 / s + 1200;
    return (green - m) * 1200 / s;
}

} // namespace

bool TMDIB::AdjustContrast(int amount, Progress& progress)
{
    Table t;
    const std::int64_t factor = std::int64_t{amount} + 100;
    for (int v = 0; v < 256; ++v) {
        const std::int64_t r = 128 + (v - 128) * factor / 100;
        t[static_cast<std::size_t>(v)] = Clamp255(static_cast<int>(std::clamp<std::int64_t>(r, -1, 256)));
    }
    return ApplyTable(*this, t, progress);
}

bool TMDIB::AdjustGamma(int gamma100, Progress& progress)
{
    if (gamma100 <= 0) return true; // no curve for a gamma of zero or less
    return ApplyTable(*this, GammaTable(gamma100), progress);
}

bool TMDIB::AdjustSaturation(int amount, Progress& progress)
{
    // (amount + 100) x (c - grey) / 100 for every difference -255..255, computed once.
    const int factor = amount + 100;
    std::array<int, 511> spreadTable;
    for (int diff = -255; diff <= 255; ++diff)
        spreadTable[static_cast<std::size_t>(diff + 255)] = factor * diff / 100;
    const int* spread = spreadTable.data() + 255;
    ToneEach(*this, progress, 12, [spread](std::uint8_t* p) {
        const int b = p[0], g = p[1], r = p[2];
        const int grey = (b + g + r) / 3;
        p[0] = Clamp255(grey + spread[b - grey]);
        p[1] = Clamp255(grey + spread[g - grey]);
        p[2] = Clamp255(grey + spread[r - grey]);
    });
    return true;
}

bool TMDIB::StretchLevels(int low, int high, int channel, Progress& progress)
{
    const Table stretched = LevelsTable(low, high);
    const Table same = IdentityTable();
    const bool all = channel == 0;
    return ApplyTables(*this, all || channel == 3 ? stretched : same, all || channel == 2 ? stretched : same,
                       all || channel == 1 ? stretched : same, progress);
}

void RotateHueOfColor(int& red, int& green, int& blue, int degrees)
{
    const int m = std::min({red, green, blue});
    const int s = (red - m) + (green - m) + (blue - m);
    if (s == 0) {
        red = green = blue = m;
        return;
    }
    const int h = (HueTenths(red, green, blue, m, s) + 10 * degrees + 3600) % 3600;
    auto part = [&](int tenths) { return std::min(m + s * tenths / 1200, 255); };
    if (h < 1200) {
        red = part(1200 - h);
        green = part(h);
        blue = m;
    } else if (h < 2400) {
        green = part(2400 - h);
        blue = part(h - 1200);
        red = m;
    } else {
        blue = part(3600 - h);
        red = part(h - 2400);
        green = m;
    }
}

bool TMDIB::RotateHue(int degrees, Progress& progress)
{
    if (degrees == 0) return true;
    ToneEach(*this, progress, 40, [degrees](std::uint8_t* p) {
        int b = p[0], g = p[1], r = p[2];
        RotateHueOfColor(r, g, b, degrees);
        p[0] = Clamp255(b);
        p[1] = Clamp255(g);
        p[2] = Clamp255(r);
    });
    return true;
}

bool TMDIB::EmphasizeHue(int centre, int bandWidth, int satIn, int satOut, Progress& progress)
{
    const int inFactor = satIn + 100, outFactor = satOut + 100;
    const int lo = centre - bandWidth, hi = centre + bandWidth;
    ForEachPixel(*this, progress, 40, [&](std::uint8_t* p) {
        const int b = p[0], g = p[1], r = p[2];
        const int m = std::min({r, g, b});
        const int s = (r - m) + (g - m) + (b - m);
        if (s == 0) return;
        const int grey = (r + g + b) / 3;
        const int outB = AroundGrey(b, grey, outFactor), outG = AroundGrey(g, grey, outFactor),
                  outR = AroundGrey(r, grey, outFactor);
        const int h = HueTenths(r, g, b, m, s) / 10;
        int hue = 0;
        bool inBand = false;
        // A band of no width holds no hue (and would divide by zero below).
        if (bandWidth > 0) {
            for (const int candidate : {h, h + 360, h - 360}) {
                if (lo <= candidate && candidate <= hi) {
                    hue = candidate;
                    inBand = true;
                    break;
                }
            }
        }
        if (!inBand) {
            p[0] = static_cast<std::uint8_t>(outB);
            p[1] = static_cast<std::uint8_t>(outG);
            p[2] = static_cast<std::uint8_t>(outR);
            return;
        }
        const int d = std::abs(hue - centre), w = bandWidth - d;
        auto mix = [&](int inside, int outside) { return Clamp255(inside * w / bandWidth + outside * d / bandWidth); };
        p[0] = mix(AroundGrey(b, grey, inFactor), outB);
        p[1] = mix(AroundGrey(g, grey, inFactor), outG);
        p[2] = mix(AroundGrey(r, grey, inFactor), outR);
    });
    return true;
}
