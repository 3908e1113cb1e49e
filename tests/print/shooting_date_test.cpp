/*
 * Checks the conversion between a date's day number and its text in both directions, and the calls
 * built on it. Day 1 is 1900.01.01 and day 2958464 is 9999.12.31, while 0 means no date or a text
 * that does not parse. Tables pin down days around leap days and the ends of the range, and a loop
 * then sends 80000 days through both directions. The remaining tests use SetFromText, AddDays and
 * SetToday, which change dayNumber and text together when they succeed.
 */
#include "print/shooting_date.h"

#include <gtest/gtest.h>

namespace {

// A century year is a leap year when 400 divides it, so 2000 counts while 1900 and 2100 do not.
TEST(ShootingDate, LeapYears)
{
    EXPECT_FALSE(TOstrel_Date::IsLeapYear(1900));
    EXPECT_TRUE(TOstrel_Date::IsLeapYear(2000));
    EXPECT_TRUE(TOstrel_Date::IsLeapYear(2004));
    EXPECT_FALSE(TOstrel_Date::IsLeapYear(2003));
    EXPECT_FALSE(TOstrel_Date::IsLeapYear(2100));
}

struct DateFormatCase {
    const char* name;
    int era, dayNumber;
    const char* text;
};
class DateFormatTable : public ::testing::TestWithParam<DateFormatCase> {};
TEST_P(DateFormatTable, DayNumberToText)
{
    // Format takes the day number as an argument, so the object's own dayNumber stays unset; era
    // alone picks the way the year is written.
    TOstrel_Date date;
    date.era = GetParam().era;
    EXPECT_EQ(date.Format(GetParam().dayNumber), GetParam().text);
}
// Day 36525 is 2000.01.01 because the 100 years from 1900 hold 36500 days plus 24 leap days, and
// counting starts at 1. With era 1, day 40000 falls in 2009 and prints as year 21, which is 2009 -
// 1988.
INSTANTIATE_TEST_SUITE_P(ShootingDate, DateFormatTable,
                         ::testing::Values(DateFormatCase{"first_day", 0, 1, "1900.01.01"},
                                           DateFormatCase{"no_29_february_1900", 0, 60, "1900.03.01"},
                                           DateFormatCase{"millennium", 0, 36525, "2000.01.01"},
                                           DateFormatCase{"leap_day_2000", 0, 36584, "2000.02.29"},
                                           DateFormatCase{"after_leap_day", 0, 36585, "2000.03.01"},
                                           DateFormatCase{"last_of_leap_year", 0, 36890, "2000.12.31"},
                                           DateFormatCase{"decade_2030", 0, 47483, "2030.01.01"},
                                           DateFormatCase{"last_day", 0, 2958464, "9999.12.31"},
                                           DateFormatCase{"heisei", 1, 40000, "21.07.07"}),
                         [](const auto& i) { return std::string(i.param.name); });

struct DateParseCase {
    const char* name;
    const char* text;
    int dayNumber; // 0: does not parse
};
class DateParseTable : public ::testing::TestWithParam<DateParseCase> {};
TEST_P(DateParseTable, TextToDayNumber)
{
    EXPECT_EQ(TOstrel_Date().DayNumberFromText(GetParam().text), GetParam().dayNumber);
}
INSTANTIATE_TEST_SUITE_P(
    ShootingDate, DateParseTable,
    ::testing::Values(DateParseCase{"leap_day_2004", "2004.2.29", 38045},
                      DateParseCase{"two_digit_1999", "99/12/31", 36524},
                      DateParseCase{"two_digit_2003_dashes", "03-1-1", 37621},
                      DateParseCase{"day_past_month_end_runs_on", "2004.2.31", 38047},
                      DateParseCase{"decade_boundary_2030", "2030.1.1", 47483}, DateParseCase{"two_parts", "2003.1", 0},
                      DateParseCase{"four_parts", "1.2.3.4", 0}, DateParseCase{"empty", "", 0},
                      DateParseCase{"empty_part", "2004..1", 0}, DateParseCase{"trailing_separator", "2004.1.1.", 0},
                      DateParseCase{"letters", "2004.a.1", 0}, DateParseCase{"month_13", "2004.13.1", 0},
                      DateParseCase{"month_0", "2004.0.1", 0}, DateParseCase{"year_before_1900", "1899.12.31", 0},
                      DateParseCase{"three_digit_year", "150.1.1", 0}, DateParseCase{"year_past_9999", "10000.1.1", 0},
                      DateParseCase{"huge_year", "99999999999999999.1.1", 0},
                      DateParseCase{"part_over_19_characters", "00000000000000002004.1.1", 0},
                      DateParseCase{"huge_day", "2004.1.999999999", 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ShootingDate, EveryDayRoundTripsThroughItsText)
{
    TOstrel_Date date;
    // Day 80000 lies in 2119, so the loop crosses the century years 1900, 2000 and 2100.
    for (int n = 1; n <= 80000; ++n) ASSERT_EQ(date.DayNumberFromText(date.Format(n)), n) << date.Format(n);
}

TEST(ShootingDate, SetAndStep)
{
    TOstrel_Date date;
    ASSERT_TRUE(date.SetFromText("2004.2.29"));
    EXPECT_EQ(date.dayNumber, 38045);
    EXPECT_EQ(date.text, "2004.02.29");
    EXPECT_TRUE(date.AddDays(1));
    EXPECT_EQ(date.text, "2004.03.01");
    EXPECT_TRUE(date.AddDays(-2));
    EXPECT_EQ(date.text, "2004.02.28");

    EXPECT_FALSE(date.SetFromText("2003.1"));
    EXPECT_EQ(date.dayNumber, 0);
    EXPECT_EQ(date.text, "2004.02.28"); // a failed text leaves the shown one
}

TEST(ShootingDate, StepsStayInsideWhatTheTextsCanSay)
{
    struct Case {
        const char* from;
        int days;
        const char* result; // nullptr: refused, the date kept
    };
    // A step of 3000000 is longer than the whole range, so it must be refused both ways. One day
    // before 1900.01.01 would be 0, the value kept for no date.
    const Case cases[] = {{"9999.12.30", 1, "9999.12.31"},    {"9999.12.31", 1, nullptr},
                          {"1900.01.02", -1, "1900.01.01"},   {"1900.01.01", -1, nullptr},
                          {"2004.2.29", 3000000, nullptr},    {"2004.2.29", -3000000, nullptr},
                          {"1900.1.1", 2958463, "9999.12.31"}};
    for (const Case& c : cases) {
        TOstrel_Date date;
        ASSERT_TRUE(date.SetFromText(c.from)) << c.from;
        const TOstrel_Date before = date;
        EXPECT_EQ(date.AddDays(c.days), c.result != nullptr) << c.from << " " << c.days;
        if (c.result) {
            EXPECT_EQ(date.text, c.result);
            EXPECT_EQ(date.DayNumberFromText(date.text), date.dayNumber); // the parser takes it back
        } else {
            EXPECT_EQ(date.text, before.text);
            EXPECT_EQ(date.dayNumber, before.dayNumber);
        }
    }
    TOstrel_Date none;
    EXPECT_FALSE(none.AddDays(1)); // no date set: nothing to step from
    EXPECT_EQ(none.dayNumber, 0);
}

TEST(ShootingDate, TodayReadsTheClocksTwoDigitYear)
{
    std::tm today{};
    today.tm_year = 126; // 2026
    // tm_mon counts from 0, so 11 is December.
    today.tm_mon = 11;
    today.tm_mday = 20;
    TOstrel_Date date;
    ASSERT_TRUE(date.SetToday(today));
    EXPECT_EQ(date.text, "2026.12.20");
    // Without an argument the date depends on the day of the run, so just the success is checked.
    EXPECT_TRUE(TOstrel_Date().SetToday());
}

} // namespace
