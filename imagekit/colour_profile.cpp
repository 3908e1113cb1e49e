/*
 * Works with ICC profiles through Little CMS: names and classifies them, converts pixels to sRGB,
 * and builds profiles from coded colour parameters. Display conversion runs through TransformFor,
 * which keeps transforms in a mutex-guarded cache keyed by the profile's full bytes, shared by
 * ProfileNeedsDisplayConversion and ConvertToDisplay. CmykToSrgb stands apart with a transform of
 * its own, and its Open must succeed before Row writes anything. Profiles that Little CMS cannot
 * open or use give empty results, None or false.
 */
#include "imagekit/colour_profile.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

struct ProfileClose {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
// Passed to the shared_ptr explicitly, since a shared_ptr<void> has no delete of its own. Shared
// ownership lets a thread finish with a transform that the cache has meanwhile dropped.
struct TransformDelete {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Profile = std::unique_ptr<void, ProfileClose>;
using Transform = std::shared_ptr<void>;

// The log handler is a process-wide setting, so it is set once even when several threads open
// their first profile together.
void Quiet()
{
    static std::once_flag once;
    std::call_once(once, [] { cmsSetLogErrorHandler(nullptr); });
}

// An ICC profile starts with a 128-byte header and a 4-byte tag count, so fewer than 132 bytes
// cannot be one. The upper bound keeps the cast to 32 bits from cutting the size.
Profile Open(const std::vector<std::uint8_t>& icc)
{
    Quiet();
    if (icc.size() < 132 || icc.size() > 0xFFFFFFFFu) return {};
    return Profile(cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size())));
}

std::string Description(cmsHPROFILE p)
{
    char text[256] = {};
    const cmsUInt32Number n = cmsGetProfileInfoASCII(p, cmsInfoDescription, "en", "US", text, sizeof text);
    if (n == 0) return {};
    std::string s(text, strnlen(text, sizeof text));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// Judges by the description, not by the colour values: rfind at position 0 is a prefix test, and
// the other two look for the standard's number anywhere in the text.
bool IsSrgb(cmsHPROFILE p)
{
    const std::string d = Description(p);
    return d.rfind("sRGB", 0) == 0 || d.find("IEC61966-2.1") != std::string::npos ||
           d.find("IEC 61966-2-1") != std::string::npos;
}

// The kept transforms: a handful of profiles is all one session meets.
struct Cache {
    std::mutex lock;
    std::vector<std::pair<std::vector<std::uint8_t>, Transform>> entries;
};

Cache& TheCache()
{
    static Cache* cache = new Cache; // lives to the end: windows may paint during exit
    return *cache;
}

// Returns the kept transform or makes one, holding the lock throughout so that two threads never
// build the same one twice. A null result is kept too, so an sRGB or unusable profile is not
// opened again at every call while its entry lasts.
Transform TransformFor(const std::vector<std::uint8_t>& icc)
{
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    for (const auto& [bytes, transform] : cache.entries)
        if (bytes == icc) return transform;
    Transform made;
    Profile in = Open(icc);
    // The transform reads three colour channels from each pixel, so grey and CMYK profiles are
    // left with a null entry.
    if (in && cmsGetColorSpace(in.get()) == cmsSigRgbData && !IsSrgb(in.get())) {
        Profile out(cmsCreate_sRGBProfile());
        // No per-transform cache: the transform is shared between threads.
        if (out) {
            cmsHTRANSFORM t = cmsCreateTransform(in.get(), TYPE_BGRA_8, out.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL,
                                                 cmsFLAGS_NOCACHE | cmsFLAGS_COPY_ALPHA);
            if (t) made = Transform(t, TransformDelete());
        }
    }
    // The oldest entry goes first, however recently it was used: a ninth profile pushes out the
    // first one stored.
    if (cache.entries.size() >= 8) cache.entries.erase(cache.entries.begin());
    cache.entries.emplace_back(icc, made);
    return made;
}

} // namespace

std::string ProfileDescription(const std::vector<std::uint8_t>& icc)
{
    const Profile p = Open(icc);
    return p ? Description(p.get()) : std::string();
}

bool ProfileNeedsDisplayConversion(const std::vector<std::uint8_t>& icc)
{
    return !icc.empty() && TransformFor(icc) != nullptr;
}

bool ConvertToDisplay(const std::vector<std::uint8_t>& icc, std::uint8_t* pixels, int width, int height,
                      std::ptrdiff_t stride)
{
    if (icc.empty() || pixels == nullptr || width <= 0 || height <= 0) return false;
    const Transform t = TransformFor(icc);
    if (!t) return false;
    // Going row by row leaves any padding between rows untouched. Input and output pixels are the
    // same size, which is what allows working in place.
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels + y * stride;
        cmsDoTransform(t.get(), row, row, static_cast<cmsUInt32Number>(width));
    }
    return true;
}

ProfileColourSpace ProfileColourSpaceOf(const std::vector<std::uint8_t>& icc)
{
    const Profile p = Open(icc);
    if (!p) return ProfileColourSpace::None;
    switch (cmsGetColorSpace(p.get())) {
    case cmsSigRgbData: return ProfileColourSpace::Rgb;
    case cmsSigGrayData: return ProfileColourSpace::Gray;
    case cmsSigCmykData: return ProfileColourSpace::Cmyk;
    default: return ProfileColourSpace::Other;
    }
}

