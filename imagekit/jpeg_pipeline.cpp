#include "imagekit/jpeg_pipeline.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/Progress.h"
#include "base/parallel.h"
#include "imagekit/jpeg_pvt.h"
#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"

namespace {

using kit::Bytes;

// A band is about this many bytes of rows: small enough to stay in the cache between the stages,
// large enough that handing it on costs nothing.
constexpr std::int64_t kBandBytes = 256 * 1024;

// The orientation tag of the file's EXIF block, found as the metadata reader finds it (the first
// APP1 "Exif" segment before the scan) and kept only when the block checks out; 1 without one.
// Quiet: the notes about broken metadata come from the full read after decoding, as they always do.
// A segment holds at most 64 KiB, well under the reader's cap on a block.
int StoredOrientation(Bytes d)
{
    int orientation = 1;
    kit::ForEachJpegSegment(d, [&](std::uint8_t m, Bytes p) {
        if (m != 0xE1 || p.size() < 6 || std::memcmp(p.data(), "Exif\0\0", 6) != 0) return true;
        const std::vector<std::uint8_t> exif(p.begin() + 6, p.end());
        std::string reason;
        if (CheckExifBlock(exif.data(), exif.size(), reason)) orientation = ExifOrientation(exif);
        return false;
    });
    return orientation;
}

// What a band's block carries beside its rows that the work may change: the colour table and the
// density.
struct TableAndDensity {
    std::vector<RgbQuad> entries;
    std::int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
    static TableAndDensity Of(const ImageBlock& image)
    {
        const RgbQuad* t = image.ColorTable();
        return {{t, t + image.ColorCount()}, image.Header()->biXPelsPerMeter, image.Header()->biYPelsPerMeter};
    }
    void Into(ImageBlock& image) const
    {
        std::copy(entries.begin(), entries.end(), image.ColorTable());
        image.Header()->biXPelsPerMeter = xPelsPerMeter;
        image.Header()->biYPelsPerMeter = yPelsPerMeter;
    }
    bool Matches(const ImageBlock& image) const
    {
        return image.ColorCount() == static_cast<int>(entries.size()) &&
               std::equal(entries.begin(), entries.end(), image.ColorTable(),
                          [](const RgbQuad& a, const RgbQuad& b) { return std::memcmp(&a, &b, sizeof a) == 0; }) &&
               image.Header()->biXPelsPerMeter == xPelsPerMeter && image.Header()->biYPelsPerMeter == yPelsPerMeter;
    }
};

// The bands of the picture and the work on them: what every stage shares. Each band is decoded
// into a block of its own. Work that reads no other row runs on that block in place, and the
// encoder takes it from there; work that reads `reach` rows on either side runs on a copy of the
// band with that many rows of the bands above and below, and the band's rows of the result go
// into a block of their own for the encoder. The blocks go round a ring, so only a few bands of
// the picture are held at any time.
class Bands {
public:
    Bands(const ImageBlock& decoded, int height, int reach, const JpegBandWork& work)
        : work_(work), input_(TableAndDensity::Of(decoded)), output_(input_), width_(decoded.Width()), height_(height),
          reach_(work ? std::max(reach, 0) : 0), bits_(decoded.BitCount()), outBits_(bits_), stride_(decoded.Stride())
    {
        // A band is at least reach rows tall, so that its halo lies in the bands beside it.
        rows_ = static_cast<int>(
            std::min<std::int64_t>(height_, std::max<std::int64_t>({1, reach_, kBandBytes / stride_})));
        count_ = (height_ + rows_ - 1) / rows_;
    }

    int Count() const { return count_; }
    int Rows(int band) const { return std::min(rows_, height_ - band * rows_); }
    int Reach() const { return reach_; }
    std::int64_t BandBytes() const { return std::int64_t{stride_} * (rows_ + 2 * reach_); }

    // The rows the probe runs on: enough for the work to see a row with its whole neighbourhood.
    int ProbeRows() const { return std::min(height_, 2 * reach_ + 1); }

    // Runs the work on a block of ProbeRows() rows of the decoded picture's kind, which then shows
    // the encoder the depth, colour table and density every band will have. False when the work
    // fails or changes what the pipeline must keep.
    bool Probe(ImageBlock& sample)
    {
        const int rows = ProbeRows();
        if (!PrepareRows(sample, rows) || !RunWork(sample)) return false;
        if (!sample || sample.size() < sizeof(BitmapInfoHeader)) return false;
        outBits_ = sample.BitCount();
        output_ = TableAndDensity::Of(sample);
        return SameShape(sample, rows, outBits_, output_);
    }

