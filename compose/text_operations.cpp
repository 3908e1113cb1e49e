/*
 * Builds the table of text operations: the date stamp defined here, followed by those from
 * LetterOperations. CheckDate tests the date argument by itself, while DateStamp parses it again,
 * fills in a style from the arguments and has StampPicture do the drawing.
 */
#include "compose/text_operations.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QDate>
#include <QGuiApplication>
#include <QString>

#include "compose/date_stamp.h"
#include "compose/date_stamp_text.h"
#include "compose/letter_operations.h"

namespace {

// Pads to the fixed form, so 2024/2/29 becomes 2024/02/29 however it was typed.
std::string DateText(int year, int month, int day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    return text;
}

OperationResult DateStamp(ImageBlock& picture, const OperationArgs& a, Progress&)
{
    // Qt needs a QGuiApplication for fonts, so its absence is reported before any text work
    // starts.
    if (!QGuiApplication::instance()) return OperationFailed("text drawing is not available");
    std::string date;
    // Today's date is read at the time of the run, not when the table is built.
    if (a.Text("date").empty()) {
        const QDate today = QDate::currentDate();
        date = DateText(today.year(), today.month(), today.day());
    } else {
        const std::optional<StampDate> d = ParseStampDate(a.Text("date"));
        if (!d) return OperationFailed("date=" + a.Text("date") + " is not a date");
        date = DateText(d->year, d->month, d->day);
    }
    DateStampStyle style;
    style.family = QString::fromStdString(a.Text("font"));
    style.step = a.Int("size");
    // The command line counts colours from 1 to 5 and the style from 0 to 4, so 2 (red) becomes
    // index 1.
    style.colourIndex = a.Int("colour-index") - 1;
    style.band = a.Int("band") == 1;
    style.translucent = a.Int("translucent") == 1;
    const QString text = QString::fromStdString(DateStampText(a.Text("comment"), date));
    // The result is held apart and moved into the picture after the test, so an empty block never
    // replaces it.
    ImageBlock result = StampPicture(picture, text, style);
    if (!result) return OperationFailed("out of memory");
    picture = std::move(result);
    return OperationDone();
}

// Returns the complaint, or an empty string when there is none. An empty date passes because
// DateStamp takes it as today.
std::string CheckDate(const OperationArgs& a)
{
    const std::string& date = a.Text("date");
    if (!date.empty() && !ParseStampDate(date)) return "date=" + date + " is not a date (YYYY/MM/DD)";
    return {};
}

std::vector<Operation> MakeTable()
{
    using param::Choice;
    using param::Int;
    using param::Text;
    return {
        {.name = "date-stamp",
         .help = "a date, after an optional comment, in bold along the bottom of the picture, right-aligned",
         .params = {Text("date", "", "YYYY/MM/DD, today when left out"), Text("comment", "", "text before the date"),
                    Text("font", "ＭＳ Ｐゴシック", "a font family"),
                    Choice("size", {5, 3, 2, 1, 0, -1, -2, -3}, 0, "size step: 5 is +50%, 0 standard, -3 is -30%"),
                    Int("colour-index", 1, 5, 1, "1 black, 2 red, 3 yellow, 4 green, 5 blue"),
                    Choice("band", {0, 1}, 0, "1 a light band behind the text, 0 an outline"),
                    Choice("translucent", {0, 1}, 0, "1 half and half with the picture")},
         .fullColourFirst = true, // any depth: made full colour first, as the window does
         .run = DateStamp,
         .check = CheckDate,
         .examples = {"date=2007/12/31", "date=2024/2/29,comment=旅行,size=5,colour-index=2,band=1,translucent=1"}},
    };
}

} // namespace

std::span<const Operation> TextOperations()
{
    // The lambda runs once, on the first call, so the letter operations are moved in a single
    // time. The vector then stays put, as the returned span points into it.
    static const std::vector<Operation> table = [] {
        std::vector<Operation> all = MakeTable();
        for (Operation& op : LetterOperations()) all.push_back(std::move(op));
        return all;
    }();
    return table;
}
