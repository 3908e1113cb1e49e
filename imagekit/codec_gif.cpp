// GIF through giflib 5.2, first frame only. DGifSlurp is never used: it sizes buffers from the
// descriptors alone. We walk the records to the first image ourselves, check the screen and the
// frame against the caps and the data left, and decode line by line into the block.
//
// A frame reaching past the logical screen is clipped to it (as browsers show it); a frame with
// nothing inside the screen is refused. The picture is the logical screen, with the background
// index (0 when beyond the colour map) outside the frame. Transparency is dropped.

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include <gif_lib.h>

#include "imagekit/kit_pvt.h"

namespace kit {
namespace {

// One LZW code of at most 12 bits yields at most 4096 pixels.
constexpr std::int64_t kMaxPixelsPerByte = 4096;

struct MemorySource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length)
{
    auto* s = static_cast<MemorySource*>(gif->UserData);
    const std::size_t n = std::min(s->size - s->pos, static_cast<std::size_t>(std::max(length, 0)));
    if (n > 0) std::memcpy(out, s->data + s->pos, n);
    s->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

std::string GifReason(int code)
{
    const char* text = GifErrorString(code);
    return std::string("bad GIF data: ") + (text ? text : "error " + std::to_string(code));
}

struct GifFrame {
    GifHandle gif;
    MemorySource source{};
    int screenWidth = 0, screenHeight = 0;
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    const ColorMapObject* map = nullptr;
    int background = 0;
    // The part of the frame inside the screen, in frame coordinates: columns [x0, x1), rows [y0, y1).
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// Reads up to the first image's pixel data and checks everything before any pixel buffer exists.
bool OpenFirstFrame(Bytes data, GifFrame& f)
{
    if (data.size() < 6 || (std::memcmp(data.data(), "GIF87a", 6) != 0 && std::memcmp(data.data(), "GIF89a", 6) != 0)) {
        SetError("not a GIF file");
        return false;
    }
    f.source = {data.data(), data.size(), 0};
    int error = 0;
    f.gif.reset(DGifOpen(&f.source, ReadFromMemory, &error));
    if (!f.gif) {
        SetError(GifReason(error));
        return false;
    }
    GifFileType* gif = f.gif.get();
    f.screenWidth = gif->SWidth;
    f.screenHeight = gif->SHeight;
    if (!DibSizeAllowed(f.screenWidth, f.screenHeight)) {
        SetError("GIF screen size " + std::to_string(f.screenWidth) + " x " + std::to_string(f.screenHeight) +
                 " is outside the limits");
        return false;
    }
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            SetError(GifReason(gif->Error));
            return false;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) break;
        if (type == TERMINATE_RECORD_TYPE) {
            SetError("GIF file holds no picture");
            return false;
        }
        if (type != EXTENSION_RECORD_TYPE) {
            SetError("bad GIF record");
            return false;
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
            SetError(GifReason(gif->Error));
            return false;
        }
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                SetError(GifReason(gif->Error));
                return false;
            }
        }
    }
    // giflib reads the LZW code size inside DGifGetImageDesc but ignores a bad one, so look first:
    // 9 descriptor bytes, the local colour table, then the code size.
    const std::size_t desc = f.source.pos;
    if (data.size() - desc < 10) {
        SetError("GIF data ends early");
        return false;
    }
    const std::uint8_t flags = data[desc + 8];
    const std::size_t localTable = (flags & 0x80) ? std::size_t{3} << ((flags & 7) + 1) : 0;
    if (data.size() - desc - 9 <= localTable) {
        SetError("GIF data ends early");
        return false;
    }
    const int codeSize = data[desc + 9 + localTable];
    if (codeSize < 1 || codeSize > 8) {
        SetError("bad GIF LZW code size " + std::to_string(codeSize));
        return false;
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
        SetError(GifReason(gif->Error));
        return false;
    }
    const GifImageDesc& d = gif->Image;
    f.left = d.Left;
    f.top = d.Top;
    f.width = d.Width;
    f.height = d.Height;
    f.interlaced = d.Interlace;
    if (!DibSizeAllowed(f.width, f.height)) {
        SetError("GIF frame size " + std::to_string(f.width) + " x " + std::to_string(f.height) +
                 " is outside the limits");
        return false;
    }
    f.x0 = std::max(0, -f.left);
    f.y0 = std::max(0, -f.top);
    f.x1 = std::min(f.width, f.screenWidth - f.left);
    f.y1 = std::min(f.height, f.screenHeight - f.top);
    if (f.x0 >= f.x1 || f.y0 >= f.y1) {
        SetError("GIF frame lies outside its logical screen");
        return false;
    }
    const std::int64_t left = static_cast<std::int64_t>(data.size() - f.source.pos);
    if (std::int64_t{f.width} * f.height > left * kMaxPixelsPerByte) {
        SetError("GIF frame is larger than its data can hold");
        return false;
    }
    f.map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!f.map || f.map->ColorCount < 1 || f.map->ColorCount > 256) {
        SetError("GIF file has no colour map");
        return false;
    }
    f.background = gif->SBackGroundColor >= 0 && gif->SBackGroundColor < f.map->ColorCount ? gif->SBackGroundColor : 0;
    return true;
}

