#include "base/parallel.h"

#include "base/parallel_pvt.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxThreads = 64;

std::atomic<int> threadLimit{0};

// True on the pool's own threads: a ParallelRows called from a body runs inline there, so a
// worker never waits for other workers.
thread_local bool onWorker = false;

int ParseCount(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

std::string ReadSmallFile(const char* path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int AffinityThreads()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

// The quota of the cgroup the process is in; the unified (v2) hierarchy first.
int QuotaThreads()
{
    if (const int v2 = CpuMaxThreads(ReadSmallFile("/sys/fs/cgroup/cpu.max")); v2 > 0) return v2;
    std::int64_t quota = 0, period = 0;
    std::istringstream(ReadSmallFile("/sys/fs/cgroup/cpu/cpu.cfs_quota_us")) >> quota;
    std::istringstream(ReadSmallFile("/sys/fs/cgroup/cpu/cpu.cfs_period_us")) >> period;
    return CfsQuotaThreads(quota, period);
}

int MachineThreads()
{
    int n = AffinityThreads();
    if (const int quota = QuotaThreads(); quota > 0) n = std::min(n, quota);
    return std::clamp(n, 1, kMaxThreads);
}

using parallel_pvt::PoolTask;

// One call's rows, living on the caller's stack until every piece handed to a worker has ended.
struct Job final : PoolTask {
    const std::function<void(int, int)>* body = nullptr;
    int rows = 0;
    int block = 1;
    std::atomic<int> next{0};
    std::atomic<int> done{0}; // rows finished, or skipped after a failure
    std::atomic<bool> failed{false};
    std::exception_ptr error; // the first exception, under mutex
    std::mutex mutex;         // guards piecesLeft too
    std::condition_variable changed;

    void RunPiece() override
    {
        for (;;) {
            const int first = next.fetch_add(block);
            if (first >= rows) break;
            const int last = std::min(rows, first + block);
            if (!failed.load()) {
                try {
                    (*body)(first, last);
                } catch (...) {
                    std::lock_guard lock(mutex);
                    if (!error) error = std::current_exception();
                    failed = true;
                }
            }
            done.fetch_add(last - first);
            std::lock_guard lock(mutex);
            changed.notify_all();
        }
        // The caller may return (and this job end) as soon as the lock is released.
        std::lock_guard lock(mutex);
        --piecesLeft;
        changed.notify_all();
    }
};

class Pool {
public:
    ~Pool()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }

    // Hands the job to up to `pieces` workers, starting workers until there are that many, and
    // returns how many took it (0 when no thread could be started: the caller runs it alone).
    int Submit(PoolTask& job, int pieces)
    {
        std::lock_guard lock(mutex_);
        try {
            while (static_cast<int>(workers_.size()) < pieces) workers_.emplace_back([this] { Work(); });
        } catch (const std::exception&) {
            pieces = static_cast<int>(workers_.size());
            if (pieces == 0) return 0;
        }
        job.unclaimed = pieces;
        job.piecesLeft = pieces;
        job.queueNext = nullptr;
        (tail_ ? tail_->queueNext : head_) = &job;
        tail_ = &job;
        wake_.notify_all();
        return pieces;
    }

private:
    void Work()
    {
        onWorker = true;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || head_; });
            if (!head_) return;
            PoolTask* job = head_;
            if (--job->unclaimed == 0) {
                head_ = job->queueNext;
                if (!head_) tail_ = nullptr;
            }
            lock.unlock();
            job->RunPiece();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> workers_;
    PoolTask* head_ = nullptr;
    PoolTask* tail_ = nullptr;
    bool stopping_ = false;
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

} // namespace

int parallel_pvt::SubmitToPool(PoolTask& task, int pieces)
{
    return ThePool().Submit(task, pieces);
}

bool parallel_pvt::OnPoolWorker()
{
    return onWorker;
}

int CpuMaxThreads(std::string_view cpuMax)
{
    while (!cpuMax.empty() && (cpuMax.back() == '\n' || cpuMax.back() == ' ')) cpuMax.remove_suffix(1);
    const std::size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos) return 0;
    std::int64_t quota = 0, period = 0;
    const std::string_view q = cpuMax.substr(0, space), p = cpuMax.substr(space + 1);
    if (std::from_chars(q.data(), q.data() + q.size(), quota).ec != std::errc() ||
        std::from_chars(p.data(), p.data() + p.size(), period).ec != std::errc())
        return 0;
    return CfsQuotaThreads(quota, period);
}

int CfsQuotaThreads(std::int64_t quota, std::int64_t period)
{
    if (quota <= 0 || period <= 0) return 0;
    return static_cast<int>(std::min<std::int64_t>((quota + period - 1) / period, kMaxThreads));
}

int DefaultThreadCount()
{
    if (const char* env = std::getenv("KUMIRONA_THREADS"))
        if (const int n = ParseCount(env); n >= 1 && n <= kMaxThreads) return n;
    static const int machine = MachineThreads();
    return machine;
}

void SetThreadLimit(int threads)
{
    threadLimit = std::clamp(threads, 0, kMaxThreads);
}

int ThreadLimit()
{
    const int n = threadLimit.load();
    return n > 0 ? n : DefaultThreadCount();
}

void ParallelRows(int rows, std::int64_t workPerRow, Progress& progress,
                  const std::function<void(int first, int last)>& body)
{
    if (rows <= 0) return;
    const std::int64_t totalWork = std::max<std::int64_t>(workPerRow, 1) * rows;
    int threads = ThreadLimit();
    if (totalWork < (1 << 20) || rows < 2 || onWorker) threads = 1;
    threads = std::min(threads, rows);
    const auto alone = [&] {
        for (int r = 0; r < rows; ++r) {
            body(r, r + 1);
            progress.Step();
        }
    };
    if (threads == 1) return alone();

    Job job;
    job.body = &body;
    job.rows = rows;
    // Blocks small enough to balance the load and keep the progress bar moving.
    job.block = std::max(1, std::min(64, rows / (threads * 8)));
    if (ThePool().Submit(job, threads) == 0) return alone();

    int reported = 0;
    std::exception_ptr progressError;
    std::unique_lock lock(job.mutex);
    for (;;) {
        job.changed.wait(lock, [&] { return job.done.load() != reported || job.piecesLeft == 0; });
        // Once every piece has ended, every row is counted in done.
        const bool finished = job.piecesLeft == 0;
        const int now = job.done.load();
        if (now != reported && !job.failed && !progressError) {
            lock.unlock();
            try {
                progress.Step(now - reported);
            } catch (...) {
                // The workers still use this job: stop them handing out rows, then wait for them.
                progressError = std::current_exception();
                job.failed = true;
            }
            lock.lock();
        }
        reported = now;
        if (finished) break;
    }
    lock.unlock();
    if (job.error) std::rethrow_exception(job.error);
    if (progressError) std::rethrow_exception(progressError);
}
