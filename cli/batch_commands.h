#pragma once
// The browser's many-file commands on the command line: the batch job modes over many files (in
// parallel, one file per task), serial renaming and the HTML catalogue of a folder. Each reads its
// own options after the command word; --threads and --settings are accepted there too.

#include <string>
#include <string_view>
#include <vector>

class Progress;

namespace cli {

// batch, rename, catalogue.
bool IsBrowserCommand(std::string_view word);
// Their part of --help.
std::string BrowserCommandsHelp();
// args: the command word and everything after it. Exit status as the tool's: 0, 1 (a file
// failed; the others are still done), 2 (a wrong command line, found before any file is touched).
int RunBrowserCommand(const std::vector<std::string>& args, Progress& progress);

} // namespace cli
