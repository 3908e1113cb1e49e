// The neighbourhood filters, the one-click corrections and the high-quality resampling on a
// 6000 x 4000 24-bit picture.
// Arg(1) runs on one thread, Arg(0) on every core the machine has; the sweeps of in-plane
// smoothing are recursive and always run on one thread.

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <thread>

#include "adjust/auto_correct.h"
#include "adjust/median.h"
#include "adjust/noise.h"
#include "adjust/resize.h"
#include "adjust/sharpen.h"
#include "adjust/soften.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "core/parallel.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// Smooth gradients with fine texture, so no filter meets only flat colour.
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

// Never written: TMDIB only wants a block it could write to.
ImageBlock& Photo()
{
    static ImageBlock photo = MakePhoto(kWidth, kHeight);
    return photo;
}

void UseThreads(const benchmark::State& state)
{
    const unsigned cores = std::thread::hardware_concurrency();
    SetThreadLimit(state.range(0) == 1 ? 1 : static_cast<int>(cores == 0 ? 1 : cores));
}

// dst starts as a fresh copy of the picture each iteration (not timed); src is the picture.
void RunFilter(benchmark::State& state, const std::function<void(ImageBlock& dst, ImageBlock& src)>& op)
{
    UseThreads(state);
    ImageBlock& photo = Photo();
    ImageBlock work = ImageBlock::Allocate(photo.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), photo.data(), photo.size());
        state.ResumeTiming();
        op(work, photo);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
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
    static const ImageBlock source = MakePhoto(3000, 2000);
    ImageBlock destination = CreateBlankDib(kWidth, kHeight, 3);
    for (auto _ : state) {
        ResampleBilinear(destination, source);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

} // namespace

BENCHMARK(BM_Sharpen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MedianFilter)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InPlaneSmooth)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AutoCorrection2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NoiseRemovalA)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResampleAreaAverage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResampleBilinear)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
