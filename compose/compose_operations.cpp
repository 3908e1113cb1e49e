/*
 * Offers the frame and bubble templates as operations driven by named arguments instead of a
 * window. Each table row passes its arguments to Lay, which finds and loads the template, sizes it
 * by the rule the window uses and composes it. Unlike the window's marker offset, x and y are
 * already picture pixels and are not scaled.
 */
#include "compose/compose_operations.h"

#include <filesystem>
#include <string>
#include <vector>

#include "services/data_folder.h"
#include "compose/template_compose.h"
#include "compose/template_file.h"

namespace {

// A template named by its path, or by its name in the installed or the user's folder of kind.
std::filesystem::path ResolveTemplate(const std::string& kind, const std::string& text)
{
    // With the error code, an unreadable path counts as no file instead of throwing. An existing
    // file wins over a template of the same name.
    std::error_code ec;
    if (std::filesystem::is_regular_file(text, ec)) return text;
    for (const std::filesystem::path& file : ListTemplates({DataFolder(), UserDataFolder()}, kind))
        if (file.filename().string() == text || TemplateName(file) == text) return file;
    // Unmatched text is handed on unchanged, so LoadTemplate fails on it and Lay reports the text
    // together with the reason.
    return text;
}

// Replaces the picture only at the very end, so every failure leaves it untouched.
OperationResult Lay(ImageBlock& picture, const std::string& kind, const OperationArgs& a, bool bubble)
{
    std::string reason;
    const auto t = LoadTemplate(ResolveTemplate(kind, a.File("template")), &reason);
    if (!t) return OperationFailed(a.File("template") + ": " + reason);
    const int s = a.Int("size");
    // "sizing" and, below, "layout" are read for frames only, because the bubble row declares
    // neither.
    const TemplateSize size =
        bubble ? BubbleSize(picture.Width(), picture.Height(), s, t->width, t->height)
               : FrameSize(picture.Width(), picture.Height(), s, a.Int("sizing") == 1, t->width, t->height);
    if (size.width <= 0 || size.height <= 0)
        return OperationFailed(std::string("the ") + (bubble ? "bubble" : "frame") + " would be too small");
    const bool crop = !bubble && a.Int("layout") == 1;
    // Only cropping takes the frame's dimensions for the result; otherwise the picture keeps its
    // own size and needs no check.
    if (crop && !DibSizeAllowed(size.width, size.height)) return OperationFailed("the frame would be too large");
    ImageBlock result = crop ? ComposeOnFrameCanvas(picture, *t, size, a.Int("x"), a.Int("y"))
                             : ComposeOnPicture(picture, *t, size, a.Int("x"), a.Int("y"));
    if (!result) return OperationFailed("out of memory");
    picture = std::move(result);
    return OperationDone();
}

std::vector<Operation> MakeTable()
{
    using param::Choice;
    using param::File;
    using param::Int;
    return {
        {.name = "frame",
         .help = "a photo frame template (a .dfi path, or the name of an installed or own frame) over the picture",
         .params = {File("template"), Int("size", -50, 50, 0, "per cent larger or smaller than the picture"),
                    Choice("sizing", {0, 1}, 0, "0 stretch to the picture, 1 keep the frame's proportions"),
                    Choice("layout", {0, 1}, 0, "0 keep the picture's size, 1 crop the picture to the frame"),
                    Int("x", -65535, 65535, 0, "picture pixels"), Int("y", -65535, 65535, 0, "picture pixels")},
         .fullColourFirst = true, // any depth: made full colour first, as the window does
         .run = [](ImageBlock& p, const OperationArgs& a, Progress&) { return Lay(p, "frame", a, false); },
         .examples = {"template=01_角丸", "template=04_フィルム,size=-50,sizing=1,layout=1,x=-20,y=10"}},
        {.name = "bubble",
         .help = "a speech bubble template (a .dfi path, or the name of an installed or own bubble) on the picture",
         .params = {File("template"), Int("size", -50, 300, 0, "0 gives a third of the picture"),
                    Int("x", -65535, 65535, 0, "picture pixels"), Int("y", -65535, 65535, 0, "picture pixels")},
         .fullColourFirst = true, // any depth: made full colour first, as the window does
         .run = [](ImageBlock& p, const OperationArgs& a, Progress&) { return Lay(p, "bubble", a, true); },
         .examples = {"template=01_まる左", "template=07_叫び,size=300,x=-30,y=5"}},
    };
}

} // namespace

std::span<const Operation> ComposeOperations()
{
    // The returned span points into this vector, so it is static: built on the first call and kept
    // until the program ends.
    static const std::vector<Operation> table = MakeTable();
    return table;
}
