/*
 * Checks which undo steps are given up when several stacks share one memory budget, and how large
 * that budget is. A table of cases feeds UndoEntriesToDrop, where each step is a size and an age
 * number, lower being older. The budget rule is tested apart, with made-up memory sizes.
 */
#include "services/undo_budget.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

TEST(UndoBudget, DropsTheOldestStepsAcrossStacksAndKeepsEachNewest)
{
    struct Case {
        const char* what;
        std::vector<UndoStackSizes> stacks;
        std::uint64_t budget;
        // One count per stack, taken from its oldest end. In the case with budget 20, a total of
        // 40 loses ages 1 and 2, one from each stack, which gives {1, 1}.
        std::vector<int> drop;
    };
    const Case cases[] = {
        {"nothing", {}, 0, {}},
        {"within budget", {{{10, 1}, {10, 3}}, {{10, 2}}}, 100, {0, 0}},
        {"exactly the budget", {{{10, 1}, {10, 3}}, {{10, 2}}}, 30, {0, 0}},
        {"one over: the oldest anywhere goes", {{{10, 2}, {10, 3}}, {{10, 1}, {10, 4}}}, 39, {0, 1}},
        {"the next oldest follows in another stack", {{{10, 2}, {10, 3}}, {{10, 1}, {10, 4}}}, 20, {1, 1}},
        {"a big old copy alone frees enough", {{{100, 1}, {10, 5}}, {{10, 2}, {10, 3}}}, 40, {1, 0}},
        {"newest steps stay past the budget", {{{10, 1}, {10, 2}, {10, 3}}, {{10, 4}}}, 5, {2, 0}},
        {"a lone step is never dropped", {{{500, 1}}}, 1, {0}},
        {"empty stacks are passed over", {{}, {{10, 1}, {10, 2}}, {}}, 10, {0, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(UndoEntriesToDrop(c.stacks, c.budget), c.drop) << c.what;
}

TEST(UndoBudget, AutomaticBudgetIsAQuarterOfTheMemoryAtLeast512MiB)
{
    EXPECT_EQ(UndoMemoryBudget(100, 64 * 1024 * kMiB), 100 * kMiB);    // the user's limit stands
    EXPECT_EQ(UndoMemoryBudget(0, 16 * 1024 * kMiB), 4 * 1024 * kMiB); // a quarter
    EXPECT_EQ(UndoMemoryBudget(0, 1024 * kMiB), 512 * kMiB);           // at least 512 MiB
    EXPECT_EQ(UndoMemoryBudget(0, 0), 512 * kMiB);                     // memory not known
    EXPECT_GT(PhysicalMemoryBytes(), 0u);
}

} // namespace
