// Fuzz target: the scanner's answers. This program defines the SANE entry points itself, so the
// kit's scan code talks to a device made from the input instead of a real backend: its options
// (names, types, sizes, capabilities, ranges, word and string lists, present values), the start
// status, the page parameters of each frame and the bytes it sends. Every answer keeps the
// memory promises of the SANE interface (a list holds as many entries as its count says, a value
// is as long as the option's size), so that anything caught is the kit believing a value. The
// options window's choices and a page scan must then be what the kit promises: modes of its own
// three, a page that is a block the kit can walk, or a failure with a reason.

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "imagekit/scan.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::Require;

// Deals the fuzz input out as numbers, moving at_ forward. Past the end, Byte gives 0, so a short
// input still describes a complete device, and the callers need no length checks.
class Reader {
public:
    void Reset(const std::uint8_t* d, std::size_t n) { d_ = d, n_ = n, at_ = 0; }
    std::uint8_t Byte() { return at_ < n_ ? d_[at_++] : 0; }
    // Takes four bytes, high byte first: 00 00 01 02 reads as 258, and FF FF FF FE as -2.
    std::int32_t Word()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return static_cast<std::int32_t>(v);
    }
    int Short() { return Byte() << 8 | Byte(); }
    const std::uint8_t* data() const { return d_; }
    std::size_t size() const { return n_; }

private:
    const std::uint8_t* d_ = nullptr;
    std::size_t n_ = 0, at_ = 0;
};

// The closing nullptr is an entry too: an option can come without a name.
constexpr const char* kNames[] = {
    SANE_NAME_SCAN_SOURCE,       SANE_NAME_SCAN_MODE,         SANE_NAME_BIT_DEPTH, SANE_NAME_SCAN_RESOLUTION,
    SANE_NAME_SCAN_X_RESOLUTION, SANE_NAME_SCAN_Y_RESOLUTION, SANE_NAME_SCAN_TL_X, SANE_NAME_SCAN_TL_Y,
    SANE_NAME_SCAN_BR_X,         SANE_NAME_SCAN_BR_Y,         "preview",           nullptr};
constexpr const char* kWords[] = {"Color",         "Gray",      "Lineart",
                                  "Binary",        "RGB",       "grey",
                                  "Flatbed",       "ADF Front", "Automatic Document Feeder",
                                  "Duplex",        "Halftone",  "",
                                  "Black & White", "colour"};

// The descriptor's constraint points into the same object's range, words or strings, so a copied
// or moved FakeOption could leave d pointing at the old one. Build it in place and leave it there.
struct FakeOption {
    SANE_Option_Descriptor d{};
    std::vector<SANE_Word> words;           // a word list: count first
    std::vector<SANE_String_Const> strings; // a string list: NULL last
    SANE_Range range{};
    std::vector<std::uint8_t> value; // d.size bytes
};

struct FakeFrame {
    SANE_Status start = SANE_STATUS_GOOD;
    SANE_Parameters p{};
    std::size_t bytes = 0;
};

// The one device behind every handle. MakeDevice fills it from the input, and sane_start and
// sane_read then move frame, current and sent through it.
struct FakeDevice {
    std::vector<FakeOption> options;
    std::vector<FakeFrame> frames;
    std::size_t frame = 0;   // the next sane_start's
    std::size_t sent = 0;    // bytes of the current frame read so far
    std::size_t current = 0; // the frame being read
    bool reading = false;
    SANE_Status readFailure = SANE_STATUS_GOOD;
} device;

// Global because sane_read also needs it: the page bytes come from the same input that described
// the device.
Reader input;
SANE_Device fakeEntry{"fuzz:0", "Fuzz", "Scanner", "flatbed scanner"};
const SANE_Device* fakeList[] = {&fakeEntry, nullptr};

