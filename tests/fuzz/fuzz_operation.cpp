// Fuzz target: the command line's operation texts ("name" or "name:key=value,..."), parsed against
// every operation as `kumirona-cli apply` parses them. A refusal names its problem; an accepted
// text has every parameter within its declaration. Where it is cheap (small numbers, no file, no
// text drawing), the operation then runs on a tiny picture of a depth the input picks, which must
// come out as a block the kit can walk or fail with a reason. The value escaping round-trips too.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "app/operation_list.h"
#include "compose/text_operations.h"
#include "core/operation.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::Require;

bool DrawsText(const Operation* operation)
{
    const std::span<const Operation> text = TextOperations();
    return std::any_of(text.begin(), text.end(), [operation](const Operation& op) { return &op == operation; });
}

// Small numbers keep the sizes an operation makes tiny; files and fonts are not for a fuzzer.
bool CheapToRun(const ParsedOperation& op)
{
    if (DrawsText(op.operation)) return false;
    for (const ParamDecl& p : op.operation->params) {
        if (p.type == ParamType::File || p.type == ParamType::Text) {
            if (op.args.Given(p.key)) return false;
            continue;
        }
        if (p.type == ParamType::Colour) continue;
        if (!op.args.Given(p.key) && !p.whenAbsent.empty()) continue;
        if (std::fabs(op.args.Double(p.key)) > 64) return false;
    }
    return true;
}

void CheckArgs(const ParsedOperation& op)
{
    for (const ParamDecl& p : op.operation->params) {
        if (!op.args.Given(p.key) && (!p.whenAbsent.empty() || p.type == ParamType::Text || p.type == ParamType::File))
            continue;
        if (p.type == ParamType::Int || p.type == ParamType::Double) {
            const double v = op.args.Double(p.key);
            Require(std::isfinite(v), "a parameter that is not a finite number");
            if (!p.choices.empty())
                Require(std::find(p.choices.begin(), p.choices.end(), static_cast<int>(v)) != p.choices.end(),
                        "a value that is not one of the choices");
            else Require(v >= p.low && v <= p.high, "a parameter outside its range");
            if (p.type == ParamType::Int) Require(v == std::floor(v), "a whole-number parameter with a fraction");
        } else if (p.type == ParamType::Colour) {
            const int c = op.args.Colour(p.key);
            Require(c >= 0 && c <= 0xFFFFFF, "a colour outside RRGGBB");
        } else if (p.type == ParamType::File) {
            Require(!op.args.File(p.key).empty(), "an empty file name accepted");
        }
    }
}

ImageBlock TinyPicture(const std::uint8_t* data, std::size_t size)
{
    static constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
    const int bits = kDepths[(size ? data[size - 1] : 0) % 6];
    ImageBlock picture = NewDib(7, 5, bits, bits <= 8 ? 1 << bits : 0);
    if (!picture) return {};
    for (int i = 0; i < picture.ColorCount(); ++i)
        picture.ColorTable()[i] = {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 11),
                                   static_cast<std::uint8_t>(255 - i), 0};
    const std::size_t bytes = static_cast<std::size_t>(picture.Stride()) * picture.Height();
    for (std::size_t i = 0; i < bytes; ++i) picture.Bits()[i] = size ? data[i % size] : static_cast<std::uint8_t>(i);
    return picture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetThreadLimit(1);
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string back;
    Require(Unescape(Escape(text), back) && back == text, "an escaped value does not unescape to itself");
    std::string plain;
    if (Unescape(text, plain)) {
        Require(Unescape(Escape(plain), back) && back == plain, "an unescaped value does not round-trip");
    }

    ParsedOperation op;
    std::string error;
    if (!ParseOperation(text, op, error)) {
        Require(!error.empty(), "an operation text refused without a message");
        return 0;
    }
    Require(op.operation != nullptr, "an accepted text names no operation");
    CheckArgs(op);
    if (!CheapToRun(op)) return 0;
    ImageBlock picture = TinyPicture(data, size);
    if (!picture) return 0;
    kit::SetError("");
    const OperationResult result = RunOperation(op, picture);
    if (!result) {
        Require(!result.reason.empty(), "an operation failed without a reason");
        return 0;
    }
    fuzz::CheckBlock(picture);
    return 0;
}
