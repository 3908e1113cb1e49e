/*
 * Opens and toggles the photo information panel, which is created on the first click and
 * afterwards found again among the main window's direct children.
 */
#include "app/photo_info_commands.h"

#include "app/PhotoInfoDock.h"
#include "app/TMainForm.h"

namespace {

void mPhotoInfoClick(CommandHost& host, QObject*)
{
    auto& main = static_cast<TMainForm&>(host);
    PhotoInfoDock* dock = PhotoInfoDockOf(main);
    // The lookup goes by object name and direct parent, so the panel must keep both or a second
    // one would be made here.
    if (!dock) dock = new PhotoInfoDock(main);
    dock->Toggle();
}

} // namespace

PhotoInfoDock* PhotoInfoDockOf(TMainForm& main)
{
    return main.findChild<PhotoInfoDock*>(QStringLiteral("PhotoInfoDock"), Qt::FindDirectChildrenOnly);
}

void FollowPhotoInfo(TMainForm& main)
{
    if (PhotoInfoDock* dock = PhotoInfoDockOf(main)) dock->Follow();
}

CommandTable PhotoInfoCommands()
{
    // Open with or without a picture: without one the rows stay empty.
    return {
        {.name = "mPhotoInfo",
         .caption = QT_TRANSLATE_NOOP("Commands", "写真の情報(&I)"),
         .shortcut = "I",
         .menu = "Show1",
         .handler = mPhotoInfoClick,
         .hint =
             QT_TRANSLATE_NOOP("Commands", "ファイル名、撮影情報、位置などを表示します（もう一度押すと閉じます）　I")},
    };
}
