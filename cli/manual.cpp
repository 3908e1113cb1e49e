/*
 * Builds man pages and shell completion scripts as strings from tables of commands, options and
 * operations, so that help and completion follow the same rows. Small helpers escape, flatten or
 * list the table texts, and the page and script builders paste their results between fixed text.
 * Table help and usage pass through Roff on their way into a page, while the fixed parts are
 * already written as roff and are appended as they stand. Nothing here writes a file or keeps
 * state between calls: each function reads its tables and returns a new string.
 */
#include "cli/manual.h"

#include "services/program_options.h"

namespace cli {
namespace {

// Text as roff: backslashes doubled, a leading "." or "'" guarded, dashes kept as dashes.
std::string Roff(std::string_view text)
{
    std::string out;
    // The start of the text counts as a line start, since the caller may put it at the beginning
    // of an output line.
    bool lineStart = true;
    for (const char c : text) {
        // roff takes a line beginning with a dot or an apostrophe as a request and would not print
        // it; the zero-width \& in front prevents that. For example ".5-x" becomes "\&.5\-x".
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        // \e prints a backslash, so escapes meant to work, such as \fB, have to be added outside
        // this function.
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
        lineStart = c == '\n';
    }
    return out;
}

// A help text whose lines were broken for a terminal, as one paragraph; later usage lines that
// carry their own indent stay lines of their own.
std::string Joined(std::string_view text)
{
    std::string out;
    for (const char c : text) out += c == '\n' ? ' ' : c;
    return out;
}

// Collapses each run of spaces and newlines to one space and drops those at both ends, so "  a \n
// b " becomes "a b". Tabs are left alone.
std::string Words(std::string_view text)
{
    std::string out;
    bool space = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            // The space is only noted here and written before the next other character. Leading
            // blanks are lost because out is still empty, trailing ones because no character
            // follows.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// One .TP entry for each option: .TP takes the next line as the tag and what follows as the
// indented body. An empty span gives an empty string.
std::string OptionItems(std::span<const OptionRow> options)
{
    std::string out;
    for (const OptionRow& option : options)
        out += ".TP\n.B " + Roff(option.shown) + "\n" + Roff(Joined(option.help)) + "\n";
    return out;
}

// Ready-made roff, not to be passed through Roff, which would print its backslashes. It ends
// inside the ENVIRONMENT section with a newline, so a caller can append a further .TP entry
// directly after it.
const char* const kEnvironment =
    ".SH ENVIRONMENT\n"
    ".TP\n.B KUMIRONA_DATA_DIR\nthe data folder (help page, icons, templates) instead of ../share/kumirona beside the "
    "program\n"
    ".TP\n.B KUMIRONA_SETTINGS_DIR\nthe folder of the settings file instead of the user's configuration folder\n"
    ".TP\n.B KUMIRONA_THREADS\nthe number of threads, 1..64, when \\-\\-threads is not given\n"
    ".TP\n.B KUMIRONA_SIMD\nscalar, sse2 or avx2: the highest vector instructions the image code may use\n";

const char* const kFiles = ".SH FILES\n"
                           ".TP\n.I ~/.config/Ostrel/Pelvarin.ini\nthe settings, shared with the window program\n"
                           ".TP\n.I ~/.local/share/kumirona/frame/, ~/.local/share/kumirona/bubble/\nthe user's own "
                           "frame and bubble templates\n"
                           ".TP\n.I /usr/share/kumirona/\nthe data: help page, icons, templates\n"
                           ".TP\n.I /usr/lib/kumirona/plugins/\nthe default folder of import plug-ins (*.spi)\n";

// Names separated by spaces, global options first, in the form that compgen -W splits into words.
std::string AllOptionNames(const ManualTables& t)
{
    std::string out;
    for (const OptionRow& o : t.globalOptions) out += (out.empty() ? "" : " ") + std::string(o.name);
    for (const OptionRow& o : t.commandOptions) out += " " + std::string(o.name);
    return out;
}

std::string CommandNameList(const ManualTables& t)
{
    std::string out;
    for (const CommandRow& c : t.commands) out += (out.empty() ? "" : " ") + std::string(c.name);
    return out;
}

// Every "NAME:" and "NAME:KEY=" word, for completing an operation argument.
std::string OperationWords(const ManualTables& t)
{
    std::string out;
    for (const ManualOperation& op : t.operations) {
        // An operation "contrast" with the key "amount" adds "contrast contrast:amount=".
        out += (out.empty() ? "" : " ") + op.name;
        for (const std::string& key : op.keys) out += " " + op.name + ":" + key + "=";
    }
    return out;
}

// "--settings|--threads|...": the options that take a value, as a case pattern.
std::string ValuedOptions(const ManualTables& t)
{
    std::string valued;
    for (const OptionRow& o : t.globalOptions)
        if (o.takesValue) valued += (valued.empty() ? "" : "|") + std::string(o.name);
    // These names get a "|" without a check, so at least one global option must take a value;
    // otherwise the pattern would begin with a bare "|".
    for (const OptionRow& o : t.commandOptions)
        if (o.takesValue) valued += "|" + std::string(o.name);
    return valued;
}

// The script first walks the words before the cursor to find the command, then picks the
// candidates: options after a dash, command names while there is no command yet, operations and
// files for apply, and files for the rest. The name lists stand in single quotes, so no name may
// contain one.
std::string Bash(const ManualTables& t)
{
    const std::string valued = ValuedOptions(t);
    // The valued pattern must come before "-*", because the first match wins and only that branch
    // skips the option's value. With "--threads 4 apply", i goes from 1 past the 4 to 3, and apply
    // becomes the command. For apply, nospace is set when the first candidate ends in "=" or ":",
    // so that typing can go on directly behind it.
    return "# bash completion for kumirona-cli, made from its command tables\n"
           "_kumirona_cli()\n{\n"
           "    local cur prev i command=\n"
           "    cur=${COMP_WORDS[COMP_CWORD]}\n"
           "    prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local commands='" +
           CommandNameList(t) +
           "'\n"
           "    local options='" +
           AllOptionNames(t) +
           "'\n"
           "    local operations='" +
           OperationWords(t) +
           "'\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        case ${COMP_WORDS[i]} in\n"
           "        " +
           valued +
           ") ((i++)) ;;\n"
           "        -*) ;;\n"
           "        *) command=${COMP_WORDS[i]}; break ;;\n"
           "        esac\n"
           "    done\n"
           "    case $prev in\n"
           "    --settings|--plugins|--out) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "    elif [[ -z $command ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
           "    elif [[ $command == apply && $cur != */* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$operations\" -- \"$cur\") $(compgen -f -- \"$cur\"))\n"
           "        [[ ${COMPREPLY[0]} == *= || ${COMPREPLY[0]} == *: ]] && compopt -o nospace\n"
           "    else\n"
           "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "    fi\n"
           "}\n"
           "complete -o filenames -F _kumirona_cli kumirona-cli\n";
}

// zsh wants "word:description" with the description on one line and colons escaped.
std::string ZshItem(std::string_view word, std::string_view help)
{
    std::string out = "    '";
    // _describe splits an item at its first unescaped colon, so only colons in the word need a
    // backslash: "contrast:amount=" becomes "contrast\:amount=".
    for (const char c : word) out += c == ':' ? std::string("\\:") : std::string(1, c);
    out += ":";
    // Each item is a single-quoted shell string. An apostrophe closes it, adds an escaped quote
    // and opens it again. The word gets no such treatment and must not contain one.
    for (const char c : Words(help)) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'\n";
}

std::string Zsh(const ManualTables& t)
{
    std::string commands, operations, options;
    for (const CommandRow& c : t.commands) {
        const std::string help = Words(c.help);
        // Only the part before the first semicolon serves as description; without one, find
        // returns npos and substr keeps the whole text.
        commands += ZshItem(c.name, help.substr(0, help.find(';')));
    }
    for (const ManualOperation& op : t.operations) {
        operations += ZshItem(op.name, op.help);
        for (const std::string& key : op.keys) operations += ZshItem(op.name + ":" + key + "=", op.help);
    }
    for (const OptionRow& o : t.globalOptions) options += ZshItem(o.name, o.help);
    for (const OptionRow& o : t.commandOptions) options += ZshItem(o.name, o.help);
    // The loop starts at 2 because zsh counts words from 1 and the first is the program itself. As
    // in the bash script, the valued options are matched before "-*" to step over their values.
    // The empty -S suffix keeps zsh from adding a space after an operation, so a value can follow
    // at once.
    return "#compdef kumirona-cli\n# zsh completion for kumirona-cli, made from its command tables\n"
           "local -a commands operations options\n"
           "commands=(\n" +
           commands +
           ")\n"
           "operations=(\n" +
           operations +
           ")\n"
           "options=(\n" +
           options +
           ")\n"
           "local i command=\n"
           "for ((i = 2; i < CURRENT; i++)); do\n"
           "  case $words[i] in\n"
           "  " +
           ValuedOptions(t) +
           ") ((i++)) ;;\n"
           "  -*) ;;\n"
           "  *) command=$words[i]; break ;;\n"
           "  esac\n"
           "done\n"
           "if [[ $PREFIX == -* ]]; then\n"
           "  _describe -t options option options\n"
           "elif [[ -z $command ]]; then\n"
           "  _describe -t commands command commands\n"
           "elif [[ $command == apply ]]; then\n"
           "  _describe -t operations operation operations -S ''\n"
           "  _files\n"
           "else\n"
           "  _files\n"
           "fi\n";
}

} // namespace

// Sections are appended in the order they appear on the page, and each piece ends with a newline
// so that the next request starts its own line.
std::string CliManPage(const ManualTables& t)
{
    std::string out =
        ".TH KUMIRONA\\-CLI 1 \"\" \"kumirona-cli " + std::string(t.version) +
        "\" \"User Commands\"\n"
        ".SH NAME\nkumirona\\-cli \\- retouch and convert photographs without a window\n"
        ".SH SYNOPSIS\n.B kumirona\\-cli\n[\\-\\-settings DIR] [\\-\\-threads N] [\\-\\-plugins DIR] COMMAND ...\n"
        ".SH DESCRIPTION\nkumirona\\-cli runs the image operations of Kumirona on files, one command "
        "a call.\n.SH COMMANDS\n";
    for (const CommandRow& c : t.commands) {
        // The tag of .TP is a single line, so Words has to remove the line breaks from the usage.
        // The \fB and \fR font changes stay outside Roff, which would turn them into printed text.
        out += ".TP\n\\fB" + Roff(c.name) + "\\fR " + Roff(Words(c.usage)) + "\n" + Roff(Joined(c.help)) + "\n";
        if (!c.options.empty()) {
            // .br begins a new line without leaving the indented entry.
            out += ".br\nOptions:";
            for (std::string_view o : c.options) out += " \\fB" + Roff(o) + "\\fR";
            out += "\n";
        }
    }
    out += ".SH OPTIONS\n" + OptionItems(t.globalOptions) + OptionItems(t.commandOptions);
    out += ".SH OPERATIONS\nAn operation OP of apply is NAME or NAME:KEY=VALUE,KEY=VALUE; [n] is the default "
           "of a key. Inside a value a backslash escapes \",\", \"=\" and \"\\e\".\n";
    for (const ManualOperation& op : t.operations) {
        // Unlike the command help, this text and keysText keep their newlines, so Roff's guard can
        // apply to later lines here too.
        out += ".TP\n.B " + Roff(op.name) + "\n" + Roff(op.help) + "\n";
        if (!op.keysText.empty()) out += ".br\n" + Roff(op.keysText) + "\n";
    }
    out += ".SH EXIT STATUS\n.TP\n.B 0\ndone\n.TP\n.B 1\na file could not be read, processed or written\n"
           ".TP\n.B 2\nwrong command line\n";
    out += kEnvironment;
    out += kFiles;
    // .nf turns off filling, so the example keeps its own line until .fi.
    out += ".SH EXAMPLE\n.nf\nkumirona\\-cli apply in.jpg out.jpg contrast:amount=20 bright:factor=0.25\n.fi\n"
           ".SH SEE ALSO\n.BR kumirona (1)\n";
    return out;
}

// Takes only the options and the version, as the window program's page has no commands or
// operations to list.
std::string GuiManPage(std::span<const OptionRow> options, std::string_view version)
{
    std::string out = ".TH KUMIRONA 1 \"\" \"kumirona " + std::string(version) +
                      "\" \"User Commands\"\n"
                      ".SH NAME\nkumirona \\- retouch and decorate photographs\n"
                      ".SH SYNOPSIS\n.B kumirona\n[OPTION...] [FILE...]\n"
                      ".SH DESCRIPTION\nOpens the pictures in the running Kumirona, or starts it with them. One "
                      "Kumirona runs for each user: a second start hands its files to the first and ends with exit "
                      "status 1.\n.SH OPTIONS\n" +
                      OptionItems(options) +
                      ".PP\nQt's own options, such as \\-platform, are read as well.\n"
                      ".SH EXIT STATUS\n.TP\n.B 0\nthe window was closed, or the help or version was shown\n"
                      ".TP\n.B 1\nthe files were handed to the running Kumirona\n"
                      ".TP\n.B 2\nthe image library could not be started\n";
    out += kEnvironment;
    // Continues the ENVIRONMENT section left open by kEnvironment, so it must come before kFiles
    // starts a new section.
    out += ".TP\n.B KUMIRONA_INSTANCE_NAME\nthe name by which a second start finds the running program\n";
    out += kFiles;
    out += ".SH SEE ALSO\n.BR kumirona\\-cli (1)\n";
    return out;
}

// The shell name must match exactly, in lower case. Any other name gives an empty string, which a
// caller can tell from a script because neither script is ever empty.
std::string Completion(const ManualTables& tables, std::string_view shell)
{
    if (shell == "bash") return Bash(tables);
    if (shell == "zsh") return Zsh(tables);
    return {};
}

} // namespace cli
