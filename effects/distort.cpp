#include "effects/distort.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "base/parallel.h"
#include "imagekit/imgkit.h"
#include "effects/rotate_angle_pvt.h"

namespace {

using rotate_angle_pvt::Thousandths;

// The picture as 24 bits: the block itself, or a conversion held in holder.
const ImageBlock* As24(const ImageBlock& picture, ImageBlock& holder)
{
    if (picture && picture.BitCount() == 24 && picture.Header()->biSize == 40) return &picture;
    holder = ImgKitConvertColor(ImgKitCopy(picture, "", ""), 24, 0, 0, "", "");
    return holder && holder.BitCount() == 24 ? &holder : nullptr;
}

// makeRowMap() gives each run of rows its own mapper; mapper(i, xs, ys) puts the source positions
// of output row i (from the top) in thousandths. The rows are taken in the given order (all of
// them, each once; top to bottom when it is empty), so a mapper can reuse what it worked out for
// the row before.
template <typename MakeRowMap>
ImageBlock MapPicture(const ImageBlock& picture, std::uint32_t background, int outWidth, int outHeight,
                      Progress& progress, MakeRowMap makeRowMap, const std::vector<int>& order = {})
{
    ImageBlock holder;
    const ImageBlock* src = As24(picture, holder);
    if (!src) return {};
    ImageBlock out = CreateBlankDib(outWidth, outHeight, 3);
    if (!out) return {};
    // The view only reads (SampleBilinear is const); TMDIB wants a modifiable block.
    TMDIB sampler(const_cast<ImageBlock&>(*src));
    sampler.backRed = static_cast<int>(background & 0xFF);
    sampler.backGreen = static_cast<int>((background >> 8) & 0xFF);
    sampler.backBlue = static_cast<int>((background >> 16) & 0xFF);
    const bool inner = sampler.formatCode == DibFormat::Rgb24;
    ParallelRows(outHeight, std::int64_t{outWidth} * 200, progress, [&](int first, int last) {
        auto map = makeRowMap();
        std::vector<int> xs(static_cast<std::size_t>(outWidth)), ys(static_cast<std::size_t>(outWidth));
        for (int k = first; k < last; ++k) {
            const int i = order.empty() ? k : order[static_cast<std::size_t>(k)];
            map(i, xs.data(), ys.data());
            std::uint8_t* row = out.PictureRow(i);
            for (int j = 0; j < outWidth; ++j, row += 3) {
                const int x = xs[static_cast<std::size_t>(j)], y = ys[static_cast<std::size_t>(j)];
                if (inner && x >= 0 && y >= 0 && x / 1000 + 1 < sampler.width && y / 1000 + 1 < sampler.height) {
                    // All four neighbours inside: SampleBilinear's blend, whose cases for a zero
                    // fraction give the same values as the full one (the weight of the far pixel is 0).
                    const int x0 = x / 1000, y0 = y / 1000, fx = x % 1000, fy = y % 1000;
                    const std::uint8_t* top = sampler.MemoryRow(sampler.height - 1 - y0) + 3 * x0;
                    const std::uint8_t* bottom = top - sampler.stride;
                    for (int c = 0; c < 3; ++c) {
                        const int t = top[c] + fx * (top[c + 3] - top[c]) / 1000;
                        const int b = bottom[c] + fx * (bottom[c + 3] - bottom[c]) / 1000;
                        row[c] = static_cast<std::uint8_t>(t + fy * (b - t) / 1000);
                    }
                    continue;
                }
                int r, g, b;
                sampler.SampleBilinear(x, y, r, g, b);
                row[0] = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
                row[1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
                row[2] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
            }
        }
    });
    return out;
}

// The index m of the mirror image of v about centre (m - centre == -(v - centre) exactly), or -1.
int MirrorIndex(int v, double centre, int size)
{
    const double m = std::nearbyint(2.0 * centre - v);
    if (!(m >= 0 && m < size)) return -1;
    const int mi = static_cast<int>(m);
    return mi - centre == -(v - centre) ? mi : -1;
}

// Both ripple and swirl turn each point about the centre by an angle that depends on its squared
// distance from it. Mirror images about the centre have the same squared distance to the bit, so
// the angle's cosine and sine are worked out once for both: a column takes its mirror's, and the
// rows go in mirrored pairs, the second taking the first's.
template <typename Angle>
ImageBlock TurnAboutCentre(const ImageBlock& picture, std::uint32_t background, int centreX, int centreY,
                           Progress& progress, Angle angle)
{
    const int w = picture.Width(), h = picture.Height();
    const double cx = w * 0.01 * centreX, cy = h * 0.01 * centreY;
    std::vector<int> mirrorColumn(static_cast<std::size_t>(w), -1);
    for (int j = 0; j < w; ++j) {
        const int m = MirrorIndex(j, cx, w);
        if (m >= 0 && m < j) mirrorColumn[static_cast<std::size_t>(j)] = m;
    }
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(h));
    for (int i = 0; i < h; ++i) {
        const int m = MirrorIndex(i, cy, h);
        if (m >= 0 && m < i) continue; // already placed after its mirror
        order.push_back(i);
        if (m > i) order.push_back(m);
    }
    struct Turn {
        double c, s;
    };
    return MapPicture(
        picture, background, w, h, progress,
        [&] {
            return [&, turns = std::vector<Turn>(static_cast<std::size_t>(w)), lastDy = std::nan("")](int i, int* xs,
                                                                                                      int* ys) mutable {
                const double dy = i - cy;
                if (!(dy == lastDy || dy == -lastDy)) {
                    for (int j = 0; j < w; ++j) {
                        const int m = mirrorColumn[static_cast<std::size_t>(j)];
                        if (m >= 0) {
                            turns[static_cast<std::size_t>(j)] = turns[static_cast<std::size_t>(m)];
                            continue;
                        }
                        const double dx = j - cx;
                        const double a = angle(dx * dx + dy * dy);
                        turns[static_cast<std::size_t>(j)] = {std::cos(a), std::sin(a)};
                    }
                    lastDy = dy;
                }
                for (int j = 0; j < w; ++j) {
                    const double dx = j - cx;
                    const Turn t = turns[static_cast<std::size_t>(j)];
                    xs[j] = Thousandths(cx + dx * t.c - dy * t.s);
                    ys[j] = Thousandths(cy + dx * t.s + dy * t.c);
                }
            };
        },
        order);
}

} // namespace

