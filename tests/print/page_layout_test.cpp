// The printed page's layout on A4 at 600 dots per inch (4960 x 7016 dots), worked out by hand
// from the layout rules, with texts measured as 40 dots per byte and 10 dots per point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/settings_store.h"
#include "print/page_layout.h"
#include "tests/support/dib_builders.h"

namespace {

// Checks PageLayoutFor and its helpers without a printer or a font, by passing in a function that
// measures text. A table of sixteen A4 cases compares exact positions; a sweep over papers,
// orientations, styles, shapes and size factors checks bounds instead. Both rest on the order of
// layout.lines: the title first when the style has one, then the information lines. Further tests
// cover PrintedSize, the clamping of stored settings and the label patterns.
constexpr int kA4Short = 4960, kA4Long = 7016;

TextSize FakeMeasure(const std::string& text, int points)
{
    return {static_cast<int>(text.size()) * 40, points * 10};
}

PrintTexts Texts()
{
    return {"春の旅行", "2004.02.29", "山田", "a.jpg", "テスト"}; // the title is 12 bytes: 480 dots wide
}

// One row of the table. With titleX at -1 titleY is not looked at, and with infoY empty infoX is
// not, so the rows give them as 0.
struct LayoutCase {
    const char* name;
    bool landscape;
    int width, height; // the picture
    int style;
    PageRect picture;
    int titleX, titleY;     // -1: no title
    std::vector<int> infoY; // empty: no information block
    int infoX;
};

class PageLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PageLayoutTable, PlacesPictureAndTexts)
{
    const LayoutCase& c = GetParam();
    PrintSettings settings;
    settings.PrintStyle = c.style;
    settings.SizeFactor = 80;
    const int pw = c.landscape ? kA4Long : kA4Short, ph = c.landscape ? kA4Short : kA4Long;
    const PageLayout layout = PageLayoutFor(pw, ph, c.width, c.height, settings, Texts(), FakeMeasure);
    EXPECT_EQ(layout.picture, c.picture);
    // The index of the first information line: 1 after a title, 0 without one, so one loop serves
    // styles 2 and 3.
    std::size_t next = 0;
    if (c.titleX >= 0) {
        ASSERT_GT(layout.lines.size(), next);
        EXPECT_EQ(layout.lines[next].text, "春の旅行");
        EXPECT_EQ(layout.lines[next].x, c.titleX);
        EXPECT_EQ(layout.lines[next].y, c.titleY);
        EXPECT_EQ(layout.lines[next].points, 14);
        ++next;
    }
    const std::vector<std::string> labels = {"撮影日 ： 2004.02.29", "撮影者 ： 山田", "画像ファイル名 ： a.jpg",
                                             "備考 ： テスト"};
    // ASSERT rather than EXPECT, since the loop below indexes layout.lines and would read past its
    // end if lines were lacking.
    ASSERT_EQ(layout.lines.size(), next + c.infoY.size());
    for (std::size_t i = 0; i < c.infoY.size(); ++i) {
        EXPECT_EQ(layout.lines[next + i].text, labels[i]);
        EXPECT_EQ(layout.lines[next + i].x, c.infoX);
        EXPECT_EQ(layout.lines[next + i].y, c.infoY[i]);
        EXPECT_EQ(layout.lines[next + i].points, 12);
    }
}

// Portrait 3:2: w' = 3968, h' = 2645; x = (4960 - 3968) / 2, y = (7016 - 2645) * 10 / 26 = 1681.
// Title: x = (4960 - 480) / 2, y = (1681 - 140) * 16 / 26 = 948. Information: x = 4960 / 6 = 826,
// y = (7016 - 4960) * 10 / 26 + 4960 + 120 = 5870, then 180 further each.
// Portrait 2:3: w' = 2645, h' = 3968, x = 1157, y = 1172, title y = (1172 - 140) * 16 / 26 = 635.
// Landscape 3:2 (measured on the page height 4960): x = (7016 - 3968) / 2, y = (4960 - 2645) * 10 / 26
// = 890, title x = (7016 - 480) / 2, y = 461; information x = 7016 / 6 = 1169 from 890 + 2645 + 120.
// Landscape 2:3: x = 2185, y = 381, title y = 148; the block (660 dots) is moved up to end at 4960.
const PageRect kPortrait32{496, 1681, 3967, 2644};
// The rectangles hold the printed size less one dot: a picture of 2645 x 3968 is 2644 x 3967 here.
const PageRect kPortrait23{1157, 1172, 2644, 3967};
const PageRect kLandscape32{1524, 890, 3967, 2644};
const PageRect kLandscape23{2185, 381, 2644, 3967};
// Used for both picture shapes: on a portrait page the block's place comes from the page's size,
// not from the picture. The step of 180 is one and a half times the 120 dot line height.
const std::vector<int> kPortraitInfo{5870, 6050, 6230, 6410};
const std::vector<int> kLandscape32Info{3655, 3835, 4015, 4195};
// Right below the picture the block would start at 381 + 3968 + 120 = 4469 and end at 5129, past
// the page's 4960. It starts at 4960 - 660 = 4300 instead, and its last line ends at 4840 + 120 =
// 4960.
const std::vector<int> kLandscape23Info{4300, 4480, 4660, 4840};

