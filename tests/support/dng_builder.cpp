/*
 * Writes a DNG through libtiff, one directory at a time. Tags and scanlines go into the current
 * directory until it is written out, so the order of the calls in WriteDng decides the file's
 * structure. SetRawTags and WriteRawStrip together make the raw picture, either as the first
 * directory or as a child of the preview's. The EXIF directory comes last, and the first directory
 * is then rewritten to point to it.
 */
#include "tests/support/dng_builder.h"

#include <tiffio.h>

#include <cstdint>
#include <vector>

namespace {

void SetCommon(TIFF* t, int width, int height, int orientation)
{
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_ORIENTATION, static_cast<std::uint16_t>(orientation));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(height));
}

void SetRawTags(TIFF* t, const DngLayout& s)
{
    SetCommon(t, s.width, s.height, s.orientation);
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, 32803); // CFA
    const std::uint16_t dims[2] = {2, 2};
    TIFFSetField(t, TIFFTAG_CFAREPEATPATTERNDIM, dims);
    // The codes 0, 1, 1, 2 must match the channel choice in WriteRawStrip.
    TIFFSetField(t, TIFFTAG_CFAPATTERN, 4, "\0\1\1\2"); // R G / G B
    const std::uint32_t white = 4095;
    TIFFSetField(t, TIFFTAG_WHITELEVEL, 1, &white);
}

bool WriteRawStrip(TIFF* t, const DngLayout& s)
{
    std::vector<std::uint16_t> row(static_cast<std::size_t>(s.width));
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const Rgb c = s.scene(x, y);
            // Each mosaic pixel keeps one channel of the scene: (0, 0) red, (1, 0) and (0, 1)
            // green, (1, 1) blue.
            const int channel = (y % 2 == 0) ? (x % 2 == 0 ? c.r : c.g) : (x % 2 == 0 ? c.g : c.b);
            // Scales 0..255 up to the white level set in SetRawTags: 255 gives 4095 and 128 gives
            // 2055.
            row[static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(channel * 4095 / 255);
        }
        if (TIFFWriteScanline(t, row.data(), static_cast<std::uint32_t>(y), 0) < 0) return false;
    }
    return true;
}

} // namespace

bool WriteDng(const std::filesystem::path& file, const DngLayout& s)
{
    TIFF* t = TIFFOpen(file.c_str(), "w");
    if (!t) return false;
    const bool preview = s.previewWidth > 0 && s.previewHeight > 0;
    // The first directory: the preview (raw data in a sub-directory) or the raw data itself.
    if (preview) {
        SetCommon(t, s.previewWidth, s.previewHeight, s.orientation);
        TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        std::uint64_t subIfd = 0;
        // A count of 1 makes libtiff take the next directory written as this one's child and fill
        // in its offset, so the raw data must follow the preview directly.
        TIFFSetField(t, TIFFTAG_SUBIFD, 1, &subIfd);
    } else {
        SetRawTags(t, s);
    }
    TIFFSetField(t, TIFFTAG_DNGVERSION, "\1\4\0\0");
    TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, (s.make + " " + s.model).c_str());
    TIFFSetField(t, TIFFTAG_MAKE, s.make.c_str());
    TIFFSetField(t, TIFFTAG_MODEL, s.model.c_str());
    TIFFSetField(t, TIFFTAG_DATETIME, s.dateTaken.c_str());
    // XYZ (D65) to linear sRGB: the camera sees in sRGB's primaries.
    const float matrix[9] = {3.2406f, -1.5372f, -0.4986f, -0.9689f, 1.8758f, 0.0415f, 0.0557f, -0.2040f, 1.0570f};
    TIFFSetField(t, TIFFTAG_COLORMATRIX1, 9, matrix);
    TIFFSetField(t, TIFFTAG_CALIBRATIONILLUMINANT1, static_cast<std::uint16_t>(21)); // D65
    const float neutral[3] = {1.0f, 1.0f, 1.0f};
    TIFFSetField(t, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    std::uint64_t exifPlaceholder = 0;
    // Zero only holds the place; the real offset is known once the EXIF directory has been written
    // below.
    TIFFSetField(t, TIFFTAG_EXIFIFD, exifPlaceholder);
    bool ok = true;
    if (preview) {
        // One row serves for all lines, as the preview has a single colour.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(s.previewWidth) * 3);
        for (int x = 0; x < s.previewWidth; ++x) {
            row[static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(s.previewColour.r);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(s.previewColour.g);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(s.previewColour.b);
        }
        for (int y = 0; y < s.previewHeight && ok; ++y)
            ok = TIFFWriteScanline(t, row.data(), static_cast<std::uint32_t>(y), 0) >= 0;
        ok = ok && TIFFWriteDirectory(t);
        if (ok) {
            // Writing out the preview left a fresh directory, so the common tags are needed again,
            // now with the raw size.
            SetRawTags(t, s);
            ok = WriteRawStrip(t, s) && TIFFWriteDirectory(t);
        }
    } else {
        ok = WriteRawStrip(t, s) && TIFFWriteDirectory(t);
    }
    // The EXIF directory, then the first directory again with its offset.
    std::uint64_t exifOffset = 0;
    if (ok) {
        // Zero is success for this call, while TIFFWriteCustomDirectory below returns nonzero when
        // it worked.
        ok = TIFFCreateEXIFDirectory(t) == 0;
        TIFFSetField(t, EXIFTAG_EXPOSURETIME, s.exposureSeconds);
        TIFFSetField(t, EXIFTAG_FNUMBER, s.fNumber);
        TIFFSetField(t, EXIFTAG_DATETIMEORIGINAL, s.dateTaken.c_str());
        TIFFSetField(t, EXIFTAG_LENSMODEL, s.lens.c_str());
        ok = ok && TIFFWriteCustomDirectory(t, &exifOffset);
    }
    if (ok) {
        // Each call runs only if the one before it worked: load directory 0, set its EXIF offset,
        // write it again.
        ok = TIFFSetDirectory(t, 0) && TIFFSetField(t, TIFFTAG_EXIFIFD, exifOffset) && TIFFRewriteDirectory(t);
    }
    // Reached after a failed write too, so a file that was opened is also closed.
    TIFFClose(t);
    return ok;
}
