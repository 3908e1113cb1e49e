// kumirona-cli's print, scan and date commands, run as a user would, with the PDF read back by
// poppler (pdfinfo, pdfimages, pdftotext, pdftoppm) and scans from SANE's test backend.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"
#include "print/page_layout.h"
#include "print/shooting_date.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"
#include "tests/support/test_exif.h"
#include "tests/support/test_profiles.h"

namespace {

namespace fs = std::filesystem;

using Outcome = CliResult;

// Runs the command-line program through a shell in a temporary directory and judges it from
// outside, by exit status, output text and the files it leaves. Status 0 is success, 1 a failure
// such as a missing picture or scanner, 2 a wrong command line. The print tests make a picture,
// print it to PDF and take the page apart with poppler's tools, or render it and look for red
// pixels. The scan tests reuse the fixture with an environment that tells SANE which backends to
// load.
class PrintCli : public ::testing::Test {
protected:
    Outcome Shell(const std::string& command) { return RunShell(command, dir_.path()); }
    // The separate settings directory keeps the user's own settings out of the run, and it is
    // where tests place a Pelvarin.ini.
    Outcome Cli(const std::string& args)
    {
        return Shell(std::string(KUMIRONA_CLI) + " --settings " + ShellQuote((dir_ / "settings").string()) + " " +
                     args);
    }
    std::string Path(const std::string& name) { return ShellQuote((dir_ / name).string()); }
    TempDir dir_;
};

// A P6 picture as pdftoppm writes it.
struct Pixmap {
    int width = 0, height = 0;
    std::string bytes;
    // Pixels are rows of three bytes without padding: (2, 1) on a page 10 wide starts at byte (10
    // + 2) * 3 = 36. The limits allow for small colour changes in rendering. The point must lie
    // inside the page.
    bool Red(int x, int y) const
    {
        const auto* p =
            reinterpret_cast<const unsigned char*>(bytes.data()) + (static_cast<std::size_t>(y) * width + x) * 3;
        return p[0] > 200 && p[1] < 80 && p[2] < 80;
    }
};

Pixmap ReadPpm(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Pixmap p;
    in >> magic >> p.width >> p.height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more could
    // swallow pixel bytes that look like blanks, so the rest is read raw.
    in.get();
    p.bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A missing, cut or foreign file gives an empty Pixmap, which a caller can tell by its width
    // of 0.
    if (magic != "P6" || p.bytes.size() < static_cast<std::size_t>(p.width) * p.height * 3) p = {};
    return p;
}

TEST_F(PrintCli, PdfHasOnePageWithThePictureWhereTheLayoutPutsItAndTheTexts)
{
    ASSERT_TRUE(ImgKitBmpFileSave(dir_ / "red.bmp", MakeDib24(300, 200, Rgb{255, 0, 0}), "", ""));
    const Outcome r = Cli("print " + Path("red.bmp") + " --pdf " + Path("page.pdf") +
                          " --style 2 --size 80 --title 春の旅行 --date 2004/2/29 --photographer 山田 --remarks 海辺");
    ASSERT_EQ(r.status, 0) << r.err;

    EXPECT_NE(Shell("pdfinfo " + Path("page.pdf")).out.find("Pages:           1\n"), std::string::npos);
    const std::string images = Shell("pdfimages -list " + Path("page.pdf")).out;
    EXPECT_NE(images.find(" image     300   200 "), std::string::npos) << images; // the picture itself, once
    const std::string text = Shell("pdftotext " + Path("page.pdf") + " -").out;
    EXPECT_NE(text.find("春の旅行"), std::string::npos) << text;
    EXPECT_NE(text.find("撮影日 ： 2004.02.29"), std::string::npos) << text;
    EXPECT_NE(text.find("撮影者 ： 山田"), std::string::npos) << text;
    EXPECT_NE(text.find("備考 ： 海辺"), std::string::npos) << text;

    // Rendered at 60 dpi: the red rectangle is where the layout of a page of that size puts it.
    ASSERT_EQ(Shell("pdftoppm -r 60 " + Path("page.pdf") + " " + Path("render")).status, 0);
    const Pixmap page = ReadPpm(dir_ / "render-1.ppm");
    ASSERT_GT(page.width, 0);
    // With no red pixel at all right and bottom stay at -1, and the checks below fail.
    int left = page.width, top = page.height, right = -1, bottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.Red(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    PrintSettings settings;
    // No texts and an empty measure are enough, as texts do not move the picture, and the default
    // SizeFactor is 80 like --size 80. At 60 dpi an A4 page is about 496 dots wide and the picture
    // about 396.
    const PageLayout layout = PageLayoutFor(page.width, page.height, 300, 200, settings, {},
                                            [](const std::string&, int) { return TextSize{}; });
    EXPECT_NEAR(left, layout.picture.left, 2);
    EXPECT_NEAR(top, layout.picture.top, 2);
    // right - left is one less than the number of red columns, just as the layout's width is one
    // less than the dots printed.
    EXPECT_NEAR(right - left, layout.picture.width, 2);
    EXPECT_NEAR(bottom - top, layout.picture.height, 2);
    EXPECT_NEAR(right - left, page.width * 8 / 10, 2); // 80 % of the page width
}

TEST_F(PrintCli, PaperAndOrientation)
{
    ASSERT_TRUE(ImgKitBmpFileSave(dir_ / "red.bmp", MakeDib24(20, 30, Rgb{255, 0, 0}), "", ""));
    ASSERT_EQ(Cli("print " + Path("red.bmp") + " --pdf " + Path("l.pdf") + " --paper postcard --landscape").status, 0);
    const std::string info = Shell("pdfinfo " + Path("l.pdf")).out;
    // 148 mm is 419.5 points and 100 mm 283.5; the longer side comes first because of --landscape.
    EXPECT_NE(info.find("Page size:       419 x 284 pts"), std::string::npos) << info; // 148 x 100 mm
    const std::string text = Shell("pdftotext " + Path("l.pdf") + " -").out;
    EXPECT_EQ(text.find("撮影日"), std::string::npos); // style 0 from the settings: the picture only
}

TEST_F(PrintCli, WrongCommandLinesAndMissingFiles)
{
    EXPECT_EQ(Cli("print " + Path("none.bmp") + " --pdf " + Path("x.pdf")).status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "x.pdf"));
    // The picture exists, so status 2 has to come from the option. Styles end at 3 and sizes run
    // from 30 to 100, so 4, 29 and 101 are the nearest wrong values; 2003.1 lacks its day.
    ASSERT_TRUE(ImgKitBmpFileSave(dir_ / "p.bmp", MakeDib24(4, 4, Rgb{1, 2, 3}), "", ""));
    for (const char* bad : {"--style 4", "--size 29", "--size 101", "--paper A3", "--date 2003.1", "--bogus"})
        EXPECT_EQ(Cli("print " + Path("p.bmp") + " --pdf " + Path("x.pdf") + " " + bad).status, 2) << bad;
    EXPECT_EQ(Cli("print " + Path("p.bmp")).status, 2);
}

TEST_F(PrintCli, DateParseAndAdd)
{
    Outcome r = Cli("date parse 2004.2.29");
    EXPECT_EQ(r.status, 0);
    // The number counts days with 1900.01.01 as 1. The years 1900 to 1999 hold 36524 days, the
    // number of 1999.12.31 below; 1461 more for 2000 to 2003 and 60 for 2004 up to 29 February
    // make 38045.
    EXPECT_EQ(r.out, "38045 2004.02.29\n");
    EXPECT_EQ(Cli("date parse 99/12/31").out, "36524 1999.12.31\n");
    r = Cli("date add 2004.2.29 1");
    EXPECT_EQ(r.out, "2004.03.01\n");
    EXPECT_EQ(Cli("date add 2000.03.01 -1").out, "2000.02.29\n");
    EXPECT_EQ(Cli("date parse 1.2.3.4").status, 2);
    EXPECT_EQ(Cli("date add 2004.2.29 x").status, 2);
    EXPECT_EQ(Cli("date").status, 2);

    // Every result is a text that date parse takes back; a step off either end is refused.
    EXPECT_EQ(Cli("date add 9999.12.30 1").out, "9999.12.31\n");
    for (const char* off : {"date add 9999.12.31 1", "date add 1900.01.01 -1"}) {
        r = Cli(off);
        EXPECT_EQ(r.status, 2) << off;
        EXPECT_EQ(r.out, "") << off;
        EXPECT_NE(r.err.find("leaves the calendar"), std::string::npos) << r.err;
    }
}

// The width and height of the one picture pdfimages -list finds; 0 x 0 when it finds none or more.
std::pair<int, int> EmbeddedSize(const std::string& list)
{
    std::istringstream lines(list);
    std::string line;
    std::vector<std::pair<int, int>> found;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string page, num, type;
        int width = 0, height = 0;
        // The table's heading does not read as numbers and so drops out, and rows of another type,
        // such as a mask, are passed over.
        if (words >> page >> num >> type >> width >> height && type == "image") found.emplace_back(width, height);
    }
    return found.size() == 1 ? found[0] : std::pair{0, 0};
}

