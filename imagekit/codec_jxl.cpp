// JPEG XL through libjxl 0.7: still pictures (an animation gives its first frame), lossy or
// lossless, and JPEG files carried losslessly (libjxl's JPEG reconstruction). Alpha is laid onto
// white, so a decoded picture is always 24 bits; the codestream's orientation is applied by the
// decoder. Any depth is saved, as full colour.
//
// Colour: a file whose pixels are coded in the codestream's own colour space gives them as they
// are, with its profile; a lossy file in libjxl's internal (XYB) space is rendered to sRGB, and
// then no profile belongs to the pixels. So a lossy save with a profile keeps the picture in its
// own space (no XYB), which costs some size but gives back the same colours and profile.

#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/thread_parallel_runner.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

#include "imagekit/kit_pvt.h"
#include "imagekit/photo_metadata.h"

namespace {

// Drives libjxl to probe, decode and encode pictures, and edits a file's box structure by hand to
// place metadata. The decoding functions put a decoder over the complete input and answer the
// statuses JxlDecoderProcessInput returns until the wanted event or a failure ends the loop. The
// encoding functions set up an encoder, add one frame, close the input and let DrainEncoder append
// the finished file to the caller's vector. JxlAddMetadataBoxes works without libjxl, on bytes
// that already form a file. The effort is the one piece of state shared between calls; it is
// atomic, so it can be set while another thread encodes.
std::atomic<int> gEffort{kImgKitDefaultJxlEffort};

// Never more workers than the machine has, and few: decodes run beside the program's own threads.
constexpr std::size_t kMaxWorkers = 4;
// Also the largest colour profile JxlReadMetadata takes over.
constexpr std::size_t kMaxBlock = 16u << 20; // one metadata box

struct DecoderDeleter {
    void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};
struct EncoderDeleter {
    void operator()(JxlEncoder* e) const { JxlEncoderDestroy(e); }
};
struct RunnerDeleter {
    void operator()(void* r) const { JxlThreadParallelRunnerDestroy(r); }
};
using Decoder = std::unique_ptr<JxlDecoder, DecoderDeleter>;
using Encoder = std::unique_ptr<JxlEncoder, EncoderDeleter>;
using Runner = std::unique_ptr<void, RunnerDeleter>;

// A null runner is a valid result: MakeDecoder and MakeEncoder then leave the runner unset and
// libjxl works on the calling thread.
Runner MakeRunner()
{
    return Runner(JxlThreadParallelRunnerCreate(
        nullptr, std::min(kMaxWorkers, JxlThreadParallelRunnerDefaultNumWorkerThreads())));
}

// A decoder over the whole of data, threaded when a runner could be made.
Decoder MakeDecoder(kit::Bytes data, int events, Runner& runner)
{
    Decoder dec(JxlDecoderCreate(nullptr));
    if (!dec) throw std::bad_alloc();
    // An empty Decoder means that libjxl refused a setting, which callers report; running out of
    // memory is thrown instead.
    if (runner && JxlDecoderSetParallelRunner(dec.get(), JxlThreadParallelRunner, runner.get()) != JXL_DEC_SUCCESS)
        return {};
    if (JxlDecoderSubscribeEvents(dec.get(), events) != JXL_DEC_SUCCESS) return {};
    if (JxlDecoderSetInput(dec.get(), data.data(), data.size()) != JXL_DEC_SUCCESS) return {};
    // Tells the decoder that no further bytes will come, so it can tell a finished file from one
    // that is still arriving. Reading boxes to the end depends on this.
    JxlDecoderCloseInput(dec.get());
    return dec;
}

// Returns false so that a bool function can record the reason and leave in one statement.
bool Fail(const char* reason)
{
    kit::SetError(reason);
    return false;
}

// For a status the caller's loop has no use for. Anything but a request for more input counts as
// damage, so callers turn an early JXL_DEC_SUCCESS into JXL_DEC_NEED_MORE_INPUT first when they
// want it reported as cut short.
bool FailStatus(JxlDecoderStatus status)
{
    return Fail(status == JXL_DEC_NEED_MORE_INPUT ? "the JPEG XL data is cut short" : "the JPEG XL data is damaged");
}

// The picture's size as it is shown (the decoder applies the orientation).
void ShownSize(const JxlBasicInfo& basic, int& width, int& height)
{
    const bool turned = basic.orientation > JXL_ORIENT_ROTATE_180;
    width = static_cast<int>(turned ? basic.ysize : basic.xsize);
    height = static_cast<int>(turned ? basic.xsize : basic.ysize);
}

bool SizeAllowed(const JxlBasicInfo& basic)
{
    // Tested on the coded size, before any buffer is made from it; a zero side is refused as well.
    if (basic.xsize == 0 || basic.ysize == 0 || !DibSizeAllowed(basic.xsize, basic.ysize))
        return Fail("the picture is larger than 65535 pixels a side or 150 megapixels");
    return true;
}

// What a decode holds at its peak: our RGBA rows and block, and libjxl's 4-byte planes of every
// channel and about one more of working rows (djxl peaks near 19 bytes a pixel for 12 megapixels
// of RGB, its own output included).
std::uint64_t DecodeBytes(const JxlBasicInfo& basic, int width, int height)
{
    const std::uint64_t pixels = std::uint64_t{basic.xsize} * basic.ysize;
    // RGB without alpha gives 3 + 0 + 1 = 4 planes, so 4 + 4 * 4 = 20 bytes a pixel before the
    // block is added; with alpha it is 5 planes and 24 bytes.
    const std::uint64_t planes = std::uint64_t{basic.num_color_channels} + basic.num_extra_channels + 1;
    return pixels * (4 + 4 * planes) + kit::DibBytes(width, height, 24, 0);
}

// Pixels of a lossy file coded in XYB come out in sRGB (libjxl's own choice would be linear).
void PreferSrgb(JxlDecoder* dec, const JxlBasicInfo& basic)
{
    // Pixels kept in their original space are not converted, so there is no output space to
    // choose.
    if (basic.uses_original_profile) return;
    JxlColorEncoding srgb;
    // The second argument asks for the grey form of sRGB, which has to agree with the picture's
    // channel count.
    JxlColorEncodingSetToSRGB(&srgb, basic.num_color_channels == 1);
    // Has to run at the colour encoding event, before pixels are decoded. The result is not
    // checked: if libjxl refuses, decoding goes on with its own choice of space.
    JxlDecoderSetPreferredColorProfile(dec, &srgb);
}

bool IsSrgb(const JxlColorEncoding& c)
{
    // Primaries are compared for RGB only, since they mean nothing for grey. The rendering intent
    // is left out of the test.
    return (c.color_space == JXL_COLOR_SPACE_RGB || c.color_space == JXL_COLOR_SPACE_GRAY) &&
           c.white_point == JXL_WHITE_POINT_D65 && c.transfer_function == JXL_TRANSFER_FUNCTION_SRGB &&
           (c.color_space == JXL_COLOR_SPACE_GRAY || c.primaries == JXL_PRIMARIES_SRGB);
}

// Runs the encoder to its end, appending the file to out.
bool DrainEncoder(JxlEncoder* enc, std::vector<std::uint8_t>& out)
{
    // The length to fall back to on failure, so that whatever the caller had in out stays and no
    // partial file follows it.
    const std::size_t start = out.size();
    std::size_t chunk = 64 * 1024;
    for (;;) {
        const std::size_t used = out.size();
        kit::CheckAllocation(used + chunk);
        out.resize(used + chunk);
        // Taken afresh on each round, because the resize may have moved the vector's storage.
        std::uint8_t* next = out.data() + used;
        std::size_t avail = chunk;
        const JxlEncoderStatus status = JxlEncoderProcessOutput(enc, &next, &avail);
        // The encoder has advanced next past what it wrote; cutting there drops the unused tail,
        // so the next round appends directly after the real data.
        out.resize(static_cast<std::size_t>(next - out.data()));
        if (status == JXL_ENC_SUCCESS) return true;
        if (status != JXL_ENC_NEED_MORE_OUTPUT) {
            out.resize(start);
            return Fail("the JPEG XL encoder failed");
        }
        // Doubling keeps the number of rounds small for large files: 64 KiB, 128 KiB and so on,
        // reaching the 64 MiB ceiling after ten doublings.
        chunk = std::min<std::size_t>(chunk * 2, std::size_t{64} << 20);
    }
}

Encoder MakeEncoder(Runner& runner)
{
    Encoder enc(JxlEncoderCreate(nullptr));
    if (!enc) throw std::bad_alloc();
    if (runner && JxlEncoderSetParallelRunner(enc.get(), JxlThreadParallelRunner, runner.get()) != JXL_ENC_SUCCESS)
        return {};
    return enc;
}

} // namespace

