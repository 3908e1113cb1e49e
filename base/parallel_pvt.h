#pragma once
// Inside core: the worker pool behind ParallelRows, for the other schedulers of the folder
// (base/wavefront.cpp).

namespace parallel_pvt {

// Work that up to `pieces` pool workers run at once. Each worker that takes the task calls
// RunPiece once; RunPiece must end with piecesLeft lowered under the task's own lock, after which
// the caller may destroy the task.
class PoolTask {
public:
    virtual void RunPiece() = 0;

    int piecesLeft = 0; // set by SubmitToPool, then under the task's own lock
    // In the pool's queue (under the pool's mutex): workers still to take this task.
    int unclaimed = 0;
    PoolTask* queueNext = nullptr;

protected:
    ~PoolTask() = default;
};

// Hands the task to up to `pieces` workers, starting workers until there are that many, and
// returns how many took it (0 when no thread could be started: the caller runs the work alone).
int SubmitToPool(PoolTask& task, int pieces);

// True on the pool's own threads, where a nested parallel call runs inline.
bool OnPoolWorker();

} // namespace parallel_pvt
