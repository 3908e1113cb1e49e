#include "adjust/red_eye.h"

#include <algorithm>
#include <cstdint>

RedEyeRect ClipRedEyeRect(const RedEyeRect& rect, int pictureWidth, int pictureHeight)
{
    const long long x0 = std::max<long long>(rect.x, 0), y0 = std::max<long long>(rect.y, 0);
    const long long x1 = std::min<long long>(static_cast<long long>(rect.x) + rect.width, pictureWidth);
    const long long y1 = std::min<long long>(static_cast<long long>(rect.y) + rect.height, pictureHeight);
    if (x1 <= x0 || y1 <= y0) return {static_cast<int>(x0), static_cast<int>(y0), 0, 0};
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

int RedEyeWeight(int r, int g, int b, int inset, int band)
{
    const int sum = g + b; // twice the mean of green and blue
    // r > 1.5 * sum / 2, kept whole: 4r > 3 * sum.
    if (r < kRedEyeMinRed || 4 * r <= 3 * sum) return 0;
    // From just red (4r = 3 sum) to clearly red (r = sum, twice the mean) the weight rises to full.
    const int excess = 4 * r - 3 * sum;
    const int byRedness = sum == 0 ? 256 : std::min(256, excess * 256 / sum);
    const int byPlace = band <= 0 ? 256 : std::min(256, (inset + 1) * 256 / band);
    return (byRedness * byPlace + 128) / 256;
}

bool CorrectRedEye(ImageBlock& picture, const RedEyeRect& rect)
{
    if (!picture || picture.BitCount() != 24) return false;
    const RedEyeRect clip = ClipRedEyeRect(rect, picture.Width(), picture.Height());
    if (clip.width == 0 || clip.height == 0) return false;
    // The soft band is an eighth of the rectangle's shorter side, measured on the rectangle as
    // drawn so that a rectangle partly outside the picture keeps its band where it was drawn.
    const int band = std::max(1, std::min(rect.width, rect.height) / 8);
    for (int y = clip.y; y < clip.y + clip.height; ++y) {
        std::uint8_t* row = picture.PictureRow(y);
        const long long insetY = std::min<long long>(y - static_cast<long long>(rect.y),
                                                     static_cast<long long>(rect.y) + rect.height - 1 - y);
        for (int x = clip.x; x < clip.x + clip.width; ++x) {
            std::uint8_t* px = row + 3 * static_cast<std::ptrdiff_t>(x); // blue, green, red
            const int b = px[0], g = px[1], r = px[2];
            const long long insetX = std::min<long long>(x - static_cast<long long>(rect.x),
                                                         static_cast<long long>(rect.x) + rect.width - 1 - x);
            const int inset = static_cast<int>(std::min<long long>(std::min(insetX, insetY), band));
            const int w = RedEyeWeight(r, g, b, inset, band);
            if (w == 0) continue;
            const int target = (g + b) / 2;
            px[2] = static_cast<std::uint8_t>(r - ((r - target) * w + 128) / 256);
        }
    }
    return true;
}
