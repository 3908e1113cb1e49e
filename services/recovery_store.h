#pragma once
// Recovery copies of unsaved pictures, so that a crash, a kill or a power cut loses at most the
// last few minutes of work. Each window of a running program owns one file in the recovery folder,
// named by the program's pid and the window's serial; the program holds an flock on its own lock
// file (named by its pid) for as long as it runs. A copy whose owner's lock nobody holds was left
// by a program that ended abnormally; one whose lock is held belongs to a running program and is
// never touched. Writes run on a worker thread of the store, in the order asked, so a removal is
// never overtaken by a write still in progress.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "imagekit/ImageBlock.h"

// What the window was, besides its picture.
struct RecoveryRecord {
    std::string path;    // the file's path, or the new-picture caption
    std::string caption; // the name the user saw
    int zoomStep = 2;
    bool modified = true;
};

// One file's contents: the record and the picture block exactly as it was in memory.
struct RecoveryCopy {
    RecoveryRecord record;
    ImageBlock picture;
};

// The file's bytes for record and picture (zlib level 1 when compress), and the reverse with full
// checks: magic, version, lengths, checksum, a well-formed block. On failure it returns nothing and
// says why in reason.
std::vector<std::uint8_t> EncodeRecoveryCopy(const RecoveryRecord& record, const ImageBlock& picture, bool compress);
std::optional<RecoveryCopy> DecodeRecoveryCopy(std::span<const std::uint8_t> bytes, std::string& reason);

// $XDG_STATE_HOME/kumirona/recovery when that variable holds an absolute path, else
// ~/.local/state/kumirona/recovery.
std::filesystem::path DefaultRecoveryFolder();

// A copy left by a program that ended abnormally, now owned by this program under serial.
struct LeftoverCopy {
    int serial = 0;
    RecoveryCopy copy;
};

class RecoveryStore {
public:
    // Makes folder (0700) and takes this process's lock; Ready() is false when either fails, and
    // then every call does nothing.
    explicit RecoveryStore(std::filesystem::path folder, bool compress = true);
    // Waits for the writes asked for, then removes this process's copies and its lock file: the
    // program ended normally.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    bool Ready() const { return lockFd_ >= 0; }
    const std::filesystem::path& Folder() const { return folder_; }
    // A serial no window of this program has had.
    int NewSerial();
    std::filesystem::path FileFor(int serial) const;

    // The copies of programs that are no longer running. Each readable one is moved under this
    // program's name (so no other program takes it as well) with a new serial; each damaged one is
    // set aside as "<name>.damaged" and described in failures.
    std::vector<LeftoverCopy> ClaimLeftovers(std::vector<std::string>& failures);

    // Replaces serial's copy in the background. A write still waiting for the same serial is
    // dropped for this one: never more than one copy per window.
    void Write(int serial, RecoveryRecord record, ImageBlock picture);
    // Removes serial's copy, after any write asked before.
    void Remove(int serial);
    // Waits until every write and removal asked so far is done.
    void Flush();

private:
    struct Job {
        int serial = 0;
        bool remove = false;
        RecoveryRecord record;
        ImageBlock picture;
    };
    void Run();
    void Enqueue(Job job);

    std::filesystem::path folder_;
    bool compress_ = true;
    int lockFd_ = -1;
    long pid_ = 0;
    int nextSerial_ = 1;
    int firstSerial_ = 1; // own-pid copies below it are a dead program's
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool working_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
