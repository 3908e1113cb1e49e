// Runs the built kumirona-cli on pictures the tests write, and checks the exit status, the messages
// and the pixels of what it wrote. Every run gets --settings inside the test's own folder.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/operation_list.h"
#include "services/settings_store.h"
#include "core/operation.h"
#include "imagekit/imgkit.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

// A colourful picture with a width that needs row padding in every depth.
ImageBlock Colourful(int width = 7, int height = 5)
{
    // Each channel depends on the position in its own way, so a mirrored, turned or shifted
    // picture does not compare equal. The remainder keeps values in a byte: at (6, 4) blue is 6 x
    // 4 x 11 + 40 = 304, which becomes 48.
    return MakeDib24(width, height, [](int x, int y) {
        return Rgb{(x * 37) % 256, (y * 53) % 256, (x * y * 11 + 40) % 256};
    });
}

// Smooth with some texture, so that JPEG quality makes a visible difference in file size.
ImageBlock PhotoLike(int width = 96, int height = 64)
{
    return MakeDib24(width, height, [](int x, int y) {
        // n runs from 0 to 22 and is the texture. At the default width red peaks at or below 95 x
        // 2 + 22 = 212, but the quality test asks for 160 columns, where 159 x 2 = 318 has to be
        // cut to 255. Blue stays at or below 128 + 66 = 194.
        const int n = (x * 7919 + y * 104729) % 23;
        return Rgb{std::min(255, x * 2 + n), std::min(255, y * 3 + n), std::min(255, 128 + n * 3)};
    });
}

bool Save(const fs::path& file, const ImageBlock& image)
{
    const std::string ext = file.extension().string();
    if (ext == ".jpg") return ImgKitJpegFileSave(file, image, "", "", 95, 0);
    if (ext == ".tif") return ImgKitTiffFileSave(file, image, "", "", 0);
    if (ext == ".png") return ImgKitPngFileSave(file, image, "", "", 0);
    return ImgKitBmpFileSave(file, image, "", "", 0);
}