ImageBlock RippleMap(const ImageBlock& picture, std::uint32_t background, int strength, int frequency, int centreX,
                     int centreY, Progress& progress)
{
    if (!picture) return {};
    const int p = std::clamp(strength, 5, 15), f = std::clamp(frequency, 10, 20);
    // With a shorter side of 150 and frequency 15, side is 20 and k is 400. The sine completes its
    // first wave where 6 * d2 / 400 reaches 2 pi, about 20.5 pixels from the centre, and its
    // second at about 28.9, so the rings narrow outwards. Strength 10 swings the angle by at most
    // 0.01 radians.
    const double side = 2.0 * std::min(picture.Width(), picture.Height()) / f;
    const double k = side * side;
    return TurnAboutCentre(picture, background, std::clamp(centreX, 0, 100), std::clamp(centreY, 0, 100), progress,
                           [&](double d2) { return -p * 0.001 * std::sin(6 * (d2 / k)); });
}

ImageBlock SwirlMap(const ImageBlock& picture, std::uint32_t background, int amount, int direction, int centreX,
                    int centreY, Progress& progress)
{
    if (!picture) return {};
    const int p = std::clamp(amount, 0, 100);
    const int q = direction == 1 ? p : -p;
    const double m = std::min(picture.Width(), picture.Height());
    const double k = m * m;
    // The angle grows with the squared distance: for amount 5 it is 0.5 radians at a distance
    // equal to the shorter side and 0.125 at half of that.
    return TurnAboutCentre(picture, background, std::clamp(centreX, 0, 100), std::clamp(centreY, 0, 100), progress,
                           [&](double d2) { return d2 / k * q * 0.1; });
}