// Two orientations, two shapes and four styles. The picture's rectangle is the same in the four
// rows of a shape, as the texts do not move it. The lambda makes the row's name the test's name,
// so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    A4, PageLayoutTable,
    ::testing::Values(
        LayoutCase{"portrait32_style0", false, 1500, 1000, 0, kPortrait32, -1, 0, {}, 0},
        LayoutCase{"portrait32_style1", false, 1500, 1000, 1, kPortrait32, 2240, 948, {}, 0},
        LayoutCase{"portrait32_style2", false, 1500, 1000, 2, kPortrait32, 2240, 948, kPortraitInfo, 826},
        LayoutCase{"portrait32_style3", false, 1500, 1000, 3, kPortrait32, -1, 0, kPortraitInfo, 826},
        LayoutCase{"portrait23_style0", false, 1000, 1500, 0, kPortrait23, -1, 0, {}, 0},
        LayoutCase{"portrait23_style1", false, 1000, 1500, 1, kPortrait23, 2240, 635, {}, 0},
        LayoutCase{"portrait23_style2", false, 1000, 1500, 2, kPortrait23, 2240, 635, kPortraitInfo, 826},
        LayoutCase{"portrait23_style3", false, 1000, 1500, 3, kPortrait23, -1, 0, kPortraitInfo, 826},
        LayoutCase{"landscape32_style0", true, 1500, 1000, 0, kLandscape32, -1, 0, {}, 0},
        LayoutCase{"landscape32_style1", true, 1500, 1000, 1, kLandscape32, 3268, 461, {}, 0},
        LayoutCase{"landscape32_style2", true, 1500, 1000, 2, kLandscape32, 3268, 461, kLandscape32Info, 1169},
        LayoutCase{"landscape32_style3", true, 1500, 1000, 3, kLandscape32, -1, 0, kLandscape32Info, 1169},
        LayoutCase{"landscape23_style0", true, 1000, 1500, 0, kLandscape23, -1, 0, {}, 0},
        LayoutCase{"landscape23_style1", true, 1000, 1500, 1, kLandscape23, 3268, 148, {}, 0},
        LayoutCase{"landscape23_style2", true, 1000, 1500, 2, kLandscape23, 3268, 148, kLandscape23Info, 1169},
        LayoutCase{"landscape23_style3", true, 1000, 1500, 3, kLandscape23, -1, 0, kLandscape23Info, 1169}),
    [](const auto& i) { return std::string(i.param.name); });

// Every text of every style stays on the page, for each paper the print offers in both
// orientations, pictures of three shapes and the size factor's ends. The texts are measured as
// the gothic font comes out at 600 dpi (a line 1.3 em high, a byte half an em wide).
TEST(PageLayout, EveryLineStaysOnEveryPaperAndOrientation)
{
    struct Paper {
        const char* name;
        double widthMm, heightMm;
    };
    const Paper papers[] = {
        {"A4", 210, 297}, {"Letter", 215.9, 279.4}, {"L", 89, 127}, {"2L", 127, 178}, {"postcard", 100, 148}};
    const auto measure = [](const std::string& text, int points) {
        const double em = points * 600.0 / 72;
        return TextSize{static_cast<int>(text.size() * em / 2), static_cast<int>(em * 1.3)};
    };
    const PrintTexts texts{"春の旅行", "2027.01.04", "山田", "IMG_0001.JPG", "海辺"};
    // Five papers, two orientations, four styles, three shapes and three factors make 360 layouts.
    // The checks use EXPECT, so the sweep goes on after a failure and where tells which
    // combination it was.
    for (const Paper& paper : papers)
        for (bool landscape : {false, true})
            for (int style = 0; style <= 3; ++style)
                for (auto [w, h] : {std::pair{1500, 1000}, std::pair{1000, 1500}, std::pair{1000, 1000}})
                    for (int factor : {30, 80, 100}) {
                        // Truncated, not rounded: A4 comes out as 4960 x 7015 here, one dot
                        // shorter than kA4Long.
                        const int shortSide = static_cast<int>(paper.widthMm / 25.4 * 600);
                        const int longSide = static_cast<int>(paper.heightMm / 25.4 * 600);
                        const int pw = landscape ? longSide : shortSide, ph = landscape ? shortSide : longSide;
                        PrintSettings settings;
                        settings.PrintStyle = style;
                        settings.SizeFactor = factor;
                        const PageLayout layout = PageLayoutFor(pw, ph, w, h, settings, texts, measure);
                        const std::string where = std::string(paper.name) + (landscape ? " landscape" : " portrait") +
                                                  " style " + std::to_string(style) + " " + std::to_string(w) + "x" +
                                                  std::to_string(h) + " " + std::to_string(factor) + "%";
                        EXPECT_EQ(layout.lines.size(), std::size_t{style == 0   ? 0u
                                                                   : style == 1 ? 1u
                                                                   : style == 2 ? 5u
                                                                                : 4u})
                            << where;
                        for (const PageText& line : layout.lines) {
                            const TextSize size = measure(line.text, line.points);
                            // Tops are checked as well as bottoms, since moving a block up to fit
                            // a low page could push it over the upper edge.
                            EXPECT_GE(line.y, 0) << where << ": " << line.text;
                            EXPECT_LE(line.y + size.height, ph) << where << ": " << line.text;
                            EXPECT_GE(line.x, 0) << where << ": " << line.text;
                        }
                        EXPECT_LE(layout.picture.top + layout.picture.height, ph) << where;
                    }
}

