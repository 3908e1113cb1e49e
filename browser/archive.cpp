/*
 * Packs a folder's thumbnails into one archive stream and reads such a stream back, either
 * unpacking the entries or only judging them. Both reading entry points wrap their source in an
 * Input and hand it to ReadArchive, which takes header fields strictly in stored order and passes
 * the data to UnpackEntry or ScanEntry. The stream has no index, so an entry's data must be
 * consumed or skipped in full before the next header can be read. Writing first collects the file
 * list, because the count precedes the entries, then sends everything through one GeneratedFile
 * that takes its final name at Commit.
 */
#include "browser/archive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "browser/file_ops.h"
#include "browser/thumbnail_store.h"

namespace fs = std::filesystem;

namespace {

// Bytes from a file descriptor or from memory, through one small buffer.
class Input {
public:
    // The descriptor is borrowed: the caller opens and closes it, and it must stay open while this
    // object is used.
    Input(int fd, std::uint64_t fileSize) : fd_(fd), fileSize_(fileSize) {}
    // The bytes are not copied, so they must outlive this object.
    Input(const std::uint8_t* data, std::size_t size) : mem_(data), memSize_(size) {}

    // Up to n bytes; fewer only at the end.
    std::size_t Read(void* out, std::size_t n)
    {
        auto* dst = static_cast<std::uint8_t*>(out);
        std::size_t got = 0;
        while (got < n) {
            // Fill is called only once the buffer is used up. A read error ends the loop just like
            // the end of the input, so callers see both as a short count.
            if (pos_ == len_ && !Fill()) break;
            const std::size_t k = std::min(n - got, len_ - pos_);
            std::memcpy(dst + got, buf_ + pos_, k);
            pos_ += k;
            got += k;
        }
        return got;
    }
    bool Byte(std::uint8_t& b) { return Read(&b, 1) == 1; }

    // Passes over n bytes without reading them where the input allows (a file is seeked, so an
    // entry of gigabytes costs nothing); false when the input ends first.
    bool Skip(std::uint64_t n)
    {
        // Bytes already buffered are used up first. With 100 bytes left in the buffer and n =
        // 5000, pos_ moves by 100 and 4900 remain to be passed over in the source itself.
        const std::size_t buffered = std::min<std::uint64_t>(n, len_ - pos_);
        pos_ += buffered;
        n -= buffered;
        if (n == 0) return true;
        if (mem_) {
            // Comparing with what is left, instead of adding n to memPos_, cannot overflow. On
            // failure the position moves to the end, so later reads deliver nothing.
            if (n > memSize_ - memPos_) {
                memPos_ = memSize_;
                return false;
            }
            memPos_ += static_cast<std::size_t>(n);
            return true;
        }
        // The buffer is empty by now, so the descriptor's offset is also the logical position of
        // this input.
        const off_t at = ::lseek(fd_, 0, SEEK_CUR);
        // Seeking beyond the end of a regular file succeeds, so a cut entry would go unnoticed
        // without this comparison with the size. In a file of 100 bytes, skipping 30 from offset
        // 80 gives 110 and fails.
        if (at < 0 || static_cast<std::uint64_t>(at) + n > fileSize_) {
            ::lseek(fd_, 0, SEEK_END);
            return false;
        }
        return ::lseek(fd_, static_cast<off_t>(n), SEEK_CUR) >= 0;
    }

private:
    // Replaces the whole buffer, so it may run only when pos_ == len_; unread bytes would be lost
    // otherwise. False means that nothing more came.
    bool Fill()
    {
        pos_ = len_ = 0;
        if (mem_) {
            const std::size_t k = std::min(sizeof buf_, memSize_ - memPos_);
            std::memcpy(buf_, mem_ + memPos_, k);
            memPos_ += k;
            len_ = k;
            return k > 0;
        }
        for (;;) {
            const ssize_t k = ::read(fd_, buf_, sizeof buf_);
            // A read interrupted by a signal has delivered nothing and is simply repeated.
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) return false;
            len_ = static_cast<std::size_t>(k);
            return true;
        }
    }

    int fd_ = -1;
    std::uint64_t fileSize_ = 0;
    // Non-null selects memory as the source; null selects the descriptor.
    const std::uint8_t* mem_ = nullptr;
    std::size_t memSize_ = 0, memPos_ = 0;
    std::uint8_t buf_[65536];
    // The unread bytes are buf_[pos_] up to buf_[len_ - 1], and pos_ never exceeds len_.
    std::size_t pos_ = 0, len_ = 0;
};

