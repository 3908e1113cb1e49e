#pragma once
// Small DNG files for the camera raw tests, written with libtiff: a 12-bit RGGB Bayer mosaic of a
// scene given per pixel, a colour matrix that makes the camera's space linear sRGB (so a scene
// colour comes out as that colour), the camera's white balance neutral, and optionally an 8-bit
// RGB preview in the first directory with the raw data in a sub-directory, as cameras write them.

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/dib_builders.h"

struct DngLayout {
    int width = 64, height = 48;
    std::function<Rgb(int x, int y)> scene = [](int, int) { return Rgb{128, 128, 128}; }; // 0..255
    int orientation = 1;
    std::string make = "Kumirona", model = "Test Camera", lens = "Test Lens 50mm";
    std::string dateTaken = "2026:05:04 10:20:30";
    double exposureSeconds = 1.0 / 125, fNumber = 5.6;
    int previewWidth = 0, previewHeight = 0; // 0: no preview
    Rgb previewColour{200, 40, 40};
};

// Writes the file; false when libtiff fails.
bool WriteDng(const std::filesystem::path& file, const DngLayout& layout);
