// What a recovery copy of a 24-megapixel photo costs: the copy the window takes on its own thread
// (the only part that holds the window up), the hand-over to the store, and the compress and
// atomic write its worker thread does.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "services/recovery_store.h"
#include "imagekit/atomic_file.h"
#include "imagekit/imgkit.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// Smooth gradients with a little grain, so zlib sees something like a photo rather than zeros.
const ImageBlock& Photo()
{
    static const ImageBlock photo = [] {
        ImageBlock block = NewDib(kWidth, kHeight, 24, 0);
        std::uint32_t noise = 12345;
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* row = block.PictureRow(y);
            for (int x = 0; x < kWidth; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int grain = static_cast<int>(noise >> 29);
                row[3 * x] = static_cast<std::uint8_t>((x / 24 + grain) & 255);
                row[3 * x + 1] = static_cast<std::uint8_t>((y / 16 + grain) & 255);
                row[3 * x + 2] = static_cast<std::uint8_t>(((x + y) / 40 + grain) & 255);
            }
        }
        return block;
    }();
    return photo;
}

void BM_RecoveryCopyOnWindowThread(benchmark::State& state)
{
    for (auto _ : state) {
        ImageBlock copy = ImgKitCopy(Photo(), "", "");
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Photo().size()));
}
BENCHMARK(BM_RecoveryCopyOnWindowThread)->Unit(benchmark::kMillisecond);

// The Write call alone: what the window waits for once it has its copy.
void BM_RecoveryHandOver(benchmark::State& state)
{
    const auto folder = kit::MakeTemporaryFolder("recovery-bench-");
    {
        RecoveryStore store(folder / "recovery");
        const int serial = store.NewSerial();
        for (auto _ : state) {
            state.PauseTiming();
            ImageBlock copy = ImgKitCopy(Photo(), "", "");
            state.ResumeTiming();
            store.Write(serial, RecoveryRecord{"/photos/big.jpg", "big.jpg", 2, true}, std::move(copy));
            state.PauseTiming();
            store.Flush();
            state.ResumeTiming();
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecoveryHandOver)->Unit(benchmark::kMicrosecond)->Iterations(5);

// The worker's whole job, compressed (arg 1, as the program writes) or not (arg 0).
void BM_RecoveryBackgroundWrite(benchmark::State& state)
{
    const auto folder = kit::MakeTemporaryFolder("recovery-bench-");
    {
        RecoveryStore store(folder / "recovery", state.range(0) != 0);
        const int serial = store.NewSerial();
        for (auto _ : state) {
            state.PauseTiming();
            ImageBlock copy = ImgKitCopy(Photo(), "", "");
            state.ResumeTiming();
            store.Write(serial, RecoveryRecord{"/photos/big.jpg", "big.jpg", 2, true}, std::move(copy));
            store.Flush();
        }
        state.counters["file_MB"] =
            static_cast<double>(std::filesystem::file_size(store.FileFor(serial))) / (1024.0 * 1024.0);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecoveryBackgroundWrite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