// A 3000 x 2000 photo at 80 % of a postcard's width (284 points) would go at 952 pixels per inch: it is
// reduced to the setting (600 by default) where it is printed, and its shape kept.
TEST_F(PrintCli, PictureIsReducedToTheMostPixelsPerInchTheSettingAllows)
{
    ASSERT_TRUE(ImgKitBmpFileSave(dir_ / "big.bmp", MakeDib24(3000, 2000, Rgb{255, 0, 0}), "", ""));
    const double inches = 284 / 72.0 * 0.8; // the postcard is 284 points wide
    // The default is tried first because the ini file written for 300 stays in place. Over 284 /
    // 72 * 0.8 = 3.16 inches the two limits give about 1893 and 947 pixels across.
    for (const auto& [ppi, setting] : {std::pair{600, ""}, std::pair{300, "300"}}) {
        if (*setting)
            WriteBytes(dir_ / "settings" / "Ostrel" / "Pelvarin.ini",
                       std::string("[Print]\nPrintMaxPpi=") + setting + "\n");
        const Outcome r = Cli("print " + Path("big.bmp") + " --pdf " + Path("big.pdf") + " --paper postcard");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto [w, h] = EmbeddedSize(Shell("pdfimages -list " + Path("big.pdf")).out);
        EXPECT_NEAR(w, inches * ppi, 3) << ppi;
        EXPECT_NEAR(h * 3, w * 2, 3) << ppi;
    }
    // The picture still fills its place on the page.
    ASSERT_EQ(Shell("pdftoppm -r 60 " + Path("big.pdf") + " " + Path("render")).status, 0);
    const Pixmap page = ReadPpm(dir_ / "render-1.ppm");
    int red = 0;
    // The middle row crosses the picture: on a page 148 mm high it is about 53 mm high and starts
    // about 36 mm down. Red should cover about 3.16 * 60 = 189 dots.
    for (int x = 0; x < page.width; ++x) red += page.Red(x, page.height / 2) ? 1 : 0;
    EXPECT_NEAR(red, inches * 60, 2);
}

