#include "effects/painting.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

#include "adjust/median.h"
#include "adjust/sharpen.h"
#include "core/combine.h"
#include "core/TMDIB.h"
#include "base/parallel.h"
#include "base/wavefront.h"
#include "imagekit/imgkit.h"

namespace {

bool Is24(const ImageBlock& image)
{
    return image && image.Header()->biSize == 40 && image.BitCount() == 24 && image.Width() > 0 && image.Height() > 0;
}

// A copy of a 24-bit picture with op run over a view of it.
template <typename Op>
ImageBlock CopyWith(const ImageBlock& picture, Op op)
{
    if (!Is24(picture)) return {};
    ImageBlock copy = ImgKitCopy(picture, "", "");
    if (copy) {
        TMDIB dib(copy);
        op(dib);
    }
    return copy;
}

// A neighbourhood filter from picture into a copy of it.
template <typename Op>
ImageBlock FilterCopy(const ImageBlock& picture, Op op)
{
    if (!Is24(picture)) return {};
    // Two pictures are needed because neighbours must be read unfiltered: in place, a pixel would
    // see results already written.
    ImageBlock copy = ImgKitCopy(picture, "", "");
    if (copy) {
        TMDIB dst(copy), src(const_cast<ImageBlock&>(picture)); // src is only read
        op(dst, src);
    }
    return copy;
}

// op run over a view of picture itself (a step whose input is not needed afterwards).
template <typename Op>
ImageBlock InPlace(ImageBlock picture, Op op)
{
    if (!Is24(picture)) return {};
    TMDIB dib(picture);
    op(dib);
    return picture;
}

// One blurred value of the border walk: the neighbours that lie inside the picture.
int BlurAt(const ImageBlock& image, int x, int y, int channel)
{
    const int w = image.Width(), h = image.Height();
    // weight sums the shares present: 800 inside, 450 in a corner, and at least 200 from the
    // centre, so the division is never by zero. A corner among pixels of 100 gives 450 * 100 / 450
    // = 100, so missing neighbours do not darken the border.
    int sum = 0, weight = 0;
    for (int j = -1; j <= 1; ++j) {
        const int yy = y + j;
        if (yy < 0 || yy >= h) continue;
        const std::uint8_t* row = image.PictureRow(yy);
        for (int i = -1; i <= 1; ++i) {
            const int xx = x + i;
            if (xx < 0 || xx >= w) continue;
            const int v = row[xx * 3 + channel];
            if (i == 0 && j == 0) {
                sum += 2 * v;
                weight += 200;
            } else if (i == 0 || j == 0) {
                sum += v;
                weight += 100;
            } else {
                sum += v / 2;
                weight += 50;
            }
        }
    }
    return sum * 100 / weight;
}

} // namespace

ImageBlock MedianCopy(const ImageBlock& picture)
{
    return FilterCopy(picture, [](TMDIB& dst, const TMDIB& src) { MedianFilter(dst, src, 0, 0); });
}

ImageBlock SharpenCopy(const ImageBlock& picture, int amount)
{
    // The eight-neighbour kernel of the sharpen filter: v - amount x (sum - 8v) / 100.
    return FilterCopy(picture, [amount](TMDIB& dst, const TMDIB& src) { Sharpen(dst, src, 1, amount); });
}

namespace {

ImageBlock BlurInPlace(ImageBlock out)
{
    if (!Is24(out)) return {};
    const int w = out.Width(), h = out.Height();
    // In place, top row first and left to right: the row above and the pixel to the left are
    // already blurred when they are read, the row below not yet. So a row may blur its column x
    // once the row above has passed x + 1.
    const WavefrontGrid grid{.rows = h, .width = w, .lag = 1};
    WavefrontRows(grid, std::int64_t{w} * 30, NoProgress(), [&out, w, h](int y, int x0, int x1) {
        std::uint8_t* mid = out.PictureRow(y);
        const bool inner = y > 0 && y < h - 1 && w > 2;
        if (!inner) {
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) mid[x * 3 + c] = static_cast<std::uint8_t>(BlurAt(out, x, y, c));
            return;
        }
        const std::uint8_t* up = out.PictureRow(y - 1);
        const std::uint8_t* down = out.PictureRow(y + 1);
        const int last = w - 1;
        if (x0 == 0)
            for (int c = 0; c < 3; ++c) mid[c] = static_cast<std::uint8_t>(BlurAt(out, 0, y, c));
        const int end = std::min(last * 3, x1 * 3);
        for (int k = std::max(3, x0 * 3); k < end; ++k) {
            const int sum = 2 * mid[k] + up[k] + down[k] + mid[k - 3] + mid[k + 3] + up[k - 3] / 2 + up[k + 3] / 2 +
                            down[k - 3] / 2 + down[k + 3] / 2;
            mid[k] = static_cast<std::uint8_t>(sum * 100 / 800);
        }
        if (x1 == w)
            for (int c = 0; c < 3; ++c) mid[last * 3 + c] = static_cast<std::uint8_t>(BlurAt(out, last, y, c));
    });
    return out;
}

