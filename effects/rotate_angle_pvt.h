#pragma once
// What the rotation by an angle and the search for its largest upright rectangle share, so that
// both look at exactly the same source positions.

#include <cmath>

namespace rotate_angle_pvt {

// A real position to thousandths of a pixel, truncated toward zero; positions far outside (or not
// a number) become one the sampler treats as outside, without an out-of-range conversion.
inline int Thousandths(double v)
{
    const double t = v * 1000.0;
    if (!(t > -1.0e9 && t < 1.0e9)) return -1'000'000'000;
    return static_cast<int>(t);
}

struct Turn {
    double c = 1, s = 0;
};

inline Turn TurnOf(double angle)
{
    // The program has always turned by 3.1415 for pi; results stay comparable with its pictures.
    const double theta = -angle * (1.0 / 180.0) * 3.1415;
    return {std::cos(theta), std::sin(theta)};
}

// Kit quarter-turn code for the exact angles, -1 for the others.
inline int ExactCode(double angle)
{
    if (angle == 180.0 || angle == -180.0) return 0;
    if (angle == -90.0) return 1;
    if (angle == 90.0) return 2;
    return -1;
}

// The source position, in thousandths, that output column j and row i of a turned w x h picture
// are sampled at (ocx, ocy: the output's centre, w / 2 and h / 2 the source's).
inline void TurnedSource(const Turn& t, int j, int i, int ocx, int ocy, int cx, int cy, int& x, int& y)
{
    const double dj = j - ocx, di = i - ocy;
    x = Thousandths(dj * t.c - di * t.s + cx) - 1;
    y = Thousandths(dj * t.s + di * t.c + cy) - 1;
}

} // namespace rotate_angle_pvt
