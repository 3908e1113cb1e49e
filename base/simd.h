#pragma once
// Which vector kernels run. Every kernel keeps a plain loop beside its vector forms, and gives the
// same bytes on every path; the plain loop is the reference the tests compare with. The kernels
// still written by hand for SSE2 and AVX2 follow the level; those written once with Highway follow
// HighwayKernelPath below, which the same limits lower.
//
// The level is the machine's (AVX2 when the CPU has it, else the SSE2 every x86-64 has), lowered
// by KUMIRONA_SIMD in the environment ("scalar", "sse2" or "avx2") or by a SimdLimitScope.

#include <cstdint>

enum class SimdLevel : int { Scalar = 0, Sse2 = 1, Avx2 = 2 };

SimdLevel MachineSimdLevel();
SimdLevel ActiveSimdLevel(); // the level kernels dispatch on: the machine's, lowered by the limits

// The highest level the kernels may use while the scope lives (tests and benchmarks).
class SimdLimitScope {
public:
    explicit SimdLimitScope(SimdLevel limit);
    ~SimdLimitScope();
    SimdLimitScope(const SimdLimitScope&) = delete;
    SimdLimitScope& operator=(const SimdLimitScope&) = delete;

private:
    int old_;
};

const char* SimdLevelName(SimdLevel level);

// The form a kernel written once with Highway runs: the plain loop (the limit is Scalar), the
// SSE2 form kept for x86-64 (the limit is Sse2, or the CPU lacks SSSE3, Highway's lowest x86
// target), or Highway's best target for the CPU, chosen at run time. Tests narrow the targets
// with SetKernelTargetsForTest. A kernel that loses to its SSE2 form on 128-bit x86
// vectors asks for 256 bits at least: below AVX2 it runs the SSE2 form.
enum class KernelPath : int { Plain, Sse2, Highway };
KernelPath HighwayKernelPath(bool needsAvx2 = false);

// Highway's targets held to the given set (0: the CPU's again), for tests and benchmarks. The
// CPU's set is read once: Highway reads it anew on every question, too slow for once a row.
void SetKernelTargetsForTest(std::int64_t targets);