    // Makes block ready to take the decoded rows of a band: its size, the decoded picture's header
    // and colour table (the work may have changed them for the band before).
    bool Prepare(ImageBlock& block, int band) const { return PrepareRows(block, Rows(band)); }

    // The work on the decoded rows of a band, in its block (a reach of 0).
    bool Work(ImageBlock& block, int band) const
    {
        return RunWork(block) && SameShape(block, Rows(band), outBits_, output_) && output_.Matches(block);
    }

    // The work on band's rows with the rows of the bands above and below (nullptr at the picture's
    // top and bottom) that it reads; the band's rows of the result go into done.
    bool Work(const ImageBlock* above, const ImageBlock& decoded, const ImageBlock* below, ImageBlock& done,
              int band) const
    {
        const int first = band * rows_, rows = Rows(band);
        const int top = std::max(0, first - reach_), bottom = std::min(height_, first + rows + reach_);
        if ((top < first && !above) || (bottom > first + rows && !below)) return false;
        ImageBlock block;
        if (!PrepareRows(block, bottom - top)) return false;
        const auto size = static_cast<std::size_t>(stride_);
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* from = y < first          ? above->PictureRow(y - (first - rows_))
                                       : y < first + rows ? decoded.PictureRow(y - first)
                                                          : below->PictureRow(y - first - rows);
            std::memcpy(block.PictureRow(y - top), from, size);
        }
        if (!RunWork(block) || !SameShape(block, bottom - top, outBits_, output_) || !output_.Matches(block))
            return false;
        if (!SameShape(done, rows, outBits_, output_)) done = NewDib(width_, rows, outBits_, OutputColours());
        if (!SameShape(done, rows, outBits_, output_)) return false;
        output_.Into(done);
        const auto outSize = static_cast<std::size_t>(done.Stride());
        for (int y = 0; y < rows; ++y) std::memcpy(done.PictureRow(y), block.PictureRow(first - top + y), outSize);
        return true;
    }

private:
    int OutputColours() const { return static_cast<int>(output_.entries.size()); }

    bool PrepareRows(ImageBlock& block, int rows) const
    {
        if (!SameShape(block, rows, bits_, input_)) block = NewDib(width_, rows, bits_, 0);
        if (!SameShape(block, rows, bits_, input_)) return false;
        input_.Into(block);
        return true;
    }

    bool SameShape(const ImageBlock& block, int rows, int bits, const TableAndDensity& kind) const
    {
        return block && block.size() >= sizeof(BitmapInfoHeader) && block.Header()->biSize == 40 &&
               block.Width() == width_ && block.Height() == rows && block.BitCount() == bits &&
               block.ColorCount() == static_cast<int>(kind.entries.size()) && block.Header()->biCompression == 0 &&
               block.size() == 40 + kind.entries.size() * sizeof(RgbQuad) +
                                   static_cast<std::size_t>(DibStride(width_, bits)) * static_cast<std::size_t>(rows);
    }

    bool RunWork(ImageBlock& block) const
    {
        if (!work_) return true;
        try {
            return work_(block);
        } catch (const std::exception&) {
            return false;
        }
    }

    const JpegBandWork& work_;
    TableAndDensity input_, output_;
    int width_, height_, reach_, bits_, outBits_, stride_;
    int rows_ = 1, count_ = 0;
};

// Kit calls inside the work report nothing: the pipeline's own job is the one shown.
class QuietKit {
public:
    QuietKit() : saved_(SetKitProgress(nullptr)) {}
    ~QuietKit() { SetKitProgress(saved_); }
    QuietKit(const QuietKit&) = delete;
    QuietKit& operator=(const QuietKit&) = delete;

private:
    Progress* saved_;
};

// A picture in memory read as the decoder reads a file, from the top.
class PictureRows {
public:
    explicit PictureRows(const ImageBlock& picture) : picture_(picture) {}
    bool ReadRows(ImageBlock& rows, int first, int count)
    {
        if (next_ + count > picture_.Height() || rows.Stride() != picture_.Stride()) return false;
        const auto size = static_cast<std::size_t>(picture_.Stride());
        for (int y = 0; y < count; ++y) std::memcpy(rows.PictureRow(first + y), picture_.PictureRow(next_ + y), size);
        next_ += count;
        return true;
    }

private:
    const ImageBlock& picture_;
    int next_ = 0;
};

