/*
 * Decides by extension whether a file can be opened, measures files without opening them, and
 * deletes files by wildcard. The functions share no state, and they report failure through the
 * return value: false, -1 or a lower count.
 */
#include "services/file_helpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

std::string UpperAscii(std::string_view text)
{
    // Changes ASCII letters alone, so the result does not depend on the locale and UTF-8 bytes
    // pass through.
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

} // namespace

bool IsOpenableExtension(std::string_view extraList, std::string_view fileName)
{
    const std::size_t slash = fileName.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    // The dot is searched in the last component, so "a.b/photo" has no extension.
    if (dot == std::string_view::npos) return false;
    const std::string extension = UpperAscii(base.substr(dot));

    for (const char* known : {".BMP", ".JPG", ".JPEG", ".TIF", ".TIFF"})
        if (extension == known) return true;

    std::size_t start = 0;
    // With <= the loop also visits an empty last entry; it ends because start becomes size + 1
    // after that.
    while (start <= extraList.size()) {
        std::size_t comma = extraList.find(',', start);
        if (comma == std::string_view::npos) comma = extraList.size();
        std::string_view entry = Trimmed(extraList.substr(start, comma - start));
        // A user who types ".png" means the same as "png".
        if (!entry.empty() && entry.front() == '.') entry.remove_prefix(1);
        // Compared without the dot: g++ 12 at -O3 warns falsely about "." + std::string.
        if (!entry.empty() && std::string_view(extension).substr(1) == UpperAscii(entry)) return true;
        start = comma + 1;
    }
    return false;
}

std::int64_t FileSizeOf(const std::string& fileName)
{
    struct stat st {};
    if (fileName.empty() || stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    // AT_EACCESS tests the effective user, as open would, where plain access tests the real one.
    if (faccessat(AT_FDCWD, fileName.c_str(), R_OK, AT_EACCESS) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

int DeleteMatchingFiles(const std::string& wildcardPath)
{
    const std::size_t slash = wildcardPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : wildcardPath.substr(0, slash);
    const std::string pattern = slash == std::string::npos ? wildcardPath : wildcardPath.substr(slash + 1);
    if (pattern.empty()) return 0;

    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return 0;
    DIR* dir = fdopendir(folderFd);
    if (!dir) {
        // fdopendir takes over the descriptor only on success, so it is closed by hand here.
        close(folderFd);
        return 0;
    }
    // Names are collected first, so that no file is removed while the folder is still being read.
    std::vector<std::string> matches;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // With flags 0 a leading dot is not special: "*.sam" also matches ".a.sam".
        if (fnmatch(pattern.c_str(), entry->d_name, 0) == 0) matches.emplace_back(name);
    }
    int deleted = 0;
    for (const std::string& name : matches) {
        struct stat st {};
        // lstat: a symlink is never followed; unlinkat without AT_REMOVEDIR cannot remove a folder
        // even if one took the name meanwhile.
        if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlinkat(folderFd, name.c_str(), 0) == 0) ++deleted;
    }
    // Also closes folderFd, so it has to follow the last fstatat and unlinkat.
    closedir(dir);
    return deleted;
}
