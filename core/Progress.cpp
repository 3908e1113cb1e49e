/*
 * Gives a base progress whose calls do nothing, and a kit sink pointer for each thread that falls
 * back to it when null.
 */
#include "core/Progress.h"

void Progress::Begin(std::string_view, std::string_view, int) {}
void Progress::Step(int) {}
void Progress::End() {}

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
