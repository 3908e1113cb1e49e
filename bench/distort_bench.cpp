// The distortions, the combination methods and the painting styles on a 6000 x 4000 24-bit
// picture. Arg(1) runs on one thread, Arg(0) on every core the machine has; the blur of the
// painting styles feeds its own results forward and always runs on one thread.

#include <benchmark/benchmark.h>

#include "compose/combine.h"
#include "core/dib_create.h"
#include "core/parallel.h"
#include "effects/distort.h"
#include "effects/painting.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// Smooth gradients with fine texture, so edges and colours are everywhere.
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

const ImageBlock& Photo()
{
    static const ImageBlock photo = MakePhoto(kWidth, kHeight);
    return photo;
}

template <typename Run>
void Measure(benchmark::State& state, Run run)
{
    const ImageBlock& photo = Photo();
    SetThreadLimit(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ImageBlock out = run(photo);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
    SetThreadLimit(0);
}

void BM_Ripple(benchmark::State& s) { Measure(s, [](const ImageBlock& p) { return RippleMap(p, 0, 10, 15, 50, 50); }); }
void BM_Swirl(benchmark::State& s) { Measure(s, [](const ImageBlock& p) { return SwirlMap(p, 0, 5, 0, 50, 50); }); }
void BM_Glass(benchmark::State& s) { Measure(s, [](const ImageBlock& p) { return GlassMap(p, 0, 50, 50, 2); }); }
void BM_RotateAngle(benchmark::State& s) { Measure(s, [](const ImageBlock& p) { return RotateAngleMap(p, 0, 12.3); }); }
void BM_CombineCopy(benchmark::State& s)
{
    Measure(s, [](const ImageBlock& p) { return CombineCopy(p, p, 5, 40); });
}
void BM_PaintStyle(benchmark::State& s)
{
    const int style = static_cast<int>(s.range(1));
    Measure(s, [style](const ImageBlock& p) { return PaintPicture(p, style, DefaultPaintSettings(style)); });
}

} // namespace

BENCHMARK(BM_Ripple)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Swirl)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Glass)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RotateAngle)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CombineCopy)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintStyle)
    ->ArgsProduct({{1, 0}, {1, 2, 3, 6, 8, 9}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
