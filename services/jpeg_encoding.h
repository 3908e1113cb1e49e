#pragma once
// The two JPEG encoding settings of the option dialog: "JpegOptimizeCoding" (optimised Huffman
// tables) and "JpegProgressive", each 0 or 1, both 0 by default.

#include "imagekit/imgkit.h"

// Reads both (writing the defaults when missing).
ImgKitJpegEncoding ReadJpegEncoding();
void WriteJpegEncoding(ImgKitJpegEncoding encoding);
// Reads both and hands them to the kit, for every save that follows.
void ApplyJpegEncodingSettings();
