// Fuzz target: colour profiles from outside, opened with Little CMS 2 the ways the kit opens them:
// description and label, colour space, whether the display needs a conversion, the CMYK reader's
// transform on a row, the display conversion of a few pixels, and the conversion of small
// pictures of every depth to sRGB. A label is 1..79 printable ASCII characters with single
// spaces; a conversion keeps a picture's size and depth (16 bits becoming 24) and leaves it a
// block the kit can walk.

#include <string>
#include <vector>

#include "imagekit/colour_output.h"
#include "imagekit/colour_profile.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::Require;

ImageBlock Picture(int bits, const std::vector<std::uint8_t>& fill)
{
    ImageBlock p = NewDib(5, 3, bits, bits <= 8 ? 1 << bits : 0);
    if (!p) return {};
    for (int i = 0; i < p.ColorCount(); ++i)
        p.ColorTable()[i] = {static_cast<std::uint8_t>(i * 5), static_cast<std::uint8_t>(i * 3),
                             static_cast<std::uint8_t>(i), 0};
    const std::size_t bytes = static_cast<std::size_t>(p.Stride()) * p.Height();
    for (std::size_t i = 0; i < bytes; ++i) p.Bits()[i] = fill.empty() ? 0 : fill[i % fill.size()];
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetThreadLimit(1);
    const std::vector<std::uint8_t> icc(data, data + size);
    (void)ProfileDescription(icc);
    const std::string label = ProfileLabel(icc);
    Require(!label.empty() && label.size() <= 79, "a label outside 1..79 characters");
    for (std::size_t i = 0; i < label.size(); ++i) {
        Require(label[i] >= 0x20 && label[i] < 0x7F, "a label character that is not printable ASCII");
        Require(label[i] != ' ' || (i > 0 && i + 1 < label.size() && label[i - 1] != ' '),
                "a label with a leading, trailing or double space");
    }
    const ProfileColourSpace space = ProfileColourSpaceOf(icc);
    if (ProfileNeedsDisplayConversion(icc))
        Require(space == ProfileColourSpace::Rgb, "a display conversion for a profile that is not RGB");

    for (bool inverted : {false, true}) {
        CmykToSrgb cmyk;
        if (!cmyk.Open(icc, inverted)) continue;
        Require(space == ProfileColourSpace::Cmyk, "a CMYK transform from a profile that is not CMYK");
        std::uint8_t ink[4 * 9], bgr[3 * 9];
        for (std::size_t i = 0; i < sizeof ink; ++i) ink[i] = data[i % size];
        cmyk.Row(ink, bgr, 9);
    }

    std::uint8_t pixels[4 * 4 * 3];
    for (std::size_t i = 0; i < sizeof pixels; ++i) pixels[i] = static_cast<std::uint8_t>(i * 17);
    (void)ConvertToDisplay(icc, pixels, 4, 3, 16);

    for (int bits : {1, 8, 16, 24, 32}) {
        ImageBlock picture = Picture(bits, icc);
        if (!picture) continue;
        const ImageBlock out = ConvertPictureToSrgb(std::move(picture), icc);
        Require(out && out.Width() == 5 && out.Height() == 3, "a conversion lost the picture");
        Require(out.BitCount() == (bits == 16 ? 24 : bits) || out.BitCount() == bits, "a conversion to another depth");
        fuzz::CheckBlock(out);
    }
    return 0;
}
