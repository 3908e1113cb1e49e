#pragma once
// Laying a frame or bubble template on a 24-bit picture: the sizes the two tools give it, the
// black-keyed marker image shown while it is dragged, and the two compositions. The template's
// resampled pixels come from CDIB32's sampler, so their colours are already scaled by alpha;
// each covered canvas channel c becomes ((255 - A) * c + t * A) / 255.

#include "compose/CDIB32.h"
#include "imagekit/ImageBlock.h"

struct TemplateSize {
    int width = 0;
    int height = 0;
    bool operator==(const TemplateSize&) const = default;
};

// The frame for a box of boxWidth x boxHeight at size adjustment s (-50..50, per cent over 100);
// keepAspect gives the largest size with the template's proportions (tw x th) inside that box.
// All divisions truncate; a side may come out 0.
TemplateSize FrameSize(int boxWidth, int boxHeight, int s, bool keepAspect, int tw, int th);
// The bubble: a third of the box at s = 0 (s -50..300), always with the template's proportions.
TemplateSize BubbleSize(int boxWidth, int boxHeight, int s, int tw, int th);
// Full-picture offset of a preview offset: v * full / preview, truncated.
int ScaleOffset(int previewOffset, int full, int preview);

// The marker: 24 bits, the template's size; pixels with alpha of 128 or more keep their colour
// (each 0 raised to 1), the rest, and always the bottom-left pixel, are black.
ImageBlock MakeDragThumbnail(const CDIB32& image);

// A 150 x 150, 24-bit thumbnail for a template of the user's: the template fitted with its
// proportions into the middle 140 x 140 (each side at least 1) and blended over a light grey
// ground (222, 226, 232). Empty when memory runs out.
ImageBlock MakeTemplateThumbnail(const CDIB32& image);

// A copy of the 24-bit picture with the template, resampled to size, blended at (x, y) from the
// top-left and clipped to the picture. Empty when memory runs out or a side of size is 0.
ImageBlock ComposeOnPicture(const ImageBlock& picture, const CDIB32& image, TemplateSize size, int x, int y);
// A new picture of size: black, with the part of the picture under the template (the picture
// region from (x, y)) copied in, and the template blended over all of it.
ImageBlock ComposeOnFrameCanvas(const ImageBlock& picture, const CDIB32& image, TemplateSize size, int x, int y);
