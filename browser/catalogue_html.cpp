/*
 * Produces an HTML catalogue of a folder: it collects the images, prepares a thumbnail for them in
 * the catalogue folder and builds the page text. CopyMadeThumbnails and MakeCatalogueThumbnails
 * are the two ways to get the CatalogueItem list that BuildCataloguePage lays out as a table. File
 * names are arbitrary bytes, so they pass through EscapeHtml as visible text, and through
 * PercentEncode first when they become links.
 */
#include "browser/catalogue_html.h"

#include <algorithm>
#include <cstdio>

#include "app/file_helpers.h"
#include "browser/file_ops.h"
#include "browser/rename_rule.h"
#include "imagekit/jpeg_scaled.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kEol = "\r\n";

// Length of the valid UTF-8 sequence at s[i], 0 when there is none.
std::size_t Utf8Length(std::string_view s, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = b(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned min = 0, cp = 0;
    // The lead byte gives the length, its payload bits and the smallest code point allowed for
    // that length. E3 81 82 starts with 3 and ends as 0x3042. Bytes that cannot start a sequence
    // give 0.
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07, min = 0x10000;
    else return 0;
    // Must precede the loop, which would otherwise read past the end of a sequence cut off by the
    // end of the text.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // The minimum rejects overlong forms such as E0 80 80; surrogates and values above 0x10FFFF
    // are invalid in UTF-8 as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // Noncharacters and C1 controls are not allowed in HTML text either.
    if ((cp >= 0x80 && cp <= 0x9F) || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE) return 0;
    return n;
}

} // namespace

std::string CatalogueThumbnailName(const fs::path& image)
{
    return "thumb_" + ReplaceExtension(image.filename().string(), ".jpg");
}

std::string CataloguePageName(std::string_view typed)
{
    // Any folder part is dropped, so the page name cannot point outside the chosen folder. An
    // empty result means that no usable name was typed, as with "x/" or "..".
    const std::size_t slash = typed.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? typed : typed.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return {};
    return ReplaceExtension(name, ".html");
}

ThumbSize CatalogueThumbnailSize(int width, int height, int side)
{
    if (width <= 0 || height <= 0) return {};
    // A side below 1 falls back to 100, and larger ones are capped at the shown maximum.
    const int s = side < 1 ? 100 : std::min(side, kShownThumbnailMaxSide);
    ThumbSize t;
    // The longer side becomes s and the other follows in proportion: 400 x 300 with s = 100 gives
    // 100 x 75. At 1000 x 5 the short side would be cut to 0, so both sides are raised to at least
    // 1 afterwards.
    if (height < width) t = {s, static_cast<int>(std::int64_t{s} * height / width)};
    else t = {static_cast<int>(std::int64_t{s} * width / height), s};
    t.width = std::max(t.width, 1);
    t.height = std::max(t.height, 1);
    return t;
}

std::string EscapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8Length(text, i);
        // Each undecodable byte yields one replacement character and the scan moves on by that
        // single byte, so valid text after it is still recognised.
        if (n == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        const char c = text[i++];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // Tab is the only control character kept; line breaks in a file name are replaced too.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) out += kReplacement;
            else out += c;
        }
    }
    return out;
}

