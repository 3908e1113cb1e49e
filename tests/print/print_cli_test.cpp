// kumirona-cli's print, scan and date commands, run as a user would, with the PDF read back by
// poppler (pdfinfo, pdfimages, pdftotext, pdftoppm) and scans from SANE's test backend.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "imagekit/imgkit.h"
#include "print/page_layout.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

using Outcome = CliResult;

class PrintCli : public ::testing::Test {
protected:
    Outcome Shell(const std::string& command) { return RunShell(command, dir_.path()); }
    Outcome Cli(const std::string& args)
    {
        return Shell(std::string(KUMIRONA_CLI) + " --settings " + ShellQuote((dir_ / "settings").string()) + " " + args);
    }
    std::string Path(const std::string& name) { return ShellQuote((dir_ / name).string()); }
    TempDir dir_;
};

// A P6 picture as pdftoppm writes it.
struct Pixmap {
    int width = 0, height = 0;
    std::string bytes;
    bool Red(int x, int y) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + (static_cast<std::size_t>(y) * width + x) * 3;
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
    in.get();
    p.bytes.assign(std::istreambuf_iterator<char>(in), {});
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
    int left = page.width, top = page.height, right = -1, bottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.Red(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    PrintSettings settings;
    const PageLayout layout = PageLayoutFor(page.width, page.height, 300, 200, settings, {},
                                            [](const std::string&, int) { return TextSize{}; });
    EXPECT_NEAR(left, layout.picture.left, 2);
    EXPECT_NEAR(top, layout.picture.top, 2);
    EXPECT_NEAR(right - left, layout.picture.width, 2);
    EXPECT_NEAR(bottom - top, layout.picture.height, 2);
    EXPECT_NEAR(right - left, page.width * 8 / 10, 2); // 80 % of the page width
}

TEST_F(PrintCli, PaperAndOrientation)
{
    ASSERT_TRUE(ImgKitBmpFileSave(dir_ / "red.bmp", MakeDib24(20, 30, Rgb{255, 0, 0}), "", ""));
    ASSERT_EQ(Cli("print " + Path("red.bmp") + " --pdf " + Path("l.pdf") + " --paper postcard --landscape").status, 0);
    const std::string info = Shell("pdfinfo " + Path("l.pdf")).out;
    EXPECT_NE(info.find("Page size:       419 x 284 pts"), std::string::npos) << info; // 148 x 100 mm
    const std::string text = Shell("pdftotext " + Path("l.pdf") + " -").out;
    EXPECT_EQ(text.find("撮影日"), std::string::npos); // style 0 from the settings: the picture only
}

TEST_F(PrintCli, WrongCommandLinesAndMissingFiles)
{
    EXPECT_EQ(Cli("print " + Path("none.bmp") + " --pdf " + Path("x.pdf")).status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "x.pdf"));
    ASSERT_TRUE(ImgKitBmpFileSave(dir_ / "p.bmp", MakeDib24(4, 4, Rgb{1, 2, 3}), "", ""));
    for (const char* bad : {"--style 4", "--size 29", "--size 101", "--paper A3", "--date 2003.1", "--bogus"})
        EXPECT_EQ(Cli("print " + Path("p.bmp") + " --pdf " + Path("x.pdf") + " " + bad).status, 2) << bad;
    EXPECT_EQ(Cli("print " + Path("p.bmp")).status, 2);
}

TEST_F(PrintCli, DateParseAndAdd)
{
    Outcome r = Cli("date parse 2004.2.29");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "38045 2004.02.29\n");
    EXPECT_EQ(Cli("date parse 99/12/31").out, "36524 1999.12.31\n");
    r = Cli("date add 2004.2.29 1");
    EXPECT_EQ(r.out, "2004.03.01\n");
    EXPECT_EQ(Cli("date add 2000.03.01 -1").out, "2000.02.29\n");
    EXPECT_EQ(Cli("date parse 1.2.3.4").status, 2);
    EXPECT_EQ(Cli("date add 2004.2.29 x").status, 2);
    EXPECT_EQ(Cli("date").status, 2);
}

class ScanCli : public PrintCli {
protected:
    std::string Sane(const std::string& backends)
    {
        WriteBytes(dir_ / "sane" / "dll.conf", backends);
        // The test backend does not free a transfer buffer; it stays loaded, so it can be named.
        WriteBytes(dir_ / "lsan.supp", "leak:libsane-test.so\n");
        return "SANE_CONFIG_DIR=" + Path("sane") + " LSAN_OPTIONS=suppressions=" + Path("lsan.supp") + " ";
    }
    void SetUp() override { fs::create_directories(dir_ / "sane"); }
};

TEST_F(ScanCli, OnePageFromTheTestBackend)
{
    // Each file format carries the scan's 50 dots per inch (1969 pixels per metre).
    for (const char* name : {"page.png", "page.jpg", "page.tif"}) {
        const Outcome r = Shell(Sane("test\n") + KUMIRONA_CLI + " scan --device test:0 --resolution 50 --mode grey " +
                                Path(name));
        ASSERT_EQ(r.status, 0) << r.err;
        ImgKitFileInfo info;
        ASSERT_TRUE(ImgKitFileType(dir_ / name, info));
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
    EXPECT_EQ(Shell(Sane("test\n") + KUMIRONA_CLI + " scan --device test:0 --mode sepia " + Path("p.png")).status, 2);
    EXPECT_EQ(Shell(Sane("test\n") + KUMIRONA_CLI + " scan --device test:0").status, 2);
    EXPECT_EQ(Shell(Sane("test\n") + KUMIRONA_CLI + " scan --device test:0 " + Path("p.xyz")).status, 2);
}

} // namespace
