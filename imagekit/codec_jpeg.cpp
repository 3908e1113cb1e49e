// JPEG through libjpeg-turbo's libjpeg API. libjpeg reports errors by calling error_exit, which
// must not return: ours longjmps back to the plain functions below, which therefore hold only
// trivially destructible locals. The C++ objects (the block, the output vector) live in their callers.

#include <algorithm>
#include <array>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include <jpeglib.h>
// jerror.h must come after jpeglib.h.
#include <jerror.h>

#include "imagekit/colour_profile.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_pvt.h"
#include "imagekit/kit_pvt.h"

namespace kit {
namespace {

JpegFailure* FailureOf(j_common_ptr cinfo)
{
    return reinterpret_cast<JpegFailure*>(cinfo->err);
}

[[noreturn]] void FailWithLibraryMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    JpegFailure* f = FailureOf(cinfo);
    std::snprintf(f->reason, sizeof f->reason, "bad JPEG data: %s", text);
    std::longjmp(f->jump, 1);
}

// A truncated file makes the source insert a fake end marker and warn; the rest of the picture
// comes out grey, so that warning is an error unless the caller takes damaged files. Other
// warnings (a stray marker, extra bytes) leave a usable picture and are ignored, as viewers do.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0 || cinfo->err->msg_code != JWRN_JPEG_EOF) return;
    if (!DamagedAllowed()) FailWithLibraryMessage(cinfo);
    NoteDamaged();
}

} // namespace

void JpegCheckScanCount(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kJpegMaxScans) return;
    JpegFailure* f = FailureOf(cinfo);
    std::snprintf(f->reason, sizeof f->reason, "JPEG file has more than %d scans", kJpegMaxScans);
    std::longjmp(f->jump, 1);
}

void InitJpegFailure(JpegFailure& f)
{
    jpeg_std_error(&f.mgr);
    f.mgr.error_exit = FailWithLibraryMessage;
    f.mgr.emit_message = OnMessage;
    f.reason[0] = '\0';
}

bool OpenJpegSource(JpegDecompressor* d, const std::uint8_t* data, std::size_t size, long maxMemory)
{
    j_decompress_ptr cinfo = &d->cinfo;
    jpeg_create_decompress(cinfo);
    cinfo->progress = &d->progress;
    if (maxMemory > 0) cinfo->mem->max_memory_to_use = maxMemory;
    if (size == 0) {
        std::snprintf(d->failure.reason, sizeof d->failure.reason, "empty JPEG file");
        return false;
    }
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    if (!DibSizeAllowed(cinfo->image_width, cinfo->image_height)) {
        std::snprintf(d->failure.reason, sizeof d->failure.reason, "picture size %u x %u is outside the limits",
                      cinfo->image_width, cinfo->image_height);
        return false;
    }
    return true;
}

bool SelectJpegOutput(JpegDecompressor* d, bool grayAsBgr, JpegOutput* output)
{
    j_decompress_ptr cinfo = &d->cinfo;
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
        if (!grayAsBgr) {
            *output = JpegOutput::Gray;
            cinfo->out_color_space = JCS_GRAYSCALE;
            break;
        }
        [[fallthrough]]; // libjpeg-turbo spreads grey into three bytes
    case JCS_YCbCr:
    case JCS_RGB:
        *output = JpegOutput::Bgr;
        cinfo->out_color_space = JCS_EXT_BGR;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        *output = JpegOutput::Cmyk;
        cinfo->out_color_space = JCS_CMYK; // libjpeg turns YCCK into CMYK
        break;
    default:
        std::snprintf(d->failure.reason, sizeof d->failure.reason, "unsupported JPEG colour space (%d components)",
                      cinfo->num_components);
        return false;
    }
    return true;
}

