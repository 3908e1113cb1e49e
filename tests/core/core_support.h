#pragma once
// Helpers the core tests share: a progress that counts its steps, a scoped thread limit, and an
// exact comparison of two blocks.

#include <cstring>

#include "core/Progress.h"
#include "core/parallel.h"
#include "imagekit/ImageBlock.h"

class CountingProgress : public Progress {
public:
    void Step(int count = 1) override { steps += count; }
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

// Every byte alike: header, colour table, pixels and row padding.
inline bool SameBytes(const ImageBlock& a, const ImageBlock& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}
