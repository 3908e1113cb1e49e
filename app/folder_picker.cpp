/*
 * Asks through Qt's folder dialog unless an answerer is installed, which then replies without any
 * window. Setting one returns the previous answerer, so the caller can put it back.
 */
#include "app/folder_picker.h"

#include <utility>

#include <QFileDialog>

namespace {
FolderAnswerer& FolderAnswererSlot()
{
    static FolderAnswerer answerer;
    return answerer;
}
} // namespace

FolderAnswerer SetFolderAnswerer(FolderAnswerer answerer)
{
    return std::exchange(FolderAnswererSlot(), std::move(answerer));
}

QString BrowseForFolder(QWidget* ownerWindow, const QString& title)
{
    if (FolderAnswererSlot()) return FolderAnswererSlot()(title);
    return QFileDialog::getExistingDirectory(ownerWindow, title, QString(),
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}