std::uint64_t JpegCoefficientBytes(j_decompress_ptr cinfo)
{
    // A single interleaved scan is decoded an MCU row at a time; anything else keeps every block.
    if (!cinfo->progressive_mode && cinfo->comps_in_scan >= cinfo->num_components) return 0;
    std::uint64_t total = 0;
    for (int i = 0; i < cinfo->num_components; ++i) {
        const jpeg_component_info& c = cinfo->comp_info[i];
        const std::uint64_t h = static_cast<std::uint64_t>(std::max(c.h_samp_factor, 1));
        const std::uint64_t v = static_cast<std::uint64_t>(std::max(c.v_samp_factor, 1));
        const std::uint64_t columns = (c.width_in_blocks + h - 1) / h * h;
        const std::uint64_t rows = (c.height_in_blocks + v - 1) / v * v;
        total += columns * rows * sizeof(JBLOCK);
    }
    return total;
}

std::uint64_t JpegDecodeBytes(j_decompress_ptr cinfo, bool gray, bool cmyk)
{
    const std::int64_t width = cinfo->image_width, height = cinfo->image_height;
    return DibBytes(width, height, gray ? 8 : 24, gray ? 256 : 0) + JpegCoefficientBytes(cinfo) +
           (cmyk ? std::uint64_t(width) * 4 : 0);
}

void JpegCmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted, const CmykToSrgb* profile)
{
    if (profile && *profile) {
        profile->Row(cmyk, bgr, width);
        return;
    }
    const std::uint8_t* s = cmyk;
    for (int x = 0; x < width; ++x, s += 4, bgr += 3) {
        int c = s[0], m = s[1], ye = s[2], k = s[3];
        if (!inverted) c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
        // Now 255 means no ink: each component is paper x (1 - ink) x (1 - black).
        bgr[0] = static_cast<std::uint8_t>((ye * k + 127) / 255);
        bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

namespace {

// A progressive file keeps every coefficient of the picture until its last scan: two bytes per
// sample. 512 MiB holds a 4:2:0 picture of the largest area we accept; a small file claiming a huge
// picture fails here instead of taking the memory.
constexpr long kMaxCoefficientBytes = 512L << 20;

struct JpegHeader {
    int width = 0;
    int height = 0;
    JpegOutput output = JpegOutput::Bgr;
    int xPelsPerMeter = 0;
    int yPelsPerMeter = 0;
};

int PelsPerMeter(int unit, int density)
{
    if (density <= 0) return 0;
    if (unit == 1) return (density * 10000 + 127) / 254; // dots per inch
    if (unit == 2) return density * 100;                 // dots per centimetre
    return 0;
}

// Reads the header and checks it. Plain: error_exit longjmps into it.
bool ReadJpegHeader(JpegDecompressor* d, const std::uint8_t* data, std::size_t size, JpegHeader* header)
{
    j_decompress_ptr cinfo = &d->cinfo;
    if (setjmp(d->failure.jump)) return false;
    if (!OpenJpegSource(d, data, size, kMaxCoefficientBytes)) return false;
    if (!SelectJpegOutput(d, false, &header->output)) return false;
    header->width = static_cast<int>(cinfo->image_width);
    header->height = static_cast<int>(cinfo->image_height);
    header->xPelsPerMeter = PelsPerMeter(cinfo->density_unit, cinfo->X_density);
    header->yPelsPerMeter = PelsPerMeter(cinfo->density_unit, cinfo->Y_density);
    return true;
}

// Starts decoding before the picture is allocated: for a progressive file this makes the
// coefficient arrays (capped) and reads every scan. Plain, as above.
bool StartJpeg(JpegDecompressor* d, JpegOutput output, int width, int height)
{
    j_decompress_ptr cinfo = &d->cinfo;
    if (setjmp(d->failure.jump)) return false;
    jpeg_start_decompress(cinfo);
    const int expectedComponents = output == JpegOutput::Gray ? 1 : output == JpegOutput::Bgr ? 3 : 4;
    if (static_cast<int>(cinfo->output_width) != width || static_cast<int>(cinfo->output_height) != height ||
        cinfo->output_components != expectedComponents) {
        std::snprintf(d->failure.reason, sizeof d->failure.reason, "JPEG output does not match its header");
        return false;
    }
    return true;
}

// Decodes every row into the block, which has the header's size and depth. Plain, as above.
bool ReadJpegRows(JpegDecompressor* d, JpegOutput output, ImageBlock* image, KitJob* job, const CmykToSrgb* profile)
{
    j_decompress_ptr cinfo = &d->cinfo;
    if (setjmp(d->failure.jump)) return false;
    // The pool row is freed by jpeg_destroy_decompress, also after a longjmp.
    JSAMPARRAY cmyk = output == JpegOutput::Cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                                                               JPOOL_IMAGE, cinfo->output_width * 4, 1)
                                                 : nullptr;
    // Adobe's CMYK files (Photoshop's) store inverted inks: 255 is no ink.
    const bool inverted = cinfo->saw_Adobe_marker;
    const int width = image->Width();
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = static_cast<int>(cinfo->output_scanline);
        std::uint8_t* dst = image->PictureRow(y);
        JSAMPROW row = cmyk ? cmyk[0] : dst;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
            std::snprintf(d->failure.reason, sizeof d->failure.reason, "JPEG data ends early");
            return false;
        }
        if (cmyk) JpegCmykToBgr(cmyk[0], dst, width, inverted, profile);
        job->Step();
    }
    // Every row is in; markers after the last scan do not matter, so jpeg_finish_decompress is
    // not called. (A file that only lacks its end marker still fails above: the entropy decoder
    // reads past the last row's data and meets the end of the buffer.)
    return true;
}

