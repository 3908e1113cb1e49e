/*
 * Gathers the command tables of the separate command groups into one list, the shell's own first.
 * Each entry is the result of calling that group's function, so a group's commands get into the
 * list only through its line here.
 */
#include "app/command_table.h"

#include "adjust/adjust_commands.h"
#include "app/app_commands.h"
#include "browser/batch_commands.h"
#include "app/clipboard_commands.h"
#include "app/history_commands.h"
#include "app/photo_info_commands.h"
#include "app/compare_view.h"
#include "browser/browser_commands.h"
#include "browser/fullscreen_commands.h"
#include "compose/compose_commands.h"
#include "compose/compose_text_commands.h"
#include "effects/distort_commands.h"
#include "effects/effects_commands.h"
#include "app/scan_commands.h"
#include "app/wallpaper_commands.h"
#include "print/print_commands.h"

std::vector<CommandTable> CommandTables()
{
    // The list is returned by value, and each call builds the tables again.
    return {
        AppCommands(),
        AdjustCommands(),
        EffectsCommands(),
        BrowserCommands(),
        DistortCommands(),
        ComposeCommands(),
        clipboard_commands::Commands(),
        BatchCommands(),
        PrintCommands(),
        ScanCommands(),
        WallpaperCommands(),
        FullScreenCommands(),
        ComposeTextCommands(),
        HistoryCommands(),
        PhotoInfoCommands(),
        CompareCommands(),
    };
}