// The loop follows the size of a, so b must be at least as large. Callers check the size first
// with ASSERT. The result is the worst single component, from 0 for equal pictures to 255, and it
// does not tell which pixel it came from.
int MaxDifference(const ImageBlock& a, const ImageBlock& b)
{
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

// The base of all fixtures in these tests. Fixture writes an input picture, Run starts the tool on
// it, and Load reads the result back through the kit, so a test compares pixels and not file bytes
// unless it asks for ReadBytes. The folder is private, and operator/ gives the paths in it.
class Cli : public ::testing::Test {
protected:
    fs::path operator/(const std::string& name) const { return dir_ / name; }
    fs::path SettingsDir() const { return dir_ / "settings"; }

    fs::path Fixture(const std::string& name, const ImageBlock& image)
    {
        const fs::path file = dir_ / name;
        // The path is returned even when the save failed, as ASSERT cannot be used in a function
        // with a return value. The failure is still noted, with the kit's own reason.
        EXPECT_TRUE(Save(file, image)) << name << ": " << ImgKitLastError();
        return file;
    }

    // The tool with --settings first, standard output and error caught in files, no input.
    // The runtime folder a desktop session has: the text-drawing operations start Qt Gui, which
    // otherwise warns on stderr.
    CliResult Run(const std::vector<std::string>& args)
    {
        // Several tests demand that standard error is empty or holds one exact line, so a warning
        // from a library would fail them although the operation itself worked.
        const CliEnvironment session{{"XDG_RUNTIME_DIR=" + dir_.path().string()}, {}};
        return RunCli(KUMIRONA_CLI, SettingsDir(), args, dir_.path(), session);
    }

    // all[0] is the program; no --settings added.
    CliResult RunRaw(const std::vector<std::string>& all)
    {
        // The list must hold at least the program, as front() on an empty vector is undefined.
        // Tests that care where --settings stands, or that it is absent, come through here,
        // because Run puts its own first.
        return RunProgram(all.front(), std::vector<std::string>(all.begin() + 1, all.end()), dir_.path());
    }

    ImageBlock Load(const fs::path& file)
    {
        // A failed load is reported here with the kit's reason, and the empty block is still
        // handed back. A caller that needs real pixels to go on should check the size or depth
        // with ASSERT.
        ImageBlock block = ImgKitFileLoad(file, "", "");
        EXPECT_TRUE(block) << file << ": " << ImgKitLastError();
        return block;
    }

private:
    TempDir dir_;
};

// --- info -------------------------------------------------------------------------------------

TEST_F(Cli, InfoListsEveryFileAndReportsBadOnesAtTheEnd)
{
    const fs::path bmp = Fixture("a.bmp", Colourful());
    const fs::path jpg = Fixture("b.jpg", Colourful());
    const fs::path tif = Fixture("c.tif", Colourful());
    const fs::path png = Fixture("d.png", Colourful());
    const fs::path gray = Fixture("e.bmp", MakeDib8Gray(3, 2, [](int x, int y) { return x * 40 + y; }));
    const fs::path empty = *this / "empty.jpg";
    WriteBytes(empty, "");
    const fs::path missing = *this / "missing.bmp";

    // The two bad files stand second and fifth, each with good files after it, so the full listing
    // proves that one failure does not end the run. The status is 1 all the same.
    const CliResult r = Run({"info", bmp.string(), empty.string(), jpg.string(), tif.string(), missing.string(),
                             png.string(), gray.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, bmp.string() + ": BMP 7x5 24-bit\n" + jpg.string() + ": JPEG 7x5 24-bit\n" + tif.string() +
                         ": TIFF 7x5 24-bit\n" + png.string() + ": PNG 7x5 24-bit\n" + gray.string() +
                         ": BMP 3x2 8-bit\n");
    EXPECT_NE(r.err.find("kumirona-cli: " + empty.string() + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("kumirona-cli: " + missing.string() + ": "), std::string::npos) << r.err;
    // Two line ends mean one message for each bad file and nothing else on standard error.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
}

TEST_F(Cli, InfoOnGoodFilesSucceeds)
{
    const fs::path bmp = Fixture("a.bmp", Colourful());
    const CliResult r = Run({"info", bmp.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// --- convert ----------------------------------------------------------------------------------

TEST_F(Cli, ConvertBmpToBmpKeepsThePixelBytes)
{
    const ImageBlock original = Colourful();
    const fs::path in = Fixture("in.bmp", original), out = *this / "out.bmp";
    const CliResult r = Run({"convert", in.string(), out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, ""); // no progress bar when standard error is not a terminal
    const ImageBlock back = Load(out);
    ASSERT_EQ(back.BitCount(), 24);
    ASSERT_EQ(back.Width(), original.Width());
    ASSERT_EQ(back.Height(), original.Height());
    // Only the 21 bytes of the 7 pixels are compared. A BMP row is filled up to a multiple of
    // four, here 24, and the three filling bytes carry no picture.
    for (int y = 0; y < original.Height(); ++y)
        EXPECT_EQ(std::memcmp(back.PictureRow(y), original.PictureRow(y), 7 * 3), 0) << "row " << y;
}

struct RoundTripCase {
    // This becomes part of the test's name in gtest, which takes letters, digits and underscores
    // only, and it must differ from the other cases in the list.
    const char* name;
    const char* extension;
    const char* format; // as info names it
    int tolerance;      // largest component difference after the round trip
};

// Deriving from Cli as well as from the parameter interface gives each case the fixture's helpers
// and a fresh folder.
class ConvertRoundTrip : public Cli, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ConvertRoundTrip, ToTheFormatOfTheExtensionAndBack)
{
    const RoundTripCase& c = GetParam();
    const ImageBlock original = PhotoLike(40, 24);
    const fs::path in = Fixture("in.bmp", original);
    // The extension is the only thing that tells the tool the output format in this test. The info
    // run that follows then checks that the file really has that format and not just the name.
    const fs::path mid = *this / (std::string("mid") + c.extension), back = *this / "back.bmp";
    ASSERT_EQ(Run({"convert", in.string(), mid.string()}).status, 0);
    const CliResult info = Run({"info", mid.string()});
    EXPECT_EQ(info.out, mid.string() + ": " + c.format + " 40x24 24-bit\n");
    const CliResult r = Run({"convert", mid.string(), back.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const ImageBlock result = Load(back);
    // Both sizes are settled before MaxDifference, which would read outside a smaller result.
    ASSERT_EQ(result.Width(), 40);
    ASSERT_EQ(result.Height(), 24);
    EXPECT_LE(MaxDifference(result, original), c.tolerance);
}

// Lossless formats must give every component back, so their tolerance is 0, while JPEG at the
// default quality may be off by up to 40. The upper-case extensions show that the tool does not
// mind the case of the letters.
INSTANTIATE_TEST_SUITE_P(
    Formats, ConvertRoundTrip,
    ::testing::Values(RoundTripCase{"bmp", ".bmp", "BMP", 0}, RoundTripCase{"tif", ".tif", "TIFF", 0},
                      RoundTripCase{"tiff_upper", ".TIFF", "TIFF", 0}, RoundTripCase{"png", ".png", "PNG", 0},
                      RoundTripCase{"jpg", ".jpg", "JPEG", 40}, RoundTripCase{"jpeg", ".jpeg", "JPEG", 40},
                      RoundTripCase{"jpe_upper", ".JPE", "JPEG", 40}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Cli, ConvertMakesWhatTheWriterRefusesFullColour)
{
    // 4-bit and 8-bit colour pictures cannot be JPEG files; an 8-bit grey one can and stays grey.
    // Flat 8 x 8 blocks, so that JPEG's colour subsampling leaves the middle of each block alone.
    const std::vector<Rgb> colours = {{255, 0, 0}, {0, 0, 255}, {0, 200, 0}};
    // With 24 columns, x / 8 gives the indices 0, 1 and 2, which are the three colours. Both
    // fixtures use it, so they differ in depth only.
    auto block = [](int x, int) { return x / 8; };
    const fs::path four = Fixture("four.bmp", MakeDibIndexed(24, 8, 4, colours, block));
    const fs::path eight = Fixture("eight.bmp", MakeDibIndexed(24, 8, 8, colours, block));
    const fs::path gray = Fixture("gray.bmp", MakeDib8Gray(5, 3, [](int x, int) { return x * 50; }));
    for (const fs::path& in : {four, eight}) {
        const fs::path out = *this / (in.stem().string() + ".jpg");
        const CliResult r = Run({"convert", in.string(), out.string(), "--quality", "100"});
        ASSERT_EQ(r.status, 0) << in << ": " << r.err;
        const ImageBlock back = Load(out);
        EXPECT_EQ(back.BitCount(), 24) << in;
        for (int i = 0; i < 3; ++i) {
            // The sampled columns are 4, 12 and 20, well inside the blocks of eight. Close to a
            // border the colour of the next block would bleed in and the limit of 16 could be
            // passed.
            const Rgb p = PixelAt(back, i * 8 + 4, 4), want = colours[static_cast<std::size_t>(i)];
            EXPECT_LE(std::max({std::abs(p.r - want.r), std::abs(p.g - want.g), std::abs(p.b - want.b)}), 16)
                << in << " block " << i << ": " << p;
        }
    }
    const fs::path grayOut = *this / "gray.jpg";
    // Grey needs no change of depth, so the picture should still be an 8-bit grey one after
    // loading. The kit's picture information is asked because the bit count alone would not tell
    // grey from coloured palettes.
    ASSERT_EQ(Run({"convert", gray.string(), grayOut.string()}).status, 0);
    ImgKitInfo info;
    ASSERT_TRUE(ImgKitImageInfo(Load(grayOut), info));
    EXPECT_EQ(info.kind, 4); // 8-bit grey
}

// The BMP writer takes no 32-bit pictures, so this fixture is written by hand: file header + block.
fs::path Write32BitBmp(const fs::path& file, const ImageBlock& block)
{
    std::string bytes = "BM";
    auto put32 = [&bytes](std::uint32_t v) {
        // BMP numbers are little-endian, so the lowest byte goes first whatever the byte order of
        // the machine: 54 becomes 36 00 00 00 in hexadecimal.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put32(static_cast<std::uint32_t>(14 + block.size()));
    put32(0);
    // The pixels start after 14 bytes of file header and 40 of picture header, at byte 54. This
    // holds only while the block has no colour table or masks between its header and its pixels.
    put32(14 + 40);
    bytes.append(reinterpret_cast<const char*>(block.data()), block.size());
    WriteBytes(file, bytes);
    return file;
}

TEST_F(Cli, ThirtyTwoBitPicturesAreMadeFullColourForBmpAndJpeg)
{
    ImageBlock wide = NewDib(16, 8, 32, 0);
    ASSERT_TRUE(wide);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = wide.PictureRow(y) + x * 4;
            // The bytes of a 32-bit pixel stand in the order blue, green, red and a fourth one.
            // The largest values are 15 x 8 = 120 and 7 x 12 = 84, so the casts lose nothing.
            p[0] = 10, p[1] = static_cast<std::uint8_t>(x * 8), p[2] = static_cast<std::uint8_t>(y * 12), p[3] = 255;
        }
    const fs::path in = Write32BitBmp(*this / "wide.bmp", wide);
    ImgKitFileInfo probe;
    ASSERT_TRUE(ImgKitFileType(in, probe)) << ImgKitLastError();
    // If the kit loaded the fixture in another depth, the conversions that follow would prove
    // nothing, so the test stops here.
    ASSERT_EQ(probe.bitCount, 32) << "the fixture should load as a 32-bit picture";
    for (const char* name : {"out.bmp", "out.jpg"}) {
        const fs::path out = *this / name;
        const CliResult r = Run({"convert", in.string(), out.string(), "--quality=100"});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        const ImageBlock back = Load(out);
        EXPECT_EQ(back.BitCount(), 24) << name;
        // The expected picture is rebuilt from the same formula with red and blue in their places.
        // The tolerance hangs on the fifth letter of the name: "out.bmp" has a b there and must
        // match exactly, "out.jpg" has a j and may differ by 40. A new name in the list has to fit
        // this.
        EXPECT_LE(MaxDifference(back, MakeDib24(16, 8,
                                                [](int x, int y) {
                                                    return Rgb{y * 12, x * 8, 10};
                                                })),
                  name[4] == 'b' ? 0 : 40)
            << name;
    }
}

TEST_F(Cli, JpegQualityComesFromTheSettingsUnlessGiven)
{
    const fs::path in = Fixture("in.bmp", PhotoLike(160, 120));
    SetSettingsLocation(SettingsDir().string());
    // The file's size stands in for the quality, which cannot be read from a JPEG directly. A
    // missing output counts as 0, and the failed status has been noted by then.
    auto sizeWith = [&](const std::string& name, std::vector<std::string> extra) {
        const fs::path out = *this / name;
        std::vector<std::string> args = {"convert", in.string(), out.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return fs::exists(out) ? fs::file_size(out) : 0;
    };
    WriteSetting("JpegQuality", "30");
    const auto low = sizeWith("low.jpg", {});
    // Each run is a new process that reads the settings afresh, so a changed value counts from the
    // next call of sizeWith.
    WriteSetting("JpegQuality", "100");
    const auto high = sizeWith("high.jpg", {});
    const auto given = sizeWith("given.jpg", {"--quality", "30"});
    SetSettingsLocation("");
    EXPECT_LT(low, high);
    // The same picture at the same quality gives the same size, so equality shows that the given
    // 30 was used and the stored 100 was not.
    EXPECT_EQ(given, low); // --quality wins over the stored 100
}

// --- apply ------------------------------------------------------------------------------------

TEST_F(Cli, ChainsThatUndoThemselvesGiveThePictureBack)
{
    const ImageBlock original = Colourful();
    const fs::path in = Fixture("in.bmp", original), out = *this / "out.bmp";
    // The output is a BMP and the comparison is exact, so a chain may not lose even one level.
    // Codes 1 and 2 of rotate undo each other, code 0 undoes itself, and 4 followed by 3 equals
    // one code 0. The last chain holds neutral values only, with 100 as the gamma that changes
    // nothing.
    const std::vector<std::vector<std::string>> chains = {
        {"negative", "negative"},
        {"rotate:code=1", "rotate:code=2"},
        {"rotate:code=0", "rotate:code=0"},
        {"rotate:code=4", "rotate:code=3", "rotate:code=0"},
        {"contrast:amount=0", "gamma:value=100", "saturation:amount=0", "levels:low=0,high=255", "hue:degrees=0"},
    };
    for (const auto& chain : chains) {
        std::vector<std::string> args = {"apply", in.string(), out.string()};
        args.insert(args.end(), chain.begin(), chain.end());
        const CliResult r = Run(args);
        ASSERT_EQ(r.status, 0) << chain.front() << ": " << r.err;
        EXPECT_TRUE(SamePixels(Load(out), original)) << chain.front() << " ... " << chain.back();
    }
}

TEST_F(Cli, ChainRunsInOrder)
{
    // Cut a 3 x 2 piece at (1, 1), then turn it to the left: 2 x 3, the piece's top-right corner on top left.
    const ImageBlock original = Colourful();
    const fs::path in = Fixture("in.bmp", original), out = *this / "out.bmp";
    const CliResult r = Run({"apply", in.string(), out.string(), "cut:left=1,top=1,right=3,bottom=2", "rotate:code=1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const ImageBlock result = Load(out);
    // The right and bottom edges of cut are inclusive, so columns 1 to 3 and rows 1 to 2 make 3 x
    // 2 pixels, and the turn makes them 2 x 3. In the opposite order the cut would come last and
    // leave 3 x 2, so the size alone shows the order.
    ASSERT_EQ(result.Width(), 2);
    ASSERT_EQ(result.Height(), 3);
    EXPECT_EQ(PixelAt(result, 0, 0), PixelAt(original, 3, 1));
    // The last pixel of the result is the piece's bottom-left corner, (1, 2) in the original. With
    // the first check this fixes two opposite corners, which a turn to the right or a mirror image
    // would not satisfy.
    EXPECT_EQ(PixelAt(result, 1, 2), PixelAt(original, 1, 2));
}

TEST_F(Cli, OperationResults)
{
    const fs::path in = Fixture("in.bmp", Colourful()), out = *this / "out.bmp";
    // Each call writes over the same out.bmp. That works because Load has the picture in memory
    // before the next call starts.
    auto apply = [&](const std::string& op, const fs::path& source) {
        const CliResult r = Run({"apply", source.string(), out.string(), op});
        EXPECT_EQ(r.status, 0) << op << ": " << r.err;
        return Load(out);
    };

    const ImageBlock gray = apply("gray", in);
    ImgKitInfo info;
    ASSERT_TRUE(ImgKitImageInfo(gray, info));
    EXPECT_EQ(info.kind, 4) << "gray gives an 8-bit grey picture";

    // At -100 no contrast is left, and each pixel ends at the middle value 128 whatever it was.
    // The check stops at the first pixel that differs, to keep the report short.
    const ImageBlock flat = apply("contrast:amount=-100", in);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) ASSERT_EQ(PixelAt(flat, x, y), Gray(128)) << x << "," << y;

    // Averaging a picture of one colour must give that colour again, also where 9 columns do not
    // divide evenly into the result or the 4 rows do.
    const ImageBlock small =
        apply("area-average:width=3,height=2", Fixture("blue.bmp", MakeDib24(9, 4, {20, 40, 200})));
    EXPECT_EQ(small.BitCount(), 24);
    EXPECT_EQ(small.Width(), 3);
    EXPECT_EQ(small.Height(), 2);
    EXPECT_EQ(PixelAt(small, 2, 1), (Rgb{20, 40, 200}));

    // A third of the colour circle leads from pure red to pure green, so 120 degrees must give
    // exact values here.
    const ImageBlock green = apply("hue:degrees=120", Fixture("red.bmp", MakeDib24(2, 2, {255, 0, 0})));
    EXPECT_EQ(PixelAt(green, 1, 1), (Rgb{0, 255, 0}));

    const ImageBlock scaled = apply("size:width=10,height=4", in);
    EXPECT_EQ(scaled.Width(), 10);
    EXPECT_EQ(scaled.Height(), 4);

    const ImageBlock reduced = apply("convert-color:bits=4,fixed=1,diffuse=0", in);
    EXPECT_EQ(reduced.BitCount(), 4);
}

TEST_F(Cli, ToneOperationsChangeOnlyTheColourTableOfPalettePictures)
{
    const std::vector<Rgb> colours = {{255, 0, 0}, {0, 90, 30}, {10, 20, 240}};
    // The index (x + y) % 3 puts all three colours into the first row, at columns 0, 1 and 2,
    // where the colour checks at the end look them up.
    const fs::path in = Fixture("pal.bmp", MakeDibIndexed(5, 3, 8, colours, [](int x, int y) { return (x + y) % 3; }));
    const fs::path out = *this / "out.bmp";
    const CliResult r = Run({"apply", in.string(), out.string(), "saturation:amount=-100"});
    ASSERT_EQ(r.status, 0) << r.err;
    const ImageBlock result = Load(out);
    ASSERT_EQ(result.BitCount(), 8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(IndexAt(result, x, y), (x + y) % 3);
    // Full desaturation leaves the plain mean of the three components. As the indices are
    // unchanged, the new greys can only come from the colour table.
    EXPECT_EQ(PixelAt(result, 0, 0), Gray(85)); // (255 + 0 + 0) / 3
    EXPECT_EQ(PixelAt(result, 1, 0), Gray(40)); // (0 + 90 + 30) / 3
    EXPECT_EQ(PixelAt(result, 2, 0), Gray(90)); // (10 + 20 + 240) / 3
}

// Every declared operation runs on a small full-colour picture with its defaults and with each
// of its examples, and writes a picture.
TEST_F(Cli, EveryDeclaredOperationRunsOnAFullColourPicture)
{
    const fs::path in = Fixture("in.bmp", Colourful(12, 10)), out = *this / "out.png";
    for (const Operation* op : AllOperations()) {
        std::vector<std::string> runs;
        bool required = false;
        // One required key is enough to rule out a run with the bare name, because the tool would
        // answer that with a usage error.
        for (const ParamDecl& p : op->params) required = required || p.Required();
        if (!required) runs.emplace_back(op->name);
        // An empty example means the bare name. No colon may be added then, since a colon with
        // nothing after it is refused, as the case empty_after_colon among the usage errors shows.
        for (std::string_view example : op->examples)
            runs.push_back(std::string(op->name) + (example.empty() ? "" : ":" + std::string(example)));
        // Without this check an operation that has required keys but no example would pass without
        // having been run once.
        EXPECT_FALSE(runs.empty()) << op->name << " has required keys and no example";
        for (const std::string& text : runs) {
            // The picture of the run before must go, or it would pass for the output of an
            // operation that wrote nothing.
            fs::remove(out);
            const CliResult r = Run({"apply", in.string(), out.string(), text});
            EXPECT_EQ(r.status, 0) << text << ": " << r.err;
            EXPECT_EQ(r.err, "") << text;
            ImgKitFileInfo info;
            EXPECT_TRUE(ImgKitFileType(out, info)) << text << ": no picture written";
        }
    }
}

// A palette picture of a depth an operation does not take is refused with the declared rule,
// before anything is written.
TEST_F(Cli, EveryDeclaredDepthRuleIsWhatTheToolSays)
{
    const std::vector<Rgb> colours = {{255, 0, 0}, {0, 0, 255}};
    for (int bits : {1, 4, 8}) {
        // Two colours and an index of 0 or 1 fit all three depths, so the same picture serves for
        // 1, 4 and 8 bits.
        const fs::path in = Fixture("in" + std::to_string(bits) + ".bmp",
                                    MakeDibIndexed(12, 10, bits, colours, [](int x, int) { return x % 2; }));
        const fs::path out = *this / "out.bmp";
        for (const Operation* op : AllOperations()) {
            if (AcceptsDepth(*op, bits)) continue;
            // The first example supplies any required keys. Without them the tool would stop with
            // status 2 over the command line and not get as far as the depth of the picture.
            const std::string example = op->examples.empty() ? "" : std::string(op->examples.front());
            const std::string text = std::string(op->name) + (example.empty() ? "" : ":" + example);
            const CliResult r = Run({"apply", in.string(), out.string(), text});
            EXPECT_EQ(r.status, 1) << text << " at " << bits << " bits";
            // The expected text is built by DepthRefusal from the operation's own declaration. A
            // new operation is therefore covered as soon as it is in AllOperations, with no list
            // to keep up here.
            EXPECT_EQ(r.err, "kumirona-cli: " + in.string() + ": " + std::string(op->name) + ": " +
                                 DepthRefusal(op->depths, op->fullColourFirst, bits) + "\n")
                << text;
            EXPECT_FALSE(fs::exists(out)) << text;
        }
    }
}

// Edge values of the keys run on a 24-bit picture too.
TEST_F(Cli, EdgeValuesRunOnAFullColourPicture)
{
    const fs::path in = Fixture("in.bmp", Colourful(12, 10)), out = *this / "out.png";
    // Many of these values are the ends of a key's range or the neutral middle, and the picture is
    // only 12 x 10. A cut whose right edge is 100 still runs, as its left edge is inside the
    // picture. Only the status and an empty standard error are checked here, and tests of single
    // operations look at the pixels.
    const std::vector<std::string> ops = {"bright",
                                          "bright:factor=-1.5",
                                          "rgb:r=10,g=-20,b=50",
                                          "gray",
                                          "negative",
                                          "rotate:code=2",
                                          "size:width=5,height=30",
                                          "cut:left=0,top=0,right=100,bottom=3",
                                          "convert-color:bits=1",
                                          "convert-color:bits=8,fixed=0,diffuse=1",
                                          "convert-color:bits=24",
                                          "mosaic",
                                          "mosaic:size=256",
                                          "emboss",
                                          "filter:kind=3",
                                          "filter:kind=4",
                                          "contrast:amount=100",
                                          "gamma:value=10",
                                          "gamma:value=300",
                                          "saturation:amount=50",
                                          "levels:low=20,high=200,channel=2",
                                          "hue:degrees=-180",
                                          "emphasize-hue:center=0",
                                          "emphasize-hue:center=-180,width=180,in=100,out=-100",
                                          "smooth-forward",
                                          "smooth-forward:mode=0",
                                          "smooth-backward:mode=1",
                                          "selective-smooth-forward:direction=1,threshold=255,mode=1",
                                          "selective-smooth-backward",
                                          "area-average:width=1,height=1",
                                          "area-average:width=30,height=25",
                                          "sharpen:type=2,strength=90",
                                          "soften:area=2,direction=1,degree=4,threshold=0,method=1",
                                          "median:mode=1,threshold=128",
                                          "auto1",
                                          "auto2:clip=1",
                                          "noise-a",
                                          "noise-b",
                                          "bilinear:width=1,height=1",
                                          "resize:method=2,width=3,height=40",
                                          "aspect:to=43",
                                          "crop:width=12,height=10,anchor=1",
                                          "rgb-balance:r=-50,g=50,b=0,keep=0",
                                          "yuv:y=-50,u=50,v=-50",
                                          "grayscale",
                                          "sepia",
                                          "full-colour",
                                          "dither:bits=1,diffuse=0,fixed=1",
                                          "colour-variation:u=-50,v=50",
                                          "variation:mode=3,value=30",
                                          "variation:mode=2,value=300"};
    for (const std::string& op : ops) {
        const CliResult r = Run({"apply", in.string(), out.string(), op});
        EXPECT_EQ(r.status, 0) << op << ": " << r.err;
        EXPECT_EQ(r.err, "") << op;
    }
}

// --- the tool windows' operations -------------------------------------------------------------

// Runs one chain on a picture and gives back what it wrote (an empty block when it failed).
class CliOps : public Cli {
protected:
    ImageBlock Apply(const ImageBlock& picture, const std::vector<std::string>& chain)
    {
        // The file names are fixed, so each call replaces the files of the one before. The blocks
        // already returned are in memory and not touched, which lets a test hold several results
        // side by side.
        const fs::path in = Fixture("op-in.bmp", picture), out = *this / "op-out.bmp";
        // Removing the old output first makes sure that a run which writes nothing cannot hand
        // back an earlier picture.
        fs::remove(out);
        std::vector<std::string> args = {"apply", in.string(), out.string()};
        args.insert(args.end(), chain.begin(), chain.end());
        last_ = Run(args);
        EXPECT_EQ(last_.status, 0) << chain.front() << ": " << last_.err;
        // On failure the caller gets an empty block and the test goes on. The status and the
        // message have been noted by then, so checks that fail later are only a result of this
        // one.
        return last_.status == 0 ? Load(out) : ImageBlock();
    }
    CliResult last_;
};

TEST_F(CliOps, SharpenMedianAndNoiseRemovalOnSmallPictures)
{
    // An isolated bright pixel: 100 - 50 x (-200) / 100 = 200, the border untouched.
    ImageBlock spike = MakeDib24(5, 5, Gray(50));
    SetPixel24(spike, 2, 2, Gray(100));
    // The -200 is the sum of the four neighbours less four times the pixel: 4 x 50 - 4 x 100. One
    // row up, the neighbours add up to 250 and the difference is 250 - 200 = 50, which gives the
    // 25 checked below.
    const ImageBlock sharp = Apply(spike, {"sharpen"});
    EXPECT_EQ(PixelAt(sharp, 2, 2), Gray(200));
    EXPECT_EQ(PixelAt(sharp, 2, 1), Gray(25)); // 50 - 50 x 50 / 100
    EXPECT_EQ(PixelAt(sharp, 2, 0), Gray(50));

    // A white speck on black: the median takes it away, the edge-keeping mode leaves it.
    ImageBlock speck = MakeDib24(5, 5, Gray(0));
    SetPixel24(speck, 2, 2, Gray(255));
    // The speck is one bright value among dark ones, so the middle value around it is black. With
    // mode 1 a difference of 255 is far over the threshold of 16, counts as an edge and is kept.
    EXPECT_EQ(PixelAt(Apply(speck, {"median"}), 2, 2), Gray(0));
    EXPECT_EQ(PixelAt(Apply(speck, {"median:mode=1,threshold=16"}), 2, 2), Gray(255));

    // Noise removal A keeps the size, makes a palette picture full colour and takes a speck away.
    const ImageBlock grey = MakeDib8Gray(9, 7, [](int x, int y) { return x == 4 && y == 3 ? 255 : 0; });
    const ImageBlock cleaned = Apply(grey, {"noise-a"});
    ASSERT_EQ(cleaned.BitCount(), 24);
    EXPECT_EQ(cleaned.Width(), 9);
    EXPECT_EQ(cleaned.Height(), 7);
    // The speck need not vanish completely. Falling from 255 to under 64 is taken as removed.
    EXPECT_LT(PixelAt(cleaned, 4, 3).r, 64);

    // Noise removal B evens out a fine checkerboard (no edge at threshold 50).
    const ImageBlock checks =
        Apply(MakeDib24(8, 8, [](int x, int y) { return Gray((x + y) % 2 ? 100 : 110); }), {"noise-b"});
    // Only the inner 6 x 6 pixels are checked, so nothing is said about the border. The expected
    // 105 is the mean of 100 and 110, with 2 levels of play for rounding.
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 7; ++x) EXPECT_NEAR(PixelAt(checks, x, y).g, 105, 2) << x << "," << y;
}

TEST_F(CliOps, AutomaticCorrections)
{
    // Levels 20 .. 230, one column each: the brightness levels stretch to the full range.
    const ImageBlock ramp = MakeDib24(211, 2, [](int x, int) { return Gray(20 + x); });
    const ImageBlock one = Apply(ramp, {"auto1"});
    EXPECT_EQ(PixelAt(one, 0, 0), Gray(0));
    // The exact value is halfway between two levels, and the result is the lower one: the fraction
    // is dropped, not rounded.
    EXPECT_EQ(PixelAt(one, 105, 1), Gray(127)); // 105 x 255 / 210 = 127.5
    EXPECT_EQ(PixelAt(one, 210, 0), Gray(255));

    // Red and green span 20 .. 220, blue sits high at 120 .. 250: each channel on its own levels
    // takes the cast away.
    const ImageBlock cast = MakeDib24(201, 4, [](int x, int) { return Rgb{20 + x, 20 + x, 120 + x * 130 / 200}; });
    const ImageBlock two = Apply(cast, {"auto2"});
    // At x = 100 red is 120 of 20 .. 220 and blue is 185 of 120 .. 250, so both are in the middle
    // of their own range and meet near 127. Blue rises in uneven steps because of the division,
    // which is why 3 levels of difference are allowed.
    for (int x : {0, 50, 100, 150, 200}) EXPECT_NEAR(PixelAt(two, x, 1).b, PixelAt(two, x, 1).r, 3) << x;

    // A palette picture comes back full colour.
    EXPECT_EQ(Apply(MakeDib8Gray(64, 4, [](int x, int) { return 80 + x; }), {"auto2"}).BitCount(), 24);
}

TEST_F(CliOps, AutomaticCorrectionsTakeTheClipAndTheExtrasFromTheSettings)
{
    // 101 levels of 1 % each: a clip of 3 or 4 thousandths keeps 60, a clip of 10 passes over it.
    const ImageBlock ramp = MakeDib24(101, 4, [](int x, int) { return Gray(60 + x); });
    const ImageBlock colours = MakeDib24(101, 4, [](int x, int) { return Rgb{60 + x, 100 + x, 160 - x}; });
    SetSettingsLocation(SettingsDir().string());
    // The ramp has 404 pixels, four on each level. Ten thousandths are 4.04 pixels, just more than
    // one level holds, so the lowest level is dropped. Four thousandths are 1.6 pixels, and it
    // stays.
    WriteSetting("IppatsuAContrast", "10");
    WriteSetting("IppatsuBContrast", "10");
    const ImageBlock stored1 = Apply(ramp, {"auto1"});
    const ImageBlock stored2 = Apply(colours, {"auto2"});
    // The left picture was made without a key while the setting was 10, the right one has the key
    // written out. Equal pixels show that the setting fills in for a missing key.
    EXPECT_TRUE(SamePixels(stored1, Apply(ramp, {"auto1:clip=10"})));
    EXPECT_TRUE(SamePixels(stored2, Apply(colours, {"auto2:clip=10"})));
    WriteSetting("IppatsuAContrast", "3");
    WriteSetting("IppatsuBContrast", "4");
    // These two guard the checks before them: if the clip had no effect on the pictures, equality
    // with clip=10 would prove nothing.
    EXPECT_FALSE(SamePixels(stored1, Apply(ramp, {"auto1"})));
    EXPECT_FALSE(SamePixels(stored2, Apply(colours, {"auto2"})));

    // The options' gamma and colour offsets follow the stretch when their boxes are ticked.
    const ImageBlock plain = Apply(ramp, {"auto1", "gamma:value=150", "rgb:r=10,g=0,b=-8"});
    // The comparison picture, plain, was made before this point, while the extras were still off.
    // Written earlier, they would have been added to its chain a second time. Green is not stored
    // here and counts as the 0 that the chain spells out.
    WriteSetting("GammaInIppatsu", "1");
    WriteSetting("GammaInIppatsuParam", "150");
    WriteSetting("ColorInIppatsu", "1");
    WriteSetting("ColorInIppatsuR", "10");
    WriteSetting("ColorInIppatsuB", "-8");
    const ImageBlock extras = Apply(ramp, {"auto1"});
    SetSettingsLocation("");
    EXPECT_TRUE(SamePixels(extras, plain));
}

TEST_F(CliOps, ResizeAspectAndCrop)
{
    // Bilinear from (black, white) to four columns: black, half grey, white, white.
    const ImageBlock pair = MakeDib24(2, 1, [](int x, int) { return Gray(x * 255); });
    // Column x of the result looks at position x x 2 / 4 in the source: 0, 0.5, 1 and 1.5. The
    // second falls halfway and gives 127.5, cut to 127. The last has no right neighbour to mix
    // with, so it takes the last source pixel unchanged.
    const ImageBlock wide = Apply(pair, {"bilinear:width=4,height=1"});
    ASSERT_EQ(wide.Width(), 4);
    EXPECT_EQ(PixelAt(wide, 0, 0), Gray(0));
    EXPECT_EQ(PixelAt(wide, 1, 0), Gray(127));
    EXPECT_EQ(PixelAt(wide, 2, 0), Gray(255));
    EXPECT_EQ(PixelAt(wide, 3, 0), Gray(255));

    // 640 x 480 to 5:4 and back; a palette picture is scaled plainly and keeps its depth.
    const ImageBlock screen = MakeDib24(640, 480, [](int x, int y) { return Rgb{x % 256, y % 256, 90}; });
    // The width stays and the height grows by 16 / 15, the step from 4:3 to 5:4: 480 x 16 / 15 =
    // 512. The way back is 512 x 15 / 16 = 480.
    const ImageBlock tall = Apply(screen, {"aspect:to=54"});
    EXPECT_EQ(tall.Width(), 640);
    EXPECT_EQ(tall.Height(), 512);
    EXPECT_EQ(Apply(tall, {"aspect:to=43"}).Height(), 480);
    const ImageBlock palette = Apply(MakeDib8Gray(640, 480, [](int x, int) { return x % 256; }), {"aspect:to=54"});
    EXPECT_EQ(palette.BitCount(), 8);
    EXPECT_EQ(palette.Height(), 512);

    // Anchor 9: the bottom-right 3 x 2 pixels.
    const ImageBlock source = Colourful(7, 5);
    // The piece starts at column 7 - 3 = 4 and row 5 - 2 = 3, which are the offsets used in the
    // comparison.
    const ImageBlock corner = Apply(source, {"crop:width=3,height=2,anchor=9"});
    ASSERT_EQ(corner.Width(), 3);
    ASSERT_EQ(corner.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(corner, x, y), PixelAt(source, 4 + x, 3 + y)) << x << "," << y;
}

// Operations that must do exactly what another chain does on the same picture.
struct SameAsCase {
    const char* name;
    std::vector<std::string> chain, same;
};

// Both chains run through the tool on the same picture, so these cases need no expected pixels of
// their own. They depend on the second chain being right, which tests with worked-out values have
// to show.
class OperationSameAs : public CliOps, public ::testing::WithParamInterface<SameAsCase> {};

TEST_P(OperationSameAs, OnAFullColourPicture)
{
    const SameAsCase& c = GetParam();
    // The size suits the cases. A 4 x 4 crop in the centre starts at (12 - 4) / 2 = 4 and (30 - 4)
    // / 2 = 13, and a height of 30 divides by 15, so the aspect change gives exactly 32 rows.
    const ImageBlock picture = Colourful(12, 30);
    const ImageBlock a = Apply(picture, c.chain);
    const ImageBlock b = Apply(picture, c.same);
    EXPECT_TRUE(SamePixels(a, b));
    // The depth is compared separately because pictures of different depths can show the same
    // pixels, as a palette picture and its full-colour copy do.
    EXPECT_EQ(a.BitCount(), b.BitCount());
}

// The variation cases show how its scale meets those of the other operations: values count from
// 100, so 50 as contrast is -50. Saturation is held at 200, which is +100, and brightness at 150,
// which is a factor of 1.25, although larger values are accepted.
INSTANTIATE_TEST_SUITE_P(
    Operations, OperationSameAs,
    ::testing::Values(
        SameAsCase{"soften_both_directions_become_horizontal_in_selective_averaging",
                   {"soften:method=1,area=1,direction=2"},
                   {"soften:method=1,area=1,direction=0"}},
        SameAsCase{"soften_averaging_everywhere",
                   {"soften:method=1,degree=2,direction=1"},
                   {"smooth-forward:mode=1", "smooth-backward:mode=1"}},
        SameAsCase{"noise_b_is_the_soften_window_with_fixed_settings",
                   {"noise-b"},
                   {"soften:area=1,direction=2,degree=1,threshold=50,method=0"}},
        SameAsCase{"resize_plain", {"resize:method=0,width=5,height=17"}, {"size:width=5,height=17"}},
        SameAsCase{"resize_oversampling", {"resize:method=1,width=5,height=3"}, {"area-average:width=5,height=3"}},
        SameAsCase{"resize_bilinear", {"resize:method=2,width=30,height=25"}, {"bilinear:width=30,height=25"}},
        SameAsCase{"aspect_54_oversamples", {"aspect:to=54"}, {"resize:method=1,width=12,height=32"}},
        SameAsCase{"crop_centre_by_default", {"crop:width=4,height=4"}, {"cut:left=4,top=13,right=7,bottom=16"}},
        SameAsCase{"variation_gamma", {"variation:mode=0,value=148"}, {"gamma:value=148"}},
        SameAsCase{"variation_saturation_stops_at_200", {"variation:mode=1,value=300"}, {"saturation:amount=100"}},
        SameAsCase{"variation_brightness_stops_at_150", {"variation:mode=2,value=200"}, {"bright:factor=1.25"}},
        SameAsCase{"variation_contrast", {"variation:mode=3,value=50"}, {"contrast:amount=-50"}},
        SameAsCase{"full_colour_leaves_24_bits_alone", {"full-colour"}, {"rotate:code=0", "rotate:code=0"}}),
    [](const auto& i) { return std::string(i.param.name); });

struct ColourCase {
    const char* name;
    const char* op;
    int grey;     // the picture's one colour
    Rgb expected; // worked out from the offsets, v + (255 - v) x p / 100 or v + v x p / 100
};

class ColourOnGrey : public CliOps, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourOnGrey, GivesTheWorkedOutColour)
{
    const ColourCase& c = GetParam();
    // A picture of one grey makes neighbours and position irrelevant, so any one pixel tells the
    // result, and the last one is taken.
    const ImageBlock result = Apply(MakeDib24(3, 2, Gray(c.grey)), {c.op});
    EXPECT_EQ(result.BitCount(), 24);
    EXPECT_EQ(PixelAt(result, 2, 1), c.expected);
}

// The numbers after the cases are the offsets p for red, green and blue. For 45 at grey 100 the
// sum is 100 + 155 x 45 / 100 = 169, for -45 it is 100 - 45 = 55. Fractions are dropped towards
// zero, so sepia's blue is 128 - 38 = 90.
INSTANTIATE_TEST_SUITE_P(
    Offsets, ColourOnGrey,
    ::testing::Values(
        ColourCase{"rgb_balance_keeping_brightness", "rgb-balance:r=30,b=-30", 100, {169, 100, 55}}, // 45, 0, -45
        ColourCase{"rgb_balance_plain", "rgb-balance:r=30,b=-30,keep=0", 100, {146, 100, 70}},
        ColourCase{"yuv_brightness", "yuv:y=10", 100, {115, 115, 115}},                     // 10, 10, 10
        ColourCase{"yuv_redness", "yuv:v=10", 100, {117, 95, 100}},                         // 11, -5, 0
        ColourCase{"colour_variation_redder", "colour-variation:v=8", 100, {113, 96, 100}}, // 9, -4, 0
        ColourCase{"colour_variation_bluer", "colour-variation:u=8", 100, {100, 97, 124}},  // 0, -3, 16
        ColourCase{"sepia", "sepia", 128, {166, 128, 90}}),                                 // 30, 0, -30
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(CliOps, GrayscaleSepiaFullColourAndDitherByDepth)
{
    ImgKitInfo info;
    const ImageBlock grey = Apply(Colourful(), {"grayscale"});
    ASSERT_TRUE(ImgKitImageInfo(grey, info));
    EXPECT_EQ(info.kind, 4) << "an 8-bit grey picture";
    // Grey and black-and-white pictures stay as they are.
    std::vector<ImageBlock> alreadyGrey;
    alreadyGrey.push_back(MakeDib8Gray(6, 3, [](int x, int y) { return x * 40 + y; }));
    alreadyGrey.push_back(MakeDibIndexed(6, 3, 4, {Gray(0), Gray(90), Gray(200)}, [](int x, int) { return x % 3; }));
    alreadyGrey.push_back(MakeDibIndexed(6, 3, 1, {Gray(0), Gray(255)}, [](int x, int y) { return (x + y) % 2; }));
    for (const ImageBlock& picture : alreadyGrey) {
        const ImageBlock same = Apply(picture, {"grayscale"});
        // Both checks are needed: a picture made into 8-bit grey would still have the same pixels,
        // but it would no longer have its 1 or 4 bits.
        EXPECT_EQ(same.BitCount(), picture.BitCount());
        EXPECT_TRUE(SamePixels(same, picture)) << picture.BitCount() << " bits";
    }

    // Sepia and full colour return 24 bits from a palette picture, with the same colours for the latter.
    const ImageBlock palette =
        MakeDibIndexed(5, 3, 8, {{255, 0, 0}, {0, 90, 30}, {10, 20, 240}}, [](int x, int y) { return (x + y) % 3; });
    EXPECT_EQ(Apply(palette, {"sepia"}).BitCount(), 24);
    const ImageBlock full = Apply(palette, {"full-colour"});
    EXPECT_EQ(full.BitCount(), 24);
    EXPECT_TRUE(SamePixels(full, palette));

    // The reduction goes only to fewer bits than the picture has.
    EXPECT_EQ(Apply(Colourful(), {"dither:bits=8"}).BitCount(), 8);
    // The fixture has 8 bits, so 4 and 1 are real reductions. Asking for the depth a picture
    // already has is an error, which the dither cases among the refusals check.
    EXPECT_EQ(Apply(palette, {"dither:bits=4,diffuse=0,fixed=1"}).BitCount(), 4);
    EXPECT_EQ(Apply(palette, {"dither:bits=1"}).BitCount(), 1);
}

struct RefusalCase {
    const char* name;
    int bits; // of the fixture
    const char* op;
    const char* message;
};

// These command lines are well formed, so the tool has to read the picture before it can say no.
// That is why the status is 1 here and 2 for the usage errors.
class OperationRefusals : public Cli, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(OperationRefusals, ExitOneWithTheReason)
{
    const RefusalCase& c = GetParam();
    const std::vector<Rgb> colours = {{255, 0, 0}, {0, 0, 255}};
    // For depths under 24 the index x % 2 uses only two colours, so the one-bit case is a valid
    // picture too.
    const ImageBlock picture =
        c.bits == 24 ? Colourful(12, 10) : MakeDibIndexed(12, 10, c.bits, colours, [](int x, int) { return x % 2; });
    const fs::path in = Fixture("in.bmp", picture), out = *this / "out.bmp";
    const CliResult r = Run({"apply", in.string(), out.string(), c.op});
    EXPECT_EQ(r.status, 1) << r.err;
    // The whole of standard error is compared, so a second message or a changed word fails the
    // case.
    EXPECT_EQ(r.err, "kumirona-cli: " + in.string() + ": " + c.message + "\n");
    EXPECT_FALSE(fs::exists(out));
}

// The two size cases are only just too large: 5000 x 4401 is 22005000 pixels and 22001 x 1000 is
// 22001000. Each side alone is within what the keys allow, so it is the product that is refused.
INSTANTIATE_TEST_SUITE_P(
    Depths, OperationRefusals,
    ::testing::Values(
        RefusalCase{"median_8bit", 8, "median",
                    "median: needs a picture of 16 bits or more (this one has 8 bits); "
                    "convert it first with full-colour"},
        RefusalCase{"noise_b_8bit", 8, "noise-b",
                    "noise-b: needs a picture of 16 bits or more (this one has 8 "
                    "bits); convert it first with full-colour"},
        RefusalCase{
            "oversampling_8bit", 8, "resize:method=1,width=3,height=3",
            "resize: needs a picture of 16 bits or more (this one has 8 bits); convert it first with full-colour"},
        RefusalCase{
            "bilinear_4bit", 4, "bilinear:width=3,height=3",
            "bilinear: needs a picture of 16 bits or more (this one has 4 bits); convert it first with full-colour"},
        RefusalCase{"resize_over_the_limit", 24, "resize:method=0,width=5000,height=4401",
                    "resize: 5000 x 4401 is more than the 22000000 pixels a resize may make"},
        RefusalCase{"oversampling_over_the_limit", 24, "resize:method=1,width=22001,height=1000",
                    "resize: 22001 x 1000 is more than the 22000000 pixels a resize may make"},
        RefusalCase{"crop_wider_than_the_picture", 24, "crop:width=13,height=2",
                    "crop: a 13 x 2 crop does not fit in the 12 x 10 picture"},
        RefusalCase{"dither_8_bits_from_8", 8, "dither:bits=8",
                    "dither: cannot reduce a picture of 8 bits to 8 bits "
                    "(bits=4 or 1 can be chosen)"},
        RefusalCase{"dither_4_bits_from_4", 4, "dither:bits=4",
                    "dither: cannot reduce a picture of 4 bits to 4 bits "
                    "(bits=1 can be chosen)"},
        RefusalCase{"dither_from_1_bit", 1, "dither:bits=1",
                    "dither: a 1-bit picture has no fewer colours to reduce to"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Cli, HistogramPrintsTheAutomaticLevelsOfEachChannel)
{
    // Red 20 .. 219 one level per column; green one level; blue 100 .. 199 two columns a level.
    const fs::path in = Fixture("levels.bmp", MakeDib24(200, 5, [](int x, int) {
                                    return Rgb{20 + x, 77, 100 + x / 2};
                                }));
    CliResult r = Run({"histogram", in.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Brightness (197 + x + x / 2) / 3 runs from 65 to 165.
    EXPECT_EQ(r.out, "brightness low=65 high=165\nred low=20 high=219\ngreen low=0 high=255\nblue low=100 high=199\n");
    r = Run({"histogram", "--clip", "20", in.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The clip counts thousandths, here 20 of the 1000 pixels. Red has 5 pixels a level, so levels
    // 20 to 23 use up the 20 and low is 24. From the top, the count reaches 20 at level 216, and
    // that is where high stops. Blue has 10 a level and gives 102 and 198 the same way.
    EXPECT_EQ(r.out, "brightness low=67 high=163\nred low=24 high=216\ngreen low=0 high=255\nblue low=102 high=198\n");

    const fs::path missing = *this / "missing.bmp";
    r = Run({"histogram", missing.string()});
    EXPECT_EQ(r.status, 1);
    // rfind with start 0 can match only at the very beginning, so this asks that the message
    // starts with the program and the file's name.
    EXPECT_EQ(r.err.rfind("kumirona-cli: " + missing.string() + ": ", 0), 0u) << r.err;
}

// --- errors -----------------------------------------------------------------------------------

struct ErrorCase {
    const char* name;
    std::vector<std::string> args; // "IN" is a missing file: these must fail before reading it
    // Only a part of the message has to match, so the case need not repeat the program's name or
    // what follows.
    const char* message;
};

class UsageErrors : public Cli, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(UsageErrors, ExitTwoWithAClearMessage)
{
    const ErrorCase& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& a : c.args)
        args.push_back(a == "IN" ? (*this / "missing.bmp").string() : a == "OUT" ? (*this / "out.bmp").string() : a);
    const CliResult r = Run(args);
    // The input does not exist, and reading it would give status 1. A 2 therefore proves that the
    // command line was checked before any file was opened.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(*this / "out.bmp"));
}

// One case for each way a command line can be wrong, from the operation's text to the options and
// the number of files. The case later_operation_bad has a good operation first, which shows that
// the whole chain is checked before any of it runs.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    ::testing::Values(
        ErrorCase{"unknown_operation", {"apply", "IN", "OUT", "blur"}, "unknown operation \"blur\""},
        ErrorCase{"unknown_key", {"apply", "IN", "OUT", "bright:amount=1"}, "bright: unknown key \"amount\""},
        ErrorCase{"out_of_range", {"apply", "IN", "OUT", "rotate:code=5"}, "rotate: code: 5 is out of range (0..4)"},
        ErrorCase{
            "double_out_of_range", {"apply", "IN", "OUT", "bright:factor=2.6"}, "bright: factor: 2.6 is out of range"},
        ErrorCase{"not_a_choice",
                  {"apply", "IN", "OUT", "convert-color:bits=2"},
                  "convert-color: bits: 2 is not one of 1|4|8|24"},
        ErrorCase{
            "malformed", {"apply", "IN", "OUT", "contrast:amount=12x"}, "contrast: amount: \"12x\" is not a number"},
        ErrorCase{
            "not_whole", {"apply", "IN", "OUT", "mosaic:size=2.5"}, "mosaic: size: \"2.5\" is not a whole number"},
        ErrorCase{"huge_number",
                  {"apply", "IN", "OUT", "hue:degrees=99999999999999999999"},
                  "hue: degrees: 99999999999999999999 is out of range"},
        ErrorCase{"missing_value", {"apply", "IN", "OUT", "gamma:value="}, "gamma: value: missing value"},
        ErrorCase{"missing_key", {"apply", "IN", "OUT", "size:width=10"}, "size: missing height=VALUE (1..65535)"},
        ErrorCase{"no_parameters", {"apply", "IN", "OUT", "gray:level=1"}, "gray: takes no parameters"},
        ErrorCase{"given_twice", {"apply", "IN", "OUT", "rgb:r=1,r=2"}, "rgb: r: given twice"},
        ErrorCase{"empty_after_colon", {"apply", "IN", "OUT", "mosaic:"}, "mosaic: nothing after \":\""},
        ErrorCase{"resize_method",
                  {"apply", "IN", "OUT", "resize:method=3,width=2,height=2"},
                  "resize: method: 3 is not one of 0|1|2"},
        ErrorCase{"aspect_without_to", {"apply", "IN", "OUT", "aspect"}, "aspect: missing to=VALUE (54|43)"},
        ErrorCase{
            "clip_out_of_range", {"apply", "IN", "OUT", "auto2:clip=11"}, "auto2: clip: 11 is out of range (1..10)"},
        ErrorCase{"histogram_clip", {"histogram", "IN", "--clip", "500"}, "--clip: 500 is out of range (0..499)"},
        ErrorCase{"histogram_arity", {"histogram", "IN", "IN"}, "histogram needs one FILE"},
        ErrorCase{"clip_elsewhere", {"apply", "IN", "OUT", "negative", "--clip=3"}, "--clip is for histogram"},
        ErrorCase{"cut_corners_crossed",
                  {"apply", "IN", "OUT", "cut:left=5,top=0,right=4,bottom=9"},
                  "cut: right must not be less than left"},
        ErrorCase{"later_operation_bad",
                  {"apply", "IN", "OUT", "negative", "levels:low=0,high=256"},
                  "levels: high: 256 is out of range (0..255)"},
        ErrorCase{"no_operation", {"apply", "IN", "OUT"}, "apply needs IN, OUT and at least one operation"},
        ErrorCase{"unknown_extension", {"convert", "IN", "out.gif"}, "out.gif: unknown output format"},
        ErrorCase{"no_extension", {"apply", "IN", "out", "negative"}, "out: unknown output format"},
        ErrorCase{
            "quality_low", {"convert", "IN", "OUT", "--quality", "29"}, "--quality: 29 is out of range (30..100)"},
        ErrorCase{"quality_malformed",
                  {"convert", "IN", "OUT", "--quality=high"},
                  "--quality: \"high\" is not a whole number"},
        ErrorCase{"quality_without_value", {"convert", "IN", "OUT", "--quality"}, "--quality needs a value"},
        ErrorCase{"unknown_option", {"convert", "--fast", "IN", "OUT"}, "unknown option --fast"},
        ErrorCase{"flag_with_value", {"convert", "IN", "OUT", "--optimize=1"}, "--optimize takes no value"},
        ErrorCase{"threads_not_a_number",
                  {"convert", "IN", "OUT", "--threads=many"},
                  "--threads needs a whole number from 1 to 64"},
        // Every command reads its options the same way and says the same.
        ErrorCase{"batch_unknown_option", {"batch", "auto1", "IN", "--fast"}, "unknown option --fast for batch"},
        ErrorCase{"batch_flag_with_value", {"batch", "auto1", "IN", "--replace=1"}, "--replace takes no value"},
        ErrorCase{"rename_without_value", {"rename", "IN", "--prefix"}, "--prefix needs a value"},
        ErrorCase{"print_unknown_option", {"print", "IN", "--fast=1"}, "unknown option --fast for print"},
        ErrorCase{"print_flag_with_value", {"print", "IN", "--landscape=1"}, "--landscape takes no value"},
        ErrorCase{"scan_without_value", {"scan", "OUT", "--mode"}, "--mode needs a value"},
        ErrorCase{"text_unknown_option", {"text", "OUT", "--fast"}, "unknown option --fast for text"},
        ErrorCase{"text_two_outputs", {"text", "A.png", "B.png", "--text", "x"}, "text needs one OUT, not also B.png"},
        ErrorCase{"unknown_command", {"resize", "IN", "OUT"}, "unknown command \"resize\""},
        ErrorCase{"convert_arity", {"convert", "IN"}, "convert needs IN and OUT"},
        ErrorCase{"info_without_files", {"info"}, "info needs at least one FILE"},
        ErrorCase{"no_command", {}, "no command given"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Cli, UnreadableInputExitsOneNamingTheFile)
{
    const fs::path empty = *this / "empty.bmp", missing = *this / "missing.jpg", garbage = *this / "garbage.jpg";
    WriteBytes(empty, "");
    // The first four bytes are how a JPEG file begins, so the picture is taken for a JPEG and
    // fails only when it is decoded. The space after \xE0 also ends the escape, which would
    // otherwise take in following hexadecimal digits.
    WriteBytes(garbage, "\xFF\xD8\xFF\xE0 this is not really a JPEG file");
    // Empty, missing and damaged files are joined by the test's folder itself, which exists but is
    // no file to read a picture from.
    for (const fs::path& in : {empty, missing, garbage, fs::path(*this / "")}) {
        const fs::path out = *this / "out.bmp";
        const CliResult r = Run({"apply", in.string(), out.string(), "negative"});
        EXPECT_EQ(r.status, 1) << in;
        const std::string prefix = "kumirona-cli: " + in.string() + ": ";
        ASSERT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
        // The 1 stands for the line end. Anything longer means that some text follows the file's
        // name.
        EXPECT_GT(r.err.size(), prefix.size() + 1) << "a reason follows the name: " << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(Cli, OperationsThatNeedFullColourRefuseOtherDepths)
{
    const fs::path in = Fixture("gray.bmp", MakeDib8Gray(6, 4, [](int x, int y) { return x * 30 + y; }));
    const fs::path out = *this / "out.bmp";
    for (const char* op : {"smooth-forward", "smooth-backward:mode=0", "selective-smooth-forward",
                           "selective-smooth-backward", "emphasize-hue:center=10", "area-average:width=2,height=2"}) {
        const CliResult r = Run({"apply", in.string(), out.string(), op});
        EXPECT_EQ(r.status, 1) << op;
        // The name is the text up to the colon. Where there is none, find gives npos and substr
        // returns the whole text, so operations without keys work too.
        const std::string name = std::string(op).substr(0, std::string(op).find(':'));
        EXPECT_NE(r.err.find(name + ": needs a 24-bit picture (this one has 8 bits); convert it first with "
                                    "convert-color:bits=24"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
    // Converting first, as the message says, lets the same operation run.
    EXPECT_EQ(Run({"apply", in.string(), out.string(), "convert-color:bits=24", "smooth-forward"}).status, 0);
}

// The window operations make a picture of another depth full colour first, as their windows do:
// the result is the same as converting to 24 bits first.
TEST_F(Cli, WindowOperationsMakeOtherDepthsFullColourFirst)
{
    const fs::path with = Fixture("with.bmp", MakeDib24(5, 4, Rgb{200, 40, 90}));
    // The inputs cover the depths 8, 4, 16 and 32. In the 16-bit one each component has five bits,
    // and with 24 columns and 18 rows the largest values, 23 and 17, stay under 32 and do not
    // spill into the next component.
    const ImageBlock inputs[] = {
        MakeDib8Gray(24, 18, [](int x, int y) { return x * 9 + y * 3; }),
        MakeDibIndexed(24, 18, 4, {Gray(0), Rgb{255, 0, 0}, Rgb{0, 0, 255}, Gray(255)},
                       [](int x, int y) { return (x / 6 + y / 6) % 4; }),
        MakeRaw(24, 18, 16, [](int x, int y) { return std::uint32_t((x << 10) | (y << 5) | 7); }),
        MakeRaw(24, 18, 32, [](int x, int y) { return std::uint32_t((x * 10) << 16 | (y * 12) << 8 | 60); }),
    };
    const std::string ops[] = {"combine:with=" + with.string() + ",x=3,y=2", "frame:template=01_角丸",
                               "bubble:template=01_まる左", "date-stamp:date=2007/12/31", "insert-text:text=字"};
    for (const ImageBlock& input : inputs) {
        const std::string depth = std::to_string(input.BitCount());
        // The kit saves BMPs of 8 bits or fewer and 24; 16- and 32-bit ones are written as the
        // block stands (a BMP is a file header before the packed DIB).
        const fs::path in = *this / ("in" + depth + ".bmp");
        {
            // The pixels follow the file header, the picture header and the colour table of four
            // bytes an entry. For the 16- and 32-bit blocks with a 40-byte header and no table
            // this is 54.
            const std::uint32_t offset = 14 + input.Header()->biSize + 4u * std::uint32_t(input.ColorCount());
            const std::uint32_t total = 14 + std::uint32_t(input.size());
            std::string bytes = "BM";
            // File size, reserved field and pixel offset stand in this order after the "BM", each
            // with its lowest byte first.
            for (std::uint32_t v : {total, 0u, offset})
                for (int k = 0; k < 4; ++k) bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
            bytes.append(reinterpret_cast<const char*>(input.data()), input.size());
            WriteBytes(in, bytes);
        }
        // The kit must load the hand-written file in its own depth. If it were made 24-bit on
        // loading, both runs would start alike and the comparison would show nothing.
        ASSERT_EQ(Load(in).BitCount(), input.BitCount());
        for (const std::string& op : ops) {
            const std::string where = op + " on " + depth + " bits";
            const fs::path out = *this / "out.bmp", ref = *this / "ref.bmp";
            const CliResult r = Run({"apply", in.string(), out.string(), op});
            ASSERT_EQ(r.status, 0) << where << ": " << r.err;
            // The reference run puts the conversion in front, so the operation meets a 24-bit
            // picture there. Equal results mean that the operation's own conversion does the same
            // as convert-color.
            ASSERT_EQ(Run({"apply", in.string(), ref.string(), "convert-color:bits=24", op}).status, 0) << where;
            const ImageBlock result = Load(out);
            EXPECT_EQ(result.BitCount(), 24) << where;
            EXPECT_TRUE(SameBytes(result, Load(ref))) << where;
        }
    }
}

TEST_F(Cli, FailedSaveExitsOneAndLeavesTheTargetAlone)
{
    const fs::path in = Fixture("in.bmp", Colourful());
    const fs::path nowhere = *this / "no-such-folder" / "out.bmp";
    CliResult r = Run({"convert", in.string(), nowhere.string()});
    EXPECT_EQ(r.status, 1);
    // The message has to name the output, not the input, since it is the output that failed.
    EXPECT_EQ(r.err.rfind("kumirona-cli: " + nowhere.string() + ": ", 0), 0u) << r.err;

    // A target the picture cannot replace (a folder of that name) stays as it was.
    const fs::path folder = *this / "folder.png";
    fs::create_directory(folder);
    WriteBytes(folder / "inside.txt", "keep me");
    // The order in which a folder lists its entries is not fixed, so the names are sorted before
    // two listings are compared.
    auto entries = [this] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(*this / "")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    Run({"info", in.string()}); // so that the output files exist before counting
    const std::vector<std::string> before = entries();
    r = Run({"convert", in.string(), folder.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("kumirona-cli: " + folder.string() + ": ", 0), 0u) << r.err;
    EXPECT_EQ(ReadBytes(folder / "inside.txt"), "keep me");
    // The listing must match name for name, which would also show a half-written or temporary file
    // beside the target.
    EXPECT_EQ(entries(), before) << "no temporary file is left behind";

    // A failing operation after a good one writes nothing over an existing target.
    const fs::path target = *this / "target.bmp";
    WriteBytes(target, "keep me");
    // The picture is 7 wide, so a cut from column 100 has nothing to take. That is known only once
    // the picture is read, so the status is 1, and the negative made before it must not reach the
    // target.
    r = Run({"apply", in.string(), target.string(), "negative", "cut:left=100,top=0,right=200,bottom=3"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cut: "), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(target), "keep me");
}

// --- "-" -----------------------------------------------------------------------------------------

// "-" reads standard input and writes standard output, as image tools on Linux do; the input's
// format is told by its bytes, the output's by --format.
TEST_F(Cli, DashIsStandardInputAndOutput)
{
    const fs::path png = Fixture("in.png", Colourful()), jpg = Fixture("in.jpg", PhotoLike());
    // These commands go through a shell for their pipes and redirections and not through Run, so
    // the settings folder has to be added by hand. Paths are quoted, as the shell would otherwise
    // split or interpret them.
    const std::string cli = ShellQuote(KUMIRONA_CLI) + " --settings " + ShellQuote(SettingsDir().string());
    const auto shell = [&](const std::string& command) { return RunShell(command, *this / ""); };
    const auto q = [](const fs::path& p) { return ShellQuote(p.string()); };

    // A named file and standard input are mixed in one call. The picture from standard input is
    // listed as "-", in the place where it was given.
    CliResult r = shell(cli + " info " + q(png) + " - < " + q(jpg));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, png.string() + ": PNG 7x5 24-bit\n-: JPEG 96x64 24-bit\n");

    // Data from a pipe cannot be read a second time from the start, unlike the redirected file in
    // the run before. Telling the format and decoding must both work from one pass over the input.
    r = shell("cat " + q(png) + " | " + cli + " convert - - --format bmp > " + q(*this / "piped.bmp"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(SamePixels(Load(*this / "piped.bmp"), Load(png)));

    // Through the JPEG pass too (JPEG in, JPEG out, a row-by-row operation).
    r = shell(cli + " apply - - negative --format jpeg < " + q(jpg) + " > " + q(*this / "neg.jpg"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(Run({"apply", jpg.string(), (*this / "neg_file.jpg").string(), "negative"}).status, 0);
    // The files are compared byte for byte, so going through standard input and output may not
    // change the encoding either.
    EXPECT_EQ(ReadBytes(*this / "neg.jpg"), ReadBytes(*this / "neg_file.jpg"));

    // The format is written in capitals and with "=" here, which must work as well as the
    // lower-case separate word.
    r = shell(cli + " apply " + q(png) + " - negative --format=PNG > " + q(*this / "neg.png"));
    ASSERT_EQ(r.status, 0) << r.err;
    const Rgb before = PixelAt(Load(png), 3, 2);
    EXPECT_EQ(PixelAt(Load(*this / "neg.png"), 3, 2), (Rgb{255 - before.r, 255 - before.g, 255 - before.b}));

    struct Case {
        const char* name;
        std::string command;
        int status;
        const char* error;
    };
    // Status 2 marks a command line that cannot work, whatever the input holds. The last two cases
    // have status 1, because only reading the input shows that it is not the format given or has
    // no bytes.
    const Case cases[] = {
        {"output_without_format", cli + " convert - - < " + q(png), 2, "output to \"-\" needs --format"},
        {"unwritable_format", cli + " convert - - --format gif < " + q(png), 2, "--format gif cannot be written"},
        {"unknown_format", cli + " convert - - --format xyz < " + q(png), 2, "--format: unknown format \"xyz\""},
        {"format_without_dash", cli + " convert " + q(png) + " " + q(*this / "x.bmp") + " --format png", 2,
         "--format is for \"-\""},
        {"format_of_another_command", cli + " histogram - --format png < " + q(png), 2,
         "--format is for info, convert and apply"},
        {"input_not_as_said", cli + " info - --format jpeg < " + q(png), 1, "kumirona-cli: -: not JPEG but PNG"},
        {"empty_input", cli + " convert - " + q(*this / "x.bmp") + " < /dev/null", 1,
         "kumirona-cli: -: standard input is empty"},
    };
    for (const Case& c : cases) {
        r = shell(c.command + " > " + q(*this / "out.bin"));
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.name << ": " << r.err;
        // Standard output carries the picture, so on an error it must stay empty. A message
        // written there would reach the next program in the pipe as image data.
        EXPECT_EQ(ReadBytes(*this / "out.bin"), "") << c.name;
    }
    EXPECT_FALSE(fs::exists(*this / "x.bmp"));
}

// --- help and version -------------------------------------------------------------------------

TEST_F(Cli, HelpListsEveryCommandAndOperationWithItsKeys)
{
    const CliResult r = Run({"--help"});
    ASSERT_EQ(r.status, 0);
    for (const char* text : {"info FILE", "convert IN OUT", "apply IN OUT OP", "histogram FILE [--clip C]",
                             "--settings DIR", "--quality N", "--clip C"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    for (const Operation* op : AllOperations()) {
        // The line break and two spaces in front and the space after make this match a whole name
        // at the start of a line. Without them "size" would be found inside "resize".
        EXPECT_NE(r.out.find("\n  " + std::string(op->name) + " "), std::string::npos) << op->name;
        for (const ParamDecl& p : op->params)
            EXPECT_NE(r.out.find(" " + std::string(p.key) + "="), std::string::npos) << op->name << " " << p.key;
    }
    // The loop above would pass on an empty list, so the number of operations is checked as well.
    // It is a lower limit and lets new ones be added.
    EXPECT_GE(AllOperations().size(), 41u);
    // The help shows a range with "..", single choices with "|", a default in square brackets and
    // the word required where there is none. A default taken from the settings is shown by the
    // setting's name.
    for (const char* key : {"factor=-2.5..2.5", "code=0..4", "bits=1|4|8|24", "amount=-100..100", "value=10..300",
                            "channel=0..3 [0]", "center=-180..180 (required)", "threshold=0..255", "kind=3|4",
                            "clip=1..10 [IppatsuAContrast of the settings]", "method=0|1|2 (required)", "to=54|43",
                            "anchor=1..9 [5]", "bits=8|4|1 (required)"})
        EXPECT_NE(r.out.find(key), std::string::npos) << key;
    // --help counts even at the end of an unfinished command: there is no operation here and the
    // files do not exist, yet the status is 0.
    EXPECT_EQ(RunRaw({KUMIRONA_CLI, "apply", "a.bmp", "b.bmp", "--help"}).status, 0);
}

// The commands come from one table: the help lists each, each has its own --help, and a word
// that is none of them is answered with all of them.
TEST_F(Cli, EveryCommandHasItsHelpAndIsNamedWhenAWordIsUnknown)
{
    // The order matters, because the message for an unknown word lists the commands in the order
    // of the tool's table. A new command has to be entered here at its place.
    const std::vector<std::string> commands = {"info",     "convert", "apply", "upright",         "histogram",
                                               "thumbs",   "archive", "text",  "template-decode", "template-encode",
                                               "print",    "scan",    "date",  "batch",           "rename",
                                               "catalogue"};
    const CliResult help = Run({"--help"});
    ASSERT_EQ(help.status, 0);
    std::string listed;
    for (const std::string& name : commands) {
        EXPECT_NE(help.out.find("\n  " + name + " "), std::string::npos) << name;
        // This builds the same phrase as the tool: nothing before the first name, " or " before
        // the last and commas between the others, so it ends in "rename or catalogue".
        listed += (listed.empty() ? "" : name == commands.back() ? " or " : ", ") + name;
        // Both orders, the command before --help and after it, must give the command's own help.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{name, "--help"}, std::vector<std::string>{"--help", name}}) {
            const CliResult own = Run(args);
            EXPECT_EQ(own.status, 0) << args[0] << " " << args[1] << ": " << own.err;
            EXPECT_EQ(own.out.rfind("Usage: kumirona-cli ", 0), 0u) << name;
            EXPECT_NE(own.out.find("\n  " + name + " "), std::string::npos) << name << ": " << own.out;
        }
    }
    const CliResult unknown = Run({"resize", "IN", "OUT"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown command \"resize\" (" + listed + ")\n"), std::string::npos) << unknown.err;
    EXPECT_NE(Run({}).err.find("no command given (" + listed + ")\n"), std::string::npos);
    // An option of another command names the commands that take it.
    EXPECT_NE(Run({"thumbs", "DIR", "--quality", "50"}).err.find("--quality is for convert and apply\n"),
              std::string::npos);
    // The wrong option stands before the command this time, so it cannot be judged until the
    // command is known. The answer still has to name the commands that take it.
    EXPECT_NE(Run({"--optimize", "print", "IN", "--pdf", "OUT.pdf"}).err.find("--optimize is for convert and apply\n"),
              std::string::npos);
}

TEST_F(Cli, VersionAndSettingsOptionPlacement)
{
    const CliResult v = RunRaw({KUMIRONA_CLI, "--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("kumirona-cli ", 0), 0u);

    // --settings after the command, before its files, is honoured too.
    const fs::path in = Fixture("in.bmp", PhotoLike()), out = *this / "out.jpg";
    const fs::path elsewhere = *this / "elsewhere";
    // Run would put another --settings first and hide what is tested, so the whole command line is
    // given through RunRaw.
    const CliResult r = RunRaw({KUMIRONA_CLI, "convert", "--settings", elsewhere.string(), in.string(), out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(out));
    // SettingsFilePath tells the path for this process, so the location is set to the same folder
    // before asking for it. The tool's run had its own from the option.
    SetSettingsLocation(elsewhere.string());
    EXPECT_TRUE(fs::exists(SettingsFilePath())) << "the JPEG quality was read (and its default written) there";
    SetSettingsLocation("");
}

} // namespace
