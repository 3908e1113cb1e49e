#pragma once
// The print window's date: a text such as "2004.02.29" and its day number (1 January 1900 is day
// 1, 0 means no valid date), with Gregorian leap years. Years are written with four digits, or as
// two-digit Heisei years when `era` is set. Texts are read as year, month and day separated by
// '-', '.' or '/'; two-digit years are 1980..2079, and a date outside 1900..9999 does not parse.

#include <ctime>
#include <string>
#include <string_view>

class TOstrel_Date {
public:
    std::string text; // the current date as text (empty until a date is set)
    int dayNumber = 0;
    int era = 0; // 0: Western years; otherwise Heisei years (year - 1988)

    static bool IsLeapYear(int year);
    // Leaves the day of the year (1..366) in dayNumber.
    static int YearFromDayNumber(int& dayNumber);
    // Leaves the day of the month in dayOfYear.
    static int MonthFromDayOfYear(int& dayOfYear, int year);

    // The text of a day number in this object's year style.
    std::string Format(int day) const;
    bool Parse(std::string_view date, int& year, int& month, int& day) const;
    int DayNumberFromText(std::string_view date) const; // 0 when the text does not parse

    bool SetFromText(std::string_view date);
    bool SetToday();
    bool SetToday(const std::tm& today); // the date a clock gave, for SetToday and the tests
    // False, the date unchanged, when there is no date or the result would leave 1900..9999.
    bool AddDays(int days);
};
