/*
 * Checks the thumbnails exchanged with desktop file managers: their names, sizes, text chunks and
 * permissions, and when one may be used in place of decoding the photo. The fixture gives each
 * test a photo with a fixed modification time and a cache root of its own, so the expected paths
 * and chunk values are known beforehand. PNG files are made and inspected through helpers that
 * call libpng directly, so an error common to the program's own writer and reader would still
 * show. The later tests run whole thumbnail builds and tell from pixel colours which source was
 * used.
 */
#include "browser/shared_thumbnails.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <sys/stat.h>

#include "browser/thumbnail_build.h"
#include "imagekit/imgkit.h"
#include "tests/browser/browser_support.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

// ---- PNG files made and read with libpng alone, as a file manager would ----

struct PngFile {
    // colourType is the type stored in the file, noted before the reader converts the rows for
    // rgb.
    int width = 0, height = 0, colourType = 0;
    std::map<std::string, std::string> text;
    std::vector<std::uint8_t> rgb; // top row first
};

// libpng requires that an error handler does not return. This one jumps back to the setjmp in
// whichever step function is running, which then returns false.
void OnError(png_structp png, png_const_charp)
{
    std::longjmp(png_jmpbuf(png), 1);
}

// The caller owns rows and out because longjmp runs no destructors: a vector local to this
// function could leak when libpng reports an error halfway.
bool ReadPngSteps(png_structp png, png_infop info, FILE* f, PngFile* out, std::vector<png_bytep>* rows)
{
    // setjmp gives 0 when first passed and 1 when OnError jumps back here, so it must stand before
    // the libpng calls that may fail.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_read_info(png, info);
    out->width = static_cast<int>(png_get_image_width(png, info));
    out->height = static_cast<int>(png_get_image_height(png, info));
    out->colourType = png_get_color_type(png, info);
    // Palette entries are expanded to RGB and alpha is dropped, leaving three bytes a pixel for
    // 8-bit colour pictures, which the buffer size below counts on. png_read_update_info must
    // follow these requests for them to take effect.
    png_set_expand(png);
    png_set_strip_alpha(png);
    png_read_update_info(png, info);
    out->rgb.resize(static_cast<std::size_t>(out->width) * out->height * 3);
    rows->resize(static_cast<std::size_t>(out->height));
    // The row pointers lead into out->rgb, so it must not be resized again before the image is
    // read.
    for (int y = 0; y < out->height; ++y) (*rows)[static_cast<std::size_t>(y)] = out->rgb.data() + y * out->width * 3;
    png_read_image(png, rows->data());
    // Text chunks may also come after the pixels. Reading to the end before asking for the text
    // picks those up as well.
    png_read_end(png, info);
    png_textp t = nullptr;
    int n = 0;
    png_get_text(png, info, &t, &n);
    for (int i = 0; i < n; ++i) out->text[t[i].key] = t[i].text;
    return true;
}

bool ReadPng(const fs::path& file, PngFile& out)
{
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    // Success or failure comes back as a plain value, so the libpng structures and the file are
    // released on both paths.
    const bool ok = ReadPngSteps(png, info, f, &out, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

bool WritePngSteps(png_structp png, png_infop info, FILE* f, int w, int h, std::vector<png_text>* texts,
                   const std::uint8_t* rgb)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The text is set before png_write_info, so its chunks go out ahead of the pixel rows.
    png_set_text(png, info, texts->data(), static_cast<int>(texts->size()));
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, rgb + y * w * 3);
    png_write_end(png, info);
    return true;
}

// A one-colour RGB PNG with the given text chunks.
void WriteFileManagerPng(const fs::path& file, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         const std::map<std::string, std::string>& text)
{
    fs::create_directories(file.parent_path());
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
    std::vector<png_text> texts;
    for (const auto& [k, v] : text) {
        png_text t{};
        t.compression = PNG_TEXT_COMPRESSION_NONE;
        // png_text wants non-const pointers, hence the casts. They point into the caller's map,
        // which outlives the write.
        t.key = const_cast<char*>(k.c_str());
        t.text = const_cast<char*>(v.c_str());
        texts.push_back(t);
    }
    FILE* f = std::fopen(file.c_str(), "wb");
    // A fatal assertion leaves only this function, not the test that called it, and it needs a
    // function returning void.
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool ok = WritePngSteps(png, info, f, w, h, &texts, rgb.data());
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    ASSERT_TRUE(ok);
}

