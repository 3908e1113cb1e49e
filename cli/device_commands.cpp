/*
 * Runs three commands of the command-line tool: a picture painted as a page into a PDF file, a
 * page taken from a scanner and saved, and calculations with dates. The exported functions pass
 * their arguments to functions in the unnamed namespace, which parse the options, lay them over
 * stored or default settings and then do the work. Paper, style, scan mode and output format are
 * checked before the picture is loaded or the scanner is started, so a mistake there ends with
 * status 2 and costs no work. Failures after that point end with status 1.
 */
#include "cli/device_commands.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "services/settings_store.h"
#include "cli/operations.h"
#include "cli/options.h"
#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"
#include "imagekit/scan.h"
#include "print/page_layout.h"
#include "print/page_paint.h"
#include "print/photo_date.h"
#include "print/shooting_date.h"

namespace cli {

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kPdfDotsPerInch = 600;

int Usage(const std::string& message)
{
    std::fprintf(stderr, "kumirona-cli: %s\nTry 'kumirona-cli --help'.\n", message.c_str());
    return kUsage;
}

// Callers return its result directly. An empty reason is printed as "failed", so the message does
// not stop after the file name.
int Failed(const std::string& file, const std::string& reason)
{
    std::fprintf(stderr, "kumirona-cli: %s: %s\n", file.c_str(), reason.empty() ? "failed" : reason.c_str());
    return kFailed;
}

// Both bounds are included. The number is parsed straight into value and compared afterwards, so
// --size 120 leaves 120 in the settings and returns false; callers must then give up, as Print and
// Scan do.
bool IntIn(const std::string& text, int lo, int hi, int& value)
{
    return TryParseDecimal(text, value) && value >= lo && value <= hi;
}

// Names are matched exactly, so "a4" gives nullopt and Print reports a usage error. Sizes are
// upright; --landscape is applied later through the page layout.
std::optional<QPageSize> PaperOf(const std::string& name)
{
    if (name == "A4") return QPageSize(QPageSize::A4);
    if (name == "Letter") return QPageSize(QPageSize::Letter);
    if (name == "L") return QPageSize(QSizeF(89, 127), QPageSize::Millimeter, QStringLiteral("L"));
    if (name == "2L") return QPageSize(QSizeF(127, 178), QPageSize::Millimeter, QStringLiteral("2L"));
    if (name == "postcard") return QPageSize(QPageSize::Postcard);
    return std::nullopt;
}

int Print(const std::vector<std::string>& args)
{
    Options p;
    std::string error;
    if (!ParseOptions(args, "print",
                      {{"--pdf", true},
                       {"--style", true},
                       {"--size", true},
                       {"--title", true},
                       {"--date", true},
                       {"--photographer", true},
                       {"--remarks", true},
                       {"--paper", true},
                       {"--landscape", false}},
                      p, error))
        return Usage(error);
    if (p.words.size() != 1) return Usage("print needs one FILE");
    if (!p.values.count("--pdf")) return Usage("print needs --pdf OUT.pdf");
    const std::string& file = p.words[0];
    const std::string& out = p.values["--pdf"];

    PrintSettings settings = LoadPrintSettings();
    if (p.values.count("--style") && !IntIn(p.values["--style"], 0, 3, settings.PrintStyle))
        return Usage("--style must be 0..3");
    if (p.values.count("--size")) {
        if (!IntIn(p.values["--size"], 30, 100, settings.SizeFactor)) return Usage("--size must be 30..100");
        settings.ImageSize = 0;
    }
    PrintTexts texts;
    texts.title = p.values.count("--title") ? p.values["--title"] : "";
    // The photographer falls back to the stored setting, while title and remarks fall back to
    // nothing. Since presence is tested and not content, --photographer with an empty value prints
    // no name even when the settings hold one.
    texts.photographer = p.values.count("--photographer") ? p.values["--photographer"] : settings.Photographer;
    texts.remarks = p.values.count("--remarks") ? p.values["--remarks"] : "";
    texts.fileName = file;
    // The date is checked here, before the picture is loaded; its text goes into the page texts
    // only further down, where the photo's metadata is at hand.
    TOstrel_Date date;
    if (p.values.count("--date") && !date.SetFromText(p.values["--date"]))
        return Usage("--date: not a date: " + p.values["--date"]);
    const std::optional<QPageSize> paper = PaperOf(p.values.count("--paper") ? p.values["--paper"] : "A4");
    if (!paper) return Usage("--paper must be A4, Letter, L, 2L or postcard");

    const ImageBlock picture = ImgKitFileLoad(file, "Kumirona", "画像読込中");
    if (!picture) return Failed(file, ImgKitLastError());
    const PhotoMetadata meta = ReadPhotoMetadata(std::filesystem::path(file));
    // Without --date, the photo's shooting date (when the setting allows it and there is one).
    texts.date = p.values.count("--date") ? date.text : PrintDateText(meta.exif, UseExifShootingDate());

    // The page is painted with Qt Gui on the offscreen platform: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps referring to argc and argv for its whole life, so these three are
    // declared before it and are destroyed after it.
    int qtArgc = 1;
    char name[] = "kumirona-cli";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    const QString outName = QString::fromStdString(out);
    QPdfWriter writer(outName);
    writer.setTitle(QStringLiteral("Kumirona"));
    writer.setCreator(QStringLiteral("Kumirona"));
    writer.setResolution(kPdfDotsPerInch);
    // With zero margins the paint area is the whole sheet. Landscape swaps the sides: A4 becomes
    // 297 x 210 mm.
    writer.setPageLayout(QPageLayout(*paper, p.Has("--landscape") ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QString reason;
    if (!PrintPage(writer, picture, meta.icc, settings, texts, reason)) return Failed(out, reason.toStdString());
    return 0;
}

int Scan(const std::vector<std::string>& args)
{
    Options p;
    std::string error;
    if (!ParseOptions(args, "scan", {{"--device", true}, {"--resolution", true}, {"--mode", true}}, p, error))
        return Usage(error);
    if (p.words.size() != 1) return Usage("scan needs OUT");
    ScanSettings settings;
    if (p.values.count("--resolution") && !IntIn(p.values["--resolution"], 1, 9600, settings.resolution))
        return Usage("--resolution must be 1..9600");
    if (p.values.count("--mode")) {
        settings.mode = p.values["--mode"];
        if (settings.mode != "colour" && settings.mode != "grey" && settings.mode != "lineart")
            return Usage("--mode must be colour, grey or lineart");
    }
    const std::string& out = p.words[0];
    // Settled before the scan, so an output name with an unknown extension does not cost a pass of
    // the scanner.
    const std::optional<OutputFormat> format = OutputFormatOf(out);
    if (!format) return Usage(out + ": unknown output format (use .jpg, .jpeg, .jpe, .bmp, .tif, .tiff or .png)");
    // Without --device, the first device SANE finds.
    const std::string device = p.values.count("--device") ? p.values["--device"] : "";
    ImageBlock picture = ImgKitScan(device, settings, NoScanMonitor());
    if (!picture) return Failed(device.empty() ? "scan" : device, ImgKitLastError());
    if (!WritePicture(out, picture, *format, *format == OutputFormat::Jpeg ? ReadJpegQuality() : 0, error))
        return Failed(out, error);
    return 0;
}

int Date(const std::vector<std::string>& args)
{
    if (args.empty()) return Usage("date needs parse TEXT or add TEXT N");
    TOstrel_Date date;
    if (args[0] == "parse" && args.size() == 2) {
        if (!date.SetFromText(args[1])) return Usage("not a date: " + args[1]);
        std::printf("%d %s\n", date.dayNumber, date.text.c_str());
        return 0;
    }
    if (args[0] == "add" && args.size() == 3) {
        int days = 0;
        // The limit leaves out no useful shift: 1900.01.01 to 9999.12.31 is about 2.96 million
        // days, so a larger number would leave the calendar from whatever date it started. Smaller
        // shifts that still leave it are caught by AddDays below.
        if (!TryParseDecimal(args[2], days) || days < -3000000 || days > 3000000)
            return Usage("add needs a number of days, not " + args[2]);
        if (!date.SetFromText(args[1])) return Usage("not a date: " + args[1]);
        if (!date.AddDays(days))
            return Usage(args[1] + " " + args[2] + " days: the result leaves the calendar (1900.01.01 to 9999.12.31)");
        std::printf("%s\n", date.text.c_str());
        return 0;
    }
    return Usage("date needs parse TEXT or add TEXT N");
}

} // namespace

int PrintCommand(const std::vector<std::string>& args)
{
    return Print(args);
}

int ScanCommand(const std::vector<std::string>& args)
{
    return Scan(args);
}

int DateCommand(const std::vector<std::string>& args)
{
    return Date(args);
}

} // namespace cli
