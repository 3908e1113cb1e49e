#pragma once
// The platform's folder picker (file-system folders only).

#include <functional>

#include <QString>

class QWidget;

// The folder chosen, or an empty text when the user cancelled.
QString BrowseForFolder(QWidget* ownerWindow, const QString& title);

// What a test answers in place of the user (it sees the title); empty: ask the user.
using FolderAnswerer = std::function<QString(const QString& title)>;
FolderAnswerer SetFolderAnswerer(FolderAnswerer answerer);
