// Camera raw files through LibRaw (the thread-safe libraw_r). LibRaw parses untrusted files, so:
// its own allocation limit is set from the kit's decode budget, the developed size is checked
// against the caps and the budget before anything is unpacked, and every call is caught (LibRaw
// reports by codes, but its allocator throws).

#include <libraw/libraw.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "imagekit/jpeg_scaled.h"
#include "imagekit/kit_pvt.h"
#include "imagekit/orientation.h"
#include "imagekit/raw_decode.h"

namespace {

std::mutex optionsMutex;
ImgKitRawOptions currentOptions;

struct MemImageFree {
    void operator()(libraw_processed_image_t* p) const { LibRaw::dcraw_clear_mem(p); }
};
using MemImage = std::unique_ptr<libraw_processed_image_t, MemImageFree>;

bool Fail(std::string reason)
{
    kit::SetError(std::move(reason));
    return false;
}

bool FailLibRaw(int code)
{
    if (code == LIBRAW_UNSUFFICIENT_MEMORY) {
        kit::SetOutOfMemory();
        return false;
    }
    if (code == LIBRAW_FILE_UNSUPPORTED) return Fail("not a camera raw file LibRaw reads");
    return Fail(std::string("camera raw: ") + libraw_strerror(code));
}

// LibRaw's flip (bit 4 transpose, 2 upside down, 1 mirrored, applied in that order) as the EXIF
// orientation that shows the same turn.
int FlipToOrientation(int flip)
{
    static constexpr std::array<int, 8> kOrientation = {1, 2, 4, 3, 5, 8, 6, 7};
    return kOrientation[static_cast<std::size_t>(flip & 7)];
}

// Opens the bytes in a new LibRaw with the developing options, the output fixed to 8-bit sRGB.
// Empty (with a reason) when LibRaw cannot read them.
std::unique_ptr<LibRaw> Open(kit::Bytes data, const ImgKitRawOptions& o, bool upright)
{
    std::unique_ptr<LibRaw> raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    libraw_output_params_t& p = raw->imgdata.params;
    const int budget = ImgKitDecodeMemoryLimit();
    // LibRaw's own cap on one raw buffer; the kit's estimate below covers the whole decode.
    p.max_raw_memory_mb = budget > 0 ? static_cast<unsigned>(std::min(budget, 2048)) : 2048u;
    p.use_camera_wb = o.whiteBalance == 0 ? 1 : 0;
    p.use_auto_wb = o.whiteBalance == 1 ? 1 : 0;
    p.bright = static_cast<float>(std::clamp(o.brightness, 25, 400)) / 100.0f;
    static constexpr std::array<int, 3> kHighlight = {0, 2, 5}; // clip, blend, rebuild
    p.highlight = kHighlight[static_cast<std::size_t>(std::clamp(o.highlight, 0, 2))];
    p.half_size = o.halfSize ? 1 : 0;
    p.output_bps = 8;
    p.output_color = 1;
    p.user_flip = upright ? -1 : 0;
    // LibRaw's buffer API takes a non-const pointer but only reads through it.
    const int code = raw->open_buffer(const_cast<std::uint8_t*>(data.data()), data.size());
    if (code != LIBRAW_SUCCESS) {
        FailLibRaw(code);
        return {};
    }
    if (raw->imgdata.sizes.raw_width == 0 || raw->imgdata.sizes.raw_height == 0 || raw->imgdata.sizes.width == 0 ||
        raw->imgdata.sizes.height == 0) {
        Fail("the camera raw file holds no picture");
        return {};
    }
    return raw;
}

// The developed size: half size halves, a pixel aspect other than 1 stretches one side, the flip
// swaps the sides. (A Fuji sensor turned by 45 degrees comes out a little larger; the caps are
// checked again on LibRaw's result.)
void DevelopedSize(const LibRaw& raw, bool half, int& width, int& height)
{
    const libraw_image_sizes_t& s = raw.imgdata.sizes;
    std::int64_t w = s.width, h = s.height;
    if (half) w = (w + 1) / 2, h = (h + 1) / 2;
    if (s.pixel_aspect > 1.001) w = static_cast<std::int64_t>(static_cast<double>(w) * s.pixel_aspect + 0.5);
    if (s.pixel_aspect < 0.999 && s.pixel_aspect > 0) h = static_cast<std::int64_t>(static_cast<double>(h) / s.pixel_aspect + 0.5);
    if (raw.imgdata.params.user_flip != 0 && (s.flip & 4)) std::swap(w, h);
    width = static_cast<int>(std::min<std::int64_t>(w, 1 << 30));
    height = static_cast<int>(std::min<std::int64_t>(h, 1 << 30));
}

// Refuses a picture beyond the caps or the decode budget before LibRaw unpacks anything: the raw
// buffer (16 bits a photosite), LibRaw's four-channel working picture, its 8-bit output and our block.
bool DecodeAllowed(const LibRaw& raw, bool half)
{
    int width = 0, height = 0;
    DevelopedSize(raw, half, width, height);
    if (!DibSizeAllowed(width, height)) return Fail("the picture is too large");
    const libraw_image_sizes_t& s = raw.imgdata.sizes;
    const std::uint64_t rawBytes = std::uint64_t{s.raw_width} * s.raw_height * 2;
    const std::uint64_t working = std::uint64_t{s.width} * s.height * 8 / (half ? 4 : 1);
    const std::uint64_t output = std::uint64_t(width) * std::uint64_t(height) * 3;
    return kit::DecodeBudgetAllows(rawBytes + working + output + kit::DibBytes(width, height, 24, 0));
}

// A 24-bit block of LibRaw's 8-bit RGB (or grey) picture, top row first.
ImageBlock FromMemImage(const libraw_processed_image_t& m)
{
    if (m.type != LIBRAW_IMAGE_BITMAP || m.bits != 8 || (m.colors != 3 && m.colors != 1) ||
        std::uint64_t{m.width} * m.height * m.colors > m.data_size) {
        Fail("camera raw: LibRaw gave an unexpected picture");
        return {};
    }
    ImageBlock out = NewDib(m.width, m.height, 24, 0);
    if (!out) return {};
    const std::size_t stride = std::size_t{m.width} * m.colors;
    for (int y = 0; y < m.height; ++y) {
        const std::uint8_t* s = m.data + static_cast<std::size_t>(y) * stride;
        std::uint8_t* d = out.PictureRow(y);
        if (m.colors == 3) {
            for (int x = 0; x < m.width; ++x, s += 3, d += 3) d[0] = s[2], d[1] = s[1], d[2] = s[0];
        } else {
            for (int x = 0; x < m.width; ++x, ++s, d += 3) d[0] = d[1] = d[2] = *s;
        }
    }
    return out;
}

ImageBlock Develop(LibRaw& raw, kit::KitJob* job)
{
    if (!DecodeAllowed(raw, raw.imgdata.params.half_size != 0)) return {};
    int code = raw.unpack();
    if (code != LIBRAW_SUCCESS) {
        FailLibRaw(code);
        return {};
    }
    if (job) job->Step();
    code = raw.dcraw_process();
    if (code != LIBRAW_SUCCESS) {
        FailLibRaw(code);
        return {};
    }
    if (job) job->Step();
    MemImage m(raw.dcraw_make_mem_image(&code));
    if (!m) {
        FailLibRaw(code == LIBRAW_SUCCESS ? LIBRAW_UNSPECIFIED_ERROR : code);
        return {};
    }
    raw.recycle(); // the working picture goes before our block is made
    ImageBlock out = FromMemImage(*m);
    if (job) job->Step();
    return out;
}

// The embedded preview as a 24-bit block of at least minWidth x minHeight once turned by
// orientation; empty when there is none that large or it does not decode.
ImageBlock Preview(LibRaw& raw, int minWidth, int minHeight, int orientation)
{
    const libraw_thumbnail_t& t = raw.imgdata.thumbnail;
    const bool turned = orientation >= 5;
    if (turned) std::swap(minWidth, minHeight);
    // The size LibRaw read from the file's tags, when it has one, saves unpacking a small preview.
    if (t.twidth != 0 && t.theight != 0 && (t.twidth < minWidth || t.theight < minHeight)) return {};
    // The format is known once it is unpacked.
    if (raw.unpack_thumb() != LIBRAW_SUCCESS) return {};
    if (t.tformat != LIBRAW_THUMBNAIL_JPEG && t.tformat != LIBRAW_THUMBNAIL_BITMAP) return {};
    int code = 0;
    MemImage m(raw.dcraw_make_mem_thumb(&code));
    if (!m) return {};
    ImageBlock picture;
    if (m->type == LIBRAW_IMAGE_JPEG) {
        picture = DecodeJpegScaled(m->data, m->data_size, minWidth, minHeight).image;
    } else {
        picture = FromMemImage(*m);
    }
    if (!picture || picture.Width() < minWidth || picture.Height() < minHeight) return {};
    if (orientation != 1) {
        bool ok = false;
        picture = ApplyOrientation(std::move(picture), orientation, ok);
        if (!ok) return {};
    }
    return picture;
}

template <class Work> auto Guarded(Work&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        kit::SetOutOfMemory();
    } catch (const std::exception& e) {
        kit::SetError(std::string("camera raw: ") + e.what());
    } catch (...) {
        kit::SetError("camera raw: LibRaw failed");
    }
    return decltype(work())();
}

