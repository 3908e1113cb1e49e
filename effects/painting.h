#pragma once
// Painting and illustration styles, built from whole-picture steps. Each step takes a 24-bit
// picture and returns a NEW 24-bit picture of the same size (empty when the argument is not 24
// bits or memory runs out), leaving its argument as it was. A style is a short list of steps.
// Steps run their rows in parallel except BlurCopy, which feeds its own results forward.

#include <functional>

#include "imagekit/ImageBlock.h"

// Per channel 3 x 3 median; the outermost rows and columns are copied.
ImageBlock MedianCopy(const ImageBlock& picture);
// Recursive weighted 3 x 3 blur, rows from the top, left to right, each result feeding the next:
// centre 2v (weight 200), sides v (100 each), diagonals v / 2 (50 each), sum x 100 / weights
// present.
ImageBlock BlurCopy(const ImageBlock& picture);
// v - amount x (sum of the eight neighbours - 8v) / 100, clamped; borders copied.
ImageBlock SharpenCopy(const ImageBlock& picture, int amount);
// Roberts edges, kPenGain times as strong (at most 255), reversed: dark outlines on light.
inline constexpr int kPenGain = 4;
ImageBlock ColourPen(const ImageBlock& picture);
// The same outlines in grey, stored at 24 bits.
ImageBlock BlackPen(const ImageBlock& picture);
ImageBlock SaturationCopy(const ImageBlock& picture, int amount);
ImageBlock GammaCopy(const ImageBlock& picture, int gamma100);
// Levels stretch between the brightness levels where the running histogram first passes low and
// high per cent of the pixels; a level not found leaves the picture as it was.
ImageBlock LevelsCopy(const ImageBlock& picture, int lowPercent, int highPercent);
// Grey, stored at 24 bits.
ImageBlock GreyCopy(const ImageBlock& picture);
ImageBlock InvertCopy(const ImageBlock& picture);
// (CombineCopy, the combination methods, is in core/combine.h.)

// The levels where the running brightness histogram first passes the two per cents (-1: never).
struct LevelMarks {
    int low = -1;
    int high = -1;
};
LevelMarks FindLevelMarks(const ImageBlock& picture, int lowPercent, int highPercent);

// Styles 1 to 8 and 9, the line drawing. Settings a style does not use are ignored.
struct PaintSettings {
    int brush = 6;    // 筆使い 4..7 (styles 1, 4, 5, 6)
    int palette = 10; // 色使い 0..20 (styles 1, 2, 4, 5, 6), 0..10 (3, 7, 8)
    int black = 10;   // 黒ベタの強さ 1..20 (1, 4, 5, 6), 3..7 (3, 7, 8)
    int relief = 7;   // 凹凸 5..10 (4, 5, 6, and 7, 8 borrow it)
    int edges = 8;    // 輪郭抽出 6..10 (9)
    int pen = 0;      // 0 colour pen, 1 black pen
};
inline constexpr int kPaintStyles = 9;

// The design values of a style's controls, and the ranges they are held to.
PaintSettings DefaultPaintSettings(int style);
PaintSettings ClampPaintSettings(int style, PaintSettings settings);
// Steps a style counts, delivering the result included (10, 10, 12, 11, 12, 14, 13, 15, 7).
int PaintStepCount(int style);

// Runs a style on a copy of source (any depth: made 24 bits first). stepDone(n) is called after
// steps 1 .. count - 1 (the last, delivering the result, is the caller's). Empty when the style
// is unknown or memory runs out.
ImageBlock PaintPicture(const ImageBlock& source, int style, const PaintSettings& settings,
                        const std::function<void(int step)>& stepDone = {});
