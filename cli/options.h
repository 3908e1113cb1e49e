#pragma once
// One reading of the command line for every command: "--name VALUE" or "--name=VALUE" for an
// option that takes a value, "--name" for a flag, "--" ends the options, and everything else is a
// word, kept in order.

#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct OptionDef {
    std::string_view name;
    bool takesValue;
};

struct Options {
    std::vector<std::string> words;
    std::map<std::string, std::string, std::less<>> values; // "--out" -> "DIR"; the last one given
    std::vector<std::string> flags;                         // "--replace", in the order given

    bool Has(std::string_view flag) const;
    const std::string* Value(std::string_view name) const; // nullptr when not given
};

// False with error ("unknown option --x for batch", "--x needs a value", "--x takes no value")
// on the first argument that does not fit. command names the command in the message (may be
// empty). After each word, rest(words) may return true: every later argument is then a word as
// it stands (a command that reads its own options).
bool ParseOptions(std::span<const std::string> args, std::string_view command, std::initializer_list<OptionDef> known,
                  Options& out, std::string& error,
                  const std::function<bool(const std::vector<std::string>&)>& rest = {});

// text as a whole number from lo to hi; else false with "NAME needs a whole number from LO to HI".
bool ParseWholeNumber(std::string_view name, std::string_view text, long long lo, long long hi, int& value,
                      std::string& error);

} // namespace cli
