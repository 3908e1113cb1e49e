// Reduced-size JPEG decoding. libjpeg reports errors through error_exit, which longjmps back into
// the plain functions below; they hold only trivially destructible locals.

#include "imagekit/jpeg_scaled.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "imagekit/jpeg_pvt.h"
#include "imagekit/kit_pvt.h"

namespace {

// Decodes a JPEG into a 24-bit block at full, half, quarter or eighth size, reports its full size,
// and hands encoding to the kit's encoder. ReadHeader fixes the scale, the caller checks the
// budget and allocates a block of the computed size, and ReadRows then fills it. Both steps work
// on one JpegDecompressor and must run in that order, since the second starts from the settings
// the first left in it.
struct Header {
    int width = 0, height = 0;                     // full size
    int outWidth = 0, outHeight = 0;               // scaled size
    kit::JpegOutput source = kit::JpegOutput::Bgr; // never Gray: grey is read as BGR
};

// A side of 1001 at denom 8 gives 1008 / 8 = 126, where plain division would give 125.
int ScaledSide(int side, int denom)
{
    return (side + denom - 1) / denom; // libjpeg rounds the scaled size up
}

bool ReadHeader(kit::JpegDecompressor* d, const std::uint8_t* data, std::size_t size, int minWidth, int minHeight,
                Header* h)
{
    j_decompress_ptr cinfo = &d->cinfo;
    // Each plain function sets the jump anew, because a jump buffer is dead once the function that
    // filled it returns.
    if (setjmp(d->failure.jump)) return false;
    if (!kit::OpenJpegSource(d, data, size, 0)) return false;
    if (!kit::SelectJpegOutput(d, true, &h->source)) return false;
    h->width = static_cast<int>(cinfo->image_width);
    h->height = static_cast<int>(cinfo->image_height);
    int denom = 1;
    // The strongest reduction that keeps both sides at or above the minimum wins. For 4000 x 3000
    // and a minimum of 600 x 400, 8 gives 500 x 375 and fails, 4 gives 1000 x 750 and is taken. If
    // none fits, denom stays 1; a picture is never enlarged.
    for (int candidate : {8, 4, 2}) {
        if (ScaledSide(h->width, candidate) >= minWidth && ScaledSide(h->height, candidate) >= minHeight) {
            denom = candidate;
            break;
        }
    }
    cinfo->scale_num = 1;
    cinfo->scale_denom = static_cast<unsigned>(denom);
    // Gives the scaled size without starting the decode, so the block can be allocated first.
    jpeg_calc_output_dimensions(cinfo);
    h->outWidth = static_cast<int>(cinfo->output_width);
    h->outHeight = static_cast<int>(cinfo->output_height);
    return true;
}

bool ReadRows(kit::JpegDecompressor* d, kit::JpegOutput source, ImageBlock* image, const std::atomic<bool>* cancel,
              const CmykToSrgb* profile)
{
    j_decompress_ptr cinfo = &d->cinfo;
    if (setjmp(d->failure.jump)) return false;
    // For a progressive file this reads every scan, so cancel is not looked at until it returns.
    jpeg_start_decompress(cinfo);
    const int components = source == kit::JpegOutput::Cmyk ? 4 : 3;
    // Rows are decoded straight into the block, so a larger output would write past its rows.
    if (static_cast<int>(cinfo->output_width) != image->Width() ||
        static_cast<int>(cinfo->output_height) != image->Height() || cinfo->output_components != components) {
        std::snprintf(d->failure.reason, sizeof d->failure.reason, "JPEG output does not match its header");
        return false;
    }
    JSAMPARRAY cmyk = source == kit::JpegOutput::Cmyk
                          ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                        cinfo->output_width * 4, 1)
                          : nullptr;
    const bool inverted = cinfo->saw_Adobe_marker; // Adobe's CMYK stores 255 as no ink
    const int width = image->Width();
    while (cinfo->output_scanline < cinfo->output_height) {
        // Polled at rows 0, 16, 32 and so on; a null cancel means the decode runs to its end.
        if (cancel && (cinfo->output_scanline & 15) == 0 && cancel->load(std::memory_order_relaxed)) {
            std::snprintf(d->failure.reason, sizeof d->failure.reason, "cancelled");
            return false;
        }
        const int y = static_cast<int>(cinfo->output_scanline);
        std::uint8_t* dst = image->PictureRow(y);
        JSAMPROW row = cmyk ? cmyk[0] : dst;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
            std::snprintf(d->failure.reason, sizeof d->failure.reason, "JPEG data ends early");
            return false;
        }
        if (cmyk) kit::JpegCmykToBgr(cmyk[0], dst, width, inverted, profile);
    }
    return true;
}

} // namespace

bool LooksLikeJpeg(const std::uint8_t* data, std::size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// The outputs are written only on success. The 1 x 1 minimum affects just the scaled size, which
// is not used here.
bool ReadJpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height)
{
    if (size == 0 || data == nullptr) {
        kit::SetError("empty JPEG file");
        return false;
    }
    kit::JpegDecompressor d;
    Header h;
    if (!ReadHeader(&d, data, size, 1, 1, &h)) {
        kit::SetError(d.failure.reason);
        return false;
    }
    width = h.width;
    height = h.height;
    return true;
}

// On failure the image stays empty, but the full size is already set if the header was read.
ScaledJpeg DecodeJpegScaled(const std::uint8_t* data, std::size_t size, int minWidth, int minHeight,
                            const std::atomic<bool>* cancel)
{
    ScaledJpeg result;
    if (size == 0 || data == nullptr) {
        kit::SetError("empty JPEG file");
        return result;
    }
    kit::JpegDecompressor d;
    Header h;
    if (!ReadHeader(&d, data, size, minWidth, minHeight, &h)) {
        kit::SetError(d.failure.reason);
        return result;
    }
    result.fullWidth = h.width;
    result.fullHeight = h.height;
    // The whole decode's budget: a progressive file keeps its full-size coefficients at any scale.
    const bool cmyk = h.source == kit::JpegOutput::Cmyk;
    if (!kit::DecodeBudgetAllows(kit::JpegDecodeBytes(&d.cinfo, false, cmyk))) return result;
    ImageBlock image = NewDib(h.outWidth, h.outHeight, 24, 0);
    if (!image) return result; // NewDib gave the reason
    CmykToSrgb profile;
    if (cmyk) profile.Open(kit::JpegIccProfile({data, size}), d.cinfo.saw_Adobe_marker != 0);
    if (!ReadRows(&d, h.source, &image, cancel, &profile)) {
        kit::SetError(d.failure.reason);
        return result;
    }
    result.image = std::move(image);
    return result;
}

// JpegEncode clamps quality to 30..100, appends to out, and cuts out back to its old length if
// compression fails.
bool EncodeJpeg(const ImageBlock& image, int quality, std::vector<std::uint8_t>& out)
{
    kit::KitJob job("", "");
    return kit::JpegEncode(image, quality, out, job);
}
