/*
 * Keeps the program's own list of recent files in the settings and adds each opened file to the
 * desktop's shared XBEL list. NoteRecentFile does both: it moves the path to the front of the own
 * list, then has NoteDesktopRecentFile read the shared file, merge one entry and write it back.
 * The merge parses the XML only to find positions and then splices text into the original, so
 * other programs' entries keep their wording and layout. Paths travel as plain bytes and become
 * percent-encoded URIs only inside the XBEL text.
 */
#include "services/recent_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>

#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include "services/settings_store.h"
#include "imagekit/atomic_file.h"

namespace {

constexpr char kGroup[] = "RecentFiles";
constexpr char kBookmarkNs[] = "http://www.freedesktop.org/standards/desktop-bookmarks";
constexpr char kMimeNs[] = "http://www.freedesktop.org/standards/shared-mime-info";
constexpr char kOwner[] = "http://freedesktop.org";
constexpr char kAppName[] = "Kumirona";
// The single quotes belong to the value; Escape turns them into &apos; when it is written as an
// attribute.
constexpr char kAppExec[] = "'kumirona %u'";
// A shared list larger than this is someone else's problem: we leave it alone.
constexpr std::uintmax_t kLargestXbel = 32u << 20;

std::string ValueName(int i)
{
    return "File" + std::to_string(i);
}

// Makes text fit for an attribute value in either kind of quotes. Each input character is handled
// once, so the ampersands of the inserted entities are not escaped again.
std::string Escape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// This declaration and MimeDecl start with a space, so they can be pasted straight after an
// element or attribute, and an empty string can stand in when the prefix is already bound.
std::string BookmarkDecl()
{
    return std::string(" xmlns:bookmark=\"") + kBookmarkNs + "\"";
}
std::string MimeDecl()
{
    return std::string(" xmlns:mime=\"") + kMimeNs + "\"";
}

// The decl argument is empty when an enclosing element already binds the bookmark prefix;
// otherwise the element must carry the declaration itself or the document would no longer parse.
std::string Application(const std::string& decl, const std::string& stamp, long long count)
{
    return "<bookmark:application" + decl + " name=\"" + kAppName + "\" exec=\"" + Escape(kAppExec) + "\" modified=\"" +
           stamp + "\" count=\"" + std::to_string(count) + "\"/>";
}
// The declaration goes on the outer element and the inner one inherits it, hence the empty
// argument. A new registration starts at count 1.
std::string Applications(const std::string& decl, const std::string& stamp)
{
    return "<bookmark:applications" + decl + ">" + Application("", stamp, 1) + "</bookmark:applications>";
}
// Needs both prefixes, as it holds a mime element and a bookmark element; decls therefore carries
// whichever of the two the root does not bind.
std::string Metadata(const std::string& decls, const std::string& mime, const std::string& stamp)
{
    return std::string("<metadata owner=\"") + kOwner + "\"" + decls + "><mime:mime-type type=\"" + Escape(mime) +
           "\"/>" + Applications("", stamp) + "</metadata>";
}
std::string Info(const std::string& decls, const std::string& mime, const std::string& stamp)
{
    return "<info>" + Metadata(decls, mime, stamp) + "</info>";
}
// A complete entry for a path not listed yet, with all three times set to the same stamp. The
// levels below it come from Info, Metadata and Applications, which MergeRecentXbel also uses
// singly to complete an entry that lacks some of them.
std::string Bookmark(const std::string& path, const std::string& decls, const std::string& mime,
                     const std::string& stamp)
{
    return "<bookmark href=\"" + Escape(FileUri(path)) + "\" added=\"" + stamp + "\" modified=\"" + stamp +
           "\" visited=\"" + stamp + "\">\n    " + Info(decls, mime, stamp) + "\n  </bookmark>";
}

// A start tag's text with the named attributes set (replaced where present, added at the end).
// The tag is well-formed, so quotes delimit every value.
std::string WithAttributes(std::string tag, const std::vector<std::pair<std::string, std::string>>& values)
{
    const bool selfClosing = tag.size() >= 2 && tag.compare(tag.size() - 2, 2, "/>") == 0;
    const std::size_t close = tag.size() - (selfClosing ? 2 : 1);
    std::vector<bool> done(values.size(), false);
    std::size_t i = 1;
    while (i < close && !std::isspace(static_cast<unsigned char>(tag[i]))) ++i; // the element's name
    while (i < close) {
        while (i < close && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        const std::size_t nameStart = i;
        while (i < close && tag[i] != '=' && !std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        const std::string name = tag.substr(nameStart, i - nameStart);
        const std::size_t quote = tag.find_first_of("\"'", i);
        if (name.empty() || quote == std::string::npos || quote >= close) break;
        const std::size_t end = tag.find(tag[quote], quote + 1);
        if (end == std::string::npos) break;
        i = end + 1;
        for (std::size_t v = 0; v < values.size(); ++v) {
            if (done[v] || values[v].first != name) continue;
            const std::string value = Escape(values[v].second);
            tag.replace(quote + 1, end - quote - 1, value);
            done[v] = true;
            i = quote + 1 + value.size() + 1;
            break;
        }
    }
    // Attributes that were not found are added in the order given, so a tag without "visited"
    // gains it at its end.
    std::string added;
    for (std::size_t v = 0; v < values.size(); ++v)
        if (!done[v]) added += " " + values[v].first + "=\"" + Escape(values[v].second) + "\"";
    // Measured again, because replaced values may have changed the tag's length.
    const std::size_t at = tag.size() - ((tag.size() >= 2 && tag.compare(tag.size() - 2, 2, "/>") == 0) ? 2 : 1);
    tag.insert(at, added);
    return tag;
}

// Where an element sits in the document, in UTF-16 units of the decoded text.
struct Span {
    qint64 start = -1;    // its start tag's '<'
    qint64 tagEnd = -1;   // after its start tag
    qint64 endStart = -1; // its end tag's '<' (tagEnd when self-closing)
    qint64 end = -1;      // after the element
    QString qualifiedName;
    bool Found() const { return start >= 0; }
    // A self-closing element has no end tag of its own, so the parse loop records the same offset
    // for both fields.
    bool SelfClosing() const { return endStart == end; }
};

// Replaces the range from start up to but not including end, in offsets of the unedited document;
// equal offsets make a pure insertion.
struct Edit {
    qint64 start;
    qint64 end;
    std::string text;
};

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// The edit that puts fragment last inside element.
Edit InsertInto(const QString& doc, const Span& element, const std::string& fragment)
{
    // With a separate end tag, the fragment goes directly before it and nothing is replaced.
    if (!element.SelfClosing()) return {element.endStart, element.endStart, fragment};
    std::string tag = Utf8(doc.mid(element.start, element.tagEnd - element.start));
    tag.erase(tag.size() - 2); // "/>"
    // A self-closing element has to be opened up: <info/> becomes <info>, the fragment and
    // </info>. The qualified name keeps any prefix, so the end tag matches the start tag.
    return {element.start, element.end, tag + ">" + fragment + "</" + Utf8(element.qualifiedName) + ">"};
}

// Tells whether the bytes decode without error. The result is converted to a QString and thrown
// away because decode does its work only on that conversion, and hasError would otherwise have
// nothing to report.
bool ValidUtf8(std::string_view bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)QString(decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
    return !decoder.hasError();
}

} // namespace

// Reads the numbered slots in order. Empty slots are passed over and a repeated path keeps its
// first place, so the result may be shorter than kRecentFileCount.
std::vector<std::string> ReadRecentFiles()
{
    std::vector<std::string> files;
    for (int i = 0; i < kRecentFileCount; ++i) {
        std::string file = PeekSetting(ValueName(i), kGroup);
        if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    return files;
}

void WriteRecentFiles(const std::vector<std::string>& files)
{
    // Every slot is visited, not just those the list fills: with two files, File2 and later
    // compare against an empty string, which clears what a longer list left behind. Names beyond
    // the last slot are ignored.
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::string file = i < int(files.size()) ? files[std::size_t(i)] : std::string();
        // An unchanged value is not written again; a missing one stays missing.
        if (PeekSetting(ValueName(i), kGroup) != file) WriteSetting(ValueName(i), file, kGroup);
    }
}

void ClearRecentFiles()
{
    WriteRecentFiles({});
}

// Removing the path before inserting it moves a known file instead of listing it twice: a, b, c
// with b opened gives b, a, c. At the limit the last name drops out.
std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& path)
{
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    if (files.size() > std::size_t(kRecentFileCount)) files.resize(std::size_t(kRecentFileCount));
    return files;
}

std::filesystem::path DesktopRecentFile()
{
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    const char* data = std::getenv("XDG_DATA_HOME");
    // Without a usable XDG_DATA_HOME the path falls back to .local/share under HOME, and under
    // /tmp when HOME is unset or empty.
    if (data && *data == '/') return std::filesystem::path(data) / "recently-used.xbel";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share" / "recently-used.xbel";
}

std::string FileUri(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::string_view("-._~/!$&'()*+,;=:@").find(char(c)) != std::string_view::npos) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The reverse of FileUri, also for links other programs wrote. Anything but a local file link
// gives an empty string, and the result may hold bytes that are not UTF-8.
std::string PathOfFileUri(std::string_view href)
{
    constexpr std::string_view kScheme = "file://";
    if (href.size() <= kScheme.size() || href.substr(0, kScheme.size()) != kScheme) return {};
    href.remove_prefix(kScheme.size());
    if (href.substr(0, 9) == "localhost") href.remove_prefix(9);
    if (href.empty() || href.front() != '/') return {};
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < href.size(); ++i) {
        // Both digits must be there and be hexadecimal; otherwise the percent sign is kept as an
        // ordinary character. %41 gives 4 * 16 + 1 = 65, the letter A.
        if (href[i] == '%' && i + 2 < href.size() && hex(href[i + 1]) >= 0 && hex(href[i + 2]) >= 0) {
            out += char(hex(href[i + 1]) * 16 + hex(href[i + 2]));
            i += 2;
        } else {
            out += href[i];
        }
    }
    return out;
}

