#pragma once
// Picture operations declared once, as data: name, help, parameters with their ranges and
// defaults, the depths the operation accepts, whether the picture is made full colour first, the
// progress job and the function that runs it. Each tool folder keeps one table of these
// (adjust/adjust_operations.cpp, ...); app/operation_list.h names every folder's table. The
// command line, its help, the tool windows' controls, the enabling rules and the dialog-memory
// clamps read them.
//
// An operation's text form is NAME or NAME:KEY=VALUE,KEY=VALUE; inside a value a backslash
// escapes ",", "=" and "\". Colours are RRGGBB (a leading "#" allowed) and reach the run as the
// tools' 0x00BBGGRR value.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Progress.h"
#include "imagekit/ImageBlock.h"
#include "imagekit/jpeg_pipeline.h"

enum class ParamType {
    Int,    // a whole number within low..high (or one of choices)
    Double, // a decimal within low..high
    Colour, // RRGGBB, held as 0x00BBGGRR
    Text,   // any text, escapes removed
    File,   // a path, escapes removed; never empty
};

struct ParamDecl {
    std::string_view key{};
    ParamType type = ParamType::Int;
    double low = 0; // Int and Double: inclusive range
    double high = 0;
    std::optional<double> defaultValue{};          // Int, Double, Colour (0x00BBGGRR)
    std::optional<std::string_view> defaultText{}; // Text and File
    std::vector<int> choices{};                    // Int: when not empty, the only values allowed
    std::string_view help{};                       // shown by the help after the range, when not empty
    std::string_view whenAbsent{};                 // not empty: the key may be left out and the run takes its
                                                   // value from where this text (shown by the help) says
    // The tool window's slider, spin box or choice list, where it differs from the command line:
    // its range and its first value. The batch and the quick retouch take the window's value too.
    std::optional<double> windowLow{}, windowHigh{};
    std::optional<double> windowDefault{};
    double windowStep = 1; // the value of one slider position (0.05 for the brightness factor)

    bool Required() const { return !defaultValue && !defaultText && whenAbsent.empty(); }
    double WindowLow() const { return windowLow.value_or(low); }
    double WindowHigh() const { return windowHigh.value_or(high); }
    // The window's first value: its own, else the command line's default; nothing when neither.
    std::optional<double> WindowDefault() const { return windowDefault ? windowDefault : defaultValue; }

    // Copies with the window's range (and first value), or its first value alone, or its step.
    ParamDecl InWindow(double windowFrom, double windowTo, std::optional<double> first = std::nullopt) const;
    ParamDecl FirstInWindow(double first) const;
    ParamDecl SliderStep(double step) const;
};

// Builders for the tables.
namespace param {
ParamDecl Int(std::string_view key, int low, int high, std::optional<int> fallback = std::nullopt,
              std::string_view help = {});
// One of the listed values (shown in this order by the help).
ParamDecl Choice(std::string_view key, std::initializer_list<int> choices, std::optional<int> fallback = std::nullopt,
                 std::string_view help = {});
// A whole number that may be left out: the run then takes its value from where whenAbsent says.
ParamDecl IntOr(std::string_view key, int low, int high, std::string_view whenAbsent, std::string_view help = {});
ParamDecl Decimal(std::string_view key, double low, double high, std::optional<double> fallback = std::nullopt,
                  std::string_view help = {});
// fallback as 0x00BBGGRR.
ParamDecl Colour(std::string_view key, std::optional<int> fallback = std::nullopt, std::string_view help = {});
ParamDecl Text(std::string_view key, std::optional<std::string_view> fallback = std::nullopt,
               std::string_view help = {});
ParamDecl File(std::string_view key, std::string_view help = {});
// The seed of a random operation: the same seed gives the same picture on every machine.
ParamDecl Seed(int fallback = 0);
} // namespace param

