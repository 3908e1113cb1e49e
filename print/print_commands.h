#pragma once
// The print command: the print window over the active image window.

#include "app/command_table.h"

CommandTable PrintCommands();
