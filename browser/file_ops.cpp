/*
 * Provides file operations built around two guarantees: a rename, copy or move refuses an existing
 * target, and a generated file reaches its name only once it is completely written. GeneratedFile
 * is used as Open, Write, optionally SetModified, then Commit; a failed Open or Write clears ok_,
 * which makes Commit refuse. WriteGeneratedFile runs that sequence in one call. Results come back
 * as values, and errno matters between the functions: MoveNoReplace reads it after
 * RenameNoReplace.
 */
#include "browser/file_ops.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "imagekit/unique_fd.h"

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& p)
{
    // lstat, so a symlink counts as existing even when its target is gone.
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

std::string RandomLetters(int count)
{
    thread_local std::mt19937_64 engine{(std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}() ^
                                        static_cast<std::uint64_t>(::getpid())};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    std::uint64_t r = engine();
    // Each character uses up a factor of 62. Ten characters need 62^10, about 8.4e17, which one
    // 64-bit draw covers; for many more a single draw would not be enough.
    for (int i = 0; i < count; ++i, r /= 62) s += kLetters[r % 62];
    return s;
}

fs::path FolderOf(const fs::path& file)
{
    // A bare name such as a.jpg has no parent path, and an empty path cannot be opened as a
    // folder.
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A new empty file in folder named prefix + random letters, opened for writing.
int CreateUnique(const fs::path& folder, const std::string& prefix, fs::path& created, mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = folder / (prefix + RandomLetters(10));
        const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a name collision is worth another try; other errors, such as a missing folder,
        // would repeat.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t k = ::write(fd, p, std::min<std::size_t>(n, std::size_t{1} << 30));
        if (k < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (k <= 0) return false;
        p += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

void SyncFolder(const fs::path& folder)
{
    // A rename is durable only once its folder is synced. This is best effort: errors are ignored.
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

} // namespace

FileOpResult RenameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return FileOpResult::Done;
    if (errno == EEXIST) return FileOpResult::Exists;
    if (errno != EINVAL && errno != ENOSYS) return FileOpResult::Failed;
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing name.
    struct stat st {};
    // Folders cannot be hard-linked, so they have no fallback.
    if (::lstat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FileOpResult::Failed;
    if (::link(from.c_str(), to.c_str()) != 0) return errno == EEXIST ? FileOpResult::Exists : FileOpResult::Failed;
    // If the old name cannot be removed, the new link goes again, so the file does not end up
    // under two names.
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str());
        return FileOpResult::Failed;
    }
    return FileOpResult::Done;
}

FileOpResult CopyNoReplace(const fs::path& from, const fs::path& to)
{
    // O_NONBLOCK keeps the open from hanging on a pipe without a writer; the fstat check then
    // refuses whatever is not a regular file.
    UniqueFd in(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) return FileOpResult::Failed;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return FileOpResult::Failed;
    if (Exists(to)) return FileOpResult::Exists;
    // O_EXCL still catches a file that appeared after the Exists check.
    UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777));
    if (out.get() < 0) return errno == EEXIST ? FileOpResult::Exists : FileOpResult::Failed;
    std::uint8_t buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t k = ::read(in.get(), buffer, sizeof buffer);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) ok = false;
        if (k <= 0) break;
        if (!WriteAll(out.get(), buffer, static_cast<std::size_t>(k))) {
            ok = false;
            break;
        }
    }
    if (ok) {
        // Set after the last write, because writing would change the modification time again.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.get(), times);
        // close can report a late write error, so its result counts. release hands the descriptor
        // over so that it is not closed twice.
        ok = ::close(out.release()) == 0;
    }
    if (!ok) {
        ::unlink(to.c_str());
        return FileOpResult::Failed;
    }
    return FileOpResult::Done;
}

FileOpResult MoveNoReplace(const fs::path& from, const fs::path& to)
{
    const FileOpResult r = RenameNoReplace(from, to);
    // Only a move across file systems goes on to copying. errno still holds the reason from the
    // failed rename, so no call may come between.
    if (r != FileOpResult::Failed || errno != EXDEV) return r;
    const FileOpResult c = CopyNoReplace(from, to);
    if (c != FileOpResult::Done) return c;
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str()); // keep exactly one copy
        return FileOpResult::Failed;
    }
    return FileOpResult::Done;
}

