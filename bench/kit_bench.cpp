// The kit's heavy calls on a 6000 x 4000 photograph: JPEG decoding and encoding, reduction to 256
// colours and plain scaling. The picture is a camera photograph from the mate-backgrounds package
// scaled to size when it is installed, else a gradient with noise.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/parallel.h"
#include "imagekit/imgkit.h"
#include "imagekit/photo_info.h"

namespace {

// Measures the kit's calls on one picture that is built on first use and then shared. Picture
// supplies the pixels, JpegBytes encodes them once for the decoding and information benchmarks,
// and TimeOnCopies gives calls that consume their input a fresh copy each round. The thread limit
// is state that outlasts a benchmark, so TimeOnCopies sets it on entry and resets it at the end.
// Each benchmark is registered right after its function.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

ImageBlock Synthetic()
{
    ImageBlock picture = NewDib(kWidth, kHeight, 24, 0);
    // The fixed start value gives the same picture on every run.
    std::uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = picture.PictureRow(y);
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            // Takes the top four bits because the low bits of such a generator repeat after short
            // periods.
            const int n = static_cast<int>(noise >> 28); // 0..15
            // The mask wraps sums above 255: at x = 5999 the gradient is 254, and with n = 15 the
            // sum 269 is stored as 13. The third channel peaks at 126 + 64 + 15 = 205 and does not
            // wrap.
            row[x * 3 + 0] = static_cast<std::uint8_t>((x * 255 / kWidth + n) & 0xFF);
            row[x * 3 + 1] = static_cast<std::uint8_t>((y * 255 / kHeight + n) & 0xFF);
            row[x * 3 + 2] = static_cast<std::uint8_t>(((x + y) * 127 / (kWidth + kHeight) + 64 + n) & 0xFF);
        }
    }
    return picture;
}

// Picture replaces this when a photograph is used, so read it only after Picture has run.
std::string pictureSource = "gradient with noise";

// The static is filled once, on the first call, so callers make that call before their loop or
// while the timer is paused. A candidate that fails to load, is not 24-bit or does not reach the
// exact size is passed over for the next one, and the synthetic picture is the last resort.
const ImageBlock& Picture()
{
    static const ImageBlock picture = [] {
        for (const char* file : {"/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg",
                                 "/usr/share/backgrounds/mate/nature/Storm.jpg"}) {
            ImageBlock photo = ImgKitFileLoad(file, "", "");
            if (!photo || photo.BitCount() != 24) continue;
            photo = ImgKitImageSize(std::move(photo), "", "", kWidth, kHeight);
            // Both sides must match because the pixel rates are worked out from kWidth and
            // kHeight, not from the picture.
            if (photo.Width() == kWidth && photo.Height() == kHeight) {
                pictureSource = std::filesystem::path(file).filename().string();
                return photo;
            }
        }
        return Synthetic();
    }();
    return picture;
}

// The process id keeps two benchmark runs at the same time from using each other's files.
std::filesystem::path TempFile(const char* name)
{
    return std::filesystem::temp_directory_path() / (std::string("kumirona-bench-") + std::to_string(getpid()) + name);
}

// The picture as a quality-90 JPEG file in memory.
const std::vector<char>& JpegBytes()
{
    static const std::vector<char> bytes = [] {
        const std::filesystem::path file = TempFile(".jpg");
        std::vector<char> data;
        // If saving fails, data stays empty, and that empty result is kept for the whole program;
        // BM_JpegLoadFromMemory checks for it.
        if (ImgKitJpegFileSave(file, Picture(), "", "", 90, 0)) {
            std::ifstream in(file, std::ios::binary);
            data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::filesystem::remove(file);
        return data;
    }();
    return bytes;
}

void SetPixels(benchmark::State& state)
{
    // Each iteration counts as 24 Mpixel, and kIsRate divides the total by the measured time: 10
    // iterations in 2 seconds show 120. Converting to double first keeps the whole product in
    // floating point.
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                                                    benchmark::Counter::kIsRate);
}

// Arg: thread limit for the kit's parallel rows, 0 for all cores.
void ApplyThreads(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    // An Arg of 0 is turned into the machine's core count before it is passed on.
    SetThreadLimit(threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency()));
}

