// The picture's own tone, smoothing and resampling operations on a 6000 x 4000 24-bit picture.
// Arg(1) runs on one thread, Arg(0) on every core the machine has.

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <thread>

#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "core/parallel.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// A picture with smooth gradients and fine texture, so no operation meets only flat colour.
const ImageBlock& Photo()
{
    static const ImageBlock photo = [] {
        ImageBlock b = CreateBlankDib(kWidth, kHeight, 3);
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* p = b.PictureRow(y);
            for (int x = 0; x < kWidth; ++x, p += 3) {
                const unsigned noise = (static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y) * 40503u);
                p[0] = static_cast<std::uint8_t>((x * 255 / kWidth + (noise & 31)) & 255);
                p[1] = static_cast<std::uint8_t>((y * 255 / kHeight + ((noise >> 8) & 15)) & 255);
                p[2] = static_cast<std::uint8_t>(((x + y) * 255 / (kWidth + kHeight) + ((noise >> 16) & 63)) & 255);
            }
        }
        return b;
    }();
    return photo;
}

void UseThreads(const benchmark::State& state)
{
    const unsigned cores = std::thread::hardware_concurrency();
    SetThreadLimit(state.range(0) == 1 ? 1 : static_cast<int>(cores == 0 ? 1 : cores));
}

// Each iteration works on a fresh copy of the picture; the copy is not timed.
void RunInPlace(benchmark::State& state, const std::function<void(TMDIB&)>& op)
{
    UseThreads(state);
    const ImageBlock& photo = Photo();
    ImageBlock work = ImageBlock::Allocate(photo.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), photo.data(), photo.size());
        state.ResumeTiming();
        TMDIB d(work);
        op(d);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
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
    const ImageBlock& photo = Photo();
    ImageBlock reduced = CreateBlankDib(1500, 1000, 3);
    for (auto _ : state) {
        ResampleAreaAverage(reduced, photo);
        benchmark::DoNotOptimize(reduced.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

} // namespace

BENCHMARK(BM_AdjustContrast)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AdjustGamma)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AdjustSaturation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RotateHue)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmoothForward)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResampleAreaAverage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
