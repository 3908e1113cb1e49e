/*
 * Checks WavefrontRows, which cuts each row of a grid into column chunks and lets a row run while
 * the rows above it are still in progress, as long as it stays behind them. An order-sensitive
 * recurrence is computed once by a plain loop and then through the wave at several thread limits,
 * so a chunk that runs too soon shows up as different cells. The remaining tests replace the
 * recurrence with counters and flags to cover empty grids, the thread that reports progress,
 * exceptions from a chunk or from the progress object, and calls nested in ParallelRows.
 */
#include "base/wavefront.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/core_support.h"

namespace {

constexpr std::int64_t kSplit = 1 << 20; // work per row large enough for any job to be split

// Each cell mixes its seed with its left neighbour and the cells of the row above from one to the
// left up to `lag` to the right, in place: a cell read before it is final, or overwritten before it
// is read, changes every cell after it. Row r's first chunk also checks that the row a window
// before it has ended.
struct Recurrence {
    // With lag 2 and width 103, cell 10 reads cells 9 to 12 of the row above, while cell 102 reads
    // only 101 and 102 because the range is cut at the row's end.
    int rows, width, lag, window;
    std::vector<std::uint64_t> cells;
    // Atomic because chunks of different rows may set it from different threads; it is only ever
    // set, and read after the wave has returned.
    std::atomic<bool> earlyStart{false};

    Recurrence(int r, int w, int l, int win = kWavefrontRowsInFlight)
        : rows(r), width(w), lag(l), window(win), cells(static_cast<std::size_t>(r) * w)
    {
        // The product wraps modulo 2^64. The formula has to stay equal to Seed(), where i is r *
        // width + x, because Chunk() recognises an unfinished row by comparing a cell with its
        // seed.
        for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = i * 0x9E3779B97F4A7C15ull;
    }

    std::uint64_t& At(int r, int x) { return cells[static_cast<std::size_t>(r) * width + x]; }

    // Computes the columns x0 to x1 - 1 of row r. A cell still holds its seed when it is reached,
    // so running a chunk twice would mix in a final value and change the result as well.
    void Chunk(int r, int x0, int x1)
    {
        const int before = r - window;
        // The last cell of a row is written last, so if it still holds its seed the row has not
        // ended. With a window of 2, row 5 looks at row 3; the first rows have nothing to look at.
        if (x0 == 0 && before >= 0 && At(before, width - 1) == Seed(before, width - 1)) earlyStart = true;
        for (int x = x0; x < x1; ++x) {
            std::uint64_t h = At(r, x) ^ 0xCBF29CE484222325ull;
            if (x > 0) h = (h ^ At(r, x - 1)) * 0x100000001B3ull;
            if (r > 0)
                for (int u = std::max(0, x - 1); u <= std::min(width - 1, x + lag); ++u)
                    h = (h ^ At(r - 1, u)) * 0x100000001B3ull;
            At(r, x) = h | 1; // never equal to an even seed
        }
    }

