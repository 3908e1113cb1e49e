#pragma once
// Camera raw files (DNG, CR2, CR3, NEF, ARW, RAF, ORF, RW2, PEF) through LibRaw: the camera's
// sensor data developed with the options below, LibRaw's default demosaic, sRGB at 8 bits a
// channel (24-bit pictures), the file's orientation applied. Raw formats have weak magic, so a
// file is taken as raw by its name; bytes without a name only when they show it (DNG, CR2, CR3,
// RAF, ORF, RW2). The kit's loads (ImgKitFileType, ImgKitFileLoad, LoadPictureWithMetadata) read
// raw files through this; the file is never written.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>

#include "imagekit/ImageBlock.h"

// How raw files are developed; process-wide, set from the settings (the option page "RAW 現像").
// whiteBalance 0 the camera's, 1 automatic (averaged over the picture), 2 daylight.
// brightness in percent 25..400 (100 as the camera exposed). highlight 0 clip, 1 blend, 2 rebuild.
// halfSize: every raw decode at half the size, for speed.
struct ImgKitRawOptions {
    int whiteBalance = 0;
    int brightness = 100;
    int highlight = 0;
    bool halfSize = false;
};
void ImgKitSetRawOptions(const ImgKitRawOptions& options);
ImgKitRawOptions ImgKitCurrentRawOptions();

// True for a file name with one of the raw extensions above (any case).
bool IsRawFileName(const std::filesystem::path& file);

// The upright size of the developed picture of raw bytes (turned as the file says when upright);
// false with a reason when LibRaw cannot read them.
bool ReadRawSize(const std::uint8_t* data, std::size_t size, bool upright, int& width, int& height);

// For thumbnails and quick views: the file's embedded preview when it is at least minWidth x
// minHeight once upright, else a half-size decode (a whole one when half the size falls short);
// 24 bits, turned when upright. Empty with a reason on failure.
ImageBlock DecodeRawReduced(const std::uint8_t* data, std::size_t size, int minWidth, int minHeight, bool upright);

// DecodeRawReduced on a file (read as the kit's loads read it), for views that fit the picture to
// a screen: needed(fullWidth, fullHeight) gives the least width and height wanted of the upright
// developed picture, whose size also goes to fullWidth and fullHeight.
ImageBlock LoadRawReduced(const std::filesystem::path& file,
                          const std::function<std::pair<int, int>(int width, int height)>& needed, bool upright,
                          int& fullWidth, int& fullHeight);
