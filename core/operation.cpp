/*
 * Declares, parses, runs and describes picture operations written as text, such as
 * name:key=value,key=value. The param functions build the declarations, and ParseOperation checks
 * a text against them and fills an OperationArgs whose arrays run parallel to the operation's
 * parameter list. RunOperation then checks the depth, converts if needed and calls the operation,
 * and RunOperations does so along a chain until one fails. Help texts, error messages and the
 * clamping for windows read the same declarations. Parsed operations keep a pointer to their
 * Operation, which must therefore outlive them.
 */
#include "core/operation.h"
#include "base/translate_noop.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

#include "imagekit/imgkit.h"

namespace param {

ParamDecl Int(std::string_view key, int low, int high, std::optional<int> fallback, std::string_view help)
{
    // The bounds are kept as doubles, which hold every int exactly.
    ParamDecl p{.key = key, .type = ParamType::Int, .low = static_cast<double>(low), .high = static_cast<double>(high)};
    // Without a fallback, defaultValue stays empty, which is different from a default of 0.
    if (fallback) p.defaultValue = *fallback;
    p.help = help;
    return p;
}

ParamDecl Choice(std::string_view key, std::initializer_list<int> choices, std::optional<int> fallback,
                 std::string_view help)
{
    // The list must not be empty, since std::min and std::max need an element. The bounds are just
    // the outer limits: for 1, 4 and 8 they are 1..8, and it is the list that refuses 5.
    ParamDecl p = Int(key, std::min(choices), std::max(choices), fallback, help);
    p.choices.assign(choices);
    return p;
}

ParamDecl IntOr(std::string_view key, int low, int high, std::string_view whenAbsent, std::string_view help)
{
    // There is no default. ParseOperation lets the key be absent because whenAbsent is set, and
    // the number then reads 0, so the operation has to ask Given to tell that from a typed 0.
    ParamDecl p = Int(key, low, high, std::nullopt, help);
    p.whenAbsent = whenAbsent;
    return p;
}

ParamDecl Decimal(std::string_view key, double low, double high, std::optional<double> fallback, std::string_view help)
{
    return {.key = key, .type = ParamType::Double, .low = low, .high = high, .defaultValue = fallback, .help = help};
}

ParamDecl Colour(std::string_view key, std::optional<int> fallback, std::string_view help)
{
    ParamDecl p{.key = key, .type = ParamType::Colour, .low = 0, .high = 0xFFFFFF};
    if (fallback) p.defaultValue = *fallback;
    p.help = help;
    return p;
}

ParamDecl Text(std::string_view key, std::optional<std::string_view> fallback, std::string_view help)
{
    return {.key = key, .type = ParamType::Text, .defaultText = fallback, .help = help};
}

ParamDecl File(std::string_view key, std::string_view help)
{
    return {.key = key, .type = ParamType::File, .help = help};
}

ParamDecl Seed(int fallback)
{
    // The upper bound is the largest 32-bit int, so the value survives the cast in
    // OperationArgs::Int.
    return Int("seed", 0, 2147483647, fallback, "the same seed gives the same picture");
}

} // namespace param

ParamDecl ParamDecl::InWindow(double windowFrom, double windowTo, std::optional<double> first) const
{
    // Works on a copy, so calls can be chained on a declaration; low and high stay as they are,
    // and parsing still accepts the full range.
    ParamDecl p = *this;
    p.windowLow = windowFrom;
    p.windowHigh = windowTo;
    // Without a first value, a window default set earlier is kept.
    if (first) p.windowDefault = first;
    return p;
}

ParamDecl ParamDecl::FirstInWindow(double first) const
{
    ParamDecl p = *this;
    p.windowDefault = first;
    return p;
}

ParamDecl ParamDecl::SliderStep(double step) const
{
    ParamDecl p = *this;
    p.windowStep = step;
    return p;
}

std::vector<int> Depths::List() const
{
    std::vector<int> bits;
    // The ascending order is what DepthRefusal shows in its message.
    for (int b : {1, 4, 8, 16, 24, 32})
        if (Has(b)) bits.push_back(b);
    return bits;
}

