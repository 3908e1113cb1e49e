// HEIC and AVIF through libheif: the primary picture, turned by the file's own rotation and
// mirror properties unless told not to (those, not the EXIF tag inside, say how it is shown).
// Alpha is laid onto white; the result is 24 bits. The size is checked before anything is decoded.

#include <libheif/heif.h>

#include <cstring>
#include <memory>

#include "imagekit/colour_profile.h"
#include "imagekit/kit_pvt.h"
#include "imagekit/photo_metadata.h"

namespace kit {

namespace {

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleFree>;

std::uint8_t OnWhite(int c, int a)
{
    return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}

// The primary picture's handle; empty with a reason when the file is not one libheif reads.
Handle OpenPrimary(Bytes data, Context& context)
{
    if (data.size() > static_cast<std::size_t>(INT32_MAX)) {
        SetError("the HEIF file is too large");
        return {};
    }
    context.reset(heif_context_alloc());
    if (!context) {
        SetOutOfMemory();
        return {};
    }
    heif_context_set_maximum_image_size_limit(context.get(), static_cast<int>(kMaxPictureSide));
    heif_error e = heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr);
    if (e.code != heif_error_Ok) {
        SetError(std::string("the HEIF file cannot be read: ") + (e.message ? e.message : ""));
        return {};
    }
    heif_image_handle* raw = nullptr;
    e = heif_context_get_primary_image_handle(context.get(), &raw);
    if (e.code != heif_error_Ok || raw == nullptr) {
        SetError("the HEIF file has no primary picture");
        return {};
    }
    Handle handle(raw);
    const int w = heif_image_handle_get_width(raw), h = heif_image_handle_get_height(raw);
    if (!DibSizeAllowed(w, h)) {
        SetError("the picture is larger than 65535 pixels a side or 150 megapixels");
        return {};
    }
    return handle;
}

} // namespace

bool HeifProbe(Bytes data, ImgKitFileInfo& info)
{
    Context context;
    const Handle handle = OpenPrimary(data, context);
    if (!handle) return false;
    info.width = heif_image_handle_get_width(handle.get());
    info.height = heif_image_handle_get_height(handle.get());
    info.bitCount = 24;
    return true;
}

ImageBlock HeifDecode(Bytes data, KitJob& job, bool applyTransforms)
{
    Context context;
    const Handle handle = OpenPrimary(data, context);
    if (!handle) return {};
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options) {
        SetOutOfMemory();
        return {};
    }
    options->ignore_transformations = applyTransforms ? 0 : 1;
    // Enough for the decoded planes and our block side by side.
    const std::size_t w0 = static_cast<std::size_t>(heif_image_handle_get_width(handle.get()));
    const std::size_t h0 = static_cast<std::size_t>(heif_image_handle_get_height(handle.get()));
    CheckAllocation(w0 * h0 * (alpha ? 4 : 3));
    if (!DecodeBudgetAllows(std::uint64_t(w0) * h0 * (alpha ? 4 : 3) + DibBytes(std::int64_t(w0), std::int64_t(h0), 24, 0)))
        return {};
    heif_image* rawImage = nullptr;
    const heif_error e = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                                           alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                           options.get());
    if (e.code != heif_error_Ok || rawImage == nullptr) {
        SetError(std::string("the HEIF picture cannot be decoded: ") + (e.message ? e.message : ""));
        return {};
    }
    std::unique_ptr<heif_image, ImageFree> image(rawImage);
    const int w = heif_image_get_width(rawImage, heif_channel_interleaved);
    const int h = heif_image_get_height(rawImage, heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(rawImage, heif_channel_interleaved, &stride);
    if (plane == nullptr || !DibSizeAllowed(w, h) || stride < w * (alpha ? 4 : 3)) {
        SetError("the HEIF picture cannot be decoded");
        return {};
    }
    ImageBlock out = NewDib(w, h, 24, 0);
    if (!out) return {};
    job.Start(h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = plane + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint8_t* d = out.PictureRow(y);
        if (alpha) {
            for (int x = 0; x < w; ++x, s += 4, d += 3) {
                d[0] = OnWhite(s[2], s[3]);
                d[1] = OnWhite(s[1], s[3]);
                d[2] = OnWhite(s[0], s[3]);
            }
        } else {
            for (int x = 0; x < w; ++x, s += 3, d += 3) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
        job.Step();
    }
    return out;
}

void HeifReadMetadata(Bytes data, PhotoMetadata& meta)
{
    Context context;
    const Handle handle = OpenPrimary(data, context);
    if (!handle) return;
    heif_item_id ids[16];
    const int count = heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), nullptr, ids, 16);
    constexpr std::size_t kMaxBlock = 16u << 20;
    for (int i = 0; i < count && i < 16; ++i) {
        const std::string type = heif_image_handle_get_metadata_type(handle.get(), ids[i]);
        const char* contentType = heif_image_handle_get_metadata_content_type(handle.get(), ids[i]);
        const std::size_t size = heif_image_handle_get_metadata_size(handle.get(), ids[i]);
        if (size == 0 || size > kMaxBlock) continue;
        std::vector<std::uint8_t> block(size);
        if (heif_image_handle_get_metadata(handle.get(), ids[i], block.data()).code != heif_error_Ok) continue;
        if (type == "Exif" && meta.exif.empty() && size > 4) {
            // Four bytes tell where the TIFF header starts after them.
            const std::uint32_t skip = (std::uint32_t{block[0]} << 24) | (std::uint32_t{block[1]} << 16) |
                                       (std::uint32_t{block[2]} << 8) | block[3];
            if (skip <= size - 4) meta.exif.assign(block.begin() + 4 + skip, block.end());
        } else if (type == "mime" && contentType && std::strcmp(contentType, "application/rdf+xml") == 0 &&
                   meta.xmp.empty()) {
            meta.xmp.assign(block.begin(), block.end());
        }
    }
    const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle.get());
    if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
        const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle.get());
        if (size > 0 && size <= kMaxBlock) {
            meta.icc.resize(size);
            if (heif_image_handle_get_raw_color_profile(handle.get(), meta.icc.data()).code != heif_error_Ok)
                meta.icc.clear();
        }
    } else if (profile == heif_color_profile_type_nclx) {
        // Phones often give wide-gamut colour as coded parameters instead of an ICC block.
        heif_color_profile_nclx* nclx = nullptr;
        if (heif_image_handle_get_nclx_color_profile(handle.get(), &nclx).code == heif_error_Ok && nclx) {
            const ColourPrimaries primaries{nclx->color_primary_red_x,   nclx->color_primary_red_y,
                                            nclx->color_primary_green_x, nclx->color_primary_green_y,
                                            nclx->color_primary_blue_x,  nclx->color_primary_blue_y,
                                            nclx->color_primary_white_x, nclx->color_primary_white_y};
            meta.icc = ProfileFromCodedColour(nclx->color_primaries, primaries, nclx->transfer_characteristics);
        }
        heif_nclx_color_profile_free(nclx);
    }
}

} // namespace kit