// Consumes the input in a fixed order: options, frames, then the read failure. Changing the order
// or number of reads changes what saved inputs mean.
void MakeDevice()
{
    device = FakeDevice{};
    const int count = input.Byte() % 13;
    // Sized before the loop, because the loop stores pointers into the elements and a later
    // reallocation would leave them dangling.
    device.options.resize(static_cast<std::size_t>(count));
    for (FakeOption& o : device.options) {
        const std::uint8_t kind = input.Byte();
        o.d.name = kNames[kind % 12];
        o.d.title = o.d.desc = "";
        // Name and type come from the same byte but are not matched to each other. Kind 0x31 is
        // 49: 49 % 12 picks the scan mode name and 49 >> 4 = 3 makes it a string, while 0x01 gives
        // that name to a BOOL.
        const int type = (kind >> 4) % 4; // BOOL, INT, FIXED, STRING
        o.d.type = static_cast<SANE_Value_Type>(type);
        o.d.unit = SANE_UNIT_NONE;
        const std::uint8_t size = input.Byte();
        // Sizes are in bytes and may be 0 or no multiple of a SANE_Word, such as 7 for an INT.
        o.d.size = type == SANE_TYPE_STRING ? size % 64 : size % 20;
        o.d.cap = static_cast<SANE_Int>(input.Byte()) &
                  (SANE_CAP_SOFT_SELECT | SANE_CAP_SOFT_DETECT | SANE_CAP_INACTIVE | SANE_CAP_HARD_SELECT);
        const int constraint = input.Byte() % 4;
        if (constraint == 1) {
            o.range = {input.Word(), input.Word(), input.Word()};
            o.d.constraint_type = SANE_CONSTRAINT_RANGE;
            o.d.constraint.range = &o.range;
        } else if (constraint == 2) {
            const int n = input.Byte() % 9;
            // The count goes in first, and data() is taken only after the last push_back, when the
            // vector no longer moves.
            o.words.push_back(n);
            for (int i = 0; i < n; ++i) o.words.push_back(input.Word() % 100000);
            o.d.constraint_type = SANE_CONSTRAINT_WORD_LIST;
            o.d.constraint.word_list = o.words.data();
        } else if (constraint == 3) {
            const int n = input.Byte() % 7;
            for (int i = 0; i < n; ++i) o.strings.push_back(kWords[input.Byte() % std::size(kWords)]);
            // A count of 0 still leaves this terminator, so an empty list is a valid pointer to a
            // NULL.
            o.strings.push_back(nullptr);
            o.d.constraint_type = SANE_CONSTRAINT_STRING_LIST;
            o.d.constraint.string_list = o.strings.data();
        }
        // Kept at exactly d.size bytes, since sane_control_option copies value.size() bytes to and
        // from the caller's buffer.
        o.value.assign(static_cast<std::size_t>(o.d.size), 0);
        if (type == SANE_TYPE_STRING) {
            const char* w = kWords[input.Byte() % std::size(kWords)];
            // strncpy pads a short word with zeros but adds no terminator when the word fills the
            // value: "Flatbed" in 7 bytes has none.
            if (!o.value.empty()) // not always NUL-ended
                std::strncpy(reinterpret_cast<char*>(o.value.data()), w, o.value.size());
        } else {
            for (std::uint8_t& b : o.value) b = input.Byte();
        }
    }
    const int frames = 1 + input.Byte() % 3;
    for (int i = 0; i < frames; ++i) {
        FakeFrame f;
        const std::uint8_t flags = input.Byte();
        // The top bit makes the start fail and the next one chooses how. The lower bits describe
        // the frame: 0x28 starts well, has format 40 % 5 = 0 (grey), is marked last by 0x20, and
        // has depth index 5 & 3 = 1, so 8 bits.
        f.start = flags & 0x80 ? (flags & 0x40 ? SANE_STATUS_NO_DOCS : SANE_STATUS_IO_ERROR) : SANE_STATUS_GOOD;
        f.p.format = static_cast<SANE_Frame>(flags % 5);
        f.p.last_frame = (flags & 0x20) || i == frames - 1;
        static constexpr int kDepths[] = {1, 8, 16, 2};
        f.p.depth = kDepths[(flags >> 3) & 3];
        // Taking 8 off makes small inputs give zero or negative widths: 0 becomes -8 and 8 becomes
        // 0. The line length is drawn separately, so it need not agree with width and depth.
        f.p.pixels_per_line = input.Short() - 8;
        f.p.bytes_per_line = input.Short() - 8;
        // The cast lets the count go negative: 0xFFFF becomes -1, which in SANE means the height
        // is not known in advance.
        f.p.lines = static_cast<std::int16_t>(input.Short());
        // Drawn apart from the parameters, so a frame can send less or more than its lines and
        // line length announce.
        f.bytes = static_cast<std::size_t>(input.Short()) % (64 * 1024);
        device.frames.push_back(f);
    }
    const std::uint8_t failure = input.Byte();
    // Takes effect at the end of a frame's data, where sane_read returns it in place of EOF. An
    // input already used up gives 0 here, hence an I/O error.
    device.readFailure = failure < 16 ? SANE_STATUS_IO_ERROR : SANE_STATUS_GOOD;
}