// Returns the message to show, or an empty string when the name can be used.
std::string TypedNameRefusal(std::string_view name)
{
    if (name.empty()) return "名前が入力されていません";
    if (name == "." || name == "..") return "「.」と「..」は名前に使えません";
    if (name.find('/') != std::string_view::npos) return "名前に「/」は使えません";
    if (name.find('\0') != std::string_view::npos) return "名前に使えない文字が含まれています";
    return {};
}

GeneratedFile::~GeneratedFile()
{
    Discard();
}

void GeneratedFile::Discard()
{
    if (fd_ >= 0) ::close(fd_);
    // After a successful Commit temp_ is empty, so the destructor leaves the finished file alone.
    if (!temp_.empty()) ::unlink(temp_.c_str());
    fd_ = -1;
    temp_.clear();
    ok_ = false;
}

bool GeneratedFile::Open(const fs::path& file, unsigned mode)
{
    Discard();
    target_ = file;
    // The temporary file lies in the target's own folder, because rename works only within one
    // file system.
    fd_ = CreateUnique(FolderOf(file), std::string(kTemporaryPrefix), temp_, static_cast<mode_t>(mode));
    // CreateUnique leaves the last name it tried in temp_ even on failure; without clearing it,
    // Discard could delete a file that is not ours.
    if (fd_ < 0) temp_.clear();
    ok_ = fd_ >= 0;
    return ok_;
}

bool GeneratedFile::Write(const void* data, std::size_t size)
{
    if (ok_) ok_ = WriteAll(fd_, static_cast<const std::uint8_t*>(data), size);
    return ok_;
}

bool GeneratedFile::SetModified(std::int64_t seconds)
{
    if (!ok_) return false;
    const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    // Call this after the last Write, which would move the time again. A failure here does not
    // stop Commit.
    return ::futimens(fd_, times) == 0;
}

bool GeneratedFile::Commit(bool durable, bool replace)
{
    if (!ok_) {
        Discard();
        return false;
    }
    // Synced before the rename, so that after a crash the target name does not stand for unwritten
    // data.
    bool ok = !durable || ::fsync(fd_) == 0;
    if (::close(fd_) != 0) ok = false;
    // Cleared even when close failed, so that Discard does not close the number a second time.
    fd_ = -1;
    // rename replaces a symlink at the name itself; a folder at the name makes it fail.
    if (ok && replace) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (ok && !replace) ok = RenameNoReplace(temp_, target_) == FileOpResult::Done;
    if (!ok) {
        // Discard's own calls may overwrite errno, and the caller needs the reason for the
        // failure.
        const int e = errno;
        Discard();
        errno = e;
        return false;
    }
    temp_.clear();
    ok_ = false;
    if (durable) SyncFolder(FolderOf(target_));
    return true;
}

bool WriteGeneratedFile(const fs::path& file, std::span<const std::uint8_t> bytes, bool durable)
{
    GeneratedFile out;
    // Any failing step ends the chain, and the destructor of out removes the temporary file.
    return out.Open(file) && out.Write(bytes.data(), bytes.size()) && out.Commit(durable);
}

bool FolderIsWritable(const fs::path& folder)
{
    fs::path probe;
    // Really creating a file also detects a read-only mount, which permission bits do not show.
    UniqueFd fd(CreateUnique(folder, ".kumirona-probe-", probe, 0600));
    if (fd.get() < 0) return false;
    ::unlink(probe.c_str());
    return true;
}

bool ModificationTime(const fs::path& file, std::int64_t& seconds)
{
    struct stat st {};
    // stat follows symlinks, so the time is that of the file behind the link.
    if (::stat(file.c_str(), &st) != 0) return false;
    seconds = st.st_mtim.tv_sec;
    return true;
}

bool IsRegularFile(const fs::path& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string PercentEncode(std::string_view text, bool (*keep)(unsigned char c))
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Unsigned, since a negative char would give an index outside kHex. A space (0x20) becomes
        // %20, and the two bytes C3 A9 become %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string PercentEncode(std::string_view text)
{
    // The slash is kept so that an encoded path still separates its folders.
    return PercentEncode(text, [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_' || c == '~' || c == '/';
    });
}
