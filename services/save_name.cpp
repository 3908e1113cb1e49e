/*
 * Turns captions and typed names into save decisions by looking at little more than their
 * extension: which dialog filter to select, which name to propose, which format to write.
 * ProposedSaveName finds a base name and passes it through ApplyDateMark; the caller supplies the
 * existence test, so here only BaseNameExists reads the disk. The filter numbers of
 * SaveFilterIndexFor and WithFilterExtension are one shared numbering and have to change together.
 * Nothing is kept between calls.
 */
#include "services/save_name.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of UTF-8 names may be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string ExtensionOf(std::string_view name)
{
    const std::filesystem::path p{std::string(name)};
    return Lower(p.extension().string());
}

bool IsDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace

int SaveFilterIndexFor(std::string_view caption, int previous)
{
    const std::string ext = ExtensionOf(caption);
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe") return 1;
    if (ext == ".bmp") return 2;
    if (ext == ".tif" || ext == ".tiff") return 3;
    if (ext == ".png") return 4;
    if (ext == ".webp") return 5;
    if (ext == ".jxl") return 6;
    return previous;
}

std::string ApplyDateMark(std::string_view name, std::string_view today)
{
    // The length test comes first, so name[9] stays in range. "[12345678]cat" becomes "cat", while
    // "[1234567a]cat" keeps its bracket and gets the new mark in front of it.
    if (name.size() >= 10 && name[0] == '[' && name[9] == ']' && IsDigits(name.substr(1, 8))) name.remove_prefix(10);
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) about "[" + std::string.
    std::string marked;
    marked.reserve(today.size() + name.size() + 2);
    marked += '[';
    marked += today;
    marked += ']';
    marked += name;
    return marked;
}

std::string ProposedSaveName(std::string_view caption, std::string_view today,
                             const std::function<bool(const std::string& base)>& baseExists)
{
    std::string base;
    if (caption == kNewImageCaption) {
        // n = 7 tries "Image007". If all 999 are taken, the loop ends with "Image999" as the
        // proposal.
        for (int n = 1; n <= 999; ++n) {
            char text[24]; // room for any int, as the compiler checks
            std::snprintf(text, sizeof text, "Image%3.3d", n);
            base = text;
            if (!baseExists(base)) break;
        }
    } else {
        base = std::filesystem::path{std::string(caption)}.stem().string();
    }
    return ApplyDateMark(base, today);
}

bool BaseNameExists(const std::filesystem::path& folder, const std::string& base)
{
    std::error_code ec;
    // The error_code forms keep a folder error from throwing: a folder that cannot be read counts
    // as holding no such name.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().stem().string() == base) return true;
    }
    return false;
}

std::string WithFilterExtension(const std::string& name, int filterIndex)
{
    if (!std::filesystem::path(name).extension().empty()) return name;
    switch (filterIndex) {
    case 2: return name + ".bmp";
    case 3: return name + ".tif";
    case 4: return name + ".png";
    case 5: return name + ".webp";
    case 6: return name + ".jxl";
    default: return name + ".jpg";
    }
}

SaveFormat SaveAsFormat(std::string_view name)
{
    const std::string ext = ExtensionOf(name);
    if (ext == ".jpg" || ext == ".jpeg") return SaveFormat::Jpeg;
    if (ext == ".bmp") return SaveFormat::Bmp;
    if (ext == ".tif" || ext == ".tiff") return SaveFormat::Tiff;
    if (ext == ".png") return SaveFormat::Png;
    if (ext == ".webp") return SaveFormat::Webp;
    if (ext == ".jxl") return SaveFormat::Jxl;
    return SaveFormat::Unsupported;
}

SaveFormat OverwriteFormat(std::string_view caption)
{
    // Shorter captions must leave here, since size() - 4 would wrap around and make substr throw.
    if (caption == kNewImageCaption || caption.size() < 4) return SaveFormat::Unsupported;
    const std::string last = Lower(caption.substr(caption.size() - 4));
    if (last == ".jpg" || last == "jpeg") return SaveFormat::Jpeg;
    if (last == ".bmp") return SaveFormat::Bmp;
    if (last == ".tif" || last == "tiff") return SaveFormat::Tiff;
    if (last == ".png") return SaveFormat::Png;
    if (last == "webp") return SaveFormat::Webp;
    if (last == ".jxl") return SaveFormat::Jxl;
    return SaveFormat::Unsupported;
}

JpegCheck CheckJpegOverwrite(int bitDepth, bool gray)
{
    // Depth is tested first, so gray matters only below 16 bits: 8 bits without gray gives
    // NeedsFullColour, 4 bits with gray gives NeedsGray256.
    if (bitDepth >= 16) return JpegCheck::Ok;
    if (!gray) return JpegCheck::NeedsFullColour;
    if (bitDepth != 8) return JpegCheck::NeedsGray256;
    return JpegCheck::Ok;
}

std::string FolderOf(const std::string& file)
{
    std::string folder = std::filesystem::path(file).parent_path().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}
