#pragma once
// Rows in order of dependence, for operations whose row reads what the row before it wrote (error
// diffusion, recursive sweeps), on every core with the sequential result. Each row is walked in
// chunks of columns from the left, all on one thread; row r's chunk [x0, x1) starts only once row
// r - 1 has finished its columns [0, x1 + lag) (all of them near the right edge), and row r
// starts only once row r - window has ended, so a caller may keep its per-row buffers in a ring
// of window + 1. Everything written before a chunk's end is seen by the chunks that waited for it.
//
// The rows go to ParallelRows's pool under its thread limit; the calling thread reports the
// finished rows to progress (one step per row). Small jobs, a thread limit of 1, calls from inside
// a pool body and rows of a single chunk run the plain loop on the calling thread, in the same
// chunks. When a body throws, the rows still running stop at their next chunk, the rest are
// skipped, and the first exception is thrown again on the calling thread once every piece has ended.

#include <cstdint>
#include <functional>

#include "base/Progress.h"

inline constexpr int kWavefrontChunk = 128;
inline constexpr int kWavefrontRowsInFlight = 32;

struct WavefrontGrid {
    int rows = 0;
    int width = 0;                       // columns per row
    int lag = 0;                         // columns of row r - 1 beyond x1 that row r's chunk [x0, x1) reads, 0 or more
    int chunk = kWavefrontChunk;         // columns per body call (the last chunk of a row may be narrower)
    int window = kWavefrontRowsInFlight; // rows in flight at most, 1 .. kWavefrontRowsInFlight
};

// The window for a ring of per-row buffers: one row at a time when the thread limit is 1, so that
// the plain loop keeps reusing the same few buffers while they are in the cache.
int WavefrontWindow();

// workPerRow: a rough count of the bytes or operations one row costs, as for ParallelRows.
void WavefrontRows(const WavefrontGrid& grid, std::int64_t workPerRow, Progress& progress,
                   const std::function<void(int row, int x0, int x1)>& body);
