/*
 * Turns a picture into clipboard data and back. Writing offers it as PNG and, where that encoding
 * works too, as BMP; reading tries PNG, then the BMP type names, then Qt's own image data. A
 * separate check looks at the offered types alone.
 */
#include "app/clipboard_transfer.h"

#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "widgets/image_transfer.h"
#include "imagekit/clipboard_data.h"

namespace {

const QString kPng = QStringLiteral("image/png");
// The first name is the one written; reading accepts all four, tried in this order.
const QStringList kBmp = {QStringLiteral("image/bmp"), QStringLiteral("image/x-bmp"), QStringLiteral("image/x-MS-bmp"),
                          QStringLiteral("image/x-win-bitmap")};

QByteArray Bytes(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

} // namespace

bool ImgKitSetToClipBrd(QWidget*, const ImageBlock& picture)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    std::vector<std::uint8_t> png, bmp;
    if (!EncodeClipboardPicture(picture, ClipboardFormat::Png, png)) return false;
    // Created only after the PNG encoding succeeded, so the early return leaves nothing to free;
    // setMimeData then takes ownership.
    auto* data = new QMimeData;
    data->setData(kPng, Bytes(png));
    if (EncodeClipboardPicture(picture, ClipboardFormat::Bmp, bmp)) data->setData(kBmp.front(), Bytes(bmp));
    clipboard->setMimeData(data);
    return true;
}

ImageBlock ImgKitGetFromClipBrd(QWidget*)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data) return {};
    // PNG bytes that fail to decode don't end the search, which goes on to the BMP names.
    if (data->hasFormat(kPng)) {
        const QByteArray bytes = data->data(kPng);
        if (ImageBlock picture =
                DecodeClipboardPicture(bytes.constData(), static_cast<std::size_t>(bytes.size()), ClipboardFormat::Png))
            return picture;
    }
    for (const QString& format : kBmp) {
        if (!data->hasFormat(format)) continue;
        const QByteArray bytes = data->data(format);
        if (ImageBlock picture =
                DecodeClipboardPicture(bytes.constData(), static_cast<std::size_t>(bytes.size()), ClipboardFormat::Bmp))
            return picture;
    }
    if (data->hasImage()) return DibFromBitmap(qvariant_cast<QImage>(data->imageData()));
    return {};
}

// Nothing is decoded here, so true can still be followed by an empty block from
// ImgKitGetFromClipBrd.
bool ClipboardHoldsPicture(const QMimeData* data)
{
    if (!data) return false;
    if (data->hasImage() || data->hasFormat(kPng)) return true;
    for (const QString& format : kBmp)
        if (data->hasFormat(format)) return true;
    return false;
}
