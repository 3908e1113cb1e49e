/*
 * Finds the data and plug-in folders by trying candidates in order, starting from the location of
 * the running executable. Both lookups can fall back on or prefer the marker file of a build tree,
 * read anew on each request, and an empty string means not found.
 */
#include "services/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool IsFolder(const fs::path& p)
{
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The value of key from the build tree's marker ("key=value" lines); empty outside a build tree.
std::string BuildTreeValue(std::string_view key)
{
    const fs::path exe = ExecutableFolder();
    if (exe.empty()) return {};
    // exe ends in a slash, so the first parent_path merely strips it: "/b/bin/" becomes "/b/bin"
    // and then "/b".
    for (const fs::path& folder : {exe, exe.parent_path().parent_path()}) {
        std::ifstream marker(folder / kBuildTreeMarker);
        if (!marker) continue;
        for (std::string line; std::getline(marker, line);)
            if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=')
                return line.substr(key.size() + 1);
        // The nearest marker decides, even when it lacks the key.
        return {};
    }
    return {};
}

} // namespace

std::string ExecutableFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return WithSlash(exe.parent_path().string());
}

std::string DataFolder()
{
    if (const char* env = std::getenv("KUMIRONA_DATA_DIR"); env && *env) return WithSlash(env);
    if (const std::string exe = ExecutableFolder(); !exe.empty()) {
        const fs::path installed = fs::path(exe) / ".." / "share" / "kumirona";
        // Resolves the ".." in the text alone: "/opt/bin/../share/kumirona" becomes
        // "/opt/share/kumirona".
        if (IsFolder(installed)) return WithSlash(installed.lexically_normal().string());
    }
    return WithSlash(BuildTreeValue("data"));
}

std::string PluginFolder()
{
    if (std::string built = BuildTreeValue("plugins"); !built.empty()) return WithSlash(std::move(built));
    const std::string exe = ExecutableFolder();
    if (exe.empty()) return {};
    return WithSlash((fs::path(exe) / ".." / "lib" / "kumirona" / "plugins").lexically_normal().string());
}
