/*
 * Describes one operation that writes a line of text into a picture, and carries it out.
 * InsertText turns the arguments into a pixel height, finds the font size for it, draws the part
 * of the text that can land on the picture and lays that part in place with ComposeLetters. It
 * keeps no state between calls.
 */
#include "compose/letter_operations.h"
#include "base/translate_noop.h"

#include <algorithm>

#include <QGuiApplication>
#include <QString>

#include "compose/letter_layout.h"
#include "compose/letter_render.h"

namespace {

OperationResult InsertText(ImageBlock& picture, const OperationArgs& a, Progress& progress)
{
    // Comes before the text is looked at, so without a QGuiApplication even an empty text fails.
    if (!QGuiApplication::instance()) return OperationFailed("text drawing is not available");
    const QString text = QString::fromStdString(a.Text("text"));
    if (text.isEmpty()) return OperationDone();
    const int w = picture.Width(), h = picture.Height();
    // No preview here: the picture is what is shown, so the floor of the standard size applies.
    const int height = LetterTextHeight(std::min(w, h), a.Int("size"), true);
    LetterFont font{QString::fromStdString(a.Text("font")), 1, a.Int("bold") == 1, a.Int("italic") == 1};
    // The 1 above only fills the field; the search replaces it, using the family and styles
    // already set.
    font.pointSize = PointSizeForHeight(font, height);
    const int mode = a.Int("mode");
    const int shadow = ShadowOffset(height);
    const int left = a.Int("x"), top = a.Int("y");
    // Only what can land on the picture, with its shadow, is drawn.
    const int clipX = -left - shadow, clipY = -top - shadow;
    const std::uint32_t colour = static_cast<std::uint32_t>(a.Colour("colour"));
    const ImageBlock letters = RenderInsertText(text, font, colour, clipX, clipY, w + shadow, h + shadow);
    if (!letters) return OperationDone(); // wholly off the picture
    // With x = -3 and a shadow of 2, clipX is 1: the drawn part lacks the text's first column and
    // goes to column -2. With x at 0 or more nothing is cut at the left and the part starts at x.
    ComposeLetters(picture, letters, left + std::max(clipX, 0), top + std::max(clipY, 0), mode, shadow, progress);
    return OperationDone();
}

} // namespace

// The mode choices are the values of LetterMode and the size choices the steps of LetterSizeStep,
// so InsertText passes both on unchanged. The step count is the picture's height, the row count
// ComposeLetters hands on with its progress.
std::vector<Operation> LetterOperations()
{
    using param::Choice;
    using param::Colour;
    using param::Int;
    using param::Text;
    return {
        {.name = "insert-text",
         .help = "one line of text written into the picture, 3.5 % of its shorter side high at size 0 "
                 "(at least 28 pixels), its top-left corner at x, y",
         .params = {Text("text", std::nullopt, "the text"),
                    Choice("mode", {0, 1, 2, 3, 4}, 0,
                           "0 normal, 1 translucent, 2 inverting, 3 coloured inverting, 4 shadowed"),
                    Choice("size",
                           {50, 40, 30, 20, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -7, -8, -9}, 0,
                           "size step: 50 is +500 %, 0 standard, -9 is -90 %"),
                    Int("x", -65535, 65535, 0, "picture pixels"), Int("y", -65535, 65535, 0, "picture pixels"),
                    Colour("colour", 0x000000, "the text colour"), Choice("bold", {0, 1}, 0, "1 bold"),
                    Choice("italic", {0, 1}, 0, "1 italic"), Text("font", "ＭＳ Ｐゴシック", "a font family")},
         .fullColourFirst = true, // any depth: made full colour first, as the window does
         .progressText = QT_TRANSLATE_NOOP("Kit", "文字入れ中"),
         .steps = [](const ImageBlock& p, const OperationArgs&) { return p.Height(); },
         .run = InsertText,
         .examples = {"text=文字入れ",
                      "text=a\\,b\\=c,mode=4,size=50,x=-3,y=2,colour=FF0000,bold=1,italic=1,font=IPAGothic"}},
    };
}