// Takes exactly n ASCII digits, without sign or blanks, so s needs no terminating zero. When it
// returns false, value holds only the digits before the bad character.
bool Digits(const char* s, int n, int& value)
{
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// Needs 10 readable bytes. The day table allows 29 for February and the leap test then settles
// that day: 2024/02/29 passes, while 2023/02/29 and 1900/02/29 fail.
bool ParseDate(const char* s, int& y, int& m, int& d)
{
    if (s[4] != '/' || s[7] != '/') return false;
    if (!Digits(s, 4, y) || !Digits(s + 5, 2, m) || !Digits(s + 8, 2, d)) return false;
    if (m < 1 || m > 12 || d < 1) return false;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d > kDays[m - 1]) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return !(m == 2 && d == 29 && !leap);
}

// Needs 8 readable bytes. A leap second such as 23:59:60 is refused, which is why DateTimeTexts
// limits the seconds it writes to 59.
bool ParseTime(const char* s, int& h, int& n, int& sec)
{
    if (s[2] != ':' || s[5] != ':') return false;
    if (!Digits(s, 2, h) || !Digits(s + 3, 2, n) || !Digits(s + 6, 2, sec)) return false;
    return h <= 23 && n <= 59 && sec <= 59;
}

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not run
// into a sign bit. The bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
std::uint32_t Le32(const std::uint8_t* b)
{
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

void PutLe32(std::uint8_t* b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Reads one zero-ended name: 1 read, 0 input ended, -1 longer than allowed.
int ReadName(Input& in, std::string& name)
{
    name.clear();
    std::uint8_t b = 0;
    for (;;) {
        if (!in.Byte(b)) return 0;
        if (b == 0) return 1;
        // The zero byte is tested first, so a name of exactly 1023 bytes is accepted and the
        // 1024th non-zero byte makes it too long. The limit also bounds the memory that a stream
        // without a zero byte can use.
        if (name.size() >= static_cast<std::size_t>(kArchiveMaxNameBytes)) return -1;
        name.push_back(static_cast<char>(b));
    }
}

// Copies one entry's data into a new file of the destination; the fate says what came of it.
// False when the input ended inside the data.
bool UnpackEntry(Input& in, const fs::path& destination, bool replace, const std::string& name, std::uint32_t size,
                 std::time_t modified, ArchiveEntryFate& fate)
{
    GeneratedFile out;
    const fs::path target = destination / name;
    // A failed Open does not end the function: the data must still be read so that the input
    // stands at the next header.
    const bool open = out.Open(target);
    bool allSpaces = true;
    std::uint8_t chunk[16384];
    std::uint32_t left = size;
    while (left > 0) {
        const std::size_t k = std::min<std::size_t>(left, sizeof chunk);
        if (in.Read(chunk, k) != k) {
            fate = ArchiveEntryFate::CutShort; // out removes its temporary file
            return false;
        }
        // Once a byte other than a space has been seen, later chunks are not examined again.
        if (allSpaces) allSpaces = std::all_of(chunk, chunk + k, [](std::uint8_t c) { return c == 0x20; });
        if (open) out.Write(chunk, k);
        left -= static_cast<std::uint32_t>(k);
    }
    // Leaving without Commit discards what was written, so a placeholder never takes the place of
    // an existing file. This test comes before the one for open, so a placeholder is reported as
    // such even when no file could be created.
    if (allSpaces) {
        fate = ArchiveEntryFate::Placeholder;
        return true;
    }
    if (!open) {
        fate = ArchiveEntryFate::NotWritten;
        return true;
    }
    // The time is set before Commit, so the file already carries it when it appears under its
    // final name.
    out.SetModified(modified);
    if (!out.Commit(false, replace)) {
        // errno is read straight after Commit, before another call can change it; EEXIST separates
        // a taken name from other failures.
        fate = errno == EEXIST ? ArchiveEntryFate::Exists : ArchiveEntryFate::NotWritten;
        return true;
    }
    fate = ArchiveEntryFate::Written;
    return true;
}

// Listing: the data is read only as far as it takes to tell a placeholder (the first byte that
// is not a space) and passed over after that. False when the input ends inside the data.
bool ScanEntry(Input& in, std::uint32_t size, ArchiveEntryFate& fate)
{
    std::uint8_t chunk[4096];
    std::uint32_t left = size;
    bool allSpaces = true;
    while (left > 0 && allSpaces) {
        const std::size_t k = std::min<std::size_t>(left, sizeof chunk);
        if (in.Read(chunk, k) != k) {
            fate = ArchiveEntryFate::CutShort;
            return false;
        }
        allSpaces = std::all_of(chunk, chunk + k, [](std::uint8_t c) { return c == 0x20; });
        left -= static_cast<std::uint32_t>(k);
    }
    // For 10000 bytes of data with a non-space in the first chunk, 4096 bytes are read and 5904
    // skipped. When the data is only spaces, left is 0 here and the call does nothing.
    if (!in.Skip(left)) {
        fate = ArchiveEntryFate::CutShort;
        return false;
    }
    fate = allSpaces ? ArchiveEntryFate::Placeholder : ArchiveEntryFate::Listed;
    return true;
}

std::time_t StoredTime(int y, int mo, int d, int h, int mi, int s)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // Lets mktime work out whether daylight saving applied on that date, since the archive stores
    // local time without saying so.
    tm.tm_isdst = -1;
    // A time still to come would keep the thumbnail fresh whatever happens to its image until
    // then, so it counts as now.
    return std::min(std::mktime(&tm), std::time(nullptr));
}

int ReadArchive(Input& in, const fs::path& destination, bool replaceExisting, std::vector<ArchiveEntry>* entries)
{
    std::vector<ArchiveEntry> read;
    // Every return goes through here, so the caller gets the entries read so far even on failure.
    // An entry whose header is faulty is not among them; one with short data is.
    const auto finish = [&](int result) {
        if (entries) *entries = std::move(read);
        return result;
    };
    std::uint8_t countBytes[4];
    if (in.Read(countBytes, 4) != 4) return finish(kArchiveBadName);
    const std::int32_t stored = static_cast<std::int32_t>(Le32(countBytes));
    if (stored < 0) return finish(kArchiveBadCount);
    // A count over the limit does not stop the reading at once: the first 10000 entries are
    // processed, and kArchiveBadCount is returned after the loop.
    const int count = std::min(stored, kArchiveMaxEntries);
    const bool list = destination.empty();
    // The entry that holds each name: a later entry of the same name takes its place, as a later
    // write of the file would.
    std::map<std::string, std::size_t> holder;
    for (int i = 0; i < count; ++i) {
        ArchiveEntry e;
        int r = ReadName(in, e.name);
        // A second empty name in a row is kept as the entry's name; ArchiveEntryFateOf then gives
        // UnsafeName and the data is skipped.
        if (r == 1 && e.name.empty()) r = ReadName(in, e.name); // one empty name is passed over
        if (r != 1) return finish(kArchiveBadName);
        // Neither array has room for a terminating zero, so the lengths are given explicitly
        // wherever they are used.
        char date[10], time[8];
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        if (in.Read(date, 10) != 10 || !ParseDate(date, y, mo, d)) return finish(kArchiveBadDate);
        if (in.Read(time, 8) != 8 || !ParseTime(time, h, mi, s)) return finish(kArchiveBadTime);
        e.date.assign(date, 10);
        e.time.assign(time, 8);
        std::uint8_t sizeBytes[4];
        if (in.Read(sizeBytes, 4) != 4) return finish(kArchiveBadSize);
        e.size = Le32(sizeBytes);

        bool complete = true;
        e.fate = ArchiveEntryFateOf(e.name, e.size);
        // Looked up before the entry is handled, because unpacking needs to know whether this run
        // already wrote a file of that name.
        const auto earlier = holder.find(e.name);
        if (e.fate != ArchiveEntryFate::Listed) {
            // A refused entry is still passed over by its stored size, so the entries after it can
            // be read.
            if (!in.Skip(e.size)) complete = false, e.fate = ArchiveEntryFate::CutShort;
        } else if (list) {
            complete = ScanEntry(in, e.size, e.fate);
        } else {
            // A file this read has written may be replaced by a later entry; any other only
            // when the caller allows it.
            const bool replace = replaceExisting || earlier != holder.end();
            complete = UnpackEntry(in, destination, replace, e.name, e.size, StoredTime(y, mo, d, h, mi, s), e.fate);
        }
        // Only an entry that succeeded displaces an earlier one. If entries 0 and 1 are both
        // "a.sam" and both are written, entry 0 becomes Replaced and holder points to 1; if entry
        // 1 is a placeholder, entry 0 stays Written.
        if (e.fate == ArchiveEntryFate::Listed || e.fate == ArchiveEntryFate::Written) {
            if (earlier != holder.end()) read[earlier->second].fate = ArchiveEntryFate::Replaced;
            // read.size() is the index this entry receives from the push_back below, so the two
            // must stay in this order.
            holder[e.name] = read.size();
        }
        read.push_back(std::move(e));
        if (!complete) return finish(kArchiveDataShort);
    }
    if (stored > kArchiveMaxEntries) return finish(kArchiveBadCount);
    std::uint8_t more = 0;
    // The input has to end exactly after the last entry. Entries already unpacked stay even when
    // this check fails.
    if (in.Byte(more)) return finish(kArchiveTrailingData);
    return finish(kArchiveOk);
}

// The limits keep the texts at exactly 10 and 8 characters and within what ParseDate and ParseTime
// accept. The arrays hold one more for the terminating zero, which is not stored in the archive.
void DateTimeTexts(std::time_t t, char date[11], char time[9])
{
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) tm = std::tm{};
    const int year = std::clamp(tm.tm_year + 1900, 1000, 9999);
    std::snprintf(date, 11, "%04d/%02d/%02d", year, std::clamp(tm.tm_mon + 1, 1, 12), std::clamp(tm.tm_mday, 1, 31));
    std::snprintf(time, 9, "%02d:%02d:%02d", std::clamp(tm.tm_hour, 0, 23), std::clamp(tm.tm_min, 0, 59),
                  std::clamp(tm.tm_sec, 0, 59));
}

} // namespace