// A set of the depths 1, 4, 8, 16, 24 and 32.
class Depths {
public:
    constexpr Depths(std::initializer_list<int> bits)
    {
        for (int b : bits) mask_ |= Bit(b);
    }
    constexpr bool Has(int bits) const { return Bit(bits) != 0 && (mask_ & Bit(bits)) != 0; }
    constexpr bool operator==(const Depths&) const = default;
    std::vector<int> List() const;

private:
    static constexpr unsigned Bit(int bits)
    {
        switch (bits) {
        case 1: return 1u;
        case 4: return 2u;
        case 8: return 4u;
        case 16: return 8u;
        case 24: return 16u;
        case 32: return 32u;
        default: return 0u;
        }
    }
    unsigned mask_ = 0;
};

inline constexpr Depths kAnyDepth{1, 4, 8, 16, 24, 32};
inline constexpr Depths kFullColourDepths{16, 24, 32};
inline constexpr Depths kToneDepths{1, 4, 8, 24}; // a colour table or 24-bit pixels
inline constexpr Depths k24Bits{24};

// Why a picture of `bits` is refused by an operation taking `accepted` ("needs a 24-bit picture
// (this one has 8 bits); convert it first with convert-color:bits=24").
std::string DepthRefusal(const Depths& accepted, bool fullColourFirst, int bits);

// Success, or why the operation could not run (the picture is then as the run left it).
struct OperationResult {
    bool ok = true;
    std::string reason;
    explicit operator bool() const { return ok; }
};
inline OperationResult OperationDone()
{
    return {};
}
inline OperationResult OperationFailed(std::string reason)
{
    return {false, std::move(reason)};
}
// The kit's reason for the last failed call (ImgKitLastError), or fallback when it gave none.
OperationResult KitFailure(std::string_view fallback);
// Kit calls that return the block to keep give back the one they were given when they fail, so
// success is judged by the shape the result must have.
inline OperationResult ExpectShape(bool shapeOk, std::string_view fallback)
{
    return shapeOk ? OperationDone() : KitFailure(fallback);
}

class OperationArgs;
struct Operation;
struct ParsedOperation;

// Runs on the picture (accepted depth, already full colour when the declaration asks), which it
// may replace.
using OperationRun = OperationResult (*)(ImageBlock& picture, const OperationArgs& args, Progress& progress);
// The progress job's length for this picture; 0: no job of the runner's (the kit's own calls
// report their progress).
using OperationSteps = int (*)(const ImageBlock& picture, const OperationArgs& args);
// The rows above and below each row that the operation reads with these arguments; -1: more.
using OperationReach = int (*)(const OperationArgs& args);
// For an operation that changes the size and makes each row of the result from a few rows of the
// picture: its work band by band on a picture decoded as decoded (one row of it) of that height,
// as the run would do it with these arguments; a width of 0 when the run needs the whole picture.
using OperationRowResize = JpegResizeWork (*)(const OperationArgs& args, const ImageBlock& decoded, int height);
// A rule between several keys: empty when the values go together, else the problem.
using OperationCheck = std::string (*)(const OperationArgs& args);

struct Operation {
    std::string_view name{};
    std::string_view help{};
    std::vector<ParamDecl> params{};
    Depths depths = kAnyDepth;
    bool fullColourFirst = false; // a picture of another depth is converted to 24 bits first
    // The run treats each row on its own, with no pass over the whole picture first: a row's result
    // depends only on that row and the colour table, and the size, depth, colour table and density
    // it leaves depend only on the ones it was given. Such an operation may be run on a few rows
    // at a time, as a picture of their own (the command line overlaps it with JPEG decoding and
    // encoding). Tone curves and other point operations are; anything that looks at a histogram,
    // a neighbour or another row first is not.
    bool rowLocal = false;
    // For an operation that is not row-local but reads only a few rows on either side of each
    // row (a 3 x 3 filter): how many, for these arguments; -1 when these arguments make it read
    // further (a sweep down the picture). Run on the rows first - reach .. last + reach (cut at
    // the picture's edges) as a picture of its own, it gives rows first .. last as it gives them on
    // the whole picture, and the rest of what it leaves as rowLocal says. nullptr: it reads more
    // than a few rows (a histogram, a resize).
    OperationReach rowReach = nullptr;
    OperationRowResize rowResize = nullptr;
    std::string_view progressText{}; // the job's text ("画像処理実行中")
    OperationSteps steps = nullptr;  // nullptr: the run reports its own progress
    OperationRun run = nullptr;
    OperationCheck check = nullptr;
    // Argument lists ("width=30,height=20") that tests run the operation with; the first gives
    // the required keys for a run with the defaults. Operations without required keys may leave
    // it empty.
    std::vector<std::string_view> examples{};