double ImgKitJxlDistance(int quality)
{
    // cjxl's mapping: linear from 0.1 at 99 to 6.4 at 30, steeper below; capped at the largest
    // distance the library takes.
    if (quality >= 100) return 0.0;
    const double q = std::max(quality, 0);
    // Quality 90 gives 0.1 + 10 * 0.09 = 1.0 and quality 30 gives 6.4. Below that the power term
    // takes over: 29 gives about 6.59 and 20 gives 6.4 + 6.25 / 6.25 = 7.4.
    const double distance = q >= 30 ? 0.1 + (100 - q) * 0.09 : 6.4 + std::pow(2.5, (30 - q) / 5.0) / 6.25;
    // The cap takes hold from quality 8 down; quality 0 would otherwise come to about 45.
    return std::min(distance, 15.0);
}

void ImgKitSetJxlEffort(int effort)
{
    // Values out of range are pulled to the nearest end of libjxl's scale from 1 (fastest) to 9
    // (slowest). Each encode reads the value once while setting up, so a change affects later
    // encodes and not one already running.
    gEffort.store(std::clamp(effort, 1, 9));
}

int ImgKitJxlEffort()
{
    return gEffort.load();
}

namespace kit {

bool JxlProbe(Bytes data, ImgKitFileInfo& info)
{
    // Reading the header needs no worker threads, so the runner stays null.
    Runner none;
    Decoder dec = MakeDecoder(data, JXL_DEC_BASIC_INFO, none);
    if (!dec) return Fail("the JPEG XL decoder cannot start");
    const JxlDecoderStatus status = JxlDecoderProcessInput(dec.get());
    // Basic info is the one event subscribed to, so any other status means that the header could
    // not be read.
    if (status != JXL_DEC_BASIC_INFO) return FailStatus(status);
    JxlBasicInfo basic;
    if (JxlDecoderGetBasicInfo(dec.get(), &basic) != JXL_DEC_SUCCESS) return Fail("the JPEG XL header is damaged");
    if (!SizeAllowed(basic)) return false;
    ShownSize(basic, info.width, info.height);
    info.bitCount = 24;
    return true;
}

// Decodes into an RGBA buffer first and copies into the block afterwards. The loop relies on
// libjxl's event order: basic info, colour encoding, the request for a buffer, then the full
// image. Each branch uses what the earlier ones stored.
ImageBlock JxlDecode(Bytes data, KitJob& job)
{
    // Declared before the decoder so that it is destroyed after it; the decoder holds a pointer to
    // the runner.
    Runner runner = MakeRunner();
    Decoder dec = MakeDecoder(data, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE, runner);
    if (!dec) {
        Fail("the JPEG XL decoder cannot start");
        return {};
    }
    // Asks for straight alpha even where the file stores premultiplied colour, so the rows given
    // to RgbaRowOnWhite have the same form either way.
    JxlDecoderSetUnpremultiplyAlpha(dec.get(), JXL_TRUE);
    JxlBasicInfo basic{};
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // Four 8-bit channels with no row alignment, so rows follow each other without padding; the
    // row offsets in the copy below count on that.
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(dec.get());
        if (status == JXL_DEC_BASIC_INFO) {
            if (JxlDecoderGetBasicInfo(dec.get(), &basic) != JXL_DEC_SUCCESS) {
                Fail("the JPEG XL header is damaged");
                return {};
            }
            if (!SizeAllowed(basic)) return {};
            ShownSize(basic, w, h);
            // Checked here, while only the header has been read, so a picture over the budget is
            // turned down before the large buffers exist.
            if (!DecodeBudgetAllows(DecodeBytes(basic, w, h))) return {};
        } else if (status == JXL_DEC_COLOR_ENCODING) {
            PreferSrgb(dec.get(), basic);
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            std::size_t size = 0;
            // The size libjxl wants must equal four bytes for each pixel of w by h, as the copy
            // loop reads exactly that much: 100 by 50 pixels must give 20000 bytes.
            if (JxlDecoderImageOutBufferSize(dec.get(), &format, &size) != JXL_DEC_SUCCESS ||
                size != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
                Fail("the JPEG XL data is damaged");
                return {};
            }
            rgba = Scratch<std::uint8_t>(size);
            // The decoder keeps this pointer and writes through it during later
            // JxlDecoderProcessInput calls, so rgba must not be resized or moved until the full
            // image event.
            if (JxlDecoderSetImageOutBuffer(dec.get(), &format, rgba.data(), rgba.size()) != JXL_DEC_SUCCESS) {
                Fail("the JPEG XL decoder cannot start");
                return {};
            }
        } else if (status == JXL_DEC_FULL_IMAGE) {
            break; // the first frame is the picture
        } else {
            // Success before a full image means that the data ended without a picture, which is
            // reported as cut short.
            FailStatus(status == JXL_DEC_SUCCESS ? JXL_DEC_NEED_MORE_INPUT : status);
            return {};
        }
    }
    ImageBlock out = NewDib(w, h, 24, 0);
    if (!out) return {};
    // Progress counts only the copy into the block; the decoding itself is already over.
    job.Start(h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        std::uint8_t* d = out.PictureRow(y);
        RgbaRowOnWhite(s, d, w);
        job.Step();
    }
    return out;
}

