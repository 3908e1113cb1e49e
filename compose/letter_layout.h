#pragma once
// The rules of the two text tools that need no fonts: the size steps of the direct tool and the
// text heights they give, the full-size offset and the shadow, and laying a rendered text picture
// (pure white is transparent) over a picture in one of the five insertion modes.

#include <cstdint>

#include "base/Progress.h"
#include "imagekit/ImageBlock.h"

// The size list of the direct tool: '+500%' ... '+100%', '+90%' ... '+10%', '標準', '-10%' ... '-90%'.
inline constexpr int kLetterSizeSteps = 24;
inline constexpr int kStandardSizeIndex = 14;
// The step s of item index (50, 40, 30, 20, 10, 9 ... 1, 0, -1 ... -9); 0 outside the list.
int LetterSizeStep(int index);
// The list index of step s; the standard item for a step the list does not have.
int LetterSizeIndex(int step);

// The text height in pixels for a picture whose shorter side is shorter, at size step s:
// 3.5 per cent of the side at the standard size; with floor (the picture shown at full size) never
// below (28000 s + 280000) / 10000, 28 pixels at the standard size.
int LetterTextHeight(int shorter, int step, bool floor);

// The full-size position of the preview offset (both scaled by the width ratio).
inline int FullSizeOffset(int previewOffset, int width, int previewWidth)
{
    return previewWidth > 0 ? static_cast<int>(std::int64_t{previewOffset} * width / previewWidth) : previewOffset;
}

// The shadow's offset right and down for a text height.
inline int ShadowOffset(int textHeight)
{
    return textHeight / 15;
}

enum LetterMode { kLetterNormal, kLetterTranslucent, kLetterInvert, kLetterColourInvert, kLetterShadow };

// Lays the 24-bit text picture over the 24-bit picture with its top-left corner at (left, top) of
// the picture (rows counted from the top; any offset, parts outside are skipped). Pure white text
// pixels are transparent. Mode 4 first halves every picture pixel under a text pixel moved by
// shadow right and down. False (nothing changed) unless both are 24 bits.
bool ComposeLetters(ImageBlock& picture, const ImageBlock& text, int left, int top, int mode, int shadow,
                    Progress& progress = NoProgress());

// What the direct tool draws pure white text with, so that it is not taken for the background.
inline void AvoidTransparentWhite(int& red, int& green, int& blue)
{
    if (red == 255 && green == 255 && blue == 255) red = green = blue = 254;
}

// The size of the generator's picture: the text (tw x th) with margin all round.
struct LetterImageSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
inline LetterImageSize LetterImageSizeFor(std::int64_t textWidth, std::int64_t textHeight, std::int64_t margin)
{
    return {2 * margin + textWidth, 2 * margin + textHeight};
}
