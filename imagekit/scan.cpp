/*
 * Scans pages through SANE and returns them as bitmaps of 1, 8 or 24 bits, or saves a run of them
 * to numbered files. Each call that talks to a device makes a Session, which holds a process-wide
 * mutex and closes the device at its end. A scan then goes one way: Open, ApplySettings to move
 * the wishes to what the device offers, ReadPage to gather the frames through ReadFrame, and
 * RecordResolution to note the dots per metre. Failures leave their reason in kit::SetError and
 * come back as an empty block, false, or a short count. The cancelled flag is kept per thread, so
 * it must be asked for on the thread that scanned.
 */
#include "imagekit/scan.h"

#include <pthread.h>
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"

namespace {

std::mutex& SaneMutex()
{
    // Built on the first call, which C++ guards against two threads arriving together.
    static std::mutex m;
    return m;
}

// Cleared at the start of ImgKitScan and ImgKitScanMulti and set in ReadFrame when the monitor
// says stop. It lets a caller tell a cancel from a failure, since both give back an empty page.
thread_local bool cancelled = false;

// Fail for functions that return a page: the empty block tests false, so a caller can pass it
// straight on.
ImageBlock FailPage(const std::string& reason)
{
    kit::SetError(reason);
    return {};
}

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 are where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool Fail(const std::string& reason)
{
    kit::SetError(reason);
    return false;
}

// SANE's backends stop their reader thread with an asynchronous pthread_cancel. The first
// pthread_exit or cancel of a process makes the C library load its unwinder (libgcc_s), holding
// the loader's locks meanwhile; a reader cancelled during that load dies with them held, and the
// next thread start, first thread_local or exit waits for ever. One thread ended with
// pthread_exit before SANE starts leaves the unwinder loaded for every later reader.
void LoadThreadUnwinder()
{
    pthread_t thread;
    // The join matters as much as the thread: it returns once the thread has ended, so the
    // unwinder is loaded before sane_init can start a thread of its own.
    if (pthread_create(
            &thread, nullptr, [](void*) -> void* { pthread_exit(nullptr); }, nullptr) == 0)
        pthread_join(thread, nullptr);
}

// SANE started once for the process (backends are slow to start, and SANE reads its
// configuration folder only once); one call at a time; an opened device is closed with the call.
class Session {
public:
    // Waits here until another thread's Session is gone. The mutex is not recursive, so a thread
    // that holds a Session must not make a second one.
    Session() : lock_(SaneMutex())
    {
        // The static runs its initialiser once, under the lock, and keeps the answer: when
        // sane_init fails, later Sessions report the same failure without trying again.
        static const bool started = [] {
            LoadThreadUnwinder();
            SANE_Int version = 0;
            return sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        }();
        ok_ = started;
        if (!ok_) kit::SetError("SANE could not be started");
    }
    // The body runs before the members are destroyed, so the device is cancelled and closed while
    // lock_ is still held. The cancel also ends a page left half read by an early return.
    ~Session()
    {
        if (handle_) {
            sane_cancel(handle_);
            sane_close(handle_);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool Ok() const { return ok_; }

    // Opens the named device, or the first one when the name is empty.
    bool Open(const std::string& name)
    {
        std::string device = name;
        // SANE_TRUE asks for devices attached to this machine, so an empty name does not pick a
        // network scanner. The name is copied into a string because the list belongs to SANE.
        if (device.empty()) {
            const SANE_Device** list = nullptr;
            if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list || !list[0])
                return Fail("no scanner found");
            device = list[0]->name;
        }
        const SANE_Status status = sane_open(device.c_str(), &handle_);
        if (status != SANE_STATUS_GOOD) {
            // Set back to null so that the destructor does not close a device that was not opened.
            handle_ = nullptr;
            return Fail(device + ": " + sane_strstatus(status));
        }
        return true;
    }
    SANE_Handle Handle() const { return handle_; }

private:
    std::lock_guard<std::mutex> lock_;
    bool ok_ = false;
    SANE_Handle handle_ = nullptr;
};

// An option's number, which sane_control_option wants, with its descriptor. The descriptor belongs
// to the backend, so an Option must not outlive the Session it was found through.
struct Option {
    SANE_Int index = 0;
    const SANE_Option_Descriptor* d = nullptr;
};

// Walks the descriptors by number until the backend returns null. It starts at 1 because option 0
// holds the number of options. An inactive option counts as missing, so callers need no second
// check. Look an option up again after setting another, as a set can change which ones are active
// and what they accept.
std::optional<Option> FindOption(SANE_Handle h, const char* name)
{
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d) return std::nullopt;
        if (d->name && std::strcmp(d->name, name) == 0) {
            if (!SANE_OPTION_IS_ACTIVE(d->cap)) return std::nullopt;
            return Option{i, d};
        }
    }
}