// Appends a complete file to out; when it returns false, out has its earlier length again. An
// empty icc means that the pixels are saved as sRGB.
bool JxlEncode(const ImageBlock& image, int quality, const std::vector<std::uint8_t>& icc,
               std::vector<std::uint8_t>& out, KitJob& job)
{
    if (!UsableBlock(image)) return false;
    // Holds the converted copy for as long as src may point to it, so it has to live to the end of
    // the function. The caller's image is not changed.
    ImageBlock full;
    const ImageBlock* src = &image;
    if (image.BitCount() != 24) {
        full = ImgKitConvertColor(ImgKitCopy(image, "", ""), 24, 0, 0, "", "");
        if (!full || full.BitCount() != 24) return false;
        src = &full;
    }
    const int w = src->Width(), h = src->Height();
    // Top-down RGB rows for the encoder.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
    std::vector<std::uint8_t> rows = Scratch<std::uint8_t>(rowBytes * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = src->PictureRow(y);
        std::uint8_t* d = rows.data() + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < w; ++x, s += 3, d += 3) {
            // The block stores blue, green, red; the encoder expects red first.
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    const bool lossless = quality >= 100;
    Runner runner = MakeRunner();
    Encoder enc = MakeEncoder(runner);
    if (!enc) return Fail("the JPEG XL encoder cannot start");
    JxlBasicInfo basic;
    JxlEncoderInitBasicInfo(&basic);
    basic.xsize = static_cast<std::uint32_t>(w);
    basic.ysize = static_cast<std::uint32_t>(h);
    basic.bits_per_sample = 8;
    basic.num_color_channels = 3;
    // Lossless coding requires this, because the change to XYB cannot be undone exactly. A profile
    // requires it too, so that the stored pixels remain in the space the profile describes.
    basic.uses_original_profile = lossless || !icc.empty() ? JXL_TRUE : JXL_FALSE;
    if (JxlEncoderSetBasicInfo(enc.get(), &basic) != JXL_ENC_SUCCESS)
        return Fail("JPEG XL cannot hold a picture of this size");
    bool profileSet = false;
    // A profile that libjxl refuses does not fail the save: profileSet stays false and the picture
    // is marked as sRGB below. The basic info has to be set before either colour call.
    if (!icc.empty()) profileSet = JxlEncoderSetICCProfile(enc.get(), icc.data(), icc.size()) == JXL_ENC_SUCCESS;
    if (!profileSet) {
        JxlColorEncoding srgb;
        JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
        if (JxlEncoderSetColorEncoding(enc.get(), &srgb) != JXL_ENC_SUCCESS)
            return Fail("the JPEG XL encoder cannot start");
    }
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(enc.get(), nullptr);
    if (!settings ||
        JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, ImgKitJxlEffort()) != JXL_ENC_SUCCESS)
        return Fail("the JPEG XL encoder cannot start");
    // A lossless frame takes the lossless switch in place of a distance; only qualities below 100
    // go through ImgKitJxlDistance.
    const bool set = lossless ? JxlEncoderSetFrameLossless(settings, JXL_TRUE) == JXL_ENC_SUCCESS
                              : JxlEncoderSetFrameDistance(settings, static_cast<float>(ImgKitJxlDistance(quality))) ==
                                    JXL_ENC_SUCCESS;
    if (!set) return Fail("the JPEG XL encoder cannot start");
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    // One step for the whole encode, since no progress is taken from libjxl while it runs.
    job.Start(1);
    if (JxlEncoderAddImageFrame(settings, &format, rows.data(), rows.size()) != JXL_ENC_SUCCESS)
        return Fail("the JPEG XL encoder failed");
    // Must come before the drain: the encoder has to know that the frame just added is the last
    // one in order to finish the file.
    JxlEncoderCloseInput(enc.get());
    const bool ok = DrainEncoder(enc.get(), out);
    job.Step();
    return ok;
}

