#include "app/command_support.h"

#include "adjust/colour_commands.h"
#include "app/TMDIChild.h"
#include "imagekit/imgkit.h"

void BringToFront(TMainForm& main)
{
    main.raise();
    main.activateWindow();
}

void FinishCommand(TMainForm& main)
{
    main.UpdateMenuItems();
    BringToFront(main);
}

void MakeFullColour(TMainForm& main, TMDIChild& child)
{
    if (child.bitDepth != 24) colour_commands::tb14Click(main);
}

TMDIChild* ShowAsNewPicture(TMainForm& main, ImageBlock picture)
{
    TMDIChild* child = main.CreateImageWindow(QStringLiteral("新規画像"));
    child->picture = std::move(picture);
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
