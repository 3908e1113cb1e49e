/*
 * Hands out blocks of rows to worker threads through a shared counter, while the calling thread
 * sleeps until the finished count changes and passes the difference to progress. Small jobs skip
 * the threads and run row by row. The thread limit is one process-wide atomic, read once per run.
 */
#include "core/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::atomic<int> threadLimit{0};

int DefaultThreads()
{
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into 1.
    return static_cast<int>(std::clamp(n, 1u, 64u));
}

} // namespace

void SetThreadLimit(int threads)
{
    threadLimit = std::max(threads, 0);
}

int ThreadLimit()
{
    const int n = threadLimit.load();
    return n > 0 ? n : DefaultThreads();
}

void ParallelRows(int rows, std::int64_t workPerRow, Progress& progress,
                  const std::function<void(int first, int last)>& body)
{
    if (rows <= 0) return;
    const std::int64_t totalWork = std::max<std::int64_t>(workPerRow, 1) * rows;
    int threads = ThreadLimit();
    if (totalWork < (1 << 20) || rows < 2) threads = 1;
    threads = std::min(threads, rows);
    if (threads == 1) {
        for (int r = 0; r < rows; ++r) {
            body(r, r + 1);
            progress.Step();
        }
        return;
    }

    // Blocks small enough to balance the load and keep the progress bar moving.
    const int block = std::max(1, std::min(64, rows / (threads * 8)));
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable finished;

    auto work = [&] {
        for (;;) {
            // With 100 rows and 4 threads a block is 3 rows; the last claim, at 99, is cut to one.
            const int first = next.fetch_add(block);
            if (first >= rows) break;
            const int last = std::min(rows, first + block);
            body(first, last);
            done.fetch_add(last - first);
            // Locking after raising done keeps the notification from falling between the caller's
            // check and its sleep, where it would be lost.
            std::lock_guard lock(mutex);
            finished.notify_one();
        }
    };
    // Declared after the state the workers use, so they are joined before it is destroyed.
    std::vector<std::jthread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) workers.emplace_back(work);

    int reported = 0;
    std::unique_lock lock(mutex);
    while (reported < rows) {
        finished.wait(lock, [&] { return done.load() != reported; });
        const int now = done.load();
        lock.unlock();
        progress.Step(now - reported);
        reported = now;
        lock.lock();
    }
}