// Band after band on the calling thread: decode, work, encode. With a reach, the band below is
// decoded before the work, and the one above is kept until the work is done.
template <typename Reader>
bool RunInTurn(Reader& reader, kit::JpegRowWriter& writer, Bands& bands, bool work, Progress& progress)
{
    ImageBlock above, block, below, done;
    const bool halo = work && bands.Reach() > 0;
    if (!bands.Prepare(block, 0) || !reader.ReadRows(block, 0, bands.Rows(0))) return false;
    for (int b = 0; b < bands.Count(); ++b) {
        const int rows = bands.Rows(b);
        const bool last = b + 1 == bands.Count();
        if (halo && !last && (!bands.Prepare(below, b + 1) || !reader.ReadRows(below, 0, bands.Rows(b + 1))))
            return false;
        if (work) {
            QuietKit quiet;
            if (halo ? !bands.Work(b > 0 ? &above : nullptr, block, last ? nullptr : &below, done, b)
                     : !bands.Work(block, b))
                return false;
        }
        if (!writer.WriteRows(halo ? done : block, 0, rows)) return false;
        progress.Step(rows);
        if (last) break;
        if (halo) {
            std::swap(above, block);
            std::swap(block, below);
        } else if (!bands.Prepare(block, b + 1) || !reader.ReadRows(block, 0, bands.Rows(b + 1))) {
            return false;
        }
    }
    return true;
}

// Waits until value leaves the range [low, high) and returns what it holds then.
int WaitOutside(const std::atomic<int>& value, int low, int high)
{
    for (;;) {
        const int now = value.load(std::memory_order_acquire);
        if (now < low || now >= high) return now;
        value.wait(now, std::memory_order_acquire);
    }
}

// What a band has gone through; each change is published with release. One atomic per band, so
// that a stage waking for a band wakes no other.
enum BandState : int { kFailed = -1, kWaiting = 0, kDecoded = 1, kWorked = 2 };