// Appends the compressor's output to a vector owned by the caller.
struct VectorDestination {
    jpeg_destination_mgr mgr; // first, so that cinfo->dest points at the whole struct
    std::vector<std::uint8_t>* out;
    std::size_t base;
};

constexpr std::size_t kOutputChunk = 65536;

VectorDestination* DestinationOf(j_compress_ptr cinfo)
{
    return reinterpret_cast<VectorDestination*>(cinfo->dest);
}

// Grows the vector by at least a chunk, and by a quarter of what is written: the bytes it adds
// are zeroed, so they are memory taken (the vector's capacity still doubles, untouched, so the
// copies stay as few). False when memory runs out (never throws into libjpeg).
bool GrowOutput(VectorDestination* d, std::size_t used)
{
    bool ok = true;
    try {
        d->out->resize(used + std::max(kOutputChunk, (used - d->base) / 4));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) return false;
    d->mgr.next_output_byte = d->out->data() + used;
    d->mgr.free_in_buffer = d->out->size() - used;
    return true;
}

void InitDestination(j_compress_ptr cinfo)
{
    VectorDestination* d = DestinationOf(cinfo);
    if (!GrowOutput(d, d->base)) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
}

boolean EmptyOutput(j_compress_ptr cinfo)
{
    VectorDestination* d = DestinationOf(cinfo);
    // Called with the whole buffer full.
    if (!GrowOutput(d, d->out->size())) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    VectorDestination* d = DestinationOf(cinfo);
    d->out->resize(d->out->size() - d->mgr.free_in_buffer);
}

