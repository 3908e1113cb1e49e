// The desktop entry offers to open exactly the types the kit reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

// Compares the MIME types a desktop entry lists with those the kit says it reads. Both sides are
// sets, so order does not matter, and a missing type fails the same as a surplus one. ListedTypes
// cuts the types out of the entry's text; a second test saves a small picture in five formats and
// checks that the name the kit gives each file is among its readable formats.
std::set<std::string> ListedTypes(const std::string& entry)
{
    std::istringstream lines(entry);
    std::set<std::string> types;
    int found = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("MimeType=", 0) != 0) continue;
        ++found;
        EXPECT_EQ(line.back(), ';') << line; // a list ends with its separator
        // "MimeType=" is nine characters, so the list starts at 9. The closing ';' adds no empty
        // type, because getline finds nothing after it.
        std::istringstream list(line.substr(9));
        for (std::string type; std::getline(list, type, ';');)
            EXPECT_TRUE(types.insert(type).second) << type << " twice";
    }
    // A second MimeType line would otherwise merge unnoticed into the same set.
    EXPECT_EQ(found, 1);
    return types;
}

TEST(DesktopEntry, ListsEveryTypeTheKitReads)
{
    std::set<std::string> readable;
    for (const ImgKitReadableFormat& format : ImgKitReadableFormats())
        for (std::string_view type : format.mimeTypes) readable.emplace(type);
    EXPECT_EQ(ListedTypes(ReadBytes(KUMIRONA_DESKTOP_ENTRY)), readable);
    for (const char* type : {"image/webp", "image/heif", "image/heic", "image/avif"})
        EXPECT_EQ(readable.count(type), 1u) << type;
}

TEST(DesktopEntry, TheFormatsTheKitNamesAreInTheList)
{
    TempDir dir;
    const ImageBlock picture = MakeDib24(4, 3, Gray(90));
    const std::function<bool(const fs::path&)> savers[] = {
        [&](const fs::path& f) { return ImgKitJpegFileSave(f, picture, "", "", 90); },
        [&](const fs::path& f) { return ImgKitBmpFileSave(f, picture, "", ""); },
        [&](const fs::path& f) { return ImgKitTiffFileSave(f, picture, "", ""); },
        [&](const fs::path& f) { return ImgKitPngFileSave(f, picture, "", ""); },
        [&](const fs::path& f) { return ImgKitWebpFileSave(f, picture, "", "", 90); },
    };
    int i = 0;
    for (const auto& save : savers) {
        // The names picture0 to picture4 have no extension, so they give ImgKitFileType no hint of
        // the format.
        const fs::path file = dir / ("picture" + std::to_string(i++));
        ASSERT_TRUE(save(file)) << ImgKitLastError();
        ImgKitFileInfo info;
        ASSERT_TRUE(ImgKitFileType(file, info)) << ImgKitLastError();
        bool listed = false;
        for (const ImgKitReadableFormat& format : ImgKitReadableFormats()) listed |= format.name == info.format;
        EXPECT_TRUE(listed) << info.format;
    }
}

} // namespace
