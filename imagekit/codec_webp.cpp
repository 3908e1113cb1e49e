// WebP through libwebp: still pictures (an animation is refused), lossy or lossless. Alpha is laid
// onto white, so a decoded picture is always 24 bits. Any depth is saved, as full colour.

#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstring>

#include "imagekit/kit_pvt.h"

namespace kit {

// Reads the header alone, without decoding pixels. info is filled in only after the last check, so
// a refusal leaves it as it was. The depth is 24 whatever the file holds, because that is what
// WebpDecode delivers.
bool WebpProbe(Bytes data, ImgKitFileInfo& info)
{
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK) {
        SetError("the WebP header is damaged");
        return false;
    }
    if (features.has_animation) {
        SetError("animated WebP pictures are not read");
        return false;
    }
    if (!DibSizeAllowed(features.width, features.height)) {
        SetError("the picture is larger than 65535 pixels a side or 150 megapixels");
        return false;
    }
    info.width = features.width;
    info.height = features.height;
    info.bitCount = 24;
    return true;
}

ImageBlock WebpDecode(Bytes data, KitJob& job)
{
    ImgKitFileInfo info;
    if (!WebpProbe(data, info)) return {};
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        SetError("the WebP decoder cannot start");
        return {};
    }
    const int w = info.width, h = info.height;
    // Our RGBA buffer and block; a lossless stream is decoded into a whole picture of its own first.
    WebPBitstreamFeatures features;
    // In libwebp's features, format 2 is lossless and 1 is lossy. A lossless picture is budgeted
    // at 8 bytes a pixel instead of 4: at 1000 x 1000 that is 8,000,000 bytes against 4,000,000,
    // each plus the finished 24-bit block. The budget is asked before the first large allocation.
    const bool lossless = WebPGetFeatures(data.data(), data.size(), &features) == VP8_STATUS_OK && features.format == 2;
    const std::uint64_t pixels = std::uint64_t(w) * std::uint64_t(h);
    if (!DecodeBudgetAllows(pixels * (lossless ? 8 : 4) + DibBytes(w, h, 24, 0))) return {};
    std::vector<std::uint8_t> rgba =
        Scratch<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    config.output.colorspace = MODE_RGBA;
    // External memory makes libwebp write straight into rgba and leave its ownership here. The
    // vector must therefore outlive WebPDecode, and WebPFreeDecBuffer does not release it.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = rgba.data();
    config.output.u.RGBA.stride = w * 4;
    config.output.u.RGBA.size = rgba.size();
    const VP8StatusCode status = WebPDecode(data.data(), data.size(), &config);
    // Called before the status is looked at, so success and failure both give the decoder's buffer
    // up.
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        SetError(status == VP8_STATUS_NOT_ENOUGH_DATA ? "the WebP data is cut short" : "the WebP data is damaged");
        return {};
    }
    ImageBlock out = NewDib(w, h, 24, 0);
    if (!out) return {};
    job.Start(h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        std::uint8_t* d = out.PictureRow(y);
        RgbaRowOnWhite(s, d, w);
        job.Step();
    }
    return out;
}

// Appends the encoded file to out, keeping what is already there; on a refusal or an encoder
// failure out is unchanged.
bool WebpEncode(const ImageBlock& image, int quality, std::vector<std::uint8_t>& out, KitJob& job)
{
    if (!UsableBlock(image)) return false;
    ImageBlock full;
    const ImageBlock* src = &image;
    if (image.BitCount() != 24) {
        // The copy keeps the caller's picture out of the conversion. ImgKitConvertColor hands its
        // input back when it fails, so a non-empty result proves nothing and the depth is tested
        // as well.
        full = ImgKitConvertColor(ImgKitCopy(image, "", ""), 24, 0, 0, "", "");
        if (!full || full.BitCount() != 24) return false;
        src = &full;
    }
    const int w = src->Width(), h = src->Height();
    if (w > WEBP_MAX_DIMENSION || h > WEBP_MAX_DIMENSION) {
        SetError("WebP holds at most 16383 pixels a side");
        return false;
    }
    // Top-down rows for the encoder.
    std::vector<std::uint8_t> rows =
        Scratch<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    // Rows are packed without the padding a DIB row carries: 5 pixels take 15 bytes here but 16 in
    // the block. That is why the encoder is given a stride of w * 3.
    for (int y = 0; y < h; ++y)
        std::memcpy(rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3, src->PictureRow(y),
                    static_cast<std::size_t>(w) * 3);
    job.Start(1);
    std::uint8_t* encoded = nullptr;
    // Quality 100 and above switches to lossless; 99 is still lossy, with the number passed on as
    // libwebp's quality factor.
    const std::size_t size = quality >= 100
                                 ? WebPEncodeLosslessBGR(rows.data(), w, h, w * 3, &encoded)
                                 : WebPEncodeBGR(rows.data(), w, h, w * 3, static_cast<float>(quality), &encoded);
    job.Step();
    if (size == 0 || encoded == nullptr) {
        WebPFree(encoded);
        SetError("the WebP encoder failed");
        return false;
    }
    // insert may throw when memory runs out, and encoded belongs to libwebp's allocator, so it is
    // released by hand before the exception travels on.
    try {
        out.insert(out.end(), encoded, encoded + size);
    } catch (...) {
        WebPFree(encoded);
        throw;
    }
    WebPFree(encoded);
    return true;
}

} // namespace kit
