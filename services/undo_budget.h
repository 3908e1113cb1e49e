#pragma once
// Which old undo steps go when every window's copies together pass the memory budget. Each stack
// lists its entries oldest first, with their size and age (a stamp that grows with every copy,
// across all windows); the oldest entries anywhere go first, and a stack's newest entry always stays.

#include <cstdint>
#include <vector>

struct UndoEntrySize {
    std::uint64_t bytes = 0;
    std::uint64_t stamp = 0; // smaller is older
};
using UndoStackSizes = std::vector<UndoEntrySize>; // oldest first

// For each stack, how many of its oldest entries to drop so the total fits in budget (or, when even
// the newest entries alone pass it, down to those).
std::vector<int> UndoEntriesToDrop(const std::vector<UndoStackSizes>& stacks, std::uint64_t budget);

// The budget in bytes for a limit in MiB; 0 means automatic: a quarter of physicalBytes, at least
// 512 MiB.
std::uint64_t UndoMemoryBudget(int limitMiB, std::uint64_t physicalBytes);
// The machine's memory (0 when it cannot be told).
std::uint64_t PhysicalMemoryBytes();
