/*
 * Runs row jobs through ParallelRows and checks what a caller relies on: each row handled once,
 * one progress step per row, steps made on the calling thread, and exceptions delivered there.
 * Bodies may run on several threads at once, so they record what they saw in atomics or under a
 * mutex, and the checks follow once the call has returned. ThreadLimitScope sets the thread limit
 * for a test's duration, and kSplit makes rows costly enough to be shared out. The remaining tests
 * cover how the thread count is worked out from CPU quotas and the environment, and how the vector
 * level is limited.
 */
#include "base/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/simd.h"
#include "tests/core/core_support.h"

namespace {

constexpr std::int64_t kSplit = 1 << 20; // work per row large enough for any job to be split

// One job shape: the number of rows, the claimed cost of each, and the thread limit it runs under.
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
    // One counter per row, all starting at zero. They are atomic so that a row wrongly given to
    // two threads shows up as 2 and not as a data race.
    std::vector<std::atomic<int>> visits(static_cast<std::size_t>(v.rows));
    std::atomic<bool> badRange{false};
    CountingProgress progress;
    ParallelRows(v.rows, v.workPerRow, progress, [&](int first, int last) {
        // A piece is the half-open range first to last and is never empty. The body only raises a
        // flag, and the check itself waits until the call is over.
        if (first < 0 || last > v.rows || first >= last) badRange = true;
        for (int r = first; r < last; ++r) ++visits[static_cast<std::size_t>(r)];
    });
    EXPECT_FALSE(badRange);
    for (int r = 0; r < v.rows; ++r) ASSERT_EQ(visits[static_cast<std::size_t>(r)], 1) << "row " << r;
    EXPECT_EQ(progress.steps, v.rows);
}

// The shapes include more threads than rows (7 against 16), a single row that cannot be divided, a
// limit of one thread, and many rows of almost no work.
INSTANTIATE_TEST_SUITE_P(Parallel, ParallelRowsTable,
                         ::testing::Values(Visit{1000, kSplit, 8}, Visit{1000, kSplit, 1}, Visit{7, kSplit, 16},
                                           Visit{1, kSplit, 8}, Visit{5000, 1, 8}, Visit{100000, kSplit, 3}),
                         [](const auto& i) {
                             // Builds names such as "1000rows_split_8threads". GoogleTest needs
                             // them unique and made of letters, digits and underscores.
                             return std::to_string(i.param.rows) + "rows_" +
                                    (i.param.workPerRow == kSplit ? "split_" : "small_") +
                                    std::to_string(i.param.threads) + "threads";
                         });

