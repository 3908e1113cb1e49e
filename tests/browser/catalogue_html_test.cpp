#include "browser/catalogue_html.h"
#include "browser/folder_listing.h"
#include "imagekit/imgkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/browser/browser_support.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

// Checks a page with Python's HTML parser: strict UTF-8, only the tags the catalogue uses, every
// element closed in order, and the values the parser sees (entities resolved, links decoded
// from percent-encoding) equal to the expected ones.
constexpr const char* kChecker = R"PY(
import sys, urllib.parse
from html.parser import HTMLParser
page, expected = sys.argv[1], sys.argv[2]
raw = open(page, 'rb').read()
text = raw.decode('utf-8')  # raises on invalid UTF-8
VOID = {'meta', 'hr', 'img'}
ALLOWED = VOID | {'html', 'head', 'title', 'body', 'p', 'font', 'strong', 'div', 'center', 'table', 'tr', 'td', 'a'}
class Checker(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.errors, self.rows, self.items, self.title = [], [], [], [], None
        self.text = None
    def handle_starttag(self, tag, attrs):
        if tag not in ALLOWED: self.errors.append('tag ' + tag)
        a = dict(attrs)
        if tag == 'tr': self.rows.append(0)
        if tag == 'td': self.rows[-1] += 1
        if tag == 'img': self.items.append({'src': a.get('src')})
        if tag == 'a': self.last_href = a.get('href')
        if tag == 'strong' or (tag == 'font' and len(self.rows) % 2 == 0 and self.rows): self.text = ''
        if tag not in VOID: self.stack.append(tag)
    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag: self.errors.append('end ' + tag + ' in ' + str(self.stack)); return
        self.stack.pop()
        if tag == 'strong': self.title, self.text = self.text, None
        if tag == 'font' and self.text is not None:
            self.names.append((self.text, getattr(self, 'last_href', None))); self.text = None
    def handle_data(self, data):
        if self.text is not None: self.text += data
    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
c = Checker(); c.names = []
c.feed(text); c.close()
if c.stack: c.errors.append('unclosed ' + str(c.stack))
got = ['title ' + c.title.encode().hex(), 'cells ' + ','.join(map(str, c.rows))]
for i, item in enumerate(c.items):
    name, href = c.names[i]
    h = '-' if href is None else urllib.parse.unquote_to_bytes(href).hex()
    got.append('item %s %s %s' % (urllib.parse.unquote_to_bytes(item['src']).hex(), name.encode().hex(), h))
want = open(expected).read().split('\n')[:-1]
if got != want: c.errors.append('got\n' + '\n'.join(got) + '\nwant\n' + '\n'.join(want))
print('\n'.join(c.errors))
sys.exit(1 if c.errors else 0)
)PY";

// Lower-case digits, two per byte, to match what bytes.hex() prints in the checker: "A" (0x41)
// gives "41".
std::string Hex(std::string_view s)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string h;
    for (char ch : s) {
        // Where char is signed, a byte such as 0xFF would be negative and the shift below would
        // index before the table.
        const auto c = static_cast<unsigned char>(ch);
        h += kHex[c >> 4];
        h += kHex[c & 15];
    }
    return h;
}

// The two strings differ only where the page cannot show the stored bytes, as for a name with a
// line feed; links are still checked against image.
struct Expected {
    std::string image; // file name as stored
    std::string shown; // as the page must show it
};

