#pragma once
// Pictures made for places that carry no colour profile (thumbnails, catalogue pictures, the
// wallpaper, printed pages): their colours converted from the photo's profile to sRGB, which is
// what those places assume. The picture a window edits keeps its stored values; only such
// outputs are converted.

#include <cstdint>
#include <vector>

#include "imagekit/ImageBlock.h"

// The picture in sRGB: 24- and 32-bit pixels, and the colour table of 1-, 4- and 8-bit pictures,
// converted from icc (16-bit pictures become 24-bit first). The block comes back as it was when
// icc is empty, sRGB, not an RGB profile, or unreadable, and when memory runs out.
ImageBlock ConvertPictureToSrgb(ImageBlock picture, const std::vector<std::uint8_t>& icc);
