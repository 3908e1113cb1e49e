// The manual pages and shell completions, made from the tables the programs parse their command
// lines with, so that neither can drift from what the programs accept.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"

namespace cli {

// One image operation as the manual shows it: its name and help, its keys, and the line of keys
// with their ranges and defaults as --help shows it.
struct ManualOperation {
    std::string name;
    std::string help;
    std::vector<std::string> keys;
    std::string keysText;
};

struct ManualTables {
    std::span<const CommandRow> commands;
    std::span<const OptionRow> globalOptions;
    std::span<const OptionRow> commandOptions;
    std::vector<ManualOperation> operations;
    std::string_view version; // "0.1"
};

// kumirona-cli(1) in roff.
std::string CliManPage(const ManualTables& tables);
// kumirona(1) in roff: the window program, its options given as rows.
std::string GuiManPage(std::span<const OptionRow> options, std::string_view version);
// The completion script for "bash" or "zsh"; empty for any other shell.
std::string Completion(const ManualTables& tables, std::string_view shell);

} // namespace cli