void BM_JpegLoadFromMemory(benchmark::State& state)
{
    const std::vector<char>& bytes = JpegBytes();
    if (bytes.empty()) {
        state.SkipWithError(("JPEG encoding failed: " + ImgKitLastError()).c_str());
        return;
    }
    // JpegBytes has already called Picture here, so pictureSource holds its final name.
    state.SetLabel(pictureSource + ", " + std::to_string(bytes.size() / 1024) + " KiB");
    for (auto _ : state) {
        ImageBlock picture = ImgKitMemoryLoad(bytes.data(), bytes.size(), "", "");
        if (!picture) state.SkipWithError(ImgKitLastError().c_str());
        benchmark::DoNotOptimize(picture.data());
    }
    SetPixels(state);
}
BENCHMARK(BM_JpegLoadFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the information panel reads for the same file: Arg 1 everything (the browser), 0 the file's
// own facts (the image window, which has the metadata already). Against the decode above.
void BM_ReadPhotoInfo(benchmark::State& state)
{
    const std::vector<char>& bytes = JpegBytes();
    const std::filesystem::path file = TempFile("-info.jpg");
    {
        // The inner scope closes the stream, so all the bytes are written out before the first
        // read.
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    for (auto _ : state) {
        const PhotoInfo info = state.range(0) ? ReadPhotoInfo(file) : ReadFileFacts(file);
        // 90 is the quality JpegBytes saved with, so any other value means the reader did not
        // recover it.
        if (info.jpegQuality != 90) state.SkipWithError("the quality was not found");
        benchmark::DoNotOptimize(info.width);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadPhotoInfo)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JpegFileSaveQuality90(benchmark::State& state)
{
    // Fetched before the loop so that building the picture is not timed. Every iteration then
    // writes to the same path, and the file writing is part of the time.
    const ImageBlock& picture = Picture();
    const std::filesystem::path file = TempFile("-save.jpg");
    for (auto _ : state)
        if (!ImgKitJpegFileSave(file, picture, "", "", 90, 0)) state.SkipWithError(ImgKitLastError().c_str());
    std::filesystem::remove(file);
    SetPixels(state);
}
BENCHMARK(BM_JpegFileSaveQuality90)->Unit(benchmark::kMillisecond)->UseRealTime();

// The calls take the picture and hand back the result, so each round starts from a fresh copy
// made outside the timing.
template <typename Call>
void TimeOnCopies(benchmark::State& state, Call call)
{
    ApplyThreads(state);
    for (auto _ : state) {
        state.PauseTiming();
        ImageBlock copy = ImgKitCopy(Picture(), "", "");
        state.ResumeTiming();
        ImageBlock result = call(std::move(copy));
        benchmark::DoNotOptimize(result.data());
        // The result is released with the timer stopped; left to the end of the scope, it would be
        // freed on the clock. The timer must be running again before the next round pauses it.
        state.PauseTiming();
        result = {};
        state.ResumeTiming();
    }
    // Benchmarks without an Arg, such as the JPEG save, set no limit themselves and would
    // otherwise inherit the last one used here.
    SetThreadLimit(static_cast<int>(std::thread::hardware_concurrency()));
    SetPixels(state);
}

void BM_ConvertTo8OptimisedDiffusion(benchmark::State& state)
{
    TimeOnCopies(state, [&](ImageBlock p) {
        p = ImgKitConvertColor(std::move(p), 8, 0, 1, "", "");
        // A failed conversion is recognised by its depth: anything other than 8 bits is reported
        // as an error.
        if (p.BitCount() != 8) state.SkipWithError(ImgKitLastError().c_str());
        return p;
    });
}
BENCHMARK(BM_ConvertTo8OptimisedDiffusion)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Same call as the benchmark above with the two arguments after the depth exchanged, so the pair
// compares the two ways of reducing to 8 bits.
void BM_ConvertTo8FixedNearest(benchmark::State& state)
{
    TimeOnCopies(state, [&](ImageBlock p) {
        p = ImgKitConvertColor(std::move(p), 8, 1, 0, "", "");
        if (p.BitCount() != 8) state.SkipWithError(ImgKitLastError().c_str());
        return p;
    });
}
BENCHMARK(BM_ConvertTo8FixedNearest)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rate counts the 24 Mpixel read from the source, not the 1.5 Mpixel of the result.
void BM_ImageSizeTo1500x1000(benchmark::State& state)
{
    TimeOnCopies(state, [&](ImageBlock p) {
        p = ImgKitImageSize(std::move(p), "", "", 1500, 1000);
        if (p.Width() != 1500) state.SkipWithError(ImgKitLastError().c_str());
        return p;
    });
}
BENCHMARK(BM_ImageSizeTo1500x1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
