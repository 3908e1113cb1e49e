#pragma once

// Runs a program the way the command-line tests need: no input, standard output and error caught
// in files of a scratch folder, the exit status back (128 + the signal when it was killed).

#include <filesystem>
#include <string>
#include <vector>

struct CliResult {
    int status = -1;
    std::string out, err;
};

// Changes to the environment the program sees: "NAME=value" set (replacing any value it had),
// names left out altogether.
struct CliEnvironment {
    std::vector<std::string> set;
    std::vector<std::string> unset;
};

// program args..., stdout and stderr caught in scratch/stdout.txt and scratch/stderr.txt. A program
// that cannot be started is a test failure and gives status -1.
CliResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& scratch, const CliEnvironment& environment = {});

// program --settings <settings> args..., so that a run never reads or writes the user's settings.
CliResult RunCli(const std::string& program, const std::filesystem::path& settings,
                 const std::vector<std::string>& args, const std::filesystem::path& scratch,
                 const CliEnvironment& environment = {});

// A command line for /bin/sh, for tests that chain other tools; caught as RunProgram does.
CliResult RunShell(const std::string& command, const std::filesystem::path& scratch);

// s in single quotes for /bin/sh.
std::string ShellQuote(const std::string& s);
