/*
 * Paints a two-colour RGB bitmap in memory, encodes it with libheif and writes the result to disk.
 * The encoder check comes first, so a missing encoder returns before anything is allocated. After
 * that there is one exit, which releases every libheif object whether or not encoding succeeded.
 */
#include "tests/imagekit/heif_fixture.h"

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

bool EncodeHeif(const std::filesystem::path& file, heif_compression_format format, int width, int height,
                int nclxPrimaries)
{
    if (!heif_have_encoder_for_format(format)) return false;
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler encoderKeepsABlock; // x265 keeps one allocation to the end of the process
#endif
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, format, &encoder);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are stride bytes apart, which can be more than width * 3 because libheif may
            // pad them.
            std::uint8_t* p = plane + y * stride + x * 3;
            // Integer division gives an odd column to blue: width 5 makes columns 0-1 red and 2-4
            // blue.
            p[0] = x < width / 2 ? 220 : 30; // red left half, blue right half
            p[1] = 30;
            p[2] = x < width / 2 ? 30 : 220;
        }
    heif_encoding_options* options = heif_encoding_options_alloc();
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    if (nclxPrimaries != 0) {
        heif_nclx_color_profile_set_color_primaries(nclx, static_cast<std::uint16_t>(nclxPrimaries));
        heif_nclx_color_profile_set_transfer_characteristics(nclx, 13);
        heif_nclx_color_profile_set_matrix_coefficients(nclx, 6);
        nclx->full_range_flag = 1;
        // The options hold only this pointer, so nclx must stay alive until the encode call is
        // over.
        options->output_nclx_profile = nclx;
        heif_image_set_nclx_color_profile(image, nclx);
        options->macOS_compatibility_workaround_no_nclx_profile = 0; // else no colour box is written
    }
    // The && skips the write when encoding fails, so no file is written then.
    const bool ok = heif_context_encode_image(context, image, encoder, options, nullptr).code == heif_error_Ok &&
                    heif_context_write_to_file(context, file.c_str()).code == heif_error_Ok;
    heif_nclx_color_profile_free(nclx);
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}