// The time is broken down in UTC because the text ends in Z; local time would be off by the zone's
// distance.
std::string XbelStamp(std::time_t when)
{
    std::tm tm{};
    gmtime_r(&when, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Adds path to the XBEL text or refreshes its entry, in three steps: find the offsets of the root
// and of the path's own entry, plan edits against those offsets, then apply them. It returns false
// for text that is not UTF-8, not well-formed or not XBEL, and out is assigned only on success.
bool MergeRecentXbel(std::string_view existing, const std::string& path, const std::string& mimeType,
                     const std::string& stamp, std::string& out)
{
    // An empty text passes this test too, so a missing, empty or blank list starts a fresh
    // document.
    if (std::all_of(existing.begin(), existing.end(),
                    [](char c) { return std::isspace(static_cast<unsigned char>(c)); })) {
        out =
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"\n      xmlns:bookmark=\"") +
            kBookmarkNs + "\"\n      xmlns:mime=\"" + kMimeNs + "\"\n>\n  " + Bookmark(path, "", mimeType, stamp) +
            "\n</xbel>\n";
        return true;
    }
    // Decoding would put replacement characters where invalid bytes stood, and writing that back
    // would alter entries that are not ours.
    if (!ValidUtf8(existing)) return false;
    const QString doc = QString::fromUtf8(existing.data(), qsizetype(existing.size()));
    QXmlStreamReader reader(doc);
    qint64 previous = 0;
    bool previousWasStart = false;
    int depth = 0;
    bool bindsBookmark = false, bindsMime = false;
    Span root, ours, info, metadata, applications, application;
    bool inOurs = false;
    long long count = 0;
    // Which of ours' descendants the reader is inside, by depth.
    std::vector<Span*> open;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const qint64 tokenEnd = reader.characterOffset();
        // The reader's offset after text has already taken the next tag's '<'; a tag starts at
        // its own '<' (never inside an attribute value, where '<' is not allowed).
        const qint64 tokenStart = doc.lastIndexOf(QLatin1Char('<'), tokenEnd - 1);
        // For <info/> the reader reports a start and an end at the same offset; <info></info>
        // gives two different offsets. This is how the two forms are told apart.
        const bool closesStartTag = token == QXmlStreamReader::EndElement && previousWasStart && tokenEnd == previous;
        previous = tokenEnd;
        previousWasStart = token == QXmlStreamReader::StartElement;
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            Span* which = nullptr;
            const QXmlStreamAttributes attributes = reader.attributes();
            if (depth == 1) {
                if (reader.name() != u"xbel" || !reader.namespaceUri().isEmpty()) return false;
                which = &root;
                // Only declarations on the root count, and only under these exact prefixes, since
                // the inserted fragments use them by name. A binding elsewhere merely leads to a
                // further declaration on the fragment.
                for (const QXmlStreamNamespaceDeclaration& d : reader.namespaceDeclarations()) {
                    if (d.prefix() == u"bookmark" && d.namespaceUri() == QLatin1String(kBookmarkNs))
                        bindsBookmark = true;
                    if (d.prefix() == u"mime" && d.namespaceUri() == QLatin1String(kMimeNs)) bindsMime = true;
                }
            } else if (depth == 2 && !ours.Found() && reader.name() == u"bookmark" && reader.namespaceUri().isEmpty() &&
                       PathOfFileUri(Utf8(attributes.value(QStringLiteral("href")).toString())) == path) {
                // Paths were compared after decoding, so an entry that spells "~" as %7E is still
                // recognised. Only the first match is taken.
                which = &ours;
                inOurs = true;
            } else if (inOurs && depth == 3 && !info.Found() && reader.name() == u"info") {
                which = &info;
            } else if (inOurs && depth == 4 && !metadata.Found() && open.back() == &info &&
                       reader.name() == u"metadata" &&
                       attributes.value(QStringLiteral("owner")) == QLatin1String(kOwner)) {
                // Depth alone is not enough for the nested elements: the enclosing open element
                // must be the chosen one. Another owner's metadata sits at the same depth, and its
                // children must not be taken for ours.
                which = &metadata;
            } else if (inOurs && depth == 5 && !applications.Found() && open.back() == &metadata &&
                       reader.name() == u"applications" && reader.namespaceUri() == QLatin1String(kBookmarkNs)) {
                which = &applications;
            } else if (inOurs && depth == 6 && !application.Found() && open.back() == &applications &&
                       reader.name() == u"application" && reader.namespaceUri() == QLatin1String(kBookmarkNs) &&
                       attributes.value(QStringLiteral("name")) == QLatin1String(kAppName)) {
                which = &application;
                // A missing or unreadable count converts to 0, so the next registration writes 1.
                count = attributes.value(QStringLiteral("count")).toLongLong();
            }
            if (which) {
                which->start = tokenStart;
                which->tagEnd = tokenEnd;
                which->qualifiedName = reader.qualifiedName().toString();
            }
            // Elements of no interest are pushed as null, so that each end tag pops exactly the
            // entry of its own start tag.
            open.push_back(which);
        } else if (token == QXmlStreamReader::EndElement) {
            if (Span* which = open.back()) {
                which->endStart = closesStartTag ? tokenEnd : tokenStart;
                which->end = tokenEnd;
                // From here on, the children of later bookmarks cannot be matched as ours.
                if (which == &ours) inOurs = false;
            }
            open.pop_back();
            --depth;
        }
    }
    // The error shows only after the loop; a document cut off halfway ends up here and yields no
    // edits.
    if (reader.hasError() || !root.Found()) return false;

    // Fragments from the applications level down use only the bookmark prefix, while metadata and
    // anything above it also contain the mime element. Hence the two strings.
    const std::string bookmarkDecl = bindsBookmark ? std::string() : BookmarkDecl();
    const std::string decls = bookmarkDecl + (bindsMime ? std::string() : MimeDecl());
    std::vector<Edit> edits;
    if (!ours.Found()) {
        const std::string entry = "  " + Bookmark(path, decls, mimeType, stamp) + "\n";
        // A new entry goes last in the root, after the existing ones.
        edits.push_back(InsertInto(doc, root, root.SelfClosing() ? "\n" + entry : entry));
    } else {
        // The entry's "added" time and all other attributes stay; only these two are set to the
        // stamp.
        std::string tag = WithAttributes(Utf8(doc.mid(ours.start, ours.tagEnd - ours.start)),
                                         {{"modified", stamp}, {"visited", stamp}});
        // Here tag and content form a single edit, as two edits would both have to replace the end
        // of the same tag. The entry has no namespace and therefore no prefix, so its end tag can
        // be written out.
        if (ours.SelfClosing()) {
            tag.erase(tag.size() - 2);
            edits.push_back({ours.start, ours.end, tag + ">" + Info(decls, mimeType, stamp) + "</bookmark>"});
        } else {
            // The second edit starts at the deepest level the entry already has and supplies just
            // what is missing below it. An entry that only other programs registered thus keeps
            // their application elements and gains ours beside them.
            edits.push_back({ours.start, ours.tagEnd, tag});
            if (application.Found())
                edits.push_back(
                    {application.start, application.end, Application(bookmarkDecl, stamp, std::max(0LL, count) + 1)});
            else if (applications.Found())
                edits.push_back(InsertInto(doc, applications, Application(bookmarkDecl, stamp, 1)));
            else if (metadata.Found()) edits.push_back(InsertInto(doc, metadata, Applications(bookmarkDecl, stamp)));
            else if (info.Found()) edits.push_back(InsertInto(doc, info, Metadata(decls, mimeType, stamp)));
            else edits.push_back(InsertInto(doc, ours, Info(decls, mimeType, stamp)));
        }
    }
    // Edits run from the back to the front, since each one shifts the text behind it: an insertion
    // at 500 leaves a tag at 100 where it was found, but not the other way round. The offsets
    // count UTF-16 units, so the replacing is done on the QString before it is turned into UTF-8.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start > b.start; });
    QString merged = doc;
    for (const Edit& e : edits) merged.replace(e.start, e.end - e.start, QString::fromStdString(e.text));
    out = merged.toStdString();
    return true;
}