// Stores the JPEG's own coefficients instead of its pixels, so there is no quality setting.
// Appends to out, and JxlToJpeg does the reverse.
bool JxlFromJpeg(Bytes jpeg, std::vector<std::uint8_t>& out)
{
    Runner runner = MakeRunner();
    Encoder enc = MakeEncoder(runner);
    if (!enc) return Fail("the JPEG XL encoder cannot start");
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(enc.get(), nullptr);
    // The data needed to rebuild the JPEG byte for byte lives in a box of its own, so the
    // container form is required, and both settings must be made before the frame is added.
    if (!settings || JxlEncoderUseContainer(enc.get(), JXL_TRUE) != JXL_ENC_SUCCESS ||
        JxlEncoderStoreJPEGMetadata(enc.get(), JXL_TRUE) != JXL_ENC_SUCCESS ||
        JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, ImgKitJxlEffort()) != JXL_ENC_SUCCESS)
        return Fail("the JPEG XL encoder cannot start");
    // No basic info or colour encoding is set in this function, because libjxl takes them from the
    // JPEG itself.
    if (JxlEncoderAddJPEGFrame(settings, jpeg.data(), jpeg.size()) != JXL_ENC_SUCCESS)
        return Fail("libjxl cannot carry this JPEG file losslessly");
    JxlEncoderCloseInput(enc.get());
    return DrainEncoder(enc.get(), out);
}

