/*
 * Keeps one total under a mutex: Take waits for room and adds, and a dying Hold calls Give to
 * subtract and wake waiters.
 */
#include "base/memory_budget.h"

#include <algorithm>

MemoryBudget::Hold MemoryBudget::Take(std::int64_t bytes)
{
    bytes = std::max<std::int64_t>(bytes, 0);
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return held_ == 0 || held_ + bytes <= limit_; });
    held_ += bytes;
    return Hold(this, bytes);
}

std::int64_t MemoryBudget::Held() const
{
    const std::lock_guard lock(mutex_);
    return held_;
}

void MemoryBudget::Give(std::int64_t bytes)
{
    {
        const std::lock_guard lock(mutex_);
        held_ -= bytes;
    }
    // One release may make room for several waiters.
    freed_.notify_all();
}
