#pragma once
// What a second start sends to the running program: the file names to open, in order. The
// payload is a magic word followed by each name and a NUL byte, at most kHandOverLimit bytes, so
// a name holding a line feed stays one name. Anything else is garbage and opens nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kHandOverLimit = 16000;
inline constexpr std::string_view kHandOverMagic{"KUMIRONA-OPEN\0", 14};

// Names that would overflow the limit are left out (the ones before them are sent).
std::string EncodeHandOver(const std::vector<std::string>& names);
// The names of a well-formed payload; nullopt for garbage or a payload over the limit. Names
// that are empty or not absolute are dropped.
std::optional<std::vector<std::string>> DecodeHandOver(std::string_view payload);

// The socket's own folder in the base. The cache's "kumirona" folder holds the thumbnails and
// may be open to reading, so the socket never shares it.
inline constexpr std::string_view kSocketFolderName = "kumirona-instance";

// The socket's folder: base + "/" + kSocketFolderName, created with mode 0700 when missing. It is used only
// when lstat shows a real folder (no symlink) owned by this user with mode 0700; otherwise false
// and error says why, so that nobody else can squat the name or read the names sent to it.
bool PrepareSocketFolder(const std::string& base, std::string& folder, std::string& error);
// True when base may hold our folder: an absolute path to a real folder owned by this user that
// no one else may write to (the runtime folder must also be closed to others).
bool IsPrivateBase(const std::string& base, bool closedToOthers);

// What a connection attempt to a socket file tells, without waiting: Listening (it accepted),
// Busy (a live server whose backlog is full), Refused (nobody listens: a leftover), Missing (no
// such file), Failed (anything else).
enum class SocketProbe { Listening, Busy, Refused, Missing, Failed };
SocketProbe ProbeSocket(const std::string& path);
// Removes path only when it is a socket owned by this user and nobody listens on it.
bool RemoveStaleSocket(const std::string& path);
// True when the process at the other end of a connected local socket runs as this user.
bool PeerIsSameUser(int socketFd);
