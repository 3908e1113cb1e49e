#pragma once
// Pictures to and from QImage, the way every picture reaches the screen. The display image is
// built once per change of the picture and painted from there.

#include <QImage>

#include <cstdint>
#include <vector>

#include "imagekit/ImageBlock.h"

// The picture as a QImage: 1 bit as Mono, 4 and 8 bits as Indexed8 with the colour table, 16 bits
// as RGB555, 24 and 32 bits as RGB32 (fast to paint). False, with image untouched, for a block
// that is not a sound DIB or when memory runs out.
bool CopyToImage(const ImageBlock& picture, QImage& image);

// A new block holding the image's pixels: Mono/MonoLSB give 1 bit, Indexed8 8 bits (with their
// colour tables), RGB888, BGR888, RGB32 and ARGB32 give 24 bits (alpha dropped). Empty for other
// formats, a null image or one outside the picture caps.
ImageBlock DibFromBitmap(const QImage& image);

// Converts only the part rows top..top+count-1 of the picture, for painting without a full
// display image when memory is short. Null image on failure.
QImage PictureRowsToImage(const ImageBlock& picture, int top, int count);

// The image as the picture's colour profile icc means it, on an sRGB monitor, as the image
// window shows it: made RGB32 and converted when the profile needs it, else left as it is.
void ShowInSrgb(QImage& image, const std::vector<std::uint8_t>& icc);
