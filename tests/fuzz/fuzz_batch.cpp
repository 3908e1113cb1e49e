// Fuzz target: the batch job's rules. The input gives a job (its window fields as any numbers the
// text boxes can read, its choices as the window's item numbers or beyond), a picture size and
// depth, and texts for the shard, the file list and the progress line. Checked:
//  - a chain the rules accept is made of steps the batch's own operations parse, and running it
//    on a small picture gives a block the kit can walk, or a reason;
//  - a resize the rules accept stays within the picture caps;
//  - a shard that parses lies within its range and reads back from its own text;
//  - a file list splits into non-empty names without their separator, no byte invented;
//  - a progress line is one JSON object whose name gives back the name's bytes.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "browser/batch_rules.h"
#include "core/operation.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::Require;

// Hands out the input from front to back without owning it, so the input must outlive the reader
// and the views it gives. Reads past the end yield 0, which lets even an empty input describe a
// complete job.
class Reader {
public:
    Reader(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
    std::uint8_t Byte() { return at_ < n_ ? d_[at_++] : 0; }
    // Four bytes, highest first, covering the whole int range: FF FF FF FF reads as -1.
    int Int()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return static_cast<int>(v);
    }
    // What has not been read yet, as a view; it does not advance the position, and it is empty
    // once the input is used up.
    std::string_view Rest() const
    {
        return {reinterpret_cast<const char*>(d_ + std::min(at_, n_)), n_ - std::min(at_, n_)};
    }

private:
    const std::uint8_t* d_;
    std::size_t n_, at_ = 0;
};

int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void AppendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A JSON string starting at s[at] (its opening quote); leaves at past its closing quote.
std::string JsonString(std::string_view s, std::size_t& at)
{
    Require(at < s.size() && s[at] == '"', "a JSON string without its quote");
    std::string out;
    for (++at; at < s.size() && s[at] != '"'; ++at) {
        const auto c = static_cast<unsigned char>(s[at]);
        Require(c >= 0x20, "a control character in a JSON string");
        if (c != '\\') {
            out += s[at];
            continue;
        }
        // Steps from the backslash to the character that selects the escape.
        Require(++at < s.size(), "a JSON escape cut short");
        switch (s[at]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
            Require(at + 4 < s.size(), "a \\u escape cut short");
            unsigned cp = 0;
            for (int k = 1; k <= 4; ++k) {
                const int h = Hex(s[at + k]);
                Require(h >= 0, "a \\u escape that is not hex");
                cp = cp << 4 | static_cast<unsigned>(h);
            }
            // Surrogate pairs are not joined here, so characters beyond FFFF must stand in the
            // line as plain UTF-8.
            Require(cp < 0xD800 || cp > 0xDFFF, "a surrogate escape");
            AppendUtf8(out, cp);
            // Stops on the last digit; the loop's own step then moves past it.
            at += 4;
            break;
        }
        default: Require(false, "an unknown JSON escape");
        }
    }
    // The loop ends at a closing quote or at the end of the text, and this tells the two apart.
    Require(at < s.size(), "a JSON string without its closing quote");
    ++at;
    return out;
}

