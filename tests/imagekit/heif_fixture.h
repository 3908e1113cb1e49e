#pragma once
// HEIF and AVIF files made with libheif for the kit's tests.

#include <filesystem>

#include <libheif/heif.h>

// A picture of width x height, red on its left half and blue on its right; false when no encoder
// for the format is installed. nclxPrimaries, when not 0, writes the colour as coded parameters
// with the sRGB curve.
bool EncodeHeif(const std::filesystem::path& file, heif_compression_format format, int width, int height,
                int nclxPrimaries = 0);
