// Fuzz target: the second-instance hand-over. The input is decoded as a payload, and also split
// at 0xFF bytes into names that are encoded and decoded again.

#include <string>
#include <string_view>
#include <vector>

#include "services/handover.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool Absolute(const std::string& name)
{
    return !name.empty() && name.front() == '/' && name.find('\0') == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    if (const auto names = DecodeHandOver(input)) {
        Require(input.size() <= kHandOverLimit, "payload over the limit accepted");
        for (const std::string& name : *names) Require(Absolute(name), "a decoded name is empty or relative");
        // What was accepted is sent again unchanged: the names fit, since only names were dropped.
        const std::string payload = EncodeHandOver(*names);
        Require(payload.size() <= input.size(), "re-encoding grew the payload");
        const auto again = DecodeHandOver(payload);
        Require(again && *again == *names, "decoded names do not survive a second hand-over");
    }

    std::vector<std::string> names;
    std::string current;
    for (char c : input) {
        if (static_cast<unsigned char>(c) == 0xFF) {
            names.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    names.push_back(current);
    const std::string payload = EncodeHandOver(names);
    Require(payload.size() <= kHandOverLimit, "encoded payload over the limit");
    const auto decoded = DecodeHandOver(payload);
    Require(decoded.has_value(), "an encoded payload does not decode");
    // Names the encoder can carry go in order until one would not fit; the decoder keeps the absolute ones.
    std::vector<std::string> expected;
    std::size_t used = kHandOverMagic.size();
    for (const std::string& name : names) {
        if (name.empty() || name.find('\0') != std::string::npos) continue;
        if (used + name.size() + 1 > kHandOverLimit) break;
        used += name.size() + 1;
        if (Absolute(name)) expected.push_back(name);
    }
    Require(*decoded == expected, "names lost or changed in the hand-over");
    return 0;
}