ImageBlock ColourPenInPlace(ImageBlock copy)
{
    if (!Is24(copy) || !ImgKitFilter(copy, "", "", ImgKitEdgeFilter::Roberts)) return {};
    // The kit's Roberts edges of a photograph are only a few levels strong, too faint to show as
    // outlines once the styles mix the pen with the picture: strengthen them before reversing.
    std::array<std::uint8_t, 256> stronger{};
    for (int v = 0; v < 256; ++v)
        stronger[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::min(255, v * kPenGain));
    const int w = copy.Width();
    ParallelRows(copy.Height(), std::int64_t{w} * 3, NoProgress(), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            std::uint8_t* p = copy.PictureRow(y);
            for (int k = 0; k < w * 3; ++k) p[k] = stronger[p[k]];
        }
    });
    if (!ImgKitColorReverse(copy, "", "")) return {};
    return copy;
}

ImageBlock GreyInPlace(ImageBlock picture)
{
    if (!Is24(picture)) return {};
    ImageBlock grey = ImgKitSetGray(std::move(picture), "", "");
    if (!grey || grey.BitCount() != 8) return {};
    ImageBlock out = ImgKitConvertColor(std::move(grey), 24, 0, 0, "", "");
    return Is24(out) ? std::move(out) : ImageBlock{};
}

ImageBlock InvertInPlace(ImageBlock picture)
{
    if (!Is24(picture) || !ImgKitColorReverse(picture, "", "")) return {};
    return picture;
}

ImageBlock SaturationInPlace(ImageBlock picture, int amount)
{
    return InPlace(std::move(picture), [amount](TMDIB& d) { d.AdjustSaturation(amount); });
}

ImageBlock GammaInPlace(ImageBlock picture, int gamma100)
{
    return InPlace(std::move(picture), [gamma100](TMDIB& d) { d.AdjustGamma(gamma100); });
}

ImageBlock LevelsInPlace(ImageBlock picture, int lowPercent, int highPercent)
{
    const LevelMarks marks = FindLevelMarks(picture, lowPercent, highPercent);
    // StretchLevels leaves the picture alone when a mark is still -1.
    return InPlace(std::move(picture), [&](TMDIB& d) { d.StretchLevels(marks.low, marks.high, 0); });
}

// CombineCopy into base itself.
ImageBlock CombineInPlace(ImageBlock base, const ImageBlock& pasted, int method, int transparency)
{
    if (!Is24(base) || !Is24(pasted)) return {};
    Combine(base, pasted, 0, 0, method, transparency);
    return base;
}

} // namespace

ImageBlock BlurCopy(const ImageBlock& picture)
{
    return Is24(picture) ? BlurInPlace(ImgKitCopy(picture, "", "")) : ImageBlock{};
}

ImageBlock ColourPen(const ImageBlock& picture)
{
    return Is24(picture) ? ColourPenInPlace(ImgKitCopy(picture, "", "")) : ImageBlock{};
}

ImageBlock GreyCopy(const ImageBlock& picture)
{
    return Is24(picture) ? GreyInPlace(ImgKitCopy(picture, "", "")) : ImageBlock{};
}

ImageBlock BlackPen(const ImageBlock& picture)
{
    return GreyCopy(ColourPen(picture));
}

ImageBlock InvertCopy(const ImageBlock& picture)
{
    return Is24(picture) ? InvertInPlace(ImgKitCopy(picture, "", "")) : ImageBlock{};
}

ImageBlock SaturationCopy(const ImageBlock& picture, int amount)
{
    return CopyWith(picture, [amount](TMDIB& d) { d.AdjustSaturation(amount); });
}

