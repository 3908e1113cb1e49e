// Fuzz target: the date parses. The input is read three ways:
//  - as an EXIF block (TIFF structure) for the shooting date, which must be a real calendar day
//    of 1900..9999 whenever one comes back;
//  - as the print window's date text: a day number that parses must format to a text that
//    parses to the same day, and a step of days leaves the calendar unchanged or stays in it;
//  - as the date stamp's "YYYY/MM/DD", which must be a real calendar day when it parses.

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "compose/date_stamp.h"
#include "print/photo_date.h"
#include "print/shooting_date.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::Require;

bool RealDay(int year, int month, int day)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> exif(data, data + size);
    if (const auto taken = ExifShootingDate(exif)) {
        Require(taken->year >= 1900 && taken->year <= 9999, "a shooting date outside 1900..9999");
        Require(RealDay(taken->year, taken->month, taken->day), "a shooting date that is no calendar day");
        TOstrel_Date print;
        Require(print.SetFromText(std::to_string(taken->year) + "." + std::to_string(taken->month) + "." +
                                  std::to_string(taken->day)),
                "the print window refuses a shooting date");
    }

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int era : {0, 1}) {
        TOstrel_Date date;
        date.era = era;
        const int day = date.DayNumberFromText(text);
        Require(day >= 0, "a negative day number");
        if (day == 0) {
            Require(!date.SetFromText(text), "a text of no day sets a date");
            continue;
        }
        Require(date.SetFromText(text) && date.dayNumber == day, "the day number and the set date disagree");
        if (era == 0) Require(date.text.size() == 10, "a Western date text of another length");
        if (era == 0) Require(date.DayNumberFromText(date.text) == day, "a formatted date parses to another day");
        int steps = 0;
        if (size >= 4) std::memcpy(&steps, data + size - 4, 4);
        const int before = date.dayNumber;
        if (date.AddDays(steps)) {
            Require(date.dayNumber >= 1, "a step left the calendar");
            if (era == 0)
                Require(date.DayNumberFromText(date.text) == date.dayNumber, "a stepped date parses to another day");
        } else {
            Require(date.dayNumber == before, "a refused step changed the date");
        }
    }

    if (const auto stamp = ParseStampDate(text)) {
        Require(stamp->year >= 1 && stamp->year <= 9999, "a stamp year out of range");
        Require(RealDay(stamp->year, stamp->month, stamp->day), "a stamp date that is no calendar day");
        const auto again = ParseStampDate(std::to_string(stamp->year) + "/" + std::to_string(stamp->month) + "/" +
                                          std::to_string(stamp->day));
        Require(again && again->year == stamp->year && again->month == stamp->month && again->day == stamp->day,
                "a stamp date written back parses to another day");
    }
    return 0;
}
