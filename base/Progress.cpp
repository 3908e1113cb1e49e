/*
 * Turns counts of bands into counts of rows, and keeps one kit sink per thread with a silent
 * fallback.
 */
#include "base/Progress.h"

#include <algorithm>
#include <cstdint>

void Progress::Begin(std::string_view, std::string_view, int) {}
void Progress::Step(int) {}
void Progress::End() {}

void BandSteps::Step(int count)
{
    bands_ += count;
    // With band 16 and rows 40, the third band gives min(48, 40), so 8 is passed on.
    const int now = static_cast<int>(std::min<std::int64_t>(std::int64_t{bands_} * band_, rows_));
    if (now > reported_) to_.Step(now - reported_);
    reported_ = now;
}

Progress& NoProgress()
{
    thread_local Progress none;
    return none;
}

namespace {
thread_local Progress* kitSink = nullptr;
}

Progress* SetKitProgress(Progress* sink)
{
    Progress* old = kitSink;
    kitSink = sink;
    return old;
}

Progress& KitProgress()
{
    return kitSink ? *kitSink : NoProgress();
}