// The name is judged before the size, so an empty entry with a bad name counts as UnsafeName. The
// size limit is inclusive: 1048576 bytes pass, one more is TooLarge.
ArchiveEntryFate ArchiveEntryFateOf(const std::string& name, std::uint32_t size)
{
    if (!IsSafeArchiveName(name)) return ArchiveEntryFate::UnsafeName;
    if (size == 0) return ArchiveEntryFate::Empty;
    if (size > kArchiveMaxEntryBytes) return ArchiveEntryFate::TooLarge;
    return ArchiveEntryFate::Listed;
}

bool IsSafeArchiveName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    // A backslash is an ordinary character in a Linux file name, but it is refused along with the
    // slash.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    // The name must be longer than the extension, so a bare extension without a stem is refused.
    return name.size() > kThumbnailExtension.size() && HasThumbnailExtension(name);
}

int ReadThumbnailArchive(const fs::path& archive, const fs::path& destination, bool replaceExisting,
                         std::vector<ArchiveEntry>* entries)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe. The fstat
    // below then examines the file actually opened and turns away whatever is not a regular file.
    const int fd = ::open(archive.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return kArchiveCannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kArchiveCannotOpen;
    }
    // Input contains its 64 KiB buffer, so it is placed on the heap instead of the stack.
    auto in = std::make_unique<Input>(fd, static_cast<std::uint64_t>(st.st_size));
    const int r = ReadArchive(*in, destination, replaceExisting, entries);
    ::close(fd);
    return r;
}

