#include "browser/trash.h"
#include "base/translate_noop.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "imagekit/unique_fd.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kInfoExtension = ".trashinfo";

std::string SystemError(int e)
{
    return std::strerror(e);
}

// Makes folder and its missing ancestors with mode 0700; true when folder is a directory then.
bool MakeFolders(const fs::path& folder, std::string& reason)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        reason = "ごみ箱のフォルダー " + folder.string() + " がフォルダーではありません";
        return false;
    }
    if (folder.has_parent_path() && folder.parent_path() != folder && !MakeFolders(folder.parent_path(), reason))
        return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = "ごみ箱のフォルダー " + folder.string() + " を作れません: " + SystemError(errno);
        return false;
    }
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        reason = "ごみ箱のフォルダー " + folder.string() + " を作れません";
        return false;
    }
    return true;
}

// A folder of a volume's trash: made 0700 when missing; used only when it is a real directory
// (no symlink) of ours, since anyone may write in the volume's top folder.
bool OwnFolder(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The trash of a volume: $topdir/.Trash/$uid when $topdir/.Trash is a real sticky directory,
// else $topdir/.Trash-$uid. Empty when neither can be used.
fs::path VolumeTrash(const fs::path& topdir)
{
    const std::string uid = std::to_string(::geteuid());
    const fs::path shared = topdir / ".Trash";
    struct stat st {};
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const fs::path mine = shared / uid;
        if (OwnFolder(mine) && OwnFolder(mine / "files") && OwnFolder(mine / "info")) return mine;
    }
    const fs::path own = topdir / (".Trash-" + uid);
    if (OwnFolder(own) && OwnFolder(own / "files") && OwnFolder(own / "info")) return own;
    return {};
}

fs::path NearestExisting(fs::path p)
{
    struct stat st {};
    while (::stat(p.c_str(), &st) != 0 && p.has_parent_path() && p.parent_path() != p) p = p.parent_path();
    return p;
}

// The name in the trash: the file's own, shortened so that its .trashinfo and a number fit a
// file name; the extension is kept.
std::string TrashName(const std::string& name, int n)
{
    constexpr std::size_t kMax = 255 - kInfoExtension.size() - 8;
    std::string stem = name, ext;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.size() - dot <= 16) {
        stem = name.substr(0, dot);
        ext = name.substr(dot);
    }
    if (stem.size() + ext.size() > kMax) {
        std::size_t keep = kMax - ext.size();
        while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) --keep; // whole UTF-8 letters
        stem.resize(keep);
    }
    if (n > 1) stem += "." + std::to_string(n);
    return stem + ext;
}

bool WriteAll(int fd, const std::string& text)
{
    const char* p = text.data();
    std::size_t n = text.size();
    while (n > 0) {
        const ssize_t k = ::write(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

} // namespace

std::string TrashInfoText(std::string_view escapedPath, std::time_t deleted)
{
    std::tm local{};
    ::localtime_r(&deleted, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + std::string(escapedPath) + "\nDeletionDate=" + date + "\n";
}

fs::path HomeTrashFolder()
{
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return fs::path(data) / "Trash";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return fs::path(home) / ".local" / "share" / "Trash";
    return {};
}

TrashVolume VolumeOfFolder(const fs::path& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return {};
    TrashVolume v{static_cast<std::uint64_t>(st.st_dev), folder};
    for (fs::path p = folder; p.has_parent_path() && p.parent_path() != p; p = p.parent_path()) {
        struct stat up {};
        if (::stat(p.parent_path().c_str(), &up) != 0 || up.st_dev != st.st_dev) break;
        v.topdir = p.parent_path();
    }
    return v;
}

FreedesktopTrash::FreedesktopTrash(fs::path homeTrash, std::function<TrashVolume(const fs::path&)> volumeOf)
    : home_(std::move(homeTrash)), volumeOf_(std::move(volumeOf))
{
}

bool FreedesktopTrash::MoveToTrash(const fs::path& file, std::string& reason)
{
    const TrashOutcome r = Trash(file);
    reason = r.reason;
    return r.done;
}

TrashOutcome FreedesktopTrash::Trash(const fs::path& file) const
{
    TrashOutcome r;
    std::error_code ec;
    struct stat st {};
    if (file.filename().empty() || ::lstat(file.c_str(), &st) != 0) {
        r.reason = QT_TRANSLATE_NOOP("trash", "ファイルが見つかりません");
        return r;
    }
    // The folder resolved, the file itself not: a link goes to the trash as the link.
    const fs::path folder = fs::canonical(fs::absolute(file, ec).parent_path(), ec);
    if (ec) {
        r.reason = "ファイルのフォルダーがわかりません: " + ec.message();
        return r;
    }
    const fs::path absolute = folder / file.filename();

    const fs::path home = home_.empty() ? HomeTrashFolder() : home_;
    const TrashVolume volume = volumeOf_(folder);
    fs::path trash;
    std::string recorded; // Path= before escaping
    if (!home.empty() && volume.device == volumeOf_(NearestExisting(home)).device) {
        if (!MakeFolders(home / "files", r.reason) || !MakeFolders(home / "info", r.reason)) return r;
        trash = home;
        recorded = absolute.string();
    } else {
        // Never copied into the home trash: that is slow for big files and leaves the volume full.
        trash = volume.topdir.empty() ? fs::path() : VolumeTrash(volume.topdir);
        if (trash.empty()) {
            r.reason = QT_TRANSLATE_NOOP("trash",
                                         "このファイルのあるボリュームにごみ箱を作れないため、ごみ箱へ移動できません");
            return r;
        }
        // Relative to the volume's top, so the entry stays right wherever the volume is mounted.
        recorded = absolute.lexically_relative(volume.topdir).string();
        if (recorded.empty() || recorded.starts_with("..")) recorded = absolute.string();
    }
    const std::string info = TrashInfoText(PercentEncode(recorded), std::time(nullptr));
    const std::string name = absolute.filename().string();
    for (int n = 1; n <= 1000; ++n) {
        const std::string entry = TrashName(name, n);
        const fs::path infoFile = trash / "info" / (entry + std::string(kInfoExtension));
        const fs::path target = trash / "files" / entry;
        // The .trashinfo is made exclusively first: it claims the name against other programs.
        UniqueFd fd(::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0 && errno == EEXIST) continue;
        if (fd.get() < 0) {
            r.reason = "ごみ箱の情報ファイルを作れません: " + SystemError(errno);
            return r;
        }
        struct stat taken {};
        if (::lstat(target.c_str(), &taken) == 0) {
            ::unlink(infoFile.c_str()); // a leftover without its .trashinfo: leave it, take the next name
            continue;
        }
        const bool written = WriteAll(fd.get(), info) && ::fsync(fd.get()) == 0;
        const int writeError = errno;
        if (::close(fd.release()) != 0 || !written) {
            ::unlink(infoFile.c_str());
            r.reason = "ごみ箱の情報ファイルを書けません: " + SystemError(written ? errno : writeError);
            return r;
        }
        const FileOpResult moved = RenameNoReplace(absolute, target);
        const int moveError = errno;
        if (moved == FileOpResult::Exists) {
            ::unlink(infoFile.c_str());
            continue;
        }
        if (moved != FileOpResult::Done) {
            ::unlink(infoFile.c_str());
            r.reason = "ごみ箱へ移動できません: " + SystemError(moveError);
            return r;
        }
        r.done = true;
        r.trashed = target;
        return r;
    }
    r.reason = QT_TRANSLATE_NOOP("trash", "ごみ箱に空いた名前がありません");
    return r;
}
