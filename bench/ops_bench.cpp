// Whole declared operations, as the command line runs them, on a 6000 x 4000 24-bit picture in
// memory (no decoding or encoding), beside a plain memcpy of the picture: the figure to compare a
// tone operation with. Arg(1) runs on one thread, Arg(0) on every core.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <thread>

#include "app/operation_list.h"
#include "core/dib_create.h"
#include "core/operation.h"
#include "core/parallel.h"
#include "imagekit/imgkit.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// Smooth gradients with fine texture, so no filter meets only flat colour.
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

void BM_Memcpy(benchmark::State& state)
{
    const ImageBlock& photo = Photo();
    ImageBlock work = ImgKitCopy(photo, "", "");
    for (auto _ : state) {
        std::memcpy(work.data(), photo.data(), photo.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photo.size()));
}

// The picture is copied into the work block before each run (not timed): in-place operations
// then start from the same pixels, and the copy's pages are already in memory.
void BM_Operation(benchmark::State& state, const char* text)
{
    UseThreads(state);
    ParsedOperation op;
    std::string error;
    if (!ParseOperation(text, AllOperations(), op, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const ImageBlock& photo = Photo();
    for (auto _ : state) {
        state.PauseTiming();
        ImageBlock work = ImgKitCopy(photo, "", "");
        state.ResumeTiming();
        const OperationResult r = RunOperation(op, work);
        benchmark::DoNotOptimize(work.data());
        state.PauseTiming();
        work = {};
        state.ResumeTiming();
        if (!r) {
            state.SkipWithError("the operation failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photo.size()));
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, contrast, "contrast:amount=37")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, gamma, "gamma:value=77")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, negative, "negative")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, grayscale, "grayscale")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, levels, "levels:low=20,high=230")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, hue, "hue:degrees=-133")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, rotate90, "rotate:code=1")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, rotate180, "rotate:code=0")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, mirror, "rotate:code=4")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, sharpen, "sharpen")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, median, "median")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, reduce50, "area-average:width=3000,height=2000")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, enlarge2, "bilinear:width=12000,height=8000")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, auto2, "auto2:clip=3")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, soften, "soften")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, dither8, "dither:bits=8")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
