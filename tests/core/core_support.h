#pragma once
// Helpers the core tests share: progresses that count their steps (one also checks the thread), a
// scoped thread limit and a byte-for-byte copy (SameBytes, the exact comparison, is in tests/support).

#include <cstring>
#include <thread>

#include "base/Progress.h"
#include "base/parallel.h"
#include "imagekit/ImageBlock.h"
#include "tests/support/dib_builders.h"

class CountingProgress : public Progress {
public:
    void Step(int count = 1) override { steps += count; }
    int steps = 0;
};

// Counts steps and notes any made on a thread other than the one that made it.
class OwnerThreadProgress : public Progress {
public:
    void Step(int count = 1) override
    {
        if (std::this_thread::get_id() != owner) wrongThread = true;
        steps += count;
    }
    std::thread::id owner = std::this_thread::get_id();
    bool wrongThread = false;
    int steps = 0;
};

// Sets the thread limit for one test and puts the previous one back.
class ThreadLimitScope {
public:
    explicit ThreadLimitScope(int threads) { SetThreadLimit(threads); }
    ~ThreadLimitScope() { SetThreadLimit(saved_); }
    ThreadLimitScope(const ThreadLimitScope&) = delete;
    ThreadLimitScope& operator=(const ThreadLimitScope&) = delete;

private:
    int saved_ = ThreadLimit();
};

// A byte-for-byte copy (the core tests do not lean on the kit).
inline ImageBlock CopyBlock(const ImageBlock& b)
{
    ImageBlock copy = ImageBlock::Allocate(b.size());
    if (copy) std::memcpy(copy.data(), b.data(), b.size());
    return copy;
}