// Walks the line with one position, from the opening brace to the final newline, so each piece
// must follow the one before it with nothing between. The name may come back as text, or under
// name_bytes as two hex digits per byte, such as ff for the byte 255.
void CheckProgressLine(std::string_view name, std::string_view result)
{
    const std::string line = BatchProgressJson(name, result, 1.5);
    // The length is tested first, since size() - 2 would wrap on a shorter line.
    Require(line.size() > 2 && line.front() == '{' && line.substr(line.size() - 2) == "}\n",
            "a progress line that is not one object on one line");
    // The closing newline is the one allowed, so a newline in the name has to appear escaped.
    Require(std::count(line.begin(), line.end(), '\n') == 1, "a newline inside a progress line");
    std::size_t at = 1;
    const std::string key = JsonString(line, at);
    Require(at < line.size() && line[at] == ':', "no colon after the name's key");
    ++at;
    const std::string value = JsonString(line, at);
    if (key == "name") {
        Require(value == name, "the name does not come back from its JSON string");
    } else {
        Require(key == "name_bytes" && value.size() == 2 * name.size(), "the name's bytes are not all written");
        for (std::size_t i = 0; i < name.size(); ++i)
            Require(Hex(value[2 * i]) * 16 + Hex(value[2 * i + 1]) == static_cast<unsigned char>(name[i]),
                    "a name byte written as another");
    }
    Require(line.substr(at, 10) == ",\"result\":", "no result after the name");
    // The ten characters just compared; the position is now at the result's opening quote.
    at += 10;
    Require(JsonString(line, at) == result, "the result does not come back");
    // Comparing the whole tail also proves that nothing follows the object.
    Require(line.substr(at) == ",\"seconds\":1.500}\n", "the seconds are not written as a number");
}

// Palette depths get a full table, 16 entries for 4 bits, so whatever bits the fill puts into a
// pixel are a valid index. Returns an empty block if none could be made.
ImageBlock SmallPicture(int width, int height, int bits, std::string_view fill)
{
    ImageBlock picture = NewDib(width, height, bits, bits <= 8 ? 1 << bits : 0);
    if (!picture) return {};
    for (int i = 0; i < picture.ColorCount(); ++i)
        picture.ColorTable()[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(3 * i),
                                   static_cast<std::uint8_t>(255 - i), 0};
    const std::size_t bytes = static_cast<std::size_t>(picture.Stride()) * picture.Height();
    // The fill repeats over whole strides, row padding included. An empty fill takes a computed
    // pattern, which also keeps the modulo from dividing by zero.
    for (std::size_t i = 0; i < bytes; ++i)
        picture.Bits()[i] =
            fill.empty() ? static_cast<std::uint8_t>(i * 7) : static_cast<std::uint8_t>(fill[i % fill.size()]);
    return picture;
}

} // namespace

