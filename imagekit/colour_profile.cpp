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
struct TransformDelete {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Profile = std::unique_ptr<void, ProfileClose>;
using Transform = std::shared_ptr<void>;

void Quiet()
{
    static std::once_flag once;
    std::call_once(once, [] { cmsSetLogErrorHandler(nullptr); });
}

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

Transform TransformFor(const std::vector<std::uint8_t>& icc)
{
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    for (const auto& [bytes, transform] : cache.entries)
        if (bytes == icc) return transform;
    Transform made;
    Profile in = Open(icc);
    if (in && cmsGetColorSpace(in.get()) == cmsSigRgbData && !IsSrgb(in.get())) {
        Profile out(cmsCreate_sRGBProfile());
        // No per-transform cache: the transform is shared between threads.
        if (out) {
            cmsHTRANSFORM t = cmsCreateTransform(in.get(), TYPE_BGRA_8, out.get(), TYPE_BGRA_8,
                                                 INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE | cmsFLAGS_COPY_ALPHA);
            if (t) made = Transform(t, TransformDelete());
        }
    }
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
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels + y * stride;
        cmsDoTransform(t.get(), row, row, static_cast<cmsUInt32Number>(width));
    }
    return true;
}
