// Fuzz target: the settings store's decimal parse, against a second parse written differently
// (digit strings compared as text instead of accumulated), plus the round trip through to_string
// and clamping into a range taken from the input.

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "services/settings_store.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// NotNumber and TooLarge are kept apart because TryParseDecimal refuses both, while ParseDecimal
// gives 0 for the first and the nearest int limit for the second.
enum class Kind { Number, NotNumber, TooLarge };

// value counts only for Number. negative also matters for TooLarge, where it picks INT_MIN or
// INT_MAX.
struct Expected {
    Kind kind = Kind::NotNumber;
    bool negative = false;
    long long value = 0;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

Expected Reference(std::string_view t)
{
    while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
    Expected e;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        e.negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // Nothing left means empty text, spaces alone or a bare sign.
    if (t.empty()) return e;
    for (char c : t)
        if (c < '0' || c > '9') return e;
    while (t.size() > 1 && t.front() == '0') t.remove_prefix(1);
    // Without leading zeros, texts of equal length order as their numbers do. "2147483648" is thus
    // too large, but fits after a minus sign. Left in, the zeros would make "00000000007" too
    // long.
    const std::string_view limit = e.negative ? "2147483648" : "2147483647";
    if (t.size() > limit.size() || (t.size() == limit.size() && t > limit)) {
        e.kind = Kind::TooLarge;
        return e;
    }
    long long v = 0;
    // At most ten digits remain, so long long cannot overflow, even for 2147483648 before its sign
    // is applied.
    for (char c : t) v = v * 10 + (c - '0');
    e.kind = Kind::Number;
    e.value = e.negative ? -v : v;
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Expected e = Reference(text);

    // A marker value, to show that a refused parse leaves its output alone.
    int strict = 12345;
    const bool ok = TryParseDecimal(text, strict);
    const int loose = ParseDecimal(text);
    Require(ok == (e.kind == Kind::Number), "TryParseDecimal accepts what it should not, or the reverse");
    if (ok) {
        Require(strict == e.value && loose == e.value, "wrong value");
        int again = 0;
        Require(TryParseDecimal(std::to_string(strict), again) && again == strict, "to_string does not read back");
    } else {
        Require(strict == 12345, "TryParseDecimal changed the value on failure");
        if (e.kind == Kind::NotNumber) Require(loose == 0, "a non-number does not read as 0");
        if (e.kind == Kind::TooLarge) Require(loose == (e.negative ? INT_MIN : INT_MAX), "no saturation");
    }

    // The bounds reuse the first eight bytes of the text, copied with memcpy because data need not
    // be aligned for an int. Pairs with lo above hi are passed over, as they form no range.
    if (size >= 8) {
        int lo = 0, hi = 0;
        std::memcpy(&lo, data, 4);
        std::memcpy(&hi, data + 4, 4);
        if (lo <= hi) {
            const int clamped = ClampSetting(loose, lo, hi);
            Require(clamped >= lo && clamped <= hi, "clamp leaves the range");
            // With the range 10 to 20, 15 must stay 15; for 25 the first check alone applies.
            Require(loose < lo || loose > hi || clamped == loose, "clamp changes a value inside the range");
        }
    }
    return 0;
}
