#pragma once
// The desktop trash as freedesktop.org desktops share it: the home trash in $XDG_DATA_HOME/Trash
// for files on the home's file system, and a volume's own trash ($topdir/.Trash/$uid when the
// administrator made a sticky .Trash, else $topdir/.Trash-$uid) for files elsewhere. A file is
// only ever renamed into a trash on its own file system, never copied; a file that cannot be
// trashed stays where it was and the reason says why.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "browser/file_ops.h"

// The whole .trashinfo text; deleted is written as local time "YYYY-MM-DDThh:mm:ss".
std::string TrashInfoText(std::string_view escapedPath, std::time_t deleted);

// The home trash folder: $XDG_DATA_HOME/Trash when that variable holds an absolute path, else
// $HOME/.local/share/Trash. Empty when neither can be known.
std::filesystem::path HomeTrashFolder();

// Where a file lives: its file system and the folder that file system is mounted on.
struct TrashVolume {
    std::uint64_t device = 0;
    std::filesystem::path topdir;
};
// The real answer from stat: walks up from folder while the device stays the same.
TrashVolume VolumeOfFolder(const std::filesystem::path& folder);

struct TrashOutcome {
    bool done = false;
    std::string reason;            // why not, in the program's language, when !done
    std::filesystem::path trashed; // where the file went, when done
};

class FreedesktopTrash : public TrashCan {
public:
    // homeTrash empty: HomeTrashFolder(). volumeOf: how the volume of a folder is found (tests
    // stand a folder in for another file system).
    explicit FreedesktopTrash(std::filesystem::path homeTrash = {},
                              std::function<TrashVolume(const std::filesystem::path&)> volumeOf = VolumeOfFolder);
    TrashOutcome Trash(const std::filesystem::path& file) const;
    bool MoveToTrash(const std::filesystem::path& file, std::string& reason) override;

private:
    std::filesystem::path home_;
    std::function<TrashVolume(const std::filesystem::path&)> volumeOf_;
};
