/*
 * Adds signed offsets to the bytes of each row and clamps the sums to 0..255. AddNoise takes its
 * offsets from random draws, Texture from the fixed sign map of TextureSign, and both go through
 * EachRow, which gives each row its own generator. Within a row the number and order of draws
 * decide the result, so changing either changes the picture a given seed produces.
 */
#include "effects/noise_texture.h"

#include <algorithm>

#include "base/parallel.h"
#include "effects/row_random_pvt.h"

namespace {

std::uint8_t Clamp(int v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Runs body(row pointer, stored row, that row's generator) over every row, top of the picture first.
// Rows of the patterns without draws skip making a generator.
template <class Body>
void EachRow(TMDIB& picture, std::uint64_t seed, bool draws, Progress& progress, Body body)
{
    ParallelRows(picture.height, std::int64_t{picture.width} * 12, progress, [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            const int r = picture.height - 1 - i;
            std::mt19937 generator = draws ? RowGenerator(seed, r) : std::mt19937();
            body(picture.MemoryRow(r), r, generator);
        }
    });
}

} // namespace

void AddNoise(TMDIB& picture, int kind, int strength, std::uint64_t seed, Progress& progress)
{
    if (picture.formatCode != DibFormat::Rgb24 || kind < 0 || kind > 3) return;
    const int w = picture.width, s = strength;
    EachRow(picture, seed, true, progress, [&](std::uint8_t* p, int, std::mt19937& gen) {
        if (kind == 0) {
            for (int j = 0; j < w * 3; ++j) p[j] = Clamp(p[j] + s * (Draw(gen, 20) - 10));
            return;
        }
        for (int x = 0; x < w; ++x, p += 3) {
            // Drawn before any pixel is skipped, so each pixel uses one draw whatever the
            // strength.
            const int c = Draw(gen, 10);
            int add;
            if (kind == 1) add = s * (c - 5);
            else if (c >= s) continue;
            else add = kind == 2 ? 10 * c : -10 * c;
            for (int k = 0; k < 3; ++k) p[k] = Clamp(p[k] + add);
        }
    });
}

int TextureSign(int pattern, int x, int r)
{
    switch (pattern) {
    // On row 1, column 1 gets +1 and column 3 gets -1; each row up shifts the stripes one column
    // right.
    case 0: return x % 4 == r % 4 ? 1 : x % 4 == (r + 2) % 4 ? -1 : 0;
    case 1: return x % 4 == 0 ? 1 : x % 4 == 2 ? -1 : 0;
    case 2: return r % 4 == 0 ? 1 : r % 4 == 2 ? -1 : 0;
    case 3:
    case 4: {
        // Each cell is an outlined square, + on its left and top sides and - on its right and
        // bottom. The bottom left and top right corners fall between the two and stay 0, like the
        // inside.
        const int period = pattern == 3 ? 4 : 5, xm = x % period, rm = r % period;
        if ((xm == 0 && rm > 0) || (rm == period - 1 && xm < period - 1)) return 1;
        if ((xm == period - 1 && rm < period - 1) || (rm == 0 && xm > 0)) return -1;
        return 0;
    }
    case 5: {
        // Both factors run from 1 to 6, so one product can mark several cells: 18 is 6 * 3 and 3 *
        // 6. For r = 0 and x = 2 it is 18, which gives -1.
        const int p = (6 - r % 6) * (x % 6 + 1);
        if (p == 2 || p == 16 || p == 18 || p == 20) return -1;
        if (p == 5 || p == 8 || p == 9 || p == 30 || p == 36) return 1;
        return 0;
    }
    default: return 0;
    }
}

void Texture(TMDIB& picture, int pattern, int strength, std::uint64_t seed, Progress& progress)
{
    if (picture.formatCode != DibFormat::Rgb24 || pattern < 0 || pattern > 5) return;
    const int w = picture.width, g = 5 * strength;
    EachRow(picture, seed, pattern == 5, progress, [&](std::uint8_t* p, int r, std::mt19937& gen) {
        for (int x = 0; x < w; ++x, p += 3) {
            const int sign = TextureSign(pattern, x, r);
            if (pattern == 5) {
                for (int k = 0; k < 3; ++k) // every byte draws, also where the pattern adds nothing
                    if (Draw(gen, 20) != 19 && sign != 0) p[k] = Clamp(p[k] + sign * g);
            } else if (sign != 0) {
                for (int k = 0; k < 3; ++k) p[k] = Clamp(p[k] + sign * g);
            }
        }
    });
}
