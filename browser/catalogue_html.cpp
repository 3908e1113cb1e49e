/*
 * Builds an HTML image catalogue: it lists a folder's images, puts a JPEG thumbnail for each into
 * the catalogue folder and produces the page that shows them. The list from CollectCatalogueImages
 * goes to one of three thumbnail functions, whose items then go to BuildCataloguePage, and its
 * text to WriteCataloguePage. The thumbnail functions settle all picture names through
 * CatalogueNames before writing any picture, and add to the folder's record at the end. That
 * record is what lets a later run replace its own pictures and leave other files alone.
 */
#include "browser/catalogue_html.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

#include "services/file_helpers.h"
#include "browser/file_ops.h"
#include "browser/folder_listing.h"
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
    // min is the smallest code point that needs n bytes. C0, C1 and F5 upwards cannot start a
    // valid sequence, so they fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07, min = 0x10000;
    else return 0;
    // A sequence cut off by the end of the text is invalid; this also keeps the loop below inside
    // s.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E3 81 82 gives 3, then 0xC1, then 0x3042.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Refuses overlong forms (E0 80 AF would give 0x2F, below 0x800), values beyond Unicode and
    // surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // Noncharacters and C1 controls are not allowed in HTML text either.
    if ((cp >= 0x80 && cp <= 0x9F) || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE) return 0;
    return n;
}

// The longest file name the file systems we write to take.
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::string_view kThumbPrefix = "thumb_";

// 32-bit FNV-1a; the unsigned product wraps by design. The value becomes part of file names, so
// another hash would give long-named images different picture names.
std::uint32_t Fnv1a(std::string_view text)
{
    std::uint32_t h = 2166136261u;
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// "thumb_" + stem + tail; when that is too long for a file name, the stem is cut (never inside a
// UTF-8 sequence) and "~" and a short hash of the image's whole name keep it apart from others.
std::string FittedName(std::string_view stem, std::string_view tail, std::string_view imageName)
{
    // The limit counts bytes, not characters, so a name in Japanese reaches it with far fewer
    // characters.
    if (kThumbPrefix.size() + stem.size() + tail.size() <= kMaxNameBytes)
        return std::string(kThumbPrefix) + std::string(stem) + std::string(tail);
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(Fnv1a(imageName)));
    // With the tail ".jpg" this keeps 255 - 6 - 4 - 9 = 236 bytes of the stem. The stem is longer
    // than keep here, so stem[keep] exists; stepping back while it is a continuation byte puts the
    // cut at the start of a character.
    std::size_t keep = kMaxNameBytes - kThumbPrefix.size() - tail.size() - std::strlen(hash);
    while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) --keep;
    return std::string(kThumbPrefix) + std::string(stem.substr(0, keep)) + hash + std::string(tail);
}

// The catalogue picture names of images, in order: the first of a name keeps "thumb_" + its stem
// + ".jpg"; a later image whose name is taken (a.jpg after a.bmp), or whose name holds a file
// that is not one of this folder's recorded catalogue pictures, gets "thumb_" + its whole name
// + ".jpg", then a number. So no two images share a picture and no other file is replaced.
std::vector<fs::path> CatalogueNames(const std::vector<fs::path>& images, const fs::path& catalogueFolder)
{
    const CatalogueRecord record = ReadCatalogueRecord(catalogueFolder);
    std::set<std::string> used;
    std::vector<fs::path> names;
    for (const fs::path& image : images) {
        const std::string whole = image.filename().string();
        // For a.bmp and then a.jpg, the first gets thumb_a.jpg. The second finds that taken and
        // gets thumb_a.jpg.jpg, or thumb_a.jpg_2.jpg if that is occupied as well.
        for (int k = 0;; ++k) {
            std::string name;
            if (k == 0) name = CatalogueThumbnailName(image);
            else if (k == 1) name = FittedName(whole, ".jpg", whole);
            else name = FittedName(whole, "_" + std::to_string(k) + ".jpg", whole);
            // The names are chosen before any picture is written, so the disk cannot show what
            // this run has already given out.
            if (used.count(name)) continue;
            const fs::path candidate = catalogueFolder / name;
            struct stat st {};
            // lstat also sees a dangling symlink as occupying the name. An error other than ENOENT
            // counts as occupied too.
            const bool free = ::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT;
            if (!free && !IsRecordedCataloguePicture(record, candidate)) continue;
            used.insert(name);
            names.push_back(candidate);
            break;
        }
    }
    // One name per image in the same order; the callers pair them by position.
    return names;
}

