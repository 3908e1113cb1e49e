#pragma once
// The operations of `kumirona-cli apply` and the writing of its results. Every operation lives in
// one explicit table (name, help, parameters with ranges and defaults, the call); `--help` is
// printed from it. Parsing checks everything it can before any file is read, so a mistyped chain
// fails at once with exit status 2; running reports why a picture could not be processed.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Progress.h"
#include "imagekit/ImageBlock.h"

namespace cli {

enum class ParamType { Int, Double };

struct ParamDef {
    std::string_view key;
    ParamType type = ParamType::Int;
    double low = 0;                     // inclusive range
    double high = 0;
    std::optional<double> defaultValue; // none: the key must be given, unless whenAbsent says otherwise
    std::vector<int> choices;           // when not empty, the only values allowed (within the range)
    std::string_view whenAbsent;        // not empty: the key may be left out, and the run then takes
                                        // the value from where this text (shown by --help) says
};

class OperationArgs;
// Runs on the picture, which it may replace; false with a reason when the picture cannot be
// processed (it is then left as it was or as far as a kit call got with it).
using OperationRun = bool (*)(ImageBlock& picture, const OperationArgs& args, Progress& progress,
                              std::string& reason);

// A rule between several keys of one operation, checked while parsing (false with the problem).
using OperationCheck = bool (*)(const OperationArgs& args, std::string& problem);

struct OperationDef {
    std::string_view name;
    std::string_view help;
    std::vector<ParamDef> params;
    OperationRun run = nullptr;
    OperationCheck check = nullptr;
};

// The values of one parsed operation, one per parameter (given or defaulted).
class OperationArgs {
public:
    OperationArgs() = default;
    OperationArgs(const OperationDef* operation, std::vector<double> values, std::vector<bool> given)
        : operation_(operation), values_(std::move(values)), given_(std::move(given)) {}
    int Int(std::string_view key) const;
    double Double(std::string_view key) const;
    // False for a key left out (its default, or nothing for a whenAbsent key).
    bool Given(std::string_view key) const;

private:
    const OperationDef* operation_ = nullptr;
    std::vector<double> values_;
    std::vector<bool> given_;
};

struct ParsedOperation {
    const OperationDef* operation = nullptr;
    OperationArgs args;
};

const std::vector<OperationDef>& Operations();
const OperationDef* FindOperation(std::string_view name);

// "name" or "name:key=value,key=value". False with a message naming the operation and the key.
bool ParseOperation(std::string_view text, ParsedOperation& out, std::string& error);
bool RunOperation(const ParsedOperation& op, ImageBlock& picture, Progress& progress, std::string& reason);

// The operations part of --help: one block per operation with its keys, ranges and defaults.
std::string OperationsHelp();

enum class OutputFormat { Jpeg, Bmp, Tiff, Png };
// From the extension, without regard to case; nothing for an extension the tool does not write.
std::optional<OutputFormat> OutputFormatOf(const std::filesystem::path& file);

// A JPEG quality given on the command line: a whole number 30..100.
bool ParseQuality(std::string_view text, int& quality, std::string& error);

// The clip amount of the histogram command, in thousandths of the pixels at each end: 0..499.
bool ParseClip(std::string_view text, int& clip, std::string& error);
inline constexpr int kDefaultClip = 3;

// One line per histogram (brightness, red, green, blue): "NAME low=L high=H", the automatic levels
// at clip thousandths.
std::string LevelsReport(const ImageBlock& picture, int clip);

// Converts what the chosen writer refuses (JPEG: anything but 24 bits and 8-bit grey; BMP: 16 and
// 32 bits) to 24 bits, then saves. quality is used for JPEG only.
bool WritePicture(const std::filesystem::path& file, ImageBlock& picture, OutputFormat format, int quality,
                  std::string& reason);

} // namespace cli
