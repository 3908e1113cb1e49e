/*
 * Checks how ParallelRows shares out a range of rows: the ranges it passes to the callback cover
 * every row exactly once, the progress steps add up to the row count, and the results do not
 * depend on the thread limit. Where a limit matters, the test sets it in a scope object before the
 * call and reads what the callbacks recorded after ParallelRows has returned. Callbacks may run on
 * several threads at once, so what they share is atomic, guarded by a mutex or split by row.
 */
#include "core/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/core/core_support.h"

namespace {

constexpr std::int64_t kSplit = 1 << 20; // work per row large enough for any job to be split

struct Visit {
    int rows;
    std::int64_t workPerRow;
    int threads;
};

class ParallelRowsTable : public ::testing::TestWithParam<Visit> {};

TEST_P(ParallelRowsTable, EveryRowOnceAndOneStepPerRow)
{
    const Visit& v = GetParam();
    ThreadLimitScope limit(v.threads);
    // One atomic counter per row, so that a row handed out twice shows as 2 instead of being lost
    // in a race.
    std::vector<std::atomic<int>> visits(static_cast<std::size_t>(v.rows));
    std::atomic<bool> badRange{false};
    CountingProgress progress;
    ParallelRows(v.rows, v.workPerRow, progress, [&](int first, int last) {
        if (first < 0 || last > v.rows || first >= last) badRange = true;
        for (int r = first; r < last; ++r) ++visits[static_cast<std::size_t>(r)];
    });
    EXPECT_FALSE(badRange);
    for (int r = 0; r < v.rows; ++r) ASSERT_EQ(visits[static_cast<std::size_t>(r)], 1) << "row " << r;
    EXPECT_EQ(progress.steps, v.rows);
}

// The cases include fewer rows than threads (7 on 16), a single row, very little work per row, and
// a row count that 3 threads cannot share evenly.
INSTANTIATE_TEST_SUITE_P(Parallel, ParallelRowsTable,
                         ::testing::Values(Visit{1000, kSplit, 8}, Visit{1000, kSplit, 1}, Visit{7, kSplit, 16},
                                           Visit{1, kSplit, 8}, Visit{5000, 1, 8}, Visit{100000, kSplit, 3}));

TEST(Parallel, NoRowsNoCalls)
{
    CountingProgress progress;
    int calls = 0;
    ParallelRows(0, kSplit, progress, [&](int, int) { ++calls; });
    ParallelRows(-3, kSplit, progress, [&](int, int) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(progress.steps, 0);
}

TEST(Parallel, ProgressOnlyFromTheCallingThread)
{
    class ThreadCheck : public Progress {
    public:
        void Step(int count) override
        {
            if (std::this_thread::get_id() != owner) wrongThread = true;
            steps += count;
        }
        // Taken when the object is built, on the thread that later calls ParallelRows, so Step can
        // compare against it.
        std::thread::id owner = std::this_thread::get_id();
        bool wrongThread = false;
        int steps = 0;
    } progress;
    ThreadLimitScope limit(8);
    ParallelRows(2000, kSplit, progress, [](int, int) {});
    EXPECT_FALSE(progress.wrongThread);
    EXPECT_EQ(progress.steps, 2000);
}

// What each row computes does not depend on the limit; with one thread everything runs on the
// calling thread, with more the rows are handed out in several pieces.
TEST(Parallel, ThreadLimitOneAndManyAgree)
{
    const int rows = 3000;
    auto run = [&](int threads, std::vector<std::uint64_t>& out, int& calls, bool& otherThread) {
        ThreadLimitScope limit(threads);
        out.assign(rows, 0);
        // Guards calls and otherThread. The vector needs no lock, because each piece writes only
        // the elements of its own rows.
        std::mutex m;
        calls = 0;
        otherThread = false;
        const auto caller = std::this_thread::get_id();
        ParallelRows(rows, kSplit, NoProgress(), [&](int first, int last) {
            for (int r = first; r < last; ++r) {
                std::uint64_t h = 1469598103934665603ull;
                // The value depends on r alone, and the loop runs 1 to 97 times, so rows differ in
                // cost.
                for (int k = 0; k <= r % 97; ++k) h = (h ^ static_cast<std::uint64_t>(r + k)) * 1099511628211ull;
                out[static_cast<std::size_t>(r)] = h;
            }
            std::lock_guard lock(m);
            ++calls;
            if (std::this_thread::get_id() != caller) otherThread = true;
        });
    };
    std::vector<std::uint64_t> one, many;
    int callsOne = 0, callsMany = 0;
    bool otherOne = false, otherMany = false;
    run(1, one, callsOne, otherOne);
    run(8, many, callsMany, otherMany);
    EXPECT_EQ(one, many);
    EXPECT_FALSE(otherOne);
    EXPECT_GT(callsMany, 1);
}

} // namespace
