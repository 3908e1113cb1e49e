#pragma once
// The platform's folder picker (file-system folders only).

#include <QString>

class QWidget;

// The folder chosen, or an empty text when the user cancelled.
QString BrowseForFolder(QWidget* ownerWindow, const QString& title);
