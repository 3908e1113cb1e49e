// The picture's own tone, smoothing and resampling operations on a 6000 x 4000 24-bit picture.
// Arg(1) runs on one thread, Arg(0) on every core the machine has.

#include <benchmark/benchmark.h>

#include <functional>

#include "bench/bench_support.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "base/parallel.h"

namespace {

constexpr int kWidth = kBenchWidth, kHeight = kBenchHeight;

// Each iteration works on a fresh copy of the picture; the copy is not timed.
void RunInPlace(benchmark::State& state, const std::function<void(TMDIB&)>& op)
{
    RunOnFreshCopy(state, BenchPhoto(), [&op](ImageBlock& work) {
        TMDIB d(work);
        op(d);
    });
}

void BM_AdjustContrast(benchmark::State& state)
{
    RunInPlace(state, [](TMDIB& d) { d.AdjustContrast(40); });
}
void BM_AdjustGamma(benchmark::State& state)
{
    RunInPlace(state, [](TMDIB& d) { d.AdjustGamma(140); });
}
void BM_AdjustSaturation(benchmark::State& state)
{
    RunInPlace(state, [](TMDIB& d) { d.AdjustSaturation(30); });
}
void BM_RotateHue(benchmark::State& state)
{
    RunInPlace(state, [](TMDIB& d) { d.RotateHue(45); });
}
void BM_SmoothForward(benchmark::State& state)
{
    RunInPlace(state, [](TMDIB& d) { d.SmoothForward(2); });
}

void BM_ResampleAreaAverage(benchmark::State& state)
{
    UseThreads(state);
    const ImageBlock& photo = BenchPhoto();
    ImageBlock reduced = CreateBlankDib(1500, 1000, 3);
    for (auto _ : state) {
        ResampleAreaAverage(reduced, photo);
        benchmark::DoNotOptimize(reduced.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

} // namespace

BENCHMARK(BM_AdjustContrast)->Apply(OneAndAllThreads);
BENCHMARK(BM_AdjustGamma)->Apply(OneAndAllThreads);
BENCHMARK(BM_AdjustSaturation)->Apply(OneAndAllThreads);
BENCHMARK(BM_RotateHue)->Apply(OneAndAllThreads);
BENCHMARK(BM_SmoothForward)->Apply(OneAndAllThreads);
BENCHMARK(BM_ResampleAreaAverage)->Apply(OneAndAllThreads);
