// Camera raw files: a 24-megapixel DNG made here (12-bit RGGB mosaic with a 1616 x 1080 preview
// as cameras embed), opened whole by the kit with the camera's white balance, against LibRaw's
// own dcraw_emu with the same options as a whole program; and its thumbnail, which comes from the
// embedded preview.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "browser/thumbnail_store.h"
#include "imagekit/atomic_file.h"
#include "imagekit/imgkit.h"
#include "imagekit/raw_decode.h"
#include "tests/support/dng_builder.h"

namespace fs = std::filesystem;

namespace {

struct BigDng {
    fs::path folder, file;
    BigDng()
    {
        folder = kit::MakeTemporaryFolder("kumirona-raw-bench-");
        if (folder.empty()) std::abort();
        file = folder / "big.dng";
        DngLayout s;
        s.width = 6000;
        s.height = 4000;
        s.scene = [](int x, int y) { return Rgb{(x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256}; };
        s.previewWidth = 1616;
        s.previewHeight = 1080;
        if (!WriteDng(file, s)) std::abort();
    }
    ~BigDng() { fs::remove_all(folder); }
};

const BigDng& Big()
{
    static const BigDng big;
    return big;
}

void BM_RawOpen24MP(benchmark::State& state)
{
    ImgKitSetRawOptions({});
    const BigDng& big = Big(); // made before the timing
    for (auto _ : state) {
        ImageBlock picture = ImgKitFileLoad(big.file, "", "");
        if (!picture) state.SkipWithError(ImgKitLastError().c_str());
        benchmark::DoNotOptimize(picture.data());
    }
}
BENCHMARK(BM_RawOpen24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the whole dcraw_emu program, the same options (camera white balance, AHD, 8-bit
// sRGB), writing its PPM into the temporary folder.
void BM_DcrawEmu24MP(benchmark::State& state)
{
    const std::string command =
        "dcraw_emu -w -Z '" + (Big().folder / "out.ppm").string() + "' '" + Big().file.string() + "' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("dcraw_emu failed");
}
BENCHMARK(BM_DcrawEmu24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawPreviewThumbnail(benchmark::State& state)
{
    for (auto _ : state) {
        ImageBlock thumbnail = MakeThumbnailPicture(Big().file);
        if (!thumbnail) state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(thumbnail.data());
    }
}
BENCHMARK(BM_RawPreviewThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
