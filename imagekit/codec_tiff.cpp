// TIFF through libtiff, reading from memory and writing into a growing buffer. Before libtiff sees
// a file we walk its first directory ourselves: libtiff 4.5 has no cap on the memory all the tags
// of a directory take together, so a small file whose thousands of tags all point at one blob can
// make it allocate gigabytes while it opens the file.

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "imagekit/kit_pvt.h"

namespace kit {
namespace {

// Checked in CheckStructure before the entries are walked. The count field is 16 bits wide, so
// without this cap a directory could claim up to 65535 entries.
constexpr std::uint32_t kMaxDirectoryEntries = 4096;
// The largest single allocation libtiff may make: a strip holding a whole capped picture at four
// bytes a pixel, and room for its own tables.
constexpr tmsize_t kMaxLibtiffAlloc = (tmsize_t{256} << 20) + kMaxPictureArea * 4;
// Limits the decoded size of one tile, since ReadRows allocates a whole tile from the tile sizes
// the file states, whatever the size of the picture.
constexpr std::uint64_t kMaxTileBytes = std::uint64_t{256} << 20;

// Records the message and returns false, so that a check can fail with a single return statement.
// Functions that return a block call it and then return an empty one.
bool Fail(const std::string& reason)
{
    SetError("TIFF: " + reason);
    return false;
}

// ---- The file in memory, as libtiff's client procedures see it.

struct MemFile {
    // Used when out is null. It is the caller's view of the data, so those bytes must stay in
    // place while libtiff has the file open.
    Bytes in;                                 // reading
    // When set, it replaces in as the file for sizes and reads as well as writes, so libtiff can
    // read back what it has already written. The vector belongs to the caller.
    std::vector<std::uint8_t>* out = nullptr; // writing
    // The position shared by ReadProc, WriteProc and SeekProc. It may lie past the end: a read
    // there gives 0 bytes, and a write fills the gap with zeros.
    std::uint64_t pos = 0;
    std::string error; // libtiff's first error message
};

std::uint64_t FileSize(const MemFile& f)
{
    return f.out ? f.out->size() : f.in.size();
}

// Gives back fewer bytes than asked for near the end of the data, as a file read would. With 100
// bytes in the file and pos at 90, a request for 16 copies 10 and leaves pos at 100.
tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n)
{
    MemFile& f = *static_cast<MemFile*>(h);
    const std::uint64_t size = FileSize(f);
    if (n <= 0 || f.pos >= size) return 0;
    const std::uint64_t k = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), size - f.pos);
    const std::uint8_t* base = f.out ? f.out->data() : f.in.data();
    std::memcpy(buf, base + f.pos, static_cast<std::size_t>(k));
    f.pos += k;
    return static_cast<tmsize_t>(k);
}

tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t n)
{
    MemFile& f = *static_cast<MemFile*>(h);
    // A file opened for reading has no out buffer, so a write to it is reported as an error.
    if (!f.out || n < 0) return -1;
    const std::uint64_t end = f.pos + static_cast<std::uint64_t>(n);
    try { // libtiff is C: nothing may be thrown through it
        // Grows the buffer but does not shrink it: libtiff goes back to patch offsets in parts
        // already written, and such writes must leave the bytes after them alone.
        if (end > f.out->size()) f.out->resize(static_cast<std::size_t>(end));
    } catch (...) {
        return -1;
    }
    std::memcpy(f.out->data() + f.pos, buf, static_cast<std::size_t>(n));
    f.pos = end;
    return n;
}

toff_t SeekProc(thandle_t h, toff_t off, int whence)
{
    MemFile& f = *static_cast<MemFile*>(h);
    // The offset type is unsigned, so a backward seek arrives as a huge number. The cast turns it
    // back into a negative distance, which the check against 0 below depends on.
    const std::int64_t delta = static_cast<std::int64_t>(off);
    std::int64_t to = 0;
    switch (whence) {
    case SEEK_SET: to = delta; break;
    case SEEK_CUR: to = static_cast<std::int64_t>(f.pos) + delta; break;
    case SEEK_END: to = static_cast<std::int64_t>(FileSize(f)) + delta; break;
    default: return static_cast<toff_t>(-1);
    }
    if (to < 0) return static_cast<toff_t>(-1);
    f.pos = static_cast<std::uint64_t>(to);
    return f.pos;
}

// Nothing to close: the bytes belong to whoever set up the MemFile, and they outlive the TIFF
// handle.
int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t h)
{
    return FileSize(*static_cast<MemFile*>(h));
}

// Returning 0 says that the file cannot be mapped, so libtiff fetches its data through ReadProc
// and the bounds check there applies.
int MapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

int ErrorProc(TIFF*, void* user, const char*, const char* fmt, va_list ap)
{
    MemFile& f = *static_cast<MemFile*>(user);
    // Later messages are often consequences of the first, so the first is kept. While reading, the
    // text is used just to explain a call that failed; TiffEncodeWithDensity also treats a
    // non-empty text as a failure in itself.
    if (f.error.empty()) {
        char text[512];
        // Cuts the message to 511 characters and a terminator, as its length depends on what
        // libtiff formats into it.
        std::vsnprintf(text, sizeof text, fmt, ap);
        f.error = text;
    }
    return 1; // handled: libtiff's global handler stays silent
}