// The page carries no profile: a wide-gamut photo is printed in sRGB, an sRGB one as it is.
TEST_F(PrintCli, TaggedPhotoIsPrintedInSrgb)
{
    const Rgb colour{200, 100, 50};
    const std::vector<std::uint8_t> adobe = MakeAdobeRgbProfile();
    const struct {
        const char* name;
        std::vector<std::uint8_t> icc;
        Rgb want;
    } photos[] = {
        {"wide", adobe, ReferenceToSrgb(adobe, colour)}, {"srgb", MakeSrgbProfile(), colour}, {"plain", {}, colour}};
    for (const auto& p : photos) {
        PhotoMetadata meta;
        meta.icc = p.icc;
        const std::string name = p.name;
        // PNG keeps the pixels exactly, and 60 pixels across the page are far below the density
        // limit, so the colour read back has not been through any scaling.
        ASSERT_TRUE(SavePictureWithMetadata(dir_ / (name + ".png"), MakeDib24(60, 40, colour), meta,
                                            PictureFileFormat::Png, 0, MetadataPolicy::Keep, "", ""));
        const Outcome r = Cli("print " + Path(name + ".png") + " --pdf " + Path(name + ".pdf"));
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(Shell("pdfimages -png " + Path(name + ".pdf") + " " + Path(name + "-img")).status, 0);
        const ImageBlock embedded = ImgKitFileLoad(dir_ / (name + "-img-000.png"), "", "");
        ASSERT_TRUE(embedded) << name;
        EXPECT_EQ(embedded.Width(), 60);
        const Rgb got = PixelAt(embedded, 30, 20);
        EXPECT_TRUE(std::abs(got.r - p.want.r) <= 1 && std::abs(got.g - p.want.g) <= 1 &&
                    std::abs(got.b - p.want.b) <= 1)
            << name << ": " << got << " for " << p.want;
    }
}

