// Whole declared operations, as the command line runs them, on a 6000 x 4000 24-bit picture in
// memory (no decoding or encoding), beside a plain memcpy of the picture: the figure to compare a
// tone operation with. Arg(1) runs on one thread, Arg(0) on every core.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "app/operation_list.h"
#include "bench/bench_support.h"
#include "core/operation.h"
#include "core/histograms.h"
#include "base/lut_rows.h"
#include "base/parallel.h"
#include "base/simd.h"
#include "imagekit/imgkit.h"

namespace {

void BM_Memcpy(benchmark::State& state)
{
    const ImageBlock& photo = BenchPhoto();
    ImageBlock work = ImgKitCopy(photo, "", "");
    for (auto _ : state) {
        std::memcpy(work.data(), photo.data(), photo.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photo.size()));
}

// The picture is copied into the work block before each run (not timed): in-place operations
// then start from the same pixels, and the copy's pages are already in memory.
void TimeOperation(benchmark::State& state, const char* text)
{
    ParsedOperation op;
    std::string error;
    if (!ParseOperation(text, AllOperations(), op, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const ImageBlock& photo = BenchPhoto();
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

// The table row kernel alone, on one thread, over the picture's rows: Arg 0 the vector level
// (0 plain, 1 words, 2 AVX2), Arg 1 the tables (0 one for all, 1 one per channel, 2 a negative).
void BM_TableRows(benchmark::State& state)
{
    const SimdLimitScope limit(static_cast<SimdLevel>(state.range(0)));
    ByteTable a, b, c;
    for (int v = 0; v < 256; ++v) {
        a[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(state.range(1) == 2 ? 255 - v : (v * 7) / 8 + 16);
        b[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(255 - v / 2);
        c[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v * v / 255);
    }
    const RowTables tables = state.range(1) == 1 ? RowTables(a, b, c) : RowTables(a, a, a);
    const ImageBlock& photo = BenchPhoto();
    ImageBlock work = ImgKitCopy(photo, "", "");
    for (auto _ : state) {
        for (int y = 0; y < work.Height(); ++y)
            tables.Apply24(work.MemoryRow(y), static_cast<std::size_t>(work.Width()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photo.size()));
}

// The histograms the automatic corrections and the histogram windows start from, on one thread.
void BM_Histograms(benchmark::State& state)
{
    SetThreadLimit(1);
    const ImageBlock& photo = BenchPhoto();
    for (auto _ : state) benchmark::DoNotOptimize(ComputeHistograms(photo).red[128]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photo.size()));
}

void BM_Operation(benchmark::State& state, const char* text)
{
    UseThreads(state);
    TimeOperation(state, text);
}

// Arg: the thread limit, for the operations whose rows follow each other on a wavefront, where
// the gain grows with the rows in flight.
void BM_OperationOnThreads(benchmark::State& state, const char* text)
{
    SetThreadLimit(static_cast<int>(state.range(0)));
    TimeOperation(state, text);
}

void SomeThreadCounts(benchmark::internal::Benchmark* b)
{
    b->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Histograms)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableRows)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Operation, contrast, "contrast:amount=37")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, gamma, "gamma:value=77")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, negative, "negative")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, grayscale, "grayscale")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, levels, "levels:low=20,high=230")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, hue, "hue:degrees=-133")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, rotate90, "rotate:code=1")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, rotate90right, "rotate:code=2")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, rotate180, "rotate:code=0")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, mirror, "rotate:code=4")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, sharpen, "sharpen")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, median, "median")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, reduce50, "area-average:width=3000,height=2000")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, enlarge2, "bilinear:width=12000,height=8000")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, auto2, "auto2:clip=3")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, soften, "soften")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, dither8, "dither:bits=8")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, dither1, "dither:bits=1")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, soften_horizontal, "soften:direction=0,degree=2")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, soften_adjacent, "soften:method=1,degree=2")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, smooth_forward, "smooth-forward")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, smooth_backward_row, "smooth-backward:mode=0")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, selective_smooth_column, "selective-smooth-backward:direction=1")
    ->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_OperationOnThreads, soften, "soften")->Apply(SomeThreadCounts);
BENCHMARK_CAPTURE(BM_OperationOnThreads, dither8, "dither:bits=8")->Apply(SomeThreadCounts);
BENCHMARK_CAPTURE(BM_Operation, paint1, "paint:style=1")->Apply(OneAndAllThreads);
BENCHMARK_CAPTURE(BM_Operation, soft_spot, "soft-spot:diameter=7,strength=5")->Apply(OneAndAllThreads);
