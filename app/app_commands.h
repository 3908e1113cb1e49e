#pragma once
// The shell's own commands: files, undo, zoom and preview, windows, help.

#include "app/command_table.h"

CommandTable AppCommands();