// Builds the page for the images under folder and lets the checker compare.
void CheckPage(const std::vector<Expected>& names, const CatalogueOptions& options, const std::string& shownTitle,
               const std::string& cells)
{
    TempDir dir;
    // Nothing is created here. Only the path text reaches the page, so the names may hold bytes
    // that some file systems would refuse.
    const fs::path folder = "/photos/trip";
    std::vector<CatalogueItem> items;
    for (const Expected& e : names) items.push_back({folder / e.image, dir / CatalogueThumbnailName(e.image)});
    const fs::path page = dir / "album.html";
    ASSERT_TRUE(WriteCataloguePage(page, BuildCataloguePage(items, options)));
    // cells lists the number of td cells in each table row, top to bottom, in the form the checker
    // joins them.
    std::string expected = "title " + Hex(shownTitle) + "\ncells " + cells + "\n";
    for (const CatalogueItem& item : items) {
        // items was filled in the order of names and is contiguous, so the distance from its start
        // is the index of the matching entry.
        const std::string shown = names[static_cast<std::size_t>(&item - items.data())].shown;
        // The checker undoes percent-encoding before it makes hex, so the raw bytes of the path
        // are expected here, and "-" stands for a missing href.
        const std::string href =
            !options.links ? "-" : Hex(options.nameOnly ? item.image.filename().string() : item.image.string());
        // The src must be the bare thumbnail name, which works because page and thumbnails lie in
        // the same folder.
        expected += "item " + Hex(item.thumbnail.filename().string()) + " " + Hex(shown) + " " + href + "\n";
    }
    // The checker splits at line feeds and drops the last piece, so the text has to end in one or
    // the last item would go uncompared.
    WriteBytes(dir / "expected.txt", expected);
    WriteBytes(dir / "check.py", kChecker);
    // The page comes first and the expected values second, as the script reads its arguments.
    // Redirecting stderr too puts a Python traceback into out.txt, where the failure message below
    // picks it up.
    const std::string command = "python3 '" + (dir / "check.py").string() + "' '" + page.string() + "' '" +
                                (dir / "expected.txt").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    // A missing python3 also gives a non-zero status, so the test then fails instead of passing
    // unchecked.
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << ReadBytes(dir / "out.txt");
}

TEST(Catalogue, NamesAndPage)
{
    // The stem keeps its case; only the extension is lower-cased.
    EXPECT_EQ(CatalogueThumbnailName("/p/IMG_0001.JPG"), "thumb_IMG_0001.jpg");
    EXPECT_EQ(CataloguePageName("album.txt"), "album.html");
    EXPECT_EQ(CataloguePageName("album"), "album.html");
    // Only the last path component counts, so a typed path cannot move the page to another folder;
    // without a usable component the result is empty.
    EXPECT_EQ(CataloguePageName("../../etc/album"), "album.html");
    EXPECT_EQ(CataloguePageName(".."), "");
    EXPECT_EQ(CataloguePageName("x/"), "");
    // The longer side becomes 100 and the other follows the ratio: 480 * 100 / 640 = 75.
    EXPECT_EQ(CatalogueThumbnailSize(640, 480, 100), (ThumbSize{100, 75}));
    EXPECT_EQ(CatalogueThumbnailSize(480, 640, 100), (ThumbSize{75, 100}));
    EXPECT_EQ(CatalogueThumbnailSize(300, 300, 100), (ThumbSize{100, 100}));
    // A side of 0 gives the same size as a side of 100.
    EXPECT_EQ(CatalogueThumbnailSize(640, 480, 0), (ThumbSize{100, 75}));
}

TEST(Catalogue, TwelveImagesInFiveColumns)
{
    std::vector<Expected> names;
    for (int i = 0; i < 12; ++i)
        names.push_back({"IMG_" + std::to_string(i) + ".JPG", "IMG_" + std::to_string(i) + ".JPG"});
    CatalogueOptions o;
    o.title = "Trip & Co";
    CheckPage(names, o, "Trip & Co", "5,5,5,5,2,2");
    o.links = true;
    CheckPage(names, o, "Trip & Co", "5,5,5,5,2,2");
    o.nameOnly = true;
    CheckPage(names, o, "Trip & Co", "5,5,5,5,2,2");
}