TEST(Parallel, NoRowsNoCalls)
{
    CountingProgress progress;
    int calls = 0;
    ParallelRows(0, kSplit, progress, [&](int, int) { ++calls; });
    // A negative count is treated as no rows: neither the body nor the progress is touched.
    ParallelRows(-3, kSplit, progress, [&](int, int) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(progress.steps, 0);
}

TEST(Parallel, ProgressOnlyFromTheCallingThread)
{
    OwnerThreadProgress progress;
    ThreadLimitScope limit(8);
    // The body is empty, so the test is about the steps alone: all 2000 have to arrive, none of
    // them from a worker.
    ParallelRows(2000, kSplit, progress, [](int, int) {});
    EXPECT_FALSE(progress.wrongThread);
    EXPECT_EQ(progress.steps, 2000);
}

// What each row computes does not depend on the limit; with one thread everything runs on the
// calling thread, with more the rows are handed out in several pieces.
TEST(Parallel, ThreadLimitOneAndManyAgree)
{
    const int rows = 3000;
    // Runs the same job under a given limit and reports the results, the number of pieces, and
    // whether a thread other than the caller took part.
    auto run = [&](int threads, std::vector<std::uint64_t>& out, int& calls, bool& otherThread) {
        ThreadLimitScope limit(threads);
        out.assign(rows, 0);
        std::mutex m;
        calls = 0;
        otherThread = false;
        const auto caller = std::this_thread::get_id();
        ParallelRows(rows, kSplit, NoProgress(), [&](int first, int last) {
            for (int r = first; r < last; ++r) {
                std::uint64_t h = 1469598103934665603ull;
                // The work varies by row, from 1 round at row 0 to 97 at row 96, and depends only
                // on the row number, so the results can be compared between runs.
                for (int k = 0; k <= r % 97; ++k) h = (h ^ static_cast<std::uint64_t>(r + k)) * 1099511628211ull;
                out[static_cast<std::size_t>(r)] = h;
            }
            // The lock covers only the shared count and flag. The results need none, because each
            // row writes its own element.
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

// A failing row ends the call with its exception on the caller, and only after every piece
// has stopped: no body runs once ParallelRows has returned.
TEST(Parallel, WorkerExceptionReachesTheCallerAfterEveryPieceEnds)
{
    // The running count is raised on entry and lowered on each way out, so anything but zero after
    // the call means a piece was still at work.
    ThreadLimitScope limit(8);
    std::atomic<int> running{0}, ranAfterReturn{0};
    std::atomic<bool> returned{false};
    try {
        ParallelRows(4000, kSplit, NoProgress(), [&](int first, int last) {
            ++running;
            if (returned) ++ranAfterReturn;
            // Exactly one piece contains row 1234, so exactly one throws, however the rows are
            // divided. It lowers the count itself because the throw skips the line at the end.
            if (first <= 1234 && 1234 < last) {
                --running;
                throw std::runtime_error("row 1234");
            }
            // The pause keeps other pieces busy while the exception is on its way, so returning
            // too early would be noticed.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            --running;
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "row 1234");
    }
    returned = true;
    EXPECT_EQ(running, 0);
    // Gives a late piece time to start and be counted before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ranAfterReturn, 0);

    // The pool is still usable afterwards.
    CountingProgress progress;
    std::atomic<int> rows{0};
    ParallelRows(1000, kSplit, progress, [&](int first, int last) { rows += last - first; });
    EXPECT_EQ(rows, 1000);
    EXPECT_EQ(progress.steps, 1000);
}

TEST(Parallel, OutOfMemoryOnAWorkerIsThrownOnTheCaller)
{
    ThreadLimitScope limit(4);
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> thrownElsewhere{false};
    EXPECT_THROW(ParallelRows(1000, kSplit, NoProgress(),
                              [&](int, int) {
                                  // Every piece throws, so several exceptions can be raised in one
                                  // call, and the caller still gets a single bad_alloc. The flag
                                  // shows that a thread other than the caller threw too.
                                  if (std::this_thread::get_id() != caller) thrownElsewhere = true;
                                  throw std::bad_alloc();
                              }),
                 std::bad_alloc);
    EXPECT_TRUE(thrownElsewhere);
}

// A call made from inside a body runs on that thread, row by row, with its own progress.
TEST(Parallel, NestedCallsRunInline)
{
    ThreadLimitScope limit(4);
    std::atomic<bool> leftTheThread{false}, wideRange{false};
    std::atomic<int> innerRows{0};
    ParallelRows(64, kSplit, NoProgress(), [&](int first, int last) {
        for (int r = first; r < last; ++r) {
            const auto outer = std::this_thread::get_id();
            // Each outer row has its own progress, so its 100 steps are counted apart from those
            // of other rows running at the same time.
            CountingProgress inner;
            ParallelRows(100, kSplit, inner, [&](int f, int l) {
                if (std::this_thread::get_id() != outer) leftTheThread = true;
                // Inline calls get one row at a time, so a range such as 0 to 100 would fail. The
                // flag is also raised below when the inner step count is wrong.
                if (l - f != 1) wideRange = true;
                innerRows += l - f;
            });
            if (inner.steps != 100) wideRange = true;
        }
    });
    EXPECT_FALSE(leftTheThread);
    EXPECT_FALSE(wideRange);
    // 64 outer rows times 100 inner rows.
    EXPECT_EQ(innerRows, 6400);
}

// Calls reuse the same workers instead of starting threads of their own.
TEST(Parallel, CallsShareOnePoolOfWorkers)
{
    ThreadLimitScope limit(3);
    std::mutex m;
    std::set<std::thread::id> seen;
    for (int call = 0; call < 20; ++call)
        ParallelRows(300, kSplit, NoProgress(), [&](int, int) {
            // The short pause gives other workers a chance to take pieces of the same call.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
            std::lock_guard lock(m);
            seen.insert(std::this_thread::get_id());
        });
    EXPECT_GE(seen.size(), 2u);
    // Threads started afresh for each of the 20 calls could leave many more ids than this. The
    // bound allows for a pool sized by the default count where that is above 3.
    EXPECT_LE(seen.size(), static_cast<std::size_t>(std::max(3, DefaultThreadCount())));
}

// Two threads of the program may run jobs at the same time.
TEST(Parallel, ConcurrentCallersEachGetTheirRows)
{
    ThreadLimitScope limit(4);
    // Returns its verdict instead of checking inside: 10 calls of 500 rows must give 5000 rows and
    // 5000 steps, with none lost to the other caller.
    auto job = [] {
        std::atomic<int> rows{0};
        CountingProgress progress;
        for (int k = 0; k < 10; ++k)
            ParallelRows(500, kSplit, progress, [&](int first, int last) { rows += last - first; });
        return rows == 5000 && progress.steps == 5000;
    };
    bool otherOk = false;
    std::thread other([&] { otherOk = job(); });
    const bool ownOk = job();
    // The join comes before otherOk is read, since the other thread writes it.
    other.join();
    EXPECT_TRUE(ownOk);
    EXPECT_TRUE(otherOk);
}

struct QuotaCase {
    const char* name;
    const char* cpuMax;
    int threads;
};
class CpuMaxTable : public ::testing::TestWithParam<QuotaCase> {};
TEST_P(CpuMaxTable, WholeCpusRoundedUp)
{
    // The text holds a quota and a period, and their quotient is rounded up: 250000 / 100000 = 2.5
    // gives 3. A result of 0 stands for no usable limit, which covers "max", unreadable text and a
    // period of zero.
    EXPECT_EQ(CpuMaxThreads(GetParam().cpuMax), GetParam().threads);
}
INSTANTIATE_TEST_SUITE_P(Parallel, CpuMaxTable,
                         ::testing::Values(QuotaCase{"no_quota", "max 100000\n", 0},
                                           QuotaCase{"two_cpus", "200000 100000\n", 2},
                                           QuotaCase{"half_cpu_is_one", "50000 100000", 1},
                                           QuotaCase{"two_and_a_half_is_three", "250000 100000", 3},
                                           QuotaCase{"empty", "", 0}, QuotaCase{"garbage", "lots of cpus", 0},
                                           QuotaCase{"zero_period", "100000 0", 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Parallel, CgroupV1QuotaAndDefaultThreads)
{
    EXPECT_EQ(CfsQuotaThreads(-1, 100000), 0);
    EXPECT_EQ(CfsQuotaThreads(400000, 100000), 4);
    // The quotient here is 100000, and the result is capped at 64.
    EXPECT_EQ(CfsQuotaThreads(100000000, 1000), 64);

    const char* saved = std::getenv("KUMIRONA_THREADS");
    // Copied before the environment changes, because setenv and unsetenv may invalidate the
    // pointer from getenv. Afterwards the pointer only tells whether the variable was set at all.
    const std::string keep = saved ? saved : "";
    const int machine = [] {
        unsetenv("KUMIRONA_THREADS");
        return DefaultThreadCount();
    }();
    EXPECT_GE(machine, 1);
    EXPECT_LE(machine, 64);
    // Kept so that the limit can be put back after SetThreadLimit(0) has picked up the variable's
    // 3. The checks are EXPECT and not ASSERT, so a failure still reaches the lines that restore
    // the limit and the variable.
    const int limit = ThreadLimit();
    setenv("KUMIRONA_THREADS", "3", 1);
    EXPECT_EQ(DefaultThreadCount(), 3);
    SetThreadLimit(0); // back to the default
    EXPECT_EQ(ThreadLimit(), 3);
    SetThreadLimit(limit);
    // Zero and text that is not a number are ignored, and the count falls back to the one found
    // with the variable unset.
    setenv("KUMIRONA_THREADS", "0", 1);
    EXPECT_EQ(DefaultThreadCount(), machine);
    setenv("KUMIRONA_THREADS", "many", 1);
    EXPECT_EQ(DefaultThreadCount(), machine);
    if (saved) setenv("KUMIRONA_THREADS", keep.c_str(), 1);
    else unsetenv("KUMIRONA_THREADS");
}

} // namespace

// A scope lowers the vector level for its lifetime only, and never raises it above the machine's.
TEST(Simd, LimitScopeLowersAndRestores)
{
    const SimdLevel before = ActiveSimdLevel();
    EXPECT_LE(before, MachineSimdLevel());
    {
        SimdLimitScope scalar(SimdLevel::Scalar);
        EXPECT_EQ(ActiveSimdLevel(), SimdLevel::Scalar);
        {
            SimdLimitScope wide(SimdLevel::Avx2);
            // An inner scope is not held down by the outer one: inside the scalar scope, asking
            // for Avx2 gives the lower of Avx2 and the level at the start. Leaving it must bring
            // back scalar, not the starting level.
            EXPECT_EQ(ActiveSimdLevel(), std::min(before, SimdLevel::Avx2));
        }
        EXPECT_EQ(ActiveSimdLevel(), SimdLevel::Scalar);
    }
    EXPECT_EQ(ActiveSimdLevel(), before);
}