ImageBlock GammaCopy(const ImageBlock& picture, int gamma100)
{
    return CopyWith(picture, [gamma100](TMDIB& d) { d.AdjustGamma(gamma100); });
}

LevelMarks FindLevelMarks(const ImageBlock& picture, int lowPercent, int highPercent)
{
    LevelMarks marks;
    if (!Is24(picture)) return marks;
    const int w = picture.Width(), h = picture.Height();
    std::array<std::int64_t, 256> histogram{};
    std::mutex mutex;
    ParallelRows(h, std::int64_t{w} * 4, NoProgress(), [&](int first, int last) {
        // Each chunk counts into its own table and takes the lock once to add it, so the pixel
        // loop never waits.
        std::array<std::int64_t, 256> part{};
        for (int y = first; y < last; ++y) {
            const std::uint8_t* p = picture.PictureRow(y);
            for (int x = 0; x < w; ++x, p += 3) ++part[static_cast<std::size_t>((p[0] + p[1] + p[2]) / 3)];
        }
        std::lock_guard lock(mutex);
        for (std::size_t v = 0; v < 256; ++v) histogram[v] += part[v];
    });
    const double n = static_cast<double>(std::int64_t{w} * h);
    const double lowCount = n * lowPercent / 100, highCount = n * highPercent / 100;
    std::int64_t running = 0;
    for (int v = 0; v < 256; ++v) {
        running += histogram[static_cast<std::size_t>(v)];
        // The test is strict: of 100 pixels, 5 per cent is passed at the sixth. One level sets one
        // mark at most, so with both per cents below 100 a flat picture of 80 gets low 80 and high
        // 81, and one of 255 keeps high at -1.
        if (marks.low == -1 && running > lowCount) marks.low = v;
        else if (marks.high == -1 && running > highCount) marks.high = v;
    }
    return marks;
}

ImageBlock LevelsCopy(const ImageBlock& picture, int lowPercent, int highPercent)
{
    const LevelMarks marks = FindLevelMarks(picture, lowPercent, highPercent);
    // StretchLevels leaves the picture alone when a mark is still -1.
    return CopyWith(picture, [&](TMDIB& d) { d.StretchLevels(marks.low, marks.high, 0); });
}

PaintSettings DefaultPaintSettings(int style)
{
    PaintSettings s;
    // These styles have narrower ranges: the general values of 10 would sit at the very top of
    // their palette range and above their black range, which ends at 7.
    if (style == 3 || style == 7 || style == 8) {
        s.palette = 5;
        s.black = 5;
    }
    return s;
}

PaintSettings ClampPaintSettings(int style, PaintSettings s)
{
    const bool fine = style == 3 || style == 7 || style == 8;
    s.brush = std::clamp(s.brush, 4, 7);
    s.palette = std::clamp(s.palette, 0, fine ? 10 : 20);
    s.black = fine ? std::clamp(s.black, 3, 7) : std::clamp(s.black, 1, 20);
    s.relief = std::clamp(s.relief, 5, 10);
    s.edges = std::clamp(s.edges, 6, 10);
    s.pen = std::clamp(s.pen, 0, 1);
    return s;
}

int PaintStepCount(int style)
{
    // Each entry is the number of Step calls the style makes plus one for the delivery: style 9
    // makes four common calls and two of its own, 4 + 2 + 1 = 7. Adding or dropping a Step call
    // means changing the entry too.
    static constexpr int kSteps[kPaintStyles] = {10, 10, 12, 11, 12, 14, 13, 15, 7};
    return style >= 1 && style <= kPaintStyles ? kSteps[style - 1] : 0;
}

namespace {

// One run: the pictures of the pipeline, and the step counter.
class PaintRun {
public:
    explicit PaintRun(const std::function<void(int)>& stepDone) : stepDone_(stepDone) {}

    // Each step's result, or empty once any step has failed (memory ran out).
    ImageBlock Step(ImageBlock result)
    {
        // The argument is evaluated before the call, so the work is done by the time the count
        // goes up. An empty result counts as well, which keeps the numbers in line with
        // PaintStepCount.
        ++done_;
        if (stepDone_) stepDone_(done_);
        return result;
    }

