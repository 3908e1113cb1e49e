#pragma once
// The picture on the user's clipboard, as other programs read and write it: PNG and BMP bytes
// under "image/png" and "image/bmp"; a picture offered only as Qt's image data is read too.

#include "imagekit/ImageBlock.h"

class QMimeData;
class QWidget;

// Replaces the clipboard's content with the picture. False when it cannot be encoded.
bool ImgKitSetToClipBrd(QWidget* owner, const ImageBlock& picture);
// The clipboard's picture as a new block; empty when it holds none the kit can read (or one
// beyond the picture caps).
ImageBlock ImgKitGetFromClipBrd(QWidget* owner);
// Whether the data offers a picture at all (the paste commands' enabling).
bool ClipboardHoldsPicture(const QMimeData* data);
