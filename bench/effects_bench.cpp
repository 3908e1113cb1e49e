// The lighting window's eleven effects and the outer frame on a 6000 x 4000 24-bit picture.
// Arg(1) runs on one thread, Arg(0) on every core the machine has; the soft spot's smoothing is
// recursive and always runs on one thread (its blend is parallel).

#include <benchmark/benchmark.h>

#include <cstring>
#include <thread>

#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "core/parallel.h"
#include "effects/effect_kinds.h"
#include "effects/outer_frame.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// Smooth gradients with fine texture.
ImageBlock MakePhoto(int width, int height)
{
    ImageBlock b = CreateBlankDib(width, height, 3);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = b.PictureRow(y);
        for (int x = 0; x < width; ++x, p += 3) {
            const unsigned noise = (static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y) * 40503u);
            p[0] = static_cast<std::uint8_t>((x * 255 / width + (noise & 31)) & 255);
            p[1] = static_cast<std::uint8_t>((y * 255 / height + ((noise >> 8) & 15)) & 255);
            p[2] = static_cast<std::uint8_t>(((x + y) * 255 / (width + height) + ((noise >> 16) & 63)) & 255);
        }
    }
    return b;
}

const ImageBlock& Photo()
{
    static const ImageBlock photo = MakePhoto(kWidth, kHeight);
    return photo;
}

void UseThreads(const benchmark::State& state)
{
    const unsigned cores = std::thread::hardware_concurrency();
    SetThreadLimit(state.range(0) == 1 ? 1 : static_cast<int>(cores == 0 ? 1 : cores));
}

// One effect kind in place on a fresh copy of the picture each iteration (the copy is not timed).
void RunKind(benchmark::State& state, int kind, EffectValues values)
{
    UseThreads(state);
    const ImageBlock& photo = Photo();
    ImageBlock work = ImageBlock::Allocate(photo.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), photo.data(), photo.size());
        state.ResumeTiming();
        TMDIB dib(work);
        RunEffect(dib, kind, values, 12345);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

EffectValues With(void (*set)(EffectValues&))
{
    EffectValues v;
    set(v);
    return v;
}

void BM_Lighting(benchmark::State& state) { RunKind(state, 0, {}); }
void BM_WrapAroundLight(benchmark::State& state) { RunKind(state, 0, With([](EffectValues& v) { v.lightKind = 1; })); }
void BM_FadeOutFrame(benchmark::State& state) { RunKind(state, 1, With([](EffectValues& v) { v.border = 11; })); }
void BM_TranslucentFrame(benchmark::State& state) { RunKind(state, 2, With([](EffectValues& v) { v.border = 11; })); }
void BM_WaveFrame(benchmark::State& state) { RunKind(state, 3, With([](EffectValues& v) { v.border = 11; })); }
void BM_DustSpot(benchmark::State& state) { RunKind(state, 4, {}); }
void BM_SoftSpot(benchmark::State& state) { RunKind(state, 5, With([](EffectValues& v) { v.spotStrength = 5; })); }
void BM_WhiteSpot(benchmark::State& state) { RunKind(state, 6, {}); }
void BM_RandomNoise(benchmark::State& state) { RunKind(state, 7, {}); }
void BM_BrightnessNoise(benchmark::State& state) { RunKind(state, 7, With([](EffectValues& v) { v.noiseKind = 1; })); }
void BM_TextureSilk(benchmark::State& state) { RunKind(state, 8, With([](EffectValues& v) { v.textureKind = 3; })); }
void BM_TextureCloth(benchmark::State& state) { RunKind(state, 8, With([](EffectValues& v) { v.textureKind = 5; })); }
void BM_ThreeDFrame(benchmark::State& state) { RunKind(state, 9, With([](EffectValues& v) { v.border = 11; })); }
void BM_EllipseFrame(benchmark::State& state) { RunKind(state, 10, {}); }

void BM_OuterFrame(benchmark::State& state)
{
    UseThreads(state);
    const ImageBlock& photo = Photo();
    for (auto _ : state) {
        ImageBlock framed = OuterFrame(photo, {20, 20, 20, 20}, 0xFFFFFF);
        benchmark::DoNotOptimize(framed.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

} // namespace

BENCHMARK(BM_Lighting)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WrapAroundLight)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FadeOutFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TranslucentFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaveFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DustSpot)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftSpot)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WhiteSpot)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RandomNoise)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrightnessNoise)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextureSilk)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextureCloth)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThreeDFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EllipseFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OuterFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