// Returning nonzero marks the warning as handled. Warnings leave no trace in the MemFile, so they
// cannot make an encode fail.
int WarningProc(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// Lets unique_ptr close the handle on every return path. When writing, TIFFClose may still write
// through the MemFile, so the MemFile and its buffer must be declared before the TiffPtr and so be
// destroyed after it.
struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// Opens the file over f and returns null on failure. libtiff keeps the address of f for its
// procedures and its error handler, so f must neither move nor die before the handle does.
TiffPtr Open(MemFile& f, const char* mode)
{
    // The plain handlers are global to the process, so they are cleared once, under a flag that
    // keeps threads from racing. Messages about an open file go to the handlers set in the options
    // below.
    static std::once_flag quiet;
    std::call_once(quiet, [] { // messages libtiff raises outside any file
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxLibtiffAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(options, ErrorProc, &f);
    TIFFOpenOptionsSetWarningHandlerExtR(options, WarningProc, &f);
    TIFF* t = TIFFClientOpenExt("memory", mode, &f, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                UnmapProc, options);
    // libtiff takes the settings over while opening, so the options can go whether or not the open
    // succeeded.
    TIFFOpenOptionsFree(options);
    return TiffPtr(t);
}

// Adds libtiff's own message when there is one. When a call fails without a message, the reason
// stands alone.
bool FailLib(const MemFile& f, const std::string& what)
{
    return Fail(f.error.empty() ? what : what + ": " + f.error);
}

// ---- Our own look at the first directory, before libtiff reads it.

std::uint64_t TypeSize(std::uint16_t type)
{
    switch (type) {
    case TIFF_BYTE:
    case TIFF_ASCII:
    case TIFF_SBYTE:
    case TIFF_UNDEFINED: return 1;
    case TIFF_SHORT:
    case TIFF_SSHORT: return 2;
    case TIFF_LONG:
    case TIFF_SLONG:
    case TIFF_FLOAT:
    case TIFF_IFD: return 4;
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL:
    case TIFF_DOUBLE:
    case TIFF_LONG8:
    case TIFF_SLONG8:
    case TIFF_IFD8: return 8;
    default: return 0; // libtiff skips tags of unknown types
    }
}

// Walks the first directory using the byte order the header names and refuses it unless the
// header, the entries and the data they point at fit in the file. It has to run before Open,
// because opening for reading already makes libtiff load this directory.
bool CheckStructure(Bytes d)
{
    if (d.size() < 8) return Fail("the file is too short for a TIFF header");
    const bool le = d[0] == 'I' && d[1] == 'I';
    if (!le && !(d[0] == 'M' && d[1] == 'M')) return Fail("not a TIFF file");
    // Neither reader checks bounds, so the caller must have shown that o + 2 or o + 4 bytes exist.
    // The bytes 2A 00 give 42 in an "II" file and 10752 in an "MM" one.
    auto u16 = [&](std::uint64_t o) {
        return static_cast<std::uint16_t>(le ? d[o] | (d[o + 1] << 8) : (d[o] << 8) | d[o + 1]);
    };
    auto u32 = [&](std::uint64_t o) {
        return le ? static_cast<std::uint32_t>(u16(o)) | (static_cast<std::uint32_t>(u16(o + 2)) << 16)
                  : (static_cast<std::uint32_t>(u16(o)) << 16) | u16(o + 2);
    };
    const std::uint64_t size = d.size();
    const std::uint16_t magic = u16(2);
    if (magic == 43) return Fail("BigTIFF files are not supported");
    if (magic != 42) return Fail("not a TIFF file");
    const std::uint64_t ifd = u32(4);
    // The header takes the first 8 bytes, so a directory cannot start before offset 8. The 2 bytes
    // are the entry count read next. The sums are in 64 bits, so an offset near 4 GiB cannot wrap
    // past the test.
    if (ifd < 8 || ifd + 2 > size) return Fail("the first directory lies outside the file");
    const std::uint32_t entries = u16(ifd);
    if (entries == 0) return Fail("the first directory is empty");
    if (entries > kMaxDirectoryEntries) return Fail("the first directory has " + std::to_string(entries) + " entries");
    if (ifd + 2 + 12 * std::uint64_t{entries} > size) return Fail("the first directory runs past the end of the file");
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < entries; ++i) {
        // An entry is 12 bytes: tag at 0, type at 2, value count at 4, and the value or its offset
        // at 8.
        const std::uint64_t e = ifd + 2 + 12 * std::uint64_t{i};
        // One RATIONAL is 8 bytes and lives elsewhere in the file; two SHORTs are 4 bytes and fit
        // in the entry. An unknown type has size 0, so it passes as if stored in place. The
        // product of a 32-bit count and at most 8 fits in 64 bits.
        const std::uint64_t bytes = std::uint64_t{u32(e + 4)} * TypeSize(u16(e + 2));
        if (bytes <= 4) continue; // the value sits in the entry itself
        if (u32(e + 8) + bytes > size)
            return Fail("the data of tag " + std::to_string(u16(e)) + " lies outside the file");
        total += bytes;
    }
    // Catches tags that share data, each of which passes the test above by itself. In a file of
    // 1.1 MB, 1000 tags pointing at the same 1 MB add up to 1000 MB and are refused.
    if (total > size) return Fail("the tags declare more data than the file holds");
    return true;
}

// ---- How the first page becomes a block.

enum class Route { Palette, Gray, Gray16, Rgb, Rgba, Generic };

// What MakePlan learned about the first page, used by the checks and the readers. route picks the
// reading method and outBits the depth of the block. bps and spp describe the samples as stored,
// so they can differ from the block: Gray16 has bps 16 and outBits 8.
struct Plan {
    Route route = Route::Generic;
    int outBits = 24;
    std::uint32_t width = 0, height = 0;
    std::uint16_t bps = 1, spp = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
    bool associatedAlpha = false;
};

// Chooses the cheapest way to read the page. Layouts that map directly onto a block get their own
// route; other layouts stay Generic, where libtiff converts to RGBA and the block has 24 bits.
// Returning true with Generic does not yet mean that libtiff can convert the page: ReadGeneric
// finds that out.
bool MakePlan(TIFF* t, const MemFile& f, Plan& p)
{
    if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &p.width) || !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &p.height))
        return FailLib(f, "the picture size is missing");
    // Comes before anything is sized from these numbers, and before they are cast to int for the
    // block.
    if (!DibSizeAllowed(p.width, p.height))
        return Fail("picture size " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                    " is outside the limits");
    std::uint16_t compression = COMPRESSION_NONE, format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    // A codec may be known to libtiff yet left out of its build. Asking here gives a clear message
    // instead of a failure at the first strip.
    if (!TIFFIsCODECConfigured(compression))
        return Fail("compression " + std::to_string(compression) + " is not supported");
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &p.bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &p.spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &p.planar);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
    const bool hasPhotometric = TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &p.photometric) != 0;
    const bool small = p.bps == 1 || p.bps == 4 || p.bps == 8;
    p.route = Route::Generic;
    p.outBits = 24;
    // Without a photometric tag, or with signed or floating-point samples, the values cannot be
    // copied as plain levels, so the choice is left to libtiff's RGBA interface.
    if (!hasPhotometric || format != SAMPLEFORMAT_UINT) return true;
    if (p.spp == 1 && small && p.photometric == PHOTOMETRIC_PALETTE) {
        p.route = Route::Palette;
        p.outBits = p.bps;
    } else if (p.spp == 1 && (p.photometric == PHOTOMETRIC_MINISBLACK || p.photometric == PHOTOMETRIC_MINISWHITE)) {
        // Small grey samples keep their depth and are copied packed. 16-bit ones are cut to 8
        // bits, and other depths, such as 2, stay Generic.
        if (small) p.route = Route::Gray, p.outBits = p.bps;
        else if (p.bps == 16) p.route = Route::Gray16, p.outBits = 8;
    } else if (p.photometric == PHOTOMETRIC_RGB && p.bps == 8 && compression != COMPRESSION_OJPEG) {
        if (p.spp == 3) {
            p.route = Route::Rgb;
        } else if (p.spp == 4) {
            // A fourth sample is accepted here just when the file describes exactly one extra
            // sample; otherwise the page stays Generic.
            std::uint16_t count = 0;
            std::uint16_t* kinds = nullptr;
            if (TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count == 1) {
                p.route = Route::Rgba;
                p.associatedAlpha = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
                // Rgb then runs with spp still 4. The row reader steps by spp, so the fourth
                // sample is skipped and not taken for blue or red of the next pixel.
                if (kinds[0] == EXTRASAMPLE_UNSPECIFIED) p.route = Route::Rgb; // not alpha: ignored
            }
        }
    }
    return true;
}

