/*
 * Builds ICC profiles in memory and converts single colours with lcms alone. Both makers hand
 * their profile to Save, which turns it into bytes and closes it; ReferenceToSrgb opens such bytes
 * again.
 */
#include "tests/support/test_profiles.h"

#include <lcms2.h>

namespace {

// Takes over the handle and closes it whether or not saving works; a null profile or a failed save
// gives an empty vector. The first call, without a buffer, only asks for the size.
std::vector<std::uint8_t> Save(cmsHPROFILE profile)
{
    std::vector<std::uint8_t> bytes;
    cmsUInt32Number size = 0;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) bytes.clear();
    }
    if (profile) cmsCloseProfile(profile);
    return bytes;
}

} // namespace

std::vector<std::uint8_t> MakeAdobeRgbProfile()
{
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.19921875);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    // The profile holds its own copies, so the one curve used for three channels is freed once.
    cmsFreeToneCurve(gamma);
    if (profile) {
        cmsMLU* text = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(text, "en", "US", "Test wide RGB");
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
        cmsMLUfree(text);
    }
    return Save(profile);
}

std::vector<std::uint8_t> MakeSrgbProfile()
{
    return Save(cmsCreate_sRGBProfile());
}

Rgb ReferenceToSrgb(const std::vector<std::uint8_t>& icc, Rgb colour)
{
    cmsHPROFILE in = cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
    cmsHPROFILE out = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_RGB_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    std::uint8_t from[3] = {static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                            static_cast<std::uint8_t>(colour.b)};
    std::uint8_t to[3] = {};
    // Without a transform the result stays black.
    if (t) cmsDoTransform(t, from, to, 1);
    if (t) cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return {to[0], to[1], to[2]};
}