TEST(Catalogue, HostileNamesStayText)
{
    // U+FFFD in UTF-8. It replaces a line feed, and each invalid byte separately, so 0xFF 0xFE
    // shows as two of them.
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<Expected> names = {
        {"<img src=x onerror=alert(1)>.jpg", "<img src=x onerror=alert(1)>.jpg"},
        {"a\"b'c.jpg", "a\"b'c.jpg"},
        {"fish & chips.jpg", "fish & chips.jpg"},
        {"line\nbreak.jpg", "line" + fffd + "break.jpg"},
        {"bad\xFF\xFEutf.jpg", "bad" + fffd + fffd + "utf.jpg"},
        {"写真 #1?.jpg", "写真 #1?.jpg"},
        {"<td><tr><table>.jpg", "<td><tr><table>.jpg"},
        {"&amp;.jpg", "&amp;.jpg"},
    };
    CatalogueOptions o;
    o.title = "<script>alert(1)</script> & \"quotes\"";
    // Eight images in three columns make groups of 3, 3 and 2, again with two rows per group.
    o.columns = 3;
    // Links must decode to the stored bytes, 0xFF and the line feed included, although the shown
    // text has replacements. An unescaped "#" or "?" would end the path part of the link.
    o.links = true;
    CheckPage(names, o, o.title, "3,3,3,3,2,2");
    o.nameOnly = true;
    CheckPage(names, o, o.title, "3,3,3,3,2,2");
}

TEST(Catalogue, PageDeclaresUtf8AndEndsLinesWithCrLf)
{
    const std::string page = BuildCataloguePage({}, CatalogueOptions{});
    EXPECT_NE(page.find("charset=UTF-8"), std::string::npos);
    // Six characters of tag plus CR and LF make 8; the closing tag is one longer, hence 9 below.
    EXPECT_EQ(page.substr(0, 8), "<html>\r\n");
    EXPECT_EQ(page.substr(page.size() - 9), "</html>\r\n");
}

TEST(Catalogue, CopiedThumbnailsTakeTheirCatalogueNames)
{
    TempDir dir;
    const fs::path src = dir / "src", out = dir / "out";
    fs::create_directories(src);
    fs::create_directories(out);
    // The images may be empty and the thumbnails plain text, since this test follows only names
    // and bytes.
    WriteBytes(src / "a.jpg", "");
    WriteBytes(src / "a.sam", "thumb a");
    WriteBytes(src / "b.jpg", "");
    WriteBytes(src / "c.jpg", ""); // no thumbnails beside b and c: both dropped
    WriteBytes(src / "d.jpg", "");
    WriteBytes(src / "d.sam", "thumb d");
    WriteBytes(out / "thumb_d.jpg", "older");
    const auto items = CopyMadeThumbnails({src / "a.jpg", src / "b.jpg", src / "c.jpg", src / "d.jpg"}, src, out);
    // a and d remain: d is listed although its copy was not made, because a file of its catalogue
    // name already exists.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(ReadBytes(out / "thumb_a.jpg"), "thumb a");
    EXPECT_EQ(ReadBytes(out / "thumb_d.jpg"), "older"); // a taken name is left as it is
    // The source is still there, so thumbnails are copied and not moved.
    EXPECT_EQ(ReadBytes(src / "a.sam"), "thumb a");
}

TEST(Catalogue, NewThumbnailsOfSideS)
{
    TempDir dir;
    WriteBytes(dir / "junk.jpg", "x");
    int steps = 0;
    // The callback counts progress per image, and an unreadable image counts as a step too.
    const auto items = MakeCatalogueThumbnails({dir / "junk.jpg"}, dir.path(), 100, {}, [&] { ++steps; });
    EXPECT_EQ(steps, 1);
    ASSERT_EQ(items.size(), 1u); // kept in the list without a thumbnail
    EXPECT_FALSE(fs::exists(dir / "thumb_junk.jpg"));
}

