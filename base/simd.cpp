/*
 * Chooses the path kernels run on from what the CPU supports, KUMIRONA_SIMD and a process-wide
 * limit that SimdLimitScope swaps in and out. ActiveSimdLevel takes the lowest of the three, while
 * HighwayKernelPath weighs the same limits against Highway's cached target set. Both read the
 * environment once, on their first call, but the scope's limit on every call.
 */
#include "base/simd.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <hwy/highway.h>

namespace {

SimdLevel FromEnvironment(SimdLevel machine)
{
    const char* text = std::getenv("KUMIRONA_SIMD");
    if (!text) return machine;
    if (std::strcmp(text, "scalar") == 0) return SimdLevel::Scalar;
    // The minimum lets the variable lower the level but never raise it.
    if (std::strcmp(text, "sse2") == 0) return std::min(machine, SimdLevel::Sse2);
    return machine;
}

// The scope's limit; Avx2 (the highest) when none is set.
std::atomic<int> gLimit{static_cast<int>(SimdLevel::Avx2)};

// hwy::SupportedTargets() as last read; 0 before the first question.
std::atomic<std::int64_t> gTargets{0};

std::int64_t Targets()
{
    std::int64_t t = gTargets.load(std::memory_order_relaxed);
    if (t == 0) {
        t = hwy::SupportedTargets();
        gTargets.store(t, std::memory_order_relaxed);
    }
    return t;
}

} // namespace

SimdLevel MachineSimdLevel()
{
#if defined(__x86_64__) || defined(__i386__)
    static const SimdLevel level = __builtin_cpu_supports("avx2") ? SimdLevel::Avx2 : SimdLevel::Sse2;
    return level;
#else
    return SimdLevel::Scalar;
#endif
}

SimdLevel ActiveSimdLevel()
{
    static const SimdLevel fromEnvironment = FromEnvironment(MachineSimdLevel());
    return std::min(fromEnvironment, static_cast<SimdLevel>(gLimit.load(std::memory_order_relaxed)));
}

// The limit replaces the old one rather than combining with it, so nested scopes must end in
// reverse order.
SimdLimitScope::SimdLimitScope(SimdLevel limit) : old_(gLimit.exchange(static_cast<int>(limit))) {}

SimdLimitScope::~SimdLimitScope()
{
    gLimit.store(old_);
}

const char* SimdLevelName(SimdLevel level)
{
    switch (level) {
    case SimdLevel::Scalar: return "scalar";
    case SimdLevel::Sse2: return "sse2";
    case SimdLevel::Avx2: return "avx2";
    }
    return "?";
}

KernelPath HighwayKernelPath(bool needsAvx2)
{
    // Starts from Avx2, not from the machine's level, which is Scalar off x86 and would rule
    // Highway out there.
    static const SimdLevel fromEnvironment = FromEnvironment(SimdLevel::Avx2);
    const SimdLevel limit = std::min(fromEnvironment, static_cast<SimdLevel>(gLimit.load(std::memory_order_relaxed)));
    if (limit == SimdLevel::Scalar) return KernelPath::Plain;
    // Highway dispatches to the best compiled target the CPU supports: the lowest bit.
    std::int64_t best = Targets() & HWY_TARGETS;
    // Keeps only the lowest set bit: 12 (binary 1100) gives 4.
    best &= -best;
    const bool vectors = best != HWY_EMU128 && best != HWY_SCALAR;
#if defined(__x86_64__)
    // The x86 targets' bits grow as they narrow: AVX2 and the AVX-512 ones lie at or below it.
    const bool wide = vectors && best <= HWY_AVX2;
    return limit == SimdLevel::Sse2 || !vectors || (needsAvx2 && !wide) ? KernelPath::Sse2 : KernelPath::Highway;
#else
    static_cast<void>(needsAvx2);
    return vectors ? KernelPath::Highway : KernelPath::Plain;
#endif
}

void SetKernelTargetsForTest(std::int64_t targets)
{
    hwy::SetSupportedTargetsForTest(targets);
    // Without this, HighwayKernelPath would go on using the targets cached earlier.
    gTargets.store(hwy::SupportedTargets(), std::memory_order_relaxed);
}
