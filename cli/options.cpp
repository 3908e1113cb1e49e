/*
 * Sorts command-line arguments into words, flags and values in a single pass, checking each option
 * against the list the command supplies. Commands then query the result through Has and Value,
 * giving names with their leading dashes. Number texts are checked separately, once the command
 * knows the range it wants.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>

namespace cli {

bool Options::Has(std::string_view flag) const
{
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// The pointer refers to the string inside values, so it must not outlive this Options.
const std::string* Options::Value(std::string_view name) const
{
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

bool ParseOptions(std::span<const std::string> args, std::string_view command, std::initializer_list<OptionDef> known,
                  Options& out, std::string& error, const std::function<bool(const std::vector<std::string>&)>& rest)
{
    bool ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-", an empty argument and "-5" all count as words, since only a leading "--"
        // marks an option.
        if (ended || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            out.words.push_back(arg);
            if (rest && rest(out.words)) {
                // Copying starts one past i because the current word is already stored. A later
                // "--" is copied too, not interpreted.
                out.words.insert(out.words.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
                return true;
            }
            continue;
        }
        if (arg == "--") {
            ended = true;
            continue;
        }
        // Only the first equals sign splits: "--text=a=b" gives the value "a=b". Without one,
        // equals is npos and substr returns the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto option = std::find_if(known.begin(), known.end(), [&](const OptionDef& d) { return d.name == name; });
        if (option == known.end()) {
            error = "unknown option " + name + (command.empty() ? "" : " for " + std::string(command));
            return false;
        }
        if (!option->takesValue) {
            if (equals != std::string::npos) {
                error = name + " takes no value";
                return false;
            }
            out.flags.push_back(name);
        } else if (equals != std::string::npos) {
            out.values[name] = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, even with leading dashes, and the
            // increment keeps it from being read again.
            out.values[name] = args[++i];
        } else {
            error = name + " needs a value";
            return false;
        }
    }
    return true;
}

bool ParseWholeNumber(std::string_view name, std::string_view text, long long lo, long long hi, int& value,
                      std::string& error)
{
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so "12x" is caught by r.ptr != end.
    // Overflow shows in r.ec.
    if (text.empty() || r.ec != std::errc() || r.ptr != end || v < lo || v > hi) {
        error = std::string(name) + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    // The cast is exact only while lo and hi themselves fit an int.
    value = static_cast<int>(v);
    return true;
}

} // namespace cli
