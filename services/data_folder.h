#pragma once
// Where the program's read-only files are. Installed, they sit beside the program's bin folder:
// the data (help page, icons, templates) in ../share/kumirona, the Susie plug-ins in
// ../lib/kumirona/plugins. A program run from its build tree finds the file kBuildTreeMarker
// next to it or one folder up (written by CMake into the build tree only), which names the source
// tree's data folder and the build tree's plug-in folder.

#include <string>
#include <string_view>

inline constexpr std::string_view kBuildTreeMarker = "kumirona-build-tree.txt";

// KUMIRONA_DATA_DIR from the environment when set, else the installed data folder when it is
// there, else the build tree's; with a trailing "/". Empty when none is found.
std::string DataFolder();

// The default plug-in folder: the build tree's when run from it, else the installed one (which
// may not exist yet); with a trailing "/".
std::string PluginFolder();

// The folder of the running program (from /proc/self/exe), with a trailing "/".
std::string ExecutableFolder();
