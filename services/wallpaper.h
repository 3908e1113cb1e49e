#pragma once
// The wallpaper's files and the commands that hand it to the desktop. The picture is kept as a
// BMP in the user's data folder under one of two names, used in turn: a desktop hears of a new
// wallpaper only when its file name changes. The old start-up and shut-down screens are written
// beside it. The desktop is told with its own tool, chosen from XDG_CURRENT_DESKTOP: gsettings
// for GNOME (and Budgie), Cinnamon and MATE, a Plasma shell script through dbus-send for KDE (the
// only way to give it the fill mode), xfconf-query for XFCE (every monitor's last-image), else
// the command the settings give, run without a shell with each "%f" replaced by the file's path.

#include <string>
#include <string_view>
#include <vector>

enum class WallpaperDesktop { Gnome, Cinnamon, Kde, Xfce, Mate, Custom, None };

// From a XDG_CURRENT_DESKTOP value (names separated by ':'); Custom when none is known and a
// command is set, None when there is not that either.
WallpaperDesktop DesktopFromXdg(std::string_view xdgCurrentDesktop, std::string_view customCommand);

struct CommandLine {
    std::string program;
    std::vector<std::string> args;
    bool operator==(const CommandLine&) const = default;
};

// The command whose output DesktopCommands needs first: XFCE's desktop properties (its monitors),
// the keys of GNOME's background schema (GNOME before 42 has no picture-uri-dark). An empty
// program when the desktop needs none.
CommandLine XfceListCommand();
CommandLine DesktopProbeCommand(WallpaperDesktop desktop);

// The commands that set file as the wallpaper, centred or tiled. probeOutput is what
// DesktopProbeCommand printed. Only keys the desktop has are set. Empty when there is nothing to
// run (no XFCE monitor, no custom command, an empty command).
std::vector<CommandLine> DesktopCommands(WallpaperDesktop desktop, const std::string& file, bool tiled,
                                         std::string_view customCommand, std::string_view probeOutput);

// The Plasma shell script that shows file on every desktop, centred (fill mode 6) or tiled (3).
std::string PlasmaWallpaperScript(const std::string& file, bool tiled);

// A command text split into words at white space; double or single quotes keep a word together.
std::vector<std::string> SplitCommandText(std::string_view text);

// The user's data folder for the wallpaper files (XDG_DATA_HOME or ~/.local/share, then
// "Kumirona/"), made when missing; with a trailing "/".
std::string WallpaperFolder();
// The wallpaper file now: of WallpaperFolder() + "Kumirona.bmp" and + "Kumirona-2.bmp" the one
// written last (the first when neither is there).
std::string WallpaperFile();
// The name the next wallpaper is written to: the other of the two when the current one exists.
std::string NextWallpaperFile();
// The two names the wallpaper takes in turn, and the other of one of them.
std::string WallpaperFileName(int which); // 0 or 1
std::string OtherWallpaperFile(const std::string& file);
// The three screens: 0 start-up "LOGO.SYS", 1 shut-down wait "LOGOW.SYS", 2 shut-down "LOGOS.SYS".
std::string ScreenFile(int which);
