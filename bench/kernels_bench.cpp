// The vector kernels alone, on one thread, on every path they have: Arg 0 is the path (0 the
// plain loop, 1 the SSE2 or word path, 2 the machine's best, 3..5 Highway held to AVX2, SSE4 or
// SSSE3 on x86). Run it on two commits to compare one kernel's forms; the bytes are the same on
// every path (the kernel tests check it).

#include <benchmark/benchmark.h>

#include <hwy/highway.h>
#include <hwy/targets.h>

#include <algorithm>
#include <memory>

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

// One thread, and the path Arg 0 asks for while the returned scopes live.
struct Path {
    SimdLimitScope limit;
    bool narrowed = false;
    explicit Path(SimdLevel level) : limit(level) {}
    ~Path()
    {
        if (narrowed) SetKernelTargetsForTest(0);
    }
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;
};

std::unique_ptr<Path> Limit(benchmark::State& state)
{
    SetThreadLimit(1);
    const int arg = static_cast<int>(state.range(0));
    auto path = std::make_unique<Path>(static_cast<SimdLevel>(std::min(arg, 2)));
    if (arg >= 3) {
#if defined(__x86_64__)
        const std::int64_t target = arg == 3 ? HWY_AVX2 : arg == 4 ? HWY_SSE4 : HWY_SSSE3;
        if ((hwy::SupportedTargets() & target) == 0) state.SkipWithError("the CPU lacks this target");
        SetKernelTargetsForTest(target);
        path->narrowed = true;
#else
        state.SkipWithError("x86 targets only");
#endif
    }
    return path;
}

void BM_SharpenKernel(benchmark::State& state, int type)
{
    const auto path = Limit(state);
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
    const auto path = Limit(state);
    ImageBlock destination = CreateBlankDib(2 * kWidth, 2 * kHeight, 3);
    for (auto _ : state) {
        ResampleBilinear(destination, Picture());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * destination.size()));
}

// The grey levels of 24-bit pixels (the conversion to 8 bits with a grey ramp, its new block
// included; the copy it consumes is made untimed).
void BM_GreyKernel(benchmark::State& state)
{
    const auto path = Limit(state);
    for (auto _ : state) {
        state.PauseTiming();
        ImageBlock copy = ImgKitCopy(Picture(), "", "");
        state.ResumeTiming();
        ImageBlock grey = ImgKitSetGray(std::move(copy), "", "");
        benchmark::DoNotOptimize(grey.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Picture().size()));
}

ByteTable Table(int k)
{
    ByteTable t;
    for (int v = 0; v < 256; ++v)
        t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(k == 0   ? (v * 7) / 8 + 16
                                                                   : k == 1 ? 255 - v / 2
                                                                            : v * v / 255);
    return t;
}

// Arg 1: 0 one table for every byte, 1 a table per channel of three-byte pixels, 2 of four-byte
// pixels, 3 one table for the three channels of four-byte pixels.
void BM_TableKernel(benchmark::State& state)
{
    const auto path = Limit(state);
    const int kind = static_cast<int>(state.range(1));
    const RowTables tables =
        kind == 3 ? RowTables(Table(0), Table(0), Table(0)) : RowTables(Table(0), Table(1), Table(2));
    const ByteTable one = Table(0);
    static ImageBlock work = CreateBlankDib(kWidth, kHeight, 4);
    const std::size_t pixels = std::size_t{kWidth} * kHeight;
    const std::size_t bytes = kind == 1 ? 3 * pixels : 4 * pixels;
    for (auto _ : state) {
        std::uint8_t* p = work.MemoryRow(0); // the rows follow each other from here
        if (kind == 0) TableBytes(p, bytes, one);
        else if (kind == 1) tables.Apply24(p, pixels);
        else tables.Apply32(p, pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void Levels(benchmark::internal::Benchmark* b)
{
    b->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(BM_SharpenKernel, four, 0)->Apply(Levels);
BENCHMARK_CAPTURE(BM_SharpenKernel, eight, 1)->Apply(Levels);
BENCHMARK_CAPTURE(BM_SharpenKernel, diagonal, 2)->Apply(Levels);
BENCHMARK(BM_BilinearKernel)->Apply(Levels);
BENCHMARK(BM_GreyKernel)->Apply(Levels);
BENCHMARK(BM_TableKernel)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
