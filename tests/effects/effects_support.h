#pragma once
// What the effect tests share: pixels addressed by stored row (0 = bottom, as the effects count
// them), an effect run on a copy, and a check that a run on one thread and on many agree.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TMDIB.h"
#include "base/parallel.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

// Colour of column x in stored row r.
inline Rgb AtRow(const ImageBlock& image, int x, int r)
{
    return PixelAt(image, x, image.Height() - 1 - r);
}

// A copy of picture after op.
inline ImageBlock Applied(const ImageBlock& picture, const std::function<void(TMDIB&)>& op)
{
    ImageBlock copy = ImgKitCopy(picture, "", "");
    {
        TMDIB dib(copy);
        op(dib);
    }
    return copy;
}

// A well-mixed photo-like picture large enough for ParallelRows to use threads.
inline ImageBlock Busy(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) {
        const std::uint32_t v = NoiseValue(x, y);
        return Rgb{static_cast<int>(v & 255), static_cast<int>((v >> 8) & 255), static_cast<int>((v >> 16) & 255)};
    });
}

// op on one thread and on eight gives the same bytes.
inline void ExpectSameOnAnyThreadCount(const std::function<void(TMDIB&)>& op)
{
    const ImageBlock src = Busy(700, 500);
    SetThreadLimit(1);
    const ImageBlock one = Applied(src, op);
    SetThreadLimit(8);
    const ImageBlock many = Applied(src, op);
    SetThreadLimit(0);
    EXPECT_TRUE(SameBytes(one, many));
    EXPECT_FALSE(SameBytes(one, src)); // the effect did something
}

// Marks of a picture row by row from the top stored row, one character per pixel, from classify.
inline std::vector<std::string> Marks(const ImageBlock& image, const std::function<char(Rgb)>& classify)
{
    std::vector<std::string> rows;
    for (int r = image.Height() - 1; r >= 0; --r) {
        std::string row;
        for (int x = 0; x < image.Width(); ++x) row += classify(AtRow(image, x, r));
        rows.push_back(row);
    }
    return rows;
}
