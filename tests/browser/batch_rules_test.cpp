/*
 * Checks the rules behind the batch modes, from single sums up to files on disk. A BatchJob
 * carries the settings; BatchChain turns it, with a picture's size and depth, into a list of steps
 * in text form, and ParseOperation must accept each of them. RunBatchChain applies a job to a
 * picture in memory, while RunBatchImage and RunBatchFile go from a source file to a result whose
 * format follows its extension. Some tests lower the toolkit's allocation limit, which is shared
 * state and must be set back to 0 before other work goes on.
 */
#include "browser/batch_rules.h"

#include <gtest/gtest.h>

#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

// A job of mode 3. The way decides which number counts: 0 height, 1 width, 2 both, 3 long side, 4
// ratio in per cent. Height comes before width here, unlike in the sizes of the tables: Resize(2,
// 10, 20, 0, 0) gives 20 x 10.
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

// width and height are the source's size, while the job holds the size asked for.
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

INSTANTIATE_TEST_SUITE_P(Batch, BatchResizeTable,
                         ::testing::Values(ResizeCase{"height_480_same", Resize(0, 480, 0, 0, 0), 640, 480, {640, 480}},
                                           ResizeCase{"height_480", Resize(0, 480, 0, 0, 0), 3000, 2000, {720, 480}},
                                           ResizeCase{"width_320", Resize(1, 0, 320, 0, 0), 640, 480, {320, 240}},
                                           ResizeCase{"both", Resize(2, 10, 20, 0, 0), 640, 480, {20, 10}},
                                           ResizeCase{
                                               "long_landscape", Resize(3, 0, 0, 800, 0), 3000, 2000, {800, 533}},
                                           ResizeCase{"long_portrait", Resize(3, 0, 0, 800, 0), 2000, 3000, {533, 800}},
                                           ResizeCase{"long_square", Resize(3, 0, 0, 800, 0), 1000, 1000, {800, 800}},
                                           ResizeCase{"ratio_50", Resize(4, 0, 0, 0, 50), 101, 51, {50, 25}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(BatchRules, ResizeWarnings)
{
    // Only the fields the chosen way uses are looked at. The others hold valid numbers here, so a
    // warning can come only from the one that is 0 or, in the third case, negative.
    EXPECT_EQ(ResizeSettingsWarning(Resize(0, 0, 5, 5, 5)), "縦の長さを指定してください");
    EXPECT_EQ(ResizeSettingsWarning(Resize(1, 5, 0, 5, 5)), "横の長さを指定してください");
    EXPECT_EQ(ResizeSettingsWarning(Resize(2, 5, -1, 5, 5)), "縦と横の長さを指定してください");
    EXPECT_EQ(ResizeSettingsWarning(Resize(3, 5, 5, 0, 5)), "長辺の寸法を指定してください");
    EXPECT_FALSE(ResizeSettingsWarning(Resize(4, 5, 5, 5, 0)).empty());
    EXPECT_TRUE(ResizeSettingsWarning(Resize(0, 480, 0, 0, 0)).empty());
    // Takes the number at the start and ignores what follows. Text without a number gives 0, a
    // value the resize warnings object to.
    EXPECT_EQ(BatchFieldValue("480px"), 480);
    EXPECT_EQ(BatchFieldValue("px"), 0);
}

TEST(BatchRules, ResizeMethodByWhatGrows)
{
    // Old size first, then the new one. A single growing side is enough for interpolation;
    // averaging areas is left for sizes where no side grows and at least one shrinks.
    EXPECT_EQ(ChooseResizeMethod(2, 2, 1, 4), ResizeMethod::Bilinear); // one side grows
    EXPECT_EQ(ChooseResizeMethod(2, 2, 4, 4), ResizeMethod::Bilinear);
    EXPECT_EQ(ChooseResizeMethod(4, 4, 2, 4), ResizeMethod::AreaAverage);
    EXPECT_EQ(ChooseResizeMethod(4, 4, 4, 4), ResizeMethod::Copy);
}

TEST(BatchRules, ShrinkOneSideGrowTheOtherIsInterpolated)
{
    // Rows 100 and 200 to one column of four: 100, 150, 200, 200.
    const ImageBlock src = MakeDib24(2, 2, [](int, int y) { return Gray(y == 0 ? 100 : 200); });
    // The four rows are read at heights 0, 0.5, 1 and 1.5 of the source. The second lies midway
    // between 100 and 200; the last has no row below it to blend with and stays at 200.
    const ImageBlock out = ResizeTrueColour(src, 1, 4);
    ASSERT_TRUE(out);
    ASSERT_EQ(out.Width(), 1);
    ASSERT_EQ(out.Height(), 4);
    const int expected[] = {100, 150, 200, 200};
    for (int y = 0; y < 4; ++y) EXPECT_EQ(PixelAt(out, 0, y), Gray(expected[y])) << y;
    // Halving both sides averages areas with the weights 150 and 50 per side:
    // (150*150*100 + 2*150*50*200 + 50*50*100) / (200*200) = 137.
    const ImageBlock checker = MakeDib24(2, 2, [](int x, int y) { return Gray((x + y) % 2 ? 200 : 100); });
    const ImageBlock one = ResizeTrueColour(checker, 1, 1);
    ASSERT_TRUE(one);
    // The sum gives 137.5, which is cut and not rounded up.
    EXPECT_EQ(PixelAt(one, 0, 0), Gray(137));
    EXPECT_TRUE(SamePixels(ResizeTrueColour(checker, 2, 2), checker));
}

TEST(BatchRules, LevelsCodesShifts)
{
    // Items 0 to 3 run from the strongest raise to the strongest cut, 24 or 12 either side of 100.
    // With nothing chosen, -1, the level is the neutral 100.
    EXPECT_EQ(FourStepLevel(0), 124);
    EXPECT_EQ(FourStepLevel(1), 112);
    EXPECT_EQ(FourStepLevel(2), 88);
    EXPECT_EQ(FourStepLevel(3), 76);
    EXPECT_EQ(FourStepLevel(-1), 100);
    // The order of the items is not that of the codes, so a job's rotationItem must pass through
    // this before it can serve as a code.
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
    toBmp.mode = 4;
    toBmp.formatItem = 1;
    EXPECT_EQ(BatchOutputPath(toBmp, "/out", "/in/a.jpg"), fs::path("/out/a.bmp"));
    toBmp.formatItem = 2;
    // Only the last extension is replaced; the dot inside the name stays.
    EXPECT_EQ(BatchOutputPath(toBmp, "/out", "/in/a.b.jpg"), fs::path("/out/a.b.tif"));
    BatchJob gamma;
    gamma.mode = 6;
    // Modes other than conversion keep the whole name, capitals included. Whether such a file can
    // be written is decided later, by OutputFormatOf.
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
    h[250] = 5;
    // 1000 pixels, 3 per mille: low passes 3 at level 10, high passes 997 at level 250.
    EXPECT_EQ(SearchLevels(h, 1000, 3), (LevelPair{10, 250}));
    std::uint32_t one[256] = {};
    one[7] = 100;                                            // everything in one level
    EXPECT_EQ(SearchLevels(one, 100, 3), (LevelPair{7, 8})); // high: the next level, not the one that set low
    std::uint32_t none[256] = {};
    // With no pixels there is no level to find, and -1 for both says so, where 0 would be a real
    // level.
    EXPECT_EQ(SearchLevels(none, 0, 3), (LevelPair{-1, -1}));
}

TEST(BatchRules, RunWritesByExtension)
{
    TempDir dir;
    ASSERT_TRUE(ImgKitBmpFileSave(dir / "a.bmp", MakeDib24(8, 6, Rgb{10, 20, 30}), "", "", 0));
    // formatItem is left at its default, which stands for JPEG, so a.bmp becomes a.jpg.
    BatchJob toJpeg;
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
    // There is no writer for .gif, so the source is readable but the result is NotWritten. A
    // missing source gives Unreadable instead, and callers can tell the two apart.
    EXPECT_EQ(RunBatchImage(autoLevels, dir / "a.bmp", dir / "x.gif"), BatchImageResult::NotWritten);
    EXPECT_FALSE(fs::exists(dir / "x.gif"));
    EXPECT_EQ(RunBatchImage(autoLevels, dir / "missing.bmp", dir / "y.bmp"), BatchImageResult::Unreadable);
    // At three bytes a pixel this would take 30,000,000,000 bytes. The job must come back as a
    // failed file and not bring down the run.
    BatchJob huge = Resize(2, 100000, 100000, 0, 0);
    EXPECT_EQ(RunBatchImage(huge, dir / "a.bmp", dir / "huge.bmp"), BatchImageResult::NotWritten);
}

} // namespace

namespace {

BatchJob Job(int mode)
{
    BatchJob j;
    j.mode = mode;
    return j;
}

// Changes a copy and returns it, so that a job can be written inside a table row. The parameter is
// a plain function pointer, so the lambdas passed in cannot capture anything.
BatchJob With(BatchJob j, void (*set)(BatchJob&))
{
    set(j);
    return j;
}

// An empty chain gives an empty text, which is how the table writes a job that needs no step.
std::string Joined(const std::vector<std::string>& steps)
{
    std::string text;
    for (const std::string& s : steps) text += (text.empty() ? "" : " ") + s;
    return text;
}

// bits is the depth of the source, on which it depends whether a step to full colour comes first.
struct ChainCase {
    const char* name;
    BatchJob job;
    int width, height, bits;
    const char* steps;
};
class BatchChainTable : public ::testing::TestWithParam<ChainCase> {};

// Each mode's chain, with the depth rule before it; every step is a declared operation.
TEST_P(BatchChainTable, StepsOfTheMode)
{
    const ChainCase& c = GetParam();
    std::vector<std::string> steps;
    std::string reason;
    // ASSERT, because after a refusal the steps mean nothing and would only add misleading
    // failures.
    ASSERT_TRUE(BatchChain(c.job, c.width, c.height, c.bits, steps, reason)) << reason;
    EXPECT_EQ(Joined(steps), c.steps);
    for (const std::string& step : steps) {
        ParsedOperation parsed;
        EXPECT_TRUE(ParseOperation(step, BatchOperations(), parsed, reason)) << step << ": " << reason;
    }
}

// Sources of 16 or 32 bits get full-colour first. A palette picture keeps its palette for levels,
// PNG and plain resizing, but not for JPEG or WebP. Level items appear as their distance from 100
// where the step takes an amount: item 2 is 88, hence -12. A job that changes nothing about the
// size has no step at all.
INSTANTIATE_TEST_SUITE_P(
    Batch, BatchChainTable,
    ::testing::Values(
        ChainCase{"levels", Job(0), 8, 8, 24, "batch-levels:clip=3"},
        ChainCase{"colour_levels_16", Job(1), 8, 8, 16, "full-colour batch-colour-levels:clip=4"},
        ChainCase{"levels_palette", Job(0), 8, 8, 8, "batch-levels:clip=3"},
        ChainCase{"mirror_32", With(Job(2), [](BatchJob& j) { j.rotationItem = 3; }), 8, 8, 32,
                  "full-colour rotate:code=4"},
        ChainCase{"shrink", Resize(0, 480, 0, 0, 0), 3000, 2000, 24, "area-average:width=720,height=480"},
        ChainCase{"grow_one_side", Resize(2, 10, 400, 0, 0), 300, 20, 24, "bilinear:width=400,height=10"},
        ChainCase{"same_size", Resize(4, 0, 0, 0, 100), 30, 20, 24, ""},
        ChainCase{"palette_size", Resize(4, 0, 0, 0, 50), 30, 20, 4, "size:width=15,height=10"},
        ChainCase{"to_jpeg_palette", Job(4), 8, 8, 8, "full-colour"},
        ChainCase{"to_png_palette", With(Job(4), [](BatchJob& j) { j.formatItem = 3; }), 8, 8, 1, ""},
        ChainCase{"to_webp_palette", With(Job(4), [](BatchJob& j) { j.formatItem = 4; }), 8, 8, 4, "full-colour"},
        ChainCase{"to_bmp_24", With(Job(4), [](BatchJob& j) { j.formatItem = 1; }), 8, 8, 24, ""},
        ChainCase{"red_16", With(Job(5), [](BatchJob& j) { j.red = true, j.correctionWidth = 16; }), 8, 8, 24,
                  "colour-variation:u=0,v=16"},
        ChainCase{"gamma_plus_plus", With(Job(6), [](BatchJob& j) { j.levelItem = 0; }), 8, 8, 24, "gamma:value=124"},
        ChainCase{"saturation_minus", With(Job(7), [](BatchJob& j) { j.levelItem = 2; }), 8, 8, 24,
                  "saturation:amount=-12"},
        ChainCase{"contrast_none", With(Job(9), [](BatchJob& j) { j.levelItem = -1; }), 8, 8, 24, "contrast:amount=0"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(BatchRules, ChainsThatCannotRun)
{
    std::vector<std::string> steps;
    std::string reason;
    EXPECT_FALSE(BatchChain(Job(10), 8, 8, 24, steps, reason));
    EXPECT_FALSE(reason.empty());
    // One per cent of 50 is 0.5, cut to 0, and a picture without a pixel is refused here, before
    // any step runs.
    EXPECT_FALSE(BatchChain(Resize(4, 0, 0, 0, 1), 50, 50, 24, steps, reason)); // 0 x 0
    EXPECT_EQ(reason, "cannot be resized to 0 x 0");
    // The brightness step carries the very factor the mode computes, (level - 100) x 0.5 x 0.05.
    for (int item = -1; item < 4; ++item) {
        BatchJob bright = Job(8);
        bright.levelItem = item;
        ASSERT_TRUE(BatchChain(bright, 8, 8, 24, steps, reason));
        ASSERT_EQ(steps.size(), 1u);
        ParsedOperation parsed;
        ASSERT_TRUE(ParseOperation(steps[0], BatchOperations(), parsed, reason)) << steps[0];
        // Compared exactly, without a tolerance, so the text of the step must carry enough digits
        // to give back the same double. Item 0, for example, gives 24 x 0.5 x 0.05.
        EXPECT_EQ(parsed.args.Double("factor"), (FourStepLevel(item) - 100) * 0.5 * 0.05) << steps[0];
    }
}

// A step that fails leaves no result: not a picture half done, and not the one that was there.
TEST(BatchRules, FailedStepWritesNothing)
{
    const ImageBlock picture = MakeDib24(40, 30, [](int x, int y) { return Rgb{x * 6, y * 8, 90}; });
    ImageBlock copy = ImgKitCopy(picture, "", "");
    ASSERT_TRUE(copy);
    // The limit is set only after the copy has been made. The turned picture needs 40 x 30 x 3 =
    // 3600 bytes, so the rotation itself is what fails.
    ImgKitSetAllocationLimitForTesting(1000); // less than the turned picture needs
    const OperationResult turned = RunBatchChain(Job(2), copy);
    // Lifted before any check, because it would otherwise hit the allocations of whatever comes
    // next, other tests included.
    ImgKitSetAllocationLimitForTesting(0);
    EXPECT_FALSE(turned);
    EXPECT_EQ(turned.reason, "rotate: out of memory");

    TempDir dir;
    ASSERT_TRUE(ImgKitBmpFileSave(dir / "a.bmp", picture, "", "", 0));
    WriteBytes(dir / "kept.bmp", "mine");
    ImgKitSetAllocationLimitForTesting(20000); // reads the 40 x 30 source, not a 160 x 120 result
    // The same failing job is run once onto an existing file and once onto a new name, to show
    // that the first is kept and the second never appears. The enlarged picture would need 160 x
    // 120 x 3 = 57,600 bytes.
    const BatchOutcome grown = RunBatchFile(Resize(4, 0, 0, 0, 400), dir / "a.bmp", dir / "kept.bmp");
    const BatchOutcome fresh = RunBatchFile(Resize(4, 0, 0, 0, 400), dir / "a.bmp", dir / "new.bmp");
    ImgKitSetAllocationLimitForTesting(0);
    for (const BatchOutcome& o : {grown, fresh}) {
        EXPECT_EQ(o.result, BatchImageResult::NotWritten);
        // noWriter is for extensions the mode cannot write. Here a step failed, and the reason
        // names that step.
        EXPECT_FALSE(o.noWriter);
        EXPECT_NE(o.reason.find("bilinear: "), std::string::npos) << o.reason;
    }
    EXPECT_EQ(ReadBytes(dir / "kept.bmp"), "mine");
    EXPECT_FALSE(fs::exists(dir / "new.bmp"));
    // The same job succeeds without the limit, so the failures above came from the memory and not
    // from the settings.
    EXPECT_EQ(RunBatchImage(Resize(4, 0, 0, 0, 400), dir / "a.bmp", dir / "new.bmp"), BatchImageResult::Written);
}

// Conversion writes PNG and WebP as the editor saves them; the other modes still pass such names over.
TEST(BatchRules, ConversionToPngAndWebp)
{
    TempDir dir;
    ASSERT_TRUE(ImgKitBmpFileSave(
        dir / "a.bmp", MakeDibIndexed(9, 7, 8, {{200, 10, 10}, {10, 10, 200}}, [](int x, int) { return x % 2; }), "",
        "", 0));
    for (int item : {3, 4}) {
        BatchJob convert = Job(4);
        convert.formatItem = item;
        const fs::path out = BatchOutputPath(convert, dir.path() / "out", dir / "a.bmp");
        EXPECT_EQ(out.extension(), item == 3 ? ".png" : ".webp");
        // The output folder does not exist yet, and the result is to go inside it.
        fs::create_directories(out.parent_path());
        EXPECT_EQ(RunBatchImage(convert, dir / "a.bmp", out), BatchImageResult::Written) << out;
        ImgKitFileInfo info;
        ASSERT_TRUE(ImgKitFileType(out, info)) << out;
        EXPECT_EQ(info.format, item == 3 ? "PNG" : "WebP");
        EXPECT_EQ(info.width, 9);
        EXPECT_EQ(info.bitCount, item == 3 ? 8 : 24); // PNG keeps the palette
    }
    const BatchOutcome gamma = RunBatchFile(Job(6), dir / "a.bmp", dir / "g.png");
    EXPECT_EQ(gamma.result, BatchImageResult::NotWritten);
    // The result code is the same as for a failed step; noWriter is what marks a name this mode
    // passes over.
    EXPECT_TRUE(gamma.noWriter);
    EXPECT_FALSE(fs::exists(dir / "g.png"));
}

// JPEG XL among the conversion's formats: pictures are written from their pixels, and a JPEG with
// no step on the way is carried losslessly, so the very same JPEG can be had back.
TEST(BatchRules, ConversionToJpegXl)
{
    TempDir dir;
    ASSERT_TRUE(ImgKitBmpFileSave(
        dir / "a.bmp", MakeDibIndexed(9, 7, 8, {{200, 10, 10}, {10, 10, 200}}, [](int x, int) { return x % 2; }), "",
        "", 0));
    ASSERT_TRUE(ImgKitJpegFileSave(dir / "b.jpg", MakeDib24(12, 8, Rgb{30, 140, 60}), "", "", 85));
    BatchJob convert = Job(4);
    convert.formatItem = 5;
    const fs::path out = BatchOutputPath(convert, dir.path(), dir / "a.bmp");
    EXPECT_EQ(out.extension(), ".jxl");
    ASSERT_EQ(RunBatchImage(convert, dir / "a.bmp", out), BatchImageResult::Written);
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(out, info));
    EXPECT_EQ(info.format, "JPEG XL");
    EXPECT_EQ(info.bitCount, 24);

    ASSERT_EQ(RunBatchImage(convert, dir / "b.jpg", dir / "b.jxl"), BatchImageResult::Written);
    // Returns 1 when the JPEG was restored from the file, and 0, as further down, when the file
    // holds only pixels.
    ASSERT_EQ(ImgKitJxlFileToJpeg(dir / "b.jxl", dir / "back.jpg"), 1);
    EXPECT_EQ(ReadBytes(dir / "back.jpg"), ReadBytes(dir / "b.jpg"));
    // The batch's way back gives the same file too; a JPEG XL of pixels only is encoded as usual.
    BatchJob toJpeg = Job(4);
    ASSERT_EQ(RunBatchImage(toJpeg, dir / "b.jxl", dir / "batch-back.jpg"), BatchImageResult::Written);
    EXPECT_EQ(ReadBytes(dir / "batch-back.jpg"), ReadBytes(dir / "b.jpg"));
    // The JPEG XL made from the BMP has no JPEG inside to hand back, so this conversion has to
    // encode its pixels anew.
    ASSERT_EQ(RunBatchImage(toJpeg, out, dir / "pixels.jpg"), BatchImageResult::Written);
    ASSERT_TRUE(ImgKitFileType(dir / "pixels.jpg", info));
    EXPECT_EQ(info.format, "JPEG");
    // Tags to strip mean a new picture: nothing of the JPEG is carried.
    convert.metadataPolicy = MetadataPolicy::StripAll;
    ASSERT_EQ(RunBatchImage(convert, dir / "b.jpg", dir / "c.jxl"), BatchImageResult::Written);
    EXPECT_EQ(ImgKitJxlFileToJpeg(dir / "c.jxl", dir / "none.jpg"), 0);
    // The other modes pass .jxl names over, as they do PNG and WebP.
    const BatchOutcome gamma = RunBatchFile(Job(6), dir / "a.bmp", dir / "g.jxl");
    EXPECT_TRUE(gamma.noWriter);
}

} // namespace
