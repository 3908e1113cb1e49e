// Camera raw files through LibRaw (the thread-safe libraw_r). LibRaw parses untrusted files, so:
// its own allocation limit is set from the kit's decode budget, the developed size is checked
// against the caps and the budget before anything is unpacked, and every call is caught (LibRaw
// reports by codes, but its allocator throws).

#include <libraw/libraw.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "imagekit/jpeg_scaled.h"
#include "imagekit/kit_pvt.h"
#include "imagekit/orientation.h"
#include "imagekit/raw_decode.h"
#include "imagekit/unique_fd.h"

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

// A new LibRaw with the developing options, the output fixed to 8-bit sRGB.
std::unique_ptr<LibRaw> NewLibRaw(const ImgKitRawOptions& o, bool upright)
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
    return raw;
}

// Empty (with a reason) when LibRaw cannot read what it opened.
std::unique_ptr<LibRaw> Opened(std::unique_ptr<LibRaw> raw, int code)
{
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

// Opens the bytes; empty (with a reason) when LibRaw cannot read them.
std::unique_ptr<LibRaw> Open(kit::Bytes data, const ImgKitRawOptions& o, bool upright)
{
    std::unique_ptr<LibRaw> raw = NewLibRaw(o, upright);
    // LibRaw's buffer API takes a non-const pointer but only reads through it.
    const int code = raw->open_buffer(const_cast<std::uint8_t*>(data.data()), data.size());
    return Opened(std::move(raw), code);
}

// The same on a stream, which must outlive the LibRaw.
std::unique_ptr<LibRaw> Open(LibRaw_abstract_datastream& stream, const ImgKitRawOptions& o, bool upright)
{
    std::unique_ptr<LibRaw> raw = NewLibRaw(o, upright);
    const int code = raw->open_datastream(&stream);
    return Opened(std::move(raw), code);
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
    if (s.pixel_aspect < 0.999 && s.pixel_aspect > 0)
        h = static_cast<std::int64_t>(static_cast<double>(h) / s.pixel_aspect + 0.5);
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

// A regular file read through pread and a 64 KiB window, so that a preview is found and read
// without reading the whole raw file. For parsing and previews only: the half-size decode reads
// the file whole.
class FileStream : public LibRaw_abstract_datastream {
public:
    explicit FileStream(int fd, INT64 size) : fd_(fd), size_(size), window_(64 * 1024) {}
    int valid() override { return fd_ >= 0; }
    int read(void* out, size_t itemSize, size_t items) override
    {
        if (itemSize == 0 || items == 0) return 0;
        const std::uint64_t want = std::uint64_t{itemSize} * items;
        std::uint64_t got = 0;
        auto* p = static_cast<std::uint8_t*>(out);
        while (got < want && pos_ < size_) {
            if (!InWindow(pos_)) {
                if (want - got >= window_.size()) { // large reads go straight to the caller
                    const ssize_t n =
                        ::pread(fd_, p + got, static_cast<size_t>(std::min<std::uint64_t>(want - got, 1u << 30)), pos_);
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) break;
                    got += static_cast<std::uint64_t>(n);
                    pos_ += n;
                    continue;
                }
                if (!Fill(pos_)) break;
            }
            const std::uint64_t at = static_cast<std::uint64_t>(pos_ - windowStart_);
            const std::uint64_t n = std::min<std::uint64_t>(want - got, windowBytes_ - at);
            std::memcpy(p + got, window_.data() + at, static_cast<size_t>(n));
            got += n;
            pos_ += static_cast<INT64>(n);
        }
        return static_cast<int>(got / itemSize);
    }
    int seek(INT64 offset, int whence) override
    {
        INT64 to = offset;
        if (whence == SEEK_CUR) to = pos_ + offset;
        else if (whence == SEEK_END) to = size_ + offset;
        else if (whence != SEEK_SET) return -1;
        pos_ = std::clamp<INT64>(to, 0, size_);
        return 0;
    }
    INT64 tell() override { return pos_; }
    INT64 size() override { return size_; }
    int get_char() override
    {
        if (pos_ >= size_ || (!InWindow(pos_) && !Fill(pos_))) return -1;
        return window_[static_cast<std::size_t>(pos_++ - windowStart_)];
    }
    char* gets(char* s, int n) override
    {
        if (n <= 0 || pos_ >= size_) return nullptr;
        int i = 0;
        while (i < n - 1) {
            const int c = get_char();
            if (c < 0) break;
            s[i++] = static_cast<char>(c);
            if (c == '\n') break;
        }
        s[i] = 0;
        return i > 0 ? s : nullptr;
    }
    int scanf_one(const char* format, void* value) override
    {
        // As LibRaw's buffer stream: sscanf on what follows, then past the token.
        char text[32] = {};
        const INT64 start = pos_;
        const int n = read(text, 1, sizeof text - 1);
        pos_ = start;
        if (n <= 0) return 0;
        const int result = std::sscanf(text, format, value);
        if (result > 0) {
            int skipped = 0;
            while (pos_ < size_) {
                ++pos_;
                ++skipped;
                const int c = pos_ - start < n ? text[pos_ - start] : 0;
                if (c == 0 || c == ' ' || c == '\t' || c == '\n' || skipped > 24) break;
            }
        }
        return result;
    }
    int eof() override { return pos_ >= size_; }
    void* make_jas_stream() override { return nullptr; }

private:
    bool InWindow(INT64 at) const { return at >= windowStart_ && at < windowStart_ + static_cast<INT64>(windowBytes_); }
    bool Fill(INT64 at)
    {
        for (;;) {
            const ssize_t n = ::pread(fd_, window_.data(), window_.size(), at);
            if (n < 0 && errno == EINTR) continue;
            windowStart_ = at;
            windowBytes_ = n > 0 ? static_cast<std::size_t>(n) : 0;
            return n > 0;
        }
    }

    int fd_;
    INT64 size_;
    INT64 pos_ = 0;
    std::vector<std::uint8_t> window_;
    INT64 windowStart_ = 0;
    std::size_t windowBytes_ = 0;
};

// Opens a regular file (never a FIFO or a device) for FileStream; -1 with a reason.
int OpenRegular(const std::filesystem::path& file, INT64& size)
{
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        Fail("cannot open the file: " + std::string(std::strerror(errno)));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail("not a regular file");
        return -1;
    }
    if (st.st_size == 0 || st.st_size > (INT64{2} << 30)) {
        Fail(st.st_size == 0 ? "the file is empty" : "the file is larger than 2 GiB");
        return -1;
    }
    size = st.st_size;
    return fd.release();
}

