#pragma once
// The ten ways of laying a pasted 24-bit picture over a 24-bit base, pixel by pixel, with a
// transparency P of 0..100 (the base's weight). The base is changed in place where the pasted
// picture, placed with its top-left corner at (left, top) of the base (picture rows counted from
// the top, negative offsets allowed), covers it; every other base pixel stays. Rows in parallel,
// one progress step per base row. Both must be 24 bits: anything else changes nothing (false).
//
// Methods: 0 normal mix, 1 add, 2 subtract, 3 invert the pasted, 4 invert the base, 5 brighter
// first, 6 darker first, 7 AND, 8 OR, 9 XOR.

#include <cstdint>

#include "base/Progress.h"
#include "imagekit/ImageBlock.h"

inline constexpr int kCombineMethods = 10;

// One pixel: base and pasted as blue, green, red; out may be base. A method outside 0..9 copies
// the base.
void CombinePixel(int method, int transparency, const std::uint8_t* base, const std::uint8_t* pasted,
                  std::uint8_t* out);

bool Combine(ImageBlock& base, const ImageBlock& pasted, int left, int top, int method, int transparency,
             Progress& progress = NoProgress());

// Colours of a text picture laid over the base: its background and its text colour (0..255 each).
struct TextColours {
    int backRed = 255, backGreen = 255, backBlue = 255;
    int textRed = 0, textGreen = 0, textBlue = 0;
};

// The same with the pasted picture's bottom-left pixel (its first stored pixel) as a key colour:
// pasted pixels of exactly that colour leave the base alone. With antiAliased and method 0, the
// soft edge of a text picture is first mixed into the base by its estimated coverage between the
// background and the text colour; channels where the two colours are equal tell nothing and are
// left out, and a pixel with no channel left leaves the base alone.
bool CombineKeyed(ImageBlock& base, const ImageBlock& pasted, int left, int top, int method, int transparency,
                  bool antiAliased, const TextColours& colours, Progress& progress = NoProgress());

// A new picture: a copy of base with pasted laid over it at (0, 0); empty when either is not 24 bits.
ImageBlock CombineCopy(const ImageBlock& base, const ImageBlock& pasted, int method, int transparency,
                       Progress& progress = NoProgress());
