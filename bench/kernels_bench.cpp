// The vector kernels alone, on one thread, on every path they have: Arg 0 is the level (0 the
// plain loop, 1 the SSE2 or word path, 2 the machine's best). Run it on two commits to compare
// one kernel's forms; the bytes are the same on every path (the kernel tests check it).

#include <benchmark/benchmark.h>

#include "adjust/resize.h"
#include "adjust/sharpen.h"
#include "base/lut_rows.h"
#include "base/parallel.h"
#include "base/simd.h"
#include "bench/bench_support.h"
#include "core/dib_create.h"
#include "imagekit/imgkit.h"

namespace {

constexpr int kWidth = 3000, kHeight = 2000;

ImageBlock& Picture()
{
    static ImageBlock picture = MakeBenchPhoto(kWidth, kHeight);
    return picture;
}

void Limit(benchmark::State& state)
{
    SetThreadLimit(1);
    static_cast<void>(state);
}

void BM_SharpenKernel(benchmark::State& state, int type)
{
    Limit(state);
    const SimdLimitScope limit(static_cast<SimdLevel>(state.range(0)));
    ImageBlock& src = Picture();
    ImageBlock dst = ImgKitCopy(src, "", "");
    for (auto _ : state) {
        TMDIB d(dst), s(src);
        Sharpen(d, s, type, 70);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * src.size()));
}

// Twice the size: every destination row is a blend of two blended source rows.
void BM_BilinearKernel(benchmark::State& state)
{
    Limit(state);
    const SimdLimitScope limit(static_cast<SimdLevel>(state.range(0)));
    ImageBlock destination = CreateBlankDib(2 * kWidth, 2 * kHeight, 3);
    for (auto _ : state) {
        ResampleBilinear(destination, Picture());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * destination.size()));
}

ByteTable Table(int k)
{
    ByteTable t;
    for (int v = 0; v < 256; ++v)
        t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(k == 0 ? (v * 7) / 8 + 16 : k == 1 ? 255 - v / 2 : v * v / 255);
    return t;
}

// Arg 1: 0 one table for every byte, 1 a table per channel of three-byte pixels, 2 of four-byte
// pixels, 3 one table for the three channels of four-byte pixels.
void BM_TableKernel(benchmark::State& state)
{
    Limit(state);
    const SimdLimitScope limit(static_cast<SimdLevel>(state.range(0)));
    const int kind = static_cast<int>(state.range(1));
    const RowTables tables = kind == 3 ? RowTables(Table(0), Table(0), Table(0)) : RowTables(Table(0), Table(1), Table(2));
    const ByteTable one = Table(0);
    static ImageBlock work = CreateBlankDib(kWidth, kHeight, 4);
    const std::size_t pixels = std::size_t{kWidth} * kHeight;
    const std::size_t bytes = kind == 1 ? 3 * pixels : 4 * pixels;
    for (auto _ : state) {
        std::uint8_t* p = reinterpret_cast<std::uint8_t*>(work.MemoryRow(work.Height() - 1));
        if (kind == 0) TableBytes(p, bytes, one);
        else if (kind == 1) tables.Apply24(p, pixels);
        else tables.Apply32(p, pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void Levels(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(BM_SharpenKernel, four, 0)->Apply(Levels);
BENCHMARK_CAPTURE(BM_SharpenKernel, eight, 1)->Apply(Levels);
BENCHMARK_CAPTURE(BM_SharpenKernel, diagonal, 2)->Apply(Levels);
BENCHMARK(BM_BilinearKernel)->Apply(Levels);
BENCHMARK(BM_TableKernel)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond)->UseRealTime();