template <class Work>
auto Guarded(Work&& work) -> decltype(work())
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

// A DNG: the first directory holds the DNGVersion tag (50706), and it or one of its
// sub-directories holds the raw data (CFA or linear raw pixels). The tag alone is not enough: a
// plain TIFF may carry it over from the EXIF of the photo it was made from. A sub-directory that
// lies beyond the bytes at hand (a file's first 64 KiB) cannot be seen: the tag is then believed.
bool TiffShowsDng(kit::Bytes d)
{
    if (d.size() < 8) return false;
    const bool le = d[0] == 'I';
    auto u16 = [&](std::uint64_t at) -> std::uint32_t {
        const auto i = static_cast<std::size_t>(at);
        return le ? d[i] | (d[i + 1] << 8) : (d[i] << 8) | d[i + 1];
    };
    auto u32 = [&](std::uint64_t at) -> std::uint64_t {
        return le ? u16(at) | (std::uint64_t{u16(at + 2)} << 16) : (std::uint64_t{u16(at)} << 16) | u16(at + 2);
    };
    constexpr std::uint32_t kDngVersion = 50706, kPhotometric = 262, kSubIfds = 330;
    auto rawPhotometric = [](std::uint32_t p) { return p == 32803 || p == 34892; }; // CFA, linear raw
    struct Directory {
        bool complete = false, dngVersion = false, raw = false;
        std::uint32_t subCount = 0;
        std::uint64_t subValue = 0;
    };
    auto read = [&](std::uint64_t ifd) {
        Directory dir;
        if (ifd + 2 > d.size()) return dir;
        const std::uint32_t count = u16(ifd);
        if (ifd + 2 + std::uint64_t{count} * 12 > d.size()) return dir;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t at = ifd + 2 + std::uint64_t{i} * 12;
            const std::uint32_t tag = u16(at), type = u16(at + 2);
            const std::uint64_t n = u32(at + 4);
            if (tag == kDngVersion) dir.dngVersion = true;
            if (tag == kPhotometric && type == 3 && n >= 1) dir.raw = rawPhotometric(u16(at + 8));
            if (tag == kSubIfds && (type == 4 || type == 13) && n >= 1 && n <= 64) {
                dir.subCount = static_cast<std::uint32_t>(n);
                dir.subValue = n == 1 ? at + 8 : u32(at + 8); // where the offsets are
            }
        }
        dir.complete = true;
        return dir;
    };
    const Directory first = read(u32(4));
    if (!first.dngVersion) return false;
    if (first.raw) return true;
    if (first.subCount == 0) return false;
    if (first.subValue + std::uint64_t{first.subCount} * 4 > d.size()) return true;
    for (std::uint32_t i = 0; i < first.subCount; ++i) {
        const Directory sub = read(u32(first.subValue + std::uint64_t{i} * 4));
        if (!sub.complete || sub.raw) return true;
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
        if (ImageBlock preview = Preview(*raw, std::max(minWidth, 1), std::max(minHeight, 1), orientation))
            return preview;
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
    // The preview first, reading only what LibRaw asks for.
    ImageBlock preview = Guarded([&] {
        INT64 size = 0;
        UniqueFd fd(OpenRegular(file, size));
        if (fd.get() < 0) return ImageBlock();
        FileStream stream(fd.get(), size);
        std::unique_ptr<LibRaw> raw = Open(stream, ImgKitCurrentRawOptions(), upright);
        if (!raw) return ImageBlock();
        DevelopedSize(*raw, raw->imgdata.params.half_size != 0, fullWidth, fullHeight);
        const auto [width, height] = needed(fullWidth, fullHeight);
        const int orientation = upright ? FlipToOrientation(raw->imgdata.sizes.flip) : 1;
        return Preview(*raw, std::max(width, 1), std::max(height, 1), orientation);
    });
    if (preview) return preview;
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
    if (starts(0, "FUJIFILMCCD-RAW"sv)) return true;                                    // RAF
    if (starts(0, "IIRO"sv) || starts(0, "IIRS"sv) || starts(0, "MMOR"sv)) return true; // ORF
    if (starts(0, "IIU\0"sv)) return true;                                              // RW2
    if (starts(4, "ftypcrx "sv)) return true;                                           // CR3
    if (starts(0, "II*\0"sv) && starts(8, "CR\x02"sv)) return true;                     // CR2
    return (starts(0, "II*\0"sv) || starts(0, "MM\0*"sv)) && TiffShowsDng(d);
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