// A TIFF's first directory holds the DNGVersion tag (50706).
bool TiffHasDngVersion(kit::Bytes d)
{
    if (d.size() < 8) return false;
    const bool le = d[0] == 'I';
    auto u16 = [&](std::size_t at) -> std::uint32_t {
        return le ? d[at] | (d[at + 1] << 8) : (d[at] << 8) | d[at + 1];
    };
    auto u32 = [&](std::size_t at) -> std::uint64_t { return le ? u16(at) | (std::uint64_t{u16(at + 2)} << 16) : (std::uint64_t{u16(at)} << 16) | u16(at + 2); };
    const std::uint64_t ifd = u32(4);
    if (ifd + 2 > d.size()) return false;
    const std::uint32_t count = u16(static_cast<std::size_t>(ifd));
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t at = ifd + 2 + std::uint64_t{i} * 12;
        if (at + 12 > d.size()) return false;
        const std::uint32_t tag = u16(static_cast<std::size_t>(at));
        if (tag == 50706) return true;
        if (tag > 50706) return false; // entries are sorted
    }
    return false;
}

} // namespace

void ImgKitSetRawOptions(const ImgKitRawOptions& options)
{
    std::lock_guard lock(optionsMutex);
    currentOptions = options;
}

ImgKitRawOptions ImgKitCurrentRawOptions()
{
    std::lock_guard lock(optionsMutex);
    return currentOptions;
}

