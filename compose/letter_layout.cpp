/*
 * Turns a size step into a text height and blends a drawn text picture into another picture, in
 * place. Two functions map list positions to steps and back, and LetterTextHeight takes such a
 * step. ComposeLetters first cuts the work down to the rows and columns the text can reach, then
 * darkens the shadow if the mode asks for it, and blends the text last.
 */
#include "compose/letter_layout.h"

#include <algorithm>

#include "base/parallel.h"

int LetterSizeStep(int index)
{
    if (index < 0 || index >= kLetterSizeSteps) return 0;
    // Index 0 gives 50 and 4 gives 10; from there 5 gives 9, 14 gives 0 and 23 gives -9.
    if (index < 5) return 50 - index * 10; // +500% .. +100%
    return 14 - index;                     // +90% (9) .. -90% (-9)
}

int LetterSizeIndex(int step)
{
    for (int i = 0; i < kLetterSizeSteps; ++i)
        if (LetterSizeStep(i) == step) return i;
    return kStandardSizeIndex;
}

int LetterTextHeight(int shorter, int step, bool floor)
{
    // A shorter side of 600 at step 0 gives 21, which floor raises to 28; a side of 900 gives 31
    // either way.
    const std::int64_t e = std::int64_t{shorter} * (step + 10) * 35 / 10000;
    const std::int64_t least = (std::int64_t{step} * 28000 + 280000) / 10000;
    const std::int64_t height = floor && e < least ? least : e;
    return static_cast<int>(std::clamp<std::int64_t>(height, 0, 1 << 20));
}

namespace {

bool White(const std::uint8_t* p)
{
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

} // namespace

bool ComposeLetters(ImageBlock& picture, const ImageBlock& text, int left, int top, int mode, int shadow,
                    Progress& progress)
{
    if (!picture || !text || picture.BitCount() != 24 || text.BitCount() != 24) return false;
    const int w = picture.Width(), h = picture.Height();
    const int tw = text.Width(), th = text.Height();
    // The text pixel over picture pixel (x, y) moved by (dx, dy); nullptr outside the text.
    const auto textAt = [&](int x, int y, int shift) -> const std::uint8_t* {
        // The subtraction is done in 64 bits so that a far offset cannot overflow before the range
        // test.
        const std::int64_t tx = std::int64_t{x} - left - shift, ty = std::int64_t{y} - top - shift;
        if (tx < 0 || ty < 0 || tx >= tw || ty >= th) return nullptr;
        return text.PictureRow(static_cast<int>(ty)) + tx * 3;
    };
    // Only the rows and columns the text (and its shadow) can reach are visited.
    const int reach = mode == kLetterShadow ? std::max(shadow, 0) : 0;
    const int x0 = static_cast<int>(std::clamp<std::int64_t>(left, 0, w));
    const int x1 = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{left} + tw + reach, 0, w));
    const int y0 = static_cast<int>(std::clamp<std::int64_t>(top, 0, h));
    const int y1 = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{top} + th + reach, 0, h));
    // Halving runs before the letters are drawn; run afterwards, it would darken the letters where
    // the shadow falls under them.
    if (mode == kLetterShadow) {
        ParallelRows(h, std::int64_t{x1 - x0} * 3, NoProgress(), [&](int first, int last) {
            for (int y = std::max(first, y0); y < std::min(last, y1); ++y) {
                std::uint8_t* row = picture.PictureRow(y);
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t* t = textAt(x, y, shadow);
                    if (!t || White(t)) continue;
                    std::uint8_t* b = row + std::int64_t{x} * 3;
                    b[0] >>= 1;
                    b[1] >>= 1;
                    b[2] >>= 1;
                }
            }
        });
    }
    // Given all h rows, though those outside y0..y1 do nothing, so the row count that goes with
    // progress is the picture's height; the shadow pass reports none.
    ParallelRows(h, std::int64_t{x1 - x0} * 3, progress, [&](int first, int last) {
        for (int y = std::max(first, y0); y < std::min(last, y1); ++y) {
            std::uint8_t* row = picture.PictureRow(y);
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* t = textAt(x, y, 0);
                if (!t || White(t)) continue;
                std::uint8_t* b = row + std::int64_t{x} * 3;
                for (int c = 0; c < 3; ++c) {
                    // For a picture value of 90 and a text value of 30, translucent gives 50,
                    // inverting 165 and coloured inverting 120.
                    switch (mode) {
                    case kLetterTranslucent: b[c] = static_cast<std::uint8_t>((b[c] + 2 * t[c]) / 3); break;
                    case kLetterInvert: b[c] = static_cast<std::uint8_t>(255 - b[c]); break;
                    case kLetterColourInvert: b[c] = static_cast<std::uint8_t>((2 * (255 - b[c]) + t[c]) / 3); break;
                    default: b[c] = t[c]; break; // normal and shadowed
                    }
                }
            }
        }
    });
    return true;
}
