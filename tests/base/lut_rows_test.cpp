// The row table kernels on every vector level against the byte-by-byte lookup: lengths that leave
// every kind of tail, starts off any alignment, rows holding every byte value in every channel,
// and tables that take the special paths (all alike, identity, XOR) as well as unrelated ones.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "adjust/auto_correct.h"
#include "adjust/auto_levels.h"
#include "core/TMDIB.h"
#include "core/histograms.h"
#include "base/lut_rows.h"
#include "base/simd.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

struct TableSet {
    const char* name;
    ByteTable blue, green, red;
};

ByteTable Random(std::uint32_t seed)
{
    std::mt19937 random(seed);
    ByteTable t;
    for (auto& v : t) v = static_cast<std::uint8_t>(random());
    return t;
}

ByteTable Xor(int k)
{
    ByteTable t;
    for (int v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v ^ k);
    return t;
}

std::vector<TableSet> TableSets()
{
    const ByteTable a = Random(1), b = Random(2), c = Random(3);
    ByteTable steps; // neighbours differ in every slice boundary
    for (int v = 0; v < 256; ++v) steps[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(255 - v / 16 * 17);
    return {
        {"distinct", a, b, c},
        {"alike", a, a, a},
        {"two_alike", a, a, b},
        {"identity", Xor(0), Xor(0), Xor(0)},
        {"negative", Xor(255), Xor(255), Xor(255)},
        {"xor_each", Xor(1), Xor(128), Xor(77)},
        {"identity_and_table", Xor(0), steps, Xor(0)},
    };
}

// Bytes that give every value in every channel: byte i of the row is (i * 7 + i / 3) mod 256.
std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t salt)
{
    std::vector<std::uint8_t> v(count);
    for (std::size_t i = 0; i < count; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + i / 3 + salt);
    return v;
}

std::vector<std::uint8_t> Expected(const std::vector<std::uint8_t>& in, std::size_t start, std::size_t step,
                                   const TableSet& t)
{
    std::vector<std::uint8_t> out = in;
    for (std::size_t i = start; i < out.size(); ++i) {
        const std::size_t channel = (i - start) % step;
        if (channel < 3) out[i] = (channel == 0 ? t.blue : channel == 1 ? t.green : t.red)[in[i]];
    }
    return out;
}

const SimdLevel kLevels[] = {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2};

TEST(LutRows, PixelsOnEveryLevelAndLength)
{
    for (const TableSet& t : TableSets()) {
        const RowTables tables(t.blue, t.green, t.red);
        for (const SimdLevel level : kLevels) {
            const SimdLimitScope limit(level);
            for (const std::size_t step : {std::size_t{3}, std::size_t{4}}) {
                // Up to three vectors of pixels and every tail; 300 pixels reach every value.
                std::vector<std::size_t> counts;
                for (std::size_t n = 0; n <= 100; ++n) counts.push_back(n);
                counts.push_back(300);
                counts.push_back(301);
                for (const std::size_t pixels : counts) {
                    for (const std::size_t start : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
                        // The row ends exactly at the vector's end, so a kernel reading past it fails
                        // under the address sanitizer.
                        const std::vector<std::uint8_t> in =
                            Bytes(start + pixels * step, static_cast<std::uint8_t>(pixels));
                        std::vector<std::uint8_t> row = in;
                        if (step == 3) tables.Apply24(row.data() + start, pixels);
                        else tables.Apply32(row.data() + start, pixels);
                        ASSERT_EQ(row, Expected(in, start, step, t))
                            << t.name << " " << SimdLevelName(level) << " step " << step << " pixels " << pixels
                            << " start " << start;
                    }
                }
            }
        }
    }
}

TEST(LutRows, BytesOnEveryLevelAndLength)
{
    const ByteTable t = Random(9);
    for (const SimdLevel level : kLevels) {
        const SimdLimitScope limit(level);
        for (std::size_t count = 0; count <= 600; count += (count < 100 ? 1 : 37)) {
            const std::vector<std::uint8_t> in = Bytes(count + 3, 11);
            std::vector<std::uint8_t> row = in;
            TableBytes(row.data() + 3, count, t);
            std::vector<std::uint8_t> expected = in;
            for (std::size_t i = 3; i < expected.size(); ++i) expected[i] = t[in[i]];
            ASSERT_EQ(row, expected) << SimdLevelName(level) << " count " << count;
        }
    }
}

