#pragma once
// Colour profiles for display (Little CMS 2). The pictures keep their stored values; only what is
// shown is converted, from the picture's profile to the monitor's (sRGB, as no other is known).

#include <cstddef>
#include <cstdint>
#include <memory>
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
std::vector<std::uint8_t> ProfileFromCodedColour(int primariesCode, const ColourPrimaries& primaries, int transferCode);

// True when showing a picture with this profile needs a conversion: an RGB profile that lcms
// reads and that is not sRGB itself.
bool ProfileNeedsDisplayConversion(const std::vector<std::uint8_t>& icc);

// The kind of pixels a profile describes; None for no profile or one lcms cannot read.
enum class ProfileColourSpace { None, Rgb, Gray, Cmyk, Other };
ProfileColourSpace ProfileColourSpaceOf(const std::vector<std::uint8_t>& icc);

// A name for the profile in files that label it (PNG's iCCP): its description cut to the printable
// ASCII such a label may hold (1..79 characters, single spaces), else "ICC profile".
std::string ProfileLabel(const std::vector<std::uint8_t>& icc);

// Rows of CMYK pixels (4 bytes each) into 24-bit BGR in sRGB through a CMYK profile. inverted:
// 255 is no ink, as Adobe's JPEG files store it. Empty (false) when the profile is not a CMYK
// profile lcms can use; then the caller falls back on the plain ink formula.
class CmykToSrgb {
public:
    bool Open(const std::vector<std::uint8_t>& icc, bool inverted);
    explicit operator bool() const { return transform_ != nullptr; }
    void Row(const std::uint8_t* cmyk, std::uint8_t* bgr, int width) const;

private:
    std::shared_ptr<void> transform_;
};

// Converts rows of 32-bit pixels (blue, green, red, unused in memory) in place from the profile to
// sRGB. The transform of a profile is made once and kept (a few profiles). False, pixels as they
// were, when the profile cannot be used. Safe to call from several threads.
bool ConvertToDisplay(const std::vector<std::uint8_t>& icc, std::uint8_t* pixels, int width, int height,
                      std::ptrdiff_t stride);