// Calls row(y, planes) for every picture row from the top; planes[i] points at the row's samples
// of plane i (one plane holding every sample when they are interleaved).
template <class RowFn>
bool ReadRows(TIFF* t, const MemFile& f, const Plan& p, KitJob& job, RowFn&& row)
{
    // Separate planes are stored as one set of strips or tiles per sample. With a single sample
    // both layouts are the same, so that case takes the interleaved path.
    const bool separate = p.planar == PLANARCONFIG_SEPARATE && p.spp > 1;
    const int planes = separate ? p.spp : 1;
    const std::uint64_t samples = separate ? 1 : p.spp;
    // Rows are padded to whole bytes: 10 pixels of 1 bit are 10 bits, hence 2 bytes. The 64-bit
    // type keeps the product from wrapping.
    const std::uint64_t rowBits = std::uint64_t{p.width} * p.bps * samples;
    const std::uint64_t rowBytes = (rowBits + 7) / 8;
    const bool tiled = TIFFIsTiled(t) != 0;
    std::uint32_t tileWidth = 0, bandRows = 0;
    std::uint64_t tileBytes = 0, tileRowBytes = 0;
    if (tiled) {
        // The width of a tile row must come out in whole bytes, because tiles are joined below by
        // copying bytes. A 4-pixel tile at 1 bit would start its neighbour in the middle of a byte
        // and is refused.
        if (!TIFFGetField(t, TIFFTAG_TILEWIDTH, &tileWidth) || !TIFFGetField(t, TIFFTAG_TILELENGTH, &bandRows) ||
            tileWidth == 0 || bandRows == 0 || (std::uint64_t{tileWidth} * p.bps * samples) % 8 != 0)
            return Fail("bad tile size");
        tileRowBytes = std::uint64_t{tileWidth} * p.bps * samples / 8;
        tileBytes = tileRowBytes * bandRows;
        if (tileBytes > kMaxTileBytes) return Fail("the tiles are too large");
    } else {
        TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &bandRows);
    }
    // A band is one strip or one row of tiles. RowsPerStrip may be far larger than the picture,
    // since its default means a single strip, so it is cut to the height; that also keeps the band
    // buffer to the size of the picture.
    const std::uint32_t bandHeight = bandRows == 0 ? p.height : std::min(bandRows, p.height);
    const std::uint64_t planeBytes = rowBytes * bandHeight;
    // The band holds the planes one after another, planeBytes apart. The nothrow form lets a
    // failed allocation become an ordinary error.
    std::unique_ptr<std::uint8_t[]> band(new (std::nothrow) std::uint8_t[planeBytes * planes]);
    std::unique_ptr<std::uint8_t[]> tile(tiled ? new (std::nothrow) std::uint8_t[tileBytes] : nullptr);
    if (!band || (tiled && !tile)) return Fail("out of memory");
    const std::uint8_t* rowPlanes[4] = {};
    if (planes > 4) return Fail("too many sample planes");

    for (std::uint32_t y0 = 0; y0 < p.height; y0 += bandHeight) {
        const std::uint32_t rows = std::min(bandHeight, p.height - y0);
        // A strip may decode to fewer bytes than asked for without an error. Clearing first makes
        // the missing samples 0 and not leftovers of the previous band.
        std::memset(band.get(), 0, planeBytes * planes);
        for (int plane = 0; plane < planes; ++plane) {
            std::uint8_t* dst = band.get() + planeBytes * plane;
            const auto s = static_cast<std::uint16_t>(plane);
            if (!tiled) {
                // The last strip may be short: with height 100 and 30 rows a strip, the fourth
                // band has 10 rows and asks for just those.
                const tmsize_t want = static_cast<tmsize_t>(rowBytes * rows);
                if (TIFFReadEncodedStrip(t, TIFFComputeStrip(t, y0, s), dst, want) < 0)
                    return FailLib(f, "cannot read strip data");
                continue;
            }
            for (std::uint32_t x0 = 0; x0 < p.width; x0 += tileWidth) {
                if (TIFFReadEncodedTile(t, TIFFComputeTile(t, x0, y0, 0, s), tile.get(),
                                        static_cast<tmsize_t>(tileBytes)) < 0)
                    return FailLib(f, "cannot read tile data");
                // Exact, since x0 is a multiple of the tile width and a tile row is a whole number
                // of bytes.
                const std::uint64_t at = std::uint64_t{x0} * p.bps * samples / 8;
                // Drops the padding of the right-hand tile. A picture 100 pixels wide at 24 bits
                // has 300-byte rows; with 64-pixel tiles of 192 bytes a row, the second tile
                // starts at 192 and gives 108 bytes.
                const std::uint64_t n = std::min(tileRowBytes, rowBytes - at);
                // Limiting r to rows drops the padding below the picture in the last row of tiles.
                for (std::uint32_t r = 0; r < rows; ++r)
                    std::memcpy(dst + r * rowBytes + at, tile.get() + r * tileRowBytes, static_cast<std::size_t>(n));
            }
        }
        for (std::uint32_t r = 0; r < rows; ++r) {
            for (int plane = 0; plane < planes; ++plane)
                rowPlanes[plane] = band.get() + planeBytes * plane + r * rowBytes;
            // The pointers lead into the band buffer, which the next band overwrites, so the
            // callback must use or copy the samples before it returns.
            row(static_cast<int>(y0 + r), rowPlanes);
            job.Step();
        }
    }
    return true;
}

