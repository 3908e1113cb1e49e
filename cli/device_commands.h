#pragma once
// The commands of kumirona-cli that parse their own options: print (a page as the print window
// prints it, into a PDF file), scan (one page from a scanner) and date (the print window's date
// arithmetic).

namespace cli {

// Runs print, scan or date when argv names one (after an optional --settings DIR) and returns
// its exit status; -1 when argv names another command.
int RunDeviceCommand(int argc, char** argv);

} // namespace cli
