#include "app/folder_picker.h"

#include <QFileDialog>

QString BrowseForFolder(QWidget* ownerWindow, const QString& title)
{
    return QFileDialog::getExistingDirectory(ownerWindow, title, QString(),
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}