// Without --date the page carries the photo's EXIF shooting date; --date still wins, and the
// setting turned off gives today's.
TEST_F(PrintCli, DateComesFromThePhotosExif)
{
    PhotoMetadata meta;
    meta.exif = MakeExifWithDateTaken("2023:04:05 06:07:08");
    ASSERT_TRUE(SavePictureWithMetadata(dir_ / "taken.jpg", MakeDib24(40, 30, Rgb{0, 0, 255}), meta,
                                        PictureFileFormat::Jpeg, 90, MetadataPolicy::Keep, "", ""));
    // Style 3 is asked for since the default style 0 prints no texts. Gives the date line from its
    // label to the line's end, or an empty string when it is absent. The status is checked with
    // EXPECT, as ASSERT cannot be used in a function that returns a value.
    const auto dateLine = [&](const std::string& extra) {
        const Outcome r = Cli("print " + Path("taken.jpg") + " --pdf " + Path("d.pdf") + " --style 3" + extra);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string text = Shell("pdftotext " + Path("d.pdf") + " -").out;
        const std::size_t at = text.find("撮影日 ： ");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    EXPECT_EQ(dateLine(""), "撮影日 ： 2023.04.05");
    EXPECT_EQ(dateLine(" --date 2004/2/29"), "撮影日 ： 2004.02.29");
    // Each run is a new process that reads its settings afresh, so writing the file between two
    // runs is enough.
    WriteBytes(dir_ / "settings" / "Ostrel" / "Pelvarin.ini", "[General]\nShootingDateFromExif=0\n");
    TOstrel_Date today;
    ASSERT_TRUE(today.SetToday());
    EXPECT_EQ(dateLine(""), "撮影日 ： " + today.text);
}

class ScanCli : public PrintCli {
protected:
    // Writes the list of backends for SANE's loader and returns the variable assignments, with a
    // trailing space, to put before the command; an empty list leaves no scanner to find. As they
    // must come before the program's name, the scan tests call Shell rather than Cli.
    std::string Sane(const std::string& backends)
    {
        WriteBytes(dir_ / "sane" / "dll.conf", backends);
        // The test backend does not free a transfer buffer; it stays loaded, so it can be named.
        WriteBytes(dir_ / "lsan.supp", "leak:libsane-test.so\n");
        return "SANE_CONFIG_DIR=" + Path("sane") + " LSAN_OPTIONS=suppressions=" + Path("lsan.supp") + " ";
    }
    // Sane writes its files into this directory, so it is made before the test body runs.
    void SetUp() override { fs::create_directories(dir_ / "sane"); }
};

TEST_F(ScanCli, OnePageFromTheTestBackend)
{
    // Each file format carries the scan's 50 dots per inch (1969 pixels per metre).
    for (const char* name : {"page.png", "page.jpg", "page.tif"}) {
        const Outcome r =
            Shell(Sane("test\n") + KUMIRONA_CLI + " scan --device test:0 --resolution 50 --mode grey " + Path(name));
        ASSERT_EQ(r.status, 0) << r.err;
        ImgKitFileInfo info;
        ASSERT_TRUE(ImgKitFileType(dir_ / name, info));
        // At 50 dots per inch 157 x 196 pixels is about 80 x 100 mm of paper. 50 / 0.0254 = 1968.5
        // gives the 1969 below, and the tolerance of 1 allows for a format's rounding.
        EXPECT_EQ(info.width, 157);
        EXPECT_EQ(info.height, 196);
        EXPECT_EQ(info.bitCount, 8);
        const ImageBlock page = ImgKitFileLoad(dir_ / name, "", "");
        ASSERT_TRUE(page) << name;
        EXPECT_NEAR(page.Header()->biXPelsPerMeter, 1969, 1) << name;
        EXPECT_NEAR(page.Header()->biYPelsPerMeter, 1969, 1) << name;
    }
}

TEST_F(ScanCli, NoScannerAndWrongOptions)
{
    const Outcome r = Shell(Sane("") + KUMIRONA_CLI + " scan " + Path("page.png"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kumirona-cli: scan: no scanner found\n");
    EXPECT_FALSE(fs::exists(dir_ / "page.png"));
    // With the test backend loaded there is a scanner, so status 2 is about the command line: an
    // unknown mode, no output file, and a file ending that names no known format.
    EXPECT_EQ(Shell(Sane("test\n") + KUMIRONA_CLI + " scan --device test:0 --mode sepia " + Path("p.png")).status, 2);
    EXPECT_EQ(Shell(Sane("test\n") + KUMIRONA_CLI + " scan --device test:0").status, 2);
    EXPECT_EQ(Shell(Sane("test\n") + KUMIRONA_CLI + " scan --device test:0 " + Path("p.xyz")).status, 2);
}

} // namespace
