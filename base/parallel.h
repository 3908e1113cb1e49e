#pragma once
// Rows in parallel for operations whose rows do not depend on each other. The body gets a range of
// rows [first, last) and may be called on several threads at once; the calling thread reports the
// finished rows to progress (one step per row), so a window's progress bar is only touched from
// the thread that owns it. Small jobs run on the calling thread alone.
//
// The rows go to one pool of worker threads for the whole process, started on first use. A call
// made from inside a body (on a worker) runs inline on that worker. When a body throws, the rows
// not yet started are skipped, and the first exception is thrown again on the calling thread once
// every piece has ended.

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/Progress.h"

// workPerRow: a rough count of the bytes or operations one row costs; below about a million in
// all the job stays on one thread.
void ParallelRows(int rows, std::int64_t workPerRow, Progress& progress,
                  const std::function<void(int first, int last)>& body);

// The most threads ParallelRows uses (1: everything on the calling thread). Defaults to
// DefaultThreadCount() (also after SetThreadLimit(0)); the command line's --threads, tests and
// benchmarks set it.
void SetThreadLimit(int threads);
int ThreadLimit();

// KUMIRONA_THREADS from the environment when it holds a number from 1 to 64, else the CPUs this
// process may run on (its affinity mask), lowered to its cgroup's CPU quota; 1 to 64.
int DefaultThreadCount();

// Whole CPUs (rounded up) allowed by a cgroup v2 cpu.max text ("200000 100000"), or by a v1
// quota and period in microseconds; 0 when there is no quota ("max", -1) or the text is unreadable.
int CpuMaxThreads(std::string_view cpuMax);
int CfsQuotaThreads(std::int64_t quota, std::int64_t period);
