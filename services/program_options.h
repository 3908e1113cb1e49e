// The window program's own options, shared by its --help and by its manual page.
#pragma once

#include <string_view>

struct ProgramOption {
    std::string_view name;
    std::string_view help;
};

inline constexpr std::string_view kProgramVersion = "0.1";

inline constexpr ProgramOption kProgramOptions[] = {
    {"--help", "this text"},
    {"--version", "the program's version"},
    {"--browser", "open the browser once the window is up"},
    {"--", "every later argument is a file name, even one that begins with \"--\""},
};