bool IsRawFileName(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::array<const char*, 9> kExtensions = {".dng", ".cr2", ".cr3", ".nef", ".arw",
                                                              ".raf", ".orf", ".rw2", ".pef"};
    return std::any_of(kExtensions.begin(), kExtensions.end(), [&](const char* e) { return ext == e; });
}

bool ReadRawSize(const std::uint8_t* data, std::size_t size, bool upright, int& width, int& height)
{
    return Guarded([&] {
        std::unique_ptr<LibRaw> raw = Open(kit::Bytes(data, size), ImgKitCurrentRawOptions(), upright);
        if (!raw) return false;
        DevelopedSize(*raw, raw->imgdata.params.half_size != 0, width, height);
        return true;
    });
}

ImageBlock DecodeRawReduced(const std::uint8_t* data, std::size_t size, int minWidth, int minHeight, bool upright)
{
    return Guarded([&] {
        ImgKitRawOptions o = ImgKitCurrentRawOptions();
        std::unique_ptr<LibRaw> raw = Open(kit::Bytes(data, size), o, upright);
        if (!raw) return ImageBlock();
        const int orientation = upright ? FlipToOrientation(raw->imgdata.sizes.flip) : 1;
        if (ImageBlock preview = Preview(*raw, std::max(minWidth, 1), std::max(minHeight, 1), orientation)) return preview;
        // Half size unless that falls short of the request (a large screen).
        int halfWidth = 0, halfHeight = 0;
        DevelopedSize(*raw, true, halfWidth, halfHeight);
        if (!o.halfSize && halfWidth >= minWidth && halfHeight >= minHeight) {
            o.halfSize = true;
            raw = Open(kit::Bytes(data, size), o, upright);
            if (!raw) return ImageBlock();
        }
        return Develop(*raw, nullptr);
    });
}