// Writes one catalogue picture; when that fails, a picture of an earlier catalogue at the name
// goes, so the page never shows an old picture for a new image.
void PutCataloguePicture(const fs::path& thumb, std::span<const std::uint8_t> bytes, bool ok)
{
    // The pictures are written without forcing them to disk, unlike the page.
    if (ok && WriteGeneratedFile(thumb, bytes, false)) return;
    struct stat st {};
    // Only a regular file that the record lists is removed, so a file of the user's at this name
    // stays.
    if (::lstat(thumb.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        IsRecordedCataloguePicture(ReadCatalogueRecord(thumb.parent_path()), thumb))
        ::unlink(thumb.c_str());
}

// Copies the thumbnails made for the images (from) under their catalogue names.
std::vector<CatalogueItem> CopyThumbnails(const std::vector<fs::path>& images, const std::vector<fs::path>& from,
                                          const fs::path& catalogueFolder)
{
    std::vector<CatalogueItem> items;
    const std::vector<fs::path> names = CatalogueNames(images, catalogueFolder);
    std::vector<fs::path> written;
    // images and from run in parallel: from[i] is the thumbnail of images[i].
    for (std::size_t i = 0; i < images.size(); ++i) {
        std::vector<std::uint8_t> bytes;
        const bool read = ReadWholeFile(from[i], kThumbnailMaxBytes, bytes);
        PutCataloguePicture(names[i], bytes, read);
        if (read) written.push_back(names[i]);
        // The item is added even when the copy failed, so the page still lists the image.
        items.push_back({images[i], names[i]});
    }
    RecordCataloguePictures(catalogueFolder, written);
    return items;
}

} // namespace

std::string CatalogueThumbnailName(const fs::path& image)
{
    const std::string whole = image.filename().string();
    const std::string jpg = ReplaceExtension(whole, ".jpg");
    // Dropping the last four bytes takes off the ".jpg" just put on: photo.bmp becomes photo.jpg,
    // then photo, then thumb_photo.jpg. The hash uses the whole name, so long names that differ
    // only in their extension still get different hashes.
    return FittedName(std::string_view(jpg).substr(0, jpg.size() - 4), ".jpg", whole);
}

std::string CataloguePageName(std::string_view typed)
{
    const std::size_t slash = typed.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? typed : typed.substr(slash + 1);
    // Checked after the folder part is cut off, so "dir/" and "dir/.." are refused as well.
    if (name.empty() || name == "." || name == "..") return {};
    return ReplaceExtension(name, ".html");
}

