#pragma once
// A JPEG photo read, changed and written back as JPEG in one pass over its rows: the decoder fills
// bands of rows, the thread pool works on each band once it is decoded, and the encoder takes each
// band once it is done, so the three overlap; the bands' blocks go round a ring of a few, so the
// whole picture is never held. The file written is byte for byte the one of
// LoadPictureWithMetadata, the work on the whole picture and SavePictureWithMetadata (with the
// metadata of the input, updated as every save updates it).
//
// Only what needs no whole-picture pass can go this way; everything else, and every failure
// before the file is written, comes back as NotTaken with nothing written, so that the caller's
// ordinary path runs (and reports the error the way it always does). Not for use inside a
// ParallelRows body: the stages wait on each other.

#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>

#include "imagekit/ImageBlock.h"
#include "imagekit/photo_metadata.h"

// The work on a band: a picture of its own holding a few consecutive rows, with the depth, colour
// table and density of the decoded picture. It is called on several threads at once and returns
// false when it fails. A row's result may depend only on that row, the rows at most the job's
// reach above and below it (the band then comes with that many rows of its neighbours, fewer at
// the picture's top and bottom) and the colour table; the work must keep the size and leave a
// depth, colour table and density that depend only on the ones it was given. It runs once on a
// picture of 2 x reach + 1 rows (fewer in a smaller picture) first, to learn what the picture
// becomes.
using JpegBandWork = std::function<bool(ImageBlock& band)>;

// Work that gives the picture another size, each output row made from a few input rows (area
// averaging, bilinear interpolation): the pass keeps the input rows the next output band needs and
// the encoder is set up for the output's size.
struct JpegResizeWork {
    int width = 0, height = 0; // the output's size; 0: the pass is not taken
    // The input rows [first, second) that output rows [first, last) read; both ends only grow
    // with first and last.
    std::function<std::pair<int, int>(int first, int last)> needs{};
    // A block of rows output rows of the kind the work makes.
    std::function<ImageBlock(int rows)> newRows{};
    // Output rows first, first + 1, ... into out (from newRows) from window, a block of decoded
    // rows whose row 0 is input row windowFirst and which holds every row needs names. Called on
    // the calling thread; it may use the pool.
    std::function<bool(ImageBlock& out, int first, const ImageBlock& window, int windowFirst)> make{};
};
// The resize for the decoded picture's kind (one row of it) and height.
using JpegResizePlan = std::function<JpegResizeWork(const ImageBlock& decoded, int height)>;

enum class JpegPipelineResult {
    Written,     // out holds the result
    NotTaken,    // nothing written: take the ordinary path
    WriteFailed, // the file could not be written; ImgKitLastError says why
};

struct JpegPipelineJob {
    std::filesystem::path in{}, out{};
    int quality = 90;             // 30..100
    bool applyOrientation = true; // as for LoadPictureWithMetadata
    MetadataPolicy policy = MetadataPolicy::Keep;
    JpegBandWork work{};                // empty: the picture is written as decoded
    int reach = 0;                      // the rows above and below a row the work reads
    JpegResizePlan resize{};            // instead of work: the picture changes size
    std::string_view caption{}, text{}; // the progress job of the calling thread's kit sink
};

// Taken when in is a JPEG file (read as the kit reads every picture) whose picture stays as
// stored (orientation 1, or applyOrientation off), the work keeps the size, and the result is one
// JpegEncode writes as it is (24 bits, or 8 bits with a grey table). One thread
// when ThreadLimit() is 1, otherwise a decoding thread, the pool and the calling thread.
JpegPipelineResult RunJpegPipeline(const JpegPipelineJob& job);

// The same pass with a picture already in memory (after a step that needs the whole picture) in
// the decoder's place: the job's work (not a resize; job.in unused) overlaps the encoding, and the
// file is the one SavePictureWithMetadata writes of the worked picture with meta. NotTaken, with
// nothing written, for a picture that is not 24 bits or 8-bit grey with a density of its own, and
// for any failure before the file is written.
JpegPipelineResult WriteJpegInBands(const ImageBlock& picture, const PhotoMetadata& meta, const JpegPipelineJob& job);
