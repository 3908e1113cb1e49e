// Fuzz target: the frame and bubble template decoder. A decoded template must be within the caps,
// survive the sampler, the resampler and the marker, and encode back to a stream that decodes to
// the same pixels.

#include <cstring>

#include "compose/template_compose.h"
#include "compose/template_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetThreadLimit(1);
    if (size >= 8) {
        // Large claimed sizes only fill memory with black for longer; the caps have their own tests.
        std::int32_t w = 0, h = 0;
        std::memcpy(&w, data, 4);
        std::memcpy(&h, data + 4, 4);
        if (w > 0 && h > 0 && std::int64_t{w} * h > fuzz::kCheckArea) return 0;
    }
    std::string reason;
    const auto image = DecodeTemplate({data, size}, &reason);
    if (!image) {
        fuzz::Require(!reason.empty(), "refused without a reason");
        return 0;
    }
    fuzz::Require(image->bitCount == 32 && image->width > 0 && image->height > 0, "bad template header");
    fuzz::Require(image->width <= kMaxTemplateSide && image->height <= kMaxTemplateSide, "template over the cap");
    const auto back = DecodeTemplate(EncodeTemplate(*image));
    fuzz::Require(back && back->width == image->width && back->height == image->height, "re-encoded template refused");
    fuzz::Require(std::memcmp(back->bits, image->bits, 4 * static_cast<std::size_t>(image->pixelCount)) == 0,
                  "re-encoded template decodes to other pixels");
    const ImageBlock marker = MakeDragThumbnail(*image);
    fuzz::Require(static_cast<bool>(marker), "no marker for a decoded template");
    int b = 0, g = 0, r = 0, a = 0;
    image->Sample((image->width - 1) * 1000, (image->height - 1) * 1000 - 1, b, g, r, a);
    fuzz::Require(b >= 0 && b <= 255 && a >= 0 && a <= 255, "sample out of range");
    const ImageBlock picture = NewDib(7, 5, 24, 0);
    fuzz::Require(static_cast<bool>(ComposeOnFrameCanvas(picture, *image, {9, 4}, -2, 1)), "frame canvas failed");
    fuzz::Require(image->Resample(3, 11) == 0 && image->width == 3, "resample failed");
    return 0;
}