// The decoder on a thread of its own marking each band decoded, the work on the pool taking each
// band once it and (with a reach) the band below are decoded, and the encoder on the calling
// thread taking each band once it is done and handing its block back to the decoder. Any stage that fails stops the others; every thread
// has ended on return.
template <typename Reader>
bool RunOverlapped(Reader& reader, kit::JpegRowWriter& writer, Bands& bands, bool work, int slots, Progress& progress)
{
    const int count = bands.Count();
    // Band b lives in ring[b % slots] from its decoding until it is encoded; with a reach, its
    // result goes into done[b % slots], and its decoded rows are kept until band b + 1 is worked
    // on too, so the decoder stays one band further behind the encoder.
    const bool halo = work && bands.Reach() > 0;
    slots = std::max(slots, halo ? 3 : 2);
    std::vector<ImageBlock> ring(static_cast<std::size_t>(slots)), done(halo ? ring.size() : 0);
    const auto slot = [&](int b) -> ImageBlock& { return ring[static_cast<std::size_t>(b % slots)]; };
    const auto result = [&](int b) -> ImageBlock& {
        return halo ? done[static_cast<std::size_t>(b % slots)] : slot(b);
    };
    const int lag = halo ? 2 : 1;
    const std::unique_ptr<std::atomic<int>[]> state(new std::atomic<int>[count]);
    for (int b = 0; b < count; ++b) state[b].store(kWaiting, std::memory_order_relaxed);
    // Bands encoded, published with release; kFailed once the encoder stopped.
    std::atomic<int> encoded{0};
    std::atomic<bool> stop{false}; // the work failed: the decoder stops
    const auto mark = [&](int b, int value) {
        state[b].store(value, std::memory_order_release);
        state[b].notify_all();
    };

    const auto decode = [&] {
        int b = 0;
        for (; b < count; ++b) {
            // The block of band b - slots must be encoded (and, with a reach, band b - slots + 1
            // worked on) before band b goes into it.
            const bool free = b < slots || WaitOutside(encoded, 0, b - slots + lag) != kFailed;
            if (!free || stop.load(std::memory_order_relaxed) || !bands.Prepare(slot(b), b) ||
                !reader.ReadRows(slot(b), 0, bands.Rows(b)))
                break;
            mark(b, kDecoded);
        }
        for (; b < count; ++b) mark(b, kFailed); // nobody will decode them
    };
    const auto process = [&] {
        try {
            ParallelRows(count, bands.BandBytes(), NoProgress(), [&](int first, int last) {
                for (int b = first; b < last; ++b) {
                    if (WaitOutside(state[b], kWaiting, kDecoded) != kDecoded) continue;
                    const bool bottom = b + 1 == count;
                    // The band below is decoded, worked on or failed; its decoded rows stay.
                    bool ok = !halo || bottom || WaitOutside(state[b + 1], kWaiting, kDecoded) != kFailed;
                    if (ok && !stop.load(std::memory_order_relaxed)) {
                        try {
                            ok = halo ? bands.Work(b > 0 ? &slot(b - 1) : nullptr, slot(b),
                                                   bottom ? nullptr : &slot(b + 1), result(b), b)
                                      : bands.Work(slot(b), b);
                        } catch (const std::exception&) {
                            ok = false;
                        }
                    } else {
                        ok = false;
                    }
                    if (!ok) stop.store(true, std::memory_order_relaxed);
                    mark(b, ok ? kWorked : kFailed);
                }
            });
        } catch (const std::exception&) {
            // Every piece has ended when ParallelRows throws: the bands nobody worked on fail.
            stop.store(true, std::memory_order_relaxed);
            for (int b = 0; b < count; ++b) {
                if (WaitOutside(state[b], kWaiting, kDecoded) == kDecoded) mark(b, kFailed);
            }
        }
    };

    std::thread decoder, processor;
    try {
        decoder = std::thread(decode);
        if (work) processor = std::thread(process);
    } catch (const std::system_error&) {
        stop = true;
        encoded.store(kFailed, std::memory_order_release);
        encoded.notify_all();
        if (decoder.joinable()) decoder.join();
        return false;
    }

    // The state that lets the encoder take a band.
    const int ready = work ? kWorked : kDecoded;
    bool ok = true;
    for (int b = 0; ok && b < count; ++b) {
        ok = WaitOutside(state[b], kWaiting, ready) == ready && writer.WriteRows(result(b), 0, bands.Rows(b));
        encoded.store(ok ? b + 1 : kFailed, std::memory_order_release);
        encoded.notify_all();
        if (ok) progress.Step(bands.Rows(b));
    }
    if (!ok) stop = true;
    decoder.join();
    if (processor.joinable()) processor.join();
    return ok;
}

// Output band after output band: the decoder reads on into a window of input rows until it holds
// every row the band needs (the rows above them dropped), the work makes the band, and the encoder
// takes it, on a thread of its own with more than one thread so that it overlaps the next band.
bool RunResized(kit::JpegRowReader& reader, kit::JpegRowWriter& writer, const JpegResizeWork& resize, int inHeight,
                std::int64_t outStride, Progress& progress)
{
    const int rows = static_cast<int>(std::clamp<std::int64_t>(4 * kBandBytes / outStride, 1, resize.height));
    const int count = (resize.height + rows - 1) / rows;
    // Every band's input rows, which must only move down, and the most of them any band needs.
    std::vector<std::pair<int, int>> needs(static_cast<std::size_t>(count));
    int most = 1;
    for (int b = 0; b < count; ++b) {
        const auto [low, high] = resize.needs(b * rows, std::min(resize.height, (b + 1) * rows));
        if (low < 0 || high > inHeight || low >= high) return false;
        if (b > 0 && (low < needs[static_cast<std::size_t>(b) - 1].first ||
                      high < needs[static_cast<std::size_t>(b) - 1].second))
            return false;
        needs[static_cast<std::size_t>(b)] = {low, high};
        most = std::max(most, high - low);
    }
    ImageBlock window = reader.NewRows(most);
    if (!window) return false;
    const auto rowBytes = static_cast<std::size_t>(window.Stride());
    int windowFirst = 0, held = 0; // the window holds input rows windowFirst .. windowFirst + held - 1
    const bool overlap = ThreadLimit() > 1;
    std::array<ImageBlock, 2> done;
    std::thread encoder;
    bool encodedOk = true;
    const auto finishEncoding = [&] {
        if (encoder.joinable()) encoder.join();
        return encodedOk;
    };
    const auto fail = [&] {
        finishEncoding();
        return false;
    };
    for (int b = 0; b < count; ++b) {
        const auto [low, high] = needs[static_cast<std::size_t>(b)];
        // Drop the rows above the band's, reading past any it skips.
        const int drop = std::min(held, low - windowFirst);
        for (int y = 0; drop > 0 && y + drop < held; ++y)
            std::memcpy(window.PictureRow(y), window.PictureRow(y + drop), rowBytes);
        held -= drop;
        windowFirst += drop;
        while (windowFirst < low) {
            const int skip = std::min(low - windowFirst, most);
            if (!reader.ReadRows(window, 0, skip)) return fail();
            windowFirst += skip;
        }
        if (high > windowFirst + held) {
            if (!reader.ReadRows(window, held, high - windowFirst - held)) return fail();
            held = high - windowFirst;
        }
        const int first = b * rows, n = std::min(rows, resize.height - first);
        // The band before last was in this block; its encoding ended before the last band's began.
        ImageBlock& out = done[static_cast<std::size_t>(b % 2)];
        if (!out || out.Height() != n) out = resize.newRows(n);
        if (!out) return fail();
        {
            QuietKit quiet;
            bool made = false;
            try {
                made = resize.make(out, first, window, windowFirst);
            } catch (const std::exception&) {
            }
            if (!made) return fail();
        }
        if (!finishEncoding()) return false;
        if (overlap) {
            try {
                encoder = std::thread([&writer, &out, n, &encodedOk] { encodedOk = writer.WriteRows(out, 0, n); });
            } catch (const std::system_error&) {
                if (!writer.WriteRows(out, 0, n)) return false;
            }
        } else if (!writer.WriteRows(out, 0, n)) {
            return false;
        }
        progress.Step(n);
    }
    return finishEncoding();
}