namespace {

constexpr std::string_view kCaption = "Kumirona";

std::string DepthText(int bits)
{
    return std::to_string(bits) + (bits == 1 ? " bit" : " bits");
}

std::string FormatNumber(double v)
{
    // Below 1e15 a whole number takes at most 16 characters with its sign, and %g is short too, so
    // 32 is enough.
    char text[32];
    // Whole numbers in full (a seed's 2147483647, not 2.14748e+09).
    if (std::trunc(v) == v && std::abs(v) < 1e15) std::snprintf(text, sizeof text, "%.0f", v);
    else std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// RRGGBB of a 0x00BBGGRR value.
std::string ColourText(int bgr)
{
    char text[8];
    // Red is the lowest byte, so it is printed first: 0xFF8000 becomes 0080FF.
    std::snprintf(text, sizeof text, "%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    return text;
}

std::string RangeText(const ParamDecl& p)
{
    switch (p.type) {
    case ParamType::Colour: return "RRGGBB";
    case ParamType::Text: return "TEXT";
    case ParamType::File: return "FILE";
    case ParamType::Int:
    case ParamType::Double: break;
    }
    // Choices come before the range, since the range alone would suggest values the list refuses.
    // The result looks like 1|4|8, or 0..100 for a plain range.
    if (!p.choices.empty()) {
        std::string text;
        for (int c : p.choices) {
            if (!text.empty()) text += '|';
            text += std::to_string(c);
        }
        return text;
    }
    return FormatNumber(p.low) + ".." + FormatNumber(p.high);
}

std::string KeysText(const Operation& operation)
{
    std::string text;
    for (const ParamDecl& p : operation.params) {
        if (!text.empty()) text += ", ";
        text += p.key;
    }
    return text;
}

std::size_t ParamIndex(const Operation& operation, std::string_view key)
{
    for (std::size_t i = 0; i < operation.params.size(); ++i)
        if (operation.params[i].key == key) return i;
    // The size of the list means "not found"; callers compare against it before indexing.
    return operation.params.size();
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// RRGGBB or #RRGGBB as 0x00BBGGRR.
bool ParseColour(std::string_view text, double& value)
{
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Exactly six digits also keeps rgb within 24 bits, so the int cannot overflow.
    if (text.size() != 6) return false;
    int rgb = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return false;
        rgb = rgb * 16 + d;
    }
    // The text has red first while the value has it lowest: FF8000 is read as 0xFF8000 and stored
    // as 0x0080FF. The value is written only on success.
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    value = static_cast<double>(r | (g << 8) | (b << 16));
    return true;
}

// The end of the next item (an unescaped ","), or npos.
std::size_t ItemEnd(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Steps over the escaped character too, so in a=1\,2,b=3 the end found is the second
        // comma, at index 6. A backslash at the very end just ends the loop and is left for
        // Unescape to refuse.
        if (text[i] == '\\') ++i;
        else if (text[i] == ',') return i;
    }
    return std::string_view::npos;
}

std::size_t UnescapedEquals(std::string_view text)
{
    // Stops at the first equals sign; later ones belong to the value, and Unescape accepts them
    // with or without a backslash.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '=') return i;
    }
    return std::string_view::npos;
}

// One value into numbers (Int, Double, Colour) or texts (Text, File).
bool ParseValue(const Operation& operation, const ParamDecl& p, std::string_view raw, double& number, std::string& text,
                std::string& error)
{
    const std::string where = std::string(operation.name) + ": " + std::string(p.key) + ": ";
    std::string value;
    // Unescaping comes after the text was split at commas and equals signs; done earlier, an
    // escaped comma would split the value.
    if (!Unescape(raw, value)) {
        error = where + "\"" + std::string(raw) + "\": a backslash escapes only \",\", \"=\" and \"\\\"";
        return false;
    }
    // Text may be empty, so it returns before the test for a missing value that the other types go
    // through.
    if (p.type == ParamType::Text) {
        text = std::move(value);
        return true;
    }
    if (value.empty()) {
        error = where + "missing value (" + RangeText(p) + ")";
        return false;
    }
    if (p.type == ParamType::File) {
        text = std::move(value);
        return true;
    }
    if (p.type == ParamType::Colour) {
        if (ParseColour(value, number)) return true;
        error = where + "\"" + value + "\" is not a colour (RRGGBB)";
        return false;
    }
    if (!ParseNumberText(value, p.type, number)) {
        double asDecimal = 0;
        // The second parse just picks the wording: 2.5 for an Int is "not a whole number", while
        // abc is "not a number".
        const bool decimal = p.type == ParamType::Int && ParseNumberText(value, ParamType::Double, asDecimal);
        error =
            where + "\"" + value + "\" is not " + (decimal ? "a whole number" : "a number") + " (" + RangeText(p) + ")";
        return false;
    }
    // Huge input arrives as plus or minus 1e300, and casting that to int would be undefined, so
    // the size is tested first. Checking the list before the range makes the message name the
    // choices.
    if (!p.choices.empty() && (std::abs(number) > 1e9 || std::find(p.choices.begin(), p.choices.end(),
                                                                   static_cast<int>(number)) == p.choices.end())) {
        error = where + value + " is not one of " + RangeText(p);
        return false;
    }
    if (number < p.low || number > p.high) {
        error = where + value + " is out of range (" + RangeText(p) + ")";
        return false;
    }
    return true;
}

} // namespace

