/*
 * Offers the command line one operation, "combine", and the function that carries it out. A run
 * turns the overlay's name into a path, loads it, brings it to 24 bits and passes both pictures to
 * Combine or CombineKeyed. A failure at any of these stages ends the run with a message, before or
 * instead of a done result.
 */
#include "compose/paste_operations.h"
#include "base/translate_noop.h"

#include <filesystem>
#include <string>
#include <vector>

#include "services/data_folder.h"
#include "core/combine.h"
#include "imagekit/imgkit.h"

namespace {

// A picture named by its path, or by its place in the program's data folder.
std::filesystem::path ResolvePicture(const std::string& text)
{
    // The error_code overloads do not throw, so a path that cannot be examined counts as not being
    // a regular file and the search goes on.
    std::error_code ec;
    if (std::filesystem::is_regular_file(text, ec)) return text;
    const std::filesystem::path shipped = std::filesystem::path(DataFolder()) / text;
    // A file found from the working directory wins over one of the same name in the data folder.
    // When neither exists the text goes back unchanged, and the loader then fails on the name the
    // user typed.
    if (std::filesystem::path(text).is_relative() && std::filesystem::is_regular_file(shipped, ec)) return shipped;
    return text;
}

OperationResult CombineRun(ImageBlock& picture, const OperationArgs& a, Progress& progress)
{
    ImageBlock pasted = ImgKitFileLoad(ResolvePicture(a.File("with")), "", "");
    if (!pasted)
        return OperationFailed(a.File("with") + ": " +
                               (ImgKitLastError().empty() ? "not a picture" : ImgKitLastError()));
    // An overlay already at 24 bits skips the conversion. The check below covers both an empty
    // result and a wrong depth.
    if (pasted.BitCount() != 24) pasted = ImgKitConvertColor(std::move(pasted), 24, 0, 0, "", "");
    if (!pasted || pasted.BitCount() != 24) return OperationFailed(a.File("with") + ": cannot be made full colour");
    const int method = a.Int("method"), transparency = a.Int("transparency");
    const bool done =
        a.Int("key") == 1
            ? CombineKeyed(picture, pasted, a.Int("x"), a.Int("y"), method, transparency, false, {}, progress)
            : Combine(picture, pasted, a.Int("x"), a.Int("y"), method, transparency, progress);
    return done ? OperationDone() : OperationFailed("the pictures cannot be combined");
}

std::vector<Operation> MakeTable()
{
    using param::Choice;
    using param::File;
    using param::Int;
    // The method's upper bound follows kCombineMethods, but the help text lists the methods by
    // hand, so the two must change together. The first example relies on the defaults: method 0,
    // transparency 50, corner at 0, 0 and no key.
    return {
        {.name = "combine",
         .help = "another picture laid over this one (as pasted into it), its top-left corner at x, y",
         .params = {File("with", "the picture to paste (a path, or a file of the data folder)"),
                    Int("method", 0, kCombineMethods - 1, 0,
                        "0 normal, 1 add, 2 subtract, 3 invert pasted, 4 invert base, 5 brighter, 6 darker, "
                        "7 AND, 8 OR, 9 XOR"),
                    Int("transparency", 0, 100, 50, "the picture's weight: 100 keeps it, 0 takes the pasted one"),
                    Int("x", -65535, 65535, 0, "picture pixels"), Int("y", -65535, 65535, 0, "picture pixels"),
                    Choice("key", {0, 1}, 0, "1 leaves out the pasted picture's bottom-left colour")},
         .fullColourFirst = true, // any depth: made full colour first, as the window does
         .progressText = QT_TRANSLATE_NOOP("Kit", "画像合成中"),
         .steps = [](const ImageBlock& p, const OperationArgs&) { return p.Height(); },
         .run = CombineRun,
         .examples = {"with=frame/01_角丸.dft", "with=frame/02_楕円.dft,method=5,transparency=0,x=-20,y=-5,key=1"}},
    };
}

} // namespace

std::span<const Operation> PasteOperations()
{
    // Built on the first call and kept, because the returned span points into this vector.
    static const std::vector<Operation> table = MakeTable();
    return table;
}