// Gives just the permission bits. A missing file gives 0, which matches none of the modes expected
// below, so absence fails the check too.
unsigned ModeOf(const fs::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(SharedThumbnailNames, Md5OfTheRfcTestSuiteAndOfAFileUri)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // 55, 56 and 64 bytes: the padding fits, just misses, and needs a block of its own.
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
        {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
    };
    // MD5 adds a marker byte and an eight-byte length, then fills up to a multiple of 64. So 55 +
    // 9 = 64 fits one block, while 56 + 9 = 65 needs a second.
    for (const auto& [text, md5] : cases) EXPECT_EQ(Md5Hex(text), md5) << text.size() << " bytes";
    // The desktop's own example name.
    EXPECT_EQ(SharedThumbnailName("file:///home/jens/photos/me.png"), "c6ee772d9e49320e97ec29a7eb5b1697.png");
}

TEST(SharedThumbnailNames, FileUriEscapesAsTheDesktopDoes)
{
    // Escaping works on the UTF-8 bytes with capital hex digits: 写 is three bytes and becomes
    // %E5%86%99. The thumbnail's name is a hash of this text, so a single character escaped
    // differently would lead to another file. A relative path has no URI and gives empty text.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/a b.jpg", "file:///home/u/a%20b.jpg"},
        {"/home/u/写真/猫.JPG", "file:///home/u/%E5%86%99%E7%9C%9F/%E7%8C%AB.JPG"},
        {"/x/100%.jpg", "file:///x/100%25.jpg"},
        {"/x/a#b?c\"d<e>.jpg", "file:///x/a%23b%3Fc%22d%3Ce%3E.jpg"},
        {"/x/[a]{b}|c\\d^e`f;g.jpg", "file:///x/%5Ba%5D%7Bb%7D%7Cc%5Cd%5Ee%60f%3Bg.jpg"},
        // Kept: the marks and what a path may hold.
        {"/x/(1)!~*'-_.jpg", "file:///x/(1)!~*'-_.jpg"},
        {"/x/a,b=c&d+e$f@g:h.jpg", "file:///x/a,b=c&d+e$f@g:h.jpg"},
        {"/x/tab\there", "file:///x/tab%09here"},
        {"relative/a.jpg", ""},
    };
    for (const auto& [path, uri] : cases) EXPECT_EQ(FileUri(path), uri) << path;
}

TEST(SharedThumbnailNames, RootFollowsTheCacheFolderAndSizesNeverEnlarge)
{
    const char* old = std::getenv("XDG_CACHE_HOME");
    // The value is copied because setenv may invalidate the pointer getenv returned. Keeping old
    // as well tells an unset variable from an empty one when it is put back.
    const std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", "/tmp/some-cache", 1);
    EXPECT_EQ(SharedThumbnailRoot(), fs::path("/tmp/some-cache/thumbnails"));
    if (old) setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");

    // The longer side is brought to the limit and the other rounded: 3000 x 128 / 4000 = 96, and
    // 3000 x 256 / 4500 = 170.7 gives 171. A picture already within the limit keeps its size, and
    // a side that would round to 0 stays at 1.
    EXPECT_EQ(SharedThumbnailSize(4000, 3000, 128), (ThumbSize{128, 96}));
    EXPECT_EQ(SharedThumbnailSize(3000, 4500, 256), (ThumbSize{171, 256}));
    EXPECT_EQ(SharedThumbnailSize(100, 60, 128), (ThumbSize{100, 60}));
    EXPECT_EQ(SharedThumbnailSize(5000, 1, 128), (ThumbSize{128, 1}));
}

