#pragma once
// kumirona-cli text: the text-image generator's picture written to a file.

#include <string>
#include <vector>

namespace cli {

// args: everything after "text" (OUT and the options). Returns the exit status; prints its own
// errors.
int TextCommand(const std::vector<std::string>& args);

} // namespace cli