// Everything libtiff's RGBA interface understands (YCbCr, CMYK, JPEG, 16-bit colour, ...), band by
// band so that no whole-picture raster is needed; alpha is laid onto white.
bool ReadGeneric(TIFF* t, const MemFile& f, const Plan& p, ImageBlock& out, KitJob& job)
{
    // libtiff writes its reason into this buffer and expects room for 1024 characters.
    char message[1024] = "";
    if (!TIFFRGBAImageOK(t, message)) return Fail(message);
    TIFFRGBAImage img;
    if (!TIFFRGBAImageBegin(&img, t, 0, message)) return Fail(message);
    // Declared after Begin has succeeded, so End runs on every later return and not on an image
    // that was never set up.
    struct End {
        TIFFRGBAImage* img;
        ~End() { TIFFRGBAImageEnd(img); }
    } end{&img};
    img.req_orientation = img.orientation; // rows as stored: the orientation is applied on loading
    std::uint32_t bandRows = 0;
    if (TIFFIsTiled(t)) TIFFGetField(t, TIFFTAG_TILELENGTH, &bandRows);
    else TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &bandRows);
    // Bands match the strips or tile rows, so libtiff need not decode the same strip again for the
    // next band.
    const std::uint32_t bandHeight = bandRows == 0 ? p.height : std::min(bandRows, p.height);
    std::unique_ptr<std::uint32_t[]> raster(new (std::nothrow) std::uint32_t[std::size_t{p.width} * bandHeight]);
    if (!raster) return Fail("out of memory");
    for (std::uint32_t y0 = 0; y0 < p.height; y0 += bandHeight) {
        const std::uint32_t rows = std::min(bandHeight, p.height - y0);
        // Tells libtiff which picture row the raster starts at; without it, each band would repeat
        // the top of the picture.
        img.row_offset = static_cast<int>(y0);
        img.col_offset = 0;
        if (!TIFFRGBAImageGet(&img, raster.get(), p.width, rows)) return FailLib(f, "cannot read the picture");
        for (std::uint32_t r = 0; r < rows; ++r) {
            const std::uint32_t* src = raster.get() + std::size_t{r} * p.width;
            std::uint8_t* dst = out.PictureRow(static_cast<int>(y0 + r));
            for (std::uint32_t x = 0; x < p.width; ++x) {
                const std::uint32_t v = src[x];
                // On white, a premultiplied colour c becomes c + (255 - a). Colour 100 at alpha
                // 128 gives 227, an opaque pixel is unchanged and a clear one becomes 255. The min
                // guards against files whose colour exceeds its alpha.
                const int under = 255 - static_cast<int>(TIFFGetA(v)); // the raster is premultiplied
                dst[3 * x] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetB(v)) + under));
                dst[3 * x + 1] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetG(v)) + under));
                dst[3 * x + 2] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetR(v)) + under));
            }
            job.Step();
        }
    }
    return true;
}

