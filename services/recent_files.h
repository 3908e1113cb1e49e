#pragma once
// Recently used pictures: the program's own list of the last ten opened or saved (most recent
// first, in the settings store) and the desktop's shared list, $XDG_DATA_HOME/recently-used.xbel,
// which every program reads and writes. Our edit of the shared file touches only the entry of the
// picture at hand; every other entry and everything we do not understand is kept as it was.

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kRecentFileCount = 10;

// The program's list as stored (group "RecentFiles", values File0..File9), most recent first.
std::vector<std::string> ReadRecentFiles();
void WriteRecentFiles(const std::vector<std::string>& files);
void ClearRecentFiles();
// path put first, an older mention of it dropped, the list cut to ten.
std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& path);

// The desktop's recent-files list: $XDG_DATA_HOME/recently-used.xbel, XDG_DATA_HOME counting only
// when absolute, else ~/.local/share.
std::filesystem::path DesktopRecentFile();
// file:// address of an absolute path, bytes outside the safe set escaped as %XX.
std::string FileUri(const std::string& path);
// The path of a file:// address (escapes undone); empty when href is no local file address.
std::string PathOfFileUri(std::string_view href);

// The shared list's text with path noted as used by us at stamp (an ISO 8601 UTC time): its entry's
// modified and visited times set and our application's count raised, or a new entry added. False
// (out untouched) when existing is not a well-formed bookmark list; an empty existing starts one.
bool MergeRecentXbel(std::string_view existing, const std::string& path, const std::string& mimeType,
                     const std::string& stamp, std::string& out);
// "2027-01-04T22:00:00Z"
std::string XbelStamp(std::time_t when);

enum class DesktopRecentResult { Written, Malformed, Failed };
// Notes path in the shared list at file: read, merged and written back atomically (the file's
// mode kept; a new file readable by its owner only). A malformed file is left as it is.
DesktopRecentResult NoteDesktopRecentFile(const std::filesystem::path& file, const std::string& path,
                                          const std::string& mimeType, std::time_t when);

// What an opened or saved picture does to both lists (the shared one at DesktopRecentFile()).
void NoteRecentFile(const std::string& path);
// The MIME type the desktop knows a picture by, from its name's extension.
std::string PictureMimeType(const std::string& path);
