/*
 * Joins the four command groups into one table in a fixed order, colour, tone, filter, balance,
 * moving each command out of its group's copy.
 */
#include "adjust/adjust_commands.h"

#include "adjust/balance_commands.h"
#include "adjust/colour_commands.h"
#include "adjust/filter_commands.h"
#include "adjust/tone_commands.h"

CommandTable AdjustCommands()
{
    CommandTable all;
    for (CommandTable part : {colour_commands::Commands(), tone_commands::Commands(), filter_commands::Commands(),
                              balance_commands::Commands()})
        for (Command& c : part) all.push_back(std::move(c));
    return all;
}
