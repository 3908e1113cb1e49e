#pragma once
// The wallpaper commands: the whole picture centred or tiled, the wallpaper window
// (TKabegamiForm) for a cut of it, and reopening the saved wallpaper.

#include <QString>

#include "app/command_table.h"
#include "imagekit/ImageBlock.h"

class QWidget;

CommandTable WallpaperCommands();

namespace wallpaper_commands {

// Saves picture as the wallpaper file and hands it to the desktop; every failure is shown.
bool SetWallpaper(QWidget* parent, const ImageBlock& picture, bool tiled);

} // namespace wallpaper_commands