// Reads the shared list, merges the entry and writes the whole file back. The results keep two
// cases apart: Malformed means the content could not be merged, Failed means the file could not be
// read or written. Both the size check and the merge come before the write, so a list refused
// there is left as it was.
DesktopRecentResult NoteDesktopRecentFile(const std::filesystem::path& file, const std::string& path,
                                          const std::string& mimeType, std::time_t when)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Remembered now because after the write the file exists either way, and only a newly created
    // one has its mode set below.
    const bool existed = fs::exists(file, ec);
    std::string existing;
    if (existed) {
        if (!fs::is_regular_file(file, ec)) return DesktopRecentResult::Failed;
        const std::uintmax_t size = fs::file_size(file, ec);
        if (ec || size > kLargestXbel) return DesktopRecentResult::Failed;
        std::ifstream in(file, std::ios::binary);
        if (!in) return DesktopRecentResult::Failed;
        existing.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return DesktopRecentResult::Failed;
    } else {
        // The error is not looked at here; the write further down decides the outcome.
        fs::create_directories(file.parent_path(), ec);
    }
    std::string merged;
    if (!MergeRecentXbel(existing, path, mimeType, XbelStamp(when), merged)) return DesktopRecentResult::Malformed;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(merged.data());
    // The user's own link to a synchronised copy stays a link.
    if (!kit::WriteFileAtomically(file, std::span<const std::uint8_t>(bytes, merged.size()), kit::LinkAtTarget::Follow))
        return DesktopRecentResult::Failed;
    // What someone opened is private: a new list is its owner's alone.
    if (!existed) ::chmod(file.c_str(), 0600);
    return DesktopRecentResult::Written;
}

// Goes by the extension alone, in lower case, without opening the file: "A.JPG" gives image/jpeg.
// A name such as ".png" has no extension in the sense of std::filesystem and gets the general
// type, like any unlisted ending.
std::string PictureMimeType(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static const std::pair<const char*, const char*> kTypes[] = {
        {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"}, {".jpe", "image/jpeg"},  {".png", "image/png"},
        {".bmp", "image/bmp"},         {".tif", "image/tiff"},  {".tiff", "image/tiff"}, {".webp", "image/webp"},
        {".jxl", "image/jxl"},         {".gif", "image/gif"},   {".heic", "image/heic"}, {".avif", "image/avif"},
        {".dng", "image/x-adobe-dng"},
    };
    for (const auto& [suffix, type] : kTypes)
        if (ext == suffix) return type;
    return "application/octet-stream";
}

// The program's own list is updated first and does not depend on the desktop's: the result of the
// second step is not used, so a damaged or unwritable shared list raises no message here.
void NoteRecentFile(const std::string& path)
{
    WriteRecentFiles(WithRecentFile(ReadRecentFiles(), path));
    NoteDesktopRecentFile(DesktopRecentFile(), path, PictureMimeType(path), std::time(nullptr));
}
