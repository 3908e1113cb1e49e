/*
 * Picks the desktop from the session's list of names, builds the command lines that make it show a
 * picture file, and names the files the picture is written to. Nothing here runs a command: the
 * output of the line from DesktopProbeCommand is an input of DesktopCommands, which returns the
 * lines to run in order. The file functions keep no state in memory. Which of the two names is
 * current is read from the disk at each call, so NextWallpaperFile has to be asked before the new
 * picture is written.
 */
#include "services/wallpaper.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

// Changes ASCII letters only, whatever the locale, which is enough for the desktop names it is
// compared with.
std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string FileUri(const std::string& path)
{
    std::string uri = "file://";
    static const char* hex = "0123456789ABCDEF";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // The high four bits, then the low four: a space, 32, gives digits 2 and 0. The loop
            // variable is unsigned so that bytes from 128 up cannot give a negative index.
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// True when text has a line that reads key (white space around it ignored).
bool HasLine(std::string_view text, std::string_view key)
{
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack a newline; find then returns npos and min turns it into the end
        // of the text.
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line == key) return true;
        start = end + 1;
    }
    return false;
}

} // namespace

// The first recognised name wins, in any letter case: "ubuntu:GNOME" passes over the first part
// and gives Gnome.
WallpaperDesktop DesktopFromXdg(std::string_view xdg, std::string_view customCommand)
{
    std::size_t start = 0;
    // With <= an empty value still takes one pass, with an empty name that matches nothing. After
    // the last name start is size + 1, which ends the loop.
    while (start <= xdg.size()) {
        const std::size_t end = std::min(xdg.find(':', start), xdg.size());
        const std::string name = Upper(xdg.substr(start, end - start));
        if (name == "X-CINNAMON" || name == "CINNAMON") return WallpaperDesktop::Cinnamon;
        if (name == "GNOME" || name == "BUDGIE" || name == "UNITY" || name == "GNOME-CLASSIC" ||
            name == "GNOME-FLASHBACK")
            return WallpaperDesktop::Gnome;
        if (name == "KDE") return WallpaperDesktop::Kde;
        if (name == "XFCE") return WallpaperDesktop::Xfce;
        if (name == "MATE") return WallpaperDesktop::Mate;
        start = end + 1;
    }
    // Reached only when no name matched, so a custom command never overrides a known desktop. A
    // command of white space alone counts as none.
    return SplitCommandText(customCommand).empty() ? WallpaperDesktop::None : WallpaperDesktop::Custom;
}

CommandLine XfceListCommand()
{
    return {"xfconf-query", {"-c", "xfce4-desktop", "-l"}};
}

CommandLine DesktopProbeCommand(WallpaperDesktop desktop)
{
    if (desktop == WallpaperDesktop::Xfce) return XfceListCommand();
    if (desktop == WallpaperDesktop::Gnome) return {"gsettings", {"list-keys", "org.gnome.desktop.background"}};
    return {};
}

std::string PlasmaWallpaperScript(const std::string& file, bool tiled)
{
    // The URI is percent-escaped, so it holds no quote or backslash that could end the string.
    return "desktops().forEach(function (d) {"
           " d.wallpaperPlugin = 'org.kde.image';"
           " d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
           " d.writeConfig('Image', '" +
           FileUri(file) +
           "');"
           " d.writeConfig('FillMode', " +
           std::string(tiled ? "3" : "6") + "); });";
}