    std::uint64_t Seed(int r, int x) const
    {
        return (static_cast<std::uint64_t>(r) * width + x) * 0x9E3779B97F4A7C15ull;
    }
};

// Gives the reference result: each row is a single chunk covering the full width, so the row above
// is complete before any cell reads it.
std::vector<std::uint64_t> Sequential(int rows, int width, int lag)
{
    Recurrence rec(rows, width, lag);
    for (int r = 0; r < rows; ++r) rec.Chunk(r, 0, width);
    return rec.cells;
}

struct Grid {
    const char* name;
    int rows, width, lag, chunk;
    int window = kWavefrontRowsInFlight;
};

class WavefrontTable : public ::testing::TestWithParam<Grid> {};

TEST_P(WavefrontTable, SameCellsAsTheSequentialLoopOnAnyThreadCount)
{
    const Grid& g = GetParam();
    const std::vector<std::uint64_t> expected = Sequential(g.rows, g.width, g.lag);
    for (int threads : {1, 2, 3, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        ThreadLimitScope limit(threads);
        Recurrence rec(g.rows, g.width, g.lag, g.window);
        std::atomic<bool> badChunk{false};
        CountingProgress progress;
        // The grid's window is also given to the Recurrence above, so the early start check tests
        // the same limit that the wave is asked to keep.
        const WavefrontGrid grid{.rows = g.rows, .width = g.width, .lag = g.lag, .chunk = g.chunk, .window = g.window};
        WavefrontRows(grid, kSplit, progress, [&](int r, int x0, int x1) {
            // Chunks must be non-empty, lie inside the grid and start at a multiple of the chunk
            // size. Only the last may be shorter: width 103 in chunks of 5 ends with columns 100
            // to 102.
            if (r < 0 || r >= g.rows || x0 < 0 || x1 > g.width || x0 >= x1 || x1 - x0 > g.chunk || x0 % g.chunk != 0)
                badChunk = true;
            rec.Chunk(r, x0, x1);
        });
        EXPECT_FALSE(badChunk);
        EXPECT_FALSE(rec.earlyStart);
        EXPECT_EQ(progress.steps, g.rows);
        EXPECT_TRUE(rec.cells == expected);
    }
}

// The shapes target the waiting rule. With lag 9 and chunks of 4, cell 3 reads up to column 12
// above, so the first chunk has to wait for the fourth one there. In two_chunks, cell 7 reads
// column 8 above, so no row can start before the previous one has ended.
INSTANTIATE_TEST_SUITE_P(
    Wavefront, WavefrontTable,
    ::testing::Values(Grid{"lag0_many_chunks", 300, 200, 0, 7}, Grid{"lag1_many_chunks", 300, 200, 1, 7},
                      Grid{"lag2_uneven_last_chunk", 257, 103, 2, 5}, Grid{"lag_beyond_a_chunk", 120, 150, 9, 4},
                      Grid{"default_chunk", 80, 3000, 2, kWavefrontChunk},
                      Grid{"narrower_than_a_chunk", 50, 100, 1, kWavefrontChunk}, Grid{"one_row", 1, 500, 1, 8},
                      Grid{"one_column", 400, 1, 2, 8}, Grid{"two_chunks", 500, 16, 1, 8},
                      Grid{"window_of_two_rows", 300, 200, 1, 7, 2}, Grid{"window_of_five_rows", 300, 200, 0, 7, 5}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Wavefront, NoRowsNoCallsAndEmptyRowsStillStep)
{
    CountingProgress progress;
    int calls = 0;
    WavefrontRows({.rows = 0, .width = 10}, kSplit, progress, [&](int, int, int) { ++calls; });
    WavefrontRows({.rows = -2, .width = 10}, kSplit, progress, [&](int, int, int) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(progress.steps, 0);
    // Rows without columns still count as progress, so the total reaches the row count although
    // the body is not called.
    WavefrontRows({.rows = 5, .width = 0}, kSplit, progress, [&](int, int, int) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(progress.steps, 5);
}

TEST(Wavefront, ProgressFromTheCallingThreadAndRowsOnOthers)
{
    OwnerThreadProgress progress;
    ThreadLimitScope limit(4);
    std::atomic<bool> onWorker{false};
    WavefrontRows({.rows = 500, .width = 64, .lag = 1, .chunk = 8}, kSplit, progress, [&](int, int, int) {
        if (std::this_thread::get_id() != progress.owner) onWorker = true;
    });
    EXPECT_FALSE(progress.wrongThread);
    EXPECT_EQ(progress.steps, 500);
    EXPECT_TRUE(onWorker);
}

// A failing chunk ends the call with its exception once every piece has stopped; no row after it
// reaches its end, since each waits for the failed row's columns.
TEST(Wavefront, ExceptionInARowReachesTheCallerAndStopsTheRowsAfterIt)
{
    for (int threads : {1, 8}) {
        ThreadLimitScope limit(threads);
        const int rows = 2000, width = 40, chunk = 4;
        // Atomics cannot be copied or moved, so the vector gets its full size here; every flag
        // starts as false.
        std::vector<std::atomic<bool>> finished(rows);
        std::atomic<int> running{0}, ranAfterReturn{0};
        std::atomic<bool> returned{false};
        try {
            WavefrontRows({.rows = rows, .width = width, .lag = 1, .chunk = chunk}, kSplit, NoProgress(),
                          [&](int r, int x0, int x1) {
                              ++running;
                              if (returned) ++ranAfterReturn;
                              // The third chunk of row 777 fails after columns 0 to 7 are done.
                              // Row 778 can then finish columns 0 to 3, but its next chunk needs
                              // column 8 above, and row 779 cannot even start.
                              if (r == 777 && x0 == 2 * chunk) {
                                  // The count has to drop before the throw, or the check for
                                  // running chunks after the call would see this one as still
                                  // active.
                                  --running;
                                  throw std::runtime_error("row 777");
                              }
                              if (x1 == width) finished[static_cast<std::size_t>(r)] = true;
                              --running;
                          });
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "row 777");
        }
        returned = true;
        EXPECT_EQ(running, 0);
        // Row 777 fails when it needs only column 12 of row 776, so the rows above may still have
        // chunks left; they must be completed before the exception is passed on.
        for (int r = 0; r < 777; ++r) ASSERT_TRUE(finished[static_cast<std::size_t>(r)]) << "row " << r;
        for (int r = 777; r < rows; ++r) ASSERT_FALSE(finished[static_cast<std::size_t>(r)]) << "row " << r;
        // Gives a chunk that outlived the call time to show itself in ranAfterReturn.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(ranAfterReturn, 0);
    }
}

// A progress that throws (a cancelled job) stops the rows and its exception reaches the caller.
TEST(Wavefront, ProgressExceptionStopsTheRows)
{
    class Cancel : public Progress {
    public:
        void Step(int count) override
        {
            steps += count;
            if (steps >= 10) throw std::runtime_error("cancelled");
        }
        int steps = 0;
    } progress;
    ThreadLimitScope limit(8);
    std::atomic<int> lastRows{0};
    EXPECT_THROW(WavefrontRows({.rows = 100000, .width = 64, .lag = 1, .chunk = 8}, kSplit, progress,
                               [&](int, int, int x1) {
                                   if (x1 == 64) ++lastRows;
                               }),
                 std::runtime_error);
    // Counts the rows whose last chunk ran. How far the wave gets before it notices the exception
    // depends on timing, so only an early stop is required.
    EXPECT_LT(lastRows, 100000);

    // The pool is still usable afterwards.
    CountingProgress counting;
    std::atomic<int> rows{0};
    WavefrontRows({.rows = 300, .width = 64, .lag = 0, .chunk = 8}, kSplit, counting, [&](int, int, int x1) {
        if (x1 == 64) ++rows;
    });
    EXPECT_EQ(rows, 300);
    EXPECT_EQ(counting.steps, 300);
}

// Inside a pool body the wave runs inline, in order.
TEST(Wavefront, NestedInParallelRowsRunsInline)
{
    ThreadLimitScope limit(4);
    std::atomic<bool> leftTheThread{false}, outOfOrder{false};
    ParallelRows(16, kSplit, NoProgress(), [&](int first, int last) {
        for (int k = first; k < last; ++k) {
            const auto outer = std::this_thread::get_id();
            // Plain integers are enough because the nested wave must stay on this thread. Each
            // outer row has its own pair, so the outer threads do not share them.
            int expectRow = 0, expectX = 0;
            WavefrontRows({.rows = 20, .width = 30, .lag = 1, .chunk = 8}, kSplit, NoProgress(),
                          [&](int r, int x0, int x1) {
                              if (std::this_thread::get_id() != outer) leftTheThread = true;
                              if (r != expectRow || x0 != expectX) outOfOrder = true;
                              // The expected starts in a row are 0, 8, 16 and 24; the chunk ending
                              // at 30 resets the column and moves on to the next row.
                              expectX = x1 == 30 ? 0 : x1;
                              if (x1 == 30) ++expectRow;
                          });
        }
    });
    EXPECT_FALSE(leftTheThread);
    EXPECT_FALSE(outOfOrder);
}

} // namespace