std::string ProfileLabel(const std::vector<std::uint8_t>& icc)
{
    std::string label;
    // A run of spaces and unprintable characters becomes one space, and none is put at the start:
    // two tabs between A and B give "A B".
    for (const char c : ProfileDescription(icc)) {
        const bool printable = c > ' ' && c <= '~';
        if (printable) label += c;
        else if (!label.empty() && label.back() != ' ') label += ' ';
        if (label.size() >= 79) break;
    }
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return label.empty() ? std::string("ICC profile") : label;
}

bool CmykToSrgb::Open(const std::vector<std::uint8_t>& icc, bool inverted)
{
    // Cleared first, so a failed Open leaves the object testing false instead of converting with
    // the previous profile.
    transform_.reset();
    // The leading :: is needed, as a plain Open would find this member function.
    Profile in = ::Open(icc);
    if (!in || cmsGetColorSpace(in.get()) != cmsSigCmykData) return false;
    Profile out(cmsCreate_sRGBProfile());
    if (!out) return false;
    // Relative colorimetric with black point compensation: the conversion print software offers
    // by default, which keeps the paper white and the deepest black.
    cmsHTRANSFORM t = cmsCreateTransform(in.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, out.get(), TYPE_BGR_8,
                                         INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
    if (t) transform_ = Transform(t, TransformDelete());
    return t != nullptr;
}

void CmykToSrgb::Row(const std::uint8_t* cmyk, std::uint8_t* bgr, int width) const
{
    if (transform_ && width > 0) cmsDoTransform(transform_.get(), cmyk, bgr, static_cast<cmsUInt32Number>(width));
}

std::vector<std::uint8_t> ProfileFromCodedColour(int primariesCode, const ColourPrimaries& c, int transferCode)
{
    // H.273 transfer codes: 1, 6, 14 and 15 the BT.709 curve, 13 sRGB, 4 and 5 plain gammas, 8
    // linear; 2 is "unspecified", taken as sRGB as decoders do.
    cmsFloat64Number params[5] = {};
    cmsInt32Number type = 4; // y = (a x + b)^g above d, c x below
    switch (transferCode) {
    case 2:
    case 13:
        // Worked through for sRGB: 0.02 lies below 0.04045 and gives 0.02 / 12.92, about 0.0015,
        // while 0.5 gives (0.555 / 1.055)^2.4, about 0.214.
        params[0] = 2.4, params[1] = 1 / 1.055, params[2] = 0.055 / 1.055, params[3] = 1 / 12.92, params[4] = 0.04045;
        break;
    case 1:
    case 6:
    case 14:
    case 15:
        params[0] = 1 / 0.45, params[1] = 1 / 1.099, params[2] = 0.099 / 1.099, params[3] = 1 / 4.5, params[4] = 0.081;
        break;
    // Type 1 is y = x^g and reads only the first parameter.
    case 4: type = 1, params[0] = 2.2; break;
    case 5: type = 1, params[0] = 2.8; break;
    case 8: type = 1, params[0] = 1.0; break;
    default: return {}; // PQ, HLG and the rest: no ICC curve of this kind
    }
    // BT.709 primaries (or unspecified ones) with an sRGB-like curve: shown as they are.
    if ((primariesCode == 1 || primariesCode == 2) && transferCode != 4 && transferCode != 5 && transferCode != 8)
        return {};
    const double values[] = {c.redX, c.redY, c.greenX, c.greenY, c.blueX, c.blueY, c.whiteX, c.whiteY};
    // Written as a negated range so that a NaN, which fails every comparison, is refused as well.
    for (double v : values)
        if (!(v > 0.0 && v < 1.0)) return {};
    Quiet();
    const cmsCIExyY white = {c.whiteX, c.whiteY, 1.0};
    const cmsCIExyYTRIPLE rgb = {{c.redX, c.redY, 1.0}, {c.greenX, c.greenY, 1.0}, {c.blueX, c.blueY, 1.0}};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, type, params);
    if (!curve) return {};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    Profile profile(cmsCreateRGBProfile(&white, &rgb, curves));
    // The profile holds its own copy of the curve. It is freed once, though the array names it
    // three times.
    cmsFreeToneCurve(curve);
    if (!profile) return {};
    // None of these names passes IsSrgb, so a profile built here is not mistaken for sRGB and left
    // unconverted.
    const std::string name = primariesCode == 12   ? "Display P3"
                             : primariesCode == 9  ? "BT.2020"
                             : primariesCode == 11 ? "DCI-P3"
                                                   : "RGB";
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    if (text) {
        cmsMLUsetASCII(text, "en", "US", (name + " (from the coded colour parameters)").c_str());
        cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, text);
        cmsMLUfree(text);
    }
    // The first save, without a buffer, only reports the size needed; the second writes the bytes.
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile.get(), nullptr, &size) || size == 0) return {};
    std::vector<std::uint8_t> icc(size);
    if (!cmsSaveProfileToMem(profile.get(), icc.data(), &size)) return {};
    icc.resize(size);
    return icc;
}
