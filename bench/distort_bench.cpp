// The distortions, the combination methods and the painting styles on a 6000 x 4000 24-bit
// picture. Arg(1) runs on one thread, Arg(0) on every core the machine has; the blur of the
// painting styles feeds its own results forward and always runs on one thread.

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "core/combine.h"
#include "core/dib_create.h"
#include "base/parallel.h"
#include "effects/distort.h"
#include "effects/painting.h"

namespace {

constexpr int kWidth = kBenchWidth, kHeight = kBenchHeight;

template <typename Run>
void Measure(benchmark::State& state, Run run)
{
    const ImageBlock& photo = BenchPhoto();
    SetThreadLimit(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ImageBlock out = run(photo);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
    SetThreadLimit(0);
}

void BM_Ripple(benchmark::State& s)
{
    Measure(s, [](const ImageBlock& p) { return RippleMap(p, 0, 10, 15, 50, 50); });
}
void BM_Swirl(benchmark::State& s)
{
    Measure(s, [](const ImageBlock& p) { return SwirlMap(p, 0, 5, 0, 50, 50); });
}
void BM_Glass(benchmark::State& s)
{
    Measure(s, [](const ImageBlock& p) { return GlassMap(p, 0, 50, 50, 2); });
}
void BM_RotateAngle(benchmark::State& s)
{
    Measure(s, [](const ImageBlock& p) { return RotateAngleMap(p, 0, 12.3); });
}
void BM_CombineCopy(benchmark::State& s)
{
    Measure(s, [](const ImageBlock& p) { return CombineCopy(p, p, 5, 40); });
}
void BM_PaintStyle(benchmark::State& s)
{
    const int style = static_cast<int>(s.range(1));
    Measure(s, [style](const ImageBlock& p) { return PaintPicture(p, style, DefaultPaintSettings(style)); });
}

} // namespace

BENCHMARK(BM_Ripple)->Apply(OneAndAllThreads);
BENCHMARK(BM_Swirl)->Apply(OneAndAllThreads);
BENCHMARK(BM_Glass)->Apply(OneAndAllThreads);
BENCHMARK(BM_RotateAngle)->Apply(OneAndAllThreads);
BENCHMARK(BM_CombineCopy)->Apply(OneAndAllThreads);
BENCHMARK(BM_PaintStyle)
    ->ArgsProduct({{1, 0}, {1, 2, 3, 6, 8, 9}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
