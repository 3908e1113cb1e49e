#pragma once
// Small pictures built in code for the tests, and ways to look at their pixels.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "imagekit/ImageBlock.h"

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c);

inline Rgb Gray(int v)
{
    return {v, v, v};
}

// 24-bit picture of one colour, or coloured by fn(x, y) with y counted from the top.
ImageBlock MakeDib24(int width, int height, Rgb colour = {});
ImageBlock MakeDib24(int width, int height, const std::function<Rgb(int x, int y)>& fn);
// 8-bit picture with a 256-level grey table whose pixel (x, y) has index fn(x, y).
ImageBlock MakeDib8Gray(int width, int height, const std::function<int(int x, int y)>& fn);
// Palette picture of 1, 4 or 8 bits with the given table (at most 2^bits entries).
ImageBlock MakeDibIndexed(int width, int height, int bits, const std::vector<Rgb>& table,
                          const std::function<int(int x, int y)>& fn);

// The depths the kit holds, for tests that run over all of them.
inline constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
// A picture of any depth whose pixel (x, y) holds raw(x, y): a palette index (the table has
// 2^bits distinct colours), a 5-5-5 word, 0xRRGGBB or 0xAARRGGBB.
ImageBlock MakeRaw(int width, int height, int bits, const std::function<std::uint32_t(int x, int y)>& raw);
// A well-mixed 32-bit value for pixel (x, y).
std::uint32_t NoiseValue(int x, int y);
// The same block byte for byte, row padding included (sub-byte results must not leave stray bits).
bool SameBytes(const ImageBlock& a, const ImageBlock& b);

// Colour of the pixel (x, y from the top) of any depth the kit holds (16 bits as 5-5-5).
Rgb PixelAt(const ImageBlock& image, int x, int y);
// Palette index of the pixel (x, y from the top) of a 1, 4 or 8-bit picture.
int IndexAt(const ImageBlock& image, int x, int y);
void SetPixel24(ImageBlock& image, int x, int y, Rgb colour);
// Same size and the same colour at every pixel.
bool SamePixels(const ImageBlock& a, const ImageBlock& b);
// Peak signal-to-noise ratio of b against a (same size) over the three channels, in dB; 99 when equal.
double Psnr(const ImageBlock& a, const ImageBlock& b);

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& file);
