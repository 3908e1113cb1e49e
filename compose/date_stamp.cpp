/*
 * Works out the text, size and place of a date stamp, lays a drawn stamp on a picture and checks a
 * date given as text. The parts share no state: DateStampSizes gives the geometry that
 * DateStampTextLeft then reads.
 */
#include "compose/date_stamp.h"

#include <algorithm>
#include <charconv>

#include "base/parallel.h"

std::string DateStampText(std::string_view comment, std::string_view date)
{
    std::string text(comment);
    text += "  ";
    text += date;
    text += ' ';
    return text;
}

DateStampGeometry DateStampSizes(int width, int height, int step)
{
    // For 1200 x 900 at step 0, m is 900: text 31, band 45, top 810, inset 7. At step 5 the text
    // is 47 and the band 54, which leaves an inset of 3.
    const std::int64_t m = std::max(0, std::min(width, height));
    DateStampGeometry g;
    g.textHeight = static_cast<int>(m * (step + 10) * 35 / 10000);
    g.bandHeight = static_cast<int>(step == 5 ? m * 6 / 100 : m * 5 / 100);
    g.bandTop = static_cast<int>(height - m * 5 / 100 - g.bandHeight);
    g.inset = (g.bandHeight - g.textHeight) / 2;
    return g;
}

int DateStampTextLeft(int width, const DateStampGeometry& geometry, int textWidth)
{
    return width - geometry.inset - textWidth;
}

bool LayDateStamp(ImageBlock& picture, const ImageBlock& stamp, int top, bool translucent)
{
    if (!picture || !stamp || picture.BitCount() != 24 || stamp.BitCount() != 24) return false;
    const int w = std::min(picture.Width(), stamp.Width());
    // With top at -5 the first five stamp rows are skipped; a stamp wholly above or below the
    // picture leaves no rows and still counts as success.
    const int first = std::max(0, -top), last = std::min(stamp.Height(), picture.Height() - top);
    if (first >= last || w <= 0) return true;
    ParallelRows(last - first, std::int64_t{w} * 3, NoProgress(), [&](int from, int to) {
        for (int r = first + from; r < first + to; ++r) {
            const std::uint8_t* s = stamp.PictureRow(r);
            std::uint8_t* p = picture.PictureRow(top + r);
            for (int x = 0; x < w; ++x, s += 3, p += 3) {
                if (s[0] == 255 && s[1] == 255 && s[2] == 255) continue;
                for (int k = 0; k < 3; ++k) p[k] = translucent ? static_cast<std::uint8_t>((p[k] + s[k]) >> 1) : s[k];
            }
        }
    });
    return true;
}

std::optional<StampDate> ParseStampDate(std::string_view text)
{
    int parts[3] = {0, 0, 0};
    const std::size_t widths[3] = {4, 2, 2};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        // The day takes all that is left, so a third slash fails the digit test below.
        const std::size_t end = i < 2 ? text.find('/', pos) : text.size();
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view digits = text.substr(pos, end - pos);
        // The limit of four digits also keeps the number within int, so the result of from_chars
        // needs no test.
        if (digits.empty() || digits.size() > widths[i]) return std::nullopt;
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        std::from_chars(digits.data(), digits.data() + digits.size(), parts[i]);
        pos = end + 1;
    }
    const int y = parts[0], mo = parts[1], d = parts[2];
    if (y < 1 || mo < 1 || mo > 12 || d < 1) return std::nullopt;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // 2024/02/29 passes with 28 + 1 days, 1900/02/29 does not.
    if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return std::nullopt;
    return StampDate{y, mo, d};
}
