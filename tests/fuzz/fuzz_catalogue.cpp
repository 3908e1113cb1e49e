// Fuzz target: the catalogue's escaping of file names from outside. The input is a list of names
// (split at NUL bytes; the first is the page title). For each name:
//  - EscapeHtml gives valid UTF-8 with no markup character left bare, and escaping its unescaped
//    text again gives the same page text (what the browser reads back is what was meant);
//  - PercentEncode keeps only the bytes a link may hold bare and decodes back to the name;
//  - the hidden record's encoding (kept bytes printable, "%" encoded) decodes back too;
//  - the catalogue picture's and the page's names are single file names of at most 255 bytes.
// The whole page built from the list is valid UTF-8 with one cell pair per name.

#include <string>
#include <string_view>
#include <vector>

#include "browser/catalogue_html.h"
#include "browser/file_ops.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::Require;
using fuzz::ValidUtf8;

// What a browser reads from the escaped text: the five entities back to their characters.
std::string UnescapeHtml(std::string_view s)
{
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool matched = false;
        if (s[i] == '&')
            for (const auto& [entity, c] : kEntities)
                if (s.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size();
                    matched = true;
                    break;
                }
        Require(matched || s[i] != '&', "a bare & in escaped text");
        if (!matched) out += s[i++];
    }
    return out;
}

int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecode(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        Require(i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0, "a broken %XX escape");
        out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
        i += 2;
    }
    return out;
}

bool LinkByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/' || c == '%';
}

bool RecordByte(unsigned char c)
{
    return c > 0x20 && c < 0x7F && c != '%';
}

bool SingleName(std::string_view name)
{
    return !name.empty() && name.size() <= 255 && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name != "." && name != "..";
}

void CheckName(std::string_view name)
{
    const std::string escaped = EscapeHtml(name);
    Require(ValidUtf8(escaped), "escaped text is not UTF-8");
    for (char c : escaped) {
        Require(c != '<' && c != '>' && c != '"' && c != '\'', "a markup character left bare");
        Require(static_cast<unsigned char>(c) >= 0x20 || c == '\t', "a control character left in the page");
    }
    const std::string read = UnescapeHtml(escaped);
    Require(EscapeHtml(read) == escaped, "the text a browser reads does not escape back to the page's");
    if (ValidUtf8(name) && escaped.find("\xEF\xBF\xBD") == std::string::npos)
        Require(read == name, "a clean name does not come back from its escaped text");

    const std::string link = PercentEncode(name);
    for (char c : link) Require(LinkByte(static_cast<unsigned char>(c)), "a link byte left bare");
    Require(PercentDecode(link) == name, "a link does not decode back to the name");
    const std::string recorded = PercentEncode(name, RecordByte);
    for (char c : recorded) Require(RecordByte(static_cast<unsigned char>(c)) || c == '%', "a record byte left bare");
    Require(PercentDecode(recorded) == name, "a record entry does not decode back to the name");

    if (SingleName(name)) {
        const std::string thumb = CatalogueThumbnailName(name);
        Require(SingleName(thumb), "the catalogue picture's name is not one file name");
        Require(thumb.rfind("thumb_", 0) == 0 && thumb.size() >= 10 && thumb.substr(thumb.size() - 4) == ".jpg",
                "the catalogue picture's name lost its prefix or extension");
        if (ValidUtf8(name)) Require(ValidUtf8(thumb), "the catalogue picture's name was cut inside a character");
    }
    const std::string page = CataloguePageName(name);
    if (!page.empty())
        Require(page.find('/') == std::string::npos && page.size() >= 5 && page.substr(page.size() - 5) == ".html",
                "the page's name is not a file name ending in .html");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names;
    for (std::size_t at = 0; at <= text.size() && names.size() < 64;) {
        std::size_t end = text.find('\0', at);
        if (end == std::string_view::npos) end = text.size();
        names.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    for (const std::string& name : names) CheckName(name);

    CatalogueOptions options;
    options.title = names.front();
    options.columns = size ? data[0] % 101 : 5;
    options.links = size > 1 && (data[1] & 1);
    options.nameOnly = size > 1 && (data[1] & 2);
    std::vector<CatalogueItem> items;
    for (std::size_t i = 1; i < names.size(); ++i)
        if (!names[i].empty()) items.push_back({"/photos/" + names[i], CatalogueThumbnailName(names[i])});
    const std::string page = BuildCataloguePage(items, options);
    Require(ValidUtf8(page), "the page is not UTF-8");
    std::size_t cells = 0;
    for (std::size_t at = page.find("<td>"); at != std::string::npos; at = page.find("<td>", at + 1)) ++cells;
    Require(cells == 2 * items.size(), "not one picture cell and one name cell per image");
    return 0;
}