int ReadThumbnailArchiveBytes(const std::uint8_t* data, std::size_t size, const fs::path& destination,
                              bool replaceExisting, std::vector<ArchiveEntry>* entries)
{
    auto in = std::make_unique<Input>(data, size);
    return ReadArchive(*in, destination, replaceExisting, entries);
}

int WriteThumbnailArchive(const fs::path& archive, const fs::path& sourceFolder)
{
    struct Source {
        fs::path path;
        std::string name;
        std::time_t modified;
        std::uint32_t size;
    };
    std::vector<Source> sources;
    std::error_code ec;
    // An error while listing ends the loop, and the files found up to then are packed.
    for (fs::directory_iterator it(sourceFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (static_cast<int>(sources.size()) >= kArchiveMaxEntries) break;
        const std::string name = it->path().filename().string();
        if (!HasThumbnailExtension(name) || name.size() > static_cast<std::size_t>(kArchiveMaxNameBytes)) continue;
        struct stat st {};
        // lstat does not follow symbolic links, so a link to a thumbnail is left out.
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (static_cast<std::uintmax_t>(st.st_size) > kArchiveMaxEntryBytes) continue;
        sources.push_back({it->path(), name, st.st_mtim.tv_sec, static_cast<std::uint32_t>(st.st_size)});
    }
    GeneratedFile out;
    if (!out.Open(archive)) return 1;
    // The first failure's reason is kept for the caller (a full disk, a file-size limit).
    int failure = 0;
    // A failed write does not stop the loop; the outcome is decided at Commit, and only the errno
    // of the first failure is remembered.
    const auto put = [&](const void* bytes, std::size_t n) {
        if (!out.Write(bytes, n) && failure == 0) failure = errno;
    };
    std::uint8_t word[4];
    PutLe32(word, static_cast<std::uint32_t>(sources.size()));
    put(word, 4);
    // One buffer serves all the files. It is refilled with spaces when a file can no longer be
    // read or its length has changed since listing, so the data always has the length stored
    // before it.
    std::vector<std::uint8_t> data;
    const std::time_t now = std::time(nullptr);
    for (const Source& s : sources) {
        char date[11], time[9];
        DateTimeTexts(std::min(s.modified, now), date, time); // never a time still to come
        // The size noted when listing is kept, as the format's readers expect the data to match it.
        if (!ReadWholeFile(s.path, kArchiveMaxEntryBytes, data) || data.size() != s.size) data.assign(s.size, 0x20);
        // The extra byte is the string's own terminating zero, which ends the name in the archive.
        put(s.name.c_str(), s.name.size() + 1);
        put(date, 10);
        put(time, 8);
        PutLe32(word, s.size);
        put(word, 4);
        put(data.data(), data.size());
    }
    if (out.Commit(true)) return 0;
    if (failure != 0) errno = failure;
    return 1;
}
