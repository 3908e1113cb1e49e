// The neighbourhood filters, the one-click corrections and the high-quality resampling on a
// 6000 x 4000 24-bit picture.
// Arg(1) runs on one thread, Arg(0) on every core the machine has; the sweeps of in-plane
// smoothing are recursive and always run on one thread.

#include <benchmark/benchmark.h>

#include <functional>

#include "adjust/auto_correct.h"
#include "adjust/median.h"
#include "adjust/noise.h"
#include "adjust/resize.h"
#include "adjust/sharpen.h"
#include "adjust/soften.h"
#include "bench/bench_support.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "base/parallel.h"

namespace {

constexpr int kWidth = kBenchWidth, kHeight = kBenchHeight;

// Never written: TMDIB only wants a block it could write to.
ImageBlock& Photo()
{
    static ImageBlock photo = MakeBenchPhoto(kWidth, kHeight);
    return photo;
}

// dst starts as a fresh copy of the picture each iteration (not timed); src is the picture.
void RunFilter(benchmark::State& state, const std::function<void(ImageBlock& dst, ImageBlock& src)>& op)
{
    ImageBlock& photo = Photo();
    RunOnFreshCopy(state, photo, [&op, &photo](ImageBlock& work) { op(work, photo); });
}

void BM_Sharpen(benchmark::State& state)
{
    RunFilter(state, [](ImageBlock& dst, ImageBlock& src) {
        TMDIB d(dst), s(src);
        Sharpen(d, s, 0, 50);
    });
}

void BM_MedianFilter(benchmark::State& state)
{
    RunFilter(state, [](ImageBlock& dst, ImageBlock& src) {
        TMDIB d(dst), s(src);
        MedianFilter(d, s, 0, 72);
    });
}

// The other kernels: eight neighbours, the diagonal weights, and the median keeping edges.
void BM_SharpenType(benchmark::State& state, int type)
{
    RunFilter(state, [type](ImageBlock& dst, ImageBlock& src) {
        TMDIB d(dst), s(src);
        Sharpen(d, s, type, 70);
    });
}

void BM_MedianKeepingEdges(benchmark::State& state)
{
    RunFilter(state, [](ImageBlock& dst, ImageBlock& src) {
        TMDIB d(dst), s(src);
        MedianFilter(d, s, 1, 40);
    });
}

void BM_InPlaneSmooth(benchmark::State& state)
{
    RunFilter(state, [](ImageBlock& dst, ImageBlock& src) { InPlaneSmooth(dst, src, 0, 1, 0, 64); });
}

// The whole of automatic correction 2: the histograms and the three channel stretches at the
// default clip of 4 thousandths, in place on the fresh copy.
void BM_AutoCorrection2(benchmark::State& state)
{
    AutoCorrectionOptions options;
    options.clip = 4;
    RunFilter(state, [&](ImageBlock& dst, ImageBlock&) { AutoCorrect(dst, AutoCorrection::WithColour, options); });
}

void BM_NoiseRemovalA(benchmark::State& state)
{
    UseThreads(state);
    const ImageBlock& photo = Photo();
    for (auto _ : state) {
        ImageBlock result = NoiseRemovalA(photo);
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_ResampleAreaAverage(benchmark::State& state)
{
    UseThreads(state);
    const ImageBlock& photo = Photo();
    ImageBlock destination = CreateBlankDib(1500, 1000, 3);
    for (auto _ : state) {
        ResampleAreaAverage(destination, photo);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_ResampleBilinear(benchmark::State& state)
{
    UseThreads(state);
    static const ImageBlock source = MakeBenchPhoto(3000, 2000);
    ImageBlock destination = CreateBlankDib(kWidth, kHeight, 3);
    for (auto _ : state) {
        ResampleBilinear(destination, source);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

} // namespace

BENCHMARK(BM_Sharpen)->Apply(OneAndAllThreads);
BENCHMARK(BM_MedianFilter)->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_SharpenType, eight, 1)->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_SharpenType, diagonal, 2)->Apply(OneAndAllThreads);
BENCHMARK(BM_MedianKeepingEdges)->Apply(OneAndAllThreads);
BENCHMARK(BM_InPlaneSmooth)->Apply(OneAndAllThreads);
BENCHMARK(BM_AutoCorrection2)->Apply(OneAndAllThreads);
BENCHMARK(BM_NoiseRemovalA)->Apply(OneAndAllThreads);
BENCHMARK(BM_ResampleAreaAverage)->Apply(OneAndAllThreads);
BENCHMARK(BM_ResampleBilinear)->Apply(OneAndAllThreads);
