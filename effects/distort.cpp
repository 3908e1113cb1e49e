#include "effects/distort.h"

#include <algorithm>
#include <cmath>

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

// map(j, i, x, y): output column j and row i (from the top) to the source position in thousandths.
template <typename Map>
ImageBlock MapPicture(const ImageBlock& picture, std::uint32_t background, int outWidth, int outHeight,
                      Progress& progress, Map map)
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
    ParallelRows(outHeight, std::int64_t{outWidth} * 200, progress, [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            std::uint8_t* row = out.PictureRow(i);
            for (int j = 0; j < outWidth; ++j, row += 3) {
                int x, y;
                map(j, i, x, y);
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

// Both ripple and swirl turn each point about the centre by an angle that depends on its squared
// distance from it.
template <typename Angle>
ImageBlock TurnAboutCentre(const ImageBlock& picture, std::uint32_t background, int centreX, int centreY,
                           Progress& progress, Angle angle)
{
    const int w = picture.Width(), h = picture.Height();
    const double cx = w * 0.01 * centreX, cy = h * 0.01 * centreY;
    return MapPicture(picture, background, w, h, progress, [&](int j, int i, int& x, int& y) {
        const double dx = j - cx, dy = i - cy;
        const double a = angle(dx * dx + dy * dy);
        const double c = std::cos(a), s = std::sin(a);
        x = Thousandths(cx + dx * c - dy * s);
        y = Thousandths(cy + dx * s + dy * c);
    });
}

} // namespace

ImageBlock RippleMap(const ImageBlock& picture, std::uint32_t background, int strength, int frequency, int centreX,
                     int centreY, Progress& progress)
{
    if (!picture) return {};
    const int p = std::clamp(strength, 5, 15), f = std::clamp(frequency, 10, 20);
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
    auto offset = [&](int v) { return d * 0.05 * std::sin(v / m / wd * 20000); };
    return MapPicture(picture, background, w, h, progress, [&](int j, int i, int& x, int& y) {
        const double ox = dir == 1 ? 0.0 : offset(j);
        const double oy = dir == 0 ? 0.0 : offset(i);
        x = Thousandths(j + ox);
        y = Thousandths(i + oy);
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
    return MapPicture(picture, background, size.width, size.height, progress, [&](int j, int i, int& x, int& y) {
        rotate_angle_pvt::TurnedSource(t, j, i, ocx, ocy, cx, cy, x, y);
    });
}
