#pragma once
// File operations of the browser that never lose a file: renames, moves and copies never replace
// an existing name; generated files (thumbnails, archives, catalogue pages) are written to a fresh
// temporary file in the target folder and renamed into place, so a symlink planted at the target
// is replaced, never followed. Names typed by the user are checked before they are used.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

enum class FileOpResult {
    Done,
    Exists, // the target name is taken; nothing was changed
    Failed, // nothing was changed (errno-style reason in the text of the caller's choice)
};

// Renames within one file system; refuses when the target exists (also for a dangling symlink).
FileOpResult RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Copies a regular file to a new name (created exclusively, mode and modification time kept);
// a half-written copy is removed.
FileOpResult CopyNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Rename, or across file systems a copy and then the removal of the source.
FileOpResult MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Why a name typed for a file or folder cannot be used: empty, ".", "..", or holding "/" or a
// NUL. Empty text when the name is fine.
std::string TypedNameRefusal(std::string_view name);

// Writes bytes as file: a new temporary file beside it (created exclusively, never through a
// symlink), then a rename over the name. durable flushes file and folder to disk first.
// A failure leaves whatever was at the name untouched and no temporary file behind.
bool WriteGeneratedFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, bool durable);
// The same written piece by piece: Open creates the temporary file, Commit renames it over the
// name; destroying an uncommitted file removes the temporary file.
class GeneratedFile {
public:
    GeneratedFile() = default;
    ~GeneratedFile();
    GeneratedFile(const GeneratedFile&) = delete;
    GeneratedFile& operator=(const GeneratedFile&) = delete;
    // mode: of the new file (before the umask).
    bool Open(const std::filesystem::path& file, unsigned mode = 0666);
    bool Write(const void* data, std::size_t size);
    // The modification time the file will have.
    bool SetModified(std::int64_t seconds);
    // replace false: refuses (false, errno EEXIST) when the name is taken.
    bool Commit(bool durable, bool replace = true);

private:
    void Discard();
    std::filesystem::path target_, temp_;
    int fd_ = -1;
    bool ok_ = false;
};

// The prefix of the temporary names WriteGeneratedFile uses (so that leftovers of a killed
// program can be recognised and removed from our own cache folder).
inline constexpr std::string_view kTemporaryPrefix = ".kumirona-tmp-";

// True when a new file can be created in folder: a uniquely named file is created exclusively and
// removed at once, so no existing file is ever touched.
bool FolderIsWritable(const std::filesystem::path& folder);

// Modification time in whole seconds since the epoch, following symlinks; false when missing.
bool ModificationTime(const std::filesystem::path& file, std::int64_t& seconds);
// True for a regular file (following symlinks).
bool IsRegularFile(const std::filesystem::path& file);

// The desktop trash, filled in by the window layer (the kit has no desktop).
class TrashCan {
public:
    virtual ~TrashCan() = default;
    // False when the file could not be trashed (it then stays where it was); reason says why.
    virtual bool MoveToTrash(const std::filesystem::path& file, std::string& reason) = 0;
};

// A path for a URL (catalogue links, the trash's Path=): every byte but letters, digits, "-._~"
// and "/" as %XX.
std::string PercentEncode(std::string_view text);
// The same with the bytes kept as they are chosen by keep.
std::string PercentEncode(std::string_view text, bool (*keep)(unsigned char c));
