#pragma once
// The HTML image catalogue: a page with a table of thumbnails and file names, optionally linked
// to the images, and the "thumb_" pictures it shows. File names come from outside and are escaped
// in text and attributes and percent-encoded in links; the page is UTF-8 and written atomically.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "browser/thumbnail_store.h"

struct CatalogueOptions {
    std::string title;     // shown as typed
    int columns = 5;       // 1..99
    bool links = false;    // RadioButton2
    bool nameOnly = false; // CheckBox1: links by file name
};

struct CatalogueItem {
    std::filesystem::path image;
    std::filesystem::path thumbnail; // in the catalogue folder
};

// "thumb_" + the image's name with ".jpg" for its extension; a name too long for a file name is
// cut and ends in "~" and a short hash of the image's name. (Where two images would share it, the
// later one gets a name of its own; see the three ways of collecting below.)
std::string CatalogueThumbnailName(const std::filesystem::path& image);
// The file name part of the typed name with ".html" for its extension; empty when nothing usable
// is left ("", "/", ".", "..").
std::string CataloguePageName(std::string_view typed);
// The size of a new catalogue thumbnail of side S (below 1 counts as 100, above 1024 as 1024).
ThumbSize CatalogueThumbnailSize(int width, int height, int side);

// Text and attribute escaping (& < > " '); bytes that are not UTF-8 and control characters become
// U+FFFD, so the page stays valid UTF-8.
std::string EscapeHtml(std::string_view text);

// The whole page, lines ended by CR LF.
std::string BuildCataloguePage(const std::vector<CatalogueItem>& items, const CatalogueOptions& options);
// Written to a temporary file beside page and renamed into place.
bool WriteCataloguePage(const std::filesystem::path& page, const std::string& html);

// The images of folder the catalogue lists, as full paths in name order (as the browser lists
// them), without the pictures a catalogue wrote there.
std::vector<std::filesystem::path> CollectCatalogueImages(const std::filesystem::path& folder,
                                                          std::string_view enableFile);

// The three ways below name the catalogue pictures in the images' order: the first image of a
// name keeps CatalogueThumbnailName; a later one whose name is taken (same.bmp, then same.jpg),
// or whose name holds a file that is not a picture of an earlier catalogue here, gets "thumb_" +
// its whole name + ".jpg" (then a number). Such a file of the user's is never replaced; a picture
// of an earlier catalogue is. The pictures written are added to the folder's catalogue record, so
// that the browser and the next catalogue do not take them for photos.
//
// RemakeSN 0: the images that have a thumbnail beside them, their thumbnails copied into the
// catalogue folder under their catalogue names (in the image folder too, where the browser's own
// thumbnails stay as they are).
std::vector<CatalogueItem> CopyMadeThumbnails(const std::vector<std::filesystem::path>& images,
                                              const std::filesystem::path& sourceFolder,
                                              const std::filesystem::path& catalogueFolder);
// RemakeSN 0 with archive storage: the thumbnails the build unpacked into the cache folder, copied
// into the catalogue folder under their catalogue names. Images without one there are dropped.
std::vector<CatalogueItem> CopyCachedThumbnails(const std::vector<std::filesystem::path>& images,
                                                const std::filesystem::path& cacheFolder,
                                                const std::filesystem::path& catalogueFolder);
// RemakeSN 1: every image, with a new thumbnail of side S written to the catalogue folder (an
// unreadable image stays in the list without one). step is called after each image.
std::vector<CatalogueItem> MakeCatalogueThumbnails(const std::vector<std::filesystem::path>& images,
                                                   const std::filesystem::path& catalogueFolder, int side,
                                                   const FallbackDecoder& fallback,
                                                   const std::function<void()>& step = {});
