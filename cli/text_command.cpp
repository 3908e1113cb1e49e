/*
 * Draws a text as a picture and writes it to one file. TextCommand reads and checks every argument
 * before it starts Qt, then renders the letters and hands the picture to WritePicture. The exit
 * status is 0 when the file is written, 2 for a command line that does not fit, and 1 when drawing
 * or saving fails.
 */
#include "cli/text_command.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include <QGuiApplication>
#include <QString>

#include "services/settings_store.h"
#include "cli/operations.h"
#include "cli/options.h"
#include "compose/letter_render.h"

namespace cli {
namespace {

int Usage(const std::string& message)
{
    std::fprintf(stderr, "kumirona-cli: %s\nTry 'kumirona-cli --help'.\n", message.c_str());
    return 2;
}

bool Number(const std::string& text, int low, int high, int& value)
{
    // strtol stops at the first character it cannot use, so *end rejects "12px". The empty text
    // needs its own test because it would read as 0, a valid margin. Values too large for long are
    // clamped by strtol and then fail the range test.
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < low || n > high) return false;
    value = static_cast<int>(n);
    return true;
}

// RRGGBB (a leading # allowed) as 0x00BBGGRR.
bool Colour(std::string text, std::uint32_t& value)
{
    // The "#" goes before the length test, so "#FF8000" and "FF8000" both count six digits.
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6) return false;
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(text.c_str(), &end, 16);
    if (*end != '\0') return false;
    // Red and blue change places and green stays: FF8000 becomes 0x000080FF.
    value = static_cast<std::uint32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    return true;
}

} // namespace

int TextCommand(const std::vector<std::string>& args)
{
    // These defaults stand for each option that is not given; the parsers below write to them only
    // when a value is valid.
    LetterFont font{QStringLiteral("ＭＳ Ｐゴシック"), 20, false, false};
    int margin = 10, antialias = 1;
    std::uint32_t colour = 0x000000, background = 0xFFFFFF;
    Options o;
    std::string error;
    if (!ParseOptions(args, "text",
                      {{"--text", true},
                       {"--font", true},
                       {"--size", true},
                       {"--margin", true},
                       {"--antialias", true},
                       {"--colour", true},
                       {"--background", true},
                       {"--bold", false},
                       {"--italic", false}},
                      o, error))
        return Usage(error);
    if (o.words.size() > 1) return Usage("text needs one OUT, not also " + o.words[1]);
    const std::optional<std::string> out = o.words.empty() ? std::nullopt : std::optional(o.words[0]);
    const std::string* text = o.Value("--text");
    font.bold = o.Has("--bold");
    font.italic = o.Has("--italic");
    if (const std::string* v = o.Value("--font")) font.family = QString::fromStdString(*v);
    // The v && part skips the check when the option is absent, so the default size of 20 passes
    // without an error.
    if (const std::string* v = o.Value("--size"); v && !Number(*v, 1, 9999, font.pointSize))
        return Usage("--size needs a point size from 1 to 9999");
    if (const std::string* v = o.Value("--margin"); v && !Number(*v, 0, 9999, margin))
        return Usage("--margin needs a number of pixels from 0 to 9999");
    if (const std::string* v = o.Value("--antialias"); v && !Number(*v, 0, 1, antialias))
        return Usage("--antialias needs 0 or 1");
    if (const std::string* v = o.Value("--colour"); v && !Colour(*v, colour)) return Usage("--colour needs RRGGBB");
    if (const std::string* v = o.Value("--background"); v && !Colour(*v, background))
        return Usage("--background needs RRGGBB");
    // Checked after the option values, so a bad value is reported before a missing OUT or --text.
    if (!out) return Usage("text needs OUT");
    if (!text) return Usage("text needs --text");
    const std::optional<OutputFormat> format = OutputFormatOf(*out);
    if (!format) return Usage(*out + ": unknown output format (use .jpg, .jpeg, .jpe, .bmp, .tif, .tiff or .png)");

    // Text is drawn with Qt Gui on the offscreen platform unless another is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are declared before it and
    // outlive it. It must exist before the text is rendered, and the platform variable must be set
    // before it is constructed.
    int argc = 1;
    char name[] = "kumirona-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication gui(argc, argv);
    ImageBlock picture =
        RenderLetterImage(QString::fromStdString(*text), font, margin, colour, background, antialias == 1);
    if (!picture) {
        std::fprintf(stderr, "kumirona-cli: %s: the text picture would be larger than a picture may be\n",
                     out->c_str());
        return 1;
    }
    std::string reason;
    // Only JPEG uses the quality, so the stored setting is not read for other formats. The
    // WritePicture overload called here carries no metadata.
    const int quality = *format == OutputFormat::Jpeg ? ReadJpegQuality() : 0;
    if (!WritePicture(*out, picture, *format, quality, reason)) {
        std::fprintf(stderr, "kumirona-cli: %s: %s\n", out->c_str(), reason.c_str());
        return 1;
    }
    return 0;
}

} // namespace cli