// Rebuilt means that jpeg holds the original file, and NoJpeg that the data is a picture without
// one, which is not an error and sets no reason. Failed sets a reason, and jpeg should then not be
// used.
JxlJpegResult JxlToJpeg(Bytes jxl, std::vector<std::uint8_t>& jpeg)
{
    Runner runner = MakeRunner();
    Decoder dec = MakeDecoder(jxl, JXL_DEC_JPEG_RECONSTRUCTION | JXL_DEC_FULL_IMAGE, runner);
    if (!dec) {
        Fail("the JPEG XL decoder cannot start");
        return JxlJpegResult::Failed;
    }
    // A JPEG rebuilt from a file is never much larger than it; the cap keeps a lying file from
    // growing the buffer without end.
    const std::size_t cap = std::min<std::size_t>(std::size_t{2} << 30, jxl.size() * 4 + (std::size_t{16} << 20));
    std::size_t used = 0;
    bool rebuilding = false;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(dec.get());
        if (status == JXL_DEC_JPEG_RECONSTRUCTION) {
            rebuilding = true;
            // Starts at twice the input plus 4 KiB, so most files should need little or no growth.
            // For a 1 MiB input the buffer goes from about 2 MiB to 4, 8, 16 and then the cap of
            // 20 MiB.
            jpeg = Scratch<std::uint8_t>(std::min(cap, jxl.size() * 2 + 4096));
            JxlDecoderSetJPEGBuffer(dec.get(), jpeg.data(), jpeg.size());
        } else if (status == JXL_DEC_JPEG_NEED_MORE_OUTPUT) {
            // Releasing returns the number of bytes not yet written, so the difference is the
            // amount filled so far. It must come before the resize, which can move the storage
            // while the decoder still points to it.
            used = jpeg.size() - JxlDecoderReleaseJPEGBuffer(dec.get());
            if (jpeg.size() >= cap) {
                Fail("the JPEG XL data is damaged");
                return JxlJpegResult::Failed;
            }
            const std::size_t grown = std::min(cap, jpeg.size() * 2);
            CheckAllocation(grown);
            jpeg.resize(grown);
            // Writing resumes right after the bytes already there.
            JxlDecoderSetJPEGBuffer(dec.get(), jpeg.data() + used, jpeg.size() - used);
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER && !rebuilding) {
            jpeg.clear();
            return JxlJpegResult::NoJpeg; // pixels only: nothing of a JPEG is kept
        } else if (status == JXL_DEC_FULL_IMAGE && rebuilding) {
            // Cuts off the unwritten tail, so jpeg ends at the last byte of the rebuilt file.
            jpeg.resize(jpeg.size() - JxlDecoderReleaseJPEGBuffer(dec.get()));
            return JxlJpegResult::Rebuilt;
        } else {
            jpeg.clear();
            FailStatus(status == JXL_DEC_SUCCESS ? JXL_DEC_NEED_MORE_INPUT : status);
            return JxlJpegResult::Failed;
        }
    }
}