struct Compressor {
    jpeg_compress_struct cinfo{};
    JpegFailure failure{};
    VectorDestination destination{};
    explicit Compressor(std::vector<std::uint8_t>& out)
    {
        InitJpegFailure(failure);
        cinfo.err = &failure.mgr;
        destination.mgr.init_destination = InitDestination;
        destination.mgr.empty_output_buffer = EmptyOutput;
        destination.mgr.term_destination = TermDestination;
        destination.out = &out;
        destination.base = out.size();
    }
    ~Compressor() { jpeg_destroy_compress(&cinfo); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
};

int DotsPerInch(std::int32_t pelsPerMeter)
{
    const std::int64_t dpi = (std::int64_t{pelsPerMeter} * 254 + 5000) / 10000;
    return static_cast<int>(std::clamp<std::int64_t>(dpi, 1, 65535));
}

// The compressor's parameters for a picture of height rows with the width, depth and density of
// image; called between jpeg_create_compress and jpeg_start_compress, inside the caller's error frame.
void SetUpCompressor(j_compress_ptr cinfo, const ImageBlock* image, int height, int quality, bool gray)
{
    cinfo->image_width = static_cast<JDIMENSION>(image->Width());
    cinfo->image_height = static_cast<JDIMENSION>(height);
    cinfo->input_components = gray ? 1 : 3;
    cinfo->in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    const ImgKitJpegEncoding encoding = ImgKitCurrentJpegEncoding();
    cinfo->optimize_coding = encoding.optimizeCoding ? TRUE : FALSE;
    if (encoding.progressive) jpeg_simple_progression(cinfo);
    const BitmapInfoHeader* h = image->Header();
    if (h->biXPelsPerMeter > 0 && h->biYPelsPerMeter > 0) {
        cinfo->density_unit = 1;
        cinfo->X_density = static_cast<UINT16>(DotsPerInch(h->biXPelsPerMeter));
        cinfo->Y_density = static_cast<UINT16>(DotsPerInch(h->biYPelsPerMeter));
    }
}

// Rows first .. first + count - 1 to the compressor; grey pictures through grayLut into row. No
// error frame of its own: the caller's setjmp catches libjpeg's errors.
void PutRows(j_compress_ptr cinfo, const ImageBlock* image, const std::uint8_t* grayLut, std::uint8_t* row, int first,
             int count)
{
    const int width = image->Width();
    for (int y = first; y < first + count; ++y) {
        const std::uint8_t* src = image->PictureRow(y);
        JSAMPROW rowPointer;
        if (grayLut) {
            for (int x = 0; x < width; ++x) row[x] = grayLut[src[x]];
            rowPointer = row;
        } else {
            rowPointer = const_cast<std::uint8_t*>(src); // libjpeg only reads input rows
        }
        jpeg_write_scanlines(cinfo, &rowPointer, 1);
    }
}

// grayLut is null for 24-bit pictures; otherwise row is a width-byte buffer for the mapped indexes.
// Plain: error_exit longjmps into it.
bool WriteJpeg(Compressor* c, const ImageBlock* image, int quality, const std::uint8_t* grayLut, std::uint8_t* row,
               KitJob* job)
{
    j_compress_ptr cinfo = &c->cinfo;
    if (setjmp(c->failure.jump)) return false;
    jpeg_create_compress(cinfo);
    cinfo->dest = &c->destination.mgr;
    const int height = image->Height();
    SetUpCompressor(cinfo, image, height, quality, grayLut != nullptr);
    jpeg_start_compress(cinfo, TRUE);
    for (int y = 0; y < height; ++y) {
        PutRows(cinfo, image, grayLut, row, y, 1);
        job->Step();
    }
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

bool JpegProbe(Bytes data, ImgKitFileInfo& info)
{
    JpegDecompressor d;
    JpegHeader header;
    if (!ReadJpegHeader(&d, data.data(), data.size(), &header)) {
        SetError(d.failure.reason);
        return false;
    }
    info.format = "JPEG";
    info.width = header.width;
    info.height = header.height;
    info.bitCount = header.output == JpegOutput::Gray ? 8 : 24;
    return true;
}

ImageBlock JpegDecode(Bytes data, KitJob& job)
{
    JpegDecompressor d;
    JpegHeader header;
    if (!ReadJpegHeader(&d, data.data(), data.size(), &header)) {
        SetError(d.failure.reason);
        return {};
    }
    if (!DecodeBudgetAllows(
            JpegDecodeBytes(&d.cinfo, header.output == JpegOutput::Gray, header.output == JpegOutput::Cmyk)))
        return {};
    job.Start(header.height);
    if (!StartJpeg(&d, header.output, header.width, header.height)) {
        SetError(d.failure.reason);
        return {};
    }
    const bool gray = header.output == JpegOutput::Gray;
    ImageBlock image = NewDib(header.width, header.height, gray ? 8 : 24, 0);
    if (!image) return {}; // NewDib gave the reason
    if (gray) {
        RgbQuad* table = image.ColorTable();
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            table[i] = {v, v, v, 0};
        }
    }
    image.Header()->biXPelsPerMeter = header.xPelsPerMeter;
    image.Header()->biYPelsPerMeter = header.yPelsPerMeter;
    CmykToSrgb profile;
    if (header.output == JpegOutput::Cmyk) profile.Open(JpegIccProfile(data), d.cinfo.saw_Adobe_marker != 0);
    if (!ReadJpegRows(&d, header.output, &image, &job, &profile)) {
        SetError(d.failure.reason);
        return {};
    }
    return image;
}

// True for a block JpegEncode can write as it is: 24 bits, or 8 bits with a grey table, whose
// levels then go into grayLut. Sets the error when not.
static bool JpegEncodable(const ImageBlock& image, std::array<std::uint8_t, 256>& grayLut)
{
    if (!image || image.size() < sizeof(BitmapInfoHeader)) {
        SetError("no picture");
        return false;
    }
    if (!BlockMatchesHeader(image, "JPEG")) return false;
    const int bits = image.BitCount();
    if (bits == 8) {
        const int count = std::min(image.ColorCount(), 256);
        if (!IsGrayTable(image.ColorTable(), count)) {
            SetError("JPEG can store 8-bit pictures only with a grey colour table");
            return false;
        }
        for (int i = 0; i < count; ++i) grayLut[static_cast<std::size_t>(i)] = image.ColorTable()[i].rgbRed;
    } else if (bits != 24) {
        SetError("JPEG cannot store " + std::to_string(bits) + "-bit pictures; convert to 24 bits first");
        return false;
    }
    return true;
}

bool JpegEncode(const ImageBlock& image, int quality, std::vector<std::uint8_t>& out, KitJob& job)
{
    std::array<std::uint8_t, 256> grayLut{};
    if (!JpegEncodable(image, grayLut)) return false;
    const int bits = image.BitCount();
    std::vector<std::uint8_t> row;
    if (bits == 8) {
        try {
            row.resize(static_cast<std::size_t>(image.Width()));
        } catch (const std::bad_alloc&) {
            SetError("out of memory");
            return false;
        }
    }
    job.Start(image.Height());
    const std::size_t base = out.size();
    bool ok;
    {
        Compressor c(out);
        ok =
            WriteJpeg(&c, &image, std::clamp(quality, 30, 100), bits == 8 ? grayLut.data() : nullptr, row.data(), &job);
        if (!ok) SetError(c.failure.reason);
    }
    if (!ok) out.resize(base);
    return ok;
}

// ---- a row at a time ----------------------------------------------------------------------

namespace {

// The CMYK row of the reader, from libjpeg's pool (freed with the decompressor). Plain.
bool AllocateCmykRow(JpegDecompressor* d, JSAMPARRAY* cmyk)
{
    j_decompress_ptr cinfo = &d->cinfo;
    if (setjmp(d->failure.jump)) return false;
    *cmyk = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, cinfo->output_width * 4, 1);
    return true;
}

// The next count rows into the block's rows first, first + 1, ..., as ReadJpegRows reads them. Plain.
bool ReadSomeJpegRows(JpegDecompressor* d, JSAMPARRAY cmyk, const CmykToSrgb* profile, ImageBlock* image, int first,
                      int count)
{
    j_decompress_ptr cinfo = &d->cinfo;
    if (setjmp(d->failure.jump)) return false;
    const bool inverted = cinfo->saw_Adobe_marker;
    const int width = image->Width();
    for (int i = 0; i < count; ++i) {
        if (cinfo->output_scanline >= cinfo->output_height) {
            std::snprintf(d->failure.reason, sizeof d->failure.reason, "no more rows in the JPEG file");
            return false;
        }
        std::uint8_t* dst = image->PictureRow(first + i);
        JSAMPROW row = cmyk ? cmyk[0] : dst;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
            std::snprintf(d->failure.reason, sizeof d->failure.reason, "JPEG data ends early");
            return false;
        }
        if (cmyk) JpegCmykToBgr(cmyk[0], dst, width, inverted, profile);
    }
    return true;
}