// Lays one 8-bit sample onto white. Associated samples are already multiplied by alpha, so just
// the white share is added; others are blended, with 127 added to round. For c = 100 and a = 128
// the results are 227 and (12800 + 32385 + 127) / 255 = 177.
std::uint8_t OnWhite(int c, int a, bool associated)
{
    if (associated) return static_cast<std::uint8_t>(std::min(255, c + 255 - a));
    return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}

// Turns a TIFF density into pixels per metre: 300 per inch is 300 / 0.0254 = 11811.02, so 11811. A
// unit that is neither inch nor centimetre gives 0, meaning no known density.
std::int32_t PelsPerMeter(float resolution, std::uint16_t unit)
{
    double ppm = 0;
    if (unit == RESUNIT_INCH) ppm = resolution / 0.0254;
    else if (unit == RESUNIT_CENTIMETER) ppm = resolution * 100.0;
    // Written as a negated test so that NaN is caught too. The upper limit keeps the result within
    // 32 bits.
    if (!(ppm > 0) || ppm > 2e9) return 0;
    return static_cast<std::int32_t>(std::lround(ppm));
}

// Before the picture is allocated: every strip or tile must lie inside the file, and data that is
// not compressed must be as long as the picture, so a short file cannot claim a huge picture.
bool CheckStriles(TIFF* t, const Plan& p, std::uint64_t fileSize)
{
    const bool tiled = TIFFIsTiled(t) != 0;
    const std::uint32_t n = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
    if (n == 0) return Fail("the picture has no strips or tiles");
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    std::uint32_t rps = p.height;
    if (!tiled) TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rps);
    // A missing or oversized value means one strip for the whole picture. The result is at least
    // 1, so the division below is defined.
    rps = rps == 0 ? p.height : std::min(rps, p.height);
    const std::uint32_t perPlane = (p.height + rps - 1) / rps;
    std::uint64_t have = 0, need = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint64_t offset = TIFFGetStrileOffset(t, i), count = TIFFGetStrileByteCount(t, i);
        // Subtracting from the file size, once the offset is known to be inside, avoids a sum that
        // could wrap with 64-bit values.
        if (offset > fileSize || count > fileSize - offset)
            return Fail(std::string(tiled ? "tile " : "strip ") + std::to_string(i) + " lies outside the file");
        have += count;
        if (tiled) {
            // Tiles are stored at full size even where they hang over the edge, so a whole tile
            // counts for each.
            need += TIFFTileSize64(t);
        } else {
            // With separate planes the strip numbers run on from one plane to the next. At height
            // 100 and 30 rows a strip, perPlane is 4: strip 3 starts at row 90 and holds 10 rows,
            // and strip 4 is the top of the second plane, since 4 % 4 is 0.
            const std::uint32_t first = (i % perPlane) * rps;
            need += TIFFVStripSize64(t, std::min(rps, p.height - first));
        }
    }
    // The most each byte can give back: PackBits 128 from 2, Deflate about 1032, LZW's longest
    // string from a 9-bit code under 4096, JPEG 512 (doubled for safety). Other codecs have no
    // useful bound and are not checked.
    std::uint64_t maxRatio = 0;
    switch (compression) {
    case COMPRESSION_NONE: maxRatio = 1; break;
    case COMPRESSION_PACKBITS: maxRatio = 64; break;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: maxRatio = 1100; break;
    case COMPRESSION_LZW: maxRatio = 4096; break;
    // Every 8 x 8 block of every component costs at least one bit (its DC code).
    case COMPRESSION_JPEG: maxRatio = 1024; break;
    default: break;
    }
    // need counts decoded bytes. A grey 8-bit picture of 1000 x 1000 in one strip needs 1,000,000:
    // uncompressed it must have that many bytes, with Deflate at least 910. A ratio of 0 means no
    // known bound and skips the test.
    if (maxRatio != 0 && have * maxRatio < need) return Fail("the picture data is shorter than the picture needs");
    return true;
}

