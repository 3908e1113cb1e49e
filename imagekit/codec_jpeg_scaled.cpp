// Reduced-size JPEG decoding. libjpeg reports errors through error_exit, which longjmps back into
// the plain functions below; they hold only trivially destructible locals.

#include "imagekit/jpeg_scaled.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
// jerror.h must come after jpeglib.h.
#include <jerror.h>

#include "imagekit/kit_pvt.h"

namespace {

constexpr int kMaxScans = 100; // as the kit's full decoder

struct Failure {
    jpeg_error_mgr mgr; // first, so that cinfo->err points at the whole struct
    std::jmp_buf jump;
    char reason[JMSG_LENGTH_MAX + 64];
};

Failure* FailureOf(j_common_ptr cinfo)
{
    return reinterpret_cast<Failure*>(cinfo->err);
}

[[noreturn]] void FailWithLibraryMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    Failure* f = FailureOf(cinfo);
    std::snprintf(f->reason, sizeof f->reason, "bad JPEG data: %s", text);
    std::longjmp(f->jump, 1);
}

// A file cut short would come out grey at the bottom: that warning is an error.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) FailWithLibraryMessage(cinfo);
}

void CheckScanCount(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxScans) return;
    Failure* f = FailureOf(cinfo);
    std::snprintf(f->reason, sizeof f->reason, "JPEG file has more than %d scans", kMaxScans);
    std::longjmp(f->jump, 1);
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    Failure failure{};
    jpeg_progress_mgr progress{};
    bool created = false;
    Decompressor()
    {
        jpeg_std_error(&failure.mgr);
        failure.mgr.error_exit = FailWithLibraryMessage;
        failure.mgr.emit_message = OnMessage;
        failure.reason[0] = '\0';
        cinfo.err = &failure.mgr;
        progress.progress_monitor = CheckScanCount;
    }
    ~Decompressor()
    {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

enum class Source { Colour, Cmyk };

struct Header {
    int width = 0, height = 0;       // full size
    int outWidth = 0, outHeight = 0; // scaled size
    Source source = Source::Colour;
};

int ScaledSide(int side, int denom)
{
    return (side + denom - 1) / denom; // libjpeg rounds the scaled size up
}

bool ReadHeader(Decompressor* d, const std::uint8_t* data, std::size_t size, int minWidth, int minHeight,
                Header* h)
{
    j_decompress_ptr cinfo = &d->cinfo;
    if (setjmp(d->failure.jump)) return false;
    jpeg_create_decompress(cinfo);
    d->created = true;
    cinfo->progress = &d->progress;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    if (!DibSizeAllowed(cinfo->image_width, cinfo->image_height)) {
        std::snprintf(d->failure.reason, sizeof d->failure.reason, "picture size %u x %u is outside the limits",
                      cinfo->image_width, cinfo->image_height);
        return false;
    }
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        h->source = Source::Colour;
        cinfo->out_color_space = JCS_EXT_BGR; // libjpeg-turbo also spreads grey into three bytes
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        h->source = Source::Cmyk;
        cinfo->out_color_space = JCS_CMYK;
        break;
    default:
        std::snprintf(d->failure.reason, sizeof d->failure.reason, "unsupported JPEG colour space (%d components)",
                      cinfo->num_components);
        return false;
    }
    h->width = static_cast<int>(cinfo->image_width);
    h->height = static_cast<int>(cinfo->image_height);
    int denom = 1;
    for (int candidate : {8, 4, 2}) {
        if (ScaledSide(h->width, candidate) >= minWidth && ScaledSide(h->height, candidate) >= minHeight) {
            denom = candidate;
            break;
        }
    }
    cinfo->scale_num = 1;
    cinfo->scale_denom = static_cast<unsigned>(denom);
    jpeg_calc_output_dimensions(cinfo);
    h->outWidth = static_cast<int>(cinfo->output_width);
    h->outHeight = static_cast<int>(cinfo->output_height);
    return true;
}

bool ReadRows(Decompressor* d, Source source, ImageBlock* image, const std::atomic<bool>* cancel)
{
    j_decompress_ptr cinfo = &d->cinfo;
    if (setjmp(d->failure.jump)) return false;
    jpeg_start_decompress(cinfo);
    const int components = source == Source::Cmyk ? 4 : 3;
    if (static_cast<int>(cinfo->output_width) != image->Width() ||
        static_cast<int>(cinfo->output_height) != image->Height() || cinfo->output_components != components) {
        std::snprintf(d->failure.reason, sizeof d->failure.reason, "JPEG output does not match its header");
        return false;
    }
    JSAMPARRAY cmyk = source == Source::Cmyk
                          ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                        cinfo->output_width * 4, 1)
                          : nullptr;
    const bool inverted = cinfo->saw_Adobe_marker; // Adobe's CMYK stores 255 as no ink
    const int width = image->Width();
    while (cinfo->output_scanline < cinfo->output_height) {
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
        if (cmyk) {
            const std::uint8_t* s = cmyk[0];
            for (int x = 0; x < width; ++x, s += 4, dst += 3) {
                int c = s[0], m = s[1], ye = s[2], k = s[3];
                if (!inverted) c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
                dst[0] = static_cast<std::uint8_t>((ye * k + 127) / 255);
                dst[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
                dst[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
            }
        }
    }
    return true;
}

} // namespace

bool LooksLikeJpeg(const std::uint8_t* data, std::size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool ReadJpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height)
{
    if (size == 0 || data == nullptr) {
        kit::SetError("empty JPEG file");
        return false;
    }
    Decompressor d;
    Header h;
    if (!ReadHeader(&d, data, size, 1, 1, &h)) {
        kit::SetError(d.failure.reason);
        return false;
    }
    width = h.width;
    height = h.height;
    return true;
}

ScaledJpeg DecodeJpegScaled(const std::uint8_t* data, std::size_t size, int minWidth, int minHeight,
                            const std::atomic<bool>* cancel)
{
    ScaledJpeg result;
    if (size == 0 || data == nullptr) {
        kit::SetError("empty JPEG file");
        return result;
    }
    Decompressor d;
    Header h;
    if (!ReadHeader(&d, data, size, minWidth, minHeight, &h)) {
        kit::SetError(d.failure.reason);
        return result;
    }
    result.fullWidth = h.width;
    result.fullHeight = h.height;
    ImageBlock image = NewDib(h.outWidth, h.outHeight, 24, 0);
    if (!image) return result; // NewDib gave the reason
    if (!ReadRows(&d, h.source, &image, cancel)) {
        kit::SetError(d.failure.reason);
        return result;
    }
    result.image = std::move(image);
    return result;
}

bool EncodeJpeg(const ImageBlock& image, int quality, std::vector<std::uint8_t>& out)
{
    kit::KitJob job("", "");
    return kit::JpegEncode(image, quality, out, job);
}