// The cache root lies inside the temporary folder, so these tests do not touch the user's real
// thumbnails. The blanks and Japanese letters in the paths put the URI escaping to use in every
// name.
class SharedThumbnails : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = dir_ / "cache/thumbnails";
        folder_ = dir_ / "photo folder";
        fs::create_directories(folder_);
        image_ = folder_ / "写真 1.jpg";
        WriteJpegPicture(image_, 2400, 1600);
        // Set after the picture is written, since writing would change the time again. The
        // Thumb::MTime values below repeat this number.
        SetModified(image_, 1600000000);
        uri_ = FileUri(image_);
    }
    // The least a thumbnail must carry to count as current: the photo's URI and its modification
    // time.
    std::map<std::string, std::string> FreshText() const
    {
        return {{"Thumb::URI", uri_}, {"Thumb::MTime", "1600000000"}};
    }
    // Runs a whole build over the photo folder. write says whether the program may add its own
    // thumbnails to the shared root.
    ThumbnailBuildResult Build(bool write, int thumbSave = 0)
    {
        ThumbnailBuildOptions o;
        o.thumbSave = thumbSave;
        o.cacheFolder = dir_ / "samples/";
        fs::create_directories(o.cacheFolder);
        o.threads = 2;
        o.shared = {root_, write};
        ThumbnailBuildObserver quiet;
        return RunThumbnailBuild(folder_, o, {}, quiet);
    }
    // The file name depends on the photo's URI alone, so both sizes share it and only the folder
    // tells them apart.
    fs::path Normal() const { return root_ / "normal" / SharedThumbnailName(uri_); }
    fs::path Large() const { return root_ / "large" / SharedThumbnailName(uri_); }
    TempDir dir_;
    fs::path root_, folder_, image_;
    std::string uri_;
};

TEST_F(SharedThumbnails, WrittenPrivatelyWithTheirChunksAndReadBack)
{
    // 128 x 85 is what 2400 x 1600 scales to, as 1600 x 128 / 2400 = 85.3. The colours peak at 254
    // and 252, so nothing wraps, and each pixel differs from the rest, which would show a shifted
    // or flipped picture.
    const ImageBlock picture = MakeDib24(128, 85, [](int x, int y) { return Rgb{x * 2, y * 3, 40}; });
    ASSERT_TRUE(WriteSharedThumbnail(root_, image_, kSharedNormalSide, picture, 2400, 1600));
    // The folders are open to their owner only and the file is 0600, because thumbnails show what
    // private photos contain.
    EXPECT_EQ(ModeOf(root_), 0700u);
    EXPECT_EQ(ModeOf(root_ / "normal"), 0700u);
    EXPECT_EQ(ModeOf(Normal()), 0600u);
    EXPECT_EQ(FileCount(root_ / "normal"), 1); // no temporary file left

    PngFile png;
    ASSERT_TRUE(ReadPng(Normal(), png));
    EXPECT_EQ(png.width, 128);
    EXPECT_EQ(png.height, 85);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(png.text["Thumb::URI"], uri_);
    EXPECT_EQ(png.text["Thumb::MTime"], "1600000000");
    EXPECT_EQ(png.text["Thumb::Size"], std::to_string(fs::file_size(image_)));
    EXPECT_EQ(png.text["Thumb::Image::Width"], "2400");
    EXPECT_EQ(png.text["Thumb::Image::Height"], "1600");
    EXPECT_EQ(png.text["Software"], "Kumirona");
    // Pixel (10, 20): red 20, green 60, blue 40, top row first.
    const std::uint8_t* p = png.rgb.data() + (20 * 128 + 10) * 3;
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{20, 60, 40}));

    int w = 0, h = 0;
    // A side of 100 is asked for, which the 128-pixel thumbnail can serve. The size handed back is
    // the photo's own, 2400 x 1600, not the thumbnail's.
    const ImageBlock back = ReadSharedThumbnail(root_, image_, 100, &w, &h);
    ASSERT_TRUE(back);
    // Compares pixel 10 of row 20, at byte 30 with three bytes a pixel, to show that rows and
    // colour order survive the round trip.
    EXPECT_EQ(std::memcmp(back.PictureRow(20) + 30, picture.PictureRow(20) + 30, 3), 0);
    EXPECT_EQ(w, 2400);
    EXPECT_EQ(h, 1600);
    // Too small for what is asked; a picture of the wrong size is never written.
    EXPECT_FALSE(ReadSharedThumbnail(root_, image_, 200));
    // The large size of this photo would be 256 x 171, so the 128 x 85 picture is refused there.
    EXPECT_FALSE(WriteSharedThumbnail(root_, image_, kSharedLargeSide, picture, 2400, 1600));
    // Never a thumbnail of a file inside the thumbnail folder.
    EXPECT_FALSE(WriteSharedThumbnail(root_, Normal(), kSharedNormalSide, picture, 128, 85));
    EXPECT_TRUE(IsInsideSharedRoot(Normal(), root_));
    EXPECT_FALSE(IsInsideSharedRoot(image_, root_));
}

