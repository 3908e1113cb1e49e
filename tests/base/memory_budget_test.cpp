// The bytes held at once stay within the budget, a task larger than the budget still runs (alone),
// and every task ends.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "base/memory_budget.h"

namespace {

TEST(MemoryBudget, HoldsAtMostItsBytesAndRunsTheLargeAlone)
{
    MemoryBudget budget(100);
    std::atomic<std::int64_t> inUse{0}, most{0};
    std::atomic<int> tasks{0}, largeWithOthers{0};
    // Sizes per task: most fit two or three at once; 150 is more than the whole budget.
    const std::vector<std::int64_t> sizes = {40, 30, 150, 60, 20, 40, 150, 10, 90, 30, 0, 50};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t i = static_cast<std::size_t>(t); i < sizes.size() * 4; i += 6) {
                const std::int64_t bytes = sizes[i % sizes.size()];
                const MemoryBudget::Hold hold = budget.Take(bytes);
                const std::int64_t now = inUse += bytes;
                if (bytes > 100 && now != bytes) ++largeWithOthers;
                std::int64_t seen = most.load();
                while (bytes <= 100 && now > seen && !most.compare_exchange_weak(seen, now)) {}
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                inUse -= bytes;
                ++tasks;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(tasks.load(), static_cast<int>(sizes.size()) * 4);
    EXPECT_LE(most.load(), 100);
    EXPECT_GT(most.load(), 60); // more than one task ran at once
    EXPECT_EQ(largeWithOthers.load(), 0);
    EXPECT_EQ(budget.Held(), 0);
}

} // namespace