// Decodes the job in a fixed order of reads, then checks the resize, chain, shard, file list and
// progress line in turn. Moving or adding a read shifts the meaning of the bytes after it, and so
// of stored inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetThreadLimit(1);
    Reader in(data, size);
    BatchJob job;
    // Gives 0 to 11, reaching past the ten known modes so that refusal is exercised too.
    job.mode = in.Byte() % 12;
    // The signed cast makes negative item numbers possible: byte 255 becomes -1.
    job.rotationItem = static_cast<std::int8_t>(in.Byte());
    job.resizeWay = static_cast<std::int8_t>(in.Byte());
    job.height = in.Int();
    job.width = in.Int();
    job.longSide = in.Int();
    job.ratio = in.Int();
    job.formatItem = static_cast<std::int8_t>(in.Byte());
    const std::uint8_t colours = in.Byte();
    // One bit per colour, so a byte ending in binary 0101 sets blue and red.
    job.blue = colours & 1, job.yellow = colours & 2, job.red = colours & 4, job.green = colours & 8;
    job.correctionWidth = 1 + in.Byte() % 16;
    job.levelItem = static_cast<int>(in.Byte() % 5) - 1;
    job.autoClipA = 1 + in.Byte() % 10;
    job.autoClipB = 1 + in.Byte() % 10;
    static constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
    const int bits = kDepths[in.Byte() % 6];
    const int width = 1 + in.Byte() % 48, height = 1 + in.Byte() % 48;
    // Unsigned before the modulo, because a negative remainder could give a size of 0 or less: -1
    // % 65535 + 1 is 0, while the unsigned form gives 1.
    const int bigWidth = 1 + static_cast<int>(static_cast<unsigned>(in.Int()) % 65535);
    const int bigHeight = 1 + static_cast<int>(static_cast<unsigned>(in.Int()) % 65535);
    const std::string_view rest = in.Rest();

    Require(job.mode < kBatchModeCount || !BatchModeOf(job.mode), "a mode beyond the ten is known");
    // The large picture exists only as numbers: the chain is built but not run, so sizes up to
    // 65535 cost no memory for pixels.
    if (job.mode == static_cast<int>(BatchMode::Resize) && ResizeSettingsWarning(job).empty()) {
        const NewSize s = BatchResizeTarget(job, bigWidth, bigHeight);
        std::vector<std::string> steps;
        std::string reason;
        if (BatchChain(job, bigWidth, bigHeight, 24, steps, reason))
            Require(DibSizeAllowed(s.width, s.height), "an accepted resize beyond the caps");
        else Require(!reason.empty(), "a resize refused without a reason");
    }

    std::vector<std::string> steps;
    std::string reason;
    if (!BatchChain(job, width, height, bits, steps, reason)) {
        Require(!reason.empty(), "a chain refused without a reason");
    } else {
        // Steps naming a scaling method or a size can make a run slow. They are still parsed, but
        // such a chain runs only if the target is at most 96 x 96.
        bool cheap = true;
        for (const std::string& step : steps) {
            ParsedOperation op;
            std::string error;
            Require(ParseOperation(step, BatchOperations(), op, error), "a chain step the batch's operations refuse");
            cheap = cheap && step.find("area-average") == std::string::npos &&
                    step.find("bilinear") == std::string::npos && step.find("size:") == std::string::npos;
        }
        const NewSize s = BatchResizeTarget(job, width, height);
        if (!cheap && s.width <= 96 && s.height <= 96) cheap = true;
        if (cheap) {
            ImageBlock picture = SmallPicture(width, height, bits, rest);
            // The chain works on the picture itself, so the block checked afterwards is its
            // result.
            const OperationResult run = RunBatchChain(job, picture);
            if (run) fuzz::CheckBlock(picture);
            else Require(!run.reason.empty(), "a chain failed without a reason");
        }
    }

    // Starting at -1 makes a parse that reports success without setting both numbers fail the
    // range check.
    int part = -1, parts = -1;
    const std::string_view shard = rest.substr(0, std::min<std::size_t>(rest.size(), 20));
    if (ParseBatchShard(shard, part, parts)) {
        Require(parts >= 1 && parts <= 1000000 && part >= 0 && part < parts, "a shard outside its range");
        int again = -1, againParts = -1;
        // The numbers are written back as part/parts and must parse to the same pair, so 2/5 stays
        // part 2 of 5.
        Require(ParseBatchShard(std::to_string(part) + "/" + std::to_string(parts), again, againParts) &&
                    again == part && againParts == parts,
                "a shard does not read back from its own text");
        // The arbitrary bytes stand in for a file name here; with one part the answer can only be
        // 0.
        const int of = BatchShardOf(rest, parts);
        Require(of >= 0 && of < parts, "a file given a part outside the split");
    }

    const std::vector<std::string> names = SplitBatchFileList(rest);
    // One NUL anywhere makes NUL the separator, and newlines then belong to the names. This choice
    // has to match the one made by the splitter.
    const char separator = rest.find('\0') != std::string_view::npos ? '\0' : '\n';
    std::size_t total = 0;
    for (const std::string& name : names) {
        Require(!name.empty() && name.find(separator) == std::string::npos, "an empty name or one with its separator");
        total += name.size();
    }
    // Empty names are dropped but their separators still count: a, two newlines and b give 2 name
    // bytes plus 2 separators, the full 4.
    Require(total + std::count(rest.begin(), rest.end(), separator) == rest.size(),
            "the names and their separators are not the whole list");

    std::string result;
    for (char c : rest.substr(0, 12))
        if (c >= 0x20 && c < 0x7F) result += c; // results are the program's own words
    // The name is the raw remainder, which may hold NULs, quotes or invalid UTF-8, while the
    // result is limited to printable ASCII.
    CheckProgressLine(rest, result);
    return 0;
}
