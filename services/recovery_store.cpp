/*
 * Keeps crash copies of open pictures in a folder and, in a later run, takes over those whose
 * writer has ended. Write and Remove only queue jobs, and one worker thread encodes and writes or
 * deletes the files, so callers don't wait for the disk. Files are named by process id and serial,
 * and a lock file held per process shows others that its copies are still in use. ClaimLeftovers
 * groups foreign copies by process, tries each lock, decodes the files and renames the good ones
 * to our own names. The queue, the serial counter and the worker's state share one mutex.
 */
#include "services/recovery_store.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "imagekit/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// Eight bytes without a closing zero; encoder and decoder both use sizeof(kMagic), so the fields
// start at offset 8.
constexpr char kMagic[8] = {'K', 'M', 'R', 'C', 'O', 'P', 'Y', '\x1A'};
// DecodeRecoveryCopy refuses any other number, so a change of layout needs a new one.
constexpr std::uint32_t kVersion = 1;
// A bit in the flags word, tested with &; the decoder ignores the other bits.
constexpr std::uint32_t kCompressed = 1;
// The largest block a picture within the caps can take: 32 bits at the largest area, every row
// of the widest picture padded, and a full colour table.
constexpr std::uint64_t kMaxBlock =
    static_cast<std::uint64_t>(kMaxPictureArea) * 4 + 65536 * 4 + sizeof(BitmapInfoHeader) + 256 * 4;
// Shared by PutText, which cuts longer text, and GetText, which refuses it, so a written text
// stays within what can be read back.
constexpr std::uint32_t kMaxText = 1 << 16;

// Lowest byte first whatever the machine's byte order: 1 becomes 01 00 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Put64(std::vector<std::uint8_t>& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutText(std::vector<std::uint8_t>& out, const std::string& text)
{
    const std::size_t n = std::min<std::size_t>(text.size(), kMaxText);
    Put32(out, static_cast<std::uint32_t>(n));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

std::uint32_t Crc(std::span<const std::uint8_t> bytes)
{
    // zlib's crc32 takes at most 4 GiB at a time through its uInt length.
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t n = std::min<std::size_t>(bytes.size() - done, 1u << 30);
        crc = crc32(crc, bytes.data() + done, static_cast<uInt>(n));
        done += n;
    }
    return static_cast<std::uint32_t>(crc);
}

