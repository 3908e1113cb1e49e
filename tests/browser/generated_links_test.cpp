// Every file the program generates under a name of its own (batch results, kit saves, catalogue
// pages and pictures, thumbnails, archives) replaces a symbolic link planted at that name and
// never writes to the file the link points to; only the editor's save follows the user's link.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "browser/archive.h"
#include "browser/batch_rules.h"
#include "browser/catalogue_html.h"
#include "browser/thumbnail_store.h"
#include "imagekit/atomic_file.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_pipeline.h"
#include "imagekit/photo_metadata.h"
#include "tests/browser/browser_support.h"
#include "tests/support/dib_builders.h"

namespace {

namespace fs = std::filesystem;

ImageBlock Picture()
{
    return MakeDib24(24, 16, [](int x, int y) { return Rgb{x * 10, y * 15, 90}; });
}

struct GeneratedKind {
    const char* what;
    // The name in out that the writer will use for a photo named photo.jpg in src.
    std::function<fs::path(const fs::path& src, const fs::path& out)> name;
    // Writes it; true when the writer reports success.
    std::function<bool(const fs::path& src, const fs::path& out)> write;
    // The catalogue treats anything at its picture's name that it did not write as the user's and
    // writes under another name instead, so the link stays where it is.
    bool leavesTheLink = false;
};

std::vector<GeneratedKind> Kinds()
{
    return {
        {"batch result", [](const fs::path&, const fs::path& out) { return out / "photo.jpg"; },
         [](const fs::path& src, const fs::path& out) {
             BatchJob job;
             job.mode = 6;
             return RunBatchImage(job, src / "photo.jpg", out / "photo.jpg") == BatchImageResult::Written;
         }},
        {"kit save", [](const fs::path&, const fs::path& out) { return out / "scan.bmp"; },
         [](const fs::path&, const fs::path& out) { return ImgKitBmpFileSave(out / "scan.bmp", Picture(), "", ""); }},
        {"save with metadata", [](const fs::path&, const fs::path& out) { return out / "copy.tif"; },
         [](const fs::path&, const fs::path& out) {
             return SavePictureWithMetadata(out / "copy.tif", Picture(), PhotoMetadata{}, PictureFileFormat::Tiff, 0,
                                            MetadataPolicy::Keep, "", "");
         }},
        {"JPEG pass", [](const fs::path&, const fs::path& out) { return out / "passed.jpg"; },
         [](const fs::path& src, const fs::path& out) {
             return RunJpegPipeline({.in = src / "photo.jpg", .out = out / "passed.jpg"}) ==
                    JpegPipelineResult::Written;
         }},
        {"catalogue page", [](const fs::path&, const fs::path& out) { return out / "index.html"; },
         [](const fs::path&, const fs::path& out) { return WriteCataloguePage(out / "index.html", "<html></html>"); }},
        {"catalogue picture",
         [](const fs::path& src, const fs::path& out) { return out / CatalogueThumbnailName(src / "photo.jpg"); },
         [](const fs::path& src, const fs::path& out) {
             const auto items = MakeCatalogueThumbnails({src / "photo.jpg"}, out, 80, {});
             return items.size() == 1 && items[0].thumbnail.filename() != CatalogueThumbnailName(src / "photo.jpg") &&
                    fs::is_regular_file(items[0].thumbnail);
         },
         true},
        {"thumbnail", [](const fs::path&, const fs::path& out) { return out / "photo.sam"; },
         [](const fs::path&, const fs::path& out) { return WriteThumbnailFile(out / "photo.sam", Picture(), false); }},
        {"archive", [](const fs::path&, const fs::path& out) { return out / kArchiveName; },
         [](const fs::path& src, const fs::path& out) {
             WriteThumbnailFile(src / "photo.sam", Picture(), false);
             return WriteThumbnailArchive(out / kArchiveName, src) == 0;
         }},
    };
}

TEST(GeneratedFiles, ReplaceALinkPlantedAtTheirNameAndLeaveItsTargetAlone)
{
    for (const bool dangling : {false, true}) {
        for (const GeneratedKind& kind : Kinds()) {
            SCOPED_TRACE(std::string(kind.what) + (dangling ? ", dangling link" : ", link to a file"));
            TempDir dir;
            const fs::path src = dir / "src", out = dir / "out", outside = dir / "outside";
            fs::create_directories(src);
            fs::create_directories(out);
            fs::create_directories(outside);
            WriteJpegPicture(src / "photo.jpg", 40, 30);
            const fs::path victim = outside / "victim";
            if (!dangling) WriteBytes(victim, "keep");
            const fs::path name = kind.name(src, out);
            fs::create_symlink(victim, name);

            EXPECT_TRUE(kind.write(src, out)) << ImgKitLastError();
            EXPECT_EQ(fs::is_symlink(name), kind.leavesTheLink);
            if (!kind.leavesTheLink) {
                EXPECT_TRUE(fs::is_regular_file(name));
            }
            if (dangling) EXPECT_FALSE(fs::exists(fs::symlink_status(victim)));
            else EXPECT_EQ(ReadBytes(victim), "keep");
        }
    }
}

TEST(GeneratedFiles, TheEditorsSaveFollowsTheUsersLink)
{
    TempDir dir;
    fs::create_directories(dir / "elsewhere");
    WriteBytes(dir / "elsewhere" / "real.bmp", "old");
    fs::create_symlink(dir / "elsewhere" / "real.bmp", dir / "link.bmp");
    ASSERT_TRUE(SavePictureWithMetadata(dir / "link.bmp", Picture(), PhotoMetadata{}, PictureFileFormat::Bmp, 0,
                                        MetadataPolicy::Keep, "", "", kit::LinkAtTarget::Follow))
        << ImgKitLastError();
    EXPECT_TRUE(fs::is_symlink(dir / "link.bmp"));
    EXPECT_TRUE(SamePixels(ImgKitFileLoad(dir / "elsewhere" / "real.bmp", "", ""), Picture()));
}

TEST(GeneratedFiles, AReplacedLinkNeverLendsItsTargetsProtection)
{
    // A read-only file behind the link is not the generated file: the link is replaced all the same,
    // and a read-only file at the name itself is still refused.
    TempDir dir;
    WriteBytes(dir / "locked", "keep");
    fs::permissions(dir / "locked", fs::perms::owner_read);
    fs::create_symlink(dir / "locked", dir / "a.bmp");
    EXPECT_TRUE(ImgKitBmpFileSave(dir / "a.bmp", Picture(), "", "")) << ImgKitLastError();
    EXPECT_FALSE(fs::is_symlink(dir / "a.bmp"));
    EXPECT_EQ(ReadBytes(dir / "locked"), "keep");

    WriteBytes(dir / "b.bmp", "keep");
    fs::permissions(dir / "b.bmp", fs::perms::owner_read);
    PermissionsApply permissions;
    EXPECT_FALSE(ImgKitBmpFileSave(dir / "b.bmp", Picture(), "", ""));
    EXPECT_EQ(ReadBytes(dir / "b.bmp"), "keep");
}

} // namespace