bool StartCompressor(Compressor* c, const ImageBlock* sample, int height, int quality, bool gray)
{
    j_compress_ptr cinfo = &c->cinfo;
    if (setjmp(c->failure.jump)) return false;
    jpeg_create_compress(cinfo);
    cinfo->dest = &c->destination.mgr;
    SetUpCompressor(cinfo, sample, height, quality, gray);
    jpeg_start_compress(cinfo, TRUE);
    return true;
}

// Rows first .. first + count - 1 of the block, as WriteJpeg writes them. Plain.
bool WriteSomeJpegRows(Compressor* c, const ImageBlock* image, const std::uint8_t* grayLut, std::uint8_t* row,
                       int first, int count)
{
    j_compress_ptr cinfo = &c->cinfo;
    if (setjmp(c->failure.jump)) return false;
    PutRows(cinfo, image, grayLut, row, first, count);
    return true;
}

bool FinishCompressor(Compressor* c)
{
    if (setjmp(c->failure.jump)) return false;
    jpeg_finish_compress(&c->cinfo);
    return true;
}

} // namespace

struct JpegRowReader::State {
    JpegDecompressor d;
    JpegHeader header;
    JSAMPARRAY cmyk = nullptr;
    CmykToSrgb profile;
    bool open = false;
    std::string reason;
};

