/*
 * Packs file names into one byte string for a running instance, unpacks such a string again, and
 * checks the Unix socket side of the exchange. Encoding and decoding share the magic word and the
 * size limit, so what one produces the other accepts. The base, the folder, the socket file and
 * the peer process are each compared with the effective user id. Paths are looked at with lstat,
 * so a symbolic link is judged as a link and not as its target.
 */
#include "services/handover.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

std::string EncodeHandOver(const std::vector<std::string>& names)
{
    // The magic's length of 14 counts its own NUL, so the first name starts right after that byte.
    std::string payload(kHandOverMagic);
    for (const std::string& name : names) {
        // A NUL inside a name would make the receiver split it in two.
        if (name.empty() || name.find('\0') != std::string::npos) continue;
        // Stopping here, not skipping, keeps what is sent an unbroken run from the front; the 1 is
        // the name's closing NUL.
        if (payload.size() + name.size() + 1 > kHandOverLimit) break;
        payload += name;
        payload += '\0';
    }
    return payload;
}

std::optional<std::vector<std::string>> DecodeHandOver(std::string_view payload)
{
    if (payload.size() > kHandOverLimit || payload.substr(0, kHandOverMagic.size()) != kHandOverMagic)
        return std::nullopt;
    payload.remove_prefix(kHandOverMagic.size());
    // The loop relies on this: with a NUL at the very end, find always succeeds and end + 1 cannot
    // wrap around.
    if (!payload.empty() && payload.back() != '\0') return std::nullopt;
    std::vector<std::string> names;
    while (!payload.empty()) {
        const std::size_t end = payload.find('\0');
        const std::string_view name = payload.substr(0, end);
        if (!name.empty() && name.front() == '/') names.emplace_back(name);
        payload.remove_prefix(end + 1);
    }
    return names;
}

bool IsPrivateBase(const std::string& base, bool closedToOthers)
{
    struct stat st {};
    if (base.empty() || base.front() != '/' || ::lstat(base.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    // With mode 0755 a base passes the 022 mask but fails 077.
    const mode_t forbidden = closedToOthers ? 077 : 022;
    return (st.st_mode & forbidden) == 0;
}

bool PrepareSocketFolder(const std::string& base, std::string& folder, std::string& error)
{
    folder = base + "/" + std::string(kSocketFolderName);
    // An existing entry is no error yet; the lstat checks below decide whether it can be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = std::generic_category().message(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        error = std::generic_category().message(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = S_ISLNK(st.st_mode) ? "it is a symbolic link" : "it is not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        error = "it belongs to another user (uid " + std::to_string(st.st_uid) + ")";
        return false;
    }
    // The mask takes in the set-id and sticky bits, so 02700 is refused too.
    if ((st.st_mode & 07777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        error = std::string("its mode is ") + mode + ", not 0700";
        return false;
    }
    return true;
}

namespace {

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // The strict limit leaves at least one zero byte after the path, from the clearing above.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

} // namespace

SocketProbe ProbeSocket(const std::string& path)
{
    sockaddr_un address;
    if (!FillAddress(path, address)) return SocketProbe::Failed;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return SocketProbe::Failed;
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Kept before close, which may change errno.
    const int e = errno;
    ::close(fd);
    if (rc == 0 || e == EINPROGRESS) return SocketProbe::Listening;
    if (e == EAGAIN) return SocketProbe::Busy;
    if (e == ECONNREFUSED) return SocketProbe::Refused;
    if (e == ENOENT) return SocketProbe::Missing;
    return SocketProbe::Failed;
}

bool RemoveStaleSocket(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) return false;
    // Only a refused connection proves nobody listens; a timeout may be a busy first instance.
    if (ProbeSocket(path) != SocketProbe::Refused) return false;
    return ::unlink(path.c_str()) == 0;
}

bool PeerIsSameUser(int socketFd)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    if (socketFd < 0 || ::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return false;
    return cred.uid == ::geteuid();
}