TEST_F(SharedThumbnails, OnlyFreshOnesAreRead)
{
    // Thumb::URI and Thumb::MTime must both be present and match. Thumb::Size is optional, but
    // when given it has to match too. The value 16e8 equals the right time if read as a
    // floating-point number, so the case shows that only plain digits count.
    struct Case {
        const char* what;
        std::map<std::string, std::string> text;
        bool used;
    } cases[] = {
        {"fresh", FreshText(), true},
        {"stale time", {{"Thumb::URI", uri_}, {"Thumb::MTime", "1599999999"}}, false},
        {"no time", {{"Thumb::URI", uri_}}, false},
        {"time not a number", {{"Thumb::URI", uri_}, {"Thumb::MTime", "16e8"}}, false},
        {"another file", {{"Thumb::URI", uri_ + "x"}, {"Thumb::MTime", "1600000000"}}, false},
        {"another size", {{"Thumb::URI", uri_}, {"Thumb::MTime", "1600000000"}, {"Thumb::Size", "12"}}, false},
        {"same size",
         {{"Thumb::URI", uri_}, {"Thumb::MTime", "1600000000"}, {"Thumb::Size", std::to_string(fs::file_size(image_))}},
         true},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same file, so the text chunks are the only thing that changes
        // between cases.
        WriteFileManagerPng(Normal(), 128, 85, 200, 10, 10, c.text);
        EXPECT_EQ(static_cast<bool>(ReadSharedThumbnail(root_, image_, 100)), c.used) << c.what;
    }
    // A broken file is passed over.
    WriteBytes(Normal(), std::string("\x89PNG\r\n\x1a\n", 8) + "junk");
    // The junk follows a correct eight-byte PNG signature, so a look at the signature alone would
    // not catch it.
    EXPECT_FALSE(ReadSharedThumbnail(root_, image_, 100));
    // Once the photo changes, even the fresh one is stale.
    WriteFileManagerPng(Normal(), 128, 85, 200, 10, 10, FreshText());
    // Only the photo's time moves, by 100 seconds. The thumbnail still says 1600000000 and so no
    // longer speaks for this photo.
    SetModified(image_, 1600000100);
    EXPECT_FALSE(ReadSharedThumbnail(root_, image_, 100));
}

TEST_F(SharedThumbnails, TheFileManagersThumbnailStandsInForTheDecode)
{
    // A plain red one, unlike the photo's pattern, shows which source was used.
    WriteFileManagerPng(Normal(), 128, 85, 220, 0, 0, FreshText());
    ThumbnailBuildResult r = Build(true);
    ASSERT_EQ(r.lists.size(), 1u);
    const ImageBlock sam = LoadThumbnail(r.lists.thumbnails[0]);
    ASSERT_TRUE(sam);
    EXPECT_EQ(sam.Width(), 100);
    EXPECT_EQ(sam.Height(), 66); // the photo's own size, not 128 x 85's
    const std::uint8_t* p = sam.PictureRow(30) + 50 * 3;
    // Rows are stored blue, green, red, so p[2] is red and p[1] green. The limits are loose
    // because scaling and saving may shift 220 and 0 a little.
    EXPECT_GT(p[2], 180);
    EXPECT_LT(p[1], 40);
    EXPECT_FALSE(fs::exists(Large())); // nothing decoded, nothing written

    // Smaller than our thumbnail: the photo is decoded instead (and ours replaces the stale one).
    fs::remove(r.lists.thumbnails[0]);
    // 90 pixels wide is less than the 100 the program's own thumbnail needs, and enlarging it
    // would lose detail. Red below 180 then shows that the photo's pattern was used.
    WriteFileManagerPng(Normal(), 90, 60, 220, 0, 0, FreshText());
    r = Build(true);
    const ImageBlock decoded = LoadThumbnail(r.lists.thumbnails[0]);
    ASSERT_TRUE(decoded);
    EXPECT_LT(decoded.PictureRow(30)[50 * 3 + 2], 180);

    // Nor while thumbnails keep the camera's orientation unapplied.
    fs::remove(r.lists.thumbnails[0]);
    WriteFileManagerPng(Normal(), 128, 85, 220, 0, 0, FreshText());
    // The setting outlasts the build, so it is turned back on right after it; otherwise later
    // tests would run with it off.
    SetThumbnailsFollowOrientation(false);
    r = Build(false);
    SetThumbnailsFollowOrientation(true);
    EXPECT_LT(LoadThumbnail(r.lists.thumbnails[0]).PictureRow(30)[50 * 3 + 2], 180);
}

