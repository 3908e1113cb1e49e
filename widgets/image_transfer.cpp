/*
 * Copies pictures between device-independent bitmap blocks and QImage, and converts an image for
 * display by its colour profile. From block to image, SoundBlock has to accept the block before
 * Rows allocates the image and ConvertRow fills it line by line, because neither checks sizes
 * again. DibFromBitmap goes the other way and ShowInSrgb works on a finished image.
 */
#include "widgets/image_transfer.h"

#include "imagekit/colour_profile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

bool SoundBlock(const ImageBlock& b)
{
    // The size is tested first, since the header may only be read when the block is long enough to
    // hold one.
    if (!b || b.size() < sizeof(BitmapInfoHeader)) return false;
    const BitmapInfoHeader* h = b.Header();
    if (h->biSize != 40 || h->biWidth <= 0 || h->biHeight <= 0) return false;
    if (!DibSizeAllowed(h->biWidth, h->biHeight)) return false;
    const int bits = h->biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    // Header, colour table and padded rows together: a 24-bit picture of 3 x 2 has 12-byte rows
    // and needs 40 + 0 + 24 = 64 bytes.
    const std::size_t need =
        40 + static_cast<std::size_t>(b.ColorCount()) * 4 +
        static_cast<std::size_t>(DibStride(h->biWidth, bits)) * static_cast<std::size_t>(h->biHeight);
    return need <= b.size();
}

// A 4-bit block with 10 colours gets 6 black entries to make 16. Above 8 bits nothing is added.
QList<QRgb> ColourTable(const ImageBlock& b)
{
    QList<QRgb> table;
    const RgbQuad* t = b.ColorTable();
    for (int i = 0; i < b.ColorCount(); ++i) table.push_back(qRgb(t[i].rgbRed, t[i].rgbGreen, t[i].rgbBlue));
    // Indices beyond a short table show as black rather than reading past it.
    const int full = b.BitCount() <= 8 ? (1 << b.BitCount()) : 0;
    while (table.size() < full) table.push_back(qRgb(0, 0, 0));
    return table;
}

void ConvertRow(const ImageBlock& b, const std::uint8_t* src, uchar* dst, int width)
{
    switch (b.BitCount()) {
    case 1: std::memcpy(dst, src, static_cast<std::size_t>((width + 7) / 8)); break;
    case 4:
        // Two pixels share a byte, the left one in the high half, and each gets a byte of its own:
        // 0x3A becomes 3 and 10.
        for (int x = 0; x < width; ++x) dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
        break;
    case 8: std::memcpy(dst, src, static_cast<std::size_t>(width)); break;
    case 16: std::memcpy(dst, src, static_cast<std::size_t>(width) * 2); break;
    case 24: {
        auto* out = reinterpret_cast<QRgb*>(dst);
        // The block stores blue, green, red, so red is the third byte.
        for (int x = 0; x < width; ++x, src += 3) out[x] = qRgb(src[2], src[1], src[0]);
        break;
    }
    default: {
        auto* out = reinterpret_cast<QRgb*>(dst);
        for (int x = 0; x < width; ++x, src += 4) out[x] = qRgb(src[2], src[1], src[0]);
        break;
    }
    }
}

QImage::Format DisplayFormat(int bits)
{
    switch (bits) {
    case 1: return QImage::Format_Mono;
    case 4:
    case 8: return QImage::Format_Indexed8;
    case 16: return QImage::Format_RGB555;
    default: return QImage::Format_RGB32;
    }
}

QImage Rows(const ImageBlock& b, int top, int count)
{
    QImage out;
    try {
        // Running out of memory may show as a null image or as an exception; both end in an empty
        // result.
        out = QImage(b.Width(), count, DisplayFormat(b.BitCount()));
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (out.isNull()) return {};
    if (b.BitCount() <= 8) out.setColorTable(ColourTable(b));
    for (int y = 0; y < count; ++y) ConvertRow(b, b.PictureRow(top + y), out.scanLine(y), b.Width());
    return out;
}

} // namespace

bool CopyToImage(const ImageBlock& picture, QImage& image)
{
    if (!SoundBlock(picture)) return false;
    // Built apart from the caller's image, which keeps its content on failure.
    QImage out = Rows(picture, 0, picture.Height());
    if (out.isNull()) return false;
    image = std::move(out);
    return true;
}

QImage PictureRowsToImage(const ImageBlock& picture, int top, int count)
{
    if (!SoundBlock(picture)) return {};
    top = std::clamp(top, 0, picture.Height());
    // In a picture 100 rows high, top 90 and count 20 give 10 rows. Limiting top first keeps the
    // remaining height from being negative.
    count = std::clamp(count, 0, picture.Height() - top);
    if (count == 0) return {};
    return Rows(picture, top, count);
}

ImageBlock DibFromBitmap(const QImage& image)
{
    if (image.isNull() || !DibSizeAllowed(image.width(), image.height())) return {};
    QImage src = image;
    int bits = 0;
    switch (image.format()) {
    // Brings the leftmost pixel to the high bit, the order a 1-bit bitmap uses, so rows can be
    // copied whole.
    case QImage::Format_MonoLSB: src = image.convertToFormat(QImage::Format_Mono); [[fallthrough]];
    case QImage::Format_Mono: bits = 1; break;
    case QImage::Format_Indexed8: bits = 8; break;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        // A single source layout lets one loop serve these formats. Alpha is not carried over.
        src = image.convertToFormat(QImage::Format_RGB32);
        bits = 24;
        break;
    default: return {};
    }
    const QList<QRgb> table = bits == 24 ? QList<QRgb>{} : src.colorTable();
    // An indexed image without a table still gets one entry, which the loop below leaves as NewDib
    // made it.
    const int entries = bits == 24 ? 0 : std::clamp(static_cast<int>(table.size()), 1, 1 << bits);
    ImageBlock block = NewDib(src.width(), src.height(), bits, entries);
    if (!block) return {};
    RgbQuad* t = block.ColorTable();
    for (int i = 0; i < entries && i < table.size(); ++i) {
        t[i] = RgbQuad{static_cast<std::uint8_t>(qBlue(table[i])), static_cast<std::uint8_t>(qGreen(table[i])),
                       static_cast<std::uint8_t>(qRed(table[i])), 0};
    }
    const int width = src.width();
    for (int y = 0; y < src.height(); ++y) {
        std::uint8_t* dst = block.PictureRow(y);
        const uchar* line = src.constScanLine(y);
        if (bits == 1) {
            std::memcpy(dst, line, static_cast<std::size_t>((width + 7) / 8));
        } else if (bits == 8) {
            std::memcpy(dst, line, static_cast<std::size_t>(width));
        } else {
            const auto* px = reinterpret_cast<const QRgb*>(line);
            for (int x = 0; x < width; ++x) {
                dst[3 * x] = static_cast<std::uint8_t>(qBlue(px[x]));
                dst[3 * x + 1] = static_cast<std::uint8_t>(qGreen(px[x]));
                dst[3 * x + 2] = static_cast<std::uint8_t>(qRed(px[x]));
            }
        }
    }
    return block;
}

void ShowInSrgb(QImage& image, const std::vector<std::uint8_t>& icc)
{
    if (image.isNull() || icc.empty() || !ProfileNeedsDisplayConversion(icc)) return;
    QImage shown = image.convertToFormat(QImage::Format_RGB32);
    if (shown.isNull()) return;
    // The non-const bits() detaches shown first, so other images sharing its pixels are not
    // changed.
    ConvertToDisplay(icc, shown.bits(), shown.width(), shown.height(), shown.bytesPerLine());
    image = std::move(shown);
}
