/*
 * Builds a repeatable picture and times operations on it. OneAndAllThreads registers the arguments
 * that UseThreads turns into a thread limit, and RunOnFreshCopy restores the pixels before each
 * timed run, since op may change them.
 */
#include "bench/bench_support.h"

#include <cstring>
#include <thread>

#include "core/dib_create.h"
#include "base/parallel.h"

ImageBlock MakeBenchPhoto(int width, int height)
{
    ImageBlock b = CreateBlankDib(width, height, 3);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = b.PictureRow(y);
        for (int x = 0; x < width; ++x, p += 3) {
            // Unsigned wrap-around gives a pixel the same noise on every run.
            const unsigned noise = (static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y) * 40503u);
            // Sums past 255 wrap and form hard edges: 254 + 31 = 285 is stored as 29.
            p[0] = static_cast<std::uint8_t>((x * 255 / width + (noise & 31)) & 255);
            p[1] = static_cast<std::uint8_t>((y * 255 / height + ((noise >> 8) & 15)) & 255);
            p[2] = static_cast<std::uint8_t>(((x + y) * 255 / (width + height) + ((noise >> 16) & 63)) & 255);
        }
    }
    return b;
}

const ImageBlock& BenchPhoto()
{
    static const ImageBlock photo = MakeBenchPhoto(kBenchWidth, kBenchHeight);
    return photo;
}

void UseThreads(const benchmark::State& state)
{
    const unsigned cores = std::thread::hardware_concurrency();
    // SetThreadLimit(0) would select the default count, so an unknown core count (0) becomes 1.
    SetThreadLimit(state.range(0) == 1 ? 1 : static_cast<int>(cores == 0 ? 1 : cores));
}

void RunOnFreshCopy(benchmark::State& state, const ImageBlock& picture, const std::function<void(ImageBlock& work)>& op)
{
    UseThreads(state);
    ImageBlock work = ImageBlock::Allocate(picture.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), picture.data(), picture.size());
        state.ResumeTiming();
        op(work);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{picture.Width()} * picture.Height());
}

void OneAndAllThreads(benchmark::internal::Benchmark* b)
{
    // Real time, because the main thread's CPU time would leave out the pool workers.
    b->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
}
