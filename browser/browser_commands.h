#pragma once
// The main window's command that shows or hides the image browser.

#include "app/command_table.h"

CommandTable BrowserCommands();
