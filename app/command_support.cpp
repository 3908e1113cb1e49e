#include "app/command_support.h"

#include <QWidget>

#include "app/TMDIChild.h"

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