TEST_F(SharedThumbnails, OursAreSharedOnlyWhenAskedAndChangeNothingOfOurOwn)
{
    // A failure record of a file manager is neither read nor written.
    const fs::path failed = root_ / "fail/other-1.0" / SharedThumbnailName(uri_);
    // The record is fresh and names this very photo, yet the build below still has to decode it.
    // Its bytes are kept to show later that nothing rewrote it.
    WriteFileManagerPng(failed, 1, 1, 0, 0, 0, FreshText());
    const std::string failedBytes = ReadBytes(failed);

    // A first build without sharing gives the reference .sam. It must not even create the two size
    // folders.
    ThumbnailBuildResult off = Build(false);
    ASSERT_EQ(off.lists.size(), 1u);
    const std::string samOff = ReadBytes(off.lists.thumbnails[0]);
    EXPECT_FALSE(fs::exists(root_ / "normal"));
    EXPECT_FALSE(fs::exists(root_ / "large"));

    fs::remove(off.lists.thumbnails[0]);
    ThumbnailBuildResult on = Build(true);
    ASSERT_EQ(on.decoded, 1);
    // Byte for byte the same .sam as before: making the shared sizes must not change how the
    // program's own thumbnail comes out.
    EXPECT_EQ(ReadBytes(on.lists.thumbnails[0]), samOff);
    PngFile normal, large;
    ASSERT_TRUE(ReadPng(Normal(), normal));
    ASSERT_TRUE(ReadPng(Large(), large));
    EXPECT_EQ(normal.width, 128);
    EXPECT_EQ(normal.height, 85);
    // Both sizes come from the one decode and are scaled from 2400 x 1600: 1600 x 256 / 2400 =
    // 170.7, rounded to 171.
    EXPECT_EQ(large.width, 256);
    EXPECT_EQ(large.height, 171);
    EXPECT_EQ(large.text["Thumb::URI"], uri_);
    EXPECT_EQ(large.text["Thumb::MTime"], "1600000000");
    EXPECT_EQ(ModeOf(Large()), 0600u);
    EXPECT_EQ(ReadBytes(failed), failedBytes);
    // Still one file, so the build added no failure record of its own beside the other program's.
    EXPECT_EQ(FileCount(root_ / "fail/other-1.0"), 1);

    // A small photo, decoded too small for the normal size, gets it all the same (and no large).
    const fs::path small = folder_ / "small.jpg";
    WriteJpegPicture(small, 300, 200);
    Build(true);
    PngFile smallNormal;
    ASSERT_TRUE(ReadPng(root_ / "normal" / SharedThumbnailName(FileUri(small)), smallNormal));
    EXPECT_EQ(smallNormal.width, 128);
    // 200 x 128 / 300 = 85.3, rounded to 85.
    EXPECT_EQ(smallNormal.height, 85);
    // A width of 300 could hold 256 x 171, so it is the size of the decoded picture, not of the
    // photo, that rules out the large one.
    EXPECT_FALSE(fs::exists(root_ / "large" / SharedThumbnailName(FileUri(small))));
}

} // namespace