TEST(PrintedSize, LongerSideIsTheFactorOfTheWidthAlsoForPortraitPictures)
{
    PrintSettings s;
    int w = 0, h = 0;
    s.SizeFactor = 80;
    // 4800 is the page width: 80 % of it is 3840 for the longer side, and 3840 * 1200 / 1600 =
    // 2880 for the other.
    PrintedSize(1600, 1200, 4800, s, w, h);
    EXPECT_EQ(w, 3840);
    EXPECT_EQ(h, 2880);
    s.SizeFactor = 100;
    // The longer side is now the height, still measured against the page width, so 4800 goes to h
    // and 4800 * 1200 / 1600 = 3600 to w.
    PrintedSize(1200, 1600, 4800, s, w, h);
    EXPECT_EQ(w, 3600);
    EXPECT_EQ(h, 4800);
    s.ImageSize = 1; // one dot per pixel
    // SizeFactor is still 100 and has no effect in this mode.
    PrintedSize(1200, 1600, 4800, s, w, h);
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 1600);
}

class PrintSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsLocation((dir_ / "settings").string()); }
    TempDir dir_;
};

TEST_F(PrintSettingsTest, DefaultsAreWrittenAndBadValuesClamped)
{
    // Loading with nothing stored also writes the defaults, which is why 80 can be peeked at
    // without a save.
    PrintSettings s = LoadPrintSettings();
    EXPECT_EQ(s.PrintStyle, 0);
    EXPECT_EQ(s.SizeFactor, 80);
    EXPECT_EQ(PeekSetting("SizeFactor", "Print"), "80");
    // 7, -3 and 1000 end at the nearest limit, 3, 0 and 100, while a Resolution of 123 is not
    // accepted and becomes 0.
    WriteSetting("PrintStyle", "7", "Print");
    WriteSetting("ImageSize", "-3", "Print");
    WriteSetting("SizeFactor", "1000", "Print");
    WriteSetting("Resolution", "123", "Print");
    WriteSetting("Photographer", "山田", "Print");
    s = LoadPrintSettings();
    EXPECT_EQ(s.PrintStyle, 3);
    EXPECT_EQ(s.ImageSize, 0);
    EXPECT_EQ(s.SizeFactor, 100);
    EXPECT_EQ(s.Resolution, 0);
    EXPECT_EQ(s.Photographer, "山田");
    s.SizeFactor = 45;
    SavePrintSettings(s);
    EXPECT_EQ(PeekSetting("SizeFactor", "Print"), "45");
}

} // namespace

// The print window hands its labels in the interface language; the typed text goes in once, as
// typed, even when it holds a placeholder of its own.
TEST(PageLayout, InformationLinesUseTheGivenLabels)
{
    // The photographer's text holds %1 itself, so a second substitution pass would put the name in
    // twice. Empty remarks still give a line, the label alone.
    PrintTexts texts{"", "2004.02.29", "山田 %1", "a.jpg", ""};
    EXPECT_EQ(InformationLines(texts), (std::vector<std::string>{"撮影日 ： 2004.02.29", "撮影者 ： 山田 %1",
                                                                 "画像ファイル名 ： a.jpg", "備考 ： "}));
    texts.patterns = {"Date taken: %1", "Photographer: %1", "File: %1", "Notes: %1"};
    EXPECT_EQ(InformationLines(texts),
              (std::vector<std::string>{"Date taken: 2004.02.29", "Photographer: 山田 %1", "File: a.jpg", "Notes: "}));
}