// Reads the file's fields in order; every read checks that the bytes are there.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Get32(std::uint32_t& v)
    {
        // at_ never passes the end, so this subtraction cannot wrap; every read here keeps that
        // rule by checking before it advances.
        if (bytes_.size() - at_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(bytes_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
        at_ += 4;
        return true;
    }
    bool Get64(std::uint64_t& v)
    {
        std::uint32_t lo = 0, hi = 0;
        if (!Get32(lo) || !Get32(hi)) return false;
        v = lo | (static_cast<std::uint64_t>(hi) << 32);
        return true;
    }
    bool GetText(std::string& text)
    {
        std::uint32_t n = 0;
        // The length comes from the file, so it is held against both the cap and the bytes left
        // before any text is copied.
        if (!Get32(n) || n > kMaxText || bytes_.size() - at_ < n) return false;
        text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return true;
    }
    // Too few bytes give an empty span and leave the position alone. An empty span is also the
    // answer for n = 0, so the caller has to check the length itself, as DecodeRecoveryCopy does
    // against Left().
    std::span<const std::uint8_t> Take(std::uint64_t n)
    {
        if (bytes_.size() - at_ < n) return {};
        auto part = bytes_.subspan(at_, static_cast<std::size_t>(n));
        at_ += static_cast<std::size_t>(n);
        return part;
    }
    std::size_t Left() const { return bytes_.size() - at_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// True when the block's header describes a picture the program can hold and the block has room
// for its colour table and rows.
bool BlockWellFormed(const ImageBlock& block)
{
    // Must come first: the header may be read only once the block is known to hold one.
    if (block.size() < sizeof(BitmapInfoHeader)) return false;
    const BitmapInfoHeader& h = *block.Header();
    if (h.biSize != sizeof(BitmapInfoHeader) || h.biWidth < 1 || h.biHeight < 1) return false;
    if (!DibSizeAllowed(h.biWidth, h.biHeight)) return false;
    const int bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    // Bounds the colour table before its size enters the sum below, which is done in 64 bits so
    // that large pictures don't overflow int.
    if (h.biClrUsed > 256) return false;
    const std::uint64_t need =
        sizeof(BitmapInfoHeader) + static_cast<std::uint64_t>(DibColorCount(bits, h.biClrUsed)) * sizeof(RgbQuad) +
        static_cast<std::uint64_t>(DibStride(h.biWidth, bits)) * static_cast<std::uint64_t>(h.biHeight);
    return block.size() >= need;
}

struct CopyName {
    long pid = 0;
    int serial = 0;
};

// "<pid>-<serial>.kmr", else nothing.
std::optional<CopyName> ParseCopyName(const std::string& name)
{
    constexpr std::string_view kExt = ".kmr";
    if (name.size() <= kExt.size() || name.compare(name.size() - kExt.size(), kExt.size(), kExt) != 0) return {};
    const std::size_t dash = name.find('-');
    if (dash == std::string::npos || dash == 0) return {};
    CopyName out;
    const char* end = name.data() + name.size() - kExt.size();
    auto [p1, e1] = std::from_chars(name.data(), name.data() + dash, out.pid);
    // The number has to reach exactly to the dash, so "12x-3.kmr" is refused, as are an
    // overflowing number and zero.
    if (e1 != std::errc() || p1 != name.data() + dash || out.pid <= 0) return {};
    auto [p2, e2] = std::from_chars(name.data() + dash + 1, end, out.serial);
    if (e2 != std::errc() || p2 != end || out.serial <= 0) return {};
    return out;
}

fs::path LockFile(const fs::path& folder, long pid)
{
    return folder / (std::to_string(pid) + ".lock");
}

bool ReadWhole(const fs::path& file, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// Layout: magic, version, flags, zoom step, modified, path, caption, block size, stored size,
// picture bytes, checksum. DecodeRecoveryCopy reads the same order, so the two change together. An
// empty result means compression failed, and Run then writes nothing.
std::vector<std::uint8_t> EncodeRecoveryCopy(const RecoveryRecord& record, const ImageBlock& picture, bool compress)
{
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    Put32(out, kVersion);
    Put32(out, compress ? kCompressed : 0);
    // A negative step survives the trip: -2 is stored as 0xFFFFFFFE and cast back to -2.
    Put32(out, static_cast<std::uint32_t>(record.zoomStep));
    Put32(out, record.modified ? 1 : 0);
    PutText(out, record.path);
    PutText(out, record.caption);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(picture.data());
    Put64(out, picture.size());
    if (compress) {
        uLongf packed = compressBound(static_cast<uLong>(picture.size()));
        // Leaves eight bytes for the stored size, known only after compressing. With path "a.bmp"
        // and no caption, out holds 45 bytes here, so the size goes to 45..52 and the data starts
        // at 53.
        const std::size_t at = out.size() + 8;
        out.resize(at + packed);
        // packed goes in as the room available and comes back as the bytes used, hence the second
        // resize. Level 1 is zlib's fastest.
        if (compress2(out.data() + at, &packed, raw, static_cast<uLong>(picture.size()), 1) != Z_OK) return {};
        out.resize(at + packed);
        for (int i = 0; i < 8; ++i)
            out[at - 8 + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(static_cast<std::uint64_t>(packed) >> (8 * i));
    } else {
        Put64(out, picture.size());
        out.insert(out.end(), raw, raw + picture.size());
    }
    // The sum is computed before Put32 appends it, so it covers everything but itself.
    Put32(out, Crc(out));
    return out;
}

// Checks run from cheap to deep: magic, checksum, version, fields, data, picture header. On
// failure reason is set and nothing is returned; on success reason keeps its old value.
std::optional<RecoveryCopy> DecodeRecoveryCopy(std::span<const std::uint8_t> bytes, std::string& reason)
{
    if (bytes.size() < sizeof(kMagic) + 4 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        reason = "not a recovery copy";
        return {};
    }
    const auto body = bytes.first(bytes.size() - 4);
    Reader tail(bytes.last(4));
    std::uint32_t crc = 0;
    tail.Get32(crc);
    if (Crc(body) != crc) {
        reason = "damaged (checksum)";
        return {};
    }
    // The size test at the top leaves body at least eight bytes, so skipping the magic stays in
    // range.
    Reader in(body.subspan(sizeof(kMagic)));
    std::uint32_t version = 0, flags = 0, zoom = 0, modified = 0;
    RecoveryCopy copy;
    std::uint64_t blockSize = 0, storedSize = 0;
    if (!in.Get32(version) || version != kVersion) {
        reason = "unknown version";
        return {};
    }
    // The || chain reads the fields in file order and stops at the first failure. The block size
    // is capped before it is used to allocate, and the stored size must match the remaining bytes
    // exactly, so trailing bytes are refused too.
    if (!in.Get32(flags) || !in.Get32(zoom) || !in.Get32(modified) || !in.GetText(copy.record.path) ||
        !in.GetText(copy.record.caption) || !in.Get64(blockSize) || !in.Get64(storedSize) || blockSize > kMaxBlock ||
        storedSize != in.Left()) {
        reason = "damaged (record)";
        return {};
    }
    copy.record.zoomStep = static_cast<int>(zoom);
    copy.record.modified = modified != 0;
    const auto stored = in.Take(storedSize);
    copy.picture = ImageBlock::Allocate(static_cast<std::size_t>(blockSize));
    if (!copy.picture) {
        reason = "out of memory";
        return {};
    }
    auto* raw = reinterpret_cast<std::uint8_t*>(copy.picture.data());
    if ((flags & kCompressed) != 0) {
        uLongf got = static_cast<uLongf>(blockSize);
        // zlib also reports success when the data unpacks to less than the room given, so the
        // length is compared as well.
        if (uncompress(raw, &got, stored.data(), static_cast<uLong>(stored.size())) != Z_OK || got != blockSize) {
            reason = "damaged (picture data)";
            return {};
        }
    } else {
        // Guards the copy below: raw has room for blockSize bytes only.
        if (storedSize != blockSize) {
            reason = "damaged (picture data)";
            return {};
        }
        std::memcpy(raw, stored.data(), stored.size());
    }
    // A matching checksum says nothing about whether the header's dimensions fit the block, so
    // that is checked before the picture is handed out.
    if (!BlockWellFormed(copy.picture)) {
        reason = "damaged (picture header)";
        return {};
    }
    return copy;
}

fs::path DefaultRecoveryFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is invalid under the base-directory rules and ignored.
    if (state && state[0] == '/') return fs::path(state) / "kumirona" / "recovery";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "") / ".local" / "state" / "kumirona" / "recovery";
}

// Each early return leaves the worker unstarted, which is why the queueing methods, ClaimLeftovers
// and the destructor ask Ready() first.
RecoveryStore::RecoveryStore(fs::path folder, bool compress) : folder_(std::move(folder)), compress_(compress)
{
    pid_ = static_cast<long>(::getpid());
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Applied to an existing folder too, so that only its owner can enter, whatever the umask was
    // at creation.
    if (ec || ::chmod(folder_.c_str(), 0700) != 0) return;
    // Close-on-exec matters for the lock: a child program inheriting the descriptor would keep it
    // held after we are gone. The kernel drops the lock when the process dies, so a crash frees it
    // without any cleanup.
    const int fd = ::open(LockFile(folder_, pid_).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    lockFd_ = fd;
    // Copies under our own pid can only be a dead program's that had the same pid: our serials
    // start past them so that claiming never overwrites one.
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const auto name = ParseCopyName(entry.path().filename().string());
        if (name && name->pid == pid_) nextSerial_ = std::max(nextSerial_, name->serial + 1);
    }
    // Splits files under our pid: lower serials are leftovers, this one and up are ours. If a dead
    // program left 1 and 4, ours start at 5 or above.
    firstSerial_ = nextSerial_;
    // Started last, because Run uses the folder, pid and settings without further checks.
    worker_ = std::thread([this] { Run(); });
}

RecoveryStore::~RecoveryStore()
{
    if (!Ready()) return;
    {
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The worker finishes its queue before it ends. Deleting before the join could let a late
    // write bring a file back.
    worker_.join();
    std::error_code ec;
    // Collected first, since changing a folder while iterating over it leaves open which entries
    // are seen.
    std::vector<fs::path> ours;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const auto name = ParseCopyName(entry.path().filename().string());
        if (name && name->pid == pid_) ours.push_back(entry.path());
    }
    for (const fs::path& file : ours) fs::remove(file, ec);
    fs::remove(LockFile(folder_, pid_), ec);
    ::close(lockFd_);
}

int RecoveryStore::NewSerial()
{
    std::lock_guard lock(mutex_);
    return nextSerial_++;
}

// The counterpart of ParseCopyName. It uses only the folder and pid, so the worker calls it
// without the mutex.
fs::path RecoveryStore::FileFor(int serial) const
{
    return folder_ / (std::to_string(pid_) + "-" + std::to_string(serial) + ".kmr");
}

std::vector<LeftoverCopy> RecoveryStore::ClaimLeftovers(std::vector<std::string>& failures)
{
    std::vector<LeftoverCopy> found;
    if (!Ready()) return found;
    std::map<long, std::vector<std::pair<int, fs::path>>> byOwner;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const auto name = ParseCopyName(entry.path().filename().string());
        if (!name || (name->pid == pid_ && name->serial >= firstSerial_)) continue;
        byOwner[name->pid].emplace_back(name->serial, entry.path());
    }
    for (auto& [pid, files] : byOwner) {
        int ownerFd = -1;
        // Our own lock is already held through lockFd_. Opening the file again would make a
        // separate flock holder, and we would be refused by ourselves.
        if (pid != pid_) {
            // The owner's lock, taken for the time of the claim: held means the owner runs (or
            // another program is claiming these copies right now), so they are left alone.
            const fs::path lockFile = LockFile(folder_, pid);
            ownerFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (ownerFd < 0) continue;
            if (::flock(ownerFd, LOCK_EX | LOCK_NB) != 0) {
                ::close(ownerFd);
                continue;
            }
        }
        // Orders by serial as a number, 9 before 10; the folder itself promises no order.
        std::sort(files.begin(), files.end());
        for (const auto& [serial, file] : files) {
            // Claimed already by a program that held the lock before us.
            if (!fs::exists(file, ec)) continue;
            std::vector<std::uint8_t> bytes;
            // Stands if ReadWhole fails; DecodeRecoveryCopy replaces it with its own reason.
            std::string reason = "cannot be read";
            std::optional<RecoveryCopy> copy;
            if (ReadWhole(file, bytes)) copy = DecodeRecoveryCopy(bytes, reason);
            if (!copy) {
                failures.push_back(file.filename().string() + ": " + reason);
                // The bytes are kept, but the new ending takes the file out of ParseCopyName's
                // pattern, so it isn't reported again at each start.
                fs::path aside = file;
                aside += ".damaged";
                fs::rename(file, aside, ec);
                continue;
            }
            LeftoverCopy leftover{NewSerial(), std::move(*copy)};
            // The new serial is at least firstSerial_, so a second call skips this copy, and other
            // programs now see it guarded by our lock.
            fs::rename(file, FileFor(leftover.serial), ec);
            if (ec) {
                failures.push_back(file.filename().string() + ": cannot be taken over");
                continue;
            }
            found.push_back(std::move(leftover));
        }
        if (ownerFd >= 0) {
            // The lock file goes unless a new program of the same pid has made its own meanwhile.
            struct stat held {
            }, named{};
            const fs::path lockFile = LockFile(folder_, pid);
            if (::fstat(ownerFd, &held) == 0 && ::stat(lockFile.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
                held.st_dev == named.st_dev)
                fs::remove(lockFile, ec);
            ::close(ownerFd);
        }
    }
    return found;
}

// At most one job per serial waits, the newest, placed at the end: Write 3, Write 5, Write 3
// leaves 5 and then the later 3. A job already taken by the worker is not affected and finishes
// first.
void RecoveryStore::Enqueue(Job job)
{
    {
        std::lock_guard lock(mutex_);
        std::erase_if(jobs_, [&](const Job& j) { return j.serial == job.serial; });
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void RecoveryStore::Write(int serial, RecoveryRecord record, ImageBlock picture)
{
    if (!Ready() || !picture) return;
    Enqueue(Job{serial, false, std::move(record), std::move(picture)});
}

// Also drops a waiting Write of the same serial, so the file cannot reappear after its removal.
void RecoveryStore::Remove(int serial)
{
    if (!Ready()) return;
    Enqueue(Job{serial, true, {}, {}});
}

void RecoveryStore::Flush()
{
    if (!Ready()) return;
    std::unique_lock lock(mutex_);
    // An empty queue isn't enough: the last job leaves it before its file is written, and working_
    // covers that time. The wait ends on failed writes as well.
    idle_.wait(lock, [this] { return jobs_.empty() && !working_; });
}

void RecoveryStore::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition is tested again after each wake-up, so spurious ones do no harm, and a job
        // queued before the wait is picked up at once.
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) break; // stopping, and everything asked is done
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        working_ = true;
        // Encoding and disk work run unlocked so that Enqueue and NewSerial aren't held up.
        // working_ was set before this, so Flush sees no gap.
        lock.unlock();
        const fs::path file = FileFor(job.serial);
        if (job.remove) {
            std::error_code ec;
            fs::remove(file, ec);
        } else {
            const auto bytes = EncodeRecoveryCopy(job.record, job.picture, compress_);
            // A failed write leaves the previous copy; the next one tries again.
            if (!bytes.empty()) kit::WriteFileAtomically(file, bytes);
        }
        // Frees a possibly large block now, rather than at the end of the loop body with the mutex
        // held.
        job.picture = ImageBlock();
        lock.lock();
        working_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}
