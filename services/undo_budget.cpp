/*
 * Works out the undo memory budget and how many entries each stack must give up to meet it;
 * nothing is freed here, the caller does the dropping.
 */
#include "services/undo_budget.h"

#include <unistd.h>

std::vector<int> UndoEntriesToDrop(const std::vector<UndoStackSizes>& stacks, std::uint64_t budget)
{
    std::vector<int> drop(stacks.size(), 0);
    std::uint64_t total = 0;
    for (const UndoStackSizes& s : stacks)
        for (const UndoEntrySize& e : s) total += e.bytes;
    while (total > budget) {
        // The oldest entry left that is not its stack's newest.
        std::size_t pick = stacks.size();
        for (std::size_t i = 0; i < stacks.size(); ++i) {
            const auto next = static_cast<std::size_t>(drop[i]);
            // drop[i] is also the index of the stack's oldest remaining entry. Adding 1 to it, not
            // subtracting 1 from size(), keeps an empty stack from wrapping around.
            if (next + 1 >= stacks[i].size()) continue;
            if (pick == stacks.size() ||
                stacks[i][next].stamp < stacks[pick][static_cast<std::size_t>(drop[pick])].stamp)
                pick = i;
        }
        if (pick == stacks.size()) break;
        total -= stacks[pick][static_cast<std::size_t>(drop[pick])].bytes;
        ++drop[pick];
    }
    return drop;
}

std::uint64_t UndoMemoryBudget(int limitMiB, std::uint64_t physicalBytes)
{
    constexpr std::uint64_t kMiB = 1024 * 1024;
    if (limitMiB > 0) return static_cast<std::uint64_t>(limitMiB) * kMiB;
    const std::uint64_t quarter = physicalBytes / 4;
    // An unknown memory size, passed as 0, ends up at 512 MiB too.
    return quarter < 512 * kMiB ? 512 * kMiB : quarter;
}

std::uint64_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}