// Every entry of every table is used once, each by a byte of its own channel.
TEST(LutRows, EveryEntryOfEachChannelReached)
{
    ByteTable blue, green, red;
    for (int v = 0; v < 256; ++v) {
        blue[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v + 1);
        green[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v + 2);
        red[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v + 3);
    }
    const RowTables tables(blue, green, red);
    for (const SimdLevel level : kLevels) {
        const SimdLimitScope limit(level);
        std::vector<std::uint8_t> row24(256 * 3), row32(256 * 4);
        for (int v = 0; v < 256; ++v) {
            for (int c = 0; c < 3; ++c) {
                row24[static_cast<std::size_t>(v * 3 + c)] = static_cast<std::uint8_t>(v);
                row32[static_cast<std::size_t>(v * 4 + c)] = static_cast<std::uint8_t>(v);
            }
            row32[static_cast<std::size_t>(v * 4 + 3)] = static_cast<std::uint8_t>(v ^ 0x5A);
        }
        tables.Apply24(row24.data(), 256);
        tables.Apply32(row32.data(), 256);
        for (int v = 0; v < 256; ++v) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(row24[static_cast<std::size_t>(v * 3 + c)], static_cast<std::uint8_t>(v + 1 + c))
                    << SimdLevelName(level) << " value " << v << " channel " << c;
                ASSERT_EQ(row32[static_cast<std::size_t>(v * 4 + c)], static_cast<std::uint8_t>(v + 1 + c))
                    << SimdLevelName(level) << " value " << v << " channel " << c;
            }
            ASSERT_EQ(row32[static_cast<std::size_t>(v * 4 + 3)], static_cast<std::uint8_t>(v ^ 0x5A))
                << SimdLevelName(level) << " fourth byte of pixel " << v;
        }
    }
}

} // namespace

namespace {

ImageBlock NoisyPicture(int width, int height, std::uint32_t seed)
{
    std::mt19937 random(seed);
    ImageBlock picture = MakeDib24(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture.MemoryRow(y);
        // Narrow, different ranges per channel, so every stretch moves something.
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(30 + random() % 150);
            row[3 * x + 1] = static_cast<std::uint8_t>(60 + random() % 100);
            row[3 * x + 2] = static_cast<std::uint8_t>(10 + random() % 200);
        }
    }
    return picture;
}

class StepCount : public Progress {
public:
    void Step(int count) override { steps += count; }
    int steps = 0;
};

// The correction folds its passes into one walk: it must give what the passes give one after
// another, and step as many times as it announces.
TEST(LutRows, AutoCorrectionEqualsItsPassesOneAfterAnother)
{
    struct Case {
        AutoCorrection kind;
        bool gamma;
        int gammaValue;
    };
    const Case cases[] = {
        {AutoCorrection::BrightnessContrast, false, 100},
        {AutoCorrection::WithColour, false, 100},
        {AutoCorrection::WithColour, true, 61},
        {AutoCorrection::BrightnessContrast, true, 180},
        {AutoCorrection::WithColour, true, 0},
    };
    for (const Case& c : cases) {
        const ImageBlock source = NoisyPicture(257, 301, static_cast<std::uint32_t>(c.gammaValue));
        AutoCorrectionOptions options;
        options.clip = 7;
        options.gamma = c.gamma;
        options.gammaValue = c.gammaValue;

        ImageBlock passes = ImgKitCopy(source, "", "");
        {
            const Histograms h = ComputeHistograms(passes);
            TMDIB dib(passes);
            for (const int channel : AutoCorrectionChannels(c.kind)) {
                const Levels levels = DetectLevels(h.Channel(channel), h.pixelCount, options.clip);
                dib.StretchLevels(levels.low, levels.high, channel);
            }
            if (options.gamma) dib.AdjustGamma(options.gammaValue);
        }
        ImageBlock folded = ImgKitCopy(source, "", "");
        StepCount steps;
        ASSERT_TRUE(AutoCorrect(folded, c.kind, options, steps));
        EXPECT_TRUE(SamePixels(folded, passes)) << static_cast<int>(c.kind) << " gamma " << c.gammaValue;
        EXPECT_FALSE(SamePixels(folded, source));
        const int announced = AutoCorrectionSteps(source.Height(), c.kind, options);
        // Every announced step is made: a gamma of zero or less is no curve, so it is not announced.
        EXPECT_EQ(steps.steps, announced) << static_cast<int>(c.kind) << " gamma " << c.gammaValue;
    }
}

} // namespace

