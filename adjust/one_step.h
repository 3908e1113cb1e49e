#pragma once
// The one-step colour commands on a picture, for the main window's commands and the CLI alike.
//
// Sepia: full colour, grey scale, the warm tint on the grey table, full colour again. SepiaTone is
// the middle of it on a full-colour picture and returns the tinted 8-bit grey picture (the
// picture it was given when a step fails); Sepia is the whole command on any depth. Both step
// progress in the shares of the command's job of kSepiaSteps: 30 for each conversion to full
// colour, 30 for the grey scale and 40 for the tint.

#include <string_view>

#include "adjust/colour_balance.h"
#include "base/Progress.h"
#include "imagekit/ImageBlock.h"

inline constexpr int kSepiaSteps = 130;
inline constexpr RgbOffsets kSepiaTint{30, 0, -30};

ImageBlock SepiaTone(ImageBlock picture, Progress& progress = NoProgress());
ImageBlock Sepia(ImageBlock picture, Progress& progress = NoProgress());

// "フルカラー画像へ変換": a palette, 16 or 32-bit picture as 24 bits; a 24-bit one as it is. The kit
// shows its own progress when given a caption and a text.
ImageBlock FullColour(ImageBlock picture, std::string_view caption = "", std::string_view text = "");
