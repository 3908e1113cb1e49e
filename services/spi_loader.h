#pragma once
// The image-import plug-in loader: every regular file named "*.spi" (any case) in one folder is
// loaded with dlopen, in name order, and kept when it exports IsSupported and GetPicture. A folder
// or plug-in that another user could write is refused (one line on stderr per refused path, once
// per run), by its mode bits or by its POSIX ACL; a missing folder, files that are not shared
// objects, folders named x.spi and special files are skipped quietly. A plug-in's answer is outside
// input: its picture is checked against the caps and against itself before anything is copied (one
// block given as both the header and the pixels, or one inside the other, is refused and freed
// once; a block from the allocator offered to plug-ins is measured exactly), and a lie is a
// failure, not a crash.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/susie_plugin.h"
#include "imagekit/ImageBlock.h"
#include "imagekit/imgkit.h"

// One loaded plug-in: owns its module (closed with the object) and the entry points bound by name.
struct TSpi_plugin {
    TSpi_plugin() = default;
    TSpi_plugin(TSpi_plugin&& o) noexcept;
    TSpi_plugin& operator=(TSpi_plugin&& o) noexcept;
    TSpi_plugin(const TSpi_plugin&) = delete;
    TSpi_plugin& operator=(const TSpi_plugin&) = delete;
    ~TSpi_plugin();

    void* module = nullptr;
    std::string fileName; // the name in the folder, e.g. "ifpnm.spi"
    SusieIsSupported IsSupported = nullptr;
    SusieGetPictureInfo GetPictureInfo = nullptr;
    SusieGetPicture GetPicture = nullptr;
    SusieGetPreview GetPreview = nullptr;
    SusieGetArchiveInfo GetArchiveInfo = nullptr;
    SusieGetFile GetFile = nullptr;
};

// Not thread-safe by itself: the functions below the class share one instance under one lock.
class TSpiload {
public:
    TSpiload() = default;
    TSpiload(const TSpiload&) = delete;
    TSpiload& operator=(const TSpiload&) = delete;

    // Unloads what was loaded, then loads the plug-ins of folder (with or without a trailing "/").
    void LoadPlugins(const std::string& folder);
    // True when a plug-in accepts the file (the first in list order); remembers it and the file.
    bool FindPluginFor(const std::filesystem::path& fileName);
    // Decodes the remembered file with the chosen plug-in into Bitmap() (the plug-in's depth).
    bool DecodeToBitmap();
    ImageBlock& Bitmap() { return bitmap_; }
    void ReleaseBitmap() { bitmap_ = {}; }

    // What the chosen plug-in says of the remembered file: width, height, its colour depth.
    bool PictureInfo(ImgKitFileInfo& info);

    const std::string& Folder() const { return folder_; }
    bool Loaded() const { return loaded_; }
    const std::vector<TSpi_plugin>& Plugins() const { return plugins_; }
    const TSpi_plugin* Chosen() const { return chosen_; }
    int ColorDepth() const { return colorDepth_; }
    const std::string& LastError() const { return lastError_; }

private:
    std::string folder_;
    bool loaded_ = false;
    std::filesystem::path fileName_;
    std::string extension_; // upper-cased, with the dot, at most 15 characters
    std::vector<TSpi_plugin> plugins_;
    const TSpi_plugin* chosen_ = nullptr;
    ImageBlock bitmap_;
    int colorDepth_ = 0;
    std::string lastError_;
};

// The folder the plug-ins come from; they are loaded when a picture first needs them, and again
// when the folder differs from the one loaded. ReloadPlugins loads now (a changed option).
void UsePluginFolder(const std::string& folder);
void ReloadPlugins(const std::string& folder);

// The picture a plug-in reads from file, as 24 bits; empty when no plug-in accepts it or its
// answer was refused (PluginLastError tells why). accepted runs, before the decoding, when a
// plug-in accepted the file. Safe from several threads (the plug-ins are called one at a time).
ImageBlock LoadPictureWithPlugins(const std::filesystem::path& file, const std::function<void()>& accepted = {});
// Header facts of a picture only a plug-in reads: format "plug-in NAME.spi", bitCount 24 (what
// LoadPictureWithPlugins gives).
bool PluginFileInfo(const std::filesystem::path& file, ImgKitFileInfo& info);
// The check of one GetPicture answer: the header block and the pixel block (infoSize and bitsSize
// bytes that may be read) against each other and the caps, then copied into a block of ours.
// expectWidth/Height are what GetPictureInfo said (0: not asked). Empty, with PluginLastError()
// saying why, when any part disagrees.
ImageBlock DibFromPluginBlocks(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize,
                               int expectWidth, int expectHeight);

// Why the calling thread's last plug-in call above failed.
const std::string& PluginLastError();
