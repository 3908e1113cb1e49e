#pragma once
// Colour profiles for display (Little CMS 2). The pictures keep their stored values; only what is
// shown is converted, from the picture's profile to the monitor's (sRGB, as no other is known).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The profile's description ("Adobe RGB (1998)"); empty when there is none or it is unreadable.
std::string ProfileDescription(const std::vector<std::uint8_t>& icc);

// The colour of a picture given as coded parameters (ITU-T H.273, as HEIF and AVIF files carry
// them: primaries and white point as CIE xy, a transfer code) as an ICC profile, so that it is
// shown and saved as the other profiles are. Empty for sRGB itself (primaries of BT.709 with the
// sRGB or BT.709 curve: nothing to convert) and for curves without an ICC form here (PQ, HLG).
struct ColourPrimaries {
    double redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
};
std::vector<std::uint8_t> ProfileFromCodedColour(int primariesCode, const ColourPrimaries& primaries,
                                                 int transferCode);

// True when showing a picture with this profile needs a conversion: an RGB profile that lcms
// reads and that is not sRGB itself.
bool ProfileNeedsDisplayConversion(const std::vector<std::uint8_t>& icc);

// Converts rows of 32-bit pixels (blue, green, red, unused in memory) in place from the profile to
// sRGB. The transform of a profile is made once and kept (a few profiles). False, pixels as they
// were, when the profile cannot be used. Safe to call from several threads.
bool ConvertToDisplay(const std::vector<std::uint8_t>& icc, std::uint8_t* pixels, int width, int height,
                      std::ptrdiff_t stride);