JpegRowReader::JpegRowReader() : state_(std::make_unique<State>()) {}
JpegRowReader::~JpegRowReader() = default;

bool JpegRowReader::Open(const std::uint8_t* data, std::size_t size)
{
    State& s = *state_;
    // The same budget as the whole decode, though the bands are small: a file the kit will not
    // load is not taken here either.
    const bool ok = !s.open && ReadJpegHeader(&s.d, data, size, &s.header) &&
                    DecodeBudgetAllows(JpegDecodeBytes(&s.d.cinfo, s.header.output == JpegOutput::Gray,
                                                       s.header.output == JpegOutput::Cmyk)) &&
                    StartJpeg(&s.d, s.header.output, s.header.width, s.header.height) &&
                    (s.header.output != JpegOutput::Cmyk || AllocateCmykRow(&s.d, &s.cmyk));
    if (!ok) {
        s.reason = s.open ? "the reader is open already" : s.d.failure.reason;
        return false;
    }
    if (s.header.output == JpegOutput::Cmyk)
        s.profile.Open(JpegIccProfile({data, size}), s.d.cinfo.saw_Adobe_marker != 0);
    s.open = true;
    return true;
}

ImageBlock JpegRowReader::NewRows(int rows) const
{
    const State& s = *state_;
    if (!s.open) return {};
    const bool gray = s.header.output == JpegOutput::Gray;
    ImageBlock image = NewDib(s.header.width, rows, gray ? 8 : 24, 0);
    if (!image) return {};
    if (gray) {
        RgbQuad* table = image.ColorTable();
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            table[i] = {v, v, v, 0};
        }
    }
    image.Header()->biXPelsPerMeter = s.header.xPelsPerMeter;
    image.Header()->biYPelsPerMeter = s.header.yPelsPerMeter;
    return image;
}

int JpegRowReader::Width() const
{
    return state_->open ? state_->header.width : 0;
}

int JpegRowReader::Height() const
{
    return state_->open ? state_->header.height : 0;
}

