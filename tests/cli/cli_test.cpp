// Runs the built kumirona-cli on pictures the tests write, and checks the exit status, the messages
// and the pixels of what it wrote. Every run gets --settings inside the test's own folder.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings_store.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct CliResult {
    int status = -1;
    std::string out, err;
};

// A colourful picture with a width that needs row padding in every depth.
ImageBlock Colourful(int width = 7, int height = 5)
{
    return MakeDib24(width, height, [](int x, int y) { return Rgb{(x * 37) % 256, (y * 53) % 256, (x * y * 11 + 40) % 256}; });
}

// Smooth with some texture, so that JPEG quality makes a visible difference in file size.
ImageBlock PhotoLike(int width = 96, int height = 64)
{
    return MakeDib24(width, height, [](int x, int y) {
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

class Cli : public ::testing::Test {
protected:
    fs::path operator/(const std::string& name) const { return dir_ / name; }
    fs::path SettingsDir() const { return dir_ / "settings"; }

    fs::path Fixture(const std::string& name, const ImageBlock& image)
    {
        const fs::path file = dir_ / name;
        EXPECT_TRUE(Save(file, image)) << name << ": " << ImgKitLastError();
        return file;
    }

    // The tool with --settings first, standard output and error caught in files, no input.
    CliResult Run(const std::vector<std::string>& args)
    {
        std::vector<std::string> all = {KUMIRONA_CLI, "--settings", SettingsDir().string()};
        all.insert(all.end(), args.begin(), args.end());
        return RunRaw(all);
    }

    CliResult RunRaw(const std::vector<std::string>& all)
    {
        std::vector<char*> argv;
        for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string outFile = (dir_ / "stdout.txt").string(), errFile = (dir_ / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        CliResult result;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
            return result;
        }
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        result.out = ReadBytes(outFile);
        result.err = ReadBytes(errFile);
        return result;
    }

    ImageBlock Load(const fs::path& file)
    {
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

    const CliResult r = Run({"info", bmp.string(), empty.string(), jpg.string(), tif.string(), missing.string(),
                             png.string(), gray.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, bmp.string() + ": BMP 7x5 24-bit\n" + jpg.string() + ": JPEG 7x5 24-bit\n" + tif.string() +
                         ": TIFF 7x5 24-bit\n" + png.string() + ": PNG 7x5 24-bit\n" + gray.string() +
                         ": BMP 3x2 8-bit\n");
    EXPECT_NE(r.err.find("kumirona-cli: " + empty.string() + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("kumirona-cli: " + missing.string() + ": "), std::string::npos) << r.err;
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
    for (int y = 0; y < original.Height(); ++y)
        EXPECT_EQ(std::memcmp(back.PictureRow(y), original.PictureRow(y), 7 * 3), 0) << "row " << y;
}

struct RoundTripCase {
    const char* name;
    const char* extension;
    const char* format; // as info names it
    int tolerance;      // largest component difference after the round trip
};

class ConvertRoundTrip : public Cli, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ConvertRoundTrip, ToTheFormatOfTheExtensionAndBack)
{
    const RoundTripCase& c = GetParam();
    const ImageBlock original = PhotoLike(40, 24);
    const fs::path in = Fixture("in.bmp", original);
    const fs::path mid = *this / (std::string("mid") + c.extension), back = *this / "back.bmp";
    ASSERT_EQ(Run({"convert", in.string(), mid.string()}).status, 0);
    const CliResult info = Run({"info", mid.string()});
    EXPECT_EQ(info.out, mid.string() + ": " + c.format + " 40x24 24-bit\n");
    const CliResult r = Run({"convert", mid.string(), back.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const ImageBlock result = Load(back);
    ASSERT_EQ(result.Width(), 40);
    ASSERT_EQ(result.Height(), 24);
    EXPECT_LE(MaxDifference(result, original), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, ConvertRoundTrip,
                         ::testing::Values(RoundTripCase{"bmp", ".bmp", "BMP", 0},
                                           RoundTripCase{"tif", ".tif", "TIFF", 0},
                                           RoundTripCase{"tiff_upper", ".TIFF", "TIFF", 0},
                                           RoundTripCase{"png", ".png", "PNG", 0},
                                           RoundTripCase{"jpg", ".jpg", "JPEG", 40},
                                           RoundTripCase{"jpeg", ".jpeg", "JPEG", 40},
                                           RoundTripCase{"jpe_upper", ".JPE", "JPEG", 40}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Cli, ConvertMakesWhatTheWriterRefusesFullColour)
{
    // 4-bit and 8-bit colour pictures cannot be JPEG files; an 8-bit grey one can and stays grey.
    // Flat 8 x 8 blocks, so that JPEG's colour subsampling leaves the middle of each block alone.
    const std::vector<Rgb> colours = {{255, 0, 0}, {0, 0, 255}, {0, 200, 0}};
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
            const Rgb p = PixelAt(back, i * 8 + 4, 4), want = colours[static_cast<std::size_t>(i)];
            EXPECT_LE(std::max({std::abs(p.r - want.r), std::abs(p.g - want.g), std::abs(p.b - want.b)}), 16)
                << in << " block " << i << ": " << p;
        }
    }
    const fs::path grayOut = *this / "gray.jpg";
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
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put32(static_cast<std::uint32_t>(14 + block.size()));
    put32(0);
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
            p[0] = 10, p[1] = static_cast<std::uint8_t>(x * 8), p[2] = static_cast<std::uint8_t>(y * 12), p[3] = 255;
        }
    const fs::path in = Write32BitBmp(*this / "wide.bmp", wide);
    ImgKitFileInfo probe;
    ASSERT_TRUE(ImgKitFileType(in, probe)) << ImgKitLastError();
    ASSERT_EQ(probe.bitCount, 32) << "the fixture should load as a 32-bit picture";
    for (const char* name : {"out.bmp", "out.jpg"}) {
        const fs::path out = *this / name;
        const CliResult r = Run({"convert", in.string(), out.string(), "--quality=100"});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        const ImageBlock back = Load(out);
        EXPECT_EQ(back.BitCount(), 24) << name;
        EXPECT_LE(MaxDifference(back, MakeDib24(16, 8, [](int x, int y) { return Rgb{y * 12, x * 8, 10}; })),
                  name[4] == 'b' ? 0 : 40)
            << name;
    }
}

TEST_F(Cli, JpegQualityComesFromTheSettingsUnlessGiven)
{
    const fs::path in = Fixture("in.bmp", PhotoLike(160, 120));
    SetSettingsLocation(SettingsDir().string());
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
    WriteSetting("JpegQuality", "100");
    const auto high = sizeWith("high.jpg", {});
    const auto given = sizeWith("given.jpg", {"--quality", "30"});
    SetSettingsLocation("");
    EXPECT_LT(low, high);
    EXPECT_EQ(given, low); // --quality wins over the stored 100
}

// --- apply ------------------------------------------------------------------------------------

TEST_F(Cli, ChainsThatUndoThemselvesGiveThePictureBack)
{
    const ImageBlock original = Colourful();
    const fs::path in = Fixture("in.bmp", original), out = *this / "out.bmp";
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
    ASSERT_EQ(result.Width(), 2);
    ASSERT_EQ(result.Height(), 3);
    EXPECT_EQ(PixelAt(result, 0, 0), PixelAt(original, 3, 1));
    EXPECT_EQ(PixelAt(result, 1, 2), PixelAt(original, 1, 2));
}

TEST_F(Cli, OperationResults)
{
    const fs::path in = Fixture("in.bmp", Colourful()), out = *this / "out.bmp";
    auto apply = [&](const std::string& op, const fs::path& source) {
        const CliResult r = Run({"apply", source.string(), out.string(), op});
        EXPECT_EQ(r.status, 0) << op << ": " << r.err;
        return Load(out);
    };

    const ImageBlock gray = apply("gray", in);
    ImgKitInfo info;
    ASSERT_TRUE(ImgKitImageInfo(gray, info));
    EXPECT_EQ(info.kind, 4) << "gray gives an 8-bit grey picture";

    const ImageBlock flat = apply("contrast:amount=-100", in);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) ASSERT_EQ(PixelAt(flat, x, y), Gray(128)) << x << "," << y;

    const ImageBlock small = apply("area-average:width=3,height=2", Fixture("blue.bmp", MakeDib24(9, 4, {20, 40, 200})));
    EXPECT_EQ(small.BitCount(), 24);
    EXPECT_EQ(small.Width(), 3);
    EXPECT_EQ(small.Height(), 2);
    EXPECT_EQ(PixelAt(small, 2, 1), (Rgb{20, 40, 200}));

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
    const fs::path in = Fixture("pal.bmp", MakeDibIndexed(5, 3, 8, colours, [](int x, int y) { return (x + y) % 3; }));
    const fs::path out = *this / "out.bmp";
    const CliResult r = Run({"apply", in.string(), out.string(), "saturation:amount=-100"});
    ASSERT_EQ(r.status, 0) << r.err;
    const ImageBlock result = Load(out);
    ASSERT_EQ(result.BitCount(), 8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(IndexAt(result, x, y), (x + y) % 3);
    EXPECT_EQ(PixelAt(result, 0, 0), Gray(85));  // (255 + 0 + 0) / 3
    EXPECT_EQ(PixelAt(result, 1, 0), Gray(40));  // (0 + 90 + 30) / 3
    EXPECT_EQ(PixelAt(result, 2, 0), Gray(90));  // (10 + 20 + 240) / 3
}

// Every operation of --help runs on a 24-bit picture with the keys it lists.
TEST_F(Cli, EveryOperationRunsOnAFullColourPicture)
{
    const fs::path in = Fixture("in.bmp", Colourful(12, 10)), out = *this / "out.png";
    const std::vector<std::string> ops = {
        "bright", "bright:factor=-1.5", "rgb:r=10,g=-20,b=50", "gray", "negative", "rotate:code=2",
        "size:width=5,height=30", "cut:left=0,top=0,right=100,bottom=3", "convert-color:bits=1",
        "convert-color:bits=8,fixed=0,diffuse=1", "convert-color:bits=24", "mosaic", "mosaic:size=256", "emboss",
        "filter:kind=3", "filter:kind=4", "contrast:amount=100", "gamma:value=10", "gamma:value=300",
        "saturation:amount=50", "levels:low=20,high=200,channel=2", "hue:degrees=-180",
        "emphasize-hue:center=0", "emphasize-hue:center=-180,width=180,in=100,out=-100", "smooth-forward",
        "smooth-forward:mode=0", "smooth-backward:mode=1", "selective-smooth-forward:direction=1,threshold=255,mode=1",
        "selective-smooth-backward", "area-average:width=1,height=1", "area-average:width=30,height=25"};
    for (const std::string& op : ops) {
        const CliResult r = Run({"apply", in.string(), out.string(), op});
        EXPECT_EQ(r.status, 0) << op << ": " << r.err;
        EXPECT_EQ(r.err, "") << op;
    }
}

// --- errors -----------------------------------------------------------------------------------

struct ErrorCase {
    const char* name;
    std::vector<std::string> args; // "IN" is a missing file: these must fail before reading it
    const char* message;
};

class UsageErrors : public Cli, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(UsageErrors, ExitTwoWithAClearMessage)
{
    const ErrorCase& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "IN" ? (*this / "missing.bmp").string() : a == "OUT" ? (*this / "out.bmp").string() : a);
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(*this / "out.bmp"));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    ::testing::Values(
        ErrorCase{"unknown_operation", {"apply", "IN", "OUT", "blur"}, "unknown operation \"blur\""},
        ErrorCase{"unknown_key", {"apply", "IN", "OUT", "bright:amount=1"}, "bright: unknown key \"amount\""},
        ErrorCase{"out_of_range", {"apply", "IN", "OUT", "rotate:code=5"}, "rotate: code: 5 is out of range (0..4)"},
        ErrorCase{"double_out_of_range", {"apply", "IN", "OUT", "bright:factor=2.6"}, "bright: factor: 2.6 is out of range"},
        ErrorCase{"not_a_choice", {"apply", "IN", "OUT", "convert-color:bits=2"}, "convert-color: bits: 2 is not one of 1|4|8|24"},
        ErrorCase{"malformed", {"apply", "IN", "OUT", "contrast:amount=12x"}, "contrast: amount: \"12x\" is not a number"},
        ErrorCase{"not_whole", {"apply", "IN", "OUT", "mosaic:size=2.5"}, "mosaic: size: \"2.5\" is not a whole number"},
        ErrorCase{"huge_number", {"apply", "IN", "OUT", "hue:degrees=99999999999999999999"}, "hue: degrees: 99999999999999999999 is out of range"},
        ErrorCase{"missing_value", {"apply", "IN", "OUT", "gamma:value="}, "gamma: value: missing value"},
        ErrorCase{"missing_key", {"apply", "IN", "OUT", "size:width=10"}, "size: missing height=VALUE (1..65535)"},
        ErrorCase{"no_parameters", {"apply", "IN", "OUT", "gray:level=1"}, "gray: takes no parameters"},
        ErrorCase{"given_twice", {"apply", "IN", "OUT", "rgb:r=1,r=2"}, "rgb: r: given twice"},
        ErrorCase{"empty_after_colon", {"apply", "IN", "OUT", "mosaic:"}, "mosaic: nothing after \":\""},
        ErrorCase{"cut_corners_crossed", {"apply", "IN", "OUT", "cut:left=5,top=0,right=4,bottom=9"}, "cut: right must not be less than left"},
        ErrorCase{"later_operation_bad", {"apply", "IN", "OUT", "negative", "levels:low=0,high=256"}, "levels: high: 256 is out of range (0..255)"},
        ErrorCase{"no_operation", {"apply", "IN", "OUT"}, "apply needs IN, OUT and at least one operation"},
        ErrorCase{"unknown_extension", {"convert", "IN", "out.gif"}, "out.gif: unknown output format"},
        ErrorCase{"no_extension", {"apply", "IN", "out", "negative"}, "out: unknown output format"},
        ErrorCase{"quality_low", {"convert", "IN", "OUT", "--quality", "29"}, "--quality: 29 is out of range (30..100)"},
        ErrorCase{"quality_malformed", {"convert", "IN", "OUT", "--quality=high"}, "--quality: \"high\" is not a whole number"},
        ErrorCase{"quality_without_value", {"convert", "IN", "OUT", "--quality"}, "--quality needs a value"},
        ErrorCase{"unknown_option", {"convert", "--fast", "IN", "OUT"}, "unknown option --fast"},
        ErrorCase{"unknown_command", {"resize", "IN", "OUT"}, "unknown command \"resize\""},
        ErrorCase{"convert_arity", {"convert", "IN"}, "convert needs IN and OUT"},
        ErrorCase{"info_without_files", {"info"}, "info needs at least one FILE"},
        ErrorCase{"no_command", {}, "no command given"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Cli, UnreadableInputExitsOneNamingTheFile)
{
    const fs::path empty = *this / "empty.bmp", missing = *this / "missing.jpg", garbage = *this / "garbage.jpg";
    WriteBytes(empty, "");
    WriteBytes(garbage, "\xFF\xD8\xFF\xE0 this is not really a JPEG file");
    for (const fs::path& in : {empty, missing, garbage, fs::path(*this / "")}) {
        const fs::path out = *this / "out.bmp";
        const CliResult r = Run({"apply", in.string(), out.string(), "negative"});
        EXPECT_EQ(r.status, 1) << in;
        const std::string prefix = "kumirona-cli: " + in.string() + ": ";
        ASSERT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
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

TEST_F(Cli, FailedSaveExitsOneAndLeavesTheTargetAlone)
{
    const fs::path in = Fixture("in.bmp", Colourful());
    const fs::path nowhere = *this / "no-such-folder" / "out.bmp";
    CliResult r = Run({"convert", in.string(), nowhere.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("kumirona-cli: " + nowhere.string() + ": ", 0), 0u) << r.err;

    // A target the picture cannot replace (a folder of that name) stays as it was.
    const fs::path folder = *this / "folder.png";
    fs::create_directory(folder);
    WriteBytes(folder / "inside.txt", "keep me");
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
    EXPECT_EQ(entries(), before) << "no temporary file is left behind";

    // A failing operation after a good one writes nothing over an existing target.
    const fs::path target = *this / "target.bmp";
    WriteBytes(target, "keep me");
    r = Run({"apply", in.string(), target.string(), "negative", "cut:left=100,top=0,right=200,bottom=3"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cut: "), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(target), "keep me");
}

// --- help and version -------------------------------------------------------------------------

TEST_F(Cli, HelpListsEveryCommandAndOperationWithItsKeys)
{
    const CliResult r = Run({"--help"});
    ASSERT_EQ(r.status, 0);
    for (const char* text : {"info FILE", "convert IN OUT", "apply IN OUT OP", "--settings DIR", "--quality N"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    const std::vector<std::string> operations = {
        "bright", "rgb", "gray", "negative", "rotate", "size", "cut", "convert-color", "mosaic", "emboss", "filter",
        "contrast", "gamma", "saturation", "levels", "hue", "emphasize-hue", "smooth-forward", "smooth-backward",
        "selective-smooth-forward", "selective-smooth-backward", "area-average"};
    for (const std::string& op : operations) EXPECT_NE(r.out.find("\n  " + op + " "), std::string::npos) << op;
    for (const char* key : {"factor=-2.5..2.5", "code=0..4", "bits=1|4|8|24", "amount=-100..100", "value=10..300",
                            "channel=0..3 [0]", "center=-180..180 (required)", "threshold=0..255", "kind=3|4"})
        EXPECT_NE(r.out.find(key), std::string::npos) << key;
    EXPECT_EQ(RunRaw({KUMIRONA_CLI, "apply", "a.bmp", "b.bmp", "--help"}).status, 0);
}

TEST_F(Cli, VersionAndSettingsOptionPlacement)
{
    const CliResult v = RunRaw({KUMIRONA_CLI, "--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("kumirona-cli ", 0), 0u);

    // --settings after the command, before its files, is honoured too.
    const fs::path in = Fixture("in.bmp", PhotoLike()), out = *this / "out.jpg";
    const fs::path elsewhere = *this / "elsewhere";
    const CliResult r = RunRaw({KUMIRONA_CLI, "convert", "--settings", elsewhere.string(), in.string(), out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(out));
    SetSettingsLocation(elsewhere.string());
    EXPECT_TRUE(fs::exists(SettingsFilePath())) << "the JPEG quality was read (and its default written) there";
    SetSettingsLocation("");
}

} // namespace
