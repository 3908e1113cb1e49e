// Fuzz target: the desktop's shared thumbnails (PNG files other programs write into the user's
// cache). A decoded one is a 24-bit picture within the side asked for, with text keys a PNG may
// hold; encoded again with its texts, it decodes to the same pixels and texts.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "browser/shared_thumbnails.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    SetThreadLimit(1);
    const int maxSide = size && (data[size - 1] & 1) ? kSharedNormalSide : kSharedLargeSide;
    ImageBlock picture;
    std::map<std::string, std::string> text;
    if (!DecodeSharedThumbnailPng({data, size}, maxSide, picture, text)) return 0;
    Require(picture && picture.BitCount() == 24, "a shared thumbnail that is not 24 bits");
    Require(picture.Width() <= maxSide && picture.Height() <= maxSide, "a shared thumbnail over the side asked for");
    fuzz::CheckBlock(picture);
    for (const auto& [key, value] : text) Require(!key.empty() && key.size() <= 79, "a text key PNG cannot hold");

    std::vector<std::uint8_t> png;
    Require(EncodeSharedThumbnailPng(picture, text, png), "a decoded thumbnail cannot be written again");
    ImageBlock again;
    std::map<std::string, std::string> textAgain;
    Require(DecodeSharedThumbnailPng(png, maxSide, again, textAgain), "a written thumbnail cannot be read again");
    Require(again.Width() == picture.Width() && again.Height() == picture.Height(), "written again at another size");
    for (int y = 0; y < picture.Height(); ++y)
        Require(
            std::memcmp(again.PictureRow(y), picture.PictureRow(y), 3 * static_cast<std::size_t>(picture.Width())) == 0,
            "written again with other pixels");
    Require(textAgain == text, "written again with other texts");
    return 0;
}
