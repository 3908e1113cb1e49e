#include "app/command_table.h"

#include "adjust/adjust_commands.h"
#include "app/app_commands.h"
#include "compose/compose_commands.h"
#include "effects/distort_commands.h"

std::vector<CommandTable> CommandTables()
{
    return {
        AppCommands(),
        AdjustCommands(),
        DistortCommands(),
        ComposeCommands(),
    };
}
