#pragma once
// Rows in parallel for operations whose rows do not depend on each other. The body gets a range of
// rows [first, last) and may be called on several threads at once; the calling thread reports the
// finished rows to progress (one step per row), so a window's progress bar is only touched from
// the thread that owns it. Small jobs run on the calling thread alone.

#include <cstdint>
#include <functional>

#include "core/Progress.h"

// workPerRow: a rough count of the bytes or operations one row costs; below about a million in
// all the job stays on one thread.
void ParallelRows(int rows, std::int64_t workPerRow, Progress& progress,
                  const std::function<void(int first, int last)>& body);

// The most threads ParallelRows uses (1: everything on the calling thread). Defaults to the
// machine's cores (also after SetThreadLimit(0)); tests and benchmarks set it to compare
// single-threaded and threaded runs.
void SetThreadLimit(int threads);
int ThreadLimit();
