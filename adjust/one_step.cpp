/*
 * Chains kit calls into the sepia command, moving the picture from step to step; Sepia puts
 * SepiaTone between two FullColour calls because toning accepts only 24 bits and leaves 8.
 */
#include "adjust/one_step.h"

#include <utility>

#include "imagekit/imgkit.h"

ImageBlock SepiaTone(ImageBlock picture, Progress& progress)
{
    // An empty or still unconverted picture passes straight through, without progress steps.
    if (!picture || picture.BitCount() != 24) return picture;
    ImageBlock grey = ImgKitSetGray(std::move(picture), "", "");
    progress.Step(30);
    ImgKitRGB(grey, "", "", kSepiaTint.r, kSepiaTint.g, kSepiaTint.b);
    progress.Step(40);
    return grey;
}

ImageBlock Sepia(ImageBlock picture, Progress& progress)
{
    picture = FullColour(std::move(picture));
    progress.Step(30);
    picture = FullColour(SepiaTone(std::move(picture), progress));
    progress.Step(30);
    return picture;
}

ImageBlock FullColour(ImageBlock picture, std::string_view caption, std::string_view text)
{
    if (!picture || picture.BitCount() == 24) return picture;
    return ImgKitConvertColor(std::move(picture), 24, 0, 0, caption, text);
}
