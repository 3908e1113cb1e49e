#pragma once
// Colour profiles for display (Little CMS 2). The pictures keep their stored values; only what is
// shown is converted, from the picture's profile to the monitor's (sRGB, as no other is known).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The profile's description ("Adobe RGB (1998)"); empty when there is none or it is unreadable.
std::string ProfileDescription(const std::vector<std::uint8_t>& icc);

// True when showing a picture with this profile needs a conversion: an RGB profile that lcms
// reads and that is not sRGB itself.
bool ProfileNeedsDisplayConversion(const std::vector<std::uint8_t>& icc);

// Converts rows of 32-bit pixels (blue, green, red, unused in memory) in place from the profile to
// sRGB. The transform of a profile is made once and kept (a few profiles). False, pixels as they
// were, when the profile cannot be used. Safe to call from several threads.
bool ConvertToDisplay(const std::vector<std::uint8_t>& icc, std::uint8_t* pixels, int width, int height,
                      std::ptrdiff_t stride);