// Gathers profile, Exif and XMP in one pass without decoding pixels. It reports nothing: a part
// that is missing or unreadable leaves its field as it was, or empty for a profile that fails
// halfway.
void JxlReadMetadata(Bytes data, PhotoMetadata& meta)
{
    Runner none;
    Decoder dec = MakeDecoder(data, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_BOX, none);
    if (!dec) return;
    // Makes compressed boxes arrive unpacked; the type is later asked for in the same way, so a
    // packed Exif box shows up as "Exif".
    JxlDecoderSetDecompressBoxes(dec.get(), JXL_TRUE);
    JxlBasicInfo basic{};
    std::string box; // the type of the box being read, empty for one we skip
    std::vector<std::uint8_t> buffer;
    // libjxl has no event for the end of a box, so this runs when the next box starts or the file
    // ends. With no box open it does nothing.
    auto finishBox = [&] {
        if (box.empty()) return;
        const std::size_t got = buffer.size() - JxlDecoderReleaseBoxBuffer(dec.get());
        buffer.resize(got);
        // The first box of a kind wins, and later ones are ignored. More than four bytes are
        // needed for the offset and some data.
        if (box == "Exif" && meta.exif.empty() && got > 4) {
            // Four bytes tell where the TIFF header starts after them.
            const std::uint32_t skip = (std::uint32_t{buffer[0]} << 24) | (std::uint32_t{buffer[1]} << 16) |
                                       (std::uint32_t{buffer[2]} << 8) | buffer[3];
            // An offset of 6 starts the copy at byte 10. Comparing with got - 4 keeps the start
            // inside the buffer, and got > 4 keeps that subtraction from wrapping.
            if (skip <= got - 4) meta.exif.assign(buffer.begin() + 4 + skip, buffer.end());
        } else if (box == "xml " && meta.xmp.empty()) {
            meta.xmp.assign(buffer.begin(), buffer.end());
        }
        // Marks the box as closed, so its buffer is not released a second time.
        box.clear();
    };
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(dec.get());
        if (status == JXL_DEC_BASIC_INFO) {
            if (JxlDecoderGetBasicInfo(dec.get(), &basic) != JXL_DEC_SUCCESS) break;
        } else if (status == JXL_DEC_COLOR_ENCODING) {
            // Must match what JxlDecode does, so that the profile asked for below belongs to the
            // pixels that function returns.
            PreferSrgb(dec.get(), basic);
            // The profile of the pixels the decoder gives; none when they are plain sRGB.
            JxlColorEncoding coded;
            std::size_t size = 0;
            // An encoded profile is not available for every file; when there is none, or it is not
            // sRGB, the ICC form is fetched instead.
            if (JxlDecoderGetColorAsEncodedProfile(dec.get(), nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &coded) ==
                    JXL_DEC_SUCCESS &&
                IsSrgb(coded))
                continue;
            if (JxlDecoderGetICCProfileSize(dec.get(), nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) ==
                    JXL_DEC_SUCCESS &&
                size > 0 && size <= kMaxBlock) {
                meta.icc.resize(size);
                if (JxlDecoderGetColorAsICCProfile(dec.get(), nullptr, JXL_COLOR_PROFILE_TARGET_DATA, meta.icc.data(),
                                                   size) != JXL_DEC_SUCCESS)
                    meta.icc.clear();
            }
        } else if (status == JXL_DEC_BOX) {
            // The previous box has to be taken over first, because buffer is about to be reused
            // for this one.
            finishBox();
            JxlBoxType type;
            if (JxlDecoderGetBoxType(dec.get(), type, JXL_TRUE) != JXL_DEC_SUCCESS) break;
            const std::string name(type, 4);
            // No buffer is set for other boxes, so the decoder passes over their content, and box
            // stays empty.
            if (name != "Exif" && name != "xml ") continue;
            std::uint64_t raw = 0;
            JxlDecoderGetBoxSizeRaw(dec.get(), &raw);
            if (raw > kMaxBlock) continue; // a compressed box grows, and is stopped at the cap below
            box = name;
            // A raw size of 0 stands for a box that runs to the end of the file; the 4 KiB minimum
            // gives it, and small compressed boxes, room to start with.
            buffer.assign(std::max<std::size_t>(static_cast<std::size_t>(raw), 4096), 0);
            JxlDecoderSetBoxBuffer(dec.get(), buffer.data(), buffer.size());
        } else if (status == JXL_DEC_BOX_NEED_MORE_OUTPUT) {
            const std::size_t used = buffer.size() - JxlDecoderReleaseBoxBuffer(dec.get());
            if (buffer.size() >= kMaxBlock) {
                // A box that fills the cap is dropped whole, and reading stops there; fields
                // already filled are kept.
                box.clear();
                break;
            }
            buffer.resize(std::min(kMaxBlock, buffer.size() * 2));
            JxlDecoderSetBoxBuffer(dec.get(), buffer.data() + used, buffer.size() - used);
        } else {
            // Success at the end, or a damaged or cut-short file: what was found is kept.
            if (status == JXL_DEC_SUCCESS) finishBox();
            break;
        }
    }
}

