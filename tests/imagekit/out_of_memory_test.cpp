// Running out of memory inside a kit call, also on a worker thread, fails the call: the picture
// stays as it was and the reason says so.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/parallel.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

// Returns the picture to keep after one call, whatever the call's ownership style.
using KitCall = std::function<ImageBlock(ImageBlock)>;

ImageBlock InPlace(ImageBlock image, bool (*call)(ImageBlock&))
{
    EXPECT_FALSE(call(image));
    return image;
}

struct MemoryCase {
    const char* name;
    std::function<ImageBlock()> make;
    std::size_t limit; // bytes of the largest allocation the kit may make
    KitCall call;
};

ImageBlock Noise24(int w, int h)
{
    return MakeRaw(w, h, 24, NoiseValue);
}

class OutOfMemory : public ::testing::TestWithParam<MemoryCase> {
protected:
    void TearDown() override { ImgKitSetAllocationLimitForTesting(0); }
};

TEST_P(OutOfMemory, CallFailsAndKeepsThePicture)
{
    const MemoryCase& c = GetParam();
    SetThreadLimit(4);
    ImageBlock picture = c.make();
    ImageBlock original = ImgKitCopy(picture, "", "");
    ASSERT_TRUE(original);

    ImgKitSetAllocationLimitForTesting(c.limit);
    ImageBlock kept = c.call(std::move(picture));
    ImgKitSetAllocationLimitForTesting(0);
    SetThreadLimit(0);

    EXPECT_TRUE(ImgKitOutOfMemory()) << ImgKitLastError();
    EXPECT_EQ(ImgKitLastError(), "out of memory");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(SameBytes(kept, original));
}

INSTANTIATE_TEST_SUITE_P(
    Kit, OutOfMemory,
    ::testing::Values(
        // 30 output rows of 180,000 operations each go to the workers; each worker's column sums
        // (20000 x 3 x 4 bytes) are over the limit, the result block (9,040 bytes) is not.
        MemoryCase{"box_average_buffer_on_a_worker", [] { return Noise24(20000, 60); }, 100'000,
                   [](ImageBlock p) { return ImgKitImageSize(std::move(p), "", "", 100, 30); }},
        MemoryCase{"quarter_turn_result_block", [] { return Noise24(300, 200); }, 1'000,
                   [](ImageBlock p) { return ImgKitRotation(std::move(p), "", "", 2); }},
        MemoryCase{"cut_result_block", [] { return Noise24(300, 200); }, 1'000,
                   [](ImageBlock p) { return ImgKitRectCut(std::move(p), "", "", 10, 10, 250, 150); }},
        MemoryCase{"reduction_result_block", [] { return Noise24(300, 200); }, 1'000,
                   [](ImageBlock p) { return ImgKitConvertColor(std::move(p), 8, 0, 1, "", ""); }},
        MemoryCase{"grey_result_block", [] { return Noise24(300, 200); }, 1'000,
                   [](ImageBlock p) { return ImgKitSetGray(std::move(p), "", ""); }},
        // In place: the sample copy is made before any row changes.
        MemoryCase{
            "emboss_sample_copy", [] { return MakeDib8Gray(600, 600, [](int x, int y) { return (x * y) & 255; }); },
            100'000,
            [](ImageBlock p) { return InPlace(std::move(p), [](ImageBlock& b) { return ImgKitEmboss(b, "", ""); }); }},
        MemoryCase{"edge_sample_copy", [] { return Noise24(600, 600); }, 100'000,
                   [](ImageBlock p) {
                       return InPlace(std::move(p), [](ImageBlock& b) {
                           return ImgKitFilter(b, "", "", ImgKitEdgeFilter::Laplacian);
                       });
                   }}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(OutOfMemoryReason, CopyFailsAndOtherFailuresAreNotOutOfMemory)
{
    const ImageBlock picture = Noise24(64, 64);
    ImgKitSetAllocationLimitForTesting(1'000);
    const ImageBlock copy = ImgKitCopy(picture, "", "");
    ImgKitSetAllocationLimitForTesting(0);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(ImgKitOutOfMemory());

    // A later failure of another kind clears it, and without the limit the same call works.
    ImageBlock kept = ImgKitRotation(ImgKitCopy(picture, "", ""), "", "", 9);
    EXPECT_FALSE(ImgKitOutOfMemory());
    EXPECT_TRUE(ImgKitCopy(picture, "", ""));
    EXPECT_FALSE(ImgKitOutOfMemoryMessage().empty());
}

} // namespace