    const ParamDecl* Param(std::string_view key) const;
};

// Whether the operation runs on a picture of this depth.
inline bool AcceptsDepth(const Operation& operation, int bits)
{
    return operation.depths.Has(bits);
}

// The values of one parsed operation, one per parameter (given or defaulted).
class OperationArgs {
public:
    OperationArgs() = default;
    int Int(std::string_view key) const;
    double Double(std::string_view key) const;
    int Colour(std::string_view key) const; // 0x00BBGGRR
    const std::string& Text(std::string_view key) const;
    const std::string& File(std::string_view key) const { return Text(key); }
    // False for a key left out (its default, or nothing for a whenAbsent key).
    bool Given(std::string_view key) const;

private:
    friend bool ParseOperation(std::string_view, std::span<const Operation* const>, ParsedOperation&, std::string&);
    std::size_t Index(std::string_view key) const;
    const Operation* operation_ = nullptr;
    std::vector<double> numbers_;
    std::vector<std::string> texts_;
    std::vector<bool> given_;
};

struct ParsedOperation {
    const Operation* operation = nullptr;
    OperationArgs args;
};

const Operation* FindOperationIn(std::span<const Operation* const> operations, std::string_view name);

// "name" or "name:key=value,key=value" against the given operations. False with a message naming
// the operation and the key ("rotate: code: 5 is out of range (0..4)").
bool ParseOperation(std::string_view text, std::span<const Operation* const> operations, ParsedOperation& out,
                    std::string& error);

// How many rows above and below each row its result reads: 0 for a row-local operation, the
// declared reach of a neighbourhood operation, -1 for anything that reads further.
int RowReach(const ParsedOperation& op);
// The same for a chain run as one: the sum of its steps' reaches, or -1 when a step has none.
int RowReach(std::span<const ParsedOperation> chain);

// The band-by-band resize of a chain that is one operation with a rowResize form, made when the
// picture is known; empty for any other chain.
JpegResizePlan RowResizePlan(std::span<const ParsedOperation> chain);

// The depth rule, the conversion to full colour, the progress job and the run, in that order.
// The reason does not name the operation.
OperationResult RunOperation(const ParsedOperation& op, ImageBlock& picture, Progress& progress = NoProgress());
// The operations in turn, stopping at the first that fails, whose reason then starts with its name
// ("rotate: rotation failed"); running out of memory is "out of memory". The runner of `apply`
// and of the batch job.
OperationResult RunOperations(std::span<const ParsedOperation> chain, ImageBlock& picture,
                              Progress& progress = NoProgress());

// One block per operation: its name and help, then its keys with ranges and defaults.
std::string OperationsHelp(std::span<const Operation* const> operations);

// A remembered value brought back within what the parameter allows: the nearest end of the range,
// or the default (else the first choice) for a value that is not one of the choices or not a
// number. Int parameters come back whole.
double ClampToParam(const ParamDecl& param, double value);
// The same within the window's range, falling back on the window's first value.
double ClampToWindow(const ParamDecl& param, double value);

// A whole number or a decimal, the whole text and nothing else (a leading "+" is allowed); a
// whole number too large for any range comes back as +-1e300.
bool ParseNumberText(std::string_view text, ParamType type, double& value);

// Removes the escapes of a value ("a\,b" -> "a,b"); false for a backslash before anything but
// ",", "=" and "\", or at the end.
bool Unescape(std::string_view text, std::string& out);
// The text form of a value: ",", "=" and "\" escaped.
std::string Escape(std::string_view text);
