#pragma once
// Colour profiles made with Little CMS for the tests: a wide-gamut one whose pixels must be
// converted for sRGB outputs, sRGB itself, and the reference conversion of one colour.

#include <cstdint>
#include <vector>

#include "tests/support/dib_builders.h"

// Adobe RGB (1998) primaries, D65 white and a 2.2 gamma, described as "Test wide RGB".
std::vector<std::uint8_t> MakeAdobeRgbProfile();
// lcms's own sRGB profile.
std::vector<std::uint8_t> MakeSrgbProfile();
// The colour as lcms converts it from the profile to sRGB (perceptual intent).
Rgb ReferenceToSrgb(const std::vector<std::uint8_t>& icc, Rgb colour);
