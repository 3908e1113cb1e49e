/*
 * Checks the rules behind batch processing, first as plain calculations and then by running whole
 * files. The tests fill in a BatchJob, whose mode chooses the operation and whose other fields
 * hold its settings, and compare the answers with values worked out by hand. Many of these depend
 * on fractions being cut off, so a change to rounding shows here. The last test takes jobs through
 * RunBatchImage in a temporary folder and tells its three outcomes apart: written, not written and
 * unreadable.
 */
#include "browser/batch_rules.h"

#include <gtest/gtest.h>

#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

// Makes a mode 3 job. way chooses the field that counts: 0 height, 1 width, 2 both, 3 long side, 4
// ratio in per cent. Height comes before width here, but width comes first in ResizeCase and
// NewSize.
BatchJob Resize(int way, int h, int w, int longSide, int ratio)
{
    BatchJob j;
    j.mode = 3;
    j.resizeWay = way;
    j.height = h;
    j.width = w;
    j.longSide = longSide;
    j.ratio = ratio;
    return j;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct ResizeCase {
    const char* name;
    BatchJob job;
    int width, height;
    NewSize expected;
};
class BatchResizeTable : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(BatchResizeTable, NewSize)
{
    const ResizeCase& c = GetParam();
    EXPECT_EQ(BatchResizeTarget(c.job, c.width, c.height), c.expected);
}

// The free side follows the proportions and is cut to a whole number: 3000 x 2000 at height 480
// gives 3000 x 480 / 2000 = 720, at long side 800 it gives 2000 x 800 / 3000 = 533, and 101 x 51
// at 50 % gives 50 x 25.
INSTANTIATE_TEST_SUITE_P(
    Batch, BatchResizeTable,
    ::testing::Values(ResizeCase{"height_480_same", Resize(0, 480, 0, 0, 0), 640, 480, {640, 480}},
                      ResizeCase{"height_480", Resize(0, 480, 0, 0, 0), 3000, 2000, {720, 480}},
                      ResizeCase{"width_320", Resize(1, 0, 320, 0, 0), 640, 480, {320, 240}},
                      ResizeCase{"both", Resize(2, 10, 20, 0, 0), 640, 480, {20, 10}},
                      ResizeCase{"long_landscape", Resize(3, 0, 0, 800, 0), 3000, 2000, {800, 533}},
                      ResizeCase{"long_portrait", Resize(3, 0, 0, 800, 0), 2000, 3000, {533, 800}},
                      ResizeCase{"long_square", Resize(3, 0, 0, 800, 0), 1000, 1000, {800, 800}},
                      ResizeCase{"ratio_50", Resize(4, 0, 0, 0, 50), 101, 51, {50, 25}}),
    [](const auto& i) { return std::string(i.param.name); });

// In the refused jobs just the field that the chosen way needs is zero or negative. The others
// hold usable numbers, which must not hide the missing one.
TEST(BatchRules, ResizeWarnings)
{
    EXPECT_EQ(ResizeSettingsWarning(Resize(0, 0, 5, 5, 5)), "縦の長さを指定してください");
    EXPECT_EQ(ResizeSettingsWarning(Resize(1, 5, 0, 5, 5)), "横の長さを指定してください");
    EXPECT_EQ(ResizeSettingsWarning(Resize(2, 5, -1, 5, 5)), "縦と横の長さを指定してください");
    EXPECT_EQ(ResizeSettingsWarning(Resize(3, 5, 5, 0, 5)), "長辺の寸法を指定してください");
    EXPECT_FALSE(ResizeSettingsWarning(Resize(4, 5, 5, 5, 0)).empty());
    EXPECT_TRUE(ResizeSettingsWarning(Resize(0, 480, 0, 0, 0)).empty());
    // The leading digits are read and the rest is ignored. Text without leading digits gives 0,
    // which the warnings above treat as not specified.
    EXPECT_EQ(BatchFieldValue("480px"), 480);
    EXPECT_EQ(BatchFieldValue("px"), 0);
}

// The source's sides come first, then the new ones. One growing side is enough for interpolation,
// averaging is for sizes where nothing grows, and equal sizes are copied.
TEST(BatchRules, ResizeMethodByWhatGrows)
{
    EXPECT_EQ(ChooseResizeMethod(2, 2, 1, 4), ResizeMethod::Bilinear); // one side grows
    EXPECT_EQ(ChooseResizeMethod(2, 2, 4, 4), ResizeMethod::Bilinear);
    EXPECT_EQ(ChooseResizeMethod(4, 4, 2, 4), ResizeMethod::AreaAverage);
    EXPECT_EQ(ChooseResizeMethod(4, 4, 4, 4), ResizeMethod::Copy);
}

TEST(BatchRules, ShrinkOneSideGrowTheOtherIsInterpolated)
{
    // Rows 100 and 200 to one column of four: 100, 150, 200, 200.
    const ImageBlock src = MakeDib24(2, 2, [](int, int y) { return Gray(y == 0 ? 100 : 200); });
    const ImageBlock out = ResizeTrueColour(src, 1, 4);
    ASSERT_TRUE(out);
    ASSERT_EQ(out.Width(), 1);
    ASSERT_EQ(out.Height(), 4);
    // Four rows from two means steps of half a row: 0 gives 100, 0.5 gives 150, 1 gives 200, and
    // 1.5 has no row below it, so the last row is held at 200.
    const int expected[] = {100, 150, 200, 200};
    for (int y = 0; y < 4; ++y) EXPECT_EQ(PixelAt(out, 0, y), Gray(expected[y])) << y;
    // Halving both sides averages areas with the weights 150 and 50 per side:
    // (150*150*100 + 2*150*50*200 + 50*50*100) / (200*200) = 137.
    const ImageBlock checker = MakeDib24(2, 2, [](int x, int y) { return Gray((x + y) % 2 ? 200 : 100); });
    const ImageBlock one = ResizeTrueColour(checker, 1, 1);
    ASSERT_TRUE(one);
    // The sum is 5,500,000, and divided by 40,000 it gives 137.5, which is cut to 137.
    EXPECT_EQ(PixelAt(one, 0, 0), Gray(137));
    EXPECT_TRUE(SamePixels(ResizeTrueColour(checker, 2, 2), checker));
}

TEST(BatchRules, LevelsCodesShifts)
{
    // The four items lie 24 and 12 above and below 100. With no item chosen (-1) the level is 100
    // itself.
    EXPECT_EQ(FourStepLevel(0), 124);
    EXPECT_EQ(FourStepLevel(1), 112);
    EXPECT_EQ(FourStepLevel(2), 88);
    EXPECT_EQ(FourStepLevel(3), 76);
    EXPECT_EQ(FourStepLevel(-1), 100);
    // The items are not in the order of the codes, so an item number must go through this function
    // before it is used as a code.
    EXPECT_EQ(RotationCode(0), 2);
    EXPECT_EQ(RotationCode(1), 1);
    EXPECT_EQ(RotationCode(2), 0);
    EXPECT_EQ(RotationCode(3), 4);
    EXPECT_EQ(RotationCode(4), 3);
    BatchJob j;
    j.blue = j.yellow = true;
    j.correctionWidth = 8;
    EXPECT_EQ(ColourCorrectionShift(j), (ColourShift{0, 0, 0})); // they cancel
    BatchJob r;
    r.red = true;
    r.correctionWidth = 16;
    EXPECT_EQ(ColourCorrectionShift(r), (ColourShift{18, -9, 0}));
    EXPECT_EQ(ColourCorrectionShift(BatchJob{}), (ColourShift{0, 0, 0}));
}

TEST(BatchRules, OutputNamesAndFormats)
{
    BatchJob toBmp;
    // Mode 4 is the one that changes the extension, by formatItem: 0 gives jpg, 1 bmp, 2 tif. Just
    // the last extension is exchanged, so a.b.jpg becomes a.b.tif. Gamma, mode 6, keeps the name
    // and its case.
    toBmp.mode = 4;
    toBmp.formatItem = 1;
    EXPECT_EQ(BatchOutputPath(toBmp, "/out", "/in/a.jpg"), fs::path("/out/a.bmp"));
    toBmp.formatItem = 2;
    EXPECT_EQ(BatchOutputPath(toBmp, "/out", "/in/a.b.jpg"), fs::path("/out/a.b.tif"));
    BatchJob gamma;
    gamma.mode = 6;
    EXPECT_EQ(BatchOutputPath(gamma, "/out", "/in/a.GIF"), fs::path("/out/a.GIF"));
    EXPECT_EQ(OutputFormatOf("x.JPEG"), OutputFormat::Jpeg);
    EXPECT_EQ(OutputFormatOf("x.Tiff"), OutputFormat::Tiff);
    EXPECT_EQ(OutputFormatOf("x.bmp"), OutputFormat::Bmp);
    EXPECT_EQ(OutputFormatOf("x.gif"), OutputFormat::None);
}

TEST(BatchRules, LevelSearch)
{
    std::uint32_t h[256] = {};
    h[10] = 5;
    h[20] = 990;
    // The running total is 5 at level 10, 995 at level 20 and 1000 at level 250. 995 falls short
    // of 997, so the large group at 20 does not become the high level.
    h[250] = 5;
    // 1000 pixels, 3 per mille: low passes 3 at level 10, high passes 997 at level 250.
    EXPECT_EQ(SearchLevels(h, 1000, 3), (LevelPair{10, 250}));
    std::uint32_t one[256] = {};
    one[7] = 100; // everything in one level
    EXPECT_EQ(SearchLevels(one, 100, 3), (LevelPair{7, 8})); // high: the next level, not the one that set low
    std::uint32_t none[256] = {};
    // Without pixels neither limit is passed, and both levels stay at -1.
    EXPECT_EQ(SearchLevels(none, 0, 3), (LevelPair{-1, -1}));
}

TEST(BatchRules, RunWritesByExtension)
{
    TempDir dir;
    ASSERT_TRUE(ImgKitBmpFileSave(dir / "a.bmp", MakeDib24(8, 6, Rgb{10, 20, 30}), "", "", 0));
    BatchJob toJpeg;
    // formatItem is left at its default, which means JPEG.
    toJpeg.mode = 4;
    EXPECT_EQ(RunBatchImage(toJpeg, dir / "a.bmp", BatchOutputPath(toJpeg, dir.path(), dir / "a.bmp")),
              BatchImageResult::Written);
    EXPECT_TRUE(fs::exists(dir / "a.jpg"));
    BatchJob turn;
    turn.mode = 2;
    EXPECT_EQ(RunBatchImage(turn, dir / "a.bmp", dir / "turned.bmp"), BatchImageResult::Written);
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(dir / "turned.bmp", info));
    EXPECT_EQ(info.width, 6);
    EXPECT_EQ(info.height, 8);
    BatchJob autoLevels;
    // The source is readable, but .gif is not a format that can be written, so the job ends
    // without creating a file.
    EXPECT_EQ(RunBatchImage(autoLevels, dir / "a.bmp", dir / "x.gif"), BatchImageResult::NotWritten);
    EXPECT_FALSE(fs::exists(dir / "x.gif"));
    EXPECT_EQ(RunBatchImage(autoLevels, dir / "missing.bmp", dir / "y.bmp"), BatchImageResult::Unreadable);
    // At 24 bits this picture would need about 30 GB. The job has to report that as a result it
    // could not write, not end the program.
    BatchJob huge = Resize(2, 100000, 100000, 0, 0);
    EXPECT_EQ(RunBatchImage(huge, dir / "a.bmp", dir / "huge.bmp"), BatchImageResult::NotWritten);
}

} // namespace
