#pragma once
// Inside the browser window's files: a path of the file system from a name the window shows, and back.

#include <filesystem>

#include <QString>

#include "services/file_names.h"

namespace tbrowser {

inline std::filesystem::path PathOf(const QString& name)
{
    return std::filesystem::path(BytesOfName(name));
}

inline QString NameOf(const std::filesystem::path& path)
{
    return NameFromBytes(path.string());
}

} // namespace tbrowser