bool JpegRowReader::ReadRows(ImageBlock& rows, int first, int count)
{
    State& s = *state_;
    const int bits = s.header.output == JpegOutput::Gray ? 8 : 24;
    if (!s.open || rows.Width() != s.header.width || rows.BitCount() != bits || first < 0 || count < 0 ||
        first > rows.Height() - count) {
        s.reason = "the rows do not match the JPEG file";
        return false;
    }
    if (ReadSomeJpegRows(&s.d, s.cmyk, &s.profile, &rows, first, count)) return true;
    s.reason = s.d.failure.reason;
    return false;
}

int JpegRowReader::RowsRead() const
{
    return state_->open ? static_cast<int>(state_->d.cinfo.output_scanline) : 0;
}

const std::string& JpegRowReader::Reason() const
{
    return state_->reason;
}

struct JpegRowWriter::State {
    explicit State(std::vector<std::uint8_t>& bytes) : compressor(bytes), base(bytes.size()), out(bytes) {}
    Compressor compressor;
    std::size_t base;
    std::vector<std::uint8_t>& out;
    std::array<std::uint8_t, 256> grayLut{};
    bool gray = false;
    std::vector<std::uint8_t> row;
    int next = 0, width = 0, height = 0, bits = 0;
    bool started = false, failed = false;
    std::string reason;

    bool Fail(std::string why)
    {
        reason = std::move(why);
        failed = true;
        started = false;
        out.resize(base);
        return false;
    }
};

JpegRowWriter::JpegRowWriter(std::vector<std::uint8_t>& out) : state_(std::make_unique<State>(out)) {}
JpegRowWriter::~JpegRowWriter() = default;

bool JpegRowWriter::Start(const ImageBlock& sample, int height, int quality)
{
    State& s = *state_;
    if (s.started || s.failed) return s.Fail("the writer has started already");
    if (!JpegEncodable(sample, s.grayLut)) return s.Fail(ImgKitLastError());
    if (!DibSizeAllowed(sample.Width(), height)) return s.Fail("the picture's size is outside the limits");
    s.gray = sample.BitCount() == 8;
    if (s.gray) s.row.resize(static_cast<std::size_t>(sample.Width()));
    if (!StartCompressor(&s.compressor, &sample, height, std::clamp(quality, 30, 100), s.gray))
        return s.Fail(s.compressor.failure.reason);
    s.started = true;
    s.width = sample.Width();
    s.height = height;
    s.bits = sample.BitCount();
    return true;
}

bool JpegRowWriter::WriteRows(const ImageBlock& rows, int first, int count)
{
    State& s = *state_;
    if (!s.started) return false;
    if (count < 0 || count > s.height - s.next || rows.Width() != s.width || rows.BitCount() != s.bits || first < 0 ||
        first > rows.Height() - count)
        return s.Fail("rows beyond the picture");
    if (!WriteSomeJpegRows(&s.compressor, &rows, s.gray ? s.grayLut.data() : nullptr, s.row.data(), first, count))
        return s.Fail(s.compressor.failure.reason);
    s.next += count;
    return true;
}

bool JpegRowWriter::Finish()
{
    State& s = *state_;
    if (!s.started) return false;
    if (s.next != s.height) return s.Fail("the picture's rows are not all written");
    if (!FinishCompressor(&s.compressor)) return s.Fail(s.compressor.failure.reason);
    s.started = false;
    return true;
}

const std::string& JpegRowWriter::Reason() const
{
    return state_->reason;
}

} // namespace kit

namespace {
std::atomic<bool> gOptimizeCoding{false};
std::atomic<bool> gProgressive{false};
} // namespace

void ImgKitSetJpegEncoding(ImgKitJpegEncoding encoding)
{
    gOptimizeCoding.store(encoding.optimizeCoding, std::memory_order_relaxed);
    gProgressive.store(encoding.progressive, std::memory_order_relaxed);
}

ImgKitJpegEncoding ImgKitCurrentJpegEncoding()
{
    return {gOptimizeCoding.load(std::memory_order_relaxed), gProgressive.load(std::memory_order_relaxed)};
}
