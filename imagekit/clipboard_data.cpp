/*
 * Converts between kit picture blocks and the PNG or BMP bytes exchanged on the clipboard, leaving
 * the real work to the kit's codecs. Encoding first brings 16- and 32-bit pictures down to 24 bits
 * for BMP. Decoding sends bare DIBs through a rebuilt BMP file in memory, so they pass the same
 * header and size checks as a file. Both directions turn an allocation failure into an error
 * message and an empty or false result.
 */
#include "imagekit/clipboard_data.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"

namespace {

void PutLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Le32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A bare DIB gets the 14-byte file header a BMP file starts with, its pixel offset taken from the
// header size, the masks of BI_BITFIELDS and the colour table.
bool WrapDib(const std::uint8_t* d, std::size_t size, std::vector<std::uint8_t>& file)
{
    // Guarantees that the fixed reads below, up to byte 35, stay inside the data.
    if (size < 40) return false;
    const std::uint32_t headerSize = Le32(d);
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        return false;
    const int bits = d[14] | (d[15] << 8);
    const std::uint32_t compression = Le32(d + 16);
    std::uint64_t colours = Le32(d + 32);
    if (colours == 0 && bits <= 8) colours = 1ull << bits;
    if (colours > 256) return false;
    // Only a 40-byte header has its masks after it; the longer ones hold them inside.
    const std::uint64_t masks =
        headerSize == 40 && (compression == 3 || compression == 6) ? (compression == 3 ? 12 : 16) : 0;
    // An 8-bit DIB with a 40-byte header and colour count 0 gives 14 + 40 + 0 + 256 * 4 = 1078.
    const std::uint64_t offset = 14 + headerSize + masks + colours * 4;
    if (offset > size + 14) return false;
    file.resize(14 + size);
    file[0] = 'B';
    file[1] = 'M';
    PutLe32(file.data() + 2, static_cast<std::uint32_t>(std::min<std::uint64_t>(file.size(), 0xFFFFFFFFu)));
    PutLe32(file.data() + 6, 0);
    PutLe32(file.data() + 10, static_cast<std::uint32_t>(offset));
    std::memcpy(file.data() + 14, d, size);
    return true;
}

} // namespace

bool EncodeClipboardPicture(const ImageBlock& picture, ClipboardFormat format, std::vector<std::uint8_t>& out)
{
    try {
        // BmpEncode appends to what the vector already holds, so old bytes would end up in front
        // of the file.
        out.clear();
        if (!kit::UsableBlock(picture)) return false;
        kit::KitJob job("", "");
        if (format == ClipboardFormat::Png) return kit::PngEncode(picture, out, job);
        const int bits = picture.Header()->biBitCount;
        if (bits == 16 || bits == 32) {
            // BmpEncode refuses these depths. The conversion works on a copy, leaving the caller's
            // picture as it was.
            ImageBlock full = ImgKitConvertColor(ImgKitCopy(picture, "", ""), 24, 0, 0, "", "");
            if (!full || full.Header()->biBitCount != 24) return false;
            return kit::BmpEncode(full, out, job);
        }
        return kit::BmpEncode(picture, out, job);
    } catch (const std::bad_alloc&) {
        out.clear();
        kit::SetError("out of memory");
        return false;
    }
}

ImageBlock DecodeClipboardPicture(const void* data, std::size_t size, ClipboardFormat format)
{
    try {
        const auto* d = static_cast<const std::uint8_t*>(data);
        if (!d || size == 0) {
            kit::SetError("no data");
            return {};
        }
        kit::KitJob job("", "");
        if (format == ClipboardFormat::Png) return kit::PngDecode(kit::Bytes(d, size), job);
        // A bare DIB can't be mistaken for a file here: its first bytes are the header size, and
        // "BM" matches none that WrapDib accepts.
        if (size >= 2 && d[0] == 'B' && d[1] == 'M') return kit::BmpDecode(kit::Bytes(d, size), job);
        std::vector<std::uint8_t> file;
        if (!WrapDib(d, size, file)) {
            kit::SetError("not a BMP picture");
            return {};
        }
        return kit::BmpDecode(kit::Bytes(file.data(), file.size()), job);
    } catch (const std::bad_alloc&) {
        kit::SetError("out of memory");
        return {};
    }
}
