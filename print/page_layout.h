#pragma once
// The printed page: where the picture, the title and the information lines go, worked out in
// page dots from the page size, the picture size, the settings and the texts. The preview, the
// printer and the command line all place the page with PageLayoutFor, so they agree.
//
// Portrait pages (width <= height): the picture's longer side is SizeFactor percent of the page
// width, centred, its top at (page height - picture height) x 10 / 26; the title sits above it,
// and the information block starts below the place of a square picture as wide as the page.
// Landscape pages: the same with the page height as the measure (a picture as wide as a landscape
// page would run off its foot), and the information block starts below the picture. On every
// page the block is moved up as far as its last line needs to stay on the page, and no text
// starts above the page's top or left of its left edge.

#include <functional>
#include <string>
#include <vector>

#include "base/translate_noop.h"

// The "Print" settings group, each value clamped to its control's range when read.
struct PrintSettings {
    int PrintStyle = 0;    // 0 picture only, 1 + title, 2 + title and information, 3 + information
    int ImageSize = 0;     // 0: sized by SizeFactor; 1: one page dot per picture pixel
    int SizeFactor = 80;   // 30..100, percent of the page width
    int Resolution = 0;    // 0 or 50..600: kept for the hidden resolution box
    int PrintMaxPpi = 600; // 72..2400: the most picture pixels per printed inch sent to the printer
    std::string Photographer;
};
PrintSettings LoadPrintSettings();
void SavePrintSettings(const PrintSettings& settings);

// The information lines' labels, each with %1 for its text; the print window gives them in the
// interface language, the command line as they are.
inline constexpr const char* kInformationPatterns[4] = {
    QT_TRANSLATE_NOOP("TPrintForm", "撮影日 ： %1"), QT_TRANSLATE_NOOP("TPrintForm", "撮影者 ： %1"),
    QT_TRANSLATE_NOOP("TPrintForm", "画像ファイル名 ： %1"), QT_TRANSLATE_NOOP("TPrintForm", "備考 ： %1")};

// The texts typed in the print window.
struct PrintTexts {
    std::string title;
    std::string date;
    std::string photographer;
    std::string fileName;
    std::string remarks;
    std::vector<std::string> patterns{}; // four in the order of kInformationPatterns, or none for those
};

inline constexpr int kTitlePoints = 14;
inline constexpr int kInformationPoints = 12;

struct TextSize {
    int width = 0;
    int height = 0;
};
// Measures a text in page dots at a font size in points.
using TextMeasure = std::function<TextSize(const std::string& text, int points)>;

struct PageRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PageRect&) const = default;
};

struct PageText {
    std::string text;
    int x = 0, y = 0; // top left of the text, in page dots
    int points = 0;
    bool operator==(const PageText&) const = default;
};

struct PageLayout {
    PageRect picture;            // the picture is drawn into this rectangle
    std::vector<PageText> lines; // the title first (styles 1 and 2), then the information lines
};

// The picture's printed size (w', h') for a target width.
void PrintedSize(int width, int height, int target, const PrintSettings& settings, int& outWidth, int& outHeight);

// The information lines in order: date, photographer, file name, remarks, each with its label.
std::vector<std::string> InformationLines(const PrintTexts& texts);

PageLayout PageLayoutFor(int pageWidth, int pageHeight, int pictureWidth, int pictureHeight,
                         const PrintSettings& settings, const PrintTexts& texts, const TextMeasure& measure);
