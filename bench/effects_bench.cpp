// The lighting window's eleven effects and the outer frame on a 6000 x 4000 24-bit picture.
// Arg(1) runs on one thread, Arg(0) on every core the machine has; the soft spot's smoothing is
// recursive and always runs on one thread (its blend is parallel).

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "base/parallel.h"
#include "effects/effect_kinds.h"
#include "effects/outer_frame.h"

namespace {

// Times image effects on the shared bench picture, one small function for each variant. Most
// functions build an EffectValues, by default or through With, and hand it with an EffectKind to
// RunKind, which applies the effect in place to a copy. The outer frame returns a new block
// instead, so it has its own loop over the unmodified picture. The registrations at the end attach
// the thread settings.
constexpr int kWidth = kBenchWidth, kHeight = kBenchHeight;

// One effect kind in place on a fresh copy of the picture each iteration (the copy is not timed).
void RunKind(benchmark::State& state, EffectKind kind, EffectValues values)
{
    // values is captured by reference, which holds because RunKind's parameter outlives the call.
    // The TMDIB is built around work inside the timed body, and the last argument is the same
    // constant for every kind, so runs differ only in kind, values and threads.
    RunOnFreshCopy(state, BenchPhoto(), [kind, &values](ImageBlock& work) {
        TMDIB dib(work);
        RunEffect(dib, kind, values, 12345);
    });
}

// Starts from a default EffectValues and lets set change it, so each benchmark names just the
// field it varies. The parameter is a plain function pointer, so a lambda passed here must not
// capture anything.
EffectValues With(void (*set)(EffectValues&))
{
    EffectValues v;
    set(v);
    return v;
}

void BM_Lighting(benchmark::State& state)
{
    RunKind(state, EffectKind::Lighting, {});
}
// Same kind as BM_Lighting with only lightKind changed, so the two timings can be compared
// directly.
void BM_WrapAroundLight(benchmark::State& state)
{
    RunKind(state, EffectKind::Lighting, With([](EffectValues& v) { v.lightKind = 1; }));
}
// The fade-out, translucent, wave and 3D frames share border = 11, which keeps their timings
// comparable; the ellipse frame runs on the defaults.
void BM_FadeOutFrame(benchmark::State& state)
{
    RunKind(state, EffectKind::FadeOutFrame, With([](EffectValues& v) { v.border = 11; }));
}
void BM_TranslucentFrame(benchmark::State& state)
{
    RunKind(state, EffectKind::TranslucentFrame, With([](EffectValues& v) { v.border = 11; }));
}
void BM_WaveFrame(benchmark::State& state)
{
    RunKind(state, EffectKind::WaveFrame, With([](EffectValues& v) { v.border = 11; }));
}
void BM_DustSpot(benchmark::State& state)
{
    RunKind(state, EffectKind::DustSpot, {});
}
void BM_SoftSpot(benchmark::State& state)
{
    RunKind(state, EffectKind::SoftSpot, With([](EffectValues& v) { v.spotStrength = 5; }));
}
void BM_WhiteSpot(benchmark::State& state)
{
    RunKind(state, EffectKind::WhiteSpot, {});
}
void BM_RandomNoise(benchmark::State& state)
{
    RunKind(state, EffectKind::Noise, {});
}
// Differs from BM_RandomNoise only in noiseKind.
void BM_BrightnessNoise(benchmark::State& state)
{
    RunKind(state, EffectKind::Noise, With([](EffectValues& v) { v.noiseKind = 1; }));
}
void BM_TextureSilk(benchmark::State& state)
{
    RunKind(state, EffectKind::Texture, With([](EffectValues& v) { v.textureKind = 3; }));
}
void BM_TextureCloth(benchmark::State& state)
{
    RunKind(state, EffectKind::Texture, With([](EffectValues& v) { v.textureKind = 5; }));
}
void BM_ThreeDFrame(benchmark::State& state)
{
    RunKind(state, EffectKind::ThreeDFrame, With([](EffectValues& v) { v.border = 11; }));
}
void BM_EllipseFrame(benchmark::State& state)
{
    RunKind(state, EffectKind::EllipseFrame, {});
}

void BM_OuterFrame(benchmark::State& state)
{
    UseThreads(state);
    const ImageBlock& photo = BenchPhoto();
    for (auto _ : state) {
        // The new block is created and released inside the loop, so both are part of the time.
        ImageBlock framed = OuterFrame(photo, {20, 20, 20, 20}, 0xFFFFFF);
        benchmark::DoNotOptimize(framed.data());
    }
    // Counts the source picture's pixels, whatever the size of the framed result.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

} // namespace

BENCHMARK(BM_Lighting)->Apply(OneAndAllThreads);
BENCHMARK(BM_WrapAroundLight)->Apply(OneAndAllThreads);
BENCHMARK(BM_FadeOutFrame)->Apply(OneAndAllThreads);
BENCHMARK(BM_TranslucentFrame)->Apply(OneAndAllThreads);
BENCHMARK(BM_WaveFrame)->Apply(OneAndAllThreads);
BENCHMARK(BM_DustSpot)->Apply(OneAndAllThreads);
BENCHMARK(BM_SoftSpot)->Apply(OneAndAllThreads);
BENCHMARK(BM_WhiteSpot)->Apply(OneAndAllThreads);
BENCHMARK(BM_RandomNoise)->Apply(OneAndAllThreads);
BENCHMARK(BM_BrightnessNoise)->Apply(OneAndAllThreads);
BENCHMARK(BM_TextureSilk)->Apply(OneAndAllThreads);
BENCHMARK(BM_TextureCloth)->Apply(OneAndAllThreads);
BENCHMARK(BM_ThreeDFrame)->Apply(OneAndAllThreads);
BENCHMARK(BM_EllipseFrame)->Apply(OneAndAllThreads);
BENCHMARK(BM_OuterFrame)->Apply(OneAndAllThreads);