// The way in for both probing and decoding, so a file the probe refuses is refused by the decoder
// too. The order matters: our own walk first, then libtiff, then the plan, then the strips and
// tiles, which need the plan's size. The caller owns f and t and must declare f first.
bool OpenForReading(Bytes data, MemFile& f, TiffPtr& t, Plan& p)
{
    if (!CheckStructure(data)) return false;
    f.in = data;
    t = Open(f, "r");
    if (!t) return FailLib(f, "cannot read the file");
    return MakePlan(t.get(), f, p) && CheckStriles(t.get(), p, data.size());
}

// Grey ramp of a depth: 0, ..., 255 in 2^bits steps.
int RampValue(int i, int bits)
{
    return i * 255 / ((1 << bits) - 1);
}

} // namespace

// Runs the checks of a decode but reads no pixels, so damaged strip data can still fail later.
// bitCount is the depth of the block that TiffDecode would make, not that of the stored samples.
bool TiffProbe(Bytes data, ImgKitFileInfo& info)
{
    MemFile f;
    TiffPtr t;
    Plan p;
    if (!OpenForReading(data, f, t, p)) return false;
    info.format = "TIFF";
    info.width = static_cast<int>(p.width);
    info.height = static_cast<int>(p.height);
    info.bitCount = p.outBits;
    return true;
}

// Returns an empty block on failure. The block gets its densities and colour table first, then its
// rows through the reader of the chosen route; a failure halfway drops the whole block and not
// just the missing rows.
ImageBlock TiffDecode(Bytes data, KitJob& job)
{
    MemFile f;
    TiffPtr t;
    Plan p;
    if (!OpenForReading(data, f, t, p)) return {};
    TIFF* tif = t.get();
    // The size of the colour table: 2 entries at 1 bit, 16 at 4, 256 at 8, and none at 24.
    const int colors = p.outBits <= 8 ? 1 << p.outBits : 0;
    // The block and libtiff's buffer of one strip or tile (one per plane when planes are apart).
    const std::uint64_t piece = TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
    const std::uint64_t pieces = p.planar == PLANARCONFIG_SEPARATE ? std::uint64_t(std::max<int>(1, p.spp)) : 1;
    // Asked before NewDib, so a picture over the budget is refused before its memory is taken.
    if (!DecodeBudgetAllows(DibBytes(p.width, p.height, p.outBits, colors) + piece * pieces)) return {};
    ImageBlock out = NewDib(static_cast<int>(p.width), static_cast<int>(p.height), p.outBits, colors);
    if (!out) return {};

    float xres = 0, yres = 0;
    // Inch is the TIFF default. The unit must be known before either density is converted.
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres)) out.Header()->biXPelsPerMeter = PelsPerMeter(xres, unit);
    if (TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres)) out.Header()->biYPelsPerMeter = PelsPerMeter(yres, unit);

    RgbQuad* table = out.ColorTable();
    if (p.route == Route::Palette) {
        std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b)) {
            FailLib(f, "the colour map is missing");
            return {};
        }
        // One value of 256 or more proves a 16-bit map, whose high bytes are then used. Looking at
        // the whole map matters, because a true 16-bit map may hold some small values. An
        // all-black map gives the same table either way.
        bool eightBit = true; // some writers store 8-bit values in the 16-bit map
        for (int i = 0; i < colors; ++i) eightBit = eightBit && r[i] < 256 && g[i] < 256 && b[i] < 256;
        const int shift = eightBit ? 0 : 8;
        for (int i = 0; i < colors; ++i)
            table[i] = {static_cast<std::uint8_t>(b[i] >> shift), static_cast<std::uint8_t>(g[i] >> shift),
                        static_cast<std::uint8_t>(r[i] >> shift), 0};
    } else if (p.route == Route::Gray || p.route == Route::Gray16) {
        for (int i = 0; i < colors; ++i) {
            int v = RampValue(i, p.outBits);
            // The samples are left as stored and the table is reversed instead, which also serves
            // the 16-bit route.
            if (p.photometric == PHOTOMETRIC_MINISWHITE) v = 255 - v;
            const auto c = static_cast<std::uint8_t>(v);
            table[i] = {c, c, c, 0};
        }
    }

    job.Start(static_cast<int>(p.height));
    const int w = static_cast<int>(p.width);
    // For Palette and Gray the block has the depth of the file and one sample per pixel, so this
    // equals the row size in ReadRows and the packed rows can be copied unchanged.
    const std::size_t packed = (std::size_t{p.width} * p.outBits + 7) / 8;
    const bool separate = p.planar == PLANARCONFIG_SEPARATE;
    bool ok = false;
    switch (p.route) {
    case Route::Palette:
    case Route::Gray:
        ok = ReadRows(tif, f, p, job,
                      [&](int y, const std::uint8_t* const* s) { std::memcpy(out.PictureRow(y), s[0], packed); });
        break;
    case Route::Gray16:
        ok = ReadRows(tif, f, p, job, [&](int y, const std::uint8_t* const* s) {
            std::uint8_t* dst = out.PictureRow(y);
            for (int x = 0; x < w; ++x) {
                std::uint16_t v;
                // Copied through memcpy because the byte buffer promises no alignment for 16-bit
                // reads. The high byte is then kept: 0x80FF becomes 0x80.
                std::memcpy(&v, s[0] + 2 * x, 2); // libtiff gives native byte order
                dst[x] = static_cast<std::uint8_t>(v >> 8);
            }
        });
        break;
    case Route::Rgb:
    case Route::Rgba:
        ok = ReadRows(tif, f, p, job, [&](int y, const std::uint8_t* const* s) {
            std::uint8_t* dst = out.PictureRow(y);
            for (int x = 0; x < w; ++x) {
                int c[4];
                // Separate planes keep sample i of pixel x at s[i][x]; interleaved ones keep it at
                // x * spp + i of the one plane. spp is 3 or 4 on these routes, so c is large
                // enough.
                for (int i = 0; i < p.spp; ++i) c[i] = separate ? s[i][x] : s[0][x * p.spp + i];
                if (p.route == Route::Rgba)
                    for (int i = 0; i < 3; ++i) c[i] = OnWhite(c[i], c[3], p.associatedAlpha);
                // TIFF stores red first and the block blue first, hence the reversed order.
                dst[3 * x] = static_cast<std::uint8_t>(c[2]);
                dst[3 * x + 1] = static_cast<std::uint8_t>(c[1]);
                dst[3 * x + 2] = static_cast<std::uint8_t>(c[0]);
            }
        });
        break;
    case Route::Generic: ok = ReadGeneric(tif, f, p, out, job); break;
    }
    if (!ok) return {};
    return out;
}