std::string PercentEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and give a wrong index into
        // kHex. A space (0x20) becomes %20; "/" is kept so that paths stay paths.
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string BuildCataloguePage(const std::vector<CatalogueItem>& items, const CatalogueOptions& options)
{
    std::string p;
    auto line = [&](std::string_view text) {
        p += text;
        p += kEol;
    };
    line("<html>");
    line("");
    line("<head>");
    line("\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">");
    line("\t<meta name=\"GENERATOR\" content=\"Duver Retouch Sorvane by Ostrel\">");
    line("\t<title>イメージカタログ.</title>");
    line("</head>");
    line("");
    line("<body bgcolor=\"#FFFFFF\">");
    line("\t<p align=\"center\"><font color=\"#000080\" size=\"4\"><strong>" + EscapeHtml(options.title) +
         "</strong></font></p>");
    line("\t<hr>");
    line("\t<div align=\"center\"><center>");
    line("");
    line("\t<table border=\"1\">");
    line("");
    // The lower bound matters: with 0 columns the loop below would never advance.
    const std::size_t columns = static_cast<std::size_t>(std::clamp(options.columns, 1, 99));
    // Each pass writes two table rows, thumbnails and then names, for the same items. Five items
    // in two columns give passes starting at 0, 2 and 4, the last one with a single cell per row.
    for (std::size_t first = 0; first < items.size(); first += columns) {
        const std::size_t last = std::min(items.size(), first + columns);
        auto href = [&](const CatalogueItem& item) {
            // With nameOnly the link holds just the file name and works only if the image lies in
            // the page's folder; otherwise it holds the image's path as stored.
            return EscapeHtml(PercentEncode(options.nameOnly ? item.image.filename().string() : item.image.string()));
        };
        line("<tr>");
        for (std::size_t i = first; i < last; ++i) {
            // Thumbnails are referenced by name alone, so the page has to be written into the
            // folder that holds them.
            const std::string src = EscapeHtml(PercentEncode(items[i].thumbnail.filename().string()));
            if (options.links)
                line("\t<td><center><a href=\"" + href(items[i]) + "\"><img src=\"" + src +
                     "\" border=\"0\"></a></center></td>");
            else
                line("\t<td><center><img src=\"" + src + "\" border=\"0\"></center></td>");
        }
        line("</tr>");
        line("<tr>");
        for (std::size_t i = first; i < last; ++i) {
            const std::string name = EscapeHtml(items[i].image.filename().string());
            if (options.links)
                line("\t<td><center><a href=\"" + href(items[i]) + "\"><font size=\"2\">" + name +
                     "</font></a></center></td>");
            else
                line("\t<td><center><font size=\"2\">" + name + "</font></center></td>");
        }
        line("</tr>");
    }
    line("</table>");
    line("");
    line("</center></div>");
    line("<hr>");
    line("</body>");
    line("");
    line("</html>");
    return p;
}

bool WriteCataloguePage(const fs::path& page, const std::string& html)
{
    return WriteGeneratedFile(page, {reinterpret_cast<const std::uint8_t*>(html.data()), html.size()}, true);
}

std::vector<fs::path> CollectCatalogueImages(const fs::path& folder, std::string_view enableFile)
{
    std::vector<fs::path> images;
    std::error_code ec;
    // The error_code overloads avoid exceptions: a folder that cannot be opened gives an empty
    // list, and an error on the way ends the scan with the images found so far. Subfolders are not
    // entered, and the order is whatever the file system delivers.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsRegularFile(it->path())) continue;
        if (IsOpenableExtension(enableFile, it->path().filename().string())) images.push_back(it->path());
    }
    return images;
}

std::vector<CatalogueItem> CopyMadeThumbnails(const std::vector<fs::path>& images, const fs::path& sourceFolder,
                                              const fs::path& catalogueFolder)
{
    std::vector<CatalogueItem> items;
    const bool sameFolder = sourceFolder.lexically_normal() == catalogueFolder.lexically_normal();
    for (const fs::path& image : images) {
        const fs::path made = ThumbnailPathBeside(image);
        // Images without a made thumbnail are left out of the catalogue altogether.
        if (!IsRegularFile(made)) continue;
        const fs::path thumb = catalogueFolder / CatalogueThumbnailName(image);
        fs::path copied = catalogueFolder / made.filename();
        if (!sameFolder) CopyNoReplace(made, copied);
        RenameNoReplace(copied, thumb);
        items.push_back({image, thumb});
    }
    return items;
}

std::vector<CatalogueItem> MakeCatalogueThumbnails(const std::vector<fs::path>& images, const fs::path& catalogueFolder,
                                                   int side, const FallbackDecoder& fallback,
                                                   const std::function<void()>& step)
{
    std::vector<CatalogueItem> items;
    for (const fs::path& image : images) {
        const fs::path thumb = catalogueFolder / CatalogueThumbnailName(image);
        const ImageBlock picture = MakeReducedPicture(
            image, [side](int w, int h) { return CatalogueThumbnailSize(w, h, side); }, fallback);
        std::vector<std::uint8_t> bytes;
        // A picture that cannot be decoded or encoded gets no thumbnail file, but its item is
        // still added below, so the page lists its name.
        if (picture && EncodeJpeg(picture, kThumbnailQuality, bytes)) WriteGeneratedFile(thumb, bytes, false);
        items.push_back({image, thumb});
        // Runs once per image, including those that failed, so a progress count reaches the number
        // of images.
        if (step) step();
    }
    return items;
}
