/*
 * Finds the plugin folder from the running program's own path: the build folder's when the program
 * lies inside it, else one beside the program's folder.
 */
#include "app/plugin_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    // Compares whole path components, so /a/build2/x is not inside /a/build.
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end() && rest != file.end();
}

} // namespace

std::string DefaultPluginFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path build = std::filesystem::weakly_canonical(KUMIRONA_BUILD_DIR, error);
    if (!program.empty() && !build.empty() && Inside(program, build)) return (build / "plugins").string() + "/";
    if (program.empty()) return {};
    // /usr/bin/kumirona gives /usr/lib/kumirona/plugins/.
    return (program.parent_path().parent_path() / "lib" / "kumirona" / "plugins").string() + "/";
}