namespace {

// Every 24-bit colour once, 4096 x 4096.
ImageBlock EveryColour()
{
    const int side = 4096;
    ImageBlock colours = MakeDib24(side, side);
    for (int y = 0; y < side; ++y) {
        std::uint8_t* row = colours.PictureRow(y);
        for (int x = 0; x < side; ++x) {
            const int c = y * side + x;
            row[3 * x] = static_cast<std::uint8_t>(c);
            row[3 * x + 1] = static_cast<std::uint8_t>(c >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(c >> 16);
        }
    }
    return colours;
}

// Every 24-bit colour once, on every vector level: (299 R + 587 G + 114 B + 500) / 1000.
TEST(GreyRows, EveryColourOnEveryLevel)
{
    const ImageBlock colours = EveryColour();
    const int side = colours.Width();
    for (const SimdLevel level : kLevels) {
        const SimdLimitScope limit(level);
        const ImageBlock grey = ImgKitSetGray(ImgKitCopy(colours, "", ""), "", "");
        ASSERT_EQ(grey.BitCount(), 8);
        for (int y = 0; y < side; ++y) {
            const std::uint8_t* row = grey.PictureRow(y);
            for (int x = 0; x < side; ++x) {
                const int c = y * side + x, b = c & 255, g = (c >> 8) & 255, r = c >> 16;
                ASSERT_EQ(row[x], (299 * r + 587 * g + 114 * b + 500) / 1000)
                    << SimdLevelName(level) << " r " << r << " g " << g << " b " << b;
            }
        }
    }
}

// Rows of every length up to a few vectors, so every tail is met; 32-bit rows go through the
// chunks of the other depths.
TEST(GreyRows, EveryRowLength)
{
    for (const SimdLevel level : kLevels) {
        const SimdLimitScope limit(level);
        for (const int bits : {24, 32}) {
            for (int width = 1; width <= 80; ++width) {
                const ImageBlock picture = MakeRaw(width, 2, bits, [](int x, int y) { return NoiseValue(x, y); });
                const ImageBlock grey = ImgKitSetGray(ImgKitCopy(picture, "", ""), "", "");
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < width; ++x) {
                        const Rgb c = PixelAt(picture, x, y);
                        ASSERT_EQ(grey.PictureRow(y)[x], (299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000)
                            << SimdLevelName(level) << " bits " << bits << " width " << width << " x " << x;
                    }
            }
        }
    }
}

} // namespace

namespace {

void ExpectRotatedLikeEachColour(const ImageBlock& source, int degrees)
{
    ImageBlock rotated = ImgKitCopy(source, "", "");
    {
        TMDIB d(rotated);
        d.RotateHue(degrees);
    }
    for (int y = 0; y < source.Height(); ++y) {
        const std::uint8_t* in = source.PictureRow(y);
        const std::uint8_t* out = rotated.PictureRow(y);
        for (int x = 0; x < source.Width(); ++x) {
            int b = in[3 * x], g = in[3 * x + 1], r = in[3 * x + 2];
            RotateHueOfColor(r, g, b, degrees);
            ASSERT_EQ((std::array<int, 3>{out[3 * x], out[3 * x + 1], out[3 * x + 2]}), (std::array<int, 3>{b, g, r}))
                << "degrees " << degrees << " colour " << int{in[3 * x + 2]} << " " << int{in[3 * x + 1]} << " "
                << int{in[3 * x]} << " at x " << x;
        }
    }
}

// The row form of the hue rotation against the per-colour step: every 24-bit colour at a few
// angles, and every angle the fast form takes (and one past each end) on a noisy picture whose
// width leaves a tail.
TEST(HueRows, EveryColourAndEveryAngle)
{
    const ImageBlock colours = EveryColour();
    for (const int degrees : {-360, -133, 1, 359}) ExpectRotatedLikeEachColour(colours, degrees);
    const ImageBlock noisy = MakeRaw(61, 3, 24, [](int x, int y) { return NoiseValue(x, y); });
    for (int degrees = -361; degrees <= 361; ++degrees)
        if (degrees != 0) ExpectRotatedLikeEachColour(noisy, degrees); // 0 leaves the picture alone
}

} // namespace
