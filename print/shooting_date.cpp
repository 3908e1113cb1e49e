#include "print/shooting_date.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace {

// Day numbers of 1 January of the decade years, less one: the tables both directions jump by.
struct DecadeBase {
    int year;
    int daysBefore;
};
// Newest first, because both searches stop at the first match. 36524 days precede 1 January 2000,
// which is therefore day 36525.
constexpr DecadeBase kDecades[] = {{2030, 47482}, {2020, 43829}, {2010, 40177}, {2000, 36524}, {1990, 32872}};

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr int kLastYear = 9999;
constexpr int kLastDay = 2958464; // 31 December 9999

// The whole part must be a number, so "12a" and " 12" fail. Nineteen digits can still exceed 64
// bits; from_chars then reports an error.
bool ReadPart(std::string_view part, std::int64_t& value)
{
    if (part.empty() || part.size() > 19) return false;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() && end == part.data() + part.size();
}

} // namespace

bool TOstrel_Date::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Day 38045 is past 36524, leaving 1521 from 2000; taking off 366, 365, 365 and 365 leaves day 60
// of 2004.
int TOstrel_Date::YearFromDayNumber(int& n)
{
    int year = 1900;
    for (const DecadeBase& d : kDecades) {
        if (n >= d.daysBefore + 1) {
            n -= d.daysBefore;
            year = d.year;
            break;
        }
    }
    while (n != 0) {
        const int yearDays = IsLeapYear(year) ? 366 : 365;
        if (n < yearDays + 1) break;
        n -= yearDays;
        ++year;
    }
    return year;
}

// Day 60 of leap year 2004 is not above 60, so it falls through to February and leaves 29. In a
// common year day 60 is above 59 and becomes 1 March.
int TOstrel_Date::MonthFromDayOfYear(int& d, int year)
{
    // Days of the year before each month, December back to March.
    static constexpr int kLeap[] = {335, 305, 274, 244, 213, 182, 152, 121, 91, 60};
    static constexpr int kCommon[] = {334, 304, 273, 243, 212, 181, 151, 120, 90, 59};
    const int* before = IsLeapYear(year) ? kLeap : kCommon;
    for (int i = 0; i < 10; ++i) {
        if (d > before[i]) {
            d -= before[i];
            return 12 - i;
        }
    }
    if (d < 32) return 1;
    d -= 31;
    return 2;
}

std::string TOstrel_Date::Format(int day) const
{
    int rest = day;
    const int year = YearFromDayNumber(rest);
    const int month = MonthFromDayOfYear(rest, year);
    char buffer[64];
    if (era == 0) std::snprintf(buffer, sizeof buffer, "%4.4d.%2.2d.%2.2d", year, month, rest);
    else std::snprintf(buffer, sizeof buffer, "%2.2d.%2.2d.%2.2d", year - 1988, month, rest);
    return buffer;
}

bool TOstrel_Date::Parse(std::string_view date, int& year, int& month, int& day) const
{
    std::int64_t parts[3];
    int count = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= date.size(); ++i) {
        if (i < date.size() && date[i] != '-' && date[i] != '.' && date[i] != '/') continue;
        if (count == 3 || !ReadPart(date.substr(start, i - start), parts[count])) return false;
        ++count;
        start = i + 1;
    }
    if (count != 3) return false;
    std::int64_t y = parts[0];
    if (era != 0) y += 1988;
    else if (y >= 80 && y <= 99) y += 1900;
    else if (y < 80) y += 2000;
    // The month indexes a table; years outside the calendar's range would run its loops for ever
    // or overflow the text.
    if (y < 1900 || y > kLastYear || parts[1] < 1 || parts[1] > 12 || parts[2] > 1000000) return false;
    year = static_cast<int>(y);
    month = static_cast<int>(parts[1]);
    day = static_cast<int>(parts[2]);
    return true;
}

// The day is not checked against the month's length but simply counted on: 2004/2/30 gives 38046,
// which Format writes as 2004.03.01.
int TOstrel_Date::DayNumberFromText(std::string_view date) const
{
    int year = 0, month = 0, day = 0;
    if (!Parse(date, year, month, day)) return 0;
    int baseYear = 1900;
    std::int64_t n = 0;
    for (const DecadeBase& d : kDecades) {
        // Strictly greater, so 2000 itself counts up from 1990: 32872 + 3652 reaches the same
        // 36524.
        if (year > d.year) {
            baseYear = d.year;
            n = d.daysBefore;
            break;
        }
    }
    for (int y = baseYear; y < year; ++y) n += IsLeapYear(y) ? 366 : 365;
    n += kDaysBeforeMonth[month - 1];
    // The month table is for common years; the leap day counts from March on.
    if (month >= 3 && IsLeapYear(year)) n += 1;
    n += day;
    // A day count that leaves the calendar (day 0 of January 1900, or past 9999) is no date.
    if (n < 1 || n > kLastDay) return 0;
    return static_cast<int>(n);
}

// Rewrites the text in the standard form. If the date does not parse, the day number becomes 0 and
// the old text stays.
bool TOstrel_Date::SetFromText(std::string_view date)
{
    dayNumber = DayNumberFromText(date);
    if (dayNumber == 0) return false;
    text = Format(dayNumber);
    return true;
}

bool TOstrel_Date::SetToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return SetToday(local);
}

bool TOstrel_Date::SetToday(const std::tm& today)
{
    // The clock's two-digit year behind "00" reads as a two-digit year.
    const std::string date = "00" + std::to_string(today.tm_year % 100) + "/" + std::to_string(today.tm_mon + 1) + "/" +
                             std::to_string(today.tm_mday);
    return SetFromText(date);
}

bool TOstrel_Date::AddDays(int days)
{
    // A step past either end of the calendar would write a date no text can give back.
    const std::int64_t n = std::int64_t{dayNumber} + days;
    if (dayNumber < 1 || n < 1 || n > kLastDay) return false;
    dayNumber = static_cast<int>(n);
    text = Format(dayNumber);
    return true;
}
