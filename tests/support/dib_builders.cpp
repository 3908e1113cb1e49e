/*
 * Builds in-memory pictures for tests and reads their pixels back as Rgb or palette indexes. The
 * palette builders end in MakeDibIndexed, which packs the pixels, while SetPixel24 and MakeRaw
 * write the deeper formats. PixelAt undoes the packing, so SamePixels and Psnr can compare
 * pictures of different depths. Packing here and unpacking in IndexAt and PixelAt must stay in
 * step. Scratch folders and whole-file reads and writes complete the set.
 */
#include "tests/support/dib_builders.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "imagekit/atomic_file.h"

std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

ImageBlock MakeDib24(int width, int height, Rgb colour)
{
    return MakeDib24(width, height, [colour](int, int) { return colour; });
}

ImageBlock MakeDib24(int width, int height, const std::function<Rgb(int x, int y)>& fn)
{
    ImageBlock block = NewDib(width, height, 24, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel24(block, x, y, fn(x, y));
    return block;
}

ImageBlock MakeDibIndexed(int width, int height, int bits, const std::vector<Rgb>& table,
                          const std::function<int(int x, int y)>& fn)
{
    ImageBlock block = NewDib(width, height, bits, static_cast<int>(table.size()));
    RgbQuad* t = block.ColorTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        t[i] = {static_cast<std::uint8_t>(table[i].b), static_cast<std::uint8_t>(table[i].g),
                static_cast<std::uint8_t>(table[i].r), 0};
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = block.PictureRow(y);
        for (int x = 0; x < width; ++x) {
            const int v = fn(x, y);
            if (bits == 8) {
                row[x] = static_cast<std::uint8_t>(v);
            } else if (bits == 4) {
                // The left pixel of a pair sits in the high four bits. Only the pixel's own four
                // bits are cleared and set, so its neighbour in the byte survives.
                const int shift = (x % 2 == 0) ? 4 : 0;
                row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & ~(0xF << shift)) | ((v & 0xF) << shift));
            } else {
                // Bit 7 is the leftmost pixel: x = 10 goes to byte 1, shift 5.
                const int shift = 7 - x % 8;
                row[x / 8] = static_cast<std::uint8_t>((row[x / 8] & ~(1 << shift)) | ((v & 1) << shift));
            }
        }
    }
    return block;
}

ImageBlock MakeDib8Gray(int width, int height, const std::function<int(int x, int y)>& fn)
{
    std::vector<Rgb> table(256);
    for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = Gray(i);
    return MakeDibIndexed(width, height, 8, table, fn);
}

ImageBlock MakeRaw(int width, int height, int bits, const std::function<std::uint32_t(int x, int y)>& raw)
{
    if (bits <= 8) {
        const int n = 1 << bits;
        std::vector<Rgb> table(static_cast<std::size_t>(n));
        // Red climbs strictly with i, so no two entries are alike. With 4 bits, entry 1 is {17,
        // 238, 7}.
        for (int i = 0; i < n; ++i) table[i] = {i * 255 / (n - 1), 255 - i * 255 / (n - 1), (i * 7) & 255};
        const auto mask = static_cast<std::uint32_t>(n - 1);
        return MakeDibIndexed(width, height, bits, table,
                              [&](int x, int y) { return static_cast<int>(raw(x, y) & mask); });
    }
    ImageBlock block = NewDib(width, height, bits, 0);
    const int bytes = bits / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = raw(x, y);
            // Lowest byte first: 0x112233 in 24 bits is stored as 33 22 11, which PixelAt reads as
            // red 0x11.
            for (int k = 0; k < bytes; ++k)
                block.PictureRow(y)[x * bytes + k] = static_cast<std::uint8_t>(v >> (8 * k));
        }
    return block;
}

std::uint32_t NoiseValue(int x, int y)
{
    // Unsigned arithmetic wraps by definition, so a pixel gives the same value on every run. Pixel
    // (0, 0) gives 0.
    std::uint32_t v = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    v ^= v >> 13;
    return v * 2654435761u;
}

bool SameBytes(const ImageBlock& a, const ImageBlock& b)
{
    // Sizes are compared before memcmp, which could otherwise read past the shorter block. A block
    // that tests false matches nothing, not even another such block.
    return a && b && a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

int IndexAt(const ImageBlock& image, int x, int y)
{
    const std::uint8_t* row = image.PictureRow(y);
    switch (image.BitCount()) {
    case 8: return row[x];
    case 4: return (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0xF;
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    default: throw std::logic_error("IndexAt on a picture without a colour table");
    }
}

Rgb PixelAt(const ImageBlock& image, int x, int y)
{
    const std::uint8_t* row = image.PictureRow(y);
    switch (image.BitCount()) {
    case 24: return {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]};
    case 32: return {row[x * 4 + 2], row[x * 4 + 1], row[x * 4]};
    case 16: {
        const int v = row[x * 2] | (row[x * 2 + 1] << 8);
        // Repeats the top three bits below the five, so the full range is reached: 0 stays 0, 16
        // becomes 132 and 31 becomes 248 | 7 = 255.
        auto expand = [](int c) { return (c << 3) | (c >> 2); };
        return {expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31)};
    }
    // Palette depths go through the colour table; a depth that IndexAt does not know either ends
    // in its logic_error.
    default: {
        const RgbQuad q = image.ColorTable()[IndexAt(image, x, y)];
        return {q.rgbRed, q.rgbGreen, q.rgbBlue};
    }
    }
}

void SetPixel24(ImageBlock& image, int x, int y, Rgb c)
{
    std::uint8_t* p = image.PictureRow(y) + x * 3;
    p[0] = static_cast<std::uint8_t>(c.b);
    p[1] = static_cast<std::uint8_t>(c.g);
    p[2] = static_cast<std::uint8_t>(c.r);
}

bool SamePixels(const ImageBlock& a, const ImageBlock& b)
{
    if (!a || !b || a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(PixelAt(a, x, y) == PixelAt(b, x, y))) return false;
    return true;
}

double Psnr(const ImageBlock& a, const ImageBlock& b)
{
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            sum += (p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b);
        }
    const double mse = sum / (3.0 * a.Width() * a.Height());
    // Equal pictures would divide by zero, hence the fixed 99. With every channel off by 1 the
    // mean square error is 1 and the result about 48.1 dB.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

TempDir::TempDir()
{
    path_ = kit::MakeTemporaryFolder("kumirona-test-");
    // Throwing here means that no TempDir exists with an empty path, so the destructor has a real
    // folder name to work on.
    if (path_.empty()) throw std::runtime_error("mkdtemp failed");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    // A missing or empty file puts nothing in the stream, and the result is an empty string.
    ss << in.rdbuf();
    return ss.str();
}
