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

class Progress;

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
bool ParseOptions(std::span<const std::string> args, std::string_view command, std::span<const OptionDef> known,
                  Options& out, std::string& error,
                  const std::function<bool(const std::vector<std::string>&)>& rest = {});

// text as a whole number from lo to hi; else false with "NAME needs a whole number from LO to HI".
bool ParseWholeNumber(std::string_view name, std::string_view text, long long lo, long long hi, int& value,
                      std::string& error);

// --- the table of commands ------------------------------------------------------------------

// An option the top level reads: its name, whether it takes a value, how the help shows it
// ("--quality N") and what it does (lines separated by "\n").
struct OptionRow {
    std::string_view name;
    bool takesValue;
    std::string_view shown;
    std::string_view help;
};

// What a command's handler gets: the words after the command word (for a command that reads its
// own options, every argument after it, as given), the options the top level read, and the
// progress display.
struct CommandCall {
    std::vector<std::string> words;
    const Options& options;
    Progress& progress;
};

// One command: its word, what follows the word and what it does (for --help; lines separated by
// "\n", later usage lines with their own indent), the options it takes beside the global ones,
// whether it reads every argument after its word itself, more help for its own --help (may be
// null), and its handler.
struct CommandRow {
    std::string_view name;
    std::string_view usage;
    std::string_view help;
    std::vector<std::string_view> options;
    bool ownOptions;
    std::string (*moreHelp)();
    int (*run)(const CommandCall&);
};

const CommandRow* FindCommand(std::span<const CommandRow> rows, std::string_view name);
// "info, convert, ... or catalogue": every command, in table order.
std::string CommandNames(std::span<const CommandRow> rows);
// The commands that take option name: "convert and apply"; empty when none does.
std::string CommandsTaking(std::span<const CommandRow> rows, std::string_view name);
// One command's lines of the command list: "  NAME USAGE" with its help beside it from column 35.
std::string CommandLines(const CommandRow& row);
// The option rows as help lines, their help beside them from column 20.
std::string OptionLines(std::span<const OptionRow> options);

} // namespace cli