ThumbSize CatalogueThumbnailSize(int width, int height, int side)
{
    if (width <= 0 || height <= 0) return {};
    const int s = side < 1 ? 100 : std::min(side, kShownThumbnailMaxSide);
    ThumbSize t;
    // The longer side becomes s: 4000 x 3000 at 100 gives 100 x 75. The product is formed in 64
    // bits so that large pictures do not overflow it.
    if (height < width) t = {s, static_cast<int>(std::int64_t{s} * height / width)};
    else t = {static_cast<int>(std::int64_t{s} * width / height), s};
    // A very narrow picture would round to nothing: 5000 x 10 at 100 gives a height of 0, raised
    // to 1.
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
        // Only one byte is skipped, so reading resumes at the next possible start: E3 followed by
        // A gives a replacement character and then A.
        if (n == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        // The bytes of a longer sequence are all 0x80 or above, so none of them can be a markup
        // character.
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
            // Line feeds and carriage returns are replaced too, so a file name cannot break a line
            // of the page; a tab is kept.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) out += kReplacement;
            else out += c;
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
    // At least 1, or the loop below would not advance.
    const std::size_t columns = static_cast<std::size_t>(std::clamp(options.columns, 1, 99));
    // Each pass writes two table rows, pictures above and names below. Seven items in five columns
    // give passes over 0..4 and 5..6, the last one with shorter rows.
    for (std::size_t first = 0; first < items.size(); first += columns) {
        const std::size_t last = std::min(items.size(), first + columns);
        // Percent-encoding comes first, since it works on the raw bytes of the name; escaping
        // first would encode the entities into the link.
        auto href = [&](const CatalogueItem& item) {
            return EscapeHtml(PercentEncode(options.nameOnly ? item.image.filename().string() : item.image.string()));
        };
        line("<tr>");
        for (std::size_t i = first; i < last; ++i) {
            // The bare file name resolves only when the page lies in the same folder as the
            // pictures.
            const std::string src = EscapeHtml(PercentEncode(items[i].thumbnail.filename().string()));
            if (options.links)
                line("\t<td><center><a href=\"" + href(items[i]) + "\"><img src=\"" + src +
                     "\" border=\"0\"></a></center></td>");
            else line("\t<td><center><img src=\"" + src + "\" border=\"0\"></center></td>");
        }
        line("</tr>");
        line("<tr>");
        for (std::size_t i = first; i < last; ++i) {
            const std::string name = EscapeHtml(items[i].image.filename().string());
            if (options.links)
                line("\t<td><center><a href=\"" + href(items[i]) + "\"><font size=\"2\">" + name +
                     "</font></a></center></td>");
            else line("\t<td><center><font size=\"2\">" + name + "</font></center></td>");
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
    // true asks for the data to be synced to disk before the rename.
    return WriteGeneratedFile(page, {reinterpret_cast<const std::uint8_t*>(html.data()), html.size()}, true);
}

std::vector<fs::path> CollectCatalogueImages(const fs::path& folder, std::string_view enableFile)
{
    // Full paths, so that links to the images lead there from the page's folder too.
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec).lexically_normal();
    if (ec) absolute = folder;
    // A trailing slash leaves an empty last part: "/photos/" becomes "/photos". The root itself
    // has no such shorter form and stays.
    if (absolute.filename().empty() && absolute.has_parent_path() && absolute != absolute.root_path())
        absolute = absolute.parent_path();
    std::vector<ListedImage> listed = ListFolderImages(absolute, enableFile, SIZE_MAX);
    SortListedImages(listed);
    std::vector<fs::path> images;
    images.reserve(listed.size());
    for (ListedImage& i : listed) images.push_back(std::move(i.path));
    return images;
}

std::vector<CatalogueItem> CopyMadeThumbnails(const std::vector<fs::path>& images, const fs::path& sourceFolder,
                                              const fs::path& catalogueFolder)
{
    (void)sourceFolder; // the thumbnails lie beside their images
    // Both lists grow together, so an image without a thumbnail leaves no gap between them.
    std::vector<fs::path> kept, from;
    for (const fs::path& image : images) {
        const fs::path made = ThumbnailPathBeside(image);
        if (!IsRegularFile(made)) continue;
        kept.push_back(image);
        from.push_back(made);
    }
    return CopyThumbnails(kept, from, catalogueFolder);
}

std::vector<CatalogueItem> CopyCachedThumbnails(const std::vector<fs::path>& images, const fs::path& cacheFolder,
                                                const fs::path& catalogueFolder)
{
    // Without a cache folder there is nothing to copy, and the catalogue folder and its record
    // stay untouched.
    if (cacheFolder.empty()) return {};
    std::vector<fs::path> kept, from;
    for (const fs::path& image : images) {
        const fs::path made = ThumbnailPathIn(cacheFolder, image);
        if (!IsRegularFile(made)) continue;
        kept.push_back(image);
        from.push_back(made);
    }
    return CopyThumbnails(kept, from, catalogueFolder);
}

std::vector<CatalogueItem> MakeCatalogueThumbnails(const std::vector<fs::path>& images, const fs::path& catalogueFolder,
                                                   int side, const FallbackDecoder& fallback,
                                                   const std::function<void()>& step)
{
    std::vector<CatalogueItem> items;
    const std::vector<fs::path> names = CatalogueNames(images, catalogueFolder);
    std::vector<fs::path> written;
    std::size_t next = 0;
    for (const fs::path& image : images) {
        const fs::path thumb = names[next++];
        const ImageBlock picture = MakeReducedPicture(
            image, [side](int w, int h) { return CatalogueThumbnailSize(w, h, side); }, fallback);
        std::vector<std::uint8_t> bytes;
        // An empty picture is tested first and is not given to the encoder; PutCataloguePicture
        // then gets made as false and removes an outdated picture.
        const bool made = picture && EncodeJpeg(picture, kThumbnailQuality, bytes);
        PutCataloguePicture(thumb, bytes, made);
        if (made) written.push_back(thumb);
        items.push_back({image, thumb});
        // step may be empty, and calling an empty std::function throws.
        if (step) step();
    }
    RecordCataloguePictures(catalogueFolder, written);
    return items;
}
