#pragma once
// The browser's many-file commands on the command line: the batch job modes over many files (in
// parallel, one file per task), serial renaming and the HTML catalogue of a folder. Each reads its
// own options after the command word; --threads and --settings are accepted there too.

#include <string>
#include <vector>

class Progress;

namespace cli {

// args: the command word and everything after it. Exit status as the tool's: 0, 1 (a file
// failed; the others are still done), 2 (a wrong command line, found before any file is touched).
int BatchCommand(const std::vector<std::string>& args, Progress& progress);
int RenameCommand(const std::vector<std::string>& args);
int CatalogueCommand(const std::vector<std::string>& args);

} // namespace cli
