#include "base/wavefront.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "base/parallel.h"
#include "base/parallel_pvt.h"

namespace {

using Body = std::function<void(int, int, int)>;

// A row given up (a failure): every column counts as passed, so no one waits on it for ever.
constexpr int kGivenUp = std::numeric_limits<int>::max();

// Columns a row has finished, and the threads asleep waiting for more. One cache line each, so a
// row's writer does not slow the readers of its neighbours.
struct alignas(64) RowProgress {
    std::atomic<int> columns{0};
    std::atomic<int> sleepers{0};

    void Publish(int value)
    {
        // Sequentially consistent with the sleeper's count and check: either it sees the value
        // or the writer sees it asleep.
        columns.store(value, std::memory_order_seq_cst);
        if (sleepers.load(std::memory_order_seq_cst) > 0) columns.notify_all();
    }
};

constexpr int kSpins = 512;
constexpr int kYields = 4096;

void Pause()
{
#if defined(__x86_64__)
    __builtin_ia32_pause();
#endif
}

// One call's rows, living on the caller's stack until every piece handed to a worker has ended.
class Wave final : public parallel_pvt::PoolTask {
public:
    Wave(const WavefrontGrid& grid, const Body& body)
        : grid_(grid), body_(body), progress_(std::make_unique<RowProgress[]>(static_cast<std::size_t>(grid.rows)))
    {
    }

    void RunPiece() override
    {
        // Rows are taken in order by running pieces only, so the lowest unfinished row always
        // has what it waits for: no piece can wait on a row that nobody is working on.
        for (;;) {
            const int row = next_.fetch_add(1, std::memory_order_relaxed);
            if (row >= grid_.rows) break;
            RunRow(row);
            // The caller is woken for every eighth row: its progress bar needs no more, and each
            // wake-up costs the worker a system call.
            if (const int done = rowsDone_.fetch_add(1) + 1; done % 8 == 0 || done == grid_.rows) {
                std::lock_guard lock(mutex);
                changed.notify_all();
            }
        }
        // The caller may return (and this wave end) as soon as the lock is released.
        std::lock_guard lock(mutex);
        --piecesLeft;
        changed.notify_all();
    }

    void Fail(std::exception_ptr e)
    {
        std::lock_guard lock(mutex);
        if (!error_) error_ = std::move(e);
        failed_ = true;
    }

    bool Failed() const { return failed_.load(); }
    int RowsDone() const { return rowsDone_.load(); }
    std::exception_ptr Error() const { return error_; }

    std::mutex mutex; // guards piecesLeft and error_
    std::condition_variable changed;

private:
    // Waits until `row` has finished `columns` columns (acquiring what it wrote before); false
    // once the wave has failed.
    bool WaitFor(int row, int columns) const
    {
        RowProgress& done = progress_[static_cast<std::size_t>(row)];
        // A short spin covers the usual wait of part of a chunk; then the core goes to whoever
        // needs it (on a busy machine, perhaps the thread being waited for), still without the
        // delay of being woken. Only a long wait sleeps.
        for (int spins = 0; done.columns.load(std::memory_order_acquire) < columns; ++spins) {
            if (spins < kSpins) {
                Pause();
                continue;
            }
            if (spins < kSpins + kYields) {
                std::this_thread::yield();
                continue;
            }
            done.sleepers.fetch_add(1, std::memory_order_seq_cst);
            for (int seen; (seen = done.columns.load(std::memory_order_seq_cst)) < columns;)
                done.columns.wait(seen, std::memory_order_seq_cst);
            done.sleepers.fetch_sub(1, std::memory_order_relaxed);
        }
        return !failed_.load();
    }

    void RunRow(int row)
    {
        RowProgress& done = progress_[static_cast<std::size_t>(row)];
        if (!RunChunks(row, done)) done.Publish(kGivenUp);
    }

    // False when the row was given up.
    bool RunChunks(int row, RowProgress& done)
    {
        const int width = grid_.width;
        if (row >= grid_.window && !WaitFor(row - grid_.window, width)) return false;
        for (int x0 = 0; x0 < width; x0 += grid_.chunk) {
            const int x1 = std::min(width, x0 + grid_.chunk);
            if (row > 0 && !WaitFor(row - 1, std::min(width, x1 + grid_.lag))) return false;
            if (failed_.load(std::memory_order_relaxed)) return false;
            try {
                body_(row, x0, x1);
            } catch (...) {
                Fail(std::current_exception());
                return false;
            }
            done.Publish(x1);
        }
        return true;
    }

    const WavefrontGrid grid_;
    const Body& body_;
    std::unique_ptr<RowProgress[]> progress_;
    std::atomic<int> next_{0};
    std::atomic<int> rowsDone_{0}; // rows finished, or given up after a failure
    std::atomic<bool> failed_{false};
    std::exception_ptr error_;
};

} // namespace

int WavefrontWindow()
{
    return ThreadLimit() == 1 ? 1 : kWavefrontRowsInFlight;
}

void WavefrontRows(const WavefrontGrid& grid, std::int64_t workPerRow, Progress& progress, const Body& body)
{
    if (grid.rows <= 0) return;
    WavefrontGrid g = grid;
    g.width = std::max(g.width, 0);
    g.lag = std::max(g.lag, 0);
    g.chunk = std::max(g.chunk, 1);
    g.window = std::clamp(g.window, 1, kWavefrontRowsInFlight);
    const std::int64_t totalWork = std::max<std::int64_t>(workPerRow, 1) * g.rows;
    // Each row runs 1 + lag / chunk chunks (rounded up) behind the one before it, so no more rows
    // than that fit into a row's chunks can be busy at once; with fewer than two, each row would
    // wait for the whole row before it.
    const int chunks = (g.width + g.chunk - 1) / g.chunk;
    const int behind = 1 + (g.lag + g.chunk - 1) / g.chunk;
    int threads = std::min({ThreadLimit(), g.rows, g.window, chunks / behind});
    if (totalWork < (1 << 20) || parallel_pvt::OnPoolWorker()) threads = 1;
    const auto alone = [&] {
        for (int r = 0; r < g.rows; ++r) {
            for (int x0 = 0; x0 < g.width; x0 += g.chunk) body(r, x0, std::min(g.width, x0 + g.chunk));
            progress.Step();
        }
    };
    if (threads <= 1) return alone();

    Wave wave(g, body);
    if (parallel_pvt::SubmitToPool(wave, threads) == 0) return alone();

    int reported = 0;
    std::exception_ptr progressError;
    std::unique_lock lock(wave.mutex);
    for (;;) {
        wave.changed.wait(lock, [&] { return wave.RowsDone() != reported || wave.piecesLeft == 0; });
        // Once every piece has ended, every row is counted.
        const bool finished = wave.piecesLeft == 0;
        const int now = wave.RowsDone();
        if (now != reported && !wave.Failed() && !progressError) {
            lock.unlock();
            try {
                progress.Step(now - reported);
            } catch (...) {
                // The workers still use this wave: make them stop, then wait for them.
                progressError = std::current_exception();
                wave.Fail(nullptr);
            }
            lock.lock();
        }
        reported = now;
        if (finished) break;
    }
    lock.unlock();
    if (wave.Error()) std::rethrow_exception(wave.Error());
    if (progressError) std::rethrow_exception(progressError);
}