// Progress returns false on the call that brings the counter to 0, and true on the others.
// Starting at 3, the third call gets false; starting at -1, the counter moves away from 0.
class CancelAfter : public ScanMonitor {
public:
    explicit CancelAfter(int calls) : calls_(calls) {}
    bool Progress(std::int64_t done, std::int64_t total) override
    {
        Require(done >= 0 && total >= 0, "negative progress");
        return --calls_ != 0;
    }

private:
    int calls_;
};

} // namespace

extern "C" {

SANE_Status sane_init(SANE_Int* version, SANE_Auth_Callback)
{
    if (version) *version = SANE_VERSION_CODE(1, 0, 0);
    return SANE_STATUS_GOOD;
}
void sane_exit(void) {}
SANE_Status sane_get_devices(const SANE_Device*** list, SANE_Bool)
{
    *list = fakeList;
    return SANE_STATUS_GOOD;
}
SANE_Status sane_open(SANE_String_Const, SANE_Handle* handle)
{
    *handle = &device;
    device.frame = 0;
    device.reading = false;
    return SANE_STATUS_GOOD;
}
void sane_close(SANE_Handle) {}
void sane_cancel(SANE_Handle)
{
    device.reading = false;
}
// Options count from 1, so number 1 is options[0]. Number 0 and numbers past the end get a null
// descriptor.
const SANE_Option_Descriptor* sane_get_option_descriptor(SANE_Handle, SANE_Int option)
{
    if (option < 1 || static_cast<std::size_t>(option) > device.options.size()) return nullptr;
    return &device.options[static_cast<std::size_t>(option) - 1].d;
}
SANE_Status sane_control_option(SANE_Handle, SANE_Int option, SANE_Action action, void* value, SANE_Int* info)
{
    if (info) *info = 0;
    if (option < 1 || static_cast<std::size_t>(option) > device.options.size()) return SANE_STATUS_INVAL;
    FakeOption& o = device.options[static_cast<std::size_t>(option) - 1];
    if (action == SANE_ACTION_GET_VALUE) {
        // The caller's buffer must hold the descriptor's size in bytes, whatever the option's name
        // suggests.
        if (!o.value.empty()) std::memcpy(value, o.value.data(), o.value.size());
        return SANE_STATUS_GOOD;
    }
    if (action == SANE_ACTION_SET_VALUE) {
        if (!o.value.empty()) std::memcpy(o.value.data(), value, o.value.size());
        // Odd sizes answer INVAL, so setting 7 bytes is refused and 8 accepted. The new bytes are
        // stored in both cases and a later get returns them.
        return o.value.size() % 2 ? SANE_STATUS_INVAL : SANE_STATUS_GOOD;
    }
    return SANE_STATUS_UNSUPPORTED;
}
SANE_Status sane_get_parameters(SANE_Handle, SANE_Parameters* params)
{
    // Before the first sane_start, current is 0 and this answers with the first frame's
    // parameters.
    if (device.frames.empty()) return SANE_STATUS_INVAL;
    *params = device.frames[std::min(device.current, device.frames.size() - 1)].p;
    return SANE_STATUS_GOOD;
}
SANE_Status sane_start(SANE_Handle)
{
    if (device.frame >= device.frames.size()) return SANE_STATUS_NO_DOCS;
    // The frame is used up even when its start status is a failure, so a second sane_start moves
    // on to the next one.
    device.current = device.frame++;
    device.sent = 0;
    device.reading = true;
    return device.frames[device.current].start;
}
SANE_Status sane_read(SANE_Handle, SANE_Byte* data, SANE_Int max_length, SANE_Int* length)
{
    *length = 0;
    if (!device.reading) return SANE_STATUS_CANCELLED;
    const FakeFrame& f = device.frames[device.current];
    // The end is reported by a call of its own, after the one that delivered the last byte.
    // Reading then stops, and a further read answers CANCELLED until the next sane_start.
    if (device.sent >= f.bytes) {
        device.reading = false;
        return device.readFailure == SANE_STATUS_GOOD ? SANE_STATUS_EOF : device.readFailure;
    }
    // A negative max_length counts as 0 and gives a good status with no bytes.
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(max_length, 0)), f.bytes - device.sent);
    // The input repeats to fill the frame, and the offset includes sent, so the bytes do not
    // depend on how the reads are split. With 10 input bytes and 8 sent, the next are numbers 8,
    // 9, 0 and 1.
    for (std::size_t i = 0; i < n; ++i)
        data[i] = input.size() ? input.data()[(device.sent + i) % input.size()] : static_cast<SANE_Byte>(i);
    device.sent += n;
    *length = static_cast<SANE_Int>(n);
    return SANE_STATUS_GOOD;
}
SANE_String_Const sane_strstatus(SANE_Status)
{
    return "fuzzed status";
}

} // extern "C"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetThreadLimit(1);
    input.Reset(data, size);
    MakeDevice();
    // One byte switches the settings: bits 0-1 the mode, 2 a source, 3 a resolution, 4 the area, 5
    // a stop by the monitor, 6-7 when. 0x2D asks for colour with a source and a resolution, and
    // stops at the first progress call.
    const std::uint8_t how = input.Byte();
    ScanSettings settings;
    static constexpr const char* kModes[] = {"", "colour", "grey", "lineart"};
    settings.mode = kModes[how & 3];
    settings.source = how & 4 ? kWords[input.Byte() % std::size(kWords)] : "";
    settings.resolution = how & 8 ? input.Short() : 0;
    settings.area = how & 16;
    settings.left = input.Byte(), settings.top = input.Byte(), settings.right = input.Short(),
    settings.bottom = input.Short();

    ScanChoices choices;
    if (ImgKitScanChoices("fuzz:0", choices)) {
        for (const std::string& m : choices.modes)
            Require(m == "colour" || m == "grey" || m == "lineart", "a mode that is not one of ours");
        Require(choices.current.mode.empty() || choices.current.mode == "colour" || choices.current.mode == "grey" ||
                    choices.current.mode == "lineart",
                "a present mode that is not one of ours");
    } else {
        Require(!ImgKitLastError().empty(), "choices refused without a reason");
    }

    // Both calls use the same device, so the scan must begin again at the first frame.
    device.frame = 0;
    CancelAfter monitor(how & 32 ? 1 + (how >> 6) : -1);
    // Cleared so that a reason found after a failed scan was set by that scan and not left over
    // from the choices.
    kit::SetError("");
    const ImageBlock page = ImgKitScan("fuzz:0", settings, monitor);
    if (!page) {
        Require(!ImgKitLastError().empty(), "a scan failed without a reason");
        return 0;
    }
    Require(page.BitCount() == 1 || page.BitCount() == 8 || page.BitCount() == 24, "a page of another depth");
    fuzz::CheckBlock(page);
    return 0;
}
