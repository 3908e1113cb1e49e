/*
 * Menu states are recomputed before the window is raised; full-colour conversion runs the ordinary
 * command handler and is skipped at 24 bits.
 */
#include "app/command_support.h"

#include "adjust/colour_commands.h"
#include "app/TMDIChild.h"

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
