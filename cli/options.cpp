/*
 * Reads arguments into words, values and flags against a table of known options, and builds help
 * text and error lists from the same kind of tables. ParseOptions makes one pass and stops at the
 * first argument that does not fit, leaving what it had read so far in out. The help functions
 * share two helpers: Listed joins names into a phrase, and Beside sets a help text in a column
 * next to its heading.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>

namespace cli {

bool Options::Has(std::string_view flag) const
{
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

const std::string* Options::Value(std::string_view name) const
{
    // The map's std::less<> lets a string_view be looked up without making a string. The pointer
    // leads into the map, so it lasts only as long as this Options and its entry.
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

bool ParseOptions(std::span<const std::string> args, std::string_view command, std::initializer_list<OptionDef> known,
                  Options& out, std::string& error, const std::function<bool(const std::vector<std::string>&)>& rest)
{
    return ParseOptions(args, command, std::span<const OptionDef>(known.begin(), known.size()), out, error, rest);
}

bool ParseOptions(std::span<const std::string> args, std::string_view command, std::span<const OptionDef> known,
                  Options& out, std::string& error, const std::function<bool(const std::vector<std::string>&)>& rest)
{
    bool ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and something like "-5" are words too; only a leading "--" makes an option.
        if (ended || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            out.words.push_back(arg);
            // The callback sees all words so far, including this one. Once it returns true, the
            // remaining arguments are copied unread, so even "--" and unknown options among them
            // stay as given.
            if (rest && rest(out.words)) {
                out.words.insert(out.words.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
                return true;
            }
            continue;
        }
        if (arg == "--") {
            ended = true;
            continue;
        }
        // Only the first "=" divides: "--out=a=b" gives the name "--out" and the value "a=b".
        // Without one, equals is npos and substr takes the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto option =
            std::find_if(known.begin(), known.end(), [&](const OptionDef& d) { return d.name == name; });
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
            // The next argument is taken whatever it looks like, so "--text --bold" gives --text
            // the value "--bold". Stepping i keeps it from being read again as an option or word.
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
    // from_chars skips no spaces and takes no "+", and the test against end rejects a tail as in
    // "12x". A number too large for long long sets ec. lo and hi must lie within int, since the
    // cast below relies on them.
    if (text.empty() || r.ec != std::errc() || r.ptr != end || v < lo || v > hi) {
        error = std::string(name) + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

const CommandRow* FindCommand(std::span<const CommandRow> rows, std::string_view name)
{
    const auto row = std::find_if(rows.begin(), rows.end(), [name](const CommandRow& r) { return r.name == name; });
    // The pointer leads into the caller's table, which must outlive it.
    return row == rows.end() ? nullptr : &*row;
}

namespace {

// "a", "a and b", "a, b and c" (or "or").
std::string Listed(const std::vector<std::string_view>& names, std::string_view last)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name is recognised by i + 1 == size: of three names, the second gets ", "
        // before it and the third " and ". A single name gets neither.
        if (i > 0) text += i + 1 == names.size() ? " " + std::string(last) + " " : ", ";
        text += names[i];
    }
    return text;
}

// text's lines after the first, each indented to column.
std::string Beside(std::string_view first, std::string_view text, std::size_t column)
{
    std::string out(first);
    bool firstLine = true;
    // The <= makes an empty text still run once, so the heading always gets its line end.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // The help starts on the heading's line only if at least two spaces fit between them. With
        // column 19, "  --quality N" has 13 characters and gets 6 spaces; a heading of 18 or more
        // pushes the help to the next line.
        if (firstLine && out.size() + 1 < column) {
            out.append(column - out.size(), ' ');
        } else {
            out += '\n';
            out.append(column, ' ');
        }
        out += line;
        firstLine = false;
        start = end + 1;
    }
    return out + '\n';
}

} // namespace

std::string CommandNames(std::span<const CommandRow> rows)
{
    std::vector<std::string_view> names;
    for (const CommandRow& row : rows) names.push_back(row.name);
    return Listed(names, "or");
}

std::string CommandsTaking(std::span<const CommandRow> rows, std::string_view name)
{
    std::vector<std::string_view> names;
    for (const CommandRow& row : rows)
        if (std::find(row.options.begin(), row.options.end(), name) != row.options.end()) names.push_back(row.name);
    return Listed(names, "and");
}

std::string CommandLines(const CommandRow& row)
{
    // The usage's own lines stand as written; the help goes beside its last line.
    std::string usage = "  " + std::string(row.name) + (row.usage.empty() ? "" : " ") + std::string(row.usage);
    const std::size_t lastBreak = usage.rfind('\n');
    // Beside measures the whole heading it is given, so the earlier usage lines are split off;
    // otherwise their length would count and push the help down.
    const std::string head = lastBreak == std::string::npos ? "" : usage.substr(0, lastBreak + 1);
    const std::string last = lastBreak == std::string::npos ? usage : usage.substr(lastBreak + 1);
    return head + Beside(last, row.help, 34);
}

std::string OptionLines(std::span<const OptionRow> options)
{
    std::string out;
    for (const OptionRow& option : options) out += Beside("  " + std::string(option.shown), option.help, 19);
    return out;
}

} // namespace cli
