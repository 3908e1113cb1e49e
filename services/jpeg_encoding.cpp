/*
 * Translates the two JPEG switches between settings text and the kit's struct; writing them makes
 * no call to the kit, which gets them through ApplyJpegEncodingSettings.
 */
#include "services/jpeg_encoding.h"

#include "services/settings_store.h"

ImgKitJpegEncoding ReadJpegEncoding()
{
    return {ClampSetting(ParseDecimal(ReadSetting("JpegOptimizeCoding", "0")), 0, 1) == 1,
            ClampSetting(ParseDecimal(ReadSetting("JpegProgressive", "0")), 0, 1) == 1};
}

void WriteJpegEncoding(ImgKitJpegEncoding encoding)
{
    WriteSetting("JpegOptimizeCoding", encoding.optimizeCoding ? "1" : "0");
    WriteSetting("JpegProgressive", encoding.progressive ? "1" : "0");
}

void ApplyJpegEncodingSettings()
{
    ImgKitSetJpegEncoding(ReadJpegEncoding());
}
