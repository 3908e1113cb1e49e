#pragma once
// Helpers the core tests share: a progress that counts its steps, a scoped thread limit and a
// byte-for-byte copy (SameBytes, the exact comparison, is in tests/support).

#include <cstring>

#include "core/Progress.h"
#include "core/parallel.h"
#include "imagekit/ImageBlock.h"
#include "tests/support/dib_builders.h"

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

