#pragma once
// Pictures as other programs exchange them on the clipboard: PNG and BMP file bytes. Writing:
// PNG keeps every depth; BMP takes 1, 4, 8 and 24 bits (16 and 32 bits are written as 24).
// Reading: PNG, a BMP file, or a bare DIB (header, colour table, rows) as some programs offer it;
// sizes outside the kit's picture caps are refused before any pixel memory is taken. Empty block
// or false on failure, with the reason in ImgKitLastError().

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imagekit/ImageBlock.h"

enum class ClipboardFormat { Png, Bmp };

bool EncodeClipboardPicture(const ImageBlock& picture, ClipboardFormat format, std::vector<std::uint8_t>& out);
ImageBlock DecodeClipboardPicture(const void* data, std::size_t size, ClipboardFormat format);