namespace {

// A density as TIFF stores it: whole dots per inch (or per centimetre) when the pixels per metre
// came from such a value, so that 300 dpi reads back as 300 and not as 299.9994.
void SetResolution(TIFF* tif, std::int32_t xPerMeter, std::int32_t yPerMeter)
{
    // Gives the whole density that would have produced this value, or 0 when there is none. 11811
    // per metre is 299.9994 per inch; rounded to 300 and converted back it is 11811 again, so 300
    // is returned.
    auto fromWhole = [](std::int32_t perMeter, double unitsPerMeter) {
        const double whole = std::round(perMeter / unitsPerMeter);
        return whole >= 1 && std::lround(whole * unitsPerMeter) == perMeter ? whole : 0.0;
    };
    const double xInch = fromWhole(xPerMeter, 1 / 0.0254), yInch = fromWhole(yPerMeter, 1 / 0.0254);
    const double xCm = fromWhole(xPerMeter, 100), yCm = fromWhole(yPerMeter, 100);
    // Centimetres are chosen when inches do not fit both axes and centimetres do, as one unit tag
    // covers both. 3000 per metre is 76.2 per inch, which fails, but exactly 30 per centimetre.
    if ((xInch == 0 || yInch == 0) && xCm > 0 && yCm > 0) {
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, xCm);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, yCm);
        return;
    }
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // An axis with no whole value is written as a fraction: 2999 per metre becomes about 76.17 per
    // inch.
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, xInch > 0 ? xInch : xPerMeter * 0.0254);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, yInch > 0 ? yInch : yPerMeter * 0.0254);
}

} // namespace

// Zero densities mean no fallback: when the picture's header has no density, no resolution tags
// are written.
bool TiffEncode(const ImageBlock& image, std::vector<std::uint8_t>& out, KitJob& job)
{
    return TiffEncodeWithDensity(image, out, job, 0, 0);
}

