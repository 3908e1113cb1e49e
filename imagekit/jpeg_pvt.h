#pragma once
// What the kit's JPEG readers and writer share: libjpeg's error manager and the decompressor of one
// call. libjpeg reports errors by calling error_exit, which must not return: ours longjmps back to
// the jmp_buf in JpegFailure, so every function between the setjmp and the library call holds only
// trivially destructible locals.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "imagekit/ImageBlock.h"
#include "imagekit/colour_profile.h"

namespace kit {

// libjpeg-turbo's own fuzzers stop at 100 scans; a progressive file needs about ten. Repeated scans
// are a cheap way to make a small file cost minutes of decoding.
inline constexpr int kJpegMaxScans = 100;

struct JpegFailure {
    jpeg_error_mgr mgr; // first, so that cinfo->err points at the whole struct
    std::jmp_buf jump;
    char reason[JMSG_LENGTH_MAX + 64];
};

// libjpeg's standard manager with our error_exit and messages; the reason empty.
void InitJpegFailure(JpegFailure& f);

// Counts the scans of a decompressor and fails past kJpegMaxScans.
void JpegCheckScanCount(j_common_ptr cinfo);

// Owns the libjpeg decompressor for one call (the struct itself is plain C data). Destroying one
// that was never created does nothing: libjpeg's memory manager is still null then.
struct JpegDecompressor {
    jpeg_decompress_struct cinfo{};
    JpegFailure failure{};
    jpeg_progress_mgr progress{};
    JpegDecompressor()
    {
        InitJpegFailure(failure);
        cinfo.err = &failure.mgr;
        progress.progress_monitor = JpegCheckScanCount;
    }
    ~JpegDecompressor() { jpeg_destroy_decompress(&cinfo); }
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;
};

// Creates the decompressor on size bytes at data, reads the header and checks the picture size;
// maxMemory above 0 caps libjpeg's working memory. False with the reason in d->failure. Call it
// inside the caller's setjmp frame: libjpeg's errors longjmp over it.
bool OpenJpegSource(JpegDecompressor* d, const std::uint8_t* data, std::size_t size, long maxMemory);

// What a reader makes of the file's colour space: one byte of grey, BGR, or CMYK inks that it turns
// into BGR row by row.
enum class JpegOutput { Gray, Bgr, Cmyk };

// After OpenJpegSource: sets libjpeg's output colour space for the file's own (grey kept as grey,
// or spread into three bytes when grayAsBgr; YCbCr and RGB as BGR; CMYK and YCCK as CMYK, libjpeg
// turning YCCK into CMYK) and gives that output. False with the reason in d->failure for any other
// colour space.
bool SelectJpegOutput(JpegDecompressor* d, bool grayAsBgr, JpegOutput* output);

// The coefficient buffer libjpeg keeps for a file of several scans (progressive, or one scan per
// component), 0 for a single interleaved scan; after jpeg_read_header.
std::uint64_t JpegCoefficientBytes(j_decompress_ptr cinfo);

// What the kit's budget counts for decoding a file: the whole picture as JpegDecode makes it (8-bit
// grey or 24 bits), those coefficients and a CMYK row. The same for every reader of the file, a
// reduced or banded one too, so that each takes the files the plain load takes.
std::uint64_t JpegDecodeBytes(j_decompress_ptr cinfo, bool gray, bool cmyk);

// One row of width CMYK pixels (4 bytes each) to BGR. inverted: Adobe's files, whose 255 is no ink.
// Through the file's CMYK profile into sRGB when profile holds one, else by the plain ink formula.
void JpegCmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted,
                   const CmykToSrgb* profile = nullptr);

// The kit's JPEG decoder and encoder a few rows at a time, for work that overlaps decoding,
// processing and encoding. Each call runs in its own libjpeg error frame, so a reader and a
// writer may be driven on one thread or each on its own (one thread per object at a time). The
// bytes and pixels are those of JpegDecode and JpegEncode.
class JpegRowReader {
public:
    JpegRowReader();
    ~JpegRowReader();
    JpegRowReader(const JpegRowReader&) = delete;
    JpegRowReader& operator=(const JpegRowReader&) = delete;
    // Reads and checks the header and starts decoding (a progressive file's scans are all read
    // here); the data must outlive the reader. False with Reason().
    bool Open(const std::uint8_t* data, std::size_t size);
    int Width() const;
    int Height() const;
    // A block of rows rows as JpegDecode makes the picture: 8-bit grey or 24 bits of the file's
    // width, its density, rows all zero. Empty when memory runs out (ImgKitLastError).
    ImageBlock NewRows(int rows) const;
    // Decodes the next count rows of the picture, from the top, into rows first, first + 1, ...
    // of a block from NewRows.
    bool ReadRows(ImageBlock& rows, int first, int count);
    int RowsRead() const;
    const std::string& Reason() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

class JpegRowWriter {
public:
    // Appends the file to out; after a failure out is as it was.
    explicit JpegRowWriter(std::vector<std::uint8_t>& out);
    ~JpegRowWriter();
    JpegRowWriter(const JpegRowWriter&) = delete;
    JpegRowWriter& operator=(const JpegRowWriter&) = delete;
    // Checks sample as JpegEncode checks a picture and starts a file of height rows with its
    // width, depth, colour table and density. quality is clamped to 30..100.
    bool Start(const ImageBlock& sample, int height, int quality);
    // Compresses rows first, first + 1, ... of a block like sample as the next count rows.
    bool WriteRows(const ImageBlock& rows, int first, int count);
    // Ends the file once every row is in.
    bool Finish();
    const std::string& Reason() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace kit