// The device's own strings, in its order and spelling; empty when the option is not limited to a
// list. The array ends with a null pointer.
std::vector<std::string> StringList(const Option& o)
{
    std::vector<std::string> out;
    if (o.d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (const SANE_String_Const* s = o.d->constraint.string_list; s && *s; ++s) out.emplace_back(*s);
    return out;
}

// The buffer is one byte longer than the option's size and filled with zeros, so the text is
// terminated even if the backend fills the whole size. A failed read gives an empty string.
std::string GetString(SANE_Handle h, const Option& o)
{
    std::vector<char> value(static_cast<std::size_t>(std::max<SANE_Int>(o.d->size, 1)) + 1, '\0');
    if (sane_control_option(h, o.index, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD) return {};
    return value.data();
}

bool SetString(SANE_Handle h, const Option& o, const std::string& text)
{
    if (!SANE_OPTION_IS_SETTABLE(o.d->cap)) return false;
    // Sized by the option and not by the text, as the backend may read the full size. Longer text
    // is cut: with a size of 10 the buffer has 11 bytes, at most 10 are copied and the last stays
    // zero.
    std::vector<char> value(static_cast<std::size_t>(std::max<SANE_Int>(o.d->size, 1)) + 1, '\0');
    std::strncpy(value.data(), text.c_str(), value.size() - 1);
    return sane_control_option(h, o.index, SANE_ACTION_SET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD;
}

// Fixed-point words carry 16 bits of fraction, so 98304 stands for 1.5; other words are taken as
// whole numbers.
double ToDouble(const Option& o, SANE_Word w)
{
    return o.d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : static_cast<double>(w);
}
// A value beyond what a word holds (a device without a range, asked for more than it can say)
// becomes the nearest one it does hold.
SANE_Word FromDouble(const Option& o, double v)
{
    // The clamp comes before the cast because converting a double outside the word's range is
    // undefined. In fixed point 215.9 becomes 14149222.4 and rounds to 14149222, while 40000 would
    // be 2621440000 and is held at 2147483647. A NaN passes through clamp unchanged, hence its own
    // test.
    constexpr double kLow = std::numeric_limits<SANE_Word>::min(), kHigh = std::numeric_limits<SANE_Word>::max();
    if (std::isnan(v)) v = 0;
    if (o.d->type == SANE_TYPE_FIXED) v *= 1 << SANE_FIXED_SCALE_SHIFT;
    return static_cast<SANE_Word>(std::clamp(std::round(v), kLow, kHigh));
}

// The words a value of the option takes: its size rounded up, as the backend copies that many
// bytes whether or not the size is a whole number of words.
std::size_t WordsFor(const Option& o)
{
    // A size of 4 gives one word and 6 gives (6 + 3) / 4 = 2; a size of zero or less still gives
    // one, so value[0] exists.
    const auto bytes = static_cast<std::size_t>(std::max<SANE_Int>(o.d->size, 1));
    return (bytes + sizeof(SANE_Word) - 1) / sizeof(SANE_Word);
}

std::optional<double> GetNumber(SANE_Handle h, const Option& o)
{
    // Refuses strings, buttons and the like, and values too small to fill a word. Of an option
    // with several words the first one is returned.
    if ((o.d->type != SANE_TYPE_INT && o.d->type != SANE_TYPE_FIXED) || o.d->size < SANE_Int(sizeof(SANE_Word)))
        return std::nullopt;
    std::vector<SANE_Word> value(WordsFor(o));
    if (sane_control_option(h, o.index, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    return ToDouble(o, value[0]);
}

// Sets a number, moved into the option's range or to the nearest value of its list.
bool SetNumber(SANE_Handle h, const Option& o, double v)
{
    if (!SANE_OPTION_IS_SETTABLE(o.d->cap) || (o.d->type != SANE_TYPE_INT && o.d->type != SANE_TYPE_FIXED))
        return false;
    if (o.d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range* r = o.d->constraint.range;
        v = std::clamp(v, ToDouble(o, r->min), ToDouble(o, r->max));
    } else if (o.d->constraint_type == SANE_CONSTRAINT_WORD_LIST && o.d->constraint.word_list[0] > 0) {
        const SANE_Word* list = o.d->constraint.word_list;
        double best = ToDouble(o, list[1]);
        for (SANE_Word i = 1; i <= list[0]; ++i)
            if (std::fabs(ToDouble(o, list[i]) - v) < std::fabs(best - v)) best = ToDouble(o, list[i]);
        v = best;
    }
    // An option of several words gets the same number in each of them.
    std::vector<SANE_Word> value(WordsFor(o), FromDouble(o, v));
    return sane_control_option(h, o.index, SANE_ACTION_SET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD;
}

// The device's name for one of our modes, if it has one.
std::optional<std::string> DeviceMode(const std::vector<std::string>& modes, const std::string& ours)
{
    const std::vector<std::string> names = ours == "colour" ? std::vector<std::string>{"color", "colour", "rgb"}
                                           : ours == "grey"
                                               ? std::vector<std::string>{"gray", "grey"}
                                               : std::vector<std::string>{"lineart", "binary", "black & white"};
    // The whole name must match, apart from case, and the device's own spelling is returned
    // because that is what SetString has to send. Names are tried in the order above, so "color"
    // wins over "rgb" when a device lists both.
    for (const std::string& name : names)
        for (const std::string& m : modes)
            if (Lower(m) == name) return m;
    return std::nullopt;
}

// The reverse of DeviceMode, with the same names; a mode outside them gives an empty string. Keep
// the two lists in step, or a mode offered by ImgKitScanChoices may not be recognised as the
// current one.
std::string OurMode(const std::string& device)
{
    const std::string m = Lower(device);
    if (m == "color" || m == "colour" || m == "rgb") return "colour";
    if (m == "gray" || m == "grey") return "grey";
    if (m == "lineart" || m == "binary" || m == "black & white") return "lineart";
    return {};
}

bool HasDepth(const Option& depth, int bits)
{
    // Without a word list the answer is false, so callers leave the depth of such a device as it
    // is.
    if (depth.d->constraint_type != SANE_CONSTRAINT_WORD_LIST) return false;
    const SANE_Word* list = depth.d->constraint.word_list;
    for (SANE_Word i = 1; i <= list[0]; ++i)
        if (list[i] == bits) return true;
    return false;
}

// Goes from source to mode, depth, resolution and area, finding each option just before its use,
// since an earlier choice can alter the later ones. A source or mode that the device has the
// option for but cannot take is an error. A missing source option, or a resolution or corner that
// cannot be set, is passed over and the scan goes on with the device's value.
bool ApplySettings(SANE_Handle h, const ScanSettings& s)
{
    if (!s.source.empty())
        if (const auto o = FindOption(h, SANE_NAME_SCAN_SOURCE))
            if (!SetString(h, *o, s.source)) return Fail("the source \"" + s.source + "\" cannot be chosen");
    if (!s.mode.empty()) {
        const auto o = FindOption(h, SANE_NAME_SCAN_MODE);
        const std::vector<std::string> modes = o ? StringList(*o) : std::vector<std::string>{};
        if (const std::optional<std::string> mode = DeviceMode(modes, s.mode)) {
            if (!SetString(h, *o, *mode)) return Fail("the mode cannot be set");
        } else if (s.mode == "lineart") {
            // Devices without a black-and-white mode give one from grey at one bit.
            const std::optional<std::string> grey = DeviceMode(modes, "grey");
            if (grey) SetString(h, *o, *grey);
            const auto depth = FindOption(h, SANE_NAME_BIT_DEPTH);
            if (!grey || !depth || !HasDepth(*depth, 1) || !SetNumber(h, *depth, 1))
                return Fail("the device has no black and white mode");
        } else if (o) {
            return Fail("the device has no " + s.mode + " mode");
        }
        // ReadPage brings samples down to 8 bits anyway, so a deeper transfer would gain nothing,
        // and it refuses colour at one bit.
        if (s.mode != "lineart")
            if (const auto depth = FindOption(h, SANE_NAME_BIT_DEPTH))
                if (HasDepth(*depth, 8)) SetNumber(h, *depth, 8);
    }
    if (s.resolution > 0)
        if (const auto o = FindOption(h, SANE_NAME_SCAN_RESOLUTION)) SetNumber(h, *o, s.resolution);
    if (s.area) {
        // Sorting each pair lets the caller give the corners in either order: left 200 and right
        // 10 become a top-left x of 10 and a bottom-right x of 200.
        const struct {
            const char* name;
            double value;
        } corners[] = {{SANE_NAME_SCAN_TL_X, std::min(s.left, s.right)},
                       {SANE_NAME_SCAN_TL_Y, std::min(s.top, s.bottom)},
                       {SANE_NAME_SCAN_BR_X, std::max(s.left, s.right)},
                       {SANE_NAME_SCAN_BR_Y, std::max(s.top, s.bottom)}};
        for (const auto& c : corners)
            if (const auto o = FindOption(h, c.name)) SetNumber(h, *o, c.value);
    }
    return true;
}

// Reads one frame (all of it) into bytes; false on a failure or a cancel.
bool ReadFrame(SANE_Handle h, const SANE_Parameters& p, std::vector<std::uint8_t>& bytes, ScanMonitor& monitor)
{
    const std::int64_t lineBytes = p.bytes_per_line;
    // Zero means the height is unknown, as with SANE's -1 for lines; the monitor then gets 0 as
    // the total.
    const std::int64_t total = p.lines > 0 ? lineBytes * p.lines : 0;
    // A device that does not know its height may send at most the tallest picture we hold.
    const std::int64_t cap = lineBytes * kMaxPictureSide;
    std::vector<SANE_Byte> buffer(64 * 1024);
    bytes.clear();
    // Just a head start for the vector. The frame ends at EOF and not at the announced size, so
    // more or fewer bytes than total may arrive.
    if (total > 0) bytes.reserve(static_cast<std::size_t>(total));
    for (;;) {
        SANE_Int got = 0;
        const SANE_Status status = sane_read(h, buffer.data(), static_cast<SANE_Int>(buffer.size()), &got);
        if (status == SANE_STATUS_EOF) break;
        if (status != SANE_STATUS_GOOD) return Fail(std::string("scan failed: ") + sane_strstatus(status));
        // Tested before the insert, so the frame cannot grow past the cap however long the device
        // keeps sending.
        if (static_cast<std::int64_t>(bytes.size()) + got > cap) return Fail("the scanned page is too large");
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + got);
        // Called after each block of up to 64 KiB, with the Session's mutex held, so a monitor
        // must not call a scan function that makes a Session. In three-pass colour the count
        // starts again with each frame.
        if (!monitor.Progress(static_cast<std::int64_t>(bytes.size()), total)) {
            cancelled = true;
            // Ends the transfer; the device answers the reads after a cancel with CANCELLED.
            sane_cancel(h);
            // Reads on, dropping the data, until the device gives something other than GOOD; the
            // limit of 1000 keeps a device that ignores the cancel from holding the loop.
            for (int i = 0; i < 1000 &&
                            sane_read(h, buffer.data(), static_cast<SANE_Int>(buffer.size()), &got) == SANE_STATUS_GOOD;
                 ++i) {}
            return Fail("cancelled");
        }
    }
    return true;
}

// The index counts samples, not bytes. Sixteen-bit samples come in the machine's byte order, and
// the high byte is kept: 0xABCD gives 0xAB. The memcpy avoids a misaligned read. Any depth but 8
// is read as 16, so one-bit data must not come here.
int Sample(const std::uint8_t* line, int index, int depth)
{
    if (depth == 8) return line[index];
    std::uint16_t v;
    std::memcpy(&v, line + 2 * index, 2);
    return v >> 8;
}

// One page: every frame of it (one, or three for three-pass colour), as a block.
ImageBlock ReadPage(SANE_Handle h, ScanMonitor& monitor, bool& noDocuments)
{
    noDocuments = false;
    std::vector<std::uint8_t> planes[3];
    std::vector<std::uint8_t> frame;
    SANE_Parameters p{};
    int width = 0, lines = 0;
    bool separate = false;
    SANE_Frame format = SANE_FRAME_GRAY;
    // Each frame needs its own sane_start, and the parameters are read after it because they may
    // differ from frame to frame. The loop ends at the frame marked last; a third one without that
    // mark is refused.
    for (int frameIndex = 0;; ++frameIndex) {
        const SANE_Status status = sane_start(h);
        if (status == SANE_STATUS_NO_DOCS) {
            noDocuments = true;
            return FailPage(frameIndex == 0 ? "no more pages" : "the page ended early");
        }
        if (status != SANE_STATUS_GOOD) return FailPage(std::string("scan failed: ") + sane_strstatus(status));
        if (sane_get_parameters(h, &p) != SANE_STATUS_GOOD) return FailPage("the device sent no page size");
        if (p.depth != 1 && p.depth != 8 && p.depth != 16) return FailPage("unsupported sample depth");
        if (p.pixels_per_line <= 0 || p.bytes_per_line <= 0) return FailPage("the device sent an empty page");
        // The rows are read as the pixel count says; a line of fewer bytes would be read past.
        const std::int64_t samples = std::int64_t{p.pixels_per_line} * (p.format == SANE_FRAME_RGB ? 3 : 1);
        // Ten one-bit pixels need (10 + 7) / 8 = 2 bytes, ten RGB pixels at 8 bits need 30. Longer
        // lines are fine, since rows are stepped by bytes_per_line.
        if (p.bytes_per_line < (samples * p.depth + 7) / 8)
            return FailPage("the device sent lines shorter than their pixels");
        // An announced height is checked before the transfer, so a page too large is refused
        // without being read. An unknown height is checked after the loop.
        if (p.lines > 0 && !DibSizeAllowed(p.pixels_per_line, p.lines))
            return FailPage("the scanned page is too large");
        if (!ReadFrame(h, p, frame, monitor)) return {};
        width = p.pixels_per_line;
        // The height comes from the bytes received, whatever was announced: 1000 bytes at 300 a
        // line make 3 lines, and the unfinished fourth is dropped.
        lines = static_cast<int>(frame.size() / static_cast<std::size_t>(p.bytes_per_line));
        format = p.format;
        if (p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE) {
            separate = true;
            // SANE numbers red, green and blue in a row, so the difference gives 0, 1 or 2, and
            // the passes may come in any order.
            planes[p.format - SANE_FRAME_RED] = frame;
        }
        if (p.last_frame) break;
        if (frameIndex >= 2) return FailPage("the device sent too many frames");
    }
    if (lines <= 0 || !DibSizeAllowed(width, lines)) return FailPage("the device sent an empty page");
    const std::size_t lineBytes = static_cast<std::size_t>(p.bytes_per_line);

    if (separate || format == SANE_FRAME_RGB) {
        if (p.depth == 1) return FailPage("unsupported sample depth");
        // The loops below read lines * lineBytes from each plane. A pass that did not come leaves
        // its plane empty, and one shorter than the last frame would be read past its end.
        if (separate)
            for (const auto& plane : planes)
                if (plane.size() < lineBytes * static_cast<std::size_t>(lines))
                    return FailPage("a colour frame is missing");
        ImageBlock block = NewDib(width, lines, 24, 0);
        if (!block) return {};
        for (int y = 0; y < lines; ++y) {
            std::uint8_t* to = block.PictureRow(y);
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int v = separate ? Sample(planes[c].data() + y * lineBytes, x, p.depth)
                                           : Sample(frame.data() + y * lineBytes, 3 * x + c, p.depth);
                    // SANE sends red, green, blue while the bitmap stores blue, green, red. For
                    // pixel 1, red (c = 0) goes to byte 3 + 2 = 5 and blue (c = 2) to byte 3.
                    to[3 * x + (2 - c)] = static_cast<std::uint8_t>(v);
                }
        }
        return block;
    }
    if (p.depth == 1) { // SANE's 1 is black; the table holds black at 0 and white at 1
        ImageBlock block = NewDib(width, lines, 1, 2);
        if (!block) return {};
        block.ColorTable()[0] = {0, 0, 0, 0};
        block.ColorTable()[1] = {255, 255, 255, 0};
        // Copies the bytes that hold pixels and leaves out any padding of the device's line; a
        // width of 10 takes 2 bytes. The inversion turns SANE's black 1 into index 0 of the table.
        const std::size_t rowBytes = static_cast<std::size_t>((width + 7) / 8);
        for (int y = 0; y < lines; ++y) {
            std::uint8_t* to = block.PictureRow(y);
            const std::uint8_t* from = frame.data() + y * lineBytes;
            for (std::size_t i = 0; i < rowBytes; ++i) to[i] = static_cast<std::uint8_t>(~from[i]);
        }
        return block;
    }
    // What is left is grey at 8 or 16 bits. The table is a straight ramp, so a sample's value
    // serves as its index.
    ImageBlock block = NewDib(width, lines, 8, 256);
    if (!block) return {};
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        block.ColorTable()[i] = {v, v, v, 0};
    }
    for (int y = 0; y < lines; ++y) {
        std::uint8_t* to = block.PictureRow(y);
        const std::uint8_t* from = frame.data() + y * lineBytes;
        for (int x = 0; x < width; ++x) to[x] = static_cast<std::uint8_t>(Sample(from, x, p.depth));
    }
    return block;
}

// The device's resolution for the page (the value it moved the asked one to), in the block's
// header, so that every file the page is saved in says how large it was.
void RecordResolution(SANE_Handle h, ImageBlock& page)
{
    if (!page) return;
    // Gives 0 for an option that is missing, inactive or unreadable, which perMeter turns into 0
    // and the lines below take as not known.
    auto dpi = [&](const char* name) -> double {
        const auto o = FindOption(h, name);
        return o ? GetNumber(h, *o).value_or(0) : 0;
    };
    const double both = dpi(SANE_NAME_SCAN_RESOLUTION);
    const double x = dpi(SANE_NAME_SCAN_X_RESOLUTION), y = dpi(SANE_NAME_SCAN_Y_RESOLUTION);
    auto perMeter = [](double d) {
        // 300 dots an inch become 300 / 0.0254 = 11811 a metre. The upper bound also keeps the
        // result within 32 bits.
        return d > 0 && d < 1e6 ? static_cast<std::int32_t>(std::lround(d / 0.0254)) : std::int32_t{0};
    };
    // A resolution of the axis itself goes before the common one, for devices that set x and y
    // apart.
    page.Header()->biXPelsPerMeter = perMeter(x > 0 ? x : both);
    page.Header()->biYPelsPerMeter = perMeter(y > 0 ? y : both);
}

// Judges by words in the name of the source now set, so it must run after ApplySettings. A device
// without a source option counts as no feeder.
bool IsFeeder(SANE_Handle h)
{
    const auto o = FindOption(h, SANE_NAME_SCAN_SOURCE);
    if (!o) return false;
    const std::string source = Lower(GetString(h, *o));
    return source.find("adf") != std::string::npos || source.find("feeder") != std::string::npos ||
           source.find("duplex") != std::string::npos;
}

} // namespace

// One shared object that lasts until the process ends, so the reference stays good for any caller.
ScanMonitor& NoScanMonitor()
{
    static ScanMonitor none;
    return none;
}

bool ImgKitScanCancelled()
{
    return cancelled;
}

// SANE_FALSE includes network scanners, so this list can hold devices that Open would not pick for
// an empty name. The strings are copied, with null ones made empty, because SANE's list is its
// own. An empty result comes with a reason.
std::vector<ScanDevice> ImgKitScanDevices()
{
    std::vector<ScanDevice> devices;
    Session session;
    if (!session.Ok()) return devices;
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) {
        kit::SetError("the scanner list could not be read");
        return devices;
    }
    for (const SANE_Device** d = list; *d; ++d)
        devices.push_back({(*d)->name ? (*d)->name : "", (*d)->vendor ? (*d)->vendor : "",
                           (*d)->model ? (*d)->model : "", (*d)->type ? (*d)->type : ""});
    if (devices.empty()) kit::SetError("no scanner found");
    return devices;
}

bool ImgKitScanChoices(const std::string& device, ScanChoices& choices)
{
    // Cleared first, so that after a failure the caller does not see the choices of a device asked
    // about earlier.
    choices = {};
    Session session;
    if (!session.Ok() || !session.Open(device)) return false;
    SANE_Handle h = session.Handle();
    if (const auto o = FindOption(h, SANE_NAME_SCAN_SOURCE)) {
        choices.sources = StringList(*o);
        choices.current.source = GetString(h, *o);
    }
    if (const auto o = FindOption(h, SANE_NAME_SCAN_MODE)) {
        const std::vector<std::string> modes = StringList(*o);
        for (const char* ours : {"colour", "grey", "lineart"})
            if (DeviceMode(modes, ours)) choices.modes.emplace_back(ours);
        // The same test as the grey fallback in ApplySettings, so black and white is offered where
        // a scan can make it from grey at one bit. Change both together.
        if (!DeviceMode(modes, "lineart") && DeviceMode(modes, "grey"))
            if (const auto depth = FindOption(h, SANE_NAME_BIT_DEPTH); depth && HasDepth(*depth, 1))
                choices.modes.emplace_back("lineart");
        choices.current.mode = OurMode(GetString(h, *o));
    }
    if (const auto o = FindOption(h, SANE_NAME_SCAN_RESOLUTION)) {
        if (o->d->constraint_type == SANE_CONSTRAINT_RANGE) {
            choices.minResolution = static_cast<int>(ToDouble(*o, o->d->constraint.range->min));
            choices.maxResolution = static_cast<int>(ToDouble(*o, o->d->constraint.range->max));
        } else if (o->d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
            const SANE_Word* list = o->d->constraint.word_list;
            for (SANE_Word i = 1; i <= list[0]; ++i)
                choices.resolutions.push_back(static_cast<int>(ToDouble(*o, list[i])));
        }
        choices.current.resolution = static_cast<int>(GetNumber(h, *o).value_or(0));
    }
    const auto brX = FindOption(h, SANE_NAME_SCAN_BR_X), brY = FindOption(h, SANE_NAME_SCAN_BR_Y);
    // The largest area is the furthest the bottom-right corner can go. Without a range for both
    // axes no area is reported, and current.area stays as the reset left it.
    if (brX && brY && brX->d->constraint_type == SANE_CONSTRAINT_RANGE &&
        brY->d->constraint_type == SANE_CONSTRAINT_RANGE) {
        choices.maxWidth = ToDouble(*brX, brX->d->constraint.range->max);
        choices.maxHeight = ToDouble(*brY, brY->d->constraint.range->max);
        choices.current.area = true;
        choices.current.right = GetNumber(h, *brX).value_or(choices.maxWidth);
        choices.current.bottom = GetNumber(h, *brY).value_or(choices.maxHeight);
        if (const auto o = FindOption(h, SANE_NAME_SCAN_TL_X)) choices.current.left = GetNumber(h, *o).value_or(0);
        if (const auto o = FindOption(h, SANE_NAME_SCAN_TL_Y)) choices.current.top = GetNumber(h, *o).value_or(0);
    }
    return true;
}

ImageBlock ImgKitScan(const std::string& device, const ScanSettings& settings, ScanMonitor& monitor)
{
    // Cleared before anything can fail, so that a device that does not open is not taken for an
    // earlier cancel on this thread.
    cancelled = false;
    Session session;
    if (!session.Ok() || !session.Open(device) || !ApplySettings(session.Handle(), settings)) return {};
    monitor.PageStarted(0);
    bool noDocuments = false;
    ImageBlock page = ReadPage(session.Handle(), monitor, noDocuments);
    // Must come before the Session ends, as it asks the device for the resolution it settled on.
    // An empty page passes through untouched.
    RecordResolution(session.Handle(), page);
    return page;
}

std::filesystem::path ScanPageFile(const std::filesystem::path& folder, const std::string& stem, int page)
{
    char number[16];
    // The number becomes the file's extension, padded to three digits: stem "scan" and page 7 give
    // "scan.007".
    std::snprintf(number, sizeof number, ".%3.3d", page);
    return folder / (stem + number);
}

int ImgKitScanMulti(const std::string& device, const ScanSettings& settings, const std::filesystem::path& folder,
                    const std::string& stem, ScanMonitor& monitor)
{
    cancelled = false;
    Session session;
    if (!session.Ok() || !session.Open(device) || !ApplySettings(session.Handle(), settings)) return 0;
    SANE_Handle h = session.Handle();
    // A flatbed gives the same page for ever: one page unless more were asked for.
    const int limit = settings.pages > 0 ? std::min(settings.pages, 1000) : IsFeeder(h) ? 1000 : 1;
    int count = 0;
    while (count < limit) {
        monitor.PageStarted(count);
        bool noDocuments = false;
        ImageBlock page = ReadPage(h, monitor, noDocuments);
        RecordResolution(h, page);
        if (!page) {
            // Running out of paper after at least one page is the normal end, so the reason is
            // wiped. With no page at all it stays, to explain the zero.
            if (noDocuments && count > 0) kit::SetError("");
            break;
        }
        // Each page is saved before the next is read, so one page is held at a time and a later
        // failure or cancel leaves the earlier files in place. Count goes up after the save, which
        // makes it both the next file's number, from 0, and the number of pages written.
        if (!ImgKitBmpFileSave(ScanPageFile(folder, stem, count), page, "", "")) break;
        ++count;
    }
    return count;
}
