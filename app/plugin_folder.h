#pragma once
// Where the plug-ins shipped with the program live: the build tree's "plugins" folder when the
// program runs from its build tree, else the installed plug-in folder beside the program's
// "bin" folder. Ends with "/".

#include <string>

std::string DefaultPluginFolder();