// Accepts both forms of the format: a bare codestream, which starts with FF 0A, and the container
// with its fixed 12-byte signature box. Data too short for either gives false without being read
// past its end.
bool IsJxl(Bytes d)
{
    static constexpr std::uint8_t kContainer[] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    if (d.size() >= 2 && d[0] == 0xFF && d[1] == 0x0A) return true;
    return d.size() >= sizeof kContainer && std::memcmp(d.data(), kContainer, sizeof kContainer) == 0;
}

} // namespace kit

namespace kit {

namespace {

// The size field counts the header too: 100 bytes of content are written with size 108. The type
// must be exactly four characters, as it is copied without a check.
void PutBox(std::vector<std::uint8_t>& out, std::string_view type, Bytes content)
{
    const std::uint64_t size = 8 + std::uint64_t{content.size()};
    auto put = [&](std::uint64_t v, int bytes) {
        // Writes the highest byte first; for four bytes the shifts are 24, 16, 8 and 0.
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    if (size <= 0xFFFFFFFFu) {
        put(size, 4);
        out.insert(out.end(), type.begin(), type.end());
    } else { // the long form: size 1, then 64 bits
        put(1, 4);
        out.insert(out.end(), type.begin(), type.end());
        // The long header is 16 bytes instead of 8, hence the extra 8.
        put(size + 8, 8);
    }
    out.insert(out.end(), content.begin(), content.end());
}

// Reads a big-endian number of up to 8 bytes; the caller makes sure that they exist.
std::uint64_t Be(const std::uint8_t* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

} // namespace

// Builds a new container: signature, file type, level box if there is one, the new metadata, then
// the remaining boxes in their old order. Earlier Exif and XMP boxes are dropped even when exif or
// xmp is empty, so empty arguments remove them. The file is replaced only at the end, so a false
// return leaves it untouched.
bool JxlAddMetadataBoxes(std::vector<std::uint8_t>& file, Bytes exif, std::string_view xmp)
{
    using namespace std::string_view_literals;
    static constexpr std::uint8_t kSignature[] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static constexpr std::uint8_t kBrand[] = {'j', 'x', 'l', ' ', 0, 0, 0, 0, 'j', 'x', 'l', ' '};
    const Bytes d(file.data(), file.size());
    if (!IsJxl(d)) return false;
    struct Box {
        std::string_view type;
        Bytes content;
    };
    // The entries are views into file, so file must not change until each of them has been copied
    // to the new vector.
    std::vector<Box> kept;
    // A bare codestream has no boxes; it becomes the content of a single one.
    if (d[0] == 0xFF) {
        kept.push_back({"jxlc"sv, d});
    } else {
        std::size_t pos = sizeof kSignature;
        while (pos < d.size()) {
            if (d.size() - pos < 8) return false;
            std::uint64_t size = Be(d.data() + pos, 4);
            std::size_t header = 8;
            if (size == 1) {
                if (d.size() - pos < 16) return false;
                size = Be(d.data() + pos + 8, 8);
                header = 16;
            } else if (size == 0) {
                size = d.size() - pos; // to the end of the file
            }
            // Rejects a box smaller than its own header or reaching past the end. It also
            // guarantees that pos moves forward by at least 8 bytes, so the loop ends.
            if (size < header || size > d.size() - pos) return false;
            const std::string_view type(reinterpret_cast<const char*>(d.data()) + pos + 4, 4);
            const Bytes content = d.subspan(pos + header, static_cast<std::size_t>(size) - header);
            // Reads four bytes unchecked, so the size test has to stand before it in the condition
            // below.
            const auto inner = [&](const char* name) { return std::memcmp(content.data(), name, 4) == 0; };
            // A "brob" box is a compressed one whose content begins with the real type, so packed
            // metadata is recognised by that.
            const bool old = type == "Exif" || type == "xml " ||
                             (type == "brob" && content.size() >= 4 && (inner("Exif") || inner("xml ")));
            // The file type box is dropped because a new one is written below. A kept box that ran
            // to the end of the file gets its real size from PutBox, so others may follow it.
            if (type != "ftyp" && !old) kept.push_back({type, content});
            pos += static_cast<std::size_t>(size);
        }
    }
    std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
    PutBox(out, "ftyp", kBrand);
    std::size_t next = 0;
    // The level box must follow the file type.
    if (!kept.empty() && kept[0].type == "jxll") PutBox(out, "jxll", kept[next++].content);
    if (!exif.empty()) {
        // This is the offset that JxlReadMetadata reads back as skip.
        std::vector<std::uint8_t> box(4, 0); // the TIFF header follows at once
        box.insert(box.end(), exif.begin(), exif.end());
        PutBox(out, "Exif", box);
    }
    if (!xmp.empty()) PutBox(out, "xml ", Bytes(reinterpret_cast<const std::uint8_t*>(xmp.data()), xmp.size()));
    for (; next < kept.size(); ++next) PutBox(out, kept[next].type, kept[next].content);
    // The views in kept and d end here, as the storage they point to is given up.
    file = std::move(out);
    return true;
}

} // namespace kit