// Quotes are dropped and may stand inside a word: a"b c"d gives the one word "ab cd". A quote left
// open runs to the end of the text, and a backslash is an ordinary character.
std::vector<std::string> SplitCommandText(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (const char c : text) {
        if (quote) {
            if (c == quote) quote = 0;
            else word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            // Set by the quote itself, so that "" gives an empty word instead of nothing.
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// File is a plain path. Only GNOME, Cinnamon and KDE get it as a URI; the others take it as it is.
// The probe output matters to GNOME and XFCE alone.
std::vector<CommandLine> DesktopCommands(WallpaperDesktop desktop, const std::string& file, bool tiled,
                                         std::string_view customCommand, std::string_view probeOutput)
{
    switch (desktop) {
    case WallpaperDesktop::Gnome:
    case WallpaperDesktop::Cinnamon: {
        const std::string uri = FileUri(file);
        const std::string schema =
            desktop == WallpaperDesktop::Gnome ? "org.gnome.desktop.background" : "org.cinnamon.desktop.background";
        std::vector<CommandLine> commands{{"gsettings", {"set", schema, "picture-uri", uri}}};
        // Setting a key the schema lacks makes gsettings fail, so the dark variant is set only
        // when the probe listed it.
        if (desktop == WallpaperDesktop::Gnome && HasLine(probeOutput, "picture-uri-dark"))
            commands.push_back({"gsettings", {"set", schema, "picture-uri-dark", uri}});
        commands.push_back({"gsettings", {"set", schema, "picture-options", tiled ? "wallpaper" : "centered"}});
        return commands;
    }
    case WallpaperDesktop::Mate: {
        const std::string schema = "org.mate.background";
        return {{"gsettings", {"set", schema, "picture-filename", file}},
                {"gsettings", {"set", schema, "picture-options", tiled ? "wallpaper" : "centered"}}};
    }
    case WallpaperDesktop::Kde:
        return {{"dbus-send",
                 {"--session", "--print-reply", "--type=method_call", "--dest=org.kde.plasmashell", "/PlasmaShell",
                  "org.kde.PlasmaShell.evaluateScript", "string:" + PlasmaWallpaperScript(file, tiled)}}};
    case WallpaperDesktop::Xfce: {
        std::vector<CommandLine> commands;
        std::istringstream lines{std::string(probeOutput)};
        const std::string suffix = "/last-image";
        for (std::string line; std::getline(lines, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            // Keeps the properties ending in "/last-image" with something before it. The part
            // before is shared with the style property: "/a/last-image" leads to "/a/image-style".
            if (line.size() <= suffix.size() || line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string style = line.substr(0, line.size() - suffix.size()) + "/image-style";
            commands.push_back({"xfconf-query", {"-c", "xfce4-desktop", "-p", line, "-s", file}});
            // 1 centred, 2 tiled; made when the monitor has none yet.
            commands.push_back(
                {"xfconf-query", {"-c", "xfce4-desktop", "-p", style, "-n", "-t", "int", "-s", tiled ? "2" : "1"}});
        }
        return commands;
    }
    case WallpaperDesktop::Custom: {
        // Split before the path goes in, so a path with spaces stays inside one argument.
        std::vector<std::string> words = SplitCommandText(customCommand);
        if (words.empty()) return {};
        // Each search resumes behind the inserted path; a path that itself contains "%f" would
        // otherwise be replaced again without end.
        for (std::string& w : words)
            for (std::size_t at = w.find("%f"); at != std::string::npos; at = w.find("%f", at + file.size()))
                w.replace(at, 2, file);
        CommandLine line{words.front(), {words.begin() + 1, words.end()}};
        return {line};
    }
    case WallpaperDesktop::None: break;
    }
    return {};
}

std::string WallpaperFolder()
{
    namespace fs = std::filesystem;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_DATA_HOME is ignored, as if it were not set. Without HOME the folder lies
    // below /tmp.
    fs::path base =
        dataHome && *dataHome == '/' ? fs::path(dataHome) : fs::path(home ? home : "/tmp") / ".local" / "share";
    const fs::path folder = base / "Kumirona";
    std::error_code ignored;
    // A failure is not reported here; the path is returned all the same, and the caller meets the
    // error when it writes.
    fs::create_directories(folder, ignored);
    return folder.string() + "/";
}

std::string WallpaperFileName(int which)
{
    return WallpaperFolder() + (which == 1 ? "Kumirona-2.bmp" : "Kumirona.bmp");
}

// Compares whole paths, so file must be spelled as WallpaperFileName gives it; anything but the
// second name yields the second.
std::string OtherWallpaperFile(const std::string& file)
{
    return file == WallpaperFileName(1) ? WallpaperFileName(0) : WallpaperFileName(1);
}

std::string WallpaperFile()
{
    namespace fs = std::filesystem;
    const std::string first = WallpaperFileName(0), second = WallpaperFileName(1);
    std::error_code e1, e2;
    const bool hasFirst = fs::is_regular_file(first, e1), hasSecond = fs::is_regular_file(second, e2);
    if (hasFirst && hasSecond) {
        std::error_code t1, t2;
        // On equal times the first name counts as current.
        return fs::last_write_time(second, t2) > fs::last_write_time(first, t1) ? second : first;
    }
    return hasSecond ? second : first;
}

// With no file yet this is the first name. After that it is the one not written last, so the
// current wallpaper is not overwritten.
std::string NextWallpaperFile()
{
    const std::string current = WallpaperFile();
    std::error_code error;
    return std::filesystem::is_regular_file(current, error) ? OtherWallpaperFile(current) : current;
}

std::string ScreenFile(int which)
{
    static const char* const names[] = {"LOGO.SYS", "LOGOW.SYS", "LOGOS.SYS"};
    // An index outside 0 to 2 falls back to the start-up screen.
    return WallpaperFolder() + names[which < 0 || which > 2 ? 0 : which];
}
