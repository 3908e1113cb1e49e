#pragma once
// Turning a picture upright from the orientation its camera recorded (the EXIF values 1..8,
// mirrored ones included), with the kit's quarter turns and flips.

#include "imagekit/ImageBlock.h"

// 1 top-left (as stored), 2 mirrored left-right, 3 turned 180, 4 mirrored top-bottom, 5 mirrored
// along the main diagonal, 6 stored turned a quarter to the left (shown turned right), 7 mirrored
// along the other diagonal, 8 stored turned a quarter to the right. Any other value changes
// nothing. On failure (memory) the picture comes back as it was and false is returned in ok.
ImageBlock ApplyOrientation(ImageBlock image, int orientation, bool& ok);