// Writes the picture as a one-page LZW file and appends it to out. The given density is used just
// when the header lacks one on either axis. On failure out is left as it was, because the file is
// built in a buffer of its own.
bool TiffEncodeWithDensity(const ImageBlock& image, std::vector<std::uint8_t>& out, KitJob& job,
                           std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter)
{
    if (!image || image.size() < sizeof(BitmapInfoHeader)) {
        SetError("no picture");
        return false;
    }
    const BitmapInfoHeader& h = *image.Header();
    const int bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        SetError("the picture's header cannot be saved as TIFF");
        return false;
    }
    if (!BlockMatchesHeader(image, "TIFF")) return false;
    const int colors = image.ColorCount();
    const int w = h.biWidth, height = h.biHeight;
    // The file needs its own buffer because TIFF offsets count from the start of the file, while
    // out may already hold other data. file, f and t are declared in this order so that the handle
    // closes while the other two still exist.
    std::vector<std::uint8_t> file;
    MemFile f;
    f.out = &file;
    TiffPtr t = Open(f, "w");
    if (!t) return FailLib(f, "cannot start the file");
    TIFF* tif = t.get();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The predictor tag set further down belongs to the LZW codec, so libtiff knows it just after
    // this line has selected the codec.
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    const bool palette = bits <= 8;
    if (palette) {
        const int n = 1 << bits;
        const RgbQuad* table = image.ColorTable();
        // A table shorter than the depth allows cannot be a full ramp and is saved as a palette.
        // Since a ramp starts at 0 and an inverted one at 255, at most one flag survives the loop.
        bool ramp = colors == n, inverted = colors == n;
        for (int i = 0; i < colors && (ramp || inverted); ++i) {
            const RgbQuad q = table[i];
            const bool gray = q.rgbRed == q.rgbGreen && q.rgbGreen == q.rgbBlue;
            ramp = ramp && gray && q.rgbRed == RampValue(i, bits);
            inverted = inverted && gray && q.rgbRed == 255 - RampValue(i, bits);
        }
        // Must come before the colour map: libtiff works out the number of map entries from this
        // depth and copies that many from each array.
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        if (ramp || inverted) {
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, ramp ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE);
        } else {
            std::vector<std::uint16_t> r(n), g(n), b(n); // entries past the table stay black
            for (int i = 0; i < std::min(colors, n); ++i) {
                // Multiplying by 257 spreads 8 bits over 16, so 255 becomes 65535 and 128 becomes
                // 32896. The high byte is the original value, which is what TiffDecode takes back.
                r[i] = static_cast<std::uint16_t>(table[i].rgbRed * 257);
                g[i] = static_cast<std::uint16_t>(table[i].rgbGreen * 257);
                b[i] = static_cast<std::uint16_t>(table[i].rgbBlue * 257);
            }
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
            TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
        }
    } else { // 16 (5-5-5), 24 and 32 bits all become 8-bit RGB; the predictor helps LZW on photographs
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    }
    // Strips of about 64 KiB: few enough entries for readers, small enough to stream.
    const tmsize_t rowBytes = TIFFScanlineSize(tif);
    // The row size depends on the width, depth and samples set above, so this comes after them. A
    // row of 1000 RGB pixels is 3000 bytes, giving 21 rows a strip; a row longer than 64 KiB gets
    // a strip to itself.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
                 static_cast<std::uint32_t>(std::clamp<tmsize_t>(rowBytes > 0 ? 65536 / rowBytes : 1, 1, height)));
    if (h.biXPelsPerMeter > 0 && h.biYPelsPerMeter > 0) SetResolution(tif, h.biXPelsPerMeter, h.biYPelsPerMeter);
    else if (xPelsPerMeter > 0 && yPelsPerMeter > 0) SetResolution(tif, xPelsPerMeter, yPelsPerMeter);

    job.Start(height);
    const std::size_t packed = (std::size_t(w) * (palette ? bits : 24) + 7) / 8;
    // Rows go through a copy because libtiff's horizontal predictor changes the buffer it is
    // given, and the picture is const.
    std::vector<std::uint8_t> row(packed);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = image.PictureRow(y);
        if (palette) {
            std::memcpy(row.data(), src, packed);
        } else {
            for (int x = 0; x < w; ++x) {
                std::uint8_t* d = &row[3 * std::size_t(x)];
                if (bits == 16) {
                    const int v = src[2 * x] | (src[2 * x + 1] << 8);
                    // Repeats the top bits at the bottom so that the range is filled: 31 becomes
                    // 255 and 16 becomes 132, where a plain shift would stop at 248.
                    auto expand = [](int c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); };
                    d[0] = expand((v >> 10) & 31), d[1] = expand((v >> 5) & 31), d[2] = expand(v & 31);
                } else {
                    // The step is 3 or 4 bytes. At 32 bits the fourth byte is dropped, so no alpha
                    // reaches the file.
                    const std::uint8_t* s = src + x * (bits / 8);
                    d[0] = s[2], d[1] = s[1], d[2] = s[0];
                }
            }
        }
        if (TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) < 0)
            return FailLib(f, "cannot write the picture");
        job.Step();
    }
    // Writes the last strip and the directory while a failure can still be reported, since
    // TIFFClose returns nothing.
    if (!TIFFFlush(tif)) return FailLib(f, "cannot finish the file");
    // Closes the handle before file is copied, so that anything libtiff writes on closing is
    // included. The check of f.error below catches errors raised by this step or passed over
    // earlier.
    t.reset();
    if (!f.error.empty()) return Fail(f.error);
    out.insert(out.end(), file.begin(), file.end());
    return true;
}

} // namespace kit
