// JPEG saving with and without optimised Huffman tables and progressive scans: the files differ,
// the pixels they decode to do not. Large blocks: zero-filled and copied exactly.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"
#include "tests/support/dib_builders.h"

namespace {

using Buffer = std::vector<std::uint8_t>;

// Restores the process-wide encoding when a test ends.
class EncodingScope {
public:
    // The old setting is read in the initialiser list, which runs before the body installs the new
    // one.
    explicit EncodingScope(ImgKitJpegEncoding e) : kept_(ImgKitCurrentJpegEncoding()) { ImgKitSetJpegEncoding(e); }
    ~EncodingScope() { ImgKitSetJpegEncoding(kept_); }
    // A copy would restore the setting a second time, possibly in the middle of another scope.
    EncodingScope(const EncodingScope&) = delete;
    EncodingScope& operator=(const EncodingScope&) = delete;

private:
    ImgKitJpegEncoding kept_;
};

ImageBlock Noisy(int width, int height)
{
    ImageBlock b = NewDib(width, height, 24, 0);
    // The fixed seed makes every run encode the same picture, so the size comparison between
    // encodings is repeatable.
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = b.PictureRow(y);
        for (int i = 0; i < width * 3; ++i) {
            seed = seed * 1103515245u + 12345u;
            // A slanting ramp plus noise of 0 to 31 from the top five bits of the generator. The
            // sum wraps at 256 when narrowed to a byte.
            p[i] = static_cast<std::uint8_t>((i * 7 + y * 3) / 2 + (seed >> 27));
        }
    }
    return b;
}

Buffer Encode(const ImageBlock& image, ImgKitJpegEncoding e)
{
    EncodingScope scope(e);
    kit::KitJob job("", "");
    Buffer out;
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value.
    // Quality is the same for every encoding, so the quantised data is too.
    EXPECT_TRUE(kit::JpegEncode(image, 85, out, job)) << ImgKitLastError();
    return out;
}

ImageBlock Decode(const Buffer& bytes)
{
    kit::KitJob job("", "");
    return kit::JpegDecode(kit::Bytes(bytes.data(), bytes.size()), job);
}

bool HasMarker(const Buffer& b, std::uint8_t marker)
{
    // Adding 1 to i, rather than taking 1 from the size, keeps an empty buffer from wrapping round
    // to a huge bound. In compressed scan data a plain 0xFF is followed by a zero byte, so it does
    // not pass for a frame marker.
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == marker) return true;
    return false;
}

TEST(JpegEncoding, PlainByDefault)
{
    const ImgKitJpegEncoding e = ImgKitCurrentJpegEncoding();
    EXPECT_FALSE(e.optimizeCoding);
    EXPECT_FALSE(e.progressive);
}

TEST(JpegEncoding, EveryEncodingDecodesToTheSamePixels)
{
    for (const int bits : {24, 8}) {
        // Neither 67 nor 45 is a multiple of 8, so the right and bottom edges have partly filled
        // blocks.
        ImageBlock picture = Noisy(67, 45);
        if (bits == 8) picture = ImgKitSetGray(std::move(picture), "", "");
        ASSERT_TRUE(picture);
        const Buffer plain = Encode(picture, {false, false});
        const Buffer optimized = Encode(picture, {true, false});
        const Buffer progressive = Encode(picture, {false, true});
        const Buffer both = Encode(picture, {true, true});
        EXPECT_LT(optimized.size(), plain.size()) << bits;
        EXPECT_TRUE(HasMarker(plain, 0xC0) && !HasMarker(plain, 0xC2)) << "baseline " << bits;
        EXPECT_TRUE(HasMarker(progressive, 0xC2)) << "progressive " << bits;
        const ImageBlock reference = Decode(plain);
        ASSERT_TRUE(reference);
        // Huffman tables and scan order only change how the coefficients are stored; the loss
        // happens earlier, so the decoded bytes must match exactly.
        for (const Buffer* file : {&optimized, &progressive, &both}) {
            const ImageBlock decoded = Decode(*file);
            ASSERT_TRUE(decoded);
            // Sizes must agree first, or the comparison below could read past the shorter block.
            ASSERT_EQ(decoded.size(), reference.size());
            EXPECT_EQ(std::memcmp(decoded.data(), reference.data(), reference.size()), 0) << bits;
        }
    }
}

TEST(LargeBlock, ZeroFilledAndCopiedExactly)
{
    // Above the size from which blocks are mapped on their own and copies run in slices.
    const std::size_t bytes = (std::size_t{5} << 20) + 123;
    ImageBlock block = ImageBlock::Allocate(bytes);
    ASSERT_TRUE(block);
    ASSERT_EQ(block.size(), bytes);
    std::size_t nonZero = 0;
    // Counts instead of checking byte by byte, so a failure gives one message rather than
    // millions.
    for (std::size_t i = 0; i < bytes; ++i) nonZero += block.data()[i] != std::byte{0};
    EXPECT_EQ(nonZero, 0u);
    // i * 31 alone repeats every 256 bytes. Adding the megabyte number makes a slice copied from
    // the wrong megabyte differ.
    for (std::size_t i = 0; i < bytes; ++i) block.data()[i] = static_cast<std::byte>(i * 31 + (i >> 20));
    const ImageBlock copy = ImgKitCopy(block, "", "");
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy.size(), bytes);
    EXPECT_EQ(std::memcmp(copy.data(), block.data(), bytes), 0);
}

} // namespace
