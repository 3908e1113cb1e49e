#pragma once
// The date stamp's rules that need no font: the size steps and colours of its window, the stamp
// text, the band and text sizes for a picture, and laying a drawn stamp on a 24-bit picture.
// The text itself is drawn by compose/date_stamp_text.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/translate_noop.h"
#include "imagekit/ImageBlock.h"

// ComboBox1's items and their size steps, top to bottom ('標準' is index 4).
inline constexpr std::array<const char*, 8> kDateStampSizeItems = {
    "+50%", "+30%", "+20%", "+10%", QT_TRANSLATE_NOOP("TDateInForm", "標準"), "-10%", "-20%", "-30%"};
inline constexpr std::array<int, 8> kDateStampSteps = {5, 3, 2, 1, 0, -1, -2, -3};
inline constexpr int kDateStampStandardItem = 4;

struct StampColour {
    int red, green, blue;
    bool operator==(const StampColour&) const = default;
};
// The colours of sbCol1..sbCol5: black, red, yellow, green, blue.
inline constexpr std::array<StampColour, 5> kDateStampColours = {StampColour{0, 0, 0}, StampColour{255, 0, 0},
                                                                 StampColour{255, 255, 0}, StampColour{0, 128, 0},
                                                                 StampColour{0, 0, 255}};
// The band's fill, also the outline drawn around text without a band.
inline constexpr StampColour kDateStampBandColour{253, 253, 253};

// The comment, two spaces, the date, one space.
std::string DateStampText(std::string_view comment, std::string_view date);

// Sizes of the stamp on a width x height box (picture or preview) for size step s; m is the
// shorter side. textHeight = m*(s+10)*35/10000; bandHeight = m*5/100 (m*6/100 at step 5);
// bandTop = height - m*5/100 - bandHeight; inset = (bandHeight - textHeight)/2, truncated toward
// zero (it may be negative).
struct DateStampGeometry {
    int textHeight = 0;
    int bandHeight = 0;
    int bandTop = 0;
    int inset = 0;
    bool operator==(const DateStampGeometry&) const = default;
};
DateStampGeometry DateStampSizes(int width, int height, int step);

// Where the text goes in a stamp of width pixels: right-aligned, inset from the right edge by
// geometry.inset, at row geometry.inset.
int DateStampTextLeft(int width, const DateStampGeometry& geometry, int textWidth);

// Lays the 24-bit stamp on the 24-bit picture at column 0 and row top (rows outside the picture
// are skipped): a pure white stamp pixel leaves the picture as it is; any other replaces the
// pixel, or with translucent becomes the per-channel (picture + stamp) >> 1. False, changing
// nothing, when either block is not 24 bits.
bool LayDateStamp(ImageBlock& picture, const ImageBlock& stamp, int top, bool translucent);

// "YYYY/MM/DD" (one to four digits of year, one or two of month and day) as a real calendar date.
struct StampDate {
    int year = 0, month = 0, day = 0;
};
std::optional<StampDate> ParseStampDate(std::string_view text);
