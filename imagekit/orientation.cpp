/*
 * Undoes a stored orientation number with one or two ImgKitRotation calls, handing the block from
 * step to step. ok starts true and turns false at a failed step, after which a following step
 * passes its block through.
 */
#include "imagekit/orientation.h"

#include "imagekit/imgkit.h"

namespace {

// ImgKitRotation modes.
constexpr int kTurn180 = 0, kTurnLeft = 1, kTurnRight = 2, kFlipTopBottom = 3, kMirror = 4;

ImageBlock Step(ImageBlock image, int mode, bool& ok)
{
    if (!ok) return image;
    const std::byte* before = image.data();
    ImageBlock turned = ImgKitRotation(std::move(image), "", "", mode);
    // Every mode makes a new block; a failed call returns the one it was given.
    ok = turned.data() != before;
    return turned;
}

} // namespace

ImageBlock ApplyOrientation(ImageBlock image, int orientation, bool& ok)
{
    ok = true;
    if (!image) return image;
    switch (orientation) {
    case 2: return Step(std::move(image), kMirror, ok);
    case 3: return Step(std::move(image), kTurn180, ok);
    case 4: return Step(std::move(image), kFlipTopBottom, ok);
    // In a picture H rows high, the clockwise turn takes pixel (x, y) to (H-1-y, x), and the
    // mirror then takes it to (y, x).
    case 5: return Step(Step(std::move(image), kTurnRight, ok), kMirror, ok);
    case 6: return Step(std::move(image), kTurnRight, ok);
    case 7: return Step(Step(std::move(image), kTurnRight, ok), kFlipTopBottom, ok);
    case 8: return Step(std::move(image), kTurnLeft, ok);
    default: return image;
    }
}