// The bands of a picture and the work on them through the encoder, with the metadata as
// SavePictureWithMetadata writes it; NotTaken when the picture is not one JPEG takes as it is.
template <typename Reader>
bool EncodeInBands(Reader& reader, ImageBlock& sample, int height, const JpegPipelineJob& job,
                   std::vector<std::uint8_t>& bytes)
{
    Bands bands(sample, height, job.reach, job.work);
    if (job.work) {
        QuietKit quiet;
        if (!bands.Probe(sample)) return false;
    }

    kit::JpegRowWriter writer(bytes);
    if (!writer.Start(sample, height, job.quality)) return false;
    kit::KitJob progress(job.caption, job.text);
    progress.Start(height);
    const int threads = ThreadLimit();
    const bool work = static_cast<bool>(job.work);
    const bool ok =
        threads == 1 || bands.Count() < 2
            ? RunInTurn(reader, writer, bands, work, progress)
            : RunOverlapped(reader, writer, bands, work, std::min(bands.Count(), 2 * threads + 4), progress);
    return ok && writer.Finish();
}

JpegPipelineResult RunOnPicture(const ImageBlock& picture, const PhotoMetadata& meta, const JpegPipelineJob& job)
{
    if (!picture || picture.size() < sizeof(BitmapInfoHeader) || picture.Header()->biCompression != 0)
        return JpegPipelineResult::NotTaken;
    const int bits = picture.BitCount();
    // The kinds the decoder makes, which the bands are made as.
    if (bits != 24 && bits != 8) return JpegPipelineResult::NotTaken;
    ImageBlock sample = NewDib(picture.Width(), 1, bits, 0);
    if (!sample || sample.ColorCount() != picture.ColorCount() || sample.Stride() != picture.Stride())
        return JpegPipelineResult::NotTaken;
    TableAndDensity::Of(picture).Into(sample);
    if (bits == 8) {
        ImgKitInfo info;
        if (!ImgKitImageInfo(picture, info) || info.kind != 4) return JpegPipelineResult::NotTaken; // not grey
    }
    PictureRows reader(picture);
    std::vector<std::uint8_t> bytes;
    if (!EncodeInBands(reader, sample, picture.Height(), job, bytes)) return JpegPipelineResult::NotTaken;
    // The encoder wrote the worked picture's density; the tags take the EXIF one where it has none,
    // as the ordinary save does.
    std::int32_t x = sample.Header()->biXPelsPerMeter, y = sample.Header()->biYPelsPerMeter;
    DensityForSave(meta, job.policy, x, y);
    EmbedPhotoMetadata(bytes, PictureFileFormat::Jpeg, meta, picture.Width(), picture.Height(), job.policy, x, y);
    return kit::WriteFileAtomically(job.out, bytes) ? JpegPipelineResult::Written : JpegPipelineResult::WriteFailed;
}