ImageBlock GlassMap(const ImageBlock& picture, std::uint32_t background, int depth, int width, int direction,
                    Progress& progress)
{
    if (!picture) return {};
    const int d = std::clamp(depth, 10, 100), wd = std::clamp(width, 10, 100), dir = std::clamp(direction, 0, 2);
    const int w = picture.Width(), h = picture.Height();
    const double m = std::min(w, h);
    // The offset depends on one coordinate only: one sine per column and per row.
    const auto offsets = [&](int count) {
        std::vector<double> o(static_cast<std::size_t>(count));
        for (int v = 0; v < count; ++v) o[static_cast<std::size_t>(v)] = d * 0.05 * std::sin(v / m / wd * 20000);
        return o;
    };
    const std::vector<double> across = dir == 1 ? std::vector<double>(static_cast<std::size_t>(w)) : offsets(w);
    const std::vector<double> down = dir == 0 ? std::vector<double>(static_cast<std::size_t>(h)) : offsets(h);
    return MapPicture(picture, background, w, h, progress, [&] {
        return [&](int i, int* xs, int* ys) {
            const double oy = down[static_cast<std::size_t>(i)];
            for (int j = 0; j < w; ++j) {
                xs[j] = Thousandths(j + across[static_cast<std::size_t>(j)]);
                ys[j] = Thousandths(i + oy);
            }
        };
    });
}

using rotate_angle_pvt::ExactCode;
using rotate_angle_pvt::Turn;
using rotate_angle_pvt::TurnOf;

PictureSize RotateAngleSize(int width, int height, double angle)
{
    if (angle == 0.0 || angle == 180.0 || angle == -180.0) return {width, height};
    if (angle == 90.0 || angle == -90.0) return {height, width};
    const Turn t = TurnOf(angle);
    // Starting from zero accounts for the fourth corner, (0, 0), which stays in place. A 100 x 100
    // picture at 45 degrees spans about 141.42 each way, cut to 141.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    const double corners[3][2] = {{double(width), 0.0}, {double(width), double(height)}, {0.0, double(height)}};
    for (const auto& p : corners) {
        const double x = p[0] * t.c - p[1] * t.s, y = p[0] * t.s + p[1] * t.c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return {std::max(1, static_cast<int>(maxX - minX)), std::max(1, static_cast<int>(maxY - minY))};
}

ImageBlock RotateAngleMap(const ImageBlock& picture, std::uint32_t background, double angle, Progress& progress)
{
    if (!picture || !std::isfinite(angle)) return {};
    angle = std::clamp(angle, -180.0, 180.0);
    const int w = picture.Width(), h = picture.Height();
    const int code = ExactCode(angle);
    if (angle == 0.0 || code >= 0) {
        ImageBlock holder;
        const ImageBlock* src = As24(picture, holder);
        if (!src) return {};
        ImageBlock out = ImgKitCopy(*src, "", "");
        if (out && code >= 0) {
            ImageBlock turned = ImgKitRotation(std::move(out), "", "", code);
            out = std::move(turned);
        }
        if (out) progress.Step(out.Height());
        return out;
    }
    const PictureSize size = RotateAngleSize(w, h, angle);
    const Turn t = TurnOf(angle);
    const int cx = w / 2, cy = h / 2, ocx = size.width / 2, ocy = size.height / 2;
    return MapPicture(picture, background, size.width, size.height, progress, [&] {
        return [&](int i, int* xs, int* ys) {
            for (int j = 0; j < size.width; ++j)
                rotate_angle_pvt::TurnedSource(t, j, i, ocx, ocy, cx, cy, xs[j], ys[j]);
        };
    });
}
