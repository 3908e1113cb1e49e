#pragma once
// Frame and bubble templates on disk: the run-encoded 32-bit ".dfi" picture, its ".dft" thumbnail
// and the template folders.
//
// A ".dfi" holds width and height (signed 32-bit, little-endian) and a stream of 4-byte records
// (blue, green, red, alpha; bottom row first) in which a record equal to the one before is followed
// by a count n: n + 1 copies, then one record written as it stands. Pixels the stream does not
// reach are opaque black; records beyond the picture are ignored. Templates come from outside:
// sizes are capped before anything is allocated and runs are clamped to what is left.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "compose/CDIB32.h"
#include "imagekit/ImageBlock.h"

// Largest template: a side of 16,384 and 64 megapixels.
inline constexpr std::int64_t kMaxTemplateSide = 16384;
inline constexpr std::int64_t kMaxTemplateArea = 64'000'000;
// Thumbnails larger than this on a side are not shown.
inline constexpr int kMaxThumbnailSide = 1024;

// The decoded template, or nothing (reason says why) for a file that cannot be opened, is shorter
// than 8 bytes, has a width or height of 0 or less, or is larger than the template cap.
std::unique_ptr<CDIB32> DecodeTemplate(std::span<const std::uint8_t> bytes, std::string* reason = nullptr);
std::unique_ptr<CDIB32> LoadTemplate(const std::filesystem::path& file, std::string* reason = nullptr);

// The ".dfi" stream of a 32-bit picture, decoding to exactly its pixels.
std::vector<std::uint8_t> EncodeTemplate(const CDIB32& image);
bool SaveTemplate(const std::filesystem::path& file, const CDIB32& image);

// A 32-bit BMP (blue, green, red, alpha) of a template, written atomically.
bool SaveTemplateBmp(const std::filesystem::path& file, const CDIB32& image);
// A PNG with its alpha as a template picture (the template cap holds); nothing when unreadable.
std::unique_ptr<CDIB32> LoadPngWithAlpha(const std::filesystem::path& file, std::string* reason = nullptr);

// The ".dfi" templates of one folder, full paths sorted by name without regard to case. Hidden
// files, folders and other entries that are not regular files are left out. A missing folder
// gives an empty list.
std::vector<std::filesystem::path> ListTemplates(const std::filesystem::path& folder);
// The templates of kind ("frame" or "bubble") in each folder in turn: the installed ones first.
std::vector<std::filesystem::path> ListTemplates(const std::vector<std::filesystem::path>& folders,
                                                 const std::string& kind);
// Where the user keeps templates of their own: $XDG_DATA_HOME/kumirona (or ~/.local/share/kumirona),
// with a trailing "/"; empty when neither is set.
std::string UserDataFolder();

// The thumbnail beside a template: the same name with ".dft".
std::filesystem::path ThumbnailPath(const std::filesystem::path& templateFile);
// The thumbnail, decoded by the kit; empty when it is missing, fails or is over 1024 a side.
ImageBlock LoadTemplateThumbnail(const std::filesystem::path& templateFile);
// The template's name as the slots show it: the file name without its extension.
std::string TemplateName(const std::filesystem::path& templateFile);