    // The first strokes of style 1 (and 4 to 6): blurred outlines laid over the saturated colours,
    // levels and gamma by 黒ベタ. The pictures are the last uses of s and pen, so each step works in
    // the block of the one before: two pictures live at a time.
    ImageBlock Strokes(ImageBlock s, ImageBlock pen, const PaintSettings& p)
    {
        ImageBlock blurred = Step(BlurInPlace(std::move(pen)));
        ImageBlock colours = Step(SaturationInPlace(std::move(s), 10 * p.palette));
        ImageBlock a = Step(CombineInPlace(std::move(blurred), colours, 0, 10 * p.brush));
        colours = {};
        ImageBlock b = Step(LevelsInPlace(std::move(a), p.black, 99));
        return Step(GammaInPlace(std::move(b), 100 + 5 * p.black));
    }

    // Style 3 (and 7, 8): reversed XOR outlines laid over the added outlines, darker first.
    ImageBlock Reversed(ImageBlock s, ImageBlock pen, const PaintSettings& p)
    {
        ImageBlock colours = Step(SaturationCopy(s, 10 * p.palette));
        ImageBlock x = Step(CombineInPlace(std::move(colours), pen, 9, 100));
        ImageBlock inverted = Step(InvertInPlace(std::move(x)));
        ImageBlock a = Step(LevelsInPlace(std::move(inverted), 5, 98));
        ImageBlock added = Step(CombineInPlace(std::move(s), pen, 1, 90));
        pen = {};
        ImageBlock d = LevelsInPlace(std::move(added), 5, 98);
        if (p.pen == 1) d = GreyInPlace(std::move(d));
        d = Step(std::move(d));
        return Step(CombineInPlace(std::move(d), a, 6, 10 * p.black));
    }

private:
    const std::function<void(int)>& stepDone_;
    int done_ = 0;
};

} // namespace

ImageBlock PaintPicture(const ImageBlock& source, int style, const PaintSettings& settings,
                        const std::function<void(int step)>& stepDone)
{
    if (!source || PaintStepCount(style) == 0) return {};
    const PaintSettings p = ClampPaintSettings(style, settings);
    PaintRun run(stepDone);
    ImageBlock s = run.Step(ImgKitCopy(source, "", ""));
    ImgKitInfo info;
    if (s && (!ImgKitImageInfo(s, info) || info.kind != 5)) s = ImgKitConvertColor(std::move(s), 24, 0, 0, "", "");
    s = run.Step(std::move(s));
    if (!Is24(s)) return {};
    ImageBlock m = run.Step(MedianCopy(s));
    ImageBlock pen =
        run.Step(p.pen == 0 ? ColourPenInPlace(std::move(m)) : GreyInPlace(ColourPenInPlace(std::move(m))));
    if (!pen) return {};
    ImageBlock result;
    switch (style) {
    case 1: result = run.Strokes(std::move(s), std::move(pen), p); break;
    case 2: {
        ImageBlock blurred = run.Step(BlurInPlace(std::move(pen)));
        ImageBlock colours = run.Step(SaturationInPlace(std::move(s), 10 * p.palette));
        ImageBlock a = run.Step(CombineInPlace(std::move(blurred), colours, 7, 100));
        colours = {};
        ImageBlock smoothed = run.Step(MedianCopy(a));
        a = {};
        result = run.Step(GammaInPlace(std::move(smoothed), 130));
        break;
    }
    case 3: result = run.Reversed(std::move(s), std::move(pen), p); break;
    case 4:
    case 5:
    case 6: {
        result = run.Strokes(std::move(s), std::move(pen), p);
        const int sharpenings = style == 4 ? 1 : 2;
        for (int k = 0; k < sharpenings; ++k) result = run.Step(SharpenCopy(result, 10 * p.relief));
        if (style == 6)
            for (int k = 0; k < 2; ++k) result = run.Step(MedianCopy(result));
        break;
    }
    case 7:
    case 8:
        result = run.Step(SharpenCopy(run.Reversed(std::move(s), std::move(pen), p), 10 * p.relief));
        if (style == 8)
            for (int k = 0; k < 2; ++k) result = run.Step(MedianCopy(result));
        break;
    case 9: {
        ImageBlock a = run.Step(CombineInPlace(std::move(s), pen, 1, 10 * p.edges));
        pen = {};
        result = LevelsInPlace(std::move(a), 5, 98);
        if (p.pen == 1) result = GreyInPlace(std::move(result));
        result = run.Step(std::move(result));
        break;
    }
    default: break;
    }
    return Is24(result) ? std::move(result) : ImageBlock{};
}
