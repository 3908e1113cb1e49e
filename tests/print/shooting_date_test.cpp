#include "print/shooting_date.h"

#include <gtest/gtest.h>

namespace {

TEST(ShootingDate, LeapYears)
{
    EXPECT_FALSE(TOstrel_Date::IsLeapYear(1900));
    EXPECT_TRUE(TOstrel_Date::IsLeapYear(2000));
    EXPECT_TRUE(TOstrel_Date::IsLeapYear(2004));
    EXPECT_FALSE(TOstrel_Date::IsLeapYear(2003));
    EXPECT_FALSE(TOstrel_Date::IsLeapYear(2100));
}

struct FormatCase {
    const char* name;
    int era, dayNumber;
    const char* text;
};
class FormatTable : public ::testing::TestWithParam<FormatCase> {};
TEST_P(FormatTable, DayNumberToText)
{
    TOstrel_Date date;
    date.era = GetParam().era;
    EXPECT_EQ(date.Format(GetParam().dayNumber), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(ShootingDate, FormatTable, ::testing::Values(
    FormatCase{"first_day", 0, 1, "1900.01.01"},
    FormatCase{"no_29_february_1900", 0, 60, "1900.03.01"},
    FormatCase{"millennium", 0, 36525, "2000.01.01"},
    FormatCase{"leap_day_2000", 0, 36584, "2000.02.29"},
    FormatCase{"after_leap_day", 0, 36585, "2000.03.01"},
    FormatCase{"last_of_leap_year", 0, 36890, "2000.12.31"},
    FormatCase{"decade_2030", 0, 47483, "2030.01.01"},
    FormatCase{"last_day", 0, 2958464, "9999.12.31"},
    FormatCase{"heisei", 1, 40000, "21.07.07"}),
    [](const auto& i) { return std::string(i.param.name); });

struct ParseCase {
    const char* name;
    const char* text;
    int dayNumber; // 0: does not parse
};
class ParseTable : public ::testing::TestWithParam<ParseCase> {};
TEST_P(ParseTable, TextToDayNumber)
{
    EXPECT_EQ(TOstrel_Date().DayNumberFromText(GetParam().text), GetParam().dayNumber);
}
INSTANTIATE_TEST_SUITE_P(ShootingDate, ParseTable, ::testing::Values(
    ParseCase{"leap_day_2004", "2004.2.29", 38045},
    ParseCase{"two_digit_1999", "99/12/31", 36524},
    ParseCase{"two_digit_2003_dashes", "03-1-1", 37621},
    ParseCase{"day_past_month_end_runs_on", "2004.2.31", 38047},
    ParseCase{"decade_boundary_2030", "2030.1.1", 47483},
    ParseCase{"two_parts", "2003.1", 0},
    ParseCase{"four_parts", "1.2.3.4", 0},
    ParseCase{"empty", "", 0},
    ParseCase{"empty_part", "2004..1", 0},
    ParseCase{"trailing_separator", "2004.1.1.", 0},
    ParseCase{"letters", "2004.a.1", 0},
    ParseCase{"month_13", "2004.13.1", 0},
    ParseCase{"month_0", "2004.0.1", 0},
    ParseCase{"year_before_1900", "1899.12.31", 0},
    ParseCase{"three_digit_year", "150.1.1", 0},
    ParseCase{"year_past_9999", "10000.1.1", 0},
    ParseCase{"huge_year", "99999999999999999.1.1", 0},
    ParseCase{"part_over_19_characters", "00000000000000002004.1.1", 0},
    ParseCase{"huge_day", "2004.1.999999999", 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ShootingDate, EveryDayRoundTripsThroughItsText)
{
    TOstrel_Date date;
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

TEST(ShootingDate, TodayReadsTheClocksTwoDigitYear)
{
    std::tm today{};
    today.tm_year = 126; // 2026
    today.tm_mon = 11;
    today.tm_mday = 20;
    TOstrel_Date date;
    ASSERT_TRUE(date.SetToday(today));
    EXPECT_EQ(date.text, "2026.12.20");
    EXPECT_TRUE(TOstrel_Date().SetToday());
}

} // namespace
