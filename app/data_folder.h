#pragma once
// Where the installed read-only data lives (help page, icons, templates): KUMIRONA_DATA_DIR from
// the environment when set, else the data folder the program was built with.

#include <string>

// With a trailing "/".
std::string DataFolder();
