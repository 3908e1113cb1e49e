#include "app/command_table.h"

#include "adjust/adjust_commands.h"
#include "app/app_commands.h"
#include "app/scan_commands.h"
#include "app/wallpaper_commands.h"
#include "print/print_commands.h"

std::vector<CommandTable> CommandTables()
{
    return {
        AppCommands(),
        AdjustCommands(),
        PrintCommands(),
        ScanCommands(),
        WallpaperCommands(),
    };
}
