#pragma once
// The commands of kumirona-cli that parse their own options: print (a page as the print window
// prints it, into a PDF file), scan (one page from a scanner) and date (the print window's date
// arithmetic).

#include <string>
#include <vector>

namespace cli {

// args: everything after the command word. Each returns the exit status and prints its own errors.
int PrintCommand(const std::vector<std::string>& args);
int ScanCommand(const std::vector<std::string>& args);
int DateCommand(const std::vector<std::string>& args);

} // namespace cli
