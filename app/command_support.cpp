/*
 * Shared steps around commands: ending one, asking for full colour by running another command by
 * name, and putting a picture into a new image window.
 */
#include "app/command_support.h"

#include <QWidget>

#include "app/TMDIChild.h"
#include "imagekit/imgkit.h"

void BringToFront(CommandHost& main)
{
    main.Frame()->raise();
    main.Frame()->activateWindow();
}

void FinishCommand(CommandHost& main)
{
    main.UpdateMenuItems();
    BringToFront(main);
}

void MakeFullColour(CommandHost& main, TMDIChild& child)
{
    // The colour increase's quick form, reached through the tables like any other command.
    if (child.bitDepth != 24) main.RunCommand(QStringLiteral("tb14"));
}

TMDIChild* ShowAsNewPicture(CommandHost& main, ImageBlock picture)
{
    TMDIChild* child = main.CreateImageWindow(QStringLiteral("新規画像"));
    child->picture = std::move(picture);
    // bitDepth is read only after RefreshImageInfo, which therefore runs again once the picture is
    // replaced: 16 or 32 bits become 24, an 8-bit picture stays as it is.
    child->RefreshImageInfo();
    if (child->bitDepth == 16 || child->bitDepth == 32) {
        child->picture = ImgKitConvertColor(std::move(child->picture), 24, 0, 0, "", "");
        child->RefreshImageInfo();
    }
    child->zoomStep = 2;
    child->ApplyZoomLayout();
    child->RefreshDisplay();
    child->RebuildPreviewImage();
    main.FitImageWindow(child);
    main.UpdateMenuItems();
    return child;
}
