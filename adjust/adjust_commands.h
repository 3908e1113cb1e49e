#pragma once
// The tone and colour tools' commands for the main window: tone, colour, filter and balance.

#include "app/command_table.h"

CommandTable AdjustCommands();
