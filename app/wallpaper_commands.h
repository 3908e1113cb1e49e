#pragma once
// The wallpaper commands: the whole picture centred or tiled, the wallpaper window
// (TKabegamiForm) for a cut of it, and reopening the saved wallpaper.

#include <QString>

#include <cstdint>
#include <vector>

#include "app/command_table.h"
#include "imagekit/ImageBlock.h"

class QWidget;

CommandTable WallpaperCommands();

namespace wallpaper_commands {

// Saves picture, converted to sRGB from its profile icc, as the wallpaper file and hands it to the
// desktop; every failure is shown. On success the previous wallpaper file is removed.
bool SetWallpaper(QWidget* parent, const ImageBlock& picture, bool tiled, const std::vector<std::uint8_t>& icc);

} // namespace wallpaper_commands