std::string DepthRefusal(const Depths& accepted, bool fullColourFirst, int bits)
{
    std::string text;
    // The two common sets get their own wording; others are listed, as in "works on 1, 4 and 8-bit
    // pictures".
    if (accepted == k24Bits) {
        text = "needs a 24-bit picture";
    } else if (accepted == kFullColourDepths) {
        text = "needs a picture of 16 bits or more";
    } else {
        const std::vector<int> list = accepted.List();
        text = "works on ";
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) text += i + 1 == list.size() ? " and " : ", ";
            text += std::to_string(list[i]);
        }
        text += "-bit pictures";
    }
    text += " (this one has " + DepthText(bits) + ")";
    // The hint is given only where a 24-bit picture would be accepted, as converting would not
    // help otherwise.
    if (accepted.Has(24))
        text +=
            fullColourFirst ? "; convert it first with full-colour" : "; convert it first with convert-color:bits=24";
    return text;
}

OperationResult KitFailure(std::string_view fallback)
{
    // The kit's own error text wins; the fallback is used when the kit has left none.
    return OperationFailed(ImgKitLastError().empty() ? std::string(fallback) : ImgKitLastError());
}

const ParamDecl* Operation::Param(std::string_view key) const
{
    const std::size_t i = ParamIndex(*this, key);
    // The pointer leads into the operation's own params, so it holds only while that list is
    // neither changed nor destroyed.
    return i < params.size() ? &params[i] : nullptr;
}

std::size_t OperationArgs::Index(std::string_view key) const
{
    assert(operation_);
    const std::size_t i = operation_ ? ParamIndex(*operation_, key) : 0;
    // A wrong key is a programming mistake and stops a debug build. With assertions off, the index
    // is past the end and the accessors give 0, an empty text or false.
    assert(operation_ && i < operation_->params.size() && "the operation declares no such key");
    return i;
}

double OperationArgs::Double(std::string_view key) const
{
    const std::size_t i = Index(key);
    return i < numbers_.size() ? numbers_[i] : 0.0;
}

int OperationArgs::Int(std::string_view key) const
{
    return static_cast<int>(Double(key));
}

int OperationArgs::Colour(std::string_view key) const
{
    return static_cast<int>(Double(key));
}

const std::string& OperationArgs::Text(std::string_view key) const
{
    // Static, because the function returns a reference that must stay valid after it ends.
    static const std::string kNone;
    const std::size_t i = Index(key);
    return i < texts_.size() ? texts_[i] : kNone;
}

