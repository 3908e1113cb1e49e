/*
 * Starts a child process with posix_spawn, waits for it and hands back its exit status with what
 * it wrote. RunCli and RunShell only build an argument list for RunProgram, which prepares
 * arguments, environment and redirections before the spawn and reads the two capture files once
 * the child has ended. Those files have fixed names, so runs that overlap need separate scratch
 * folders.
 */
#include "tests/support/cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/support/dib_builders.h"

extern char** environ;

namespace {

// The '=' must follow the name directly, so PATH matches PATH=/bin but not PATH_INFO=x.
bool Named(const std::string& entry, const std::string& name)
{
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
}

std::string NameOf(const std::string& assignment)
{
    return assignment.substr(0, assignment.find('='));
}

// Puts the set entries first, then the inherited ones whose names are in neither list, so a
// replaced variable does not also keep its old value. A name in both lists ends up set.
std::vector<std::string> ChildEnvironment(const CliEnvironment& changes)
{
    std::vector<std::string> names = changes.unset;
    for (const std::string& s : changes.set) names.push_back(NameOf(s));
    std::vector<std::string> env = changes.set;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return Named(entry, n); }))
            env.push_back(entry);
    }
    return env;
}

} // namespace

CliResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& scratch, const CliEnvironment& environment)
{
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of all, so that vector must stay unchanged until the spawn;
    // envp relies on env in the same way.
    for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> env = ChildEnvironment(environment);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const std::string outFile = (scratch / "stdout.txt").string(), errFile = (scratch / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    CliResult result;
    // posix_spawn does not search PATH for the program. It returns the error number itself, which
    // is why strerror gets spawned and not errno.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        return result;
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // An exit with 3 gives 3; a death by signal 9 gives 128 + 9 = 137, as a shell reports it.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.out = ReadBytes(outFile);
    result.err = ReadBytes(errFile);
    return result;
}

CliResult RunCli(const std::string& program, const std::filesystem::path& settings,
                 const std::vector<std::string>& args, const std::filesystem::path& scratch,
                 const CliEnvironment& environment)
{
    std::vector<std::string> all = {"--settings", settings.string()};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(program, all, scratch, environment);
}

CliResult RunShell(const std::string& command, const std::filesystem::path& scratch)
{
    return RunProgram("/bin/sh", {"-c", command}, scratch);
}

std::string ShellQuote(const std::string& s)
{
    std::string q = "'";
    // A single quote cannot be escaped inside single quotes, so it closes them, adds \' and
    // reopens them: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