// Frame row of the n-th line in file order.
int FrameRow(int n, int height, bool interlaced)
{
    if (!interlaced) return n;
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const int rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (n < rows) return kStart[pass] + n * kStep[pass];
        n -= rows;
    }
    return -1; // not reached for n < height
}

} // namespace

bool GifProbe(Bytes data, ImgKitFileInfo& info)
{
    GifFrame f;
    if (!OpenFirstFrame(data, f)) return false;
    info.format = "GIF";
    info.width = f.screenWidth;
    info.height = f.screenHeight;
    info.bitCount = 8;
    return true;
}

ImageBlock GifDecode(Bytes data, KitJob& job)
{
    GifFrame f;
    if (!OpenFirstFrame(data, f)) return {};
    job.Start(f.screenHeight);
    const int colors = f.map->ColorCount;
    if (!DecodeBudgetAllows(DibBytes(f.screenWidth, f.screenHeight, 8, colors) + std::uint64_t(f.width))) return {};
    ImageBlock image = NewDib(f.screenWidth, f.screenHeight, 8, colors);
    if (!image) return {}; // NewDib gave the reason
    RgbQuad* table = image.ColorTable();
    for (int i = 0; i < colors; ++i) {
        const GifColorType& c = f.map->Colors[i];
        table[i] = {c.Blue, c.Green, c.Red, 0};
    }
    for (int y = 0; y < f.screenHeight; ++y)
        std::memset(image.PictureRow(y), f.background, static_cast<std::size_t>(f.screenWidth));
    const int visibleRows = f.y1 - f.y0;
    if (visibleRows < f.screenHeight) job.Step(f.screenHeight - visibleRows); // background-only rows

    std::vector<GifPixelType> line;
    try {
        line.resize(static_cast<std::size_t>(f.width));
    } catch (const std::bad_alloc&) {
        SetError("out of memory");
        return {};
    }
    GifFileType* gif = f.gif.get();
    int done = 0;
    for (int n = 0; n < f.height && done < visibleRows; ++n) {
        if (DGifGetLine(gif, line.data(), f.width) == GIF_ERROR) {
            SetError(GifReason(gif->Error));
            return {};
        }
        const int fy = FrameRow(n, f.height, f.interlaced);
        if (fy < f.y0 || fy >= f.y1) continue;
        std::uint8_t* dst = image.PictureRow(f.top + fy) + f.left;
        for (int x = f.x0; x < f.x1; ++x) {
            const GifPixelType v = line[static_cast<std::size_t>(x)];
            dst[x] = v < colors ? v : 0;
        }
        job.Step();
        ++done;
    }
    // Lines past the last visible one are not decoded: only the first frame is wanted.
    return image;
}

} // namespace kit