bool OperationArgs::Given(std::string_view key) const
{
    const std::size_t i = Index(key);
    return i < given_.size() && given_[i];
}

const Operation* FindOperationIn(std::span<const Operation* const> operations, std::string_view name)
{
    for (const Operation* op : operations)
        if (op->name == name) return op;
    return nullptr;
}

// Splits the text into a name and items, checks and stores each item, fills in defaults, and lets
// the operation check the whole. On failure, error says why and out is left untouched, since it is
// assigned only at the end.
bool ParseOperation(std::string_view text, std::span<const Operation* const> operations, ParsedOperation& out,
                    std::string& error)
{
    const std::size_t colon = text.find(':');
    // Without a colon the position is npos, and the whole text is the name.
    const std::string_view name = text.substr(0, colon);
    const Operation* operation = FindOperationIn(operations, name);
    if (!operation) {
        error = "unknown operation \"" + std::string(name) + "\" (kumirona-cli --help lists them)";
        return false;
    }
    const std::string prefix = std::string(operation->name) + ": ";
    const std::size_t count = operation->params.size();
    OperationArgs args;
    args.operation_ = operation;
    // One slot per declared parameter in all three arrays, so a single index serves the
    // declaration, its value and its given flag.
    args.numbers_.assign(count, 0.0);
    args.texts_.assign(count, std::string());
    args.given_.assign(count, false);
    if (colon != std::string_view::npos) {
        std::string_view rest = text.substr(colon + 1);
        if (operation->params.empty()) {
            error = prefix + "takes no parameters";
            return false;
        }
        // A colon promises parameters, so "name:" is refused even if every key has a default.
        if (rest.empty()) {
            error = prefix + "nothing after \":\" (keys: " + KeysText(*operation) + ")";
            return false;
        }
        while (true) {
            const std::size_t comma = ItemEnd(rest);
            const std::string_view item = rest.substr(0, comma);
            const std::size_t equals = UnescapedEquals(item);
            const std::string_view key = item.substr(0, equals);
            // This also catches a trailing or doubled comma, which leaves an empty item.
            if (key.empty()) {
                error = prefix + "\"" + std::string(item) + "\" is not key=value (keys: " + KeysText(*operation) + ")";
                return false;
            }
            const std::size_t i = ParamIndex(*operation, key);
            if (i == count) {
                error = prefix + "unknown key \"" + std::string(key) + "\" (keys: " + KeysText(*operation) + ")";
                return false;
            }
            if (args.given_[i]) {
                error = prefix + std::string(key) + ": given twice";
                return false;
            }
            // A key without an equals sign gets an empty value: Text accepts it, and the other
            // types report a missing value.
            const std::string_view value =
                equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
            if (!ParseValue(*operation, operation->params[i], value, args.numbers_[i], args.texts_[i], error))
                return false;
            args.given_[i] = true;
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
    }
    // Defaults go in after parsing without setting given_, so Given tells a typed value from a
    // default even if they are equal.
    for (std::size_t i = 0; i < count; ++i) {
        if (args.given_[i]) continue;
        const ParamDecl& p = operation->params[i];
        // Comes before the Required test, since such a parameter has no default but may still be
        // left out.
        if (!p.whenAbsent.empty()) continue;
        if (p.Required()) {
            error = prefix + "missing " + std::string(p.key) + "=VALUE (" + RangeText(p) + ")";
            return false;
        }
        if (p.defaultValue) args.numbers_[i] = *p.defaultValue;
        if (p.defaultText) args.texts_[i] = std::string(*p.defaultText);
    }
    // Runs last, so the check sees every default in place and can compare parameters with each
    // other.
    if (operation->check) {
        const std::string problem = operation->check(args);
        if (!problem.empty()) {
            error = prefix + problem;
            return false;
        }
    }
    out.operation = operation;
    out.args = std::move(args);
    return true;
}

OperationResult RunOperation(const ParsedOperation& op, ImageBlock& picture, Progress& progress)
{
    assert(op.operation && op.operation->run);
    const Operation& o = *op.operation;
    if (!picture) return OperationFailed("no picture");
    const int bits = picture.BitCount();
    // Tests the picture as it arrived; an operation with fullColourFirst must therefore list the
    // lower depths it wants converted.
    if (!o.depths.Has(bits)) return OperationFailed(DepthRefusal(o.depths, o.fullColourFirst, bits));
    if (o.fullColourFirst && bits != 24) {
        // The picture is handed over and replaced by the result, so the original is not kept here,
        // even when the test below fails.
        picture = ImgKitConvertColor(std::move(picture), 24, 0, 0, kCaption, QT_TRANSLATE_NOOP("Kit", "増色処理中"));
        if (!picture || picture.BitCount() != 24) return KitFailure("conversion to 24 bits failed");
    }
    // Asked after the conversion, so the count fits the picture that run will see. A count of 0
    // means neither Begin nor End is called here.
    const int steps = o.steps ? o.steps(picture, op.args) : 0;
    if (steps > 0) progress.Begin(kCaption, o.progressText, steps);
    OperationResult result = o.run(picture, op.args, progress);
    if (steps > 0) progress.End();
    return result;
}

// Applies the operations in order to the same picture. The first failure ends the chain, and
// changes made by earlier operations stay in the picture. An empty chain succeeds.
OperationResult RunOperations(std::span<const ParsedOperation> chain, ImageBlock& picture, Progress& progress)
{
    for (const ParsedOperation& op : chain) {
        OperationResult done;
        try {
            // Running out of memory in an operation becomes an ordinary failure result here
            // instead of reaching the caller as an exception.
            done = RunOperation(op, picture, progress);
        } catch (const std::bad_alloc&) { // our own operations, through the thread pool
            return OperationFailed("out of memory");
        }
        if (!done) return OperationFailed(std::string(op.operation->name) + ": " + done.reason);
    }
    return OperationDone();
}

std::string OperationsHelp(std::span<const Operation* const> operations)
{
    std::size_t width = 0;
    // The longest name sets the column: if it has 12 characters, a 4-character name is followed by
    // 10 spaces.
    for (const Operation* op : operations) width = std::max(width, op->name.size());
    std::string text;
    for (const Operation* op : operations) {
        text +=
            "  " + std::string(op->name) + std::string(width + 2 - op->name.size(), ' ') + std::string(op->help) + "\n";
        if (op->params.empty()) continue;
        text += std::string(width + 4, ' ');
        for (std::size_t i = 0; i < op->params.size(); ++i) {
            const ParamDecl& p = op->params[i];
            if (i) text += "  ";
            text += std::string(p.key) + "=" + RangeText(p);
            if (p.type == ParamType::Double) text += " (decimal)";
            // whenAbsent is tested first because such a parameter has no default and would
            // otherwise be shown as required.
            if (!p.whenAbsent.empty()) {
                text += " [" + std::string(p.whenAbsent) + "]";
            } else if (p.defaultText) {
                // Escaped, so that the default shown can be typed back as a value.
                text += " [" + Escape(*p.defaultText) + "]";
            } else if (p.defaultValue) {
                const int whole = static_cast<int>(*p.defaultValue);
                text += " [" + (p.type == ParamType::Colour ? ColourText(whole) : FormatNumber(*p.defaultValue)) + "]";
            } else {
                text += " (required)";
            }
            if (!p.help.empty()) text += " (" + std::string(p.help) + ")";
        }
        text += "\n";
    }
    return text;
}

namespace {

// Brings a number into the limits without ever refusing it, unlike ParseValue. A value that cannot
// be used falls back to the given default, else the first choice, else the low limit.
double ClampWithin(const ParamDecl& p, double low, double high, std::optional<double> first, double value)
{
    const double fallback = first ? *first : !p.choices.empty() ? p.choices.front() : low;
    // Must come first: NaN would pass through trunc and clamp unchanged.
    if (!std::isfinite(value)) return fallback;
    switch (p.type) {
    case ParamType::Text:
    case ParamType::File: return value;
    case ParamType::Colour: return std::clamp(std::trunc(value), 0.0, static_cast<double>(0xFFFFFF));
    case ParamType::Double: return std::clamp(value, low, high);
    case ParamType::Int: break;
    }
    const double whole = std::trunc(value);
    if (!p.choices.empty()) {
        const bool listed = std::abs(whole) < 1e9 &&
                            std::find(p.choices.begin(), p.choices.end(), static_cast<int>(whole)) != p.choices.end();
        // An unlisted value goes to the fallback, not to the nearest choice: with 1, 4, 8 and a
        // default of 8, the value 5 becomes 8.
        return listed ? whole : fallback;
    }
    // Fractions are cut before clamping, so 3.9 counts as 3.
    return std::clamp(whole, low, high);
}

} // namespace

double ClampToParam(const ParamDecl& p, double value)
{
    // Uses the declared limits and default; ClampToWindow applies the same rules with the window's
    // own.
    return ClampWithin(p, p.low, p.high, p.defaultValue, value);
}

double ClampToWindow(const ParamDecl& p, double value)
{
    return ClampWithin(p, p.WindowLow(), p.WindowHigh(), p.WindowDefault(), value);
}

bool ParseNumberText(std::string_view text, ParamType type, double& value)
{
    // std::from_chars does not take a leading plus, so it is removed here; a second sign after it,
    // as in +-5, is refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    }
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (type == ParamType::Int) {
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(first, last, v);
        // A whole number too long for 64 bits is still a number. Returning a huge value lets
        // ParseValue answer "out of range" and not "not a number".
        if (ec == std::errc::result_out_of_range && end == last) {
            value = text.front() == '-' ? -1e300 : 1e300; // far outside every range
            return true;
        }
        // Anything left after the digits makes the text invalid, so 12px and 2.5 are not whole
        // numbers.
        if (ec != std::errc() || end != last) return false;
        value = static_cast<double>(v);
        return true;
    }
    double v = 0;
    // The fixed format stops at an exponent, so 1e3 is refused. Words such as inf and nan do
    // parse, which is why the result is tested for being finite.
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
    if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool Unescape(std::string_view text, std::string& out)
{
    // The result is built in out from the start, so after a failure it holds just the part before
    // the bad escape.
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the end has nothing to escape; the test also keeps the next read inside
        // the text.
        if (i + 1 == text.size()) return false;
        const char next = text[++i];
        if (next != ',' && next != '=' && next != '\\') return false;
        out += next;
    }
    return true;
}

std::string Escape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // Marks exactly the three characters Unescape accepts after a backslash, so unescaping
        // gives the text back: a,b becomes a\,b.
        if (c == ',' || c == '=' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

int RowReach(const ParsedOperation& op)
{
    // 0 means a row depends on no other row, a positive number is how many rows away it reads, and
    // -1 means no reach is declared.
    if (op.operation->rowLocal) return 0;
    return op.operation->rowReach ? op.operation->rowReach(op.args) : -1;
}

int RowReach(std::span<const ParsedOperation> chain)
{
    int total = 0;
    for (const ParsedOperation& op : chain) {
        const int reach = RowReach(op);
        if (reach < 0) return -1;
        // Reaches add up: if the second step reads 3 rows away and the first 2, a final row
        // depends on source rows up to 5 away. One step without a known reach makes the whole
        // chain unknown.
        total += reach;
    }
    return total;
}

JpegResizePlan RowResizePlan(std::span<const ParsedOperation> chain)
{
    // Only a chain of exactly one operation that offers rowResize has a plan; otherwise the result
    // is empty and callers must test it.
    if (chain.size() != 1 || !chain.front().operation->rowResize) return nullptr;
    // The parsed operation is captured by value, so the plan may outlive the chain, though not the
    // Operation it points to.
    return [op = chain.front()](const ImageBlock& decoded, int height) {
        return op.operation->rowResize(op.args, decoded, height);
    };
}