ImageBlock LoadRawReduced(const std::filesystem::path& file,
                          const std::function<std::pair<int, int>(int width, int height)>& needed, bool upright,
                          int& fullWidth, int& fullHeight)
{
    std::vector<std::uint8_t> data;
    if (!kit::ReadPictureFile(file, data)) return {};
    if (!ReadRawSize(data.data(), data.size(), upright, fullWidth, fullHeight)) return {};
    const auto [width, height] = needed(fullWidth, fullHeight);
    return DecodeRawReduced(data.data(), data.size(), width, height, upright);
}

namespace kit {

bool LooksLikeRaw(Bytes d)
{
    auto starts = [&](std::size_t at, std::string_view magic) {
        return d.size() >= at + magic.size() && std::memcmp(d.data() + at, magic.data(), magic.size()) == 0;
    };
    using namespace std::string_view_literals;
    if (starts(0, "FUJIFILMCCD-RAW"sv)) return true;                          // RAF
    if (starts(0, "IIRO"sv) || starts(0, "IIRS"sv) || starts(0, "MMOR"sv)) return true; // ORF
    if (starts(0, "IIU\0"sv)) return true;                                    // RW2
    if (starts(4, "ftypcrx "sv)) return true;                                 // CR3
    if (starts(0, "II*\0"sv) && starts(8, "CR\x02"sv)) return true;           // CR2
    return (starts(0, "II*\0"sv) || starts(0, "MM\0*"sv)) && TiffHasDngVersion(d);
}

bool RawProbe(Bytes data, ImgKitFileInfo& info)
{
    int width = 0, height = 0;
    if (!ReadRawSize(data.data(), data.size(), true, width, height)) return false;
    info.width = width;
    info.height = height;
    info.bitCount = 24;
    return true;
}

ImageBlock RawDecode(Bytes data, KitJob& job, bool upright)
{
    return Guarded([&] {
        std::unique_ptr<LibRaw> raw = Open(data, ImgKitCurrentRawOptions(), upright);
        if (!raw) return ImageBlock();
        job.Start(3);
        return Develop(*raw, &job);
    });
}

bool RawShootingInfo(Bytes data, RawShooting& info)
{
    return Guarded([&] {
        std::unique_ptr<LibRaw> raw = Open(data, ImgKitCurrentRawOptions(), true);
        if (!raw) return false;
        const libraw_data_t& d = raw->imgdata;
        info.make = d.idata.make;
        info.model = d.idata.model;
        info.lens = d.lens.Lens;
        info.exposureSeconds = d.other.shutter;
        info.aperture = d.other.aperture;
        info.iso = d.other.iso_speed;
        info.focalLength = d.other.focal_len;
        info.timestamp = static_cast<std::int64_t>(d.other.timestamp);
        info.orientation = FlipToOrientation(d.sizes.flip);
        return true;
    });
}

} // namespace kit
