#pragma once
// What a second start sends to the running program: the file names to open, in order. The
// payload is a magic word followed by each name and a NUL byte, at most kHandOverLimit bytes, so
// a name holding a line feed stays one name. Anything else is garbage and opens nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kHandOverLimit = 16000;
inline constexpr std::string_view kHandOverMagic{"KUMIRONA-OPEN\0", 14};

// Names that would overflow the limit are left out (the ones before them are sent).
std::string EncodeHandOver(const std::vector<std::string>& names);
// The names of a well-formed payload; nullopt for garbage or a payload over the limit. Names
// that are empty or not absolute are dropped.
std::optional<std::vector<std::string>> DecodeHandOver(std::string_view payload);
