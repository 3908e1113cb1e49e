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
    std::string title;    // shown as typed
    int columns = 5;      // 1..99
    bool links = false;   // RadioButton2
    bool nameOnly = false;// CheckBox1: links by file name
};

struct CatalogueItem {
    std::filesystem::path image;
    std::filesystem::path thumbnail; // in the catalogue folder
};

// "thumb_" + the image's name with ".jpg" for its extension.
std::string CatalogueThumbnailName(const std::filesystem::path& image);
// The file name part of the typed name with ".html" for its extension; empty when nothing usable
// is left ("", "/", ".", "..").
std::string CataloguePageName(std::string_view typed);
// The size of a new catalogue thumbnail of side S (below 1 counts as 100, above 1024 as 1024).
ThumbSize CatalogueThumbnailSize(int width, int height, int side);

// Text and attribute escaping (& < > " '); bytes that are not UTF-8 and control characters become
// U+FFFD, so the page stays valid UTF-8.
std::string EscapeHtml(std::string_view text);
// A link: every byte but letters, digits, "-._~/" as %XX.
std::string PercentEncode(std::string_view text);

// The whole page, lines ended by CR LF.
std::string BuildCataloguePage(const std::vector<CatalogueItem>& items, const CatalogueOptions& options);
// Written to a temporary file beside page and renamed into place.
bool WriteCataloguePage(const std::filesystem::path& page, const std::string& html);

// The images of folder the catalogue lists, in the order the file system gives them.
std::vector<std::filesystem::path> CollectCatalogueImages(const std::filesystem::path& folder,
                                                          std::string_view enableFile);

// RemakeSN 0: the images that have a thumbnail beside them, their thumbnails copied into the
// catalogue folder (when it is another folder) and renamed to their catalogue names there; a
// taken name is left as it is.
std::vector<CatalogueItem> CopyMadeThumbnails(const std::vector<std::filesystem::path>& images,
                                              const std::filesystem::path& sourceFolder,
                                              const std::filesystem::path& catalogueFolder);
// RemakeSN 1: every image, with a new thumbnail of side S written to the catalogue folder (an
// unreadable image stays in the list without one). step is called after each image.
std::vector<CatalogueItem> MakeCatalogueThumbnails(const std::vector<std::filesystem::path>& images,
                                                   const std::filesystem::path& catalogueFolder, int side,
                                                   const FallbackDecoder& fallback,
                                                   const std::function<void()>& step = {});