JpegPipelineResult Run(const JpegPipelineJob& job)
{
    std::vector<std::uint8_t> data;
    if (!kit::ReadPictureFile(job.in, data)) return JpegPipelineResult::NotTaken;
    const Bytes d(data.data(), data.size());
    if (d.size() < 3 || d[0] != 0xFF || d[1] != 0xD8 || d[2] != 0xFF) return JpegPipelineResult::NotTaken;
    if (job.applyOrientation && StoredOrientation(d) != 1) return JpegPipelineResult::NotTaken;

    kit::JpegRowReader reader;
    if (!reader.Open(data.data(), data.size())) return JpegPipelineResult::NotTaken;
    const int width = reader.Width(), height = reader.Height();
    // One decoded row: the kind of block every band starts as, and after the work the one the
    // encoder is set up from.
    ImageBlock sample = reader.NewRows(1);
    if (!sample) return JpegPipelineResult::NotTaken;
    if (job.resize) {
        if (job.work) return JpegPipelineResult::NotTaken;
        JpegResizeWork resize;
        {
            QuietKit quiet;
            resize = job.resize(sample, height);
        }
        if (resize.width <= 0 || resize.height <= 0 || !resize.needs || !resize.newRows || !resize.make)
            return JpegPipelineResult::NotTaken;
        ImageBlock outSample = resize.newRows(1);
        if (!outSample || outSample.Width() != resize.width) return JpegPipelineResult::NotTaken;
        std::vector<std::uint8_t> bytes;
        bytes.reserve(data.size());
        {
            kit::JpegRowWriter writer(bytes);
            if (!writer.Start(outSample, resize.height, job.quality)) return JpegPipelineResult::NotTaken;
            kit::KitJob progress(job.caption, job.text);
            progress.Start(resize.height);
            if (!RunResized(reader, writer, resize, height, outSample.Stride(), progress) || !writer.Finish())
                return JpegPipelineResult::NotTaken;
        }
        const PhotoMetadata meta = ReadPhotoMetadata(data.data(), data.size());
        if (job.applyOrientation && meta.orientation != 1) return JpegPipelineResult::NotTaken;
        data = {};
        EmbedPhotoMetadata(bytes, PictureFileFormat::Jpeg, meta, resize.width, resize.height, job.policy,
                           outSample.Header()->biXPelsPerMeter, outSample.Header()->biYPelsPerMeter);
        return kit::WriteFileAtomically(job.out, bytes) ? JpegPipelineResult::Written : JpegPipelineResult::WriteFailed;
    }
    // Room for a file a little larger than the one read, so that the one written is rarely
    // moved while it grows (pages not written to take no memory).
    std::vector<std::uint8_t> bytes;
    bytes.reserve(data.size() + data.size() / 4);
    if (!EncodeInBands(reader, sample, height, job, bytes)) return JpegPipelineResult::NotTaken;

    // Read after the pixels, as the ordinary load does, so that its notes come in the same order.
    const PhotoMetadata meta = ReadPhotoMetadata(data.data(), data.size());
    if (job.applyOrientation && meta.orientation != 1) return JpegPipelineResult::NotTaken;
    data = {};
    // A picture matters more than its tags: when they cannot be written, it is saved without.
    EmbedPhotoMetadata(bytes, PictureFileFormat::Jpeg, meta, width, height, job.policy,
                       sample.Header()->biXPelsPerMeter, sample.Header()->biYPelsPerMeter);
    return kit::WriteFileAtomically(job.out, bytes) ? JpegPipelineResult::Written : JpegPipelineResult::WriteFailed;
}

} // namespace

JpegPipelineResult RunJpegPipeline(const JpegPipelineJob& job)
{
    return kit::OrOutOfMemory([&] { return Run(job); }, [] { return JpegPipelineResult::NotTaken; });
}

JpegPipelineResult WriteJpegInBands(const ImageBlock& picture, const PhotoMetadata& meta, const JpegPipelineJob& job)
{
    if (job.resize) return JpegPipelineResult::NotTaken;
    return kit::OrOutOfMemory([&] { return RunOnPicture(picture, meta, job); },
                              [] { return JpegPipelineResult::NotTaken; });
}