// Two images of one name and different extensions get two pictures: the first in name order keeps
// the usual name; a name too long for "thumb_" is cut with a hash and still written.
TEST(Catalogue, PictureNamesNeverShareAndAlwaysFit)
{
    TempDir dir;
    const fs::path src = dir / "src", out = dir / "out";
    fs::create_directories(src);
    fs::create_directories(out);
    WriteJpegPicture(src / "same.jpg", 64, 48);
    WriteJpegPicture(src / "same.bmp", 48, 64); // a JPEG under another extension
    std::string longStem;
    while (longStem.size() < 246) longStem += "写"; // 3 bytes each: 246 bytes, + ".jpg" = 250
    WriteJpegPicture(src / (longStem + ".jpg"), 30, 20);
    const std::vector<fs::path> images = CollectCatalogueImages(src, "");
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].filename(), "same.bmp"); // name order
    EXPECT_EQ(images[1].filename(), "same.jpg");
    const auto items = MakeCatalogueThumbnails(images, out, 100, {});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].thumbnail, out / "thumb_same.jpg");
    EXPECT_EQ(items[1].thumbnail, out / "thumb_same.jpg.jpg");
    ImgKitFileInfo a, b;
    ASSERT_TRUE(ImgKitFileType(items[0].thumbnail, a) && ImgKitFileType(items[1].thumbnail, b));
    EXPECT_EQ(a.width, 75);  // same.bmp, upright
    EXPECT_EQ(b.width, 100); // same.jpg, wide
    const std::string name = items[2].thumbnail.filename().string();
    EXPECT_LE(name.size(), 255u);
    EXPECT_TRUE(name.starts_with("thumb_写写"));
    EXPECT_EQ(name.substr(name.size() - 13, 1), "~");
    EXPECT_TRUE(fs::exists(items[2].thumbnail));
    EXPECT_EQ(CatalogueThumbnailName(src / (longStem + ".jpg")), name);
    EXPECT_EQ(EscapeHtml(name), name); // cut between characters, so still UTF-8
}

// The record names exactly what the catalogue wrote: a file of the user's under a catalogue
// name is listed and never replaced, a recorded picture is replaced by the next catalogue, and a
// record naming a photo that does not match it hides nothing.
TEST(Catalogue, RecordedPicturesAreKnownExactly)
{
    TempDir dir;
    const fs::path f = dir.path();
    WriteJpegPicture(f / "a.jpg", 64, 48);
    WriteJpegPicture(f / "thumb_b.jpg", 40, 40); // the user's photo
    WriteJpegPicture(f / "b.jpg", 48, 64);
    WriteBytes(f / "thumb_b.jpg.jpg", "the user's too"); // listed, though no decoder reads it
    auto items = MakeCatalogueThumbnails(CollectCatalogueImages(f, ""), f, 100, {});
    ASSERT_EQ(items.size(), 4u);                            // a, b, thumb_b, thumb_b.jpg
    EXPECT_EQ(items[1].thumbnail, f / "thumb_b.jpg_2.jpg"); // both of b's names hold files of the user's
    EXPECT_EQ(ReadBytes(f / "thumb_b.jpg.jpg"), "the user's too");
    const CatalogueRecord record = ReadCatalogueRecord(f);
    EXPECT_EQ(record.size(), 3u);
    EXPECT_TRUE(IsRecordedCataloguePicture(record, f / "thumb_a.jpg"));
    EXPECT_FALSE(IsRecordedCataloguePicture(record, f / "thumb_b.jpg"));

    // The next catalogue sees the same three images and rewrites its own pictures in place.
    items = MakeCatalogueThumbnails(CollectCatalogueImages(f, ""), f, 50, {});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].thumbnail, f / "thumb_a.jpg");
    ImgKitFileInfo info;
    ASSERT_TRUE(ImgKitFileType(f / "thumb_a.jpg", info));
    EXPECT_EQ(info.width, 50);
    EXPECT_EQ(items[1].thumbnail, f / "thumb_b.jpg_2.jpg");
    EXPECT_EQ(ListFolderImages(f, "").size(), 4u);

    // A planted record cannot hide a photo whose size and time it does not know.
    WriteBytes(f / kCatalogueRecordName, "kumirona catalogue pictures 1\n12 1.000000000 a.jpg\n");
    EXPECT_EQ(ListFolderImages(f, "").size(), 4u + 3u);
}

} // namespace
