#pragma once
// The wallpaper's files and the commands that hand it to the desktop. The picture is kept as a
// BMP of a fixed name in the user's data folder; the old start-up and shut-down screens are
// written beside it. The desktop is told with its own tool, chosen from XDG_CURRENT_DESKTOP:
// gsettings for GNOME (and Cinnamon, Budgie) and MATE, plasma-apply-wallpaperimage for KDE,
// xfconf-query for XFCE (every monitor's last-image), else the command the settings give, run
// without a shell with each "%f" replaced by the file's path.

#include <string>
#include <string_view>
#include <vector>

enum class WallpaperDesktop { Gnome, Kde, Xfce, Mate, Custom, None };

// From a XDG_CURRENT_DESKTOP value (names separated by ':'); Custom when none is known and a
// command is set, None when there is not that either.
WallpaperDesktop DesktopFromXdg(std::string_view xdgCurrentDesktop, std::string_view customCommand);

struct CommandLine {
    std::string program;
    std::vector<std::string> args;
    bool operator==(const CommandLine&) const = default;
};

// The command that lists XFCE's desktop properties (its output goes to DesktopCommands).
CommandLine XfceListCommand();

// The commands that set file as the wallpaper, centred or tiled. xfceProperties is the output of
// XfceListCommand (XFCE only). Empty when there is nothing to run (no XFCE monitor, no custom
// command, an empty command).
std::vector<CommandLine> DesktopCommands(WallpaperDesktop desktop, const std::string& file, bool tiled,
                                           std::string_view customCommand, std::string_view xfceProperties);

// A command text split into words at white space; double or single quotes keep a word together.
std::vector<std::string> SplitCommandText(std::string_view text);

// The user's data folder for the wallpaper files (XDG_DATA_HOME or ~/.local/share, then
// "Kumirona/"), made when missing; with a trailing "/".
std::string WallpaperFolder();
std::string WallpaperFile(); // WallpaperFolder() + "Kumirona.bmp"
// The three screens: 0 start-up "LOGO.SYS", 1 shut-down wait "LOGOW.SYS", 2 shut-down "LOGOS.SYS".
std::string ScreenFile(int which);
