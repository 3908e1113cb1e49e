#pragma once
// Rules of the save commands: the save dialog's filter index and proposed name, the extension a
// typed name gets, which writer a name chooses, and which pictures may be saved as JPEG.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

inline constexpr std::string_view kNewImageCaption = "新規画像";

enum class SaveFormat { Jpeg, Bmp, Tiff, Png, Webp, Jxl, Unsupported };

// Filter index (1 JPEG, 2 BMP, 3 TIFF, 4 PNG, 5 WebP, 6 JPEG XL) for a window caption; other
// extensions keep previous.
int SaveFilterIndexFor(std::string_view caption, int previous);

// The name the save dialog proposes: for a new picture "Image" + three digits, the first n from 1
// for which baseExists("Image00n") is false; otherwise the caption's file name without folder and
// extension. Then the date mark: a leading "[dddddddd]" is removed and "[" + today + "]" put in front.
std::string ProposedSaveName(std::string_view caption, std::string_view today,
                             const std::function<bool(const std::string& base)>& baseExists);
std::string ApplyDateMark(std::string_view name, std::string_view today);
// True when folder holds an entry whose name without extension is base.
bool BaseNameExists(const std::filesystem::path& folder, const std::string& base);

// A name without extension gets .jpg, .bmp, .tif, .png, .webp or .jxl by the filter index.
std::string WithFilterExtension(const std::string& name, int filterIndex);
// The writer save as uses, by the extension (.jpg .jpeg, .bmp, .tif .tiff, .png, .webp, .jxl; any case).
SaveFormat SaveAsFormat(std::string_view name);
// The writer the overwrite save uses, by the caption's last four characters (".jpg", "jpeg",
// ".bmp", ".tif", "tiff", ".png", "webp", ".jxl"); Unsupported sends the command to save as.
SaveFormat OverwriteFormat(std::string_view caption);

enum class JpegCheck { Ok, NeedsFullColour, NeedsGray256 };
// Overwrite save as JPEG: 24 bits and 8-bit grey pictures are saved; other palette pictures are refused.
JpegCheck CheckJpegOverwrite(int bitDepth, bool gray);

// The folder of a file without trailing "/" ("/" stays for the root).
std::string FolderOf(const std::string& file);
